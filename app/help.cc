/*
 * Shows one help page in a window over the current screen. ShowHelp saves the screen, has
 * HelpLines pick the page out of the help file, fits the window to it, waits for input and loads
 * the screen again.
 */
#include "app/help.h"

#include "os/files/dos_files.h"
#include "os/runtime_error.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr std::string_view kHelpFile = "HILFED.ata";

}  // namespace

std::vector<std::string> HelpLines(const std::vector<std::string>& file_lines,
                                   const std::string& context) {
  std::vector<std::string> page;
  for (const std::string& line : file_lines) {
    // Only the start of the line is compared, in exact case, so no context name may begin with
    // another one.
    if (!line.starts_with(context)) continue;
    // The page has room for 20 lines; the 21st is an index error.
    if (page.size() == kMaxHelpLines) {
      throw RuntimeError(err::kSubscriptOutOfRange, "help context " + context);
    }
    // The one separator character after the name is skipped.
    const std::size_t text_start = context.size() + 1;
    // A line that holds just the name gives an empty row; substr would throw for a start beyond
    // the end.
    page.push_back(text_start < line.size() ? line.substr(text_start) : "");
  }
  return page;
}

void ShowHelp(Session& s, const std::string& context, int text_fg, int bg,
              int frame_fg) {
  std::string image_name;
  SaveScreenToFile(s, image_name, 0);
  const std::vector<std::string> page =
      HelpLines(s.machine.files().ReadDataFileLines(kHelpFile), context);
  const int n = static_cast<int>(page.size());
  s.Color(frame_fg, bg);
  // The text fills rows 4 to n + 3 and the prompt sits on the bottom edge, which a full page of 20
  // lines puts on row 24.
  OpenWindow(s, 5, 3, 75, n + 4);
  s.Color(text_fg, bg);
  for (int i = 1; i <= n; ++i) s.PrintAt(3 + i, 8, page[i - 1]);
  s.Color(frame_fg, bg);
  s.PrintAt(n + 4, 25, "    Weiter mit einer Taste.     ");
  std::string key;
  int row = 0;
  int column = 0;
  GetListInput(s, key, row, column);
  LoadScreenFromFile(s, image_name, 0);
}

}  // namespace ddz
