// What the terminal shows while its window is smaller than the program's
// 80 x 25 screen.
#ifndef DDZ_OS_TERMINAL_TOO_SMALL_NOTICE_H_
#define DDZ_OS_TERMINAL_TOO_SMALL_NOTICE_H_

#include <string>

namespace ddz {

// The bytes (UTF-8 and escape sequences) that clear a terminal of the
// given size and ask, in lines that fit its width, for a larger window,
// telling that Ctrl+Q ends the program; with asking, the last line asks
// whether to end it instead.
std::string TooSmallNotice(int rows, int cols, bool asking = false);

// The keys of the notice, while the program's screen cannot be seen.
enum class NoticeKey { kNone, kAsk, kQuit, kKeep };
// What a raw key text does there: Ctrl+Q asks (kAsk); while asking, J
// ends the program (kQuit), N or Esc takes the question back (kKeep).
// Every other key does nothing (kNone).
NoticeKey NoticeKeyOf(const std::string& raw, bool asking);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TOO_SMALL_NOTICE_H_
