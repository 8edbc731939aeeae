// The real program on a real pseudo-terminal: tmux runs it in a detached
// 80 x 25 window of a private server; the test reads the window with
// capture-pane and types with send-keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "os/cp437.h"

namespace ddz {
namespace {

using namespace std::chrono_literals;

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " </dev/null 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool TmuxInstalled() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// Polls with short sleeps until the condition holds or the deadline passes.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = 5000ms) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// Whether the process has ended and waits only to be reaped (an orphan's
// reaper may be slow to do so).
bool IsZombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() &&
         line[close + 2] == 'Z';
}

class TerminalEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const std::string id = std::to_string(getpid());
    socket_ = "ddz-test-" + id;
    work_dir_ = std::filesystem::temp_directory_path() / ("ddz-e2e-" + id);
    std::filesystem::remove_all(work_dir_);
    std::filesystem::create_directories(work_dir_);
    // A shell runs the program and, once it has ended, tells its exit
    // status and whether the tty settings are as before, and keeps the
    // window open, so that the state the program left the terminal in can
    // be read.
    script_ = work_dir_.string() + ".sh";
    std::ofstream(script_)
        << "saved=$(stty -g)\n'" << DDZ_BINARY << "'\n"
        << "status=$?\n"
        << "[ \"$(stty -g)\" = \"$saved\" ] && tty=same || tty=changed\n"
        << "echo DDZ-EXIT-$status TTY-$tty\n"
        << "exec sleep 600\n";
    Tmux("new-session -d -x 80 -y 25 -c '" + work_dir_.string() + "' 'sh " +
         script_ + "'");
    started_ = true;
    socket_path_ = Tmux("display-message -p '#{socket_path}'");
    while (!socket_path_.empty() && socket_path_.back() == '\n')
      socket_path_.pop_back();
  }

  void TearDown() override {
    // Closing the window hangs up a program still running; one that has
    // not ended a few seconds later is killed, so that no copy outlives the
    // test (a sanitizer's leak check at exit has been seen to spin for good
    // once the terminal was gone).
    const pid_t program = started_ ? ProgramPid() : 0;
    if (started_) Tmux("kill-server");
    if (program > 0 &&
        !WaitFor([&] { return kill(program, 0) != 0 || IsZombie(program); })) {
      kill(program, SIGKILL);
    }
    // The server leaves its socket behind.
    if (socket_path_.find("ddz-test-") != std::string::npos) {
      std::filesystem::remove(socket_path_);
    }
    // A program the closed window hung up may still be deleting its work
    // files.
    std::error_code error;
    WaitFor([&] {
      return work_dir_.empty() ||
             std::filesystem::remove_all(work_dir_, error) !=
                 static_cast<std::uintmax_t>(-1);
    });
    if (!script_.empty()) std::filesystem::remove(script_);
  }

  std::string Tmux(const std::string& args) {
    return RunCommand("tmux -L " + socket_ + " -f /dev/null " + args);
  }

  // The window's rows as CP437 (one byte per cell), trailing blanks cut.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    std::istringstream in(Tmux("capture-pane -p"));
    std::string line;
    while (std::getline(in, line)) rows.push_back(Utf8ToCp437(line));
    return rows;
  }
  std::string Row(int row) {
    std::vector<std::string> rows = Rows();
    return row <= static_cast<int>(rows.size()) ? rows[row - 1] : std::string{};
  }
  std::string Text(int row, int col, int length) {
    const std::string line = Row(row);
    return col - 1 < static_cast<int>(line.size())
               ? line.substr(col - 1, length)
               : std::string{};
  }
  bool ShowsTitle() {
    return Row(21).find("Weiter mit einer Taste") != std::string::npos;
  }
  // Alternate screen, mouse reporting, visible cursor, autowrap.
  std::string Modes() {
    std::string modes = Tmux(
        "display-message -p '#{alternate_on} #{mouse_any_flag} "
        "#{cursor_flag} #{wrap_flag}'");
    while (!modes.empty() && modes.back() == '\n') modes.pop_back();
    return modes;
  }
  // The exit status the shell reported, or -1 while the program runs.
  int ExitStatus() {
    const std::string screen = Tmux("capture-pane -p");
    const std::size_t at = screen.find("DDZ-EXIT-");
    if (at == std::string::npos) return -1;
    return std::atoi(screen.c_str() + at + 9);
  }
  bool Ended() { return ExitStatus() >= 0; }
  // The program: the child of the window's shell.
  pid_t ProgramPid() {
    const std::string shell = Tmux("display-message -p '#{pane_pid}'");
    const pid_t parent = static_cast<pid_t>(std::atol(shell.c_str()));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // pid (name) state ppid ...
      const std::size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream fields(line.substr(close + 1));
      std::string state;
      long ppid = 0;
      fields >> state >> ppid;
      if (ppid == parent) return static_cast<pid_t>(std::atol(line.c_str()));
    }
    return 0;
  }

  void ExpectTitleScreen() {
    ASSERT_TRUE(WaitFor([&] { return ShowsTitle(); }))
        << "no title screen:\n"
        << Cp437ToUtf8(Tmux("capture-pane -p"));
    EXPECT_EQ(Text(4, 12, 3), "╔══"_cp);
    EXPECT_EQ(Text(4, 65, 1), "╗"_cp);
    EXPECT_EQ(Text(16, 12, 1), "╚"_cp);
    EXPECT_EQ(Text(5, 25, 22), " V U V A Z A Z O V A V");
    EXPECT_EQ(Text(12, 27, 22), "  DISKETTENVERWALTUNG ");
    EXPECT_EQ(Text(13, 27, 18), "    Version  2.00a");
    EXPECT_EQ(Row(21), std::string(22, ' ') + "    Weiter mit einer Taste");
    // Red window on the blue screen.
    const std::string coloured = Tmux("capture-pane -p -e -S 11 -E 11");
    EXPECT_NE(coloured.find("41m"), std::string::npos) << coloured;
    EXPECT_NE(Tmux("capture-pane -p -e -S 0 -E 0").find("44m"),
              std::string::npos);
    // Alternate screen and mouse on, cursor hidden, autowrap off.
    EXPECT_EQ(Modes(), "1 1 0 0");
  }

  // Modes and termios settings as before the program.
  void ExpectTerminalRestored() {
    EXPECT_EQ(Modes(), "0 0 1 1");
    EXPECT_NE(Tmux("capture-pane -p").find("TTY-same"), std::string::npos);
  }

  std::string socket_;
  std::string socket_path_;
  std::filesystem::path work_dir_;
  std::string script_;
  bool started_ = false;
};

