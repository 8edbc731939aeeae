#include "app/commands.h"

#include <utility>

#include "app/help.h"
#include "app/subsystem_states.h"
#include "catalogue/commands.h"
#include "labels/label_definition.h"
#include "utilities/commands.h"

namespace ddz {
namespace {

std::function<void(Session&, Command)>& Hook() {
  static std::function<void(Session&, Command)> hook;
  return hook;
}

}  // namespace

// One line per menu item: put the item's screen in place of nullptr to wire
// it into the menus (a capture-less lambda adapts other signatures).
CommandFunction CommandOf(Command command) {
  // clang-format off
  switch (command) {
    case Command::kLabelEntry:        return ManualEntry;
    case Command::kLabelSearch:       return SearchAndChange;
    case Command::kLabelList:         return RecordList;
    case Command::kLabelDefinition:   return [](Session& s) { LabelDefinitionMenu(s, States().labels, LabelDesignColours(s.pal), ShowHelp); };
    case Command::kReadInFiles:       return nullptr;
    case Command::kShowFiles:         return nullptr;
    case Command::kSearchFiles:       return nullptr;
    case Command::kSortFiles:         return nullptr;
    case Command::kPrintLabels:       return nullptr;
    case Command::kPrintInserts:      return PrintEnvelopeInserts;
    case Command::kPrintLabelList:    return PrintLabelList;
    case Command::kInstallPrinter:    return nullptr;
    case Command::kDirectory:         return ShowDirectory;
    case Command::kFormat:            return FormatDiskettes;
    case Command::kRename:            return RenameFile;
    case Command::kDelete:            return DeleteFile;
  }
  // clang-format on
  return nullptr;
}

void RunMenuCommand(Session& s, Command command) {
  if (Hook()) {
    Hook()(s, command);
    return;
  }
  if (CommandFunction function = CommandOf(command)) function(s);
}

ScopedCommandHook::ScopedCommandHook(
    std::function<void(Session&, Command)> hook)
    : previous_(std::exchange(Hook(), std::move(hook))) {}

ScopedCommandHook::~ScopedCommandHook() { Hook() = std::move(previous_); }

}  // namespace ddz
