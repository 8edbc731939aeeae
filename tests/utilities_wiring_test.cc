// The Hilfsprogramme items and the Drucken menu's Einstecker start the disk
// utilities' screens.
#include "app/main_screen.h"
#include "os/cp437.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class UtilitiesWiringTest : public ScreenTest {};

TEST_F(UtilitiesWiringTest, MenuItemsOpenTheirScreens) {
  struct Case {
    const char* menu_key;
    int downs;  // cursor-down presses from the first item
    int row, column;
    const char* text;  // shown only by that item's screen
  };
  const Case cases[] = {
      {"h", 0, 5, 20, "D I R E C T O R Y"},
      {"h", 1, 9, 27, "Formatieren in "},
      {"h", 2, 5, 25, " UMBENENNEN "},
      {"h", 3, 5, 28, " LÖSCHEN "},
      {"a", 1, 6, 16, "E I N S T E C K E R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Keys({c.menu_key});
    for (int i = 0; i < c.downs; ++i) Keys({"DOWN"});
    Keys({"CR"});
    int bar = 0;
    int preselected = 0;
    EXPECT_THROW(MainScreen(s(), bar, preselected), ScriptExhausted);
    const int length = static_cast<int>(Utf8ToCp437(c.text).size());
    EXPECT_EQ(Text(c.row, c.column, length), c.text);
  }
}

}  // namespace
}  // namespace ddz