// Bytes as the arguments of send-keys -H.
std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02x ", c);
    out += buffer;
  }
  return out;
}

struct GoOnCase {
  const char* name;
  std::string send_keys;  // arguments of send-keys
};

class TitleScreenGoesOnTest : public TerminalEndToEndTest,
                              public ::testing::WithParamInterface<GoOnCase> {};

TEST_P(TitleScreenGoesOnTest, AfterAKeyOrClick) {
  ExpectTitleScreen();
  Tmux("send-keys " + GetParam().send_keys);
  // Going on from the title screen either ends the program (for now) or
  // shows the next screen.
  ASSERT_TRUE(WaitFor([&] { return Ended() || !ShowsTitle(); }));
  if (Ended()) {
    // Ctrl+C is a key like any other, not the end of the program.
    EXPECT_EQ(ExitStatus(), 0);
    ExpectTerminalRestored();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TitleScreenGoesOnTest,
    ::testing::Values(GoOnCase{"Letter", "x"}, GoOnCase{"Enter", "Enter"},
                      GoOnCase{"LoneEsc", "Escape"}, GoOnCase{"F1", "F1"},
                      GoOnCase{"CtrlC", "C-c"}, GoOnCase{"CtrlZ", "C-z"},
                      GoOnCase{"Umlaut", "-l ä"},
                      GoOnCase{"Click",
                               "-H " + Hex("\x1b[<0;20;2M\x1b[<0;20;2m")}),
    [](const ::testing::TestParamInfo<GoOnCase>& info) {
      return info.param.name;
    });

TEST_F(TerminalEndToEndTest, ResizeShowsNoticeAndRedraws) {
  ExpectTitleScreen();
  Tmux("resize-window -x 70 -y 20");
  EXPECT_TRUE(WaitFor([&] {
    return Row(1).starts_with("Bitte das Terminal auf mindestens 80 x 25");
  })) << Cp437ToUtf8(Tmux("capture-pane -p"));
  Tmux("resize-window -x 90 -y 30");
  // The screen stands at the top left of the larger window.
  EXPECT_TRUE(WaitFor([&] { return ShowsTitle(); }));
  EXPECT_EQ(Text(12, 27, 22), "  DISKETTENVERWALTUNG ");
  EXPECT_FALSE(Ended());
}

TEST_F(TerminalEndToEndTest, KeysAndClicksBehindTheNoticeAreDropped) {
  ExpectTitleScreen();
  Tmux("resize-window -x 79 -y 25");
  ASSERT_TRUE(WaitFor([&] {
    return Row(1).starts_with("Bitte das Terminal auf mindestens 80 x 25");
  }));
  Tmux("send-keys x Enter");
  Tmux("send-keys -H " + Hex("\x1b[<0;20;2M\x1b[<0;20;2m"));
  std::this_thread::sleep_for(200ms);
  Tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(WaitFor([&] { return ShowsTitle(); }));
  // Still the title screen, which any key would have left.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(ShowsTitle());
  EXPECT_FALSE(Ended());
  Tmux("send-keys x");
  EXPECT_TRUE(WaitFor([&] { return Ended() || !ShowsTitle(); }));
}

// The window of xterm's and GNOME Terminal's default size: Ctrl+Q in the
// notice asks, N takes it back, J ends the program as Quit does.
TEST_F(TerminalEndToEndTest, CtrlQInTheNoticeEndsTheProgramAsQuitDoes) {
  ExpectTitleScreen();
  for (const char* name : {"Bild.0", "DAT.INT", "KUNDEN.ETT"})
    std::ofstream(work_dir_ / name) << "x";
  Tmux("resize-window -x 80 -y 24");
  ASSERT_TRUE(WaitFor([&] { return Row(2) == "(jetzt 80 x 24)"; }))
      << Cp437ToUtf8(Tmux("capture-pane -p"));
  EXPECT_EQ(Row(1),
            "Bitte das Terminal auf mindestens 80 x 25 Zeichen vergrößern."_cp);
  EXPECT_EQ(Row(3), "Strg+Q beendet das Programm.");
  Tmux("send-keys C-q");
  ASSERT_TRUE(WaitFor([&] { return Row(3) == "Programm beenden? J/N"; }));
  Tmux("send-keys n");
  ASSERT_TRUE(
      WaitFor([&] { return Row(3) == "Strg+Q beendet das Programm."; }));
  Tmux("send-keys x j C-q");
  ASSERT_TRUE(WaitFor([&] { return Row(3) == "Programm beenden? J/N"; }));
  EXPECT_FALSE(Ended());
  Tmux("send-keys j");
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  EXPECT_EQ(ExitStatus(), 0);
  ExpectTerminalRestored();
  EXPECT_FALSE(std::filesystem::exists(work_dir_ / "Bild.0"));
  EXPECT_FALSE(std::filesystem::exists(work_dir_ / "DAT.INT"));
  EXPECT_TRUE(std::filesystem::exists(work_dir_ / "KUNDEN.ETT"));
}

TEST_F(TerminalEndToEndTest, SuspendAndContinueReenter) {
  ExpectTitleScreen();
  const pid_t pid = ProgramPid();
  ASSERT_GT(pid, 0);
  // tmux itself continues a stopped program at once; the test does so too
  // in case it does not.
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  EXPECT_TRUE(WaitFor([&] { return ShowsTitle() && Modes() == "1 1 0 0"; }));
  EXPECT_EQ(Text(12, 27, 22), "  DISKETTENVERWALTUNG ");
  // Raw mode again: a single key, without Enter, goes on.
  Tmux("send-keys x");
  ASSERT_TRUE(WaitFor([&] { return Ended() || !ShowsTitle(); }));
  if (Ended()) {
    EXPECT_EQ(ExitStatus(), 0);
    ExpectTerminalRestored();
  }
}

bool IsCrashSignal(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL ||
         sig == SIGTRAP || sig == SIGSYS;
}

class TerminalSignalTest : public TerminalEndToEndTest,
                           public ::testing::WithParamInterface<int> {};

TEST_P(TerminalSignalTest, SignalRestoresTheTerminalAndRemovesTheImageFile) {
  const int sig = GetParam();
  ExpectTitleScreen();
  const pid_t pid = ProgramPid();
  ASSERT_GT(pid, 0);
  // The saved screen image is a work file of the run.
  std::ofstream(work_dir_ / "Bild.0") << "image";
  ASSERT_EQ(kill(pid, sig), 0);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  if (IsCrashSignal(sig)) {
    // A crash: the default action follows (or a sanitizer's report).
    EXPECT_NE(ExitStatus(), 0);
  } else {
    EXPECT_EQ(ExitStatus(), 128 + sig);  // ended by the signal itself
  }
  ExpectTerminalRestored();
  EXPECT_FALSE(std::filesystem::exists(work_dir_ / "Bild.0"));
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalSignalTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGQUIT, SIGABRT,
                                           SIGSEGV, SIGBUS, SIGFPE, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                           SIGILL, SIGTRAP, SIGSYS, SIGXCPU,
                                           SIGPWR, SIGRTMIN + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const char* name = sigabbrev_np(info.param);
                           return name != nullptr
                                      ? std::string(name)
                                      : "RT" + std::to_string(info.param);
                         });

