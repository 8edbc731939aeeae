// "Drucker-Install": the choice of the printer model whose control codes
// label printing sends.
#include <array>
#include <string>

#include "labels/label_printing.h"
#include "labels/printer_codes.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// Row of the first entry. The zones below name rows 12 to 18 outright, so moving the list means
// moving them too.
constexpr int kListTop = 12;

// The models of the list (Enter on an entry counts the same) and the
// "< ESC >" caption.
constexpr ClickZone kListZones[] = {
    {12, 28, 44, "Item1"}, {13, 28, 44, "Item2"}, {14, 28, 44, "Item3"},
    {15, 28, 44, "Item4"}, {16, 28, 44, "Item5"}, {17, 28, 44, "Item6"},
    {18, 28, 44, "Item7"}, {20, 41, 45, "ESC"}};
constexpr ClickZone kConfirmZones[] = {{14, 34, 38, "ESC"}};

// Paints only the fixed parts. ChooseModel lets PullDown draw the entries over it, so this has to
// run first.
void DrawChoiceWindow(Session& s, const std::string& installed) {
  s.Color(s.pal.bright_white, s.pal.blue);
  OpenWindow(s, 17, 5, 57, 21);
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(6, 27, "Drucker Instalation");
  s.PrintAt(7, 18, std::string(39, '\xC4'));
  s.PrintAt(20, 26, "Abbrechen mit < ESC >");
  s.Color(s.pal.yellow, s.pal.blue);
  s.PrintAt(9, 22, "Installierter Drucker ist ");
  s.PrintAt(10, 22, "  " + installed);
}

// The chosen model's index into PrinterModels(), or -1 when the user left.
int ChooseModel(Session& s) {
  const auto models = PrinterModels();
  const int count = static_cast<int>(models.size());
  // Slot 0 stays empty because PullDown counts entries from 1: the first model lands in items[1].
  std::vector<std::string> items(1);
  for (const PrinterModel& m : models) items.emplace_back(m.list_entry);
  for (;;) {
    const auto [k, index, row, column] =
        PullDown(s, {.count = count,
                     .items = items,
                     .row = kListTop,
                     .column = 27,
                     .fg = s.pal.white,
                     .bg = s.pal.blue,
                     .highlight_fg = s.pal.black,
                     .highlight_bg = s.pal.white});
    const std::string pressed = KeyOfInput(kListZones, k, row, column);
    // Enter takes the highlighted entry. Entry 3 gives index 2, its place in PrinterModels().
    if (pressed == "CR") return index - 1;
    if (pressed == "ESC") return -1;
    // A click arrives as the name of its zone, so "Item7" gives 6. A zone beyond count matches
    // nothing, and the list is offered again.
    for (int n = 1; n <= count; ++n)
      if (pressed == "Item" + std::to_string(n)) return n - 1;
  }
}

// Whether the user confirms storing the model.
bool ConfirmModel(Session& s, std::string_view model) {
  s.Color(s.pal.bright_white, s.pal.blue);
  OpenWindow(s, 17, 8, 63, 16);
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(9, 27, "Drucker Instalation");
  s.PrintAt(10, 18, std::string(45, '\xC4'));
  s.Color(s.pal.white, s.pal.blue);
  s.PrintAt(12, 22, "Ausgewählter Drucker : "_cp + std::string(model));
  s.PrintAt(13, 22, "Speichern mit beliebiger Taste");
  s.PrintAt(14, 22, "Abruch mit < ESC >");
  std::string k;
  int row = 0;
  int column = 0;
  GetInput(s, k, row, column);
  // Whatever KeyOfInput does not name "ESC" counts as consent, as the window text promises with
  // any key.
  return KeyOfInput(kConfirmZones, k, row, column) != "ESC";
}

}  // namespace

void InstallPrinter(Session& s) {
  // Without a stored model the window shows "keiner" as the installed printer.
  const std::string installed =
      InstalledPrinterModel(s.machine.files()).value_or("keiner");
  DrawChoiceWindow(s, installed);
  const int chosen = ChooseModel(s);
  // Must come before the cast below, which would turn -1 into a huge index.
  if (chosen < 0) return;
  // The confirmation shows the same stored_name that is then written, not the list_entry seen in
  // the list.
  const std::string_view model =
      PrinterModels()[static_cast<std::size_t>(chosen)].stored_name;
  if (ConfirmModel(s, model)) StorePrinterModel(s.machine.files(), model);
}

}  // namespace ddz
