// "Dateien Ausgabe" of the menu "Disk/Datei": every entry of a file
// catalogue, ten to a page, and the list on the printer.
#include <string>

#include "filecat/commands.h"
#include "filecat/entry_pager.h"
#include "filecat/file_entries.h"
#include "filecat/file_list_print.h"
#include "filecat/filecat_screen.h"
#include "ui/key_bar.h"

namespace ddz {

void ShowFileCatalogue(Session& s, FileCatalogueState& state) {
  // Declared before the first return, so that a cancelled choice leaves the table empty too.
  TableEmptier emptier(state.file_entry_table);
  std::string name = ChooseFileCatalogue(s, 0);
  if (name.empty()) return;

  ScreenWindow(s, s.pal.black, s.pal.cyan, 2, 4, 78, 19);
  s.Color(s.pal.grey, s.pal.cyan);
  s.PrintAt(4, 31, " BILDSCHIRMAUSGABE ");
  ShowKeyBar(s, "AusListe");
  // Drawn over the still empty list window before the file is read, so the wait is explained while
  // it lasts.
  ShowNotice(s, {s.pal.yellow, s.pal.red, 0, s.pal.bright_white},
             {22, 10, 55, 12}, {}, {{11, 25, "Bitte warten, ich lade !!!"}});

  const std::vector<std::string> entries =
      ReadFileEntries(s.machine.files(), name);
  FillTable(state.file_entry_table, entries);
  int n = static_cast<int>(entries.size());
  // Set once outside the loop, so a printout does not send the list back to entry 1.
  int first = 1;
  // Each printout leads back to the list; any other result ends the screen.
  while (PageEntries(s, state.file_entry_table, n, kShowPager, first) ==
         PagerAction::kPrint) {
    // PrintFileList takes these by non-const reference, so they are set afresh for each printout.
    int highlight_fg = s.pal.bright_white;
    int highlight_bg = s.pal.magenta;
    PrintFileList(s, state.file_entry_table, n, highlight_fg, highlight_bg,
                  name);
  }
}

}  // namespace ddz
