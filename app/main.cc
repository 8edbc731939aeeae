// DOROREDIDIZ 2.00a, DISKETTENVERWALTUNG: the program on the terminal it
// was started from, with its data files in the current directory.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/collection_run.h"
#include "app/command_line.h"
#include "app/startup.h"
#include "os/demo_setup.h"
#include "os/files/dos_files.h"
#include "os/files/work_dir_lock.h"
#include "os/machine.h"
#include "os/printer/printer_channel.h"
#include "os/runtime_error.h"
#include "os/settings.h"
#include "os/terminal/terminal.h"
#include "ui/session.h"

extern char** environ;

namespace {

// Sets up the demo data in the current directory.
int SetUpDemoHere() {
  const std::filesystem::path here = std::filesystem::current_path();
  const std::string error = ddz::SetUpDemo(ddz::DemoSetDirectories(), here);
  if (!error.empty()) {
    std::fprintf(stderr, "dororedidiz: --demo: %s\n", error.c_str());
    return 1;
  }
  std::printf(
      "Beispieldaten angelegt in %s\n"
      "Start mit den Beispiel-Disketten als Laufwerke A: und B:\n"
      "  DOROREDIDIZ_DRIVE_A=\"$PWD/A\" DOROREDIDIZ_DRIVE_B=\"$PWD/B\" "
      "dororedidiz\n",
      here.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ddz;
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  const StartRequest request = ParseCommandLine(args);
  // The environment is read here once; everything below gets the snapshot.
  const Settings settings = Settings::FromEnvironment(environ);
  if (!request.directory.empty() &&
      request.action != StartAction::kUsageError) {
    std::error_code error;
    std::filesystem::current_path(request.directory, error);
    if (error) {
      std::fprintf(stderr,
                   "dororedidiz: -C %s: kein Verzeichnis, in das das "
                   "Programm wechseln kann\n",
                   request.directory.c_str());
      return 2;
    }
  }
  switch (request.action) {
    case StartAction::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case StartAction::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case StartAction::kDemo:
      return SetUpDemoHere();
    case StartAction::kUsageError:
      std::fprintf(stderr, "dororedidiz: %s\n%s", request.error.c_str(),
                   UsageHint().c_str());
      return 2;
    case StartAction::kSearch:
    case StartAction::kReadIn:
    case StartAction::kExport:
    case StartAction::kImport:
      try {
        return RunCollectionCommand(request, settings,
                                    std::filesystem::current_path());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "dororedidiz: %s\n", e.what());
        return 1;
      }
    case StartAction::kRun:
      break;
  }
  // What can fail is done before the terminal is taken over, so that a
  // failure (a working directory that is gone, say) leaves it as it was.
  std::filesystem::path work_dir;
  std::unique_ptr<PrinterPort> printer;
  std::unique_ptr<Terminal> terminal;
  // Held until the program ends: a second run in this directory would
  // delete this run's work files when it quits.
  WorkDirLock lock;
  try {
    work_dir = std::filesystem::current_path();
    if (lock.Take(work_dir) == WorkDirLock::Claim::kInUse) {
      std::fprintf(stderr, "%s", DirectoryInUseText(work_dir.string()).c_str());
      return 1;
    }
    printer = OpenPrinter(settings, work_dir);
    terminal = Terminal::Open(settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dororedidiz: %s\n", e.what());
    return 1;
  }
  // The saved screen image is a work file of the run only.
  terminal->RemoveOnExit((work_dir / "Bild.0").string());
  SystemClock clock;
  Machine machine(*terminal, clock,
                  DosFiles(work_dir, DriveMap::FromSettings(settings, work_dir),
                           Mtools::FromSettings(settings)),
                  *printer);
  Session session(machine);
  int code = 0;
  std::string failure;
  try {
    RunProgram(session);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  } catch (const std::exception& e) {
    // Only a failure of the terminal itself gets past the error handler;
    // the terminal is put back before it is reported.
    failure = e.what();
    code = 1;
  }
  terminal->Restore();
  if (!failure.empty())
    std::fprintf(stderr, "dororedidiz: %s\n", failure.c_str());
  return code;
}
