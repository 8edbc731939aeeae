#include "preview/escp_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace ddz::escp {
namespace {

constexpr char kNul = 0x00;
constexpr char kBel = 0x07;
constexpr char kBs = 0x08;
constexpr char kHt = 0x09;
constexpr char kLf = 0x0A;
constexpr char kVt = 0x0B;
constexpr char kFf = 0x0C;
constexpr char kCr = 0x0D;
constexpr char kSo = 0x0E;
constexpr char kSi = 0x0F;
constexpr char kDc1 = 0x11;
constexpr char kDc2 = 0x12;
constexpr char kDc3 = 0x13;
constexpr char kDc4 = 0x14;
constexpr char kCan = 0x18;
constexpr char kEsc = 0x1B;
constexpr char kFs = 0x1C;
constexpr char kDel = 0x7F;

constexpr int kMaxTabStops = 32;
constexpr int kDefaultTabEvery = 8;  // characters

// How the parameters of a code the reader skips are laid out.
enum class Params {
  kFixed,          // a fixed count of bytes (the only kind with a count)
  kCountedData,    // nL nH, then nL + 256 nH bytes
  kBitImage,       // m nL nH, then the columns of mode m
  kNineNeedle,     // m nL nH, then one or two bytes a column
  kNulEnded,       // bytes up to a NUL
  kExtended,       // ESC ( c nL nH, then nL + 256 nH bytes
  kMarginOrLines,  // ESC C n, or ESC C NUL n
};

struct ParamShape {
  Params kind = Params::kFixed;
  int count = 0;
};

// The parameters of the ESC codes of the 9- and 24-pin command sets that the
// reader does not act on.
struct ParamRule {
  std::string_view codes;
  ParamShape shape;
};
constexpr ParamRule kEscParams[] = {
    {"0126789<=>#OTg", {Params::kFixed, 0}},
    {" %+/3AIJNQRSUahijklmprstu\x19", {Params::kFixed, 1}},
    {"$\\?cef", {Params::kFixed, 2}},
    {":X&", {Params::kFixed, 3}},
    {".", {Params::kFixed, 6}},
    {"KLYZ", {Params::kCountedData}},
    {"*", {Params::kBitImage}},
    {"^", {Params::kNineNeedle}},
    {"Bb", {Params::kNulEnded}},
    {"(", {Params::kExtended}},
    {"C", {Params::kMarginOrLines}},
};

std::optional<ParamShape> EscParams(unsigned char code) {
  for (const ParamRule& rule : kEscParams) {
    if (rule.codes.find(static_cast<char>(code)) != std::string_view::npos) {
      return rule.shape;
    }
  }
  return std::nullopt;
}

// Bytes a column of bit-image mode m takes (8-, 24- and 48-dot modes).
int BytesPerColumn(unsigned char mode) {
  if (mode >= 71) return 6;
  if (mode >= 32) return 3;
  return 1;
}

std::string HexName(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string{kDigits[byte >> 4], kDigits[byte & 0xF], 'h'};
}

std::string CodeName(std::string_view prefix, unsigned char code) {
  std::string name(prefix);
  name += ' ';
  if (code > 0x20 && code < 0x7F) {
    name += '"';
    name += static_cast<char>(code);
    name += '"';
  } else {
    name += HexName(code);
  }
  return name;
}

bool On(unsigned char n) { return n == 1 || n == '1'; }
bool Off(unsigned char n) { return n == 0 || n == '0'; }

class Reader {
 public:
  Reader(std::string_view bytes, const PaperSetup& paper,
         const PrinterState& state)
      : in_(bytes), paper_(paper) {
    paper_.lines_per_page = std::max(1, paper_.lines_per_page);
    // At least one double-width character fits on a line.
    paper_.line_width = std::max(2 * kPicaPitch, paper_.line_width);
    style_ = state.style & ~Style::kDoubleWidth;
    double_width_ = state.double_width;
    UpdateDoubleWidth();
    if (state.tabs.empty()) {
      ResetTabs();
    } else {
      tabs_ = state.tabs;
      custom_tabs_ = true;
    }
    x_ = std::clamp(state.x, 0, paper_.line_width);
    closing_open_line_ = state.line_open;
  }

