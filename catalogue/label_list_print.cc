// "Etiketten-Liste" of the menu "Drucken": a label catalogue printed as a
// list, one line per record, on single sheets or continuous paper.
#include <array>
#include <string>

#include "catalogue/catalogue_open.h"
#include "catalogue/commands.h"
#include "os/cp437.h"
#include "os/printer/print_job.h"
#include "records/catalogue_file.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/printer_check.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr int kSingleSheetLines = 68;
constexpr int kContinuousLines = 72;
// The line counter value at which a page is full.
constexpr int kPageBreak = 53;

struct ListColumn {
  int field;
  int column;
  const char* heading;
};
constexpr std::array<ListColumn, 6> kColumns = {{
    {label_field::kDiskNr, 1, "DiskNr"},
    {label_field::kDiskBox, 8, "DiskBox"},
    {label_field::kProgrammName, 18, "ProgrammName"},
    {label_field::kVersion, 35, "Version"},
    {label_field::kDiskName, 45, "DiskName"},
    {label_field::kKategorie, 63, "Kategorie"},
}};

// Fills the line with blanks up to the column (1-based).
void PadTo(std::string& line, int column) {
  if (static_cast<int>(line.size()) < column - 1)
    line.resize(static_cast<std::size_t>(column - 1), ' ');
}

// The "< ESC >" caption of the preparation window, and the two kinds of
// paper of the paper choice with that caption.
constexpr ClickZone kStopZones[] = {{18, 24, 28, "ESC"}};
constexpr ClickZone kPaperZones[] = {
    {11, 31, 42, "Item1"}, {13, 31, 42, "Item3"}, {18, 24, 28, "ESC"}};

void DrawPreparation(Session& s) {
  s.Color(s.pal.light_blue, s.pal.blue);
  OpenWindow(s, 10, 5, 65, 19);
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(6, 13, "Listendruck    V U V A Z A Z O V A V   2.00a");
  std::string rule;
  for (int i = 0; i < 54; ++i) rule += "─"_cp;
  s.PrintAt(7, 11, rule);
  s.Color(s.pal.white, s.pal.blue);
  DrawFrame(s, 17, 9, 55, 14, 3);
  s.PrintAt(10, 23, "Ist Ihr Drucker bereit ?");
  s.PrintAt(12, 23, "Wenn ja, Taste drücken"_cp);
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(18, 23, "< ESC > ");
  s.Color(s.pal.white, s.pal.blue);
  s.Print("Druck beenden");
}

// Whether the user lets the printout go on after the printer check. A
// click on the "< ESC >" caption on the screen stops like the key does.
bool PrinterAccepted(Session& s) {
  std::string k;
  CheckPrinterReady(s, k);
  if (k == key::kEsc) return false;
  if (!k.empty()) return true;
  int row = 0;
  int column = 0;
  GetInput(s, k, row, column);
  return KeyOfInput(kStopZones, k, row, column) != "ESC";
}

// The page length chosen, or 0 when the user stops.
int ChoosePaper(Session& s) {
  s.Color(s.pal.black, s.pal.white);
  OpenBox(s, 15, 9, 60, 15);
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(12, 32, "oder");
  std::array<std::string, 4> items = {"", "   Einzel-Blatt    ", "",
                                      "   Endlos-Blatt    "};
  for (;;) {
    const auto [k, index, row, column] =
        PullDown(s, {.count = 3,
                     .items = items,
                     .row = 11,
                     .column = 27,
                     .fg = s.pal.black,
                     .bg = s.pal.white,
                     .highlight_fg = s.pal.bright_white,
                     .highlight_bg = s.pal.black});
    const std::string pressed = KeyOfInput(kPaperZones, k, row, column);
    if ((pressed == "CR" && index == 1) || pressed == "Item1")
      return kSingleSheetLines;
    if ((pressed == "CR" && index == 3) || pressed == "Item3")
      return kContinuousLines;
    if (pressed == "ESC") return 0;
  }
}

void ShowRunning(Session& s, const std::string& name) {
  s.Color(s.pal.black, s.pal.white);
  OpenBox(s, 15, 9, 60, 15);
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(10, 25, "Ausdruck der Labelliste");
  s.PrintAt(11, 30, name);
  s.PrintAt(12, 25, "       läuft"_cp);
  s.machine.ShowScreen();
}

void PrintHeading(PrintJob& job, const std::string& name) {
  job.Line();
  job.Line();
  std::string title;
  PadTo(title, 20);
  job.Line(title + "Labelliste der Datei  * " + name + " *");
  job.Line();
  job.Line();
  std::string headings;
  for (const ListColumn& c : kColumns) {
    PadTo(headings, c.column);
    headings += c.heading;
  }
  job.Line(headings);
  job.Line(std::string(80, static_cast<char>(0xCD)));  // ═
}

void PrintRecordLine(PrintJob& job, CatalogueFile& file, int n) {
  std::string line;
  for (const ListColumn& c : kColumns) {
    PadTo(line, c.column);
    line += file.FieldOf(n, c.field);
  }
  job.Line(line);
}

// The end of a page: empty lines to its end, and on single sheets the
// pause for a new sheet. Returns the key the user gave (empty if none).
std::string PageBreak(Session& s, PrintJob& job, int page_length, int& row,
                      int& column) {
  for (int i = kPageBreak; i <= page_length; ++i) job.Line();
  std::string k = s.machine.InKey();
  if (page_length == kSingleSheetLines) {
    s.Color(s.pal.white, s.pal.black);
    s.PrintAt(13, 17, "           Neues Blatt einlegen          ");
    s.PrintAt(14, 17, "          Weiter mit einer Taste         ");
    GetInput(s, k, row, column);
    s.Color(s.pal.black, s.pal.white);
    s.PrintAt(13, 17, std::string(42, ' '));
    s.PrintAt(14, 17, std::string(42, ' '));
  }
  return k;
}

}  // namespace

void PrintLabelList(Session& s) {
  std::string name;
  std::optional<CatalogueFile> file = ChooseCatalogueForReading(
      s, name, /*with_box=*/false, MissingCatalogue::kDeleted);
  if (!file) return;

  DrawPreparation(s);
  if (!PrinterAccepted(s)) {
    file->Close();
    return;
  }
  const int page_length = ChoosePaper(s);
  if (page_length == 0) {
    file->Close();
    return;
  }
  ShowRunning(s, name);

  PrintJob job(s.machine.printer());
  PrintHeading(job, name);
  int line_counter = 8;
  std::string last_key;
  int key_row = 0;
  int key_column = 0;
  const int count = file->RecordCount();
  for (int n = 1; n <= count; ++n) {
    ++line_counter;
    if (line_counter == kPageBreak) {
      last_key = PageBreak(s, job, page_length, key_row, key_column);
      line_counter = 1;
    }
    if (KeyOfInput(kStopZones, last_key, key_row, key_column) == "ESC") {
      file->Close();
      job.Stop();
      return;
    }
    std::string shown(file->FieldOf(n, label_field::kDiskNr));
    shown += "  ";
    shown += file->FieldOf(n, label_field::kProgrammName);
    shown += "  ";
    shown += file->FieldOf(n, label_field::kKategorie);
    s.PrintAt(14, 17, shown);
    PrintRecordLine(job, *file, n);
  }
  file->Close();
  for (int i = 0; i < 3; ++i) {
    job.Line();
    ++line_counter;
  }
  std::string end_line;
  PadTo(end_line, 30);
  job.Line(end_line + "**** Listenende ****");
  for (int i = line_counter + 2; i <= page_length; ++i) job.Line();
  job.Finish();
}

}  // namespace ddz
