#include "os/terminal/mode_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <vector>

#include "os/terminal/tty_io.h"

namespace ddz {
namespace {

// A mode the program changes and what it sets it to.
struct ProgramMode {
  int mode;
  bool set;
};

// Entered in this order: alternate screen, autowrap off, cursor hidden,
// mouse reports of presses, releases and drags in SGR form, Alt+key as ESC
// and the key (xterm's meta-sends-escape, as the other terminals do by
// default).
constexpr ProgramMode kModes[] = {{1049, true}, {7, false},   {25, false},
                                  {1000, true}, {1002, true}, {1006, true},
                                  {1036, true}};
// Put back in this order: the mouse first, the alternate screen last.
constexpr int kRestoreOrder[] = {1036, 1006, 1002, 1000, 7, 25, 1049};
constexpr int kMetaSendsEscape = 1036;

bool SetByProgram(int mode) {
  for (const ProgramMode& m : kModes) {
    if (m.mode == mode) return m.set;
  }
  return false;
}

std::string ModeSequence(int mode, bool set) {
  return "\x1b[?" + std::to_string(mode) + (set ? 'h' : 'l');
}

int Number(std::string_view text) {
  int value = -1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// One CSI answer ("ESC [" already taken off, final byte included).
void TakeCsi(std::string_view csi, ModeReplies& replies, std::string& typed) {
  if (csi.starts_with("?") && csi.ends_with("$y")) {
    const std::string_view body = csi.substr(1, csi.size() - 3);
    const std::size_t semicolon = body.find(';');
    if (semicolon != std::string_view::npos) {
      replies.modes[Number(body.substr(0, semicolon))] =
          Number(body.substr(semicolon + 1));
      return;
    }
  }
  if (csi.starts_with("?") && csi.ends_with("c")) {
    replies.complete = true;
    return;
  }
  if (csi.starts_with(">") && csi.ends_with("c")) return;  // DA2, unasked
  typed += "\x1b[";
  typed += csi;  // a key typed while the answers came
}

// One DCS answer, between "ESC P" and the string terminator.
void TakeDcs(std::string_view dcs, ModeReplies& replies) {
  if (dcs.starts_with(">|")) {
    replies.version = std::string(dcs.substr(2));
    return;
  }
  // DECRQSS: a digit, "$r" and the setting ("2 q"); xterm before patch
  // 354 gave 0 for valid, later 1, so the setting itself decides.
  if (dcs.size() > 3 && dcs.substr(1, 2) == "$r" && dcs.ends_with(" q")) {
    const int style = Number(dcs.substr(3, dcs.size() - 5));
    if (style >= 0 && style <= 6) replies.cursor_style = style;
  }
}

bool IsXterm(const ModeReplies& replies, bool xterm_by_name) {
  return replies.version.starts_with("XTerm(") ||
         (replies.version.empty() && xterm_by_name);
}

}  // namespace

std::string ModeQuestions(bool cursor_style) {
  std::string out;
  for (const ProgramMode& m : kModes)
    out += "\x1b[?" + std::to_string(m.mode) + "$p";
  if (cursor_style) out += "\x1bP$q q\x1b\\";
  out += "\x1b[>0q";  // XTVERSION
  out += "\x1b[c";    // DA1: answered by every terminal, and last
  return out;
}

void TakeReplies(std::string& bytes, ModeReplies& replies, std::string& typed) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] != '\x1b' || pos + 1 >= bytes.size()) {
      if (bytes[pos] == '\x1b') break;  // the rest may still come
      typed += bytes[pos++];
      continue;
    }
    const char introducer = bytes[pos + 1];
    if (introducer == '[') {
      std::size_t end = pos + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E))
        ++end;
      if (end >= bytes.size()) break;
      TakeCsi(std::string_view(bytes).substr(pos + 2, end - pos - 1), replies,
              typed);
      pos = end + 1;
    } else if (introducer == 'P') {
      const std::size_t end = bytes.find("\x1b\\", pos + 2);
      if (end == std::string::npos) break;
      TakeDcs(std::string_view(bytes).substr(pos + 2, end - pos - 2), replies);
      pos = end + 2;
    } else {
      typed += bytes[pos++];
    }
  }
  bytes.erase(0, pos);
}

ModeReplies AskTerminal(int fd, bool cursor_style, int timeout_ms,
                        std::string& typed) {
  if (!AskQuestions(fd, cursor_style)) return ModeReplies{};
  return AwaitAnswers(fd, timeout_ms, typed);
}

bool AskQuestions(int fd, bool cursor_style) {
  return WriteAll(fd, ModeQuestions(cursor_style));
}

ModeReplies AwaitAnswers(int fd, int timeout_ms, std::string& typed) {
  ModeReplies replies;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string bytes;
  while (!replies.complete) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    TakeReplies(bytes, replies, typed);
  }
  typed += bytes;  // an answer cut off by the time-out: left to the keys
  return replies;
}

ModePlan PlanModes(const ModeReplies& replies, bool cursor_styles,
                   bool xterm_by_name) {
  ModePlan plan;
  const bool asked = !replies.modes.empty();
  const bool xterm = IsXterm(replies, xterm_by_name);
  // Without answers xterm keeps the modes itself (all but the alternate
  // screen, which is left in the usual way).
  const bool xterm_saves = !asked && xterm;
  // What is done with a mode: -1 left alone, otherwise what it was (1 set,
  // 0 reset; for a mode nobody asked about, its usual setting).
  auto was = [&](int mode) {
    const auto answer = replies.modes.find(mode);
    // Autowrap off and the cursor hidden are what the frame writer counts
    // on: a terminal that does not know them by DECRQM still gets them
    // (and their usual settings back), harmless where it has none.
    const bool needed = mode == 7 || mode == 25;
    if (answer != replies.modes.end() && !(needed && answer->second == 0)) {
      // 0: the terminal does not have it; 3 and 4: it cannot be changed.
      return answer->second == 1 ? 1 : answer->second == 2 ? 0 : -1;
    }
    if (mode == kMetaSendsEscape && !xterm) return -1;
    return SetByProgram(mode) ? 0 : 1;
  };
  std::string saved;
  for (const ProgramMode& m : kModes) {
    if (was(m.mode) < 0) continue;
    if (xterm_saves && m.mode != 1049) {
      saved += (saved.empty() ? "" : ";") + std::to_string(m.mode);
    }
    plan.enter += ModeSequence(m.mode, m.set);
  }
  if (!saved.empty()) plan.enter = "\x1b[?" + saved + "s" + plan.enter;
  plan.enter += "\x1b[0m\x1b[H\x1b[2J";

  plan.restore = "\x1b[0m";
  if (!saved.empty()) {
    plan.restore += "\x1b[?" + saved + "r";
  } else {
    for (int mode : kRestoreOrder) {
      if (mode == 7 || mode == 25 || mode == 1049 || was(mode) < 0) continue;
      plan.restore += ModeSequence(mode, was(mode) == 1);
    }
  }
  if (cursor_styles) {
    plan.restore +=
        "\x1b[" + std::to_string(replies.cursor_style.value_or(0)) + " q";
  }
  for (int mode : {7, 25, 1049}) {
    if (was(mode) < 0 || (xterm_saves && mode != 1049)) continue;
    plan.restore += ModeSequence(mode, was(mode) == 1);
  }
  return plan;
}

}  // namespace ddz
