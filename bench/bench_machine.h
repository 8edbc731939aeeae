// A headless machine for the benchmarks: a fresh working directory (drive C)
// under the temporary directory, removed again at the end, and scripted
// keys.
#ifndef DDZ_BENCH_BENCH_MACHINE_H_
#define DDZ_BENCH_BENCH_MACHINE_H_

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "os/files/dos_files.h"
#include "os/machine.h"
#include "os/testing/captured_printer.h"
#include "os/testing/headless.h"
#include "ui/input.h"
#include "ui/session.h"

namespace ddz {

// Owns the whole fake environment, so code under test can run against s() with no terminal or
// printer.
class BenchMachine {
 public:
  explicit BenchMachine(std::string_view name) {
    std::random_device random;
    // The random suffix keeps runs of the same benchmark from sharing a directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("ddz-bench-" + std::string(name) + "-" + std::to_string(random()));
    std::filesystem::create_directories(dir_);
    DriveMap drives;
    drives.Map('C', dir_);
    machine_ = std::make_unique<Machine>(backend_, clock_,
                                         DosFiles(dir_, drives), printer_);
    session_ = std::make_unique<Session>(*machine_);
    // Start-up normally does this before the palette is used; the benchmarks call commands
    // directly and skip start-up.
    session_->DetectDisplayMode();
  }
  ~BenchMachine() {
    // The session is built on the machine, so it goes first. Both are released before the
    // directory is removed, because members would otherwise be destroyed only after this body.
    session_.reset();
    machine_.reset();
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Only queues the keys, so the full script has to be added before the command that reads it is
  // called.
  void Keys(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
      backend_.Add(InputEvent::Key(RawKeyOfName(name)));
  }
  Session& s() { return *session_; }
  HeadlessBackend& backend() { return backend_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  HeadlessBackend backend_;
  FakeClock clock_;
  CapturedPrinter printer_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Session> session_;
};

}  // namespace ddz

#endif  // DDZ_BENCH_BENCH_MACHINE_H_