  // What the job leaves the printer in.
  PrinterState State() const {
    const bool printed_on_line =
        !page_.runs.empty() && page_.runs.back().line == line_;
    return {.style = style_ & ~Style::kDoubleWidth,
            .double_width = double_width_,
            .tabs = custom_tabs_ ? tabs_ : std::vector<int>{},
            .x = x_,
            .line_open = closing_open_line_ || printed_on_line ||
                         (ended_a_line_ && sent_on_line_)};
  }

  Document Read(PrinterState* state) {
    while (pos_ < in_.size()) Step();
    if (state != nullptr) *state = State();
    doc_.pages.push_back(std::move(page_));
    // Blank pages behind the last printed one are paper fed out, not pages.
    while (!doc_.pages.empty() && doc_.pages.back().runs.empty()) {
      doc_.pages.pop_back();
    }
    return std::move(doc_);
  }

 private:
  void Step() {
    const auto byte = static_cast<unsigned char>(in_[pos_++]);
    sent_on_line_ = true;
    switch (byte) {
      case kCr:
        // As on the ESC/P printers of the program's time, a carriage return
        // also ends one-line double width.
        x_ = 0;
        SetOneLineDoubleWidth(false);
        return;
      case kLf:
      case kVt:
        LineFeed();
        return;
      case kFf:
        FormFeed();
        return;
      case kHt:
        Tab();
        return;
      case kBs:
        x_ = std::max(0, x_ - PitchOf(style_));
        return;
      case kSo:
        SetOneLineDoubleWidth(true);
        return;
      case kDc4:
        SetOneLineDoubleWidth(false);
        return;
      case kSi:
        Set(Style::kCondensed, true);
        return;
      case kDc2:
        Set(Style::kCondensed, false);
        return;
      case kEsc:
        Escape();
        return;
      case kFs:
        FieldSeparator();
        return;
      case kNul:
      case kBel:
      case kDc1:
      case kDc3:
      case kCan:
      case kDel:
        return;
      default:
        if (byte < 0x20) {
          Skip(HexName(byte));
        } else {
          Print(static_cast<char>(byte));
        }
    }
  }

  void Escape() {
    if (pos_ >= in_.size()) return Skip("ESC");
    const auto code = static_cast<unsigned char>(in_[pos_++]);
    switch (code) {
      case kSo:
        return SetOneLineDoubleWidth(true);
      case kSi:
        return Set(Style::kCondensed, true);
      case 'E':
        return Set(Style::kEmphasized, true);
      case 'F':
        return Set(Style::kEmphasized, false);
      case 'G':
        return Set(Style::kDoubleStrike, true);
      case 'H':
        return Set(Style::kDoubleStrike, false);
      case '4':
        return Set(Style::kItalic, true);
      case '5':
        return Set(Style::kItalic, false);
      case 'M':
        return Set(Style::kElite, true);
      case 'P':
        return Set(Style::kElite, false);
      case '@':
        return Reset();
      case 'D':
        return SetTabs();
      case 'W':
        return Switch(CodeName("ESC", code), [this](bool on) {
          // ESC W 0 ends one-line double width too.
          double_width_ = on;
          if (!on) one_line_double_width_ = false;
          UpdateDoubleWidth();
        });
      case 'w':
        return Switch(CodeName("ESC", code),
                      [this](bool on) { Set(Style::kDoubleHeight, on); });
      case 'x':
        return Switch(CodeName("ESC", code),
                      [this](bool on) { Set(Style::kNlq, on); });
      case '-':
        return Switch(CodeName("ESC", code),
                      [this](bool on) { Set(Style::kUnderline, on); });
      case 'q':
        return OutlineShadow();
      case '!':
        return MasterSelect();
      default:
        return SkipEscape(code);
    }
  }

  void FieldSeparator() {
    if (pos_ >= in_.size()) return Skip("FS");
    const auto code = static_cast<unsigned char>(in_[pos_++]);
    switch (code) {
      case '@':
        return Reset();
      case 'V':
        return Switch(CodeName("FS", code),
                      [this](bool on) { Set(Style::kDoubleHeight, on); });
      default:
        return Skip(CodeName("FS", code));
    }
  }

  // A code with one on/off parameter (1 or "1", 0 or "0"); any other value
  // leaves the style as it is and is counted.
  template <typename Apply>
  void Switch(const std::string& name, Apply apply) {
    if (pos_ >= in_.size()) return Skip(name);
    const auto n = static_cast<unsigned char>(in_[pos_++]);
    if (On(n)) {
      apply(true);
    } else if (Off(n)) {
      apply(false);
    } else {
      Skip(name);
    }
  }

