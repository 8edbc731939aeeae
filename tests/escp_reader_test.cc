// The test reader of printed streams: lossless, and a failure that points
// at the line and code that differ.
#include "support/escp_reader.h"

#include <gtest/gtest.h>

namespace ddz {
namespace {

using namespace std::string_literals;

TEST(EscPReader, SplitsAtCrLfAndNamesTheCodes) {
  const std::string bytes =
      "\x12\x1B\x0E"
      "Disk\xC4\r\n\x1B\x44\x02\x29\x00\t\x1B\x99\r\n"s;
  EXPECT_EQ(ShowEscP(bytes),
            (std::vector<std::string>{"[CondensedOff][DoubleWidthOn]\"Disk─\"",
                                      "[TabStops 2 41][HT][1B]\"Ö\"", ""}));
  // The tokens give the bytes again.
  std::string again;
  for (const EscPLine& line : ReadEscP(bytes)) {
    for (const EscPToken& token : line) again += token.bytes;
    again += "\r\n";
  }
  EXPECT_EQ(again, bytes + "\r\n");
}

TEST(EscPReader, AFailureNamesTheLineAndTheToken) {
  const ::testing::AssertionResult result =
      StreamIs("A\r\nB\x1B\x35", "A\r\nB\x1B\x34");
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("line 2, token 2: [ItalicOff] printed, [ItalicOn] "
                         "expected"),
            std::string::npos)
      << message;
  EXPECT_TRUE(StreamIs("A\r\n", "A\r\n"));
}

}  // namespace
}  // namespace ddz
