// "Etiketten-Druck": the records of a label's merge catalogue shown one at
// a time inside a drawing of the label, and printed on label stock with
// the control codes of the installed printer.
#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "labels/definition_files.h"
#include "labels/label_box.h"
#include "labels/label_list.h"
#include "labels/label_merge.h"
#include "labels/label_numbers.h"
#include "labels/label_output.h"
#include "labels/label_printing.h"
#include "labels/printer_codes.h"
#include "os/cp437.h"
#include "os/printer/print_job.h"
#include "os/runtime_error.h"
#include "records/catalogue_file.h"
#include "ui/click_zones.h"
#include "ui/entry_form.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/label_search.h"
#include "ui/printer_check.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr int kRecordNumberColumn = 30;

// The browse's mouse zones, over the captions of its key lines.
constexpr ClickZone kBrowseZones[] = {
    {22, 5, 10, "DOWN"}, {22, 60, 63, "UP"}, {23, 5, 8, "F2"},
    {23, 30, 33, "F4"},  {23, 43, 46, "F6"}, {23, 60, 64, "ESC"},
};
// The dialogues of the first print run: their list items ("Item1" is the
// first; Enter on an item counts the same) and the "<ESC>" caption of the
// key line, which leaves them.
constexpr ClickZone kFrameZones[] = {{10, 35, 48, "Item1"},
                                     {11, 35, 48, "Item2"},
                                     {12, 35, 48, "Item3"},
                                     {23, 60, 64, "ESC"}};
constexpr ClickZone kQualityZones[] = {{10, 37, 44, "Item1"},
                                       {11, 37, 44, "Item2"},
                                       {12, 37, 44, "Item3"},
                                       {13, 37, 44, "Item4"},
                                       {23, 60, 64, "ESC"}};
constexpr ClickZone kConfirmZones[] = {
    {12, 35, 44, "Item1"}, {13, 37, 44, "Item2"}, {23, 60, 64, "ESC"}};

// The colours the main menu starts label printing with: White, Yellow,
// Black, Blue, Red, Yellow, Cyan.
LabelColours PrintingColours(const Palette& p) {
  return {p.white, p.yellow, p.black, p.blue, p.red, p.yellow, p.cyan};
}

// The label on paper, from the sizes the preview is drawn from, so that a
// hand-edited size prints as it shows and never runs off the paper.
PrintGeometry PaperGeometry(const LabelSizeRecord& label) {
  const LabelSizeRecord held = WithinLimits(label);
  return PrintGeometryOf(held.length, held.width, held.left_margin);
}

// One visit of the screen, from the label choice to leaving it.
class LabelPrinting {
 public:
  LabelPrinting(Session& s, LabelState& state, HelpViewer show_help,
                const LabelSizeRecord& label)
      : s_(s),
        state_(state),
        show_help_(show_help),
        c_(PrintingColours(s.pal)),
        name_(label.Name()),
        box_(LabelBoxOf(label)),
        geometry_(PaperGeometry(label)) {}

  void Run();

 private:
  void DrawScreen();
  // The key lines under the rule of row 21, and the empty label.
  void DrawKeysAndPreviewArea();
  // Opens the merge catalogue, or reports why it cannot be used.
  bool OpenMergeCatalogue(const std::string& merge_name);
  // The label's lines merged with record n; false after the star error.
  bool Merge(int n);
  // How many content lines print: what the box shows (a line below its
  // last row, the label made lower, stays empty).
  std::size_t ShownLines() const;
  void ShowRecord();
  void Search();
  // Prints the labels of the current record to the last one (all) or of
  // the current one alone; false when the visit ends.
  bool Print(bool all);
  bool PrepareRun(PrintJob& job);
  bool ChooseFrame();
  bool ChooseQuality(PrintJob& job);
  bool Confirm(PrintJob& job);
  void OpenDialogue(std::string_view title, int title_column);
  // The name of the key or zone that ended the dialogue's list of
  // items[1..] at column from row top.
  std::string AskFromList(std::span<std::string> items, int column, int top,
                          std::span<const ClickZone> zones);
  void ShowPrintWindow(bool all);
  void Leave();