  void OutlineShadow() {
    if (pos_ >= in_.size()) return Skip("ESC \"q\"");
    const auto n = static_cast<unsigned char>(in_[pos_++]);
    if (n > 3) return Skip("ESC \"q\"");
    Set(Style::kOutline, (n & 1) != 0);
    Set(Style::kShadow, (n & 2) != 0);
  }

  // ESC ! n: pitch and styles at once.
  void MasterSelect() {
    if (pos_ >= in_.size()) return Skip("ESC \"!\"");
    const auto n = static_cast<unsigned char>(in_[pos_++]);
    Set(Style::kElite, (n & 0x01) != 0);
    Set(Style::kCondensed, (n & 0x04) != 0);
    Set(Style::kEmphasized, (n & 0x08) != 0);
    Set(Style::kDoubleStrike, (n & 0x10) != 0);
    double_width_ = (n & 0x20) != 0;
    one_line_double_width_ = false;
    UpdateDoubleWidth();
    Set(Style::kItalic, (n & 0x40) != 0);
    Set(Style::kUnderline, (n & 0x80) != 0);
  }

  // ESC D n1 ... nk NUL: tab stops at n characters of the current pitch from
  // the left margin. A value not above the one before ends the list.
  void SetTabs() {
    tabs_.clear();
    custom_tabs_ = true;
    const int pitch = PitchOf(style_);
    int previous = 0;
    while (pos_ < in_.size()) {
      const auto n = static_cast<unsigned char>(in_[pos_++]);
      if (n == 0 || n <= previous) break;
      if (static_cast<int>(tabs_.size()) < kMaxTabStops) {
        tabs_.push_back(n * pitch);
      }
      previous = n;
    }
  }

  void SkipEscape(unsigned char code) {
    Skip(CodeName("ESC", code));
    const std::optional<ParamShape> shape = EscParams(code);
    if (!shape) return;
    switch (shape->kind) {
      case Params::kFixed:
        return Take(shape->count);
      case Params::kCountedData:
      case Params::kExtended: {
        if (shape->kind == Params::kExtended) Take(1);
        const std::size_t n = Word();
        return Take(n);
      }
      case Params::kBitImage:
      case Params::kNineNeedle: {
        if (pos_ >= in_.size()) return;
        const auto mode = static_cast<unsigned char>(in_[pos_++]);
        const std::size_t columns = Word();
        const std::size_t per_column = shape->kind == Params::kBitImage
                                           ? BytesPerColumn(mode)
                                           : (mode == 0 ? 1 : 2);
        return Take(columns * per_column);
      }
      case Params::kNulEnded:
        while (pos_ < in_.size() && in_[pos_++] != kNul) {
        }
        return;
      case Params::kMarginOrLines:
        if (pos_ < in_.size() && in_[pos_++] == kNul) Take(1);
        return;
    }
  }

  // nL nH, low byte first.
  std::size_t Word() {
    std::size_t low = 0;
    std::size_t high = 0;
    if (pos_ < in_.size()) low = static_cast<unsigned char>(in_[pos_++]);
    if (pos_ < in_.size()) high = static_cast<unsigned char>(in_[pos_++]);
    return low + 256 * high;
  }

  void Take(std::size_t n) { pos_ = std::min(in_.size(), pos_ + n); }

  void Skip(const std::string& name) {
    auto it =
        std::find_if(doc_.skipped.begin(), doc_.skipped.end(),
                     [&](const SkippedCode& c) { return c.name == name; });
    if (it == doc_.skipped.end()) {
      doc_.skipped.push_back({name, 1});
    } else {
      ++it->count;
    }
  }

  void Set(Style flag, bool on) {
    style_ = on ? style_ | flag : style_ & ~flag;
  }

  void SetOneLineDoubleWidth(bool on) {
    one_line_double_width_ = on;
    UpdateDoubleWidth();
  }

  void UpdateDoubleWidth() {
    Set(Style::kDoubleWidth, double_width_ || one_line_double_width_);
  }

  void Reset() {
    style_ = Style::kNone;
    double_width_ = false;
    one_line_double_width_ = false;
    ResetTabs();
  }

  void ResetTabs() {
    tabs_.clear();
    custom_tabs_ = false;
    for (int n = kDefaultTabEvery; n * kPicaPitch < paper_.line_width;
         n += kDefaultTabEvery) {
      tabs_.push_back(n * kPicaPitch);
    }
  }

