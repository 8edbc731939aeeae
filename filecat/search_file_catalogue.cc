// "Dateien Suchen" of the menu "Disk/Datei": the entries of a file
// catalogue that fit a file name, disk name, extension or size, ten to a
// page, their printout and their deletion from the file.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "filecat/commands.h"
#include "filecat/entry_pager.h"
#include "filecat/file_entries.h"
#include "filecat/file_list_print.h"
#include "filecat/filecat_screen.h"
#include "filecat/search_criterion.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/line_input.h"
#include "ui/pull_down.h"

namespace ddz {
namespace {

struct KindScreen {
  SearchKind kind;
  const char* prompt;
  int prompt_column;
  int input_column;
  const char* field;  // the input field as it is painted
};

// In the order of the menu and of SearchKind.
constexpr KindScreen kKindScreens[] = {
    {SearchKind::kFileName, "Bitte Filename eingeben : ", 17, 42, "        "},
    {SearchKind::kIdent, "Bitte Ident eingeben : ", 17, 42, "        "},
    {SearchKind::kExtension, "Bitte Extent eingeben : ", 17, 43, ".   "},
    {SearchKind::kSize, "Bitte Datei-Gr. eingeben : ", 16, 42, "         "},
};

// The items of the criterion menu, rows 8 to 13.
constexpr ListZone kKindItems{8, 13, 37, 41};

// The criterion menu; nothing when the user goes back.
std::optional<SearchKind> ChooseKind(Session& s, HelpViewer show_help) {
  for (;;) {
    s.menu_items[1] = " Dateiname ";
    s.menu_items[2] = " Ident     ";
    s.menu_items[3] = " Extent    ";
    s.menu_items[4] = " Grösse    "_cp;
    s.menu_items[5] = " Hilfe     ";
    s.menu_items[6] = " Zurück    "_cp;
    ScreenWindow(s, s.pal.black, s.pal.cyan, 35, 7, 47, 14);
    const auto [key, index, row, column] =
        PullDown(s, {.count = 6,
                     .items = s.menu_items,
                     .row = 8,
                     .column = 36,
                     .fg = s.pal.black,
                     .bg = s.pal.cyan,
                     .highlight_fg = s.pal.bright_white,
                     .highlight_bg = s.pal.magenta});
    const int item =
        key == key::kEnter ? index : ItemOfClick(kKindItems, key, row, column);
    if (item == 5) {
      show_help(s, "SFile", s.pal.white, s.pal.blue, s.pal.yellow);
    } else if (item == 6 || key == key::kEsc) {
      return std::nullopt;
    } else if (item >= 1 && item <= 4) {
      return kKindScreens[item - 1].kind;
    }
  }
}

// The search text, asked again while it is too long; "" ends the search.
std::string AskSearchText(Session& s, SearchKind kind) {
  const KindScreen& screen = kKindScreens[static_cast<int>(kind)];
  ScreenWindow(s, s.pal.black, s.pal.white, 15, 6, 52, 11);
  s.Color(s.pal.yellow, s.pal.white);
  s.PrintAt(6, 25, " Suchen/Anzeigen ");
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(7, screen.prompt_column, screen.prompt);
  const int limit = MaxSearchInput(kind);
  for (;;) {
    s.Color(s.pal.black, s.pal.white);
    s.PrintAt(7, 42, std::string(10, ' '));
    s.Color(s.pal.white, s.pal.blue);
    s.PrintAt(7, 42, screen.field);
    s.Locate(7, screen.input_column);
    // One character more than the limit can be typed, so that an input too
    // long is told as such and the echo stays inside the window.
    const std::string input = LineInput(s, limit + 1);
    if (static_cast<int>(input.size()) <= limit) return input;
    s.machine.Beep();
    s.Color(s.pal.black, s.pal.white);
    s.PrintAt(9, 17, "Eingabe zu lang");
    Delay(s, 2);
    s.PrintAt(9, 17, std::string(16, ' '));
  }
}

// The entries of the file that fit the criterion (or, with fitting false,
// those that do not).
std::vector<std::string> EntriesWhere(Session& s, const std::string& name,
                                      const SearchCriterion& criterion,
                                      bool fitting) {
  std::vector<std::string> chosen;
  for (const std::string& entry : ReadFileEntries(s.machine.files(), name)) {
    if (Matches(criterion, entry) == fitting) chosen.push_back(entry);
  }
  return chosen;
}

void DrawResultWindow(Session& s) {
  ScreenWindow(s, s.pal.black, s.pal.cyan, 2, 4, 78, 21);
  s.Color(s.pal.grey, s.pal.cyan);
  s.PrintAt(4, 31, " BILDSCHIRMAUSGABE ");
  ShowKeyBar(s, "SuchListe");
}

void ReportNothingFound(Session& s) {
  s.Color(s.pal.black, s.pal.cyan);
  s.PrintAt(10, 25, "Keinen Eintrag gefunden !!!");
  s.PrintAt(12, 25, "  Weiter mit einer Taste.");
  std::string key;
  int row = 0;
  int column = 0;
  while (key.empty()) GetInput(s, key, row, column);
}

// The question before deleting; false on Esc.
bool ConfirmDeletion(Session& s) {
  const NoticeColours warning{s.pal.yellow, s.pal.red, s.pal.yellow,
                              s.pal.bright_white};
  return NoticeUntilKey(s, warning, {18, 8, 58, 12}, {8, 33, "  ACHTUNG  "},
                        {{9, 28, " Einträge löschen ???"_cp},
                         {10, 28, "Weiter mit einer Taste."},
                         {11, 28, "   <ESC> Abbruch"}}) != key::kEsc;
}

// Rewrites the file with the entries kept; a file left without entries is
// removed.
void DeleteFoundEntries(Session& s, const std::string& name,
                        const SearchCriterion& criterion,
                        FileEntryTable& table) {
  ShowNotice(s, {s.pal.yellow, s.pal.blue, 0, s.pal.bright_white},
             {22, 10, 55, 12}, {}, {{11, 32, "Bitte warten !!!"}});
  const std::vector<std::string> kept =
      EntriesWhere(s, name, criterion, /*fitting=*/false);
  FillTable(table, kept);
  if (!ConfirmDeletion(s)) return;

  ShowNotice(s, {s.pal.yellow, s.pal.blue, s.pal.yellow, s.pal.yellow},
             {20, 10, 60, 14}, {10, 35, "  ACHTUNG  "},
             {{12, 30, "Einträge werden gelöscht"_cp}});
  // The file is written anew (a read-only one is refused) and deleted when
  // nothing is left in it.
  DosFiles& files = s.machine.files();
  RewriteFileEntries(files, name, kept);
  if (kept.empty()) files.Delete(name);
  NoticeUntilKey(s, {s.pal.yellow, s.pal.red, s.pal.yellow, s.pal.bright_white},
                 {22, 12, 62, 16}, {12, 37, "  ACHTUNG  "},
                 {{13, 32, "Einträge sind gelöscht."_cp},
                  {14, 32, "Weiter mit einer Taste."}});
}

}  // namespace

void SearchFileCatalogue(Session& s, FileCatalogueState& state,
                         HelpViewer show_help) {
  FileEntryTable& table = state.file_entry_table;
  TableEmptier emptier(table);
  const std::string name = ChooseFileCatalogue(s, 0);
  if (name.empty()) return;
  const std::optional<SearchKind> kind = ChooseKind(s, show_help);
  if (!kind) return;
  const std::string input = AskSearchText(s, *kind);
  if (input.empty()) return;
  const SearchCriterion criterion = MakeCriterion(*kind, input);

  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(9, 20, "Bitte warten, ich suche !!!");
  s.machine.ShowScreen();
  const std::vector<std::string> found =
      EntriesWhere(s, name, criterion, /*fitting=*/true);
  FillTable(table, found);
  int n = static_cast<int>(found.size());

  DrawResultWindow(s);
  if (n == 0) {
    ReportNothingFound(s);
    return;
  }
  // Colours 0 on 3 in monochrome mode as well.
  s.Color(0, 3);
  s.PrintAt(17, 23, "Gefunden :   " + FormatNumber(n) + "   Einträge"_cp);
  int first = 1;
  for (;;) {
    switch (PageEntries(s, table, n, kSearchPager, first)) {
      case PagerAction::kPrint: {
        int highlight_fg = s.pal.bright_white;
        int highlight_bg = s.pal.magenta;
        std::string title = "Auswahl [" + SearchTitleText(criterion) + "]";
        PrintFileList(s, table, n, highlight_fg, highlight_bg, title);
        break;
      }
      case PagerAction::kDelete:
        DeleteFoundEntries(s, name, criterion, table);
        return;
      case PagerAction::kEnd:
        return;
    }
  }
}

}  // namespace ddz