  Session& s_;
  LabelState& state_;
  const HelpViewer show_help_;
  const LabelColours c_;
  const std::string name_;
  const LabelBox box_;
  const PrintGeometry geometry_;
  std::vector<MergeTemplate> content_;  // the label's lines, unmerged
  std::vector<std::string> merged_;     // lines 1 to P of the current record
  int spacing_ = 0;
  std::optional<CatalogueFile> file_;
  int current_ = 1;
  bool first_run_ = true;
  LabelRunSettings run_;
};

void LabelPrinting::DrawScreen() {
  s_.Color(c_.c2, c_.c4);
  s_.Cls();
  s_.PrintAt(1, 32, "Etiketten-Druck");
  s_.PrintAt(2, 32, "===============");
  DrawKeysAndPreviewArea();
}

void LabelPrinting::DrawKeysAndPreviewArea() {
  s_.Color(c_.c1, c_.c4);
  s_.PrintAt(21, 1, std::string(80, '\xC4'));
  s_.PrintAt(22, 5, "<DOWN> Vor");
  s_.PrintAt(22, 60, "<UP> Zurück"_cp);
  s_.PrintAt(23, 5, "<F2> Drucken");
  s_.PrintAt(23, 30, "<F4> Suchen");
  s_.PrintAt(23, 43, "<F6> Alle");
  s_.PrintAt(23, 60, "<ESC> Beenden ");
  s_.Color(c_.c3, c_.c1);
  OpenBox(s_, LabelBox::kLeft, LabelBox::kTop, box_.right, box_.bottom);
}

bool LabelPrinting::OpenMergeCatalogue(const std::string& merge_name) {
  if (!merge_name.empty() && merge_name.find('.') == std::string::npos) {
    // Printing only reads: a name that does not exist creates no file.
    file_.emplace(s_.machine.files(), merge_name + ".ETT",
                  CatalogueFile::Access::kRead);
    if (file_->RecordCount() >= 1) return true;
  }
  s_.Color(c_.c6, c_.c5);
  OpenWindow(s_, 16, 10, 64, 16);
  s_.Color(c_.c6, c_.c5);
  s_.PrintAt(10, 35, "  Fehler  ");
  s_.Color(c_.c1, c_.c5);
  s_.PrintAt(11, 20, "Misch-Datei nicht, oder falsch eingetragen.");
  s_.PrintAt(12, 20, "   Überprüfen der Eintragung unter dem "_cp);
  s_.PrintAt(13, 20, "       Menüpunkt  <DRUCKVORGABEN>. "_cp);
  s_.PrintAt(15, 20, "         Weiter mit einer Taste!");
  std::string k;
  WaitKey(s_, k);
  // A catalogue without a whole record stays as it is: it may be one just
  // created, or one whose last record was cut short.
  if (file_) file_->Close();
  return false;
}

std::size_t LabelPrinting::ShownLines() const {
  return std::min(content_.size(), static_cast<std::size_t>(box_.TextRows()));
}

bool LabelPrinting::Merge(int n) {
  const std::string_view record = file_->RecordBytes(n);
  merged_.resize(static_cast<std::size_t>(std::max(0, geometry_.lines)));
  for (std::string& line : merged_) line.clear();
  const std::size_t shown = ShownLines();
  for (std::size_t k = 0; k < merged_.size() && k < shown; ++k) {
    if (content_[k].valid()) {
      content_[k].MergeInto(record, merged_[k]);
      continue;
    }
    s_.Color(c_.c6, c_.c5);
    OpenWindow(s_, 16, 9, 64, 15);
    s_.Color(c_.c1, c_.c5);
    s_.PrintAt(10, 20, "         Ein Stern zuviel!!!");
    s_.PrintAt(11, 20,
               " Überprüfen Sie die Eingabe in Zeile "_cp +
                   FormatNumber(static_cast<long long>(k) + 1));
    s_.PrintAt(12, 20, "    im Menüpunkt <Etiketten-Inhalt>."_cp);
    s_.PrintAt(14, 20, "            Weiter mit Taste!");
    std::string key;
    WaitKey(s_, key);
    return false;
  }
  return true;
}

