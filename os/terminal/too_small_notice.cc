/*
 * Builds the notice for a window that is too small and interprets the keys pressed there.
 * TooSmallNotice wraps the texts to the width and places each line by its row; neither function
 * keeps state, so the caller passes whether the question is open.
 */
#include "os/terminal/too_small_notice.h"

#include <string_view>
#include <vector>

namespace ddz {
namespace {

constexpr std::string_view kNotice =
    "Bitte das Terminal auf mindestens 80 x 25 Zeichen vergrößern.";
constexpr std::string_view kWayOut = "Strg+Q beendet das Programm.";
constexpr std::string_view kQuestion = "Programm beenden? J/N";

// Characters, not bytes, of a UTF-8 text.
int Width(std::string_view text) {
  int n = 0;
  for (char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "vergrößern" is 12 bytes
    // but counts 10.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Breaks the text at blanks into lines of at most width characters (a
// word longer than that stands alone and is cut by the terminal).
std::vector<std::string> Wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view{}
                                           : text.substr(blank + 1);
    // The 1 is the blank between: "Bitte das" needs 5 + 1 + 3 = 9 columns and breaks at width 8.
    // An overlong first word adds no empty line before it.
    if (!line.empty() && Width(line) + 1 + Width(word) > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::string TooSmallNotice(int rows, int cols, bool asking) {
  // Colours are reset before the clear, since erasing may fill with the current background.
  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  std::vector<std::string> lines = Wrap(kNotice, cols);
  lines.push_back("(jetzt " + std::to_string(cols) + " x " +
                  std::to_string(rows) + ")");
  for (std::string& line : Wrap(asking ? kQuestion : kWayOut, cols))
    lines.push_back(std::move(line));
  int row = 1;
  for (const std::string& line : lines) {
    // Lines beyond the last row are dropped, the way out or the question first.
    if (row > rows) break;
    out += "\x1b[" + std::to_string(row) + ";1H" + line;
    ++row;
  }
  return out;
}

NoticeKey NoticeKeyOf(const std::string& raw, bool asking) {
  if (!asking) return raw == "\x11" ? NoticeKey::kAsk : NoticeKey::kNone;
  if (raw == "J" || raw == "j") return NoticeKey::kQuit;
  if (raw == "N" || raw == "n" || raw == "\x1b") return NoticeKey::kKeep;
  return NoticeKey::kNone;
}

}  // namespace ddz
