/*
 * Ties a missing mtools to the screen it happened in: one function rearms the notice as a screen
 * starts, the other takes it and shows it.
 */
#include "utilities/mtools_notice.h"

#include <string>

#include "os/cp437.h"
#include "os/image_formatter.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {

void StartDriveScreen(Session& s) {
  s.machine.files().mtools().RearmMissingNotice();
}

bool TellMissingMtools(Session& s, std::string_view name) {
  if (!s.machine.files().mtools().TakeMissingNotice()) return false;
  // "b:x.txt" gives B; a name without a colon in second place gives C.
  const char drive =
      name.size() >= 2 && name[1] == ':' ? ToUpperAZ(name[0]) : 'C';
  const std::string notice = MtoolsMissingNotice(drive);
  // Without a line break, line_end is npos and the first substr takes the whole text.
  const std::size_t line_end = notice.find('\n');
  const Palette& p = s.pal;
  s.Color(p.yellow, p.red);
  OpenWindow(s, 9, 10, 72, 15);
  s.Color(p.bright_white, p.red);
  s.PrintAt(11, 11, notice.substr(0, line_end));
  if (line_end != std::string::npos)
    s.PrintAt(12, 11, notice.substr(line_end + 1));
  s.PrintAt(14, 11, "Weiter mit einer Taste");
  std::string key;
  WaitKey(s, key);
  return true;
}

}  // namespace ddz
