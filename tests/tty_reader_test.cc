// Reading the terminal's bytes through a pipe in its place: a lone ESC is
// the Esc key at the look that meets it, waiting or not.
#include "os/terminal/tty_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/terminal/key_table.h"

namespace ddz {
namespace {

using std::chrono::milliseconds;

class TtyReaderTest : public ::testing::Test {
 protected:
  TtyReaderTest() {
    EXPECT_EQ(::pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0);
    reader_.emplace(fds_[0], -1, InputDecoder(KeyTable::Builtin(), 10, 100),
                    TtyReader::Hooks{[] {}, [] { throw TerminalGone(); }});
  }
  ~TtyReaderTest() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  // The raw keys one look without waiting gives.
  std::vector<std::string> Look() {
    std::vector<std::string> keys;
    for (const InputEvent& event : reader_->ReadEvents(false))
      keys.push_back(event.key);
    return keys;
  }

  struct TerminalGone {};
  int fds_[2] = {-1, -1};
  std::optional<TtyReader> reader_;
};

using Keys = std::vector<std::string>;

TEST_F(TtyReaderTest, EscJustBeforeARunOfPageBreaksStopsAtTheFirst) {
  Type("\x1b");
  // The printout looks at the keyboard at each of its page breaks, faster
  // than the Esc delay.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Look(), Keys({"\x1b"}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(500));
  EXPECT_EQ(Look(), Keys{});
  EXPECT_EQ(Look(), Keys{});
}

TEST_F(TtyReaderTest, ALookWithoutInputReturnsAtOnceAndKeysComeWhole) {
  EXPECT_EQ(Look(), Keys{});
  Type("a\x1b[A\x1bq");
  EXPECT_EQ(Look(),
            Keys({"a", std::string("\0\x48", 2), std::string("\0\x10", 2)}));
  // A sequence split by the look is waited for, up to its delay.
  Type("\x1b[");
  EXPECT_EQ(Look(), Keys({"\x1b", "["}));
}

TEST_F(TtyReaderTest, ItKnowsWithoutALookWhetherBytesHaveArrived) {
  EXPECT_EQ(Look(), Keys{});
  EXPECT_FALSE(reader_->MayHaveInput());
  Type("a");
  EXPECT_TRUE(reader_->MayHaveInput());
  EXPECT_TRUE(reader_->MayHaveInput());  // until the next look
  EXPECT_EQ(Look(), Keys({"a"}));
  EXPECT_FALSE(reader_->MayHaveInput());
}

TEST_F(TtyReaderTest, AWaitBlocksUntilInputAndTheEndIsLost) {
  Type("x");
  EXPECT_EQ(reader_->ReadEvents(true).size(), 1u);
  ::close(fds_[1]);
  fds_[1] = -1;
  EXPECT_THROW(reader_->ReadEvents(true), TerminalGone);
}

}  // namespace
}  // namespace ddz
