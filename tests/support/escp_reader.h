// A reader of the ESC/P streams the program prints, for tests: the bytes
// split into printed lines at CR LF, each line a run of text pieces and
// control codes by name, so that a stream that differs from the one
// expected shows the line and the code where it does.
//
//   [CondensedOff]
//   [DoubleWidthOn][EmphasizedOn]"Disk 1"[DoubleStrikeOff]...
#ifndef DDZ_TESTS_SUPPORT_ESCP_READER_H_
#define DDZ_TESTS_SUPPORT_ESCP_READER_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ddz {

// A piece of text (shown in double quotes, as UTF-8) or one control code
// (shown by name in brackets, unknown bytes in hexadecimal).
struct EscPToken {
  std::string bytes;
  std::string shown;
};
using EscPLine = std::vector<EscPToken>;

// The lines of the stream: every CR LF ends one, so a stream that ends
// with CR LF has an empty last line. Nothing is lost: the tokens of all
// lines with CR LF between them give the bytes again.
std::vector<EscPLine> ReadEscP(std::string_view bytes);

// A line as its tokens' names one after another.
std::string ShowEscPLine(const EscPLine& line);
// All lines shown, one a line.
std::vector<std::string> ShowEscP(std::string_view bytes);

// Byte-for-byte equality; when the streams differ, the message names the
// first line and token that differ and shows both lines.
::testing::AssertionResult StreamIs(std::string_view actual,
                                    std::string_view expected);

}  // namespace ddz

#endif  // DDZ_TESTS_SUPPORT_ESCP_READER_H_
