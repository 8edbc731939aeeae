// "Dateien Sortieren" of the menu "Disk/Datei": a file catalogue rewritten
// in the order of its entries (disk name, then file name and extension).
#include <string>
#include <vector>

#include "filecat/commands.h"
#include "filecat/entry_sort.h"
#include "filecat/file_entries.h"
#include "filecat/filecat_screen.h"
#include "os/cp437.h"

namespace ddz {

void SortFileCatalogue(Session& s, FileCatalogueState& state) {
  TableEmptier emptier(state.file_entry_table);
  const std::string name = ChooseFileCatalogue(s, 0);
  if (name.empty()) return;

  const std::vector<std::string> entries =
      ReadFileEntries(s.machine.files(), name);
  const int n = static_cast<int>(entries.size());
  ShowNotice(
      s, {s.pal.white, s.pal.blue, s.pal.yellow, s.pal.bright_white},
      {15, 10, 65, 14}, {11, 30, "SORTIERUNG LÄUFT"_cp},
      {{12, 23, "Es werden " + FormatNumber(n) + " Einträge sortiert."_cp},
       {13, 23, "          Bitte warten !!"}});
  if (n < 2) return;

  // Slot 0 is not used: the entries stand in slots 1 to n.
  std::vector<std::string> slots(1);
  for (const std::string& entry : entries) slots.push_back(SlotText(entry));
  SortEntrySlots(slots, n);
  slots.erase(slots.begin());
  RewriteFileEntries(s.machine.files(), name, slots);
}

}  // namespace ddz
