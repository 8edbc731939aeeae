// When the screen reaches the terminal: a screen that announces work is
// shown before the work starts, and a long piece of work that polls the
// keyboard sends a frame at most every 100 ms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_test.h"
#include "ui/select_catalogue.h"

namespace ddz {
namespace {

class FramesTest : public ScreenTest {
 protected:
  // The text at (row, column) of every frame shown from now on.
  void Record(int row, int column, int length) {
    backend_.on_present = [this, row, column, length](const CellScreen& s) {
      std::string text;
      for (int c = column; c < column + length; ++c)
        text += static_cast<char>(s.At(row, c).ch);
      shown_.push_back(text);
    };
  }
  std::vector<std::string> shown_;
};

TEST_F(FramesTest, ThePleaseWaitWindowIsShownBeforeTheCataloguesAreListed) {
  WriteFile("A.ETT", "");
  Record(11, 25, 26);
  Keys({"ESC"});
  std::string name;
  SelectCatalogueFile(s(), name, "ETT", 1);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.front(), "Bitte warten, ich lade !!!");
}

TEST_F(FramesTest, PollingDuringLongWorkShowsAFrameEvery100Ms) {
  machine_->ShowScreen();
  const int before = backend_.presents;
  for (int i = 0; i < 50; ++i) machine_->InKey();  // within the same moment
  EXPECT_EQ(backend_.presents, before);
  clock_.SetTimeOfDay(clock_.TimeOfDay() + 0.125);
  machine_->InKey();
  machine_->InKey();
  EXPECT_EQ(backend_.presents, before + 1);
  // Work that does not poll asks for its frames itself.
  clock_.SetTimeOfDay(clock_.TimeOfDay() + 0.25);
  machine_->ShowScreenIfDue();
  machine_->ShowScreenIfDue();
  EXPECT_EQ(backend_.presents, before + 2);
  // A wait always shows the screen.
  Keys({"x"});
  machine_->WaitForKey();
  EXPECT_EQ(backend_.presents, before + 3);
}

}  // namespace
}  // namespace ddz
