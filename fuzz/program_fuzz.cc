// The whole program, headless, started in a working directory that holds
// one fuzzed data file, and driven by fuzzed keys and clicks until the
// script runs out or it quits. Run-time errors are the program's own way
// out (its error handler shows them); what this looks for is a crash, a
// memory error or undefined behaviour on the way.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/startup.h"
#include "fuzz/scratch_directory.h"
#include "os/machine.h"
#include "os/runtime_error.h"
#include "os/testing/captured_printer.h"
#include "os/testing/headless.h"
#include "ui/input.h"
#include "ui/session.h"

namespace {

// The files a user or an earlier run leaves in the working directory.
constexpr std::array<const char*, 8> kDataFiles = {
    "Testrun.ETT",  "Spiele.ETT",  "Demo.KAT",     "PRNST.INI",
    "Labdefli.dat", "LabInh1.DAT", "DruckDef.DAT", "Datei.INT"};

// The keys the screens act on, by name; other bytes are typed as they are.
constexpr std::array<const char*, 34> kKeyNames = {
    "ESC",      "CR",     "UP",     "DOWN", "LEFT",   "RIGHT",   "HOME",
    "END",      "PGUP",   "PGDN",   "INS",  "DEL",    "BKSPACE", "TAB",
    "SHTAB",    "F1",     "F2",     "F3",   "F4",     "F5",      "F6",
    "F7",       "F8",     "F9",     "F10",  "CTRL+T", "CTRL+Y",  "CTRL+HOME",
    "CTRL+END", "CTRL+L", "CTRL+R", "E",    "S",      "A"};

// At most this many keys and clicks an input, so that one input stays fast.
constexpr int kMaxEvents = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider input(data, size);
  const ddz::fuzz::ScratchDirectory& scratch = ddz::fuzz::Scratch();
  scratch.Clear();
  scratch.Write(input.PickValueInArray(kDataFiles),
                input.ConsumeRandomLengthString(4096));

  ddz::HeadlessBackend backend;
  for (int n = 0; n < kMaxEvents && input.remaining_bytes() > 0; ++n) {
    const std::uint8_t b = input.ConsumeIntegral<std::uint8_t>();
    if (b < kKeyNames.size()) {
      backend.Add(ddz::InputEvent::Key(ddz::RawKeyOfName(kKeyNames[b])));
    } else if (b >= 0xF0) {
      const int row = 1 + input.ConsumeIntegralInRange(0, 24);
      const int col = 1 + input.ConsumeIntegralInRange(0, 79);
      const auto button =
          b & 1 ? ddz::MouseButton::kRight : ddz::MouseButton::kLeft;
      backend.AddInOneRead({ddz::InputEvent::Press(button, row, col),
                            ddz::InputEvent::Release(button, row, col)});
    } else {
      backend.Add(ddz::InputEvent::Key(std::string(1, static_cast<char>(b))));
    }
  }
  ddz::FakeClock clock;
  ddz::CapturedPrinter printer;
  ddz::Machine machine(backend, clock, scratch.Files(), printer);
  ddz::Session session(machine);
  session.DetectDisplayMode();
  try {
    ddz::RunProgram(session);
  } catch (const ddz::ScriptExhausted&) {
  } catch (const ddz::ProgramExit&) {
  }
  return 0;
}
