/*
 * Connects the menu items to the functions that run their screens. RunMenuCommand looks the
 * function up with CommandOf and calls it at once with the session. Functions that take just a
 * Session& are returned directly, while the others get their subsystem state, colours or help
 * viewer through a lambda.
 */
#include "app/commands.h"

#include "app/help.h"
#include "app/subsystem_states.h"
#include "catalogue/commands.h"
#include "filecat/commands.h"
#include "labels/label_definition.h"
#include "labels/label_printing.h"
#include "utilities/commands.h"

namespace ddz {

// One line per menu item (a capture-less lambda adapts other signatures).
CommandFunction CommandOf(Command command) {
  // clang-format off
  switch (command) {
    // Without a default case, a compiler that checks switches over enums can report a new Command
    // that has no line here.
    case Command::kLabelEntry:        return ManualEntry;
    case Command::kLabelSearch:       return SearchAndChange;
    case Command::kLabelList:         return RecordList;
    // The lambdas must not capture anything, or they would no longer convert to the plain pointer
    // CommandFunction. States() and the palette are read when the command runs, not when it is
    // looked up.
    case Command::kLabelDefinition:   return [](Session& s) { LabelDefinitionMenu(s, States().labels, LabelDesignColours(s.pal), ShowHelp); };
    case Command::kReadInFiles:       return [](Session& s) { ReadInDirectories(s, States().filecat); };
    case Command::kShowFiles:         return [](Session& s) { ShowFileCatalogue(s, States().filecat); };
    case Command::kSearchFiles:       return [](Session& s) { SearchFileCatalogue(s, States().filecat, ShowHelp); };
    case Command::kSortFiles:         return [](Session& s) { SortFileCatalogue(s, States().filecat); };
    case Command::kPrintLabels:       return [](Session& s) { PrintLabels(s, States().labels, ShowHelp); };
    case Command::kPrintInserts:      return PrintEnvelopeInserts;
    case Command::kPrintLabelList:    return PrintLabelList;
    case Command::kInstallPrinter:    return InstallPrinter;
    case Command::kDirectory:         return ShowDirectory;
    case Command::kFormat:            return FormatDiskettes;
    case Command::kRename:            return RenameFile;
    case Command::kDelete:            return DeleteFile;
  }
  // clang-format on
  return nullptr;
}

// The command must be one of the enumerators; for another value CommandOf gives a null pointer,
// which must not be called.
void RunMenuCommand(Session& s, Command command) { CommandOf(command)(s); }

}  // namespace ddz
