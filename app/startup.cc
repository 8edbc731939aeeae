#include "app/startup.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/error_handler.h"
#include "app/main_screen.h"
#include "app/quit_dialog.h"
#include "labels/definition_files.h"
#include "os/cp437.h"
#include "os/runtime_error.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// The run-time error number of an arithmetic result out of its range.
constexpr int kOverflow = 6;

// The run's scratch files, which nothing needs after a crash: the work
// files quitting deletes (the label definitions are written anew at every
// start), the temporary files those are rewritten through, and the listing
// of the diskette being read in ("Datei.INT", removed once it is read).
std::vector<std::string> ScratchFiles() {
  std::vector<std::string> names(kWorkFiles.begin(), kWorkFiles.end());
  for (std::string_view temp :
       {kLabelSizeTemp, kLabelContentTemp, kPrintDefaultsTemp})
    names.emplace_back(temp);
  names.emplace_back("Datei.INT");
  return names;
}

// Everything a run needs before its first screen and before the error
// handler takes over.
void PrepareRun(Session& s) {
  s.machine.files().SetScratchFiles(ScratchFiles());
  s.menu_items.fill(std::string{});
  s.Color(7, 0);
  s.Cls();
  s.DetectDisplayMode();
  s.Color(s.pal.white, s.pal.blue);
  s.error_flag = 0;
}

}  // namespace

const std::array<std::string, 3>& TitleLogo() {
  static const std::array<std::string, 3> logo = {
      "█▀█▀█  █▀▀▄  █▀▀▄  ▀▀▀█"_cp,
      "█ ▀ █  █  █  █  █   ▄▀ "_cp,
      "█▄▄▄█  █▄▄▀  █▄▄▀  █▄▄▄"_cp,
  };
  return logo;
}

namespace {

// The title screen; work_meanwhile runs once its frame is on the terminal,
// before the wait for a key.
[[noreturn]] void TitleScreenWith(Session& s, const MenuCommands& commands,
                                  const std::function<void()>& work_meanwhile);

// Writes the built-in label while the title screen is shown. Nothing reads
// the label files before a key leaves the title screen, and the user sees
// the title without waiting for the files to be made. A failure is reported
// over the screen as it was before the title, so that the error window
// looks as it does when the files are written before the title is drawn.
void WriteBuiltInLabelBehind(Session& s, const CellScreen& before_title) {
  try {
    WriteBuiltInLabel(s.machine.files());
  } catch (...) {
    s.screen = before_title;
    throw;
  }
}

// Start-up and the resume point, for ever; left only by ProgramExit.
[[noreturn]] void RunFromStart(Session& s, const MenuCommands& commands) {
  PrepareRun(s);
  bool built_in_label_written = false;
  for (;;) {
    try {
      // Once per run, inside the handler's reach: a failure (a full disk)
      // is reported and the run goes on at the resume point. The first pass
      // always reaches the title screen (the error flag starts at 0).
      if (!built_in_label_written) {
        built_in_label_written = true;
        const CellScreen before_title = s.screen;
        TitleScreenWith(s, commands, [&s, &before_title] {
          WriteBuiltInLabelBehind(s, before_title);
        });
      }
      // The resume point: after an error of the handler's list the main
      // screen follows at once, with the menu state kept across errors.
      if (s.error_flag == 1) {
        MainScreen(s, s.recovery_bar_position, s.recovery_preselected,
                   commands);
      }
      TitleScreen(s, commands);
    } catch (const RuntimeError& error) {
      ErrorHandler(s, error.number());
    } catch (const std::bad_alloc&) {
      ErrorHandler(s, err::kOutOfMemory);
    } catch (const std::length_error&) {
      ErrorHandler(s, err::kOutOfMemory);
    } catch (const std::out_of_range&) {
      // A library index check (at(), substr()) is the same fault as a list
      // index outside its bounds.
      ErrorHandler(s, err::kSubscriptOutOfRange);
    } catch (const std::invalid_argument&) {
      // A library call given a value it cannot take (stoi("") and the like)
      // is an illegal function call; without this the run would abort.
      ErrorHandler(s, err::kIllegalFunctionCall);
    } catch (const std::domain_error&) {
      ErrorHandler(s, err::kIllegalFunctionCall);
    } catch (const std::overflow_error&) {
      ErrorHandler(s, kOverflow);
    } catch (const std::underflow_error&) {
      ErrorHandler(s, kOverflow);
    } catch (const std::range_error&) {
      ErrorHandler(s, kOverflow);
    } catch (const std::system_error& error) {
      // Failures of std::filesystem and the like carry their errno.
      ErrorHandler(s, ErrorNumberFromErrno(error.code().value()));
    }
  }
}

}  // namespace

void RunProgram(Session& s, const MenuCommands& commands) {
  // Ending the program from the notice of a window too small for it is
  // the same Quit as the menu's.
  s.machine.SetQuitHandler([&s] { Quit(s); });
  try {
    RunFromStart(s, commands);
  } catch (const ProgramExit& exit) {
    // A closed terminal window ends the run as Quit does, wherever it was
    // (the error window included): the work files go, the catalogues stay.
    if (exit.terminal_lost) DeleteWorkFiles(s, true);
    throw;
  }
}

void TitleScreen(Session& s, const MenuCommands& commands) {
  TitleScreenWith(s, commands, {});
}

namespace {

void TitleScreenWith(Session& s, const MenuCommands& commands,
                     const std::function<void()>& work_meanwhile) {
  const Palette& p = s.pal;
  s.Color(p.white, p.blue);
  s.Cls();
  s.Color(p.light_green, p.red);
  OpenWindow(s, 12, 4, 65, 16);
  s.Color(p.yellow, p.red);
  s.PrintAt(5, 25, " V U V A Z A Z O V A V   ");
  s.Color(p.light_blue, p.red);
  s.PrintAt(6, 27, "        die");
  for (int i = 0; i < 3; ++i) s.PrintAt(8 + i, 27, TitleLogo()[i]);
  s.PrintAt(12, 27, "  DISKETTENVERWALTUNG ");
  s.PrintAt(13, 27, "    Version  2.00a");
  s.Color(p.bright_white, p.blue);
  s.PrintAt(21, 23, "    Weiter mit einer Taste");
  if (work_meanwhile) {
    s.machine.ShowScreen();
    work_meanwhile();
  }
  std::string key;
  int row = 0;
  int col = 0;
  GetInput(s, key, row, col);
  s.Color(p.white, p.blue);
  s.Cls();
  int bar_position = 0;
  int preselected = 0;
  for (;;) MainScreen(s, bar_position, preselected, commands);
}

}  // namespace

}  // namespace ddz
