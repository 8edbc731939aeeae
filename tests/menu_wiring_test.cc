// The menus start the screens that exist: each built menu item reaches its
// screen through the real command table.
#include "app/commands.h"
#include "app/main_screen.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class MenuWiringTest : public ScreenTest {
 protected:
  void RunMain() {
    int bar = 0;
    int preselected = 0;
    EXPECT_THROW(MainScreen(s(), bar, preselected), ScriptExhausted);
  }
};

TEST_F(MenuWiringTest, EtikettItemsOpenTheCatalogueSelection) {
  struct Case {
    int downs;  // cursor-down presses from the first item
    bool offers_new;
  };
  // Etiketten-Eingabe offers a new catalogue; the reading screens do not.
  const Case cases[] = {{0, true}, {1, false}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downs);
    Keys({"e"});
    for (int i = 0; i < c.downs; ++i) Keys({"DOWN"});
    Keys({"CR"});
    RunMain();
    EXPECT_EQ(Text(4, 23, 27), "  Auswahl Etiketten-Verw.  ");
    EXPECT_EQ(Row(21).find("<F10> Neue Datei anlegen") != std::string::npos,
              c.offers_new);
  }
}

TEST_F(MenuWiringTest, DruckenEtikettenListeStartsTheListPrintout) {
  Keys({"a", "DOWN", "DOWN", "CR"});
  RunMain();
  EXPECT_EQ(Text(4, 23, 27), "  Auswahl Etiketten-Verw.  ");
}

}  // namespace
}  // namespace ddz
