// "Formatieren": the drive, then the diskette and drive combination, a
// confirmation, and the formatter's command line for the command
// interpreter, until the user chooses "Formatieren beenden".
#include <array>
#include <string>

#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"
#include "utilities/commands.h"
#include "utilities/mtools_notice.h"

namespace ddz {
namespace {

// The drives of the drive choice, and the items of the format menu.
constexpr ListZone kDriveItems{12, 13, 31, 34};
constexpr ListZone kFormatItems{12, 15, 19, 25};

constexpr int kEndFormatting = 4;

struct FormatChoice {
  const char* confirmation;  // shown at (17, 12)
  const char* option;        // behind the drive in the command line
};

const std::array<FormatChoice, 3>& FormatChoices() {
  static const std::array<FormatChoice, 3> choices = {{
      {" Format < A für 360 KB  Lw. 360KB gewählt> korrekt?  J/N ", ""},
      {"Format < B für 360KB   Lw. 1,2KB gewählt> korrekt?  J/N", "/4"},
      {" Format < C für 1,2MB   Lw. 1,2MB gewählt> korrekt?  J/N ", ""},
  }};
  return choices;
}

// "A:" or "B:"; only Enter or a click on a drive leaves the list.
std::string ChooseFormatDrive(Session& s) {
  const Palette& p = s.pal;
  s.Color(p.bright_white, p.cyan);
  OpenWindow(s, 25, 8, 45, 15);
  s.Color(p.bright_white, p.cyan);
  s.PrintAt(9, 27, "Formatieren in ");
  s.PrintAt(10, 27, "  Laufwerk");
  std::array<std::string, 3> items = {"", "  A: ", "  B: "};
  for (;;) {
    auto [key, index, row, column] =
        PullDown(s, {.count = 2,
                     .items = items,
                     .row = 12,
                     .column = 30,
                     .fg = p.black,
                     .bg = p.cyan,
                     .highlight_fg = p.bright_white,
                     .highlight_bg = p.blue});
    if (const int item = ItemOfClick(kDriveItems, key, row, column)) {
      index = item;
    } else if (key != key::kEnter) {
      continue;
    }
    return index == 1 ? "A:" : "B:";
  }
}

void DrawFormatWindow(Session& s) {
  s.Color(s.pal.bright_white, s.pal.cyan);
  OpenWindow(s, 10, 8, 70, 18);
  s.Color(s.pal.black, s.pal.cyan);
  s.PrintAt(8, 17, "Formatiren von Disketten");
}

// The chosen item of the format menu, or 0 for a key or click that chooses
// none.
int ChooseFormat(Session& s, const std::string& drive) {
  const Palette& p = s.pal;
  s.Color(p.bright_white, p.cyan);
  s.PrintAt(17, 12, std::string(58, ' '));
  s.PrintAt(17, 15, "Formatierung läuft in Laufwerk  "_cp + drive);
  s.Color(p.black, p.cyan);
  s.PrintAt(10, 20, "Formateinstellung :");
  std::array<std::string, 5> items = {"", "  A --->  360KB         Lw   360KB ",
                                      "  B --->  360KB         Lw   1,2MB ",
                                      "  C --->  1,2MB         Lw   1,2MB ",
                                      "  D --->     Formatieren beenden    "};
  const auto [key, index, row, column] =
      PullDown(s, {.count = 4,
                   .items = items,
                   .row = 12,
                   .column = 18,
                   .fg = p.black,
                   .bg = p.cyan,
                   .highlight_fg = p.bright_white,
                   .highlight_bg = p.blue});
  if (key == key::kEnter) return index;
  return ItemOfClick(kFormatItems, key, row, column);
}

bool Confirmed(Session& s, const FormatChoice& choice) {
  s.Color(s.pal.yellow, s.pal.red);
  s.PrintAt(17, 12, Utf8ToCp437(choice.confirmation));
  std::string key;
  WaitKey(s, key);
  return key == "J" || key == "j";
}

// The formatter has the whole screen; its messages start at the top.
void RunFormatter(Session& s, const std::string& command_line) {
  s.Color(s.pal.bright_white, s.pal.black);
  s.Cls();
  s.Locate(1, 1);
  s.screen.ShowCursor(false);
  RunCommand(s.machine, command_line);
  s.Color(s.pal.bright_white, s.pal.blue);
}

}  // namespace

void FormatDiskettes(Session& s) {
  StartDriveScreen(s);
  const std::string drive = ChooseFormatDrive(s);
  DrawFormatWindow(s);
  for (;;) {
    const int item = ChooseFormat(s, drive);
    if (item == kEndFormatting) return;
    if (item < 1) continue;
    const FormatChoice& choice =
        FormatChoices()[static_cast<std::size_t>(item - 1)];
    if (!Confirmed(s, choice)) continue;
    RunFormatter(s, "c:\\dos\\Format " + drive + choice.option);
    DrawFormatWindow(s);
  }
}

}  // namespace ddz
