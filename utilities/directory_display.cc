// "Verzeichnis": the counts and names of one drive's current directory,
// subdirectories first in brackets, paged eight names at a time.
#include <string>
#include <vector>

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "ui/click_zones.h"
#include "ui/drive_prompt.h"
#include "ui/file_finder.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"
#include "utilities/commands.h"
#include "utilities/mtools_notice.h"

namespace ddz {
namespace {

constexpr int kMaxFiles = 150;
constexpr int kMaxDirectories = 120;
constexpr int kMaxNames = 170;
constexpr int kPageRows = 8;
constexpr int kFirstNameRow = 8;

void DrawWindow(Session& s) {
  const Palette& p = s.pal;
  s.Color(p.light_blue, p.blue);
  OpenWindow(s, 9, 4, 60, 18);
  s.Color(p.bright_white, p.blue);
  s.PrintAt(5, 20, "D I R E C T O R Y");
  s.PrintAt(6, 10, std::string(49, "─"_cp[0]));
  s.Color(p.white, p.blue);
  s.PrintAt(8, 13, "Bitte Lw. angben  : ");
  s.Color(p.bright_white, p.blue);
  s.PrintAt(17, 27, "< ESC > ");
  s.Color(p.white, p.blue);
  s.Print("Beenden");
}

// Shows the drive and waits for the diskette; false when Esc ends.
bool AskForDiskette(Session& s, const std::string& drive) {
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(8, 35, " " + ToUpperAZ(drive.substr(0, 1)) + " ");
  s.PrintAt(11, 16, "Diskette in Laufwerk  " + ToUpperAZ(drive) + "  einlegen");
  s.PrintAt(13, 16, "und eine Taste betätigen "_cp);
  std::string key;
  WaitKey(s, key);
  return key != key::kEsc;
}

// Slot 0 unused; the subdirectories in brackets, then the files.
struct NameList {
  std::vector<std::string> names;
  int dirs = 0;
  int files = 0;
};

NameList ReadNames(Session& s, const std::string& drive) {
  std::vector<std::string> files(kMaxFiles + 1);
  std::vector<std::string> dirs(kMaxDirectories + 1);
  NameList list;
  std::string path = drive;
  std::string extension;
  FindFiles(s, path, extension, files, list.files, dirs, list.dirs);
  if (list.dirs + list.files > kMaxNames) {
    throw RuntimeError(err::kSubscriptOutOfRange, "directory name list");
  }
  list.names.reserve(static_cast<std::size_t>(list.dirs + list.files + 1));
  list.names.emplace_back();
  for (int i = 1; i <= list.dirs; ++i) {
    list.names.push_back("[" + dirs[static_cast<std::size_t>(i)] + "]");
  }
  for (int i = 1; i <= list.files; ++i) {
    list.names.push_back(files[static_cast<std::size_t>(i)]);
  }
  return list;
}

void DrawListFrame(Session& s, const std::string& drive, const NameList& list) {
  const Palette& p = s.pal;
  s.Color(p.bright_white, p.blue);
  for (int row = 7; row <= 15; ++row) s.PrintAt(row, 10, std::string(50, ' '));
  s.Color(p.bright_white, p.blue);
  s.PrintAt(17, 10, "< DOWN > ");
  s.Color(p.white, p.blue);
  s.Print("Vor");
  s.Color(p.bright_white, p.blue);
  s.PrintAt(17, 46, "< UP > ");
  s.Color(p.white, p.blue);
  s.Print("Zurück"_cp);
  s.Color(p.yellow, p.blue);
  s.PrintAt(7, 35, "Inhaltsverzeinis von");
  s.PrintAt(8, 35, "Laufwerk  " + ToUpperAZ(drive));
  s.PrintAt(10, 35, FormatNumber(list.dirs) + " SUBDIR(s)");
  s.PrintAt(11, 35, FormatNumber(list.files) + " Dateieinträge"_cp);
}

// One page from slot first. The last page ends one row after the last
// name; a page that would end further out is pulled back to that and marked
// "Letzter Eintrag". first receives the page's first slot.
void ShowPage(Session& s, const NameList& list, int& first) {
  const Palette& p = s.pal;
  s.Color(p.white, p.blue);
  for (int row = 7; row <= 15; ++row) s.PrintAt(row, 10, std::string(15, ' '));
  s.PrintAt(16, 27, std::string(15, ' '));
  int last = first + kPageRows - 1;
  if (first < 1) {
    first = 1;
    last = kPageRows;
  }
  const int count = list.dirs + list.files;
  if (count + 1 < last) {
    s.Color(p.bright_white, p.red);
    s.PrintAt(16, 27, "Letzter Eintrag");
    s.Color(p.white, p.blue);
    first = count - (kPageRows - 2);
    last = first + kPageRows - 1;
    if (first < 1) first = 1;
  }
  for (int slot = first; slot <= last; ++slot) {
    if (slot > count) continue;
    s.PrintAt(kFirstNameRow + slot - first, 12,
              list.names[static_cast<std::size_t>(slot)]);
  }
}

// The pager's mouse zones, over the captions of row 17.
constexpr ClickZone kPagerZones[] = {
    {17, 10, 17, "DOWN"},
    {17, 46, 51, "UP"},
    {17, 27, 32, "ESC"},
};

// "UP", "DOWN" or "ESC", by key or click.
std::string ReadPageMove(Session& s) {
  for (;;) {
    std::string key;
    int row = 0;
    int column = 0;
    GetListInput(s, key, row, column);
    std::string move = KeyOfInput(kPagerZones, key, row, column);
    if (move == "UP" || move == "DOWN" || move == "ESC") return move;
  }
}

}  // namespace

void ShowDirectory(Session& s) {
  StartDriveScreen(s);
  DrawWindow(s);
  const std::optional<std::string> drive_text =
      AskDrive(s, {.row = 8,
                   .column = 35,
                   .letters = "ABC",
                   .note_row = 12,
                   .note_column = 20,
                   .note = "Eingabe  <A>,<B> oder <C>",
                   .note_width = 25});
  if (!drive_text) return;
  const std::string& drive = *drive_text;
  if (!AskForDiskette(s, drive)) return;
  const NameList list = ReadNames(s, drive);
  // An image drive without mtools lists nothing: say why rather than show
  // an empty diskette.
  if (TellMissingMtools(s, drive)) return;
  DrawListFrame(s, drive, list);
  int first = 1;
  for (;;) {
    ShowPage(s, list, first);
    const std::string move = ReadPageMove(s);
    if (move == "ESC") return;
    first += move == "DOWN" ? kPageRows : -kPageRows;
  }
}

}  // namespace ddz
