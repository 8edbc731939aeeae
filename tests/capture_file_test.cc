// A capture file under the fault loop: printouts appended to a file through
// the file seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "os/files/dos_files.h"
#include "os/printer/printer_channel.h"
#include "os/runtime_error.h"
#include "support/fault_loop.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each host call failing in turn: the file holds the earlier printouts and
// the whole job, or (the job reported as a device fault) the earlier
// printouts alone, never part of the job, which would run into the next
// one. A crash at each call, or a write torn, never harms the earlier
// printouts. The job is not synced: a printout that was reported done may
// be lost with the power, as with any file written without a sync.
TEST(CaptureFileTest, AJobIsAppendedWholeOrAFailureLeavesTheFileAsItWas) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("ddz-capture-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  const fs::path file = dir / "LPT1.PRN";
  const std::string line_one = "\033@\033E Diskette 1\r\n";
  const std::string line_two(5000, 'x');
  const std::string job = line_one + line_two + "\f";
  for (const std::string old_bytes : {"", "earlier job\r\n\f"}) {
    SCOPED_TRACE(old_bytes.empty() ? "new file" : "file with a printout");
    DosFiles files(dir, DriveMap{});
    bool all_sent = false;  // the job's last write returned
    ForEachFault(
        files,
        [&] {
          fs::remove(file);
          if (!old_bytes.empty()) {
            std::ofstream(file, std::ios::binary) << old_bytes;
          }
        },
        [&] {
          all_sent = false;
          PathPrinter printer(file, kPrinterTimeout, files.Host());
          printer.Write(line_one);
          printer.Write(line_two);
          printer.Write("\f");
          all_sent = true;
          printer.EndJob();
        },
        [&](const FaultCase& c) {
          const std::string now = Read(file);
          if (c.torn) {
            EXPECT_EQ(now.substr(0, old_bytes.size()), old_bytes);
          } else if (c.error != 0 && !all_sent) {
            EXPECT_TRUE(IsOneOf(now, {old_bytes}));
          } else if (c.crash || c.power_lost_after || c.error != 0) {
            // A failing close comes when every byte is in the file.
            EXPECT_TRUE(IsOneOf(now, {old_bytes, old_bytes + job}));
          } else {
            EXPECT_EQ(now, old_bytes + job);
          }
        },
        ENOSPC, err::kDeviceFault);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ddz
