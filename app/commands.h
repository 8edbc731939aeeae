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

// The screen a menu item starts.
CommandFunction CommandOf(Command command);

// Runs the screen of a menu item.
void RunMenuCommand(Session& s, Command command);

// What choosing a menu item does; the main screen hands it to the menus.
// The program's is RunMenuCommand; a test may give its own, to see which
// item a menu chose or to act in its place.
using MenuCommands = std::function<void(Session&, Command)>;

}  // namespace ddz

#endif  // DDZ_APP_COMMANDS_H_
