// DOROREDIDIZ 2.00a, DISKETTENVERWALTUNG: the program on the terminal it
// was started from, with its data files in the current directory.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/startup.h"
#include "os/files/dos_files.h"
#include "os/machine.h"
#include "os/printer/printer_channel.h"
#include "os/runtime_error.h"
#include "os/terminal/terminal.h"
#include "ui/session.h"

int main() {
  using namespace ddz;
  std::unique_ptr<Terminal> terminal;
  try {
    terminal = Terminal::Open();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dororedidiz: %s\n", e.what());
    return 1;
  }
  const std::filesystem::path work_dir = std::filesystem::current_path();
  // The saved screen image is a work file of the run only.
  terminal->RemoveOnExit((work_dir / "Bild.0").string());
  SystemClock clock;
  std::unique_ptr<PrinterPort> printer = OpenPrinterFromEnvironment(work_dir);
  Machine machine(*terminal, clock,
                  DosFiles(work_dir, DriveMap::FromEnvironment(work_dir)),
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
