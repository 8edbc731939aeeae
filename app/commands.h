// The commands of the pull-down menus: one entry per menu item, in one
// table, so that wiring a new screen into the menus is a one-line change in
// commands.cc.
#ifndef DDZ_APP_COMMANDS_H_
#define DDZ_APP_COMMANDS_H_

#include <functional>

#include "ui/session.h"

namespace ddz {

enum class Command {
  kLabelEntry,       // Etikett: " Etiketten-Eingabe    "
  kLabelSearch,      // Etikett: " Suchen / Ändern      "
  kLabelList,        // Etikett: " Etiketten-Liste      "
  kLabelDefinition,  // Etikett: " Etiketten-Definieren "
  kReadInFiles,      // Disk/Datei: " Dateien Einlesen  "
  kShowFiles,        // Disk/Datei: " Dateien Ausgabe   "
  kSearchFiles,      // Disk/Datei: " Dateien Suchen    "
  kSortFiles,        // Disk/Datei: " Dateien Sortieren "
  kPrintLabels,      // Drucken: " Etiketten          "
  kPrintInserts,     // Drucken: " Einstecker         "
  kPrintLabelList,   // Drucken: " Etiketten-Liste    "
  kInstallPrinter,   // Drucken: " Drucker-Install    "
  kDirectory,        // Hilfsprogramme: " Verzeichnis   "
  kFormat,           // Hilfsprogramme: " Formatieren   "
  kRename,           // Hilfsprogramme: " Umbenennen    "
  kDelete,           // Hilfsprogramme: " Löschen       "
};

using CommandFunction = void (*)(Session&);

// The screen a menu item starts, or nullptr while it does not exist yet.
CommandFunction CommandOf(Command command);

// Runs the command of a menu item (nothing for one not built yet).
void RunMenuCommand(Session& s, Command command);

// While one of these lives, RunMenuCommand calls its hook instead of the table:
// tests see which command a menu chose and can act in its place.
class ScopedCommandHook {
 public:
  explicit ScopedCommandHook(std::function<void(Session&, Command)> hook);
  ~ScopedCommandHook();
  ScopedCommandHook(const ScopedCommandHook&) = delete;
  ScopedCommandHook& operator=(const ScopedCommandHook&) = delete;

 private:
  std::function<void(Session&, Command)> previous_;
};

}  // namespace ddz

#endif  // DDZ_APP_COMMANDS_H_