void LabelPrinting::ShowRecord() {
  s_.Color(c_.c3, c_.c1);
  for (int row = LabelBox::kFirstTextRow; row < box_.bottom; ++row) {
    const auto k = static_cast<std::size_t>(row - LabelBox::kFirstTextRow);
    s_.PrintAt(row, box_.text_column,
               std::string(static_cast<std::size_t>(box_.text_width), ' '));
    if (k < merged_.size()) s_.PrintAt(row, box_.text_column, merged_[k]);
  }
  s_.Color(c_.c1, c_.c4);
  s_.PrintAt(22, kRecordNumberColumn, "SatzNr. : ");
  s_.Color(c_.c3, c_.c1);
  s_.Print(" " + FormatNumber(current_) + " ");
}

void LabelPrinting::Search() {
  s_.Color(c_.c1, c_.c4);
  const std::string blank_row(80, ' ');
  for (int row = 4; row <= 24; ++row) s_.PrintAt(row, 1, blank_row);
  EntryForm(s_);
  SearchLabelRecords(s_, *file_, current_);
  s_.Color(c_.c1, c_.c4);
  s_.PrintAt(22, 25, std::string(30, ' '));
  s_.Color(c_.c2, c_.c4);
  for (int row = 3; row <= 24; ++row) s_.PrintAt(row, 1, blank_row);
  DrawKeysAndPreviewArea();
}

void LabelPrinting::OpenDialogue(std::string_view title, int title_column) {
  s_.Color(c_.c6, c_.c7);
  OpenWindow(s_, 15, 8, 65, 14);
  s_.Color(c_.c3, c_.c7);
  s_.PrintAt(8, title_column, title);
}

std::string LabelPrinting::AskFromList(std::span<std::string> items, int column,
                                       int top,
                                       std::span<const ClickZone> zones) {
  const auto [k, index, row, clicked_column] =
      PullDown(s_, {.count = static_cast<int>(items.size()) - 1,
                    .items = items,
                    .row = top,
                    .column = column,
                    .fg = c_.c3,
                    .bg = c_.c7,
                    .highlight_fg = c_.c6,
                    .highlight_bg = c_.c4});
  const std::string pressed = KeyOfInput(zones, k, row, clicked_column);
  return pressed == "CR" ? "Item" + std::to_string(index) : pressed;
}

bool LabelPrinting::ChooseFrame() {
  OpenDialogue("« Etikettenrand »"_cp, 33);
  std::array<std::string, 4> items = {
      "", "   Ohne Rahmen     ", "   Einfach-Rahmen  ", "   Doppel-Rahmen   "};
  constexpr LabelFrame kFrames[] = {LabelFrame::kNone, LabelFrame::kSingle,
                                    LabelFrame::kDouble};
  for (;;) {
    const std::string pressed = AskFromList(items, 32, 10, kFrameZones);
    for (int n = 1; n <= 3; ++n) {
      if (pressed == "Item" + std::to_string(n)) {
        run_.frame = kFrames[n - 1];
        return true;
      }
    }
    if (pressed == "ESC") return false;
  }
}

bool LabelPrinting::ChooseQuality(PrintJob& job) {
  OpenDialogue("«SCHRIFT»"_cp, 36);
  std::array<std::string, 5> items = {"", " (D)RAFT   ", " (N)LQ     ",
                                      " (K)URSIV  ", " (W)eiter  "};
  const auto active = [this](int row, bool on) {
    s_.Color(c_.c3, c_.c7);
    s_.PrintAt(row, 50, on ? "aktiv " : "      ");
  };
  active(10, true);
  for (;;) {
    const std::string pressed = AskFromList(items, 36, 10, kQualityZones);
    const auto chosen = [&pressed](std::string_view letters, int item) {
      return (pressed.size() == 1 &&
              letters.find(pressed[0]) != std::string_view::npos) ||
             pressed == "Item" + std::to_string(item);
    };
    if (chosen("Dd", 1)) {
      job.Write(run_.codes.draft_on);
      active(10, true);
      active(11, false);
    } else if (chosen("Nn", 2)) {
      job.Write(run_.codes.nlq_on);
      active(11, true);
      active(10, false);
    } else if (chosen("Kk", 3)) {
      job.Write(run_.codes.italic_on);
      active(12, true);
      run_.italics = !run_.italics;
      if (!run_.italics) {
        job.Write(run_.codes.italic_off);
        active(12, false);
      }
    } else if (chosen("Ww", 4)) {
      return true;
    } else if (pressed == "ESC") {
      return false;
    }
  }
}

