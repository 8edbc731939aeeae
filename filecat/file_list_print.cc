#include "filecat/file_list_print.h"

#include <cstdio>
#include <span>

#include "filecat/file_entries.h"
#include "os/cp437.h"
#include "os/printer/print_job.h"
#include "os/runtime_error.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/printer_check.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr int kEntriesPerPage = 49;
constexpr int kSingleSheetGap = 9;
constexpr int kContinuousGap = 18;

std::string Blanks(int count) {
  return std::string(count > 0 ? count : 0, ' ');
}

std::string DateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day % 100,
                date.month % 100, date.year % 10000);
  return text;
}

// The items of the paper menu.
constexpr ListZone kPaperItems{9, 11, 29, 41};

// The paper menu, left only by Enter or a click on one of its items: the
// gap of empty lines after each page, or 0 for "Abbrechen".
int ChoosePaper(Session& s, int highlight_fg, int highlight_bg) {
  for (;;) {
    const auto [key, index, row, column] =
        PullDown(s, {.count = 3,
                     .items = s.menu_items,
                     .row = 9,
                     .column = 28,
                     .fg = s.pal.black,
                     .bg = s.pal.green,
                     .highlight_fg = highlight_fg,
                     .highlight_bg = highlight_bg});
    const int item =
        key == key::kEnter ? index : ItemOfClick(kPaperItems, key, row, column);
    if (item == 1) return kSingleSheetGap;
    if (item == 2) return kContinuousGap;
    if (item == 3) return 0;
  }
}

// The header line: the title from column 25, the date from column 70. The
// two bytes of ESC "F" print nothing, so they take no column.
std::string TitleLine(const std::string& title, const std::string& date) {
  std::string line = Blanks(24) + "LISTE  * " + ToUpperAZ(title) + " * ";
  const int next_column = static_cast<int>(line.size()) + 1;
  line += "\033F";
  // A title too long for the date's column keeps one blank before it.
  line += next_column <= 70 ? Blanks(70 - next_column) : Blanks(1);
  return line + date;
}

std::string Entry(const std::vector<std::string>& table, int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= table.size()) {
    throw RuntimeError(err::kSubscriptOutOfRange, "file entry table");
  }
  return SlotText(table[static_cast<std::size_t>(k)]);
}

void NewSheetPause(Session& s) {
  s.Color(s.pal.alert, s.pal.red);
  s.PrintAt(13, 26, "Neues Blatt einlegen ");
  s.PrintAt(14, 26, "   Taste drücken     "_cp);
  std::string key;
  WaitKey(s, key);  // any key, Esc too, only goes on
  s.Color(s.pal.black, s.pal.green);
  s.PrintAt(13, 26, Blanks(21));
  s.PrintAt(14, 26, Blanks(21));
  s.PrintAt(13, 28, "< ESC > Abbruch");
  s.machine.ShowScreen();  // before the next page's lines go out
}

// Prints the pages; false when the user stopped the printout with Esc.
bool PrintPages(Session& s, const FileEntryTable& table, PrintJob& job, int n,
                int gap, const std::string& title) {
  auto line = [&job](std::string_view text) { job.Line(text); };
  for (int i = 0; i < 3; ++i) line("");
  line("\033E");
  line(TitleLine(title, DateText(s.machine.clock().Today())));
  line(std::string(80, '\xCD'));
  line("");
  int page = 1;
  int on_page = 0;
  for (int k = 1; k <= n; ++k) {
    ++on_page;
    line(Blanks(14) + Entry(table, k));
    if (s.machine.InKey() == key::kEsc) return false;
    if (on_page == kEntriesPerPage) {
      for (int i = 0; i < 4; ++i) line("");
      line(Blanks(36) + "- " + FormatNumber(page) + " -");
      for (int i = 0; i < gap; ++i) line("");
      if (gap == kSingleSheetGap) NewSheetPause(s);
      ++page;
      on_page = 0;
    }
  }
  return true;
}

}  // namespace

void PrintFileList(Session& s, const FileEntryTable& table, int& n,
                   int& highlight_fg, int& highlight_bg, std::string& title) {
  std::string key;
  CheckPrinterReady(s, key);
  if (key == key::kEsc) return;
  s.menu_items[1] = " Einzelblatt    ";
  s.menu_items[2] = " Endlos - Blatt ";
  s.menu_items[3] = " Abbrechen      ";
  s.Color(s.pal.black, s.pal.green);
  OpenWindow(s, 25, 7, 47, 15);
  s.Color(highlight_fg, s.pal.green);
  s.PrintAt(7, 32, " Drucken ");
  const int gap = ChoosePaper(s, highlight_fg, highlight_bg);
  if (gap == 0) return;
  s.Color(highlight_fg, s.pal.green);
  s.PrintAt(13, 26, " <ESC> Druck Abbruch");
  s.machine.ShowScreen();
  PrintJob job(s.machine.printer());
  if (PrintPages(s, table, job, n, gap, title)) {
    job.Finish();
  } else {
    job.Stop();
  }
}

}  // namespace ddz
