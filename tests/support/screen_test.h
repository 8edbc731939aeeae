// The fixture of every screen test: a headless machine in a fresh working
// directory, with drives A and B mapped to folders beside it. A test reads
// like the user's keystrokes followed by what the screen shows:
//
//   Keys("ESC"); Type("abc"); Click(2, 20);
//   RunSomething();
//   EXPECT_EQ(Text(5, 25, 6), "Ändern");
#ifndef DDZ_TESTS_SUPPORT_SCREEN_TEST_H_
#define DDZ_TESTS_SUPPORT_SCREEN_TEST_H_

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "os/machine.h"
#include "os/testing/captured_printer.h"
#include "os/testing/command_stand_in.h"
#include "os/testing/headless.h"
#include "ui/session.h"

namespace ddz {

// The number of the run-time error the call throws, or 0 when it throws none.
int ErrorNumberOf(const std::function<void()>& call);

// The moment of a local date and time, as file times are set.
std::time_t LocalTime(int year, int month, int day, int hour, int minute);

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest();
  ~ScreenTest() override;

  // Script: key names as ReadKeyName gives them ("ESC", "CR", "F10", "UP",
  // "CTRL+HOME", ...) or single characters.
  void Keys(std::initializer_list<std::string_view> names);
  // Types UTF-8 text key by key (as CP437 keys).
  void Type(std::string_view utf8);
  // A raw key text.
  void RawKey(std::string raw);
  // The same, delivered only when the program blocks for input (not to a
  // printing loop's look for Esc).
  void KeysAtWait(std::initializer_list<std::string_view> names);
  // A press and a release at the cell.
  void Click(int row, int col);
  void RightClick(int row, int col);
  void MiddleClick(int row, int col);
  void Press(MouseButton button, int row, int col);
  // A notch of the mouse wheel: -1 up, 1 down.
  void Wheel(int direction, int row = 12, int col = 40);
  void Release(MouseButton button, int row, int col);

  // Screen reading: UTF-8 text of a run of cells, and attributes.
  std::string Text(int row, int col, int length) const;
  std::string Row(int row) const { return Text(row, 1, 80); }
  std::uint8_t Attr(int row, int col) const;
  int Fg(int row, int col) const { return Attr(row, col) & 0x0F; }
  int Bg(int row, int col) const { return (Attr(row, col) >> 4) & 0x07; }
  bool Blinks(int row, int col) const { return (Attr(row, col) & 0x80) != 0; }
  // Every cell of the run has this foreground and background.
  ::testing::AssertionResult ColoursAre(int row, int col, int length, int fg,
                                        int bg) const;

  // Files of the working directory (host names), byte by byte.
  std::filesystem::path WorkPath(std::string_view name) const;
  void WriteFile(std::string_view name, std::string_view bytes) const;
  std::string ReadFile(std::string_view name) const;
  bool FileExists(std::string_view name) const;

  // Switches to the monochrome adapter (before the code under test reads it).
  void UseMonochrome();

  std::filesystem::path work_dir_;
  std::filesystem::path drive_a_;
  std::filesystem::path drive_b_;
  HeadlessBackend backend_;
  FakeClock clock_;
  CapturedPrinter printer_;
  // The machine's command interpreter: the program's own until a test gives
  // it a stand-in with interpreter_.Play.
  CommandStandIn interpreter_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Session> session_;
  Session& s() { return *session_; }
  CellScreen& screen() { return machine_->screen(); }
};

}  // namespace ddz

#endif  // DDZ_TESTS_SUPPORT_SCREEN_TEST_H_