bool LabelPrinting::Confirm(PrintJob& job) {
  OpenDialogue("«Druck»"_cp, 36);
  s_.PrintAt(9, 25, "Ist Ihr Drucker eingeschaltet ?");
  s_.PrintAt(10, 25, "Hat Ihr Drucker genügend Papier ?"_cp);
  std::array<std::string, 3> items = {"", " Ja, weiter ", " Abrechen   "};
  for (;;) {
    const std::string pressed = AskFromList(items, 34, 12, kConfirmZones);
    if (pressed == "J" || pressed == "j" || pressed == "Item1") return true;
    if (pressed == "A" || pressed == "a" || pressed == "ESC" ||
        pressed == "Item2") {
      job.Write(run_.codes.italic_off);
      job.Write(run_.codes.draft_on);
      job.Write(run_.codes.condensed_off);
      return false;
    }
  }
}

// The printer check, the printer model and the three dialogues of the
// first print run of the visit.
bool LabelPrinting::PrepareRun(PrintJob& job) {
  std::string k;
  CheckPrinterReady(s_, k);
  if (k == key::kEsc) return false;
  const std::optional<std::string> model =
      InstalledPrinterModel(s_.machine.files());
  if (!model) throw RuntimeError(err::kFileNotFound, std::string(kPrinterFile));
  run_.codes = SelectPrinterCodes(*model);
  if (!ChooseFrame()) return false;
  // The print command learns the height of a label before the job's first
  // byte starts it.
  job.SetLabelLines(LabelLines(geometry_, spacing_, run_.frame));
  return ChooseQuality(job) && Confirm(job);
}

void LabelPrinting::ShowPrintWindow(bool all) {
  OpenDialogue("«Druck»"_cp, 36);
  s_.Color(c_.c2, c_.c3);
  s_.PrintAt(10, 28, "  D r u c k   l ä u f t  "_cp);
  s_.Color(c_.c3, c_.c7);
  s_.PrintAt(12, 28, " < ESC >  Druck abbruch ");
  if (all) s_.PrintAt(13, 28, "SatzNr. : ");
}

bool LabelPrinting::Print(bool all) {
  // The cells the dialogue windows cover, as 9 runs of 70 from row 8,
  // column 15.
  std::vector<Cell> kept(70 * 9);
  CopyScreenToBuffer(s_, 14, 7, 70, 9, kept);
  PrintJob job(s_.machine.printer(), PrintJob::Kind::kLabels);
  if (first_run_) {
    if (!PrepareRun(job)) {
      job.Finish();
      return false;
    }
    first_run_ = false;
  } else {
    job.SetLabelLines(LabelLines(geometry_, spacing_, run_.frame));
  }
  ShowPrintWindow(all);
  // The record shown was merged without the star error, so every line
  // that prints is whole.
  LabelPrinter printer(geometry_, state_.line_style_table, spacing_, run_,
                       std::span(content_).first(ShownLines()));
  const std::function<bool()> esc_typed = [this] {
    return s_.machine.InKey() == key::kEsc;
  };
  bool& line_open = s_.machine.printer().label_line_open();
  const int last = all ? file_->RecordCount() : current_;
  const std::string of_last = "von" + FormatNumber(last);
  std::string counter;  // FormatNumber(n) + of_last, its room kept
  for (int n = current_; n <= last; ++n) {
    if (all) {
      std::array<char, 12> digits{};
      const char* end =
          std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
      counter.assign(1, ' ');
      counter.append(static_cast<const char*>(digits.data()), end);
      counter += ' ';
      counter += of_last;
      s_.Color(c_.c3, c_.c7);
      s_.PrintAt(13, 38, counter);
    }
    // The running number is shown a few times a second, not for every
    // label: a frame per label would cost more than the label's bytes.
    s_.machine.ShowScreenIfDue();
    const bool printed =
        printer.Print(job, file_->RecordBytes(n), line_open, esc_typed);
    if (!printed) {
      // Stopped by the user: what was sent stays sent, and the printer is
      // not waited for.
      job.Stop();
      return false;
    }
  }
  job.Finish();
  CopyBufferToScreen(s_, 14, 7, 70, 9, kept);
  if (all) {
    // The box shows the last record printed, which the browse stops at,
    // not the one the run started from.
    current_ = last;
    Merge(last);
    ShowRecord();
  }
  current_ = last + 1;
  return true;
}

