#include "labels/label_list.h"

#include <algorithm>

#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr int kListRow = 6;
constexpr int kListColumn = 10;
// Rows 6 to 20 lie between the title and the key line; a file edited by
// hand may hold more labels than that, which the list does not show.
constexpr int kListRows = 15;

// The mouse zones over the key line's captions.
constexpr ClickZone kKeyBarZones[] = {
    {22, 44, 49, "F10"},
    {22, 64, 68, "ESC"},
};

void DrawLabelList(Session& s, const LabelColours& c) {
  s.Color(c.c1, c.c4);
  s.Cls();
  DrawFrame(s, 1, 1, 79, 4, 1);
  s.Color(c.c2, c.c4);
  s.PrintAt(2, 32, "Etiketten-Liste");
  s.PrintAt(3, 32, "===============");
  s.Color(c.c1, c.c4);
  DrawFrame(s, 1, 21, 79, 23, 3);
  s.PrintAt(22, 2, "<DOWN> Vor");
  s.PrintAt(22, 14, "<UP> Zurück"_cp);
  s.PrintAt(22, 28, "<CR> Auswahl");
  s.PrintAt(22, 43, "<F10> Neu-Eingabe");
  s.PrintAt(22, 63, "<ESC> Beenden");
}

}  // namespace

int ChooseLabel(Session& s, const LabelColours& c,
                std::span<const std::string> names) {
  const int count = static_cast<int>(names.size());
  const int shown = std::min(count, kListRows);
  DrawLabelList(s, c);
  s.menu_items.fill(std::string{});
  for (int i = 1; i <= shown; ++i) {
    s.menu_items[static_cast<std::size_t>(i)] =
        names[static_cast<std::size_t>(i - 1)];
  }
  for (;;) {
    const auto [k, index, row, column] = PullDown(s, {.count = shown,
                                                      .items = s.menu_items,
                                                      .row = kListRow,
                                                      .column = kListColumn,
                                                      .fg = c.c1,
                                                      .bg = c.c4,
                                                      .highlight_fg = c.c3,
                                                      .highlight_bg = c.c1,
                                                      .wheel = true});
    const std::string pressed = KeyOfInput(kKeyBarZones, k, row, column);
    if (pressed == "ESC") return 0;
    if (pressed == "F10") return count + 1;
    // A click chooses only on the rows of the list: above it lie the title
    // and its frame, which point at no label.
    if (shown > 0 &&
        (pressed == "CR" ||
         (k == key::kMouseLeft && row >= kListRow && row < kListRow + shown))) {
      return index;
    }
  }
}

}  // namespace ddz
