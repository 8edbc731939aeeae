/*
 * Builds a disposable machine for each test and scripts its input. The constructor makes the
 * folders, then the machine over them, then the session over the machine. The input methods only
 * queue events in the backend, so a test queues its keys and clicks before it runs the code that
 * reads them. The reading methods then look at the machine's screen, and the file methods work on
 * the real folder behind drive C.
 */
#include "support/screen_test.h"

#include <fstream>
#include <random>
#include <sstream>

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "ui/input.h"

namespace ddz {
namespace fs = std::filesystem;

// Only RuntimeError is turned into a number; any other exception passes through to the test.
int ErrorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  return 0;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

ScreenTest::ScreenTest() {
  std::random_device random;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) +
                                           "." + info->name()
                                     : std::string("test");
  // Names of parameterized tests contain slashes, which would split the folder name into nested
  // folders; the destructor removes only the innermost of those.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  fs::path root = fs::temp_directory_path() /
                  ("ddz-" + name + "-" + std::to_string(random()));
  work_dir_ = root / "work";
  drive_a_ = root / "a";
  drive_b_ = root / "b";
  fs::create_directories(work_dir_);
  fs::create_directories(drive_a_);
  fs::create_directories(drive_b_);
  DriveMap drives;
  drives.Map('A', drive_a_);
  drives.Map('B', drive_b_);
  drives.Map('C', work_dir_);
  machine_ = std::make_unique<Machine>(
      backend_, clock_, DosFiles(work_dir_, drives), printer_, interpreter_);
  session_ = std::make_unique<Session>(*machine_);
  session_->DetectDisplayMode();
}

ScreenTest::~ScreenTest() {
  std::error_code ec;
  // The parent of work_dir_ is the test's root, so drives A and B go with it. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(work_dir_.parent_path(), ec);
}

void ScreenTest::Keys(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    backend_.Add(InputEvent::Key(RawKeyOfName(name)));
}

void ScreenTest::KeysAtWait(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    backend_.Add(InputEvent::Key(RawKeyOfName(name)), /*at_wait_only=*/true);
  }
}

void ScreenTest::Type(std::string_view utf8) {
  // Converting first makes each character one byte and so one key: "ä" is two bytes in UTF-8 but a
  // single key here.
  for (char c : Utf8ToCp437(utf8))
    backend_.Add(InputEvent::Key(std::string(1, c)));
}

void ScreenTest::RawKey(std::string raw) {
  backend_.Add(InputEvent::Key(std::move(raw)));
}

void ScreenTest::Press(MouseButton button, int row, int col) {
  backend_.Add(InputEvent::Press(button, row, col));
}

void ScreenTest::Wheel(int direction, int row, int col) {
  backend_.Add(InputEvent::Wheel(direction, row, col));
}

void ScreenTest::Release(MouseButton button, int row, int col) {
  backend_.Add(InputEvent::Release(button, row, col));
}

void ScreenTest::Click(int row, int col) {
  // A quick click: the press and the release come in one read.
  backend_.AddInOneRead({InputEvent::Press(MouseButton::kLeft, row, col),
                         InputEvent::Release(MouseButton::kLeft, row, col)});
}

void ScreenTest::RightClick(int row, int col) {
  Press(MouseButton::kRight, row, col);
  Release(MouseButton::kRight, row, col);
}

void ScreenTest::MiddleClick(int row, int col) {
  Press(MouseButton::kMiddle, row, col);
  Release(MouseButton::kMiddle, row, col);
}

std::string ScreenTest::Text(int row, int col, int length) const {
  return Cp437ToUtf8(machine_->screen().TextAt(row, col, length));
}

std::uint8_t ScreenTest::Attr(int row, int col) const {
  return machine_->screen().At(row, col).attr;
}

::testing::AssertionResult ScreenTest::ColoursAre(int row, int col, int length,
                                                  int fg, int bg) const {
  for (int i = 0; i < length; ++i) {
    // Columns count from 1, and a run past column 80 goes on in the next row: from column 79, i =
    // 2 gives column 1 of row + 1.
    int r = row + (col + i - 1) / 80;
    int c = (col + i - 1) % 80 + 1;
    if (Fg(r, c) != fg || Bg(r, c) != bg) {
      return ::testing::AssertionFailure()
             << "cell (" << r << ", " << c << ") is " << Fg(r, c) << " on "
             << Bg(r, c) << ", expected " << fg << " on " << bg;
    }
  }
  return ::testing::AssertionSuccess();
}

fs::path ScreenTest::WorkPath(std::string_view name) const {
  return work_dir_ / fs::path(name);
}

void ScreenTest::WriteFile(std::string_view name,
                           std::string_view bytes) const {
  std::ofstream out(WorkPath(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScreenTest::ReadFile(std::string_view name) const {
  std::ifstream in(WorkPath(name), std::ios::binary);
  std::ostringstream out;
  // A file that can't be opened yields an empty string, just like an empty file; FileExists tells
  // them apart.
  out << in.rdbuf();
  return out.str();
}

bool ScreenTest::FileExists(std::string_view name) const {
  return fs::exists(WorkPath(name));
}

void ScreenTest::UseMonochrome() {
  backend_.monochrome = true;
  // The constructor has already detected the mode once, so it must be detected again after the
  // change.
  session_->DetectDisplayMode();
}

}  // namespace ddz
