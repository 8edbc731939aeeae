// The "Drucken" menu reaches the label printing screens.
#include "app/main_screen.h"
#include "labels/definition_files.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class LabelPrintingWiringTest : public ScreenTest {
 protected:
  void RunMain() {
    int bar = 0;
    int preselected = 0;
    EXPECT_THROW(MainScreen(s(), bar, preselected), ScriptExhausted);
  }
};

TEST_F(LabelPrintingWiringTest, DruckerInstallOpensThePrinterInstallation) {
  Keys({"a", "DOWN", "DOWN", "DOWN", "CR"});
  RunMain();
  EXPECT_EQ(Text(6, 27, 19), "Drucker Instalation");
  EXPECT_EQ(Text(10, 22, 8), "  keiner");
}

TEST_F(LabelPrintingWiringTest, EtikettenOpensLabelPrinting) {
  WriteBuiltInLabel(machine_->files());
  Keys({"a", "CR", "CR"});  // the menu item, then the built-in label
  RunMain();
  EXPECT_EQ(Text(1, 32, 15), "Etiketten-Druck");
}

}  // namespace
}  // namespace ddz
