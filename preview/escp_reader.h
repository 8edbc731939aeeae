// Reads an Epson ESC/P printer stream (as the program's printouts send it,
// for 9- and 24-pin printers) into pages of positioned, styled text runs.
// Reading knows nothing of fonts or pixels; the page renderer draws what the
// reader found.
#ifndef DDZ_PREVIEW_ESCP_READER_H_
#define DDZ_PREVIEW_ESCP_READER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ddz::escp {

// Horizontal positions and widths are in 1/120 inch: a character is 12 units
// wide at 10 per inch (pica), 10 at 12 per inch (elite), 7 condensed
// (17.1 per inch) and twice as wide in double width.
inline constexpr int kUnitsPerInch = 120;
inline constexpr int kPicaPitch = 12;
inline constexpr int kElitePitch = 10;
inline constexpr int kCondensedPitch = 7;
// Lines are 1/6 inch apart.
inline constexpr int kLinesPerInch = 6;

// Type styles of a run, combined as bit flags.
enum class Style : std::uint16_t {
  kNone = 0,
  kCondensed = 1 << 0,     // SI, ESC SI; off with DC2
  kDoubleWidth = 1 << 1,   // SO, ESC SO (to CR, LF or DC4), ESC W
  kEmphasized = 1 << 2,    // ESC E / ESC F
  kDoubleStrike = 1 << 3,  // ESC G / ESC H
  kItalic = 1 << 4,        // ESC 4 / ESC 5
  kDoubleHeight = 1 << 5,  // ESC w n, FS V n
  kOutline = 1 << 6,       // ESC q 1 or 3
  kShadow = 1 << 7,        // ESC q 2 or 3
  kNlq = 1 << 8,           // ESC x 1 (letter quality); draft without it
  kUnderline = 1 << 9,     // ESC - n
  kElite = 1 << 10,        // ESC M (12 per inch); ESC P back to pica
};

constexpr Style operator|(Style a, Style b) {
  return static_cast<Style>(static_cast<std::uint16_t>(a) |
                            static_cast<std::uint16_t>(b));
}
constexpr Style operator&(Style a, Style b) {
  return static_cast<Style>(static_cast<std::uint16_t>(a) &
                            static_cast<std::uint16_t>(b));
}
constexpr Style operator~(Style a) {
  return static_cast<Style>(~static_cast<std::uint16_t>(a));
}
constexpr bool Has(Style set, Style flag) { return (set & flag) == flag; }

// The advance of one character in a style, in 1/120 inch.
int PitchOf(Style style);

// "Kursiv | Fett"-like text of the flags, for test messages.
std::string StyleName(Style style);

// Characters printed side by side in one style.
struct Run {
  int x = 0;     // from the left margin, in 1/120 inch
  int line = 0;  // from the top of the page, from 0
  Style style = Style::kNone;
  std::string text;  // CP437 bytes

  int pitch() const { return PitchOf(style); }
  int width() const { return pitch() * static_cast<int>(text.size()); }
  // The pica column (from 1) the run starts in.
  int column() const { return x / kPicaPitch + 1; }

  bool operator==(const Run&) const = default;
};

struct Page {
  std::vector<Run> runs;  // in the order they were printed
};

// A code the reader does not act on, with how often it came.
struct SkippedCode {
  std::string name;  // e.g. "ESC \"3\"" or "01h"
  int count = 0;
};

struct Document {
  std::vector<Page> pages;
  std::vector<SkippedCode> skipped;  // in the order of first appearance

  int SkippedTotal() const;
};

struct PaperSetup {
  int lines_per_page = 72;             // 12 in continuous paper
  int line_width = 8 * kUnitsPerInch;  // printable width: 80 pica columns
};

// What a printer keeps from one job to the next while it is switched on:
// the type styles, the tab stops, where the head stands and whether the line
// it stands on is begun (text or codes sent) but not yet ended.
struct PrinterState {
  Style style = Style::kNone;
  bool double_width = false;  // ESC W (one-line double width ends with a job)
  std::vector<int> tabs;      // in 1/120 inch; empty for the default stops
  int x = 0;
  bool line_open = false;

  bool operator==(const PrinterState&) const = default;
};

// Reads a whole printer stream. A page that paper feed left (form feed, or a
// line feed past its last line) is a page even when nothing is printed on
// it, unless no printed page follows: blank paper fed out at the end of a
// stream makes no page. Characters that would pass the printable width go to
// the next line, as the printer does when its line buffer is full. A code the
// reader does not know is skipped with the parameters it is documented with;
// reading always ends, on any input.
Document ReadEscp(std::string_view bytes, const PaperSetup& paper = {});
// The same, for a job that starts from the state an earlier job left, which
// it leaves for the next one. A job that begins by ending the line the last
// job left open (its CR LF) does not feed paper for it: that line belongs to
// the earlier job's paper, and the job's first line is the top of its own.
Document ReadEscp(std::string_view bytes, const PaperSetup& paper,
                  PrinterState& state);

// The text of one printed line as pica columns: runs placed by their start
// column, gaps filled with blanks, trailing blanks removed. Styles are left
// out; for comparing printouts line by line.
std::string LineText(const Page& page, int line);

}  // namespace ddz::escp

#endif  // DDZ_PREVIEW_ESCP_READER_H_