// Whether the working directory holds an entry of this name in any letter
// case.
bool HasEntry(const std::filesystem::path& dir, std::string_view name) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string found = entry.path().filename().string();
    if (std::equal(found.begin(), found.end(), name.begin(), name.end(),
                   [](char a, char b) {
                     return std::toupper(static_cast<unsigned char>(a)) ==
                            std::toupper(static_cast<unsigned char>(b));
                   })) {
      return true;
    }
  }
  return false;
}

constexpr std::string_view kRunWorkFiles[] = {
    "DAT.INT", "Bild.0", "LABDEFLI.DAT", "LABINH1.DAT", "DRUCKDEF.DAT"};

class HangUpTest : public TerminalEndToEndTest,
                   public ::testing::WithParamInterface<bool> {};

// The terminal hangs up (SIGHUP alone, or the window closed): the program
// ends as Quit ends it, the work files deleted and the catalogues kept.
TEST_P(HangUpTest, EndsAsQuitDoes) {
  const bool close_window = GetParam();
  ExpectTitleScreen();
  const pid_t pid = ProgramPid();
  ASSERT_GT(pid, 0);
  std::ofstream(work_dir_ / "KUNDE.ETT") << "catalogue";
  std::ofstream(work_dir_ / "Bild.0") << "image";
  std::ofstream(work_dir_ / "DAT.INT") << "work";
  // The start has written the built-in label.
  ASSERT_TRUE(HasEntry(work_dir_, "LABDEFLI.DAT"));
  if (close_window) {
    Tmux("kill-session");
    started_ = false;
    EXPECT_TRUE(WaitFor([&] { return kill(pid, 0) != 0; }));
  } else {
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_EQ(ExitStatus(), 128 + SIGHUP);
    ExpectTerminalRestored();
  }
  for (std::string_view name : kRunWorkFiles)
    EXPECT_FALSE(HasEntry(work_dir_, name)) << name;
  EXPECT_TRUE(std::filesystem::exists(work_dir_ / "KUNDE.ETT"));
}

