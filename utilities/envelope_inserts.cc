// "Einstecker": for one diskette after another, the disk name and a comment
// are asked, the diskette's directory is listed through the command
// interpreter into "dir.TMP", and an envelope insert is printed: the name
// in double width, the comment emphasized, the file lines condensed, 23 to
// a sheet.
#include <optional>
#include <string>

#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "os/dir_listing.h"
#include "os/files/text_items.h"
#include "os/printer/print_job.h"
#include "ui/drive_prompt.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/printer_check.h"
#include "ui/screen_primitives.h"
#include "utilities/commands.h"
#include "utilities/mtools_notice.h"

namespace ddz {
namespace {

constexpr char kDoubleWidth[] = "\x0E";  // SO, for the rest of the line
constexpr char kEmphasizedOn[] = "\033E";
constexpr char kEmphasizedOff[] = "\033F";
constexpr char kCondensedOn[] = "\x0F";   // SI
constexpr char kCondensedOff[] = "\x12";  // DC2
constexpr char kListingFile[] = "dir.TMP";

// Items 1 to 4 of the listing are its header; a sheet holds the file lines
// of items 5 to 27.
constexpr int kFirstFileItem = 5;
constexpr int kNewSheetItem = 28;

std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

void DrawWindow(Session& s) {
  const Palette& p = s.pal;
  if (!s.desktop.empty()) SaveRestoreScreen(s, 0);  // the main screen's
  s.Color(p.light_blue, p.blue);
  OpenWindow(s, 10, 4, 65, 19);
  s.Color(p.bright_white, p.blue);
  s.PrintAt(6, 16, "E I N S T E C K E R      D R U C K E N  ");
  s.PrintAt(7, 11, std::string(54, "─"_cp[0]));
  s.Color(p.white, p.blue);
  s.PrintAt(9, 13, "Bitte Lw. angben  : ");
}

// An edited text field at (row, 35), shown afterwards in BrightWhite on
// Blue; nothing when the user leaves with Esc.
std::optional<std::string> AskText(Session& s, int row, int width) {
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(row, 35, Blanks(width));
  int field_row = row;
  int column = 35;
  int max_length = width;
  std::string text;
  std::string exit_key;
  EditField(s, field_row, column, "A", max_length, "", "", text, exit_key);
  if (exit_key == "ESC") return std::nullopt;
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(row, 35, Blanks(width));
  s.PrintAt(row, 35, text);
  return text;
}

// The questions for one diskette, up to the printer check; false when the
// user ends the command.
bool AskForDiskette(Session& s, const std::string& drive, std::string& name,
                    std::string& comment) {
  const Palette& p = s.pal;
  s.PrintAt(12, 35, Blanks(15));
  for (int row = 10; row <= 17; ++row) s.PrintAt(row, 13, Blanks(50));
  s.PrintAt(11, 13, "DISK - Name       : ");
  s.PrintAt(13, 13, "Kommentar         : ");
  s.Color(p.bright_white, p.blue);
  s.PrintAt(17, 40, "< ESC >   ");
  s.Color(p.white, p.blue);
  s.Print("Beenden");

  std::optional<std::string> text = AskText(s, 11, 12);
  if (!text) return false;
  name = *text;
  text = AskText(s, 13, 25);
  if (!text) return false;
  comment = *text;

  s.Color(p.white, p.blue);
  s.PrintAt(15, 13, "Diskette in Laufwerk  ");
  s.Color(p.bright_white, p.blue);
  s.Print(ToUpperAZ(drive));
  s.Color(p.white, p.blue);
  s.Print("  einlegen.");
  s.Color(p.bright_white, p.blue);
  s.PrintAt(17, 13, "< ENTER >   ");
  s.Color(p.white, p.blue);
  s.Print("Start   //");
  std::string key;
  WaitKey(s, key);
  if (key == key::kEsc) return false;
  CheckPrinterReady(s, key);
  return key != key::kEsc;
}

void ShowReading(Session& s, const std::string& drive) {
  const Palette& p = s.pal;
  s.Color(p.bright_white, p.white);
  OpenBox(s, 18, 12, 53, 15);
  s.Color(p.black, p.white);
  s.PrintAt(13, 21, "Einlesen und Drucken des ");
  s.PrintAt(14, 21, "Direktories von Lw.  ");
  s.Color(p.blue, p.white);
  s.Print(ToUpperAZ(drive));
  s.Color(p.black, p.white);
  s.Print("  läuft"_cp);
}

void NewSheetPause(Session& s) {
  const Palette& p = s.pal;
  s.Color(p.bright_white, p.white);
  OpenWindow(s, 18, 12, 53, 15);
  s.Color(p.black, p.white);
  s.PrintAt(13, 21, "Neues Blatt einlegen  ");
  s.PrintAt(14, 21, "Weiter mit einer Taste");
  std::string key;
  WaitKey(s, key);  // any key, Esc too, goes on
  s.PrintAt(13, 21, Blanks(23));
  s.PrintAt(14, 21, Blanks(23));
  s.PrintAt(13, 21, "D R U C K   L Ä U F T"_cp);
  s.machine.ShowScreen();  // before the next sheet's lines go out
}

void PrintInsert(Session& s, const std::string& listing,
                 const std::string& name, const std::string& comment) {
  PrintJob job(s.machine.printer());
  job.Line(kDoubleWidth + name);
  job.Line();
  job.Line(kEmphasizedOn + comment);
  job.Line(kEmphasizedOff);
  TextItemReader reader(listing);
  int item_number = 0;
  while (!reader.AtEnd()) {
    ++item_number;
    if (item_number == kNewSheetItem) {
      NewSheetPause(s);
      item_number = kFirstFileItem;
    }
    const std::string item = reader.Next();
    if (item_number < kFirstFileItem) continue;
    if (IsClosingLine(item)) break;
    job.Line(kCondensedOn + item);
  }
  job.Line(kCondensedOff);
  job.Finish();
}

}  // namespace

void PrintEnvelopeInserts(Session& s) {
  const Palette& p = s.pal;
  StartDriveScreen(s);
  DrawWindow(s);
  const std::optional<std::string> drive_text =
      AskDrive(s, {.row = 9,
                   .column = 35,
                   .letters = "AB",
                   .note_row = 9,
                   .note_column = 35,
                   .note = "Eingabe  < A > oder < B >",
                   .note_width = 30});
  if (!drive_text) return;
  const std::string& drive = *drive_text;
  s.Color(p.bright_white, p.blue);
  s.PrintAt(9, 35, " " + ToUpperAZ(drive) + " ");
  for (;;) {
    std::string name;
    std::string comment;
    if (!AskForDiskette(s, drive, name, comment)) return;
    ShowReading(s, drive);
    s.Locate(21, 1);
    s.screen.ShowCursor(false);
    RunCommand(s.machine, "DIR " + drive + " > " + kListingFile);
    // The listing is read whole and removed at once, so that a printer
    // error on the way leaves no stale listing behind.
    const std::string listing = s.machine.files().ReadAll(kListingFile);
    s.machine.files().Delete(kListingFile);
    PrintInsert(s, listing, name, comment);
    s.Color(p.white, p.blue);
    s.PrintAt(18, 14, Blanks(50));
  }
}

}  // namespace ddz
