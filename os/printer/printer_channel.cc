/*
 * Picks the port class for the printer setting and finds the word that PipePrinter::Ready checks
 * before a job. Making a port opens and starts nothing; that waits for Ready or the first Write.
 */
#include "os/printer/printer_channel.h"

namespace ddz {
namespace fs = std::filesystem;

std::string CommandWord(std::string_view command) {
  constexpr std::string_view kDelimiters = " \t;&|<>()";
  std::size_t i = 0;
  while (true) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    std::string word;
    // Returned alone, as IsShellBuiltin lists it; the loop below would stop at "(" with an empty
    // word.
    if (i < command.size() && (command[i] == '(' || command[i] == '{')) {
      return std::string(1, command[i]);
    }
    while (i < command.size() &&
           kDelimiters.find(command[i]) == std::string_view::npos) {
      if (command[i] != '"' && command[i] != '\'') word += command[i];
      ++i;
    }
    // NAME=value before the command sets its environment: look past it.
    const auto equals = word.find('=');
    // For "LANG=C lp -d Q" the first round reads "LANG=C", with its = at 4, and the second returns
    // "lp". At the end of the line the word is empty and is returned, which ends the loop.
    if (equals == std::string::npos || equals == 0) return word;
  }
}

std::unique_ptr<PrinterPort> OpenPrinter(std::string_view setting,
                                         const fs::path& work_dir,
                                         std::chrono::milliseconds timeout,
                                         std::string_view search_path) {
  if (!setting.empty() && setting[0] == '|') {
    return std::make_unique<PipePrinter>(std::string(setting.substr(1)),
                                         timeout, std::string(search_path));
  }
  if (setting.empty())
    return std::make_unique<PathPrinter>(work_dir / "LPT1.PRN", timeout);
  fs::path path(setting);
  return std::make_unique<PathPrinter>(
      path.is_absolute() ? path : work_dir / path, timeout);
}

std::unique_ptr<PrinterPort> OpenPrinter(const Settings& settings,
                                         const fs::path& work_dir) {
  return OpenPrinter(ValueOrEmpty(settings.printer), work_dir, kPrinterTimeout,
                     settings.path ? *settings.path : kDefaultCommandPath);
}

}  // namespace ddz