  void Tab() {
    const auto next = std::upper_bound(tabs_.begin(), tabs_.end(), x_);
    if (next != tabs_.end() && *next < paper_.line_width) x_ = *next;
  }

  void LineFeed() {
    EndLine();
    x_ = 0;
    SetOneLineDoubleWidth(false);
    if (closing_open_line_) {
      closing_open_line_ = false;
      return;
    }
    if (++line_ >= paper_.lines_per_page) NextPage();
  }

  void FormFeed() {
    EndLine();
    closing_open_line_ = false;
    x_ = 0;
    SetOneLineDoubleWidth(false);
    NextPage();
  }

  // The line the head stands on is one the job has begun afresh: what comes
  // before the next line end, even style codes alone (an unframed label's
  // empty last line), leaves it open for the next job.
  void EndLine() {
    ended_a_line_ = true;
    sent_on_line_ = false;
  }

  void NextPage() {
    doc_.pages.push_back(std::move(page_));
    page_ = Page{};
    line_ = 0;
  }

  void Print(char c) {
    closing_open_line_ = false;
    // The wrap ends one-line double width, so the pitch is taken after it.
    if (x_ + PitchOf(style_) > paper_.line_width) LineFeed();
    const int pitch = PitchOf(style_);
    if (!page_.runs.empty()) {
      Run& last = page_.runs.back();
      if (last.line == line_ && last.style == style_ &&
          last.x + last.width() == x_) {
        last.text += c;
        x_ += pitch;
        return;
      }
    }
    page_.runs.push_back(Run{x_, line_, style_, std::string(1, c)});
    x_ += pitch;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  PaperSetup paper_;
  Document doc_;
  Page page_;
  int x_ = 0;
  int line_ = 0;
  Style style_ = Style::kNone;
  bool double_width_ = false;           // ESC W
  bool one_line_double_width_ = false;  // SO, ESC SO
  std::vector<int> tabs_;
  bool custom_tabs_ = false;  // set by ESC D, not the default stops
  // The job began on a line an earlier job printed and left open.
  bool closing_open_line_ = false;
  bool ended_a_line_ = false;  // the job has ended a line
  bool sent_on_line_ = false;  // bytes came since the last line end
};

}  // namespace

int PitchOf(Style style) {
  int pitch = kPicaPitch;
  if (Has(style, Style::kCondensed)) {
    pitch = Has(style, Style::kElite) ? 6 : kCondensedPitch;
  } else if (Has(style, Style::kElite)) {
    pitch = kElitePitch;
  }
  return Has(style, Style::kDoubleWidth) ? 2 * pitch : pitch;
}

std::string StyleName(Style style) {
  static constexpr std::array<std::pair<Style, const char*>, 11> kNames = {{
      {Style::kCondensed, "condensed"},
      {Style::kDoubleWidth, "double width"},
      {Style::kEmphasized, "emphasized"},
      {Style::kDoubleStrike, "double strike"},
      {Style::kItalic, "italic"},
      {Style::kDoubleHeight, "double height"},
      {Style::kOutline, "outline"},
      {Style::kShadow, "shadow"},
      {Style::kNlq, "NLQ"},
      {Style::kUnderline, "underline"},
      {Style::kElite, "elite"},
  }};
  std::string name;
  for (const auto& [flag, text] : kNames) {
    if (!Has(style, flag)) continue;
    if (!name.empty()) name += " | ";
    name += text;
  }
  return name.empty() ? "plain" : name;
}

int Document::SkippedTotal() const {
  int total = 0;
  for (const SkippedCode& code : skipped) total += code.count;
  return total;
}

Document ReadEscp(std::string_view bytes, const PaperSetup& paper) {
  return Reader(bytes, paper, PrinterState{}).Read(nullptr);
}

Document ReadEscp(std::string_view bytes, const PaperSetup& paper,
                  PrinterState& state) {
  return Reader(bytes, paper, state).Read(&state);
}

std::string LineText(const Page& page, int line) {
  std::string text;
  std::vector<const Run*> runs;
  for (const Run& run : page.runs) {
    if (run.line == line) runs.push_back(&run);
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run* a, const Run* b) { return a->x < b->x; });
  for (const Run* run : runs) {
    const auto column = static_cast<std::size_t>(run->x / kPicaPitch);
    if (text.size() < column) text.resize(column, ' ');
    text.replace(std::min(column, text.size()), run->text.size(), run->text);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace ddz::escp
