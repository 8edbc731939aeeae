#include "os/terminal/input_decoder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "os/cell_screen.h"
#include "os/cp437.h"

namespace ddz {
namespace {

constexpr unsigned char kEsc = 0x1B;
// A begun sequence longer than this is garbage and is dropped.
constexpr std::size_t kMaxSequence = 32;

bool IsParameterByte(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// The DOS scan code of Alt with a printable character: letters by their
// key's scan code, the digits 120-129, "-" 130 and "=" 131; 0 for the
// characters that have no Alt key on DOS.
int AltScanCode(unsigned char c) {
  static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL",
                                               "ZXCVBNM"};
  static constexpr int kRowStarts[] = {16, 30, 44};
  const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  for (int r = 0; r < 3; ++r) {
    const std::size_t at = kRows[r].find(upper);
    if (at != std::string_view::npos) {
      return kRowStarts[r] + static_cast<int>(at);
    }
  }
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

bool IsPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// Splits "1;5" into numbers; a missing number is 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = params.find(';', start);
    std::string_view part = params.substr(start, end == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : end - start);
    int value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    out.push_back(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

InputDecoder::InputDecoder(KeyTable table, int esc_delay_ms,
                           int sequence_delay_ms, bool adaptive)
    : table_(std::move(table)),
      esc_delay_ms_(esc_delay_ms),
      sequence_delay_ms_(sequence_delay_ms),
      adaptive_(adaptive) {}

void InputDecoder::Feed(std::string_view bytes, int gap_ms) {
  const bool late = std::exchange(esc_flushed_, false);
  if (adaptive_ && late && buffer_.empty()) {
    if (const std::size_t tail = SequenceTail(bytes)) {
      // The rest of a key whose ESC the wait already gave out as Esc.
      SlowLinkSeen(gap_ms);
      bytes.remove_prefix(tail);
    }
  }
  const bool held = !buffer_.empty() && buffer_[0] == static_cast<char>(kEsc);
  const std::size_t before = events_.size();
  buffer_.append(bytes);
  Decode(false);
  // A begun escape sequence that these bytes finished into a key.
  if (adaptive_ && held && events_.size() > before &&
      !(events_[before].kind == InputEvent::Kind::kKey &&
        events_[before].key == "\x1b")) {
    SlowLinkSeen(gap_ms);
  }
}

void InputDecoder::SlowLinkSeen(int gap_ms) {
  const int wanted = std::min(
      kMaxDelayMs, std::max({esc_delay_ms_, kSlowLinkDelayMs, 2 * gap_ms}));
  esc_delay_ms_ = wanted;
  sequence_delay_ms_ = std::max(sequence_delay_ms_, wanted);
}

std::size_t InputDecoder::SequenceTail(std::string_view bytes) const {
  if (bytes.empty() || (bytes[0] != '[' && bytes[0] != 'O')) return 0;
  const std::string sequence = "\x1b" + std::string(bytes.substr(0, 64));
  if (sequence.starts_with("\x1b[M")) return sequence.size() >= 6 ? 5 : 0;
  if (sequence.starts_with("\x1b[<")) {
    const std::size_t end = sequence.find_first_not_of("0123456789;", 3);
    if (end != std::string::npos &&
        (sequence[end] == 'M' || sequence[end] == 'm')) {
      return end;
    }
    return 0;
  }
  const std::size_t n = table_.LongestMatch(sequence);
  return n > 1 ? n - 1 : 0;
}

std::vector<InputEvent> InputDecoder::TakeEvents() {
  return std::exchange(events_, {});
}

int InputDecoder::PendingTimeoutMs() const {
  if (buffer_.empty()) return -1;
  if (buffer_.size() == 1 && static_cast<unsigned char>(buffer_[0]) == kEsc) {
    return esc_delay_ms_;
  }
  return sequence_delay_ms_;
}

void InputDecoder::Flush() { Decode(true); }

void InputDecoder::Decode(bool flush) {
  std::size_t pos = 0;
  while (pos < buffer_.size()) {
    const auto c = static_cast<unsigned char>(buffer_[pos]);
    std::size_t used = 0;
    if (c == kEsc) {
      used = DecodeEscape(pos);
      if (used == 0 && flush) {
        // Whatever followed the ESC was typed after the Esc key; decoding
        // goes on without waiting again.
        events_.push_back(InputEvent::Key("\x1b"));
        used = 1;
        esc_flushed_ = pos + 1 == buffer_.size();
      }
    } else if (c < 0x80) {
      Control(c);
      used = 1;
    } else {
      used = DecodeUtf8(pos, flush);
    }
    if (used == 0) break;  // unfinished: wait for more bytes
    pos += used;
  }
  buffer_.erase(0, pos);
}

std::size_t InputDecoder::DecodeEscape(std::size_t pos) {
  const std::string_view rest = std::string_view(buffer_).substr(pos);
  if (rest.size() < 2) return 0;
  const auto introducer = static_cast<unsigned char>(rest[1]);
  if (introducer == 'P' && rest.size() >= 3 &&
      (std::isdigit(static_cast<unsigned char>(rest[2])) || rest[2] == '>' ||
       rest[2] == '$')) {
    // A device control string: a terminal's answer that came after the
    // program stopped waiting for it. Dropped up to its terminator.
    const std::size_t end = rest.find("\x1b\\");
    if (end != std::string_view::npos) return end + 2;
    return rest.size() > 4 * kMaxSequence ? rest.size() : 0;
  }
  if (introducer != '[' && introducer != 'O') {
    // Not CSI or SS3: a sequence of the terminal's own table, Alt with a
    // character (the terminal's Meta prefix: ESC x), or the Esc key
    // followed by a key that is not a character.
    const std::string_view head = rest.substr(0, kMaxSequence);
    if (table_.IsProperPrefix(head)) return 0;
    if (std::size_t n = table_.LongestMatch(head)) {
      events_.push_back(InputEvent::Key(*table_.Find(rest.substr(0, n))));
      return n;
    }
    if (IsPrintable(introducer)) {
      // An Alt key DOS does not have is dropped like any unknown key.
      if (const int scan = AltScanCode(introducer)) {
        events_.push_back(InputEvent::Key(ExtendedKey(scan)));
      }
      return 2;
    }
    events_.push_back(InputEvent::Key("\x1b"));
    return 1;
  }
  if (rest.size() < 3) return 0;
  std::size_t end = 2;  // index of the final byte
  if (introducer == '[' && rest[2] == '[') {
    end = 3;  // Linux console F1-F5: ESC [ [ letter
  } else if (introducer == '[' && rest[2] == 'M') {
    // X10 mouse report: ESC [ M and three bytes.
    if (rest.size() < 6) return 0;
    DecodeX10Mouse(static_cast<unsigned char>(rest[3]) - 32,
                   static_cast<unsigned char>(rest[4]) - 32,
                   static_cast<unsigned char>(rest[5]) - 32);
    return 6;
  } else {
    while (end < rest.size()) {
      const auto b = static_cast<unsigned char>(rest[end]);
      if (IsFinalByte(b)) break;
      if (!IsParameterByte(b) && !IsIntermediateByte(b)) {
        // Broken off by a byte that cannot be part of it: drop what came
        // so far and go on with that byte.
        return end;
      }
      if (++end >= kMaxSequence) return end;
    }
  }
  if (end >= rest.size()) return 0;
  const std::string_view sequence = rest.substr(0, end + 1);
  const char final_byte = rest[end];
  if (introducer == '[' && rest[2] == '<' &&
      (final_byte == 'M' || final_byte == 'm')) {
    DecodeSgrMouse(sequence.substr(3, sequence.size() - 4), final_byte == 'm');
  } else if (auto raw = table_.Find(sequence)) {
    events_.push_back(InputEvent::Key(std::move(*raw)));
  }
  // Any other complete sequence is a key the program does not know.
  return sequence.size();
}

void InputDecoder::DecodeSgrMouse(std::string_view params, bool release) {
  const std::vector<int> n = Numbers(params);
  if (n.size() != 3) return;
  MouseEvent(n[0], n[1], n[2], release);
}

void InputDecoder::DecodeX10Mouse(int b, int x, int y) {
  if ((b & 0x40) == 0 && (b & 0x20) == 0 && (b & 3) == 3) {
    // X10 releases do not say which button: it is the one pressed last.
    MouseEvent(static_cast<int>(last_pressed_) == 1   ? 2
               : static_cast<int>(last_pressed_) == 2 ? 1
                                                      : 0,
               x, y, true);
    return;
  }
  MouseEvent(b, x, y, false);
}

void InputDecoder::MouseEvent(int b, int x, int y, bool release) {
  const int row = std::clamp(y, 1, kScreenRows);
  const int col = std::clamp(x, 1, kScreenCols);
  if (b & 0x40) {
    // The wheel is buttons 4 (up) and 5 (down), reported as 64 and 65 with
    // the modifier bits; 66 and 67 (sideways) and the releases some
    // terminals send mean nothing here.
    if (release || b & 0xA0) return;
    if ((b & 3) == 0) events_.push_back(InputEvent::Wheel(-1, row, col));
    if ((b & 3) == 1) events_.push_back(InputEvent::Wheel(1, row, col));
    return;
  }
  if (b & 0x20) {
    events_.push_back(InputEvent::Move(row, col));
    return;
  }
  MouseButton button;
  switch (b & 3) {
    case 0:
      button = MouseButton::kLeft;
      break;
    case 1:
      button = MouseButton::kMiddle;
      break;
    case 2:
      button = MouseButton::kRight;
      break;
    default:
      return;  // "no button" outside a release
  }
  if (release) {
    events_.push_back(InputEvent::Release(button, row, col));
  } else {
    last_pressed_ = button;
    events_.push_back(InputEvent::Press(button, row, col));
  }
}

std::size_t InputDecoder::DecodeUtf8(std::size_t pos, bool flush) {
  const auto lead = static_cast<unsigned char>(buffer_[pos]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 1;  // a stray continuation byte or an invalid lead: dropped
  }
  std::size_t i = 1;
  for (; i < length && pos + i < buffer_.size(); ++i) {
    const auto b = static_cast<unsigned char>(buffer_[pos + i]);
    if ((b & 0xC0) != 0x80) return i;  // broken off: drop the bytes so far
    cp = (cp << 6) | (b & 0x3F);
  }
  if (i < length) return flush ? buffer_.size() - pos : 0;
  const int code = Cp437FromCodepoint(cp);
  // Characters that CP437 lacks cannot be typed into the program; the
  // glyphs of the low codes (such as § for 15h) give those codes, as on DOS.
  if (code > 0) {
    events_.push_back(InputEvent::Key(std::string(1, static_cast<char>(code))));
  }
  return length;
}

void InputDecoder::Control(unsigned char c) {
  switch (c) {
    case 0x00:
      return;  // Ctrl+Space: no DOS key
    case '\n':
    case '\r':
      events_.push_back(InputEvent::Key("\r"));
      return;
    case 0x7F:
    case 0x08:
      events_.push_back(InputEvent::Key("\x08"));
      return;
    default:
      events_.push_back(InputEvent::Key(std::string(1, static_cast<char>(c))));
  }
}

int EscDelayFromSetting(std::string_view text, int default_ms) {
  if (text.empty()) return default_ms;
  int ms = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), ms);
  if (error != std::errc() || end != text.data() + text.size() || ms < 0 ||
      ms > 10000) {
    return default_ms;
  }
  return ms;
}

}  // namespace ddz
