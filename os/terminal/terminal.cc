#include "os/terminal/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "os/runtime_error.h"
#include "os/terminal/colour_mode.h"
#include "os/terminal/frame_writer.h"
#include "os/terminal/input_decoder.h"
#include "os/terminal/mode_query.h"
#include "os/terminal/terminal_guard.h"
#include "os/terminal/terminfo.h"
#include "os/terminal/too_small_notice.h"
#include "os/terminal/tty_io.h"
#include "os/terminal/tty_reader.h"

namespace ddz {
namespace {

// How long the terminal's answers about its modes are waited for; every
// terminal answers the last question at once, so this is reached only by
// one that answers nothing.
constexpr int kAnswerTimeoutMs = 500;

termios RawMode(termios mode) {
  // No signals from Ctrl+C/Ctrl+Z/Ctrl+\, no XON/XOFF flow control (Ctrl+S
  // and Ctrl+Q are keys), no CR to LF, no echo, bytes as they come.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                         INLCR | IGNCR | ICRNL | IXON | IXOFF);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag &=
      ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

bool IsLinuxConsole(const Settings& settings) {
  return ValueOrEmpty(settings.term).starts_with("linux");
}

class TtyTerminal : public Terminal {
 public:
  TtyTerminal(int fd, const termios& saved, const Settings& settings);
  ~TtyTerminal() override { Restore(); }

  void Present(const CellScreen& screen) override;
  std::vector<InputEvent> ReadEvents(bool wait) override;
  bool InputMayHaveArrived() override {
    return !active_ || !reader_ || reader_->MayHaveInput();
  }
  void Beep() override { Send("\a"); }
  bool Monochrome() const override { return monochrome_; }
  void Restore() override;
  void RemoveOnExit(std::string_view host_path) override {
    ddz::RemoveOnExit(host_path);
  }

 private:
  void Send(std::string_view bytes);
  void OnWake();
  void Redraw();
  void AnswerNotice(std::vector<InputEvent>& events);
  [[noreturn]] void TerminalLost();

  int fd_;
  int wake_read_ = -1;
  int wake_write_ = -1;
  termios saved_;
  bool active_ = true;
  bool monochrome_ = false;
  std::string enter_;
  std::string restore_;
  FrameWriter writer_;
  std::optional<TtyReader> reader_;
  CellScreen shown_;  // the screen of the last Present, for redraws
  bool have_screen_ = false;
  bool too_small_ = false;
  bool asking_quit_ = false;  // the notice asks whether to end the program
  std::string out_;
};

TtyTerminal::TtyTerminal(int fd, const termios& saved, const Settings& settings)
    : fd_(fd), saved_(saved), writer_(WriterOptions{}) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(fd_);
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  wake_read_ = pipe_fds[0];
  wake_write_ = pipe_fds[1];

  const bool cursor_shapes = !IsLinuxConsole(settings);
  const termios raw = RawMode(saved_);
  // The terminal is asked in raw mode, so that its answers are neither
  // echoed nor held for a line; a signal meanwhile waits until the guard
  // that puts the termios settings back is in place.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  tcsetattr(fd_, TCSADRAIN, &raw);
  // The questions go first and terminfo is read while the terminal
  // answers. The Linux console would show them as text.
  const bool asked =
      !IsLinuxConsole(settings) && AskQuestions(fd_, cursor_shapes);
  try {
    const TerminfoFacts facts = ReadTerminfo(fd_, ValueOrEmpty(settings.term));
    const ColourMode colours = ChooseColourMode(
        ColourFactsFrom(settings, facts.found, facts.colors, facts.rgb));
    monochrome_ = colours == ColourMode::kMonochrome;
    writer_ = FrameWriter(WriterOptions{
        monochrome_, cursor_shapes, facts.erase_line, facts.repeat,
        colours == ColourMode::kTrueColour, facts.moves});
    // ESCDELAY set by hand is kept; otherwise the wait grows on a slow
    // link.
    const bool esc_delay_set = !ValueOrEmpty(settings.esc_delay).empty();
    reader_.emplace(
        fd_, wake_read_,
        InputDecoder(KeyTableFor(facts),
                     EscDelayFromSetting(ValueOrEmpty(settings.esc_delay), 10),
                     100, /*adaptive=*/!esc_delay_set),
        TtyReader::Hooks{[this] { OnWake(); }, [this] { TerminalLost(); }});
  } catch (...) {
    tcsetattr(fd_, TCSADRAIN, &saved_);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  std::string typed;
  const ModeReplies replies =
      asked ? AwaitAnswers(fd_, kAnswerTimeoutMs, typed) : ModeReplies{};
  const ModePlan plan = PlanModes(
      replies, cursor_shapes, !ValueOrEmpty(settings.xterm_version).empty());
  enter_ = plan.enter;
  restore_ = plan.restore;
  InstallTerminalGuard(
      GuardSetup{fd_, saved_, raw, enter_, restore_, wake_write_});
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  reader_->Prime(typed);
  Send(enter_);
  Redraw();
}

void TtyTerminal::Restore() {
  // Also after the terminal was lost: the program ends either way.
  RemoveExitFileNow();
  if (!active_) return;
  active_ = false;
  // Restored before the handlers go, so that a signal in between finds
  // the terminal put back either way.
  RestoreTerminalNow();
  RemoveTerminalGuard();
  close(wake_read_);
  close(wake_write_);
  close(fd_);
}

void TtyTerminal::Send(std::string_view bytes) {
  if (!active_ || bytes.empty()) return;
  // A suspension or resize in the middle of a frame would cut an escape
  // sequence; they wait until the frame is out.
  sigset_t block;
  sigset_t previous;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  sigaddset(&block, SIGCONT);
  sigaddset(&block, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &block, &previous);
  const bool ok = WriteAll(fd_, bytes);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!ok) TerminalLost();
}

void TtyTerminal::Present(const CellScreen& screen) {
  shown_ = screen;
  have_screen_ = true;
  if (too_small_) return;  // the notice stays until the window grows
  out_.clear();
  writer_.Render(screen, out_);
  Send(out_);
}

void TtyTerminal::Redraw() {
  const TerminalSize size = QuerySize(fd_);
  too_small_ = size.rows < kScreenRows || size.cols < kScreenCols;
  if (!too_small_) asking_quit_ = false;
  writer_.Invalidate();
  if (too_small_) {
    Send(TooSmallNotice(size.rows, size.cols, asking_quit_));
  } else if (have_screen_) {
    out_.clear();
    writer_.Render(shown_, out_);
    Send(out_);
  }
}

void TtyTerminal::OnWake() {
  char drain[64];
  while (read(wake_read_, drain, sizeof drain) > 0) {
  }
  if (HangUpReceived()) TerminalLost();
  Redraw();
}

void TtyTerminal::TerminalLost() {
  // Nobody can see or type any more: end the program. A hang-up signal may
  // come while the terminal is still there (kill -HUP): it is put back.
  RestoreTerminalNow();
  active_ = false;
  RemoveTerminalGuard();
  // More hang-up signals may follow (one when the session's leader goes):
  // they must not end the program before the run has ended as Quit does.
  signal(SIGHUP, SIG_IGN);
  throw ProgramExit{HangUpReceived() ? kHangUpExitCode : 1, true};
}

// While the notice hides the program's screen, keys and clicks would act
// unseen: they are dropped, but for the notice's own keys (Ctrl+Q and the
// answer to its question). A release still goes through, so that a button
// pressed before the window shrank is not left held.
void TtyTerminal::AnswerNotice(std::vector<InputEvent>& events) {
  std::vector<InputEvent> kept;
  for (InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::kMouseRelease) {
      kept.push_back(std::move(event));
      continue;
    }
    if (event.kind != InputEvent::Kind::kKey) continue;
    switch (NoticeKeyOf(event.key, asking_quit_)) {
      case NoticeKey::kAsk:
      case NoticeKey::kKeep:
        asking_quit_ = !asking_quit_;
        Redraw();
        break;
      case NoticeKey::kQuit:
        asking_quit_ = false;
        kept.push_back(InputEvent::QuitRequest());
        break;
      case NoticeKey::kNone:
        break;
    }
  }
  events = std::move(kept);
}

std::vector<InputEvent> TtyTerminal::ReadEvents(bool wait) {
  for (;;) {
    if (!active_ || !reader_) return {};
    std::vector<InputEvent> events = reader_->ReadEvents(wait);
    if (too_small_) AnswerNotice(events);
    if (!events.empty() || !wait) return events;
  }
}

}  // namespace

std::unique_ptr<Terminal> Terminal::Open(const Settings& settings) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    throw std::runtime_error(std::string("kein Terminal: /dev/tty: ") +
                             std::strerror(errno));
  }
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) {
    const int error = errno;
    close(fd);
    throw std::runtime_error(std::string("kein Terminal: ") +
                             std::strerror(error));
  }
  try {
    return std::make_unique<TtyTerminal>(fd, saved, settings);
  } catch (const ProgramExit&) {
    // The terminal went away while the program's screen was set up.
    throw std::runtime_error("kein Terminal: /dev/tty nicht beschreibbar");
  }
}

}  // namespace ddz
