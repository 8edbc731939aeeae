// The click zones of the dialogues and lists whose items and captions are
// picked by a click: each at its first and last column and just beside it. A
// click inside leaves the screen as the keys it stands for do, a click beside
// it as the keys of a click that picks nothing.
#include <functional>
#include <string>
#include <vector>

#include "app/quit_dialog.h"
#include "catalogue/commands.h"
#include "filecat/commands.h"
#include "filecat/file_list_print.h"
#include "label_test_util.h"
#include "labels/label_definition.h"
#include "labels/label_field_editor.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"
#include "ui/select_catalogue.h"
#include "utilities/commands.h"

namespace ddz {
namespace {

struct EdgeCase {
  const char* name;
  std::function<void(Session&)> screen;
  std::vector<std::string_view> setup;  // keys before the click
  int row, first_col, last_col;
  std::vector<std::string_view> inside;   // what a click inside stands for
  std::vector<std::string_view> outside;  // what a click beside stands for
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class ListZoneTest : public testing_labels::LabelScreenTest,
                     public ::testing::WithParamInterface<EdgeCase> {
 protected:
  ListZoneTest() {
    WriteFile("TEST.ETT", testing_catalogue::NumberedCatalogue(3));
  }
  // The screen, and whether it returned, after the keys and the input.
  std::string RunWith(const std::vector<std::string_view>& keys,
                      const std::function<void()>& input) {
    screen().Clear();
    for (std::string_view key : keys) Keys({key});
    input();
    std::string outcome = "(returned)\n";
    try {
      GetParam().screen(s());
    } catch (const ScriptExhausted&) {
      outcome = "(waiting)\n";
    }
    for (int row = 1; row <= 25; ++row) outcome += Row(row) + "\n";
    return outcome;
  }
  std::string Typed(const std::vector<std::string_view>& keys) {
    return RunWith(keys, [] {});
  }
  std::string Clicked(int col) {
    return RunWith(GetParam().setup, [&] { Click(GetParam().row, col); });
  }
};

TEST_P(ListZoneTest, InsideActsAsItsKeysBesideAsAClickOnNothing) {
  const EdgeCase& c = GetParam();
  const std::string inside = Typed(c.inside);
  const std::string outside = Typed(c.outside);
  ASSERT_NE(inside, outside) << "the keys differ in nothing to compare";
  EXPECT_EQ(Clicked(c.first_col), inside) << "first cell";
  EXPECT_EQ(Clicked(c.last_col), inside) << "last cell";
  EXPECT_EQ(Clicked(c.first_col - 1), outside) << "before the zone";
  EXPECT_EQ(Clicked(c.last_col + 1), outside) << "behind the zone";
}

// The row of the catalogue chooser's first name.
constexpr int kFirstNameRow = 6;

// The quit dialog, with the end of the program shown as a line.
void Quit(Session& s) {
  int preselected = 0;
  try {
    QuitDialog(s, preselected);
  } catch (const ProgramExit&) {
    s.PrintAt(1, 1, "Programmende");
  }
}

// The paper menu of the file list over one entry.
void PrintOneEntry(Session& s) {
  FileEntryTable table(151);
  table[1] = "DISK1   /F1      TXT         1";
  int n = 1;
  int fg = s.pal.bright_white;
  int bg = s.pal.green;
  std::string title = "test.kat";
  PrintFileList(s, table, n, fg, bg, title);
}

void SearchFiles(Session& s) {
  s.machine.files().WriteAll("TEST.KAT", "DISK1   /F1      TXT         1\r\n");
  FileCatalogueState state;
  SearchFileCatalogue(s, state,
                      [](Session&, const std::string&, int, int, int) {});
}

// The catalogue chooser, with the name chosen shown as a line.
void ChooseCatalogue(Session& s) {
  std::string name = "(keiner)";
  SelectCatalogueFile(s, name, "ETT", 1);
  s.PrintAt(25, 1, "Wahl: " + name);
}

void DefinitionMenu(Session& s) {
  LabelState state;
  LabelDefinitionMenu(s, state, LabelDesignColours(s.pal), nullptr);
}

// The placeholder list, with the placeholder chosen shown as a line.
void Placeholder(Session& s) {
  std::string chosen;
  ChoosePlaceholder(s, LabelDesignColours(s.pal), chosen);
  s.PrintAt(25, 1, "gewählt: " + chosen);
}

void PrintDefaults(Session& s) {
  LabelState state;
  EditPrintDefaults(s, state, LabelDesignColours(s.pal));
}

std::string CaseName(const ::testing::TestParamInfo<EdgeCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogues, ListZoneTest,
    ::testing::Values(
        // "JA" quits whichever button is highlighted; a click beside it
        // leaves the dialogue as any other key does.
        EdgeCase{"QuitYes", Quit, {"RIGHT"}, 6, 53, 58, {"CR"}, {"x"}},
        // Formatieren: the drive, then the kind of diskette.
        EdgeCase{"FormatDriveA", FormatDiskettes, {}, 12, 31, 34, {"CR"}, {}},
        EdgeCase{"FormatDriveB",
                 FormatDiskettes,
                 {"DOWN"},
                 13,
                 31,
                 34,
                 {"DOWN", "CR"},
                 {}},
        EdgeCase{"FormatFirstKind",
                 FormatDiskettes,
                 {"CR"},
                 12,
                 19,
                 25,
                 {"CR", "CR"},
                 {"CR"}},
        EdgeCase{"FormatEnd",
                 FormatDiskettes,
                 {"CR"},
                 15,
                 19,
                 25,
                 {"CR", "UP", "CR"},
                 {"CR"}},
        // Etiketten-Liste printing: the "< ESC >" caption at the printer
        // question and at the paper choice, and the two kinds of paper.
        EdgeCase{"LabelListStopAtQuestion",
                 PrintLabelList,
                 {"CR"},
                 18,
                 24,
                 28,
                 {"CR", "ESC"},
                 {"CR", "x"}},
        EdgeCase{"LabelListSingleSheet",
                 PrintLabelList,
                 {"CR", "x"},
                 11,
                 31,
                 42,
                 {"CR", "x", "CR"},
                 {"CR", "x"}},
        EdgeCase{"LabelListContinuous",
                 PrintLabelList,
                 {"CR", "x"},
                 13,
                 31,
                 42,
                 {"CR", "x", "DOWN", "CR"},
                 {"CR", "x"}},
        EdgeCase{"LabelListStopAtPaper",
                 PrintLabelList,
                 {"CR", "x"},
                 18,
                 24,
                 28,
                 {"CR", "x", "ESC"},
                 {"CR", "x"}},
        // The catalogue chooser: its one name and the captions below.
        EdgeCase{"CatalogueName",
                 ChooseCatalogue,
                 {},
                 kFirstNameRow,
                 16,
                 27,
                 {"CR"},
                 {"x"}},
        EdgeCase{
            "CatalogueEsc", ChooseCatalogue, {}, 21, 17, 21, {"ESC"}, {"x"}},
        EdgeCase{
            "CatalogueNew", ChooseCatalogue, {}, 21, 35, 40, {"F10"}, {"x"}},
        // The file list's paper menu and the file search's criteria.
        EdgeCase{
            "FileListSingleSheet", PrintOneEntry, {}, 9, 29, 41, {"CR"}, {}},
        EdgeCase{
            "FileListCancel", PrintOneEntry, {}, 11, 29, 41, {"UP", "CR"}, {}},
        EdgeCase{"SearchByName",
                 SearchFiles,
                 {"CR"},
                 8,
                 37,
                 41,
                 {"CR", "CR"},
                 {"CR"}},
        EdgeCase{"SearchBack",
                 SearchFiles,
                 {"CR"},
                 13,
                 37,
                 41,
                 {"CR", "UP", "CR"},
                 {"CR"}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Lists, ListZoneTest,
    ::testing::Values(
        EdgeCase{"DefinitionSize", DefinitionMenu, {}, 10, 29, 43, {"CR"}, {}},
        EdgeCase{
            "DefinitionBack", DefinitionMenu, {}, 15, 29, 43, {"UP", "CR"}, {}},
        // A click beside the list returns from it like a key that chooses
        // nothing ("x"), and the list is shown again.
        EdgeCase{"FirstPlaceholder", Placeholder, {}, 5, 61, 74, {"CR"}, {"x"}},
        // The built-in label's print defaults, on its first line and slot;
        // a click that picks nothing moves on by one slot like any key.
        EdgeCase{"Save",
                 PrintDefaults,
                 {"CR"},
                 11,
                 53,
                 66,
                 {"CR", "UP", "UP", "UP", "CR"},
                 {"CR", "x"}},
        EdgeCase{"Cancel",
                 PrintDefaults,
                 {"CR"},
                 12,
                 53,
                 66,
                 {"CR", "UP", "UP", "CR"},
                 {"CR", "x"}},
        EdgeCase{"MergeFileField",
                 PrintDefaults,
                 {"CR"},
                 7,
                 29,
                 43,
                 {"CR", "PGUP"},
                 {"CR", "x"}}),
    CaseName);

}  // namespace
}  // namespace ddz
