// What the terminal shows while its window is smaller than the program's
// 80 x 25 screen.
#ifndef DDZ_OS_TERMINAL_TOO_SMALL_NOTICE_H_
#define DDZ_OS_TERMINAL_TOO_SMALL_NOTICE_H_

#include <string>

namespace ddz {

// The bytes (UTF-8 and escape sequences) that clear a terminal of the
// given size and ask, in lines that fit its width, for a larger window.
std::string TooSmallNotice(int rows, int cols);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TOO_SMALL_NOTICE_H_
