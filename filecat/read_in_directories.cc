// "Dateien Einlesen" of the menu "Disk/Datei": the directory listings of
// diskettes appended to a file catalogue, one entry per file.
#include <optional>
#include <string>
#include <vector>

#include "filecat/commands.h"
#include "filecat/diskette_entries.h"
#include "filecat/file_entries.h"
#include "filecat/filecat_screen.h"
#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "os/dir_listing.h"
#include "os/files/text_items.h"
#include "os/runtime_error.h"
#include "ui/drive_prompt.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/key_bar.h"

namespace ddz {
namespace {

// The listing of one diskette, written by the directory command.
constexpr std::string_view kListingFile = "Datei.INT";

// The warnings of the read-in: Yellow on Red, the text in BrightWhite.
NoticeColours Warning(const Session& s) {
  return {s.pal.yellow, s.pal.red, s.pal.alert, s.pal.bright_white};
}

void ShowFileFull(Session& s) {
  NoticeUntilKey(s, Warning(s), {15, 9, 60, 14}, {},
                 {{10, 22, "    Die Datei ist voll."},
                  {11, 22, "Bitte legen Sie eine neue an."},
                  {13, 22, " Weiter mit einer Taste !!! "}});
}

void ShowCatalogueFull(Session& s) {
  NoticeUntilKey(s, Warning(s), {13, 11, 63, 15}, {11, 30, "  ACHTUNG  "},
                 {{12, 16, "Nicht genügend freier Speicher verfügbar."_cp},
                  {13, 16, "Eröffnen Sie bitte eine neue Katalogdatei."_cp},
                  {14, 16, "         Weiter mit einer Taste."}});
}

void DrawReadInScreen(Session& s) {
  ScreenWindow(s, s.pal.light_blue, s.pal.blue, 10, 5, 65, 19);
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(7, 17, "D I R E C T O R Y     E I N L E S E N ");
  s.PrintAt(8, 11, std::string(54, '\xC4'));  // "─"
  s.Color(s.pal.white, s.pal.blue);
  s.PrintAt(10, 13, "Einlesen von Lw.  : ");
  s.PrintAt(12, 13, "DISK - Name       : ");
}

void PrintPair(Session& s, int row, int column, const std::string& bright,
               const std::string& plain) {
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(row, column, bright);
  s.Color(s.pal.white, s.pal.blue);
  s.Print(plain);
}

// The disk name of the next diskette, or "" to end the read-in. Commas and
// quotes would split the entry or join it with the next ones when the file
// is read back, and leading blanks would shift its columns, so the name
// has none of them.
std::string AskDiskName(Session& s) {
  s.Color(s.pal.white, s.pal.blue);
  s.PrintAt(14, 13, std::string(35, ' '));
  s.PrintAt(16, 13, std::string(50, ' '));
  PrintPair(s, 16, 40, "< ESC >   ", "Beenden");
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(12, 35, std::string(kDiskNameLength, ' '));
  int row = 12;
  int column = 35;
  int length = kDiskNameLength;
  std::string name;
  std::string exit_key;
  EditField(s, row, column, "A", length, "", ",\"", name, exit_key);
  if (exit_key == "ESC") return {};
  name.erase(0, name.find_first_not_of(' '));
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(12, 35, std::string(10, ' '));
  s.PrintAt(12, 35, name);
  return name;
}

// Waits for the diskette; false on Esc.
bool WaitForDiskette(Session& s, const std::string& drive) {
  s.Color(s.pal.white, s.pal.blue);
  s.PrintAt(14, 13, "Diskette in Laufwerk  ");
  PrintPair(s, 14, 35, ToUpperAZ(drive), "  einlegen.");
  PrintPair(s, 16, 13, "< ENTER >   ", "Start   //");
  std::string key;
  WaitKey(s, key);
  return key != key::kEsc;
}

enum class DisketteResult { kNext, kCatalogueFull };

// Lists the diskette and appends an entry for each of its files; total
// counts the catalogue's entries and stops the read-in at 150.
DisketteResult ReadDiskette(Session& s, const std::string& catalogue,
                            const std::string& drive,
                            const std::string& disk_name, int& total) {
  // A diskette drive can take seconds to read; the note is on the terminal
  // before the read starts (the interpreter shows the screen first), and
  // what is typed meanwhile does not answer the next question.
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(18, 14, "Diskette wird gelesen ...");
  s.Locate(19, 10);
  s.screen.ShowCursor(false);
  DosFiles& files = s.machine.files();
  // The listing is read whole and removed at once, so that an error on the
  // way (a listing too long, a catalogue that cannot be written) leaves no
  // stale listing behind; so does a command or a read that fails (a full
  // disk), which leaves an empty or partial one, and a removal that fails
  // is tried once more.
  std::string listing;
  try {
    RunCommand(s.machine, "dir " + drive + " > " + std::string(kListingFile));
    s.machine.DropTypedInput();
    s.Color(s.pal.white, s.pal.blue);
    s.PrintAt(18, 14, std::string(kEntryWidth, ' '));
    listing = files.ReadAll(kListingFile);
    files.Delete(kListingFile);
  } catch (const RuntimeError&) {
    try {
      files.DeleteIfExists(kListingFile);
    } catch (const RuntimeError&) {
    }
    throw;
  }
  const DisketteEntries read = EntriesOfListing(listing, disk_name, total);
  for (const std::string& entry : read.entries) {
    s.Color(s.pal.blue, s.pal.white);
    s.PrintAt(18, 14, entry.substr(0, kEntryWidth));
  }
  const DisketteResult result = read.catalogue_full
                                    ? DisketteResult::kCatalogueFull
                                    : DisketteResult::kNext;
  if (!read.entries.empty())
    files.AppendLines(catalogue, CatalogueLines(read.entries));
  if (result == DisketteResult::kCatalogueFull) {
    ShowCatalogueFull(s);
  } else {
    s.Color(s.pal.white, s.pal.blue);
    s.PrintAt(18, 14, std::string(kEntryWidth, ' '));
  }
  return result;
}

}  // namespace

void ReadInDirectories(Session& s, FileCatalogueState& state) {
  TableEmptier emptier(state.file_entry_table);
  // A missing mtools is told once in this screen, by the directory command.
  s.machine.files().mtools().RearmMissingNotice();
  const std::string catalogue = ChooseFileCatalogue(s, 1);
  if (catalogue.empty()) return;

  ShowNotice(s, Warning(s), {22, 10, 55, 12}, {},
             {{11, 25, "Bitte warten, ich arbeite !!!"}});
  DosFiles& files = s.machine.files();
  files.AppendLines(catalogue, "");  // a new name becomes an empty file
  int total = static_cast<int>(ReadTextItems(files.ReadAll(catalogue)).size());
  if (total >= kMaxFileEntries) {
    ShowFileFull(s);
    return;
  }

  DrawReadInScreen(s);
  const std::optional<std::string> drive =
      AskDrive(s, {.row = 10,
                   .column = 35,
                   .letters = "AB",
                   .note_row = 10,
                   .note_column = 35,
                   .note = "Eingabe  < A > oder < B >",
                   .note_width = 30});
  if (!drive) return;
  s.Color(s.pal.bright_white, s.pal.blue);
  s.PrintAt(10, 35, " " + ToUpperAZ(*drive) + " ");
  for (;;) {
    const std::string disk_name = AskDiskName(s);
    if (disk_name.empty() || !WaitForDiskette(s, *drive)) return;
    if (ReadDiskette(s, catalogue, *drive, disk_name, total) ==
        DisketteResult::kCatalogueFull) {
      return;
    }
  }
}

}  // namespace ddz