INSTANTIATE_TEST_SUITE_P(SignalOrClosedWindow, HangUpTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WindowClosed" : "Sighup";
                         });

// A second copy in the same directory says so on the terminal and does not
// start; once the first has gone, even killed, the next one starts.
TEST_F(TerminalEndToEndTest, ASecondCopyInTheDirectoryDoesNotStart) {
  ExpectTitleScreen();
  const pid_t first = ProgramPid();
  ASSERT_GT(first, 0);
  const std::string second = "'" + std::string(DDZ_BINARY) +
                             "'; echo SECOND-EXIT-\\$?; exec sleep 600";
  const auto second_window = [&] { return Tmux("capture-pane -p -t second"); };
  Tmux("new-window -d -n second -c '" + work_dir_.string() + "' \"" + second +
       "\"");
  ASSERT_TRUE(WaitFor([&] {
    return second_window().find("SECOND-EXIT-") != std::string::npos;
  })) << second_window();
  const std::string shown = second_window();
  EXPECT_NE(shown.find("SECOND-EXIT-1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("wird schon von einem anderen DOROREDIDIZ benutzt"),
            std::string::npos)
      << shown;
  // The first copy runs on with its work files.
  EXPECT_TRUE(ShowsTitle());
  EXPECT_TRUE(HasEntry(work_dir_, "LABDEFLI.DAT"));

  ASSERT_EQ(kill(first, SIGKILL), 0);
  ASSERT_TRUE(WaitFor([&] { return kill(first, 0) != 0; }));
  Tmux("respawn-window -k -t second \"" + second + "\"");
  EXPECT_TRUE(WaitFor([&] {
    return second_window().find("Weiter mit einer Taste") != std::string::npos;
  })) << second_window();
}

class IgnoredSignalTest : public TerminalEndToEndTest,
                          public ::testing::WithParamInterface<int> {};

// A write past the file-size limit fails as a full disk and a write into a
// closed pipe as a device fault; neither signal ends the program.
TEST_P(IgnoredSignalTest, TheProgramGoesOn) {
  ExpectTitleScreen();
  const pid_t pid = ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam()), 0);
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(ShowsTitle());
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(WaitFor([&] { return Ended(); }));
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(WritesFailInstead, IgnoredSignalTest,
                         ::testing::Values(SIGXFSZ, SIGPIPE),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace ddz