void LabelPrinting::Leave() {
  file_->Close();
  if (run_.codes.printer_reset.empty() && run_.codes.condensed_off.empty())
    return;
  PrintJob job(s_.machine.printer(), PrintJob::Kind::kLabels);
  job.Write(run_.codes.printer_reset);
  job.Write(run_.codes.condensed_off);
  job.Finish();
}

void LabelPrinting::Run() {
  DosFiles& files = s_.machine.files();
  for (const std::string& line :
       ReadLabelLines(files, kLabelContentFile, name_))
    content_.emplace_back(line);
  DrawScreen();
  const PrintDefaults defaults = ReadPrintDefaults(files, name_);
  state_.line_style_table.Fill(defaults.styles);
  // The print-defaults screen takes two digits; a file edited by hand is
  // held to them rather than feeding paper without end.
  constexpr double kMaxSpacing = 99;
  spacing_ = static_cast<int>(RoundHalfEven(
      std::clamp(ReadNumber(defaults.spacing), -kMaxSpacing, kMaxSpacing)));
  if (!OpenMergeCatalogue(WithoutTrailingBlanks(defaults.merge_file))) return;

  for (;;) {
    if (current_ > file_->RecordCount()) {
      --current_;
      s_.Color(c_.c6, c_.c5);
      s_.PrintAt(22, kRecordNumberColumn, "  Letzter Eintrag  ");
      Delay(s_, 1);
      s_.Color(c_.c1, c_.c4);
      s_.PrintAt(22, kRecordNumberColumn, std::string(20, ' '));
    }
    if (!Merge(current_)) return;
    ShowRecord();
    std::string k;
    int row = 0;
    int column = 0;
    GetInput(s_, k, row, column);
    const std::string pressed = KeyOfInput(kBrowseZones, k, row, column);
    if (pressed == "DOWN") {
      ++current_;
    } else if (pressed == "UP") {
      current_ = std::max(1, current_ - 1);
    } else if (pressed == "F2") {
      if (!Print(/*all=*/false)) return;
    } else if (pressed == "F6") {
      if (!Print(/*all=*/true)) return;
    } else if (pressed == "F4") {
      Search();
    } else if (pressed == "F1" && show_help_ != nullptr) {
      show_help_(s_, "Druck", s_.pal.white, s_.pal.blue, s_.pal.yellow);
    } else if (pressed == "ESC") {
      Leave();
      return;
    }
  }
}

}  // namespace

void PrintLabels(Session& s, LabelState& state, HelpViewer show_help) {
  // The new entry of the list has nothing to print: the list again.
  int chosen = 0;
  do {
    LoadLabelTable(s.machine.files(), state.label_table, state.label_names);
    chosen = ChooseLabel(s, PrintingColours(s.pal), state.label_names);
    if (chosen == 0) return;
  } while (chosen > static_cast<int>(state.label_table.size()));
  LabelPrinting(s, state, show_help,
                state.label_table[static_cast<std::size_t>(chosen - 1)])
      .Run();
}

}  // namespace ddz
