// The request to end the program that the terminal takes while its window
// is too small: the program ends as its Quit does, at its next wait for
// input, whatever screen it is in.
#include <gtest/gtest.h>

#include <string_view>

#include "app/startup.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class QuitRequestTest : public ScreenTest {};

TEST_F(QuitRequestTest, EndsAsQuitDoesFromDeepInAScreen) {
  for (std::string_view name :
       {"DAT.INT", "Bild.0", "Labdefli.dat", "LabInh1.DAT", "DruckDef.DAT",
        "KUNDE.ETT", "A.KAT"}) {
    WriteFile(name, "x");
  }
  // Past the title screen, in the Etikett menu.
  Keys({"x", "e", "DOWN", "DOWN"});
  backend_.Add(InputEvent::QuitRequest());
  int code = -1;
  try {
    RunProgram(s());
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 0);
  for (std::string_view name :
       {"DAT.INT", "Bild.0", "Labdefli.dat", "LabInh1.DAT", "DruckDef.DAT"}) {
    EXPECT_FALSE(FileExists(name)) << name;
  }
  EXPECT_TRUE(FileExists("KUNDE.ETT"));
  EXPECT_TRUE(FileExists("A.KAT"));
  // The screen cleared White on Black, as Quit leaves it.
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_TRUE(ColoursAre(1, 1, 80, s().pal.white, s().pal.black));
}

TEST_F(QuitRequestTest, WaitsForTheProgramToWaitForInput) {
  int asked = 0;
  s().machine.SetQuitHandler([&] { ++asked; });
  backend_.Add(InputEvent::QuitRequest());
  backend_.Add(InputEvent::Key("a"));
  // A look for Esc in the middle of work takes the request in, but the
  // work goes on.
  EXPECT_EQ(s().machine.InKey(), "");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(s().machine.WaitForKey(), "a");
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace ddz
