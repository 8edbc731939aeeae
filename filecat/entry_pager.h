// Paging through the file entry table ten entries at a time, for the
// output and the search screens, which differ only in where their key
// captions stand.
#ifndef DDZ_FILECAT_ENTRY_PAGER_H_
#define DDZ_FILECAT_ENTRY_PAGER_H_

#include <span>

#include "filecat/filecat_state.h"
#include "ui/click_zones.h"
#include "ui/session.h"

namespace ddz {

// Where "Letzter Eintrag" and the key captions of a pager stand. The
// zones name the keys "UP", "DOWN", "F2", "ESC" and, where entries can be
// deleted, "F3".
struct PagerLayout {
  int end_note_row;          // "Letzter Eintrag" at column 30
  bool clears_end_note_row;  // the row of the note is cleared as well
  std::span<const ClickZone> zones;
  bool can_delete;  // F3 deletes the entries shown
};

// The captions of "Dateien Ausgabe" and of "Dateien Suchen".
extern const PagerLayout kShowPager;
extern const PagerLayout kSearchPager;

enum class PagerAction { kPrint, kDelete, kEnd };

// Shows slots first to first + 9 of slots 1 to n at rows 6 to 15 and moves
// by ten with Up and Down (PgUp and PgDn, the wheel); on the last page "Letzter
// Eintrag" is shown. Returns on F2 (print), F3 (delete, when the layout has it)
// or Esc, or a click on their captions; first keeps the page for the next call.
PagerAction PageEntries(Session& s, const FileEntryTable& table, int n,
                        const PagerLayout& layout, int& first);

}  // namespace ddz

#endif  // DDZ_FILECAT_ENTRY_PAGER_H_
