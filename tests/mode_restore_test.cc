// The terminal's modes put back as they were: a scripted terminal on a
// pseudo-terminal answers (or does not answer) the program's questions, and
// the bytes that enter and leave the program's modes follow from that.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "os/terminal/input_decoder.h"
#include "os/terminal/mode_query.h"

namespace ddz {
namespace {

// A pseudo-terminal whose far end plays the terminal: it reads the
// questions up to the last one (DA1) and sends its answers.
class ScriptedTerminal {
 public:
  ScriptedTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }
  ~ScriptedTerminal() {
    if (player_.joinable()) player_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool Ok() const { return slave_ >= 0; }
  int Fd() const { return slave_; }

  // Answers with these bytes once the questions are in.
  void Answer(std::string answers) {
    player_ = std::thread([this, answers = std::move(answers)] {
      while (heard_.find("\x1b[c") == std::string::npos) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) return;
        char buffer[512];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        heard_.append(buffer, static_cast<std::size_t>(n));
      }
      if (!answers.empty()) {
        [[maybe_unused]] ssize_t n =
            write(master_, answers.data(), answers.size());
      }
    });
  }
  const std::string& Heard() {
    if (player_.joinable()) player_.join();
    return heard_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::thread player_;
  std::string heard_;
};

// The usual answers of a terminal that has every mode, reset but for
// autowrap and the visible cursor.
std::string Decrpm(int mode, int state) {
  return "\x1b[?" + std::to_string(mode) + ";" + std::to_string(state) + "$y";
}
std::string AllModes(int meta_sends_escape, int autowrap = 1) {
  return Decrpm(1049, 2) + Decrpm(7, autowrap) + Decrpm(25, 1) +
         Decrpm(1000, 2) + Decrpm(1002, 2) + Decrpm(1006, 2) +
         Decrpm(1036, meta_sends_escape);
}

constexpr const char* kScreen = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

struct RestoreCase {
  const char* name;
  std::string answers;
  bool xterm_by_name;
  std::string enter;
  std::string restore;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class ModeRestoreTest : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(ModeRestoreTest, ModesComeBackAsTheTerminalHadThem) {
  ScriptedTerminal terminal;
  ASSERT_TRUE(terminal.Ok());
  terminal.Answer(GetParam().answers);
  std::string typed;
  // A terminal that answers nothing is waited for this long.
  const ModeReplies replies = AskTerminal(terminal.Fd(), true, 300, typed);
  EXPECT_EQ(terminal.Heard(), ModeQuestions(true));
  const ModePlan plan =
      PlanModes(replies, /*cursor_styles=*/true, GetParam().xterm_by_name);
  EXPECT_EQ(plan.enter, GetParam().enter);
  EXPECT_EQ(plan.restore, GetParam().restore);
  EXPECT_EQ(typed, "");
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ModeRestoreTest,
    ::testing::Values(
        // xterm with "Alt sends Esc" on and a steady bar cursor: both kept.
        RestoreCase{"XtermAnswers",
                    AllModes(1) + "\x1bP1$r6 q\x1b\\\x1bP>|XTerm(388)\x1b\\" +
                        "\x1b[?64;1;2;6;9;15;18;21;22c",
                    false,
                    std::string("\x1b[?1049h\x1b[?7l\x1b[?25l") + kMouseOn +
                        "\x1b[?1036h" + kScreen,
                    std::string("\x1b[0m\x1b[?1036h") + kMouseOff +
                        "\x1b[6 q\x1b[?7h\x1b[?25h\x1b[?1049l"},
        // kitty does not have 1036, and a terminal may keep autowrap on for
        // good: neither is sent.
        RestoreCase{"KittyAnswers",
                    AllModes(0, 3) + "\x1bP1$r2 q\x1b\\" +
                        "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c",
                    false,
                    std::string("\x1b[?1049h\x1b[?25l") + kMouseOn + kScreen,
                    std::string("\x1b[0m") + kMouseOff +
                        "\x1b[2 q\x1b[?25h\x1b[?1049l"},
        // A terminal without any of the modes: only autowrap and the
        // cursor, which the screen depends on, are sent, as usual.
        RestoreCase{"KnowsNoMode",
                    Decrpm(1049, 0) + Decrpm(7, 0) + Decrpm(25, 0) +
                        Decrpm(1000, 0) + Decrpm(1002, 0) + Decrpm(1006, 0) +
                        Decrpm(1036, 0) + "\x1b[?1;0c",
                    false, std::string("\x1b[?7l\x1b[?25l") + kScreen,
                    "\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h"},
        // tmux answers neither DECRQM nor DECRQSS: the usual settings, and
        // no 1036.
        RestoreCase{
            "TmuxDoesNotAnswer",
            "\x1bP>|tmux 3.3a\x1b\\\x1b[>84;0;0c\x1b[?1;2c", false,
            std::string("\x1b[?1049h\x1b[?7l\x1b[?25l") + kMouseOn + kScreen,
            std::string("\x1b[0m") + kMouseOff +
                "\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l"},
        // An xterm that does not answer DECRQM keeps the modes itself.
        RestoreCase{"OldXtermSavesAndRestores",
                    "\x1bP>|XTerm(300)\x1b\\\x1b[?1;2c", false,
                    std::string("\x1b[?7;25;1000;1002;1006;1036s") +
                        "\x1b[?1049h\x1b[?7l\x1b[?25l" + kMouseOn +
                        "\x1b[?1036h" + kScreen,
                    "\x1b[0m\x1b[?7;25;1000;1002;1006;1036r\x1b[0 q"
                    "\x1b[?1049l"},
        // A terminal that answers nothing at all, once as xterm by its
        // environment.
        RestoreCase{
            "Silent", "", false,
            std::string("\x1b[?1049h\x1b[?7l\x1b[?25l") + kMouseOn + kScreen,
            std::string("\x1b[0m") + kMouseOff +
                "\x1b[0 q\x1b[?7h\x1b[?25h\x1b[?1049l"},
        RestoreCase{"SilentXtermByName", "", true,
                    std::string("\x1b[?7;25;1000;1002;1006;1036s") +
                        "\x1b[?1049h\x1b[?7l\x1b[?25l" + kMouseOn +
                        "\x1b[?1036h" + kScreen,
                    "\x1b[0m\x1b[?7;25;1000;1002;1006;1036r\x1b[0 q"
                    "\x1b[?1049l"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModeRepliesTest, KeysTypedAmongTheAnswersAreKept) {
  ModeReplies replies;
  std::string typed;
  std::string bytes =
      "x" + Decrpm(1036, 1) + "\x1b[A\x1bP>|XTerm(1)\x1b\\y" + "\x1b[?1;2c\x1b";
  TakeReplies(bytes, replies, typed);
  EXPECT_EQ(typed, "x\x1b[Ay");
  EXPECT_EQ(replies.modes.at(1036), 1);
  EXPECT_EQ(replies.version, "XTerm(1)");
  EXPECT_TRUE(replies.complete);
  EXPECT_EQ(bytes, "\x1b");  // the beginning of something still coming
}

TEST(ModeRepliesTest, AnAnswerTooLateForTheQuestionsTypesNothing) {
  InputDecoder decoder(KeyTable::Builtin());
  decoder.Feed(Decrpm(1049, 2) + "\x1bP1$r2 q\x1b\\\x1bP>|XTerm(388)\x1b\\" +
               "\x1b[?64;1c" + "a");
  const std::vector<InputEvent> events = decoder.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, "a");
}

}  // namespace
}  // namespace ddz
