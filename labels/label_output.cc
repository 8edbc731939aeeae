/*
 * Prepares a run's labels in the LabelPrinter constructor, which wraps each content line in its
 * codes, and sends them in Print line by line, with a look for a stop after each. An unframed line
 * goes out without its CR LF; the next line sends that first. line_open carries this state, so one
 * variable has to serve the whole run. PrintOneLabel takes the same path with plain text and an
 * empty record.
 */
#include "labels/label_output.h"

#include <algorithm>

#include "os/cp437.h"
#include "ui/session.h"

namespace ddz {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kHt = "\x09";
constexpr std::string_view kDc4 = "\x14";

struct FrameCharacters {
  std::string top_left, horizontal, top_right, side, bottom_left, bottom_right;
};

FrameCharacters CharactersOf(LabelFrame frame) {
  if (frame == LabelFrame::kDouble)
    return {"╔"_cp, "═"_cp, "╗"_cp, "║"_cp, "╚"_cp, "╝"_cp};
  return {"┌"_cp, "─"_cp, "┐"_cp, "│"_cp, "└"_cp, "┘"_cp};
}

std::string FrameLine(const std::string& left, const std::string& middle,
                      const std::string& right, int columns) {
  std::string line = left;
  for (int i = 2; i < columns; ++i) line += middle;
  return line + right;
}

bool IsDoubleWidth(std::string_view style, const PrinterCodeSet& codes) {
  // Without the empty test, an unstyled line would match a printer whose double_width_on is empty.
  return !style.empty() && style == codes.double_width_on;
}

// ESC "D": tab stops at the text column and at the right side.
std::string TabStops(const PrintGeometry& g) {
  // Inset 5 and 40 columns give stops 6 and 39. The closing zero is appended as a char of its own,
  // because a string made from a literal ends at its first zero.
  std::string stops = "\x1B\x44";
  stops += static_cast<char>(g.inset + 1);
  stops += static_cast<char>(g.columns - 1);
  stops += '\0';
  return stops;
}

// The pieces one after another.
void Append(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) out += piece;
}

}  // namespace

PrintGeometry PrintGeometryOf(double length, double width, double left_margin) {
  const auto whole = [](double value) {
    return static_cast<int>(RoundHalfEven(value));
  };
  // A label of 10.4 by 3.5 cm gets 42 columns (41.6 rounded) and 7 lines; a left margin of 0 is
  // raised to 1, which means no blanks in front.
  return {whole(length * 4), whole(width * 2),
          std::max(1, whole(left_margin * 4))};
}

int LabelLines(const PrintGeometry& geometry, int spacing, LabelFrame frame) {
  // Unframed, the first CR LF of the spacing ends the label's last line.
  if (frame == LabelFrame::kNone) {
    return geometry.lines + (spacing > 1 ? spacing - 1 : 0);
  }
  // Both frame lines count, and the bottom one brings its own CR LF, so each CR LF of the spacing
  // adds a line: 8 lines with spacing 3 make 13 framed, but 10 unframed.
  return geometry.lines + 2 + (spacing > 1 ? spacing : 0);
}

LabelPrinter::LabelPrinter(const PrintGeometry& geometry,
                           const LineStyleTable& styles, int spacing,
                           const LabelRunSettings& run,
                           std::span<const MergeTemplate> content)
    : framed_(run.frame != LabelFrame::kNone),
      spacing_(spacing),
      italics_(run.italics),
      codes_(run.codes) {
  const PrinterCodeSet& c = run.codes;
  const FrameCharacters frame = CharactersOf(run.frame);
  if (framed_) {
    top_ = FrameLine(frame.top_left, frame.horizontal, frame.top_right,
                     geometry.columns);
    top_ += kCrLf;
    end_ = FrameLine(frame.bottom_left, frame.horizontal, frame.bottom_right,
                     geometry.columns);
    end_ += kCrLf;
  }
  if (spacing > 1) {
    for (int i = 0; i < spacing; ++i) end_ += kCrLf;
  }
  Append(stop_, {c.double_strike_off, c.emphasized_off, c.outline_shadow_off,
                 c.double_height_off, c.condensed_off});
  const std::string indent(
      static_cast<std::size_t>(std::max(0, geometry.inset - 1)), ' ');
  for (int k = 1; k <= geometry.lines; ++k) {
    const std::string_view s1 = StyleCode(c, styles.Style(k, 1));
    const std::string_view s2 = StyleCode(c, styles.Style(k, 2));
    std::string before;
    std::string after;
    if (!framed_) {
      // The indent stands in front of the styles so that a double-width or condensed style does
      // not change its width.
      Append(before, {indent, s1, s2});
      Append(after,
             {c.double_strike_off, c.emphasized_off, c.outline_shadow_off,
              c.double_height_off, c.condensed_off});
      if (!run.italics) after += c.italic_off;
    } else {
      // The tab behind the text puts the right side in the same column whatever the length of the
      // text, provided the text ends before that stop.
      Append(before, {TabStops(geometry), frame.side, kHt, s1, s2});
      Append(after, {c.double_strike_off, c.condensed_off, c.emphasized_off,
                     c.outline_shadow_off, c.double_height_off});
      // A double-width line ends only at the end of the printed line; DC4
      // ends it before the right side.
      if (IsDoubleWidth(s1, c)) after += kDc4;
      if (IsDoubleWidth(s2, c)) after += kDc4;
      Append(after, {kHt, frame.side, kCrLf});
    }
    const auto index = static_cast<std::size_t>(k - 1);
    // Printed lines beyond the content get an empty text, which keeps the label at its full
    // height.
    const MergeTemplate line =
        index < content.size() ? content[index] : MergeTemplate::Text({});
    lines_.push_back(line.Enclosed(before, after));
  }
}

bool LabelPrinter::Print(PrintJob& job, std::string_view record,
                         bool& line_open,
                         const std::function<bool()>& stop_requested) {
  std::string& out = out_;
  out.clear();
  out += codes_.condensed_off;
  if (framed_) {
    // The top line must not land on an open line of an unframed label
    // printed before.
    if (line_open) out += kCrLf;
    out += top_;
    line_open = false;
  }
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    if (!framed_) {
      if (line_open) out += kCrLf;
      line_open = true;
    }
    lines_[k].AppendTo(record, out);
    // Each line goes out whole before the look for Esc.
    job.Write(out);
    out.clear();
    // A stop after the last line also counts as unfinished. For an unframed label line_open stays
    // true, so the next label starts with the CR LF still owed.
    if (stop_requested()) {
      job.Write(stop_);
      return false;
    }
    // Goes out with the next write, ahead of the following line or the bottom line.
    if (framed_ && !italics_) out += codes_.italic_off;
  }
  out += end_;
  // With a spacing of 1 or less, end_ adds nothing to an unframed label, and its last line stays
  // open for the next label to end.
  if (spacing_ > 1) line_open = false;
  job.Write(out);
  return true;
}

bool PrintOneLabel(PrintJob& job, const PrintGeometry& geometry,
                   std::span<const std::string> lines,
                   const LineStyleTable& styles, int spacing,
                   const LabelRunSettings& run, bool& line_open,
                   const std::function<bool()>& stop_requested) {
  std::vector<MergeTemplate> content;
  for (const std::string& line : lines)
    content.push_back(MergeTemplate::Text(line));
  return LabelPrinter(geometry, styles, spacing, run, content)
      .Print(job, {}, line_open, stop_requested);
}

}  // namespace ddz
