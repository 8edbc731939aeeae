// Turns the bytes a terminal sends into the program's input events: keys as
// raw key texts (CP437 characters, or code 0 and a scan code) and mouse
// presses, releases and moves. Pure: bytes in, events out; the caller reads
// the terminal and waits for the rest of an unfinished sequence.
#ifndef DDZ_OS_TERMINAL_INPUT_DECODER_H_
#define DDZ_OS_TERMINAL_INPUT_DECODER_H_

#include <string>
#include <string_view>
#include <vector>

#include "os/input_events.h"
#include "os/terminal/key_table.h"

namespace ddz {

class InputDecoder {
 public:
  // esc_delay_ms: how long a lone ESC waits before it counts as the Esc
  // key; sequence_delay_ms: how long the rest of a begun CSI or SS3
  // sequence (or of a UTF-8 character) is waited for. With adaptive, both
  // grow once a key's sequence has come split across reads (a slow link):
  // to kSlowLinkDelayMs at least, or twice the gap seen, up to
  // kMaxDelayMs. A sequence whose rest came only after its ESC had counted
  // as the Esc key is dropped rather than typed.
  explicit InputDecoder(KeyTable table, int esc_delay_ms = 10,
                        int sequence_delay_ms = 100, bool adaptive = false);

  static constexpr int kSlowLinkDelayMs = 100;
  static constexpr int kMaxDelayMs = 1000;

  // Adds bytes read from the terminal and decodes what is complete;
  // gap_ms: the time since the bytes read before.
  void Feed(std::string_view bytes, int gap_ms = 0);
  // The events decoded so far (and forgets them).
  std::vector<InputEvent> TakeEvents();
  // Whether decoded events wait to be taken.
  bool HasEvents() const { return !events_.empty(); }
  // Milliseconds to wait for more bytes before Flush, or -1 when nothing
  // unfinished is held.
  int PendingTimeoutMs() const;
  // The wait has run out: an unfinished escape sequence is the Esc key
  // followed by its other bytes as typed; an unfinished UTF-8 character is
  // dropped.
  void Flush();

 private:
  void Decode(bool flush);
  // Decodes the escape sequence at pos; returns the bytes used, or 0 when
  // it is unfinished.
  std::size_t DecodeEscape(std::size_t pos);
  void DecodeSgrMouse(std::string_view params, bool release);
  void DecodeX10Mouse(int b, int x, int y);
  void MouseEvent(int b, int x, int y, bool release);
  std::size_t DecodeUtf8(std::size_t pos, bool flush);
  void Control(unsigned char c);
  // The length of a key's sequence without its ESC at the start of bytes,
  // or 0.
  std::size_t SequenceTail(std::string_view bytes) const;
  void SlowLinkSeen(int gap_ms);

  KeyTable table_;
  int esc_delay_ms_;
  int sequence_delay_ms_;
  bool adaptive_;
  bool esc_flushed_ = false;  // the last bytes ended in the Esc key's ESC
  std::string buffer_;
  std::vector<InputEvent> events_;
  MouseButton last_pressed_ = MouseButton::kLeft;
};

// The escape delay in milliseconds: the ESCDELAY setting when it is a
// sensible number, otherwise the given default.
int EscDelayFromSetting(std::string_view value, int default_ms);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_INPUT_DECODER_H_
