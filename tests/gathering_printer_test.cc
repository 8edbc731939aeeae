// A printout's bytes are gathered into blocks and go out whenever the user
// could see or stop the printout: before a wait, before a look at a key
// that has arrived, at the end of the job.
#include "os/printer/gathering_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "labels/label_output.h"
#include "os/cp437.h"
#include "os/files/dos_files.h"
#include "os/machine.h"
#include "os/printer/print_job.h"
#include "os/printer/printer_channel.h"
#include "os/runtime_error.h"
#include "os/testing/captured_printer.h"
#include "os/testing/headless.h"
#include "ui/input.h"

namespace ddz {
namespace {

using namespace std::string_literals;

class GatheringTest : public ::testing::Test {
 public:
  GatheringTest()
      : machine_(backend_, clock_, DosFiles("/nonexistent", DriveMap()),
                 captured_) {
    captured_.gather_limit = kLimit;
  }
  static constexpr std::size_t kLimit = 64 * 1024;

  HeadlessBackend backend_;
  FakeClock clock_;
  CapturedPrinter captured_;
  Machine machine_;
};

// The position just behind the n-th CR LF of bytes.
std::size_t BehindLineEnd(const std::string& bytes, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = bytes.find("\r\n", at);
    if (at == std::string::npos) return at;
    at += 2;
  }
  return at;
}

TEST_F(GatheringTest, EscAfterLineThreeFindsLinesOneToThreeSent) {
  const PrintGeometry geometry = PrintGeometryOf(10.4f, 4.4f, 0.0f);
  const std::vector<std::string> lines = {"eins", "zwei", "drei", "vier",
                                          "fünf"_cp};
  const LabelRunSettings run{LabelFrame::kSingle, false,
                             SelectPrinterCodes("NEC P20")};
  LineStyleTable styles;
  // The whole label straight to a printer, for the bytes of its lines.
  CapturedPrinter whole;
  {
    PrintJob job(whole);
    bool line_open = false;
    ASSERT_TRUE(PrintOneLabel(job, geometry, lines, styles, 1, run, line_open,
                              [] { return false; }));
    job.Finish();
  }
  // The top frame line and lines 1 to 3.
  const std::size_t end = BehindLineEnd(whole.bytes, 4);
  ASSERT_NE(end, std::string::npos);
  const std::string first_three = whole.bytes.substr(0, end);

  PrintJob job(machine_.printer());
  bool line_open = false;
  int looks = 0;
  std::string sent_at_line_two;
  std::string sent_at_esc;
  const bool done =
      PrintOneLabel(job, geometry, lines, styles, 1, run, line_open, [&] {
        ++looks;
        if (looks == 2) sent_at_line_two = captured_.bytes;
        if (looks == 3) backend_.Add(InputEvent::Key(std::string(key::kEsc)));
        const bool esc = machine_.InKey() == key::kEsc;
        if (esc) sent_at_esc = captured_.bytes;
        return esc;
      });
  job.Stop();
  EXPECT_FALSE(done);
  EXPECT_EQ(looks, 3);
  // No key had arrived at line 2: nothing went out line by line.
  EXPECT_EQ(sent_at_line_two, "");
  EXPECT_EQ(sent_at_esc, first_three);
  const std::string switch_offs =
      "\x1B\x48\x1B\x46\x1B\x71\x00\x1C\x56\x00\x12"s;
  EXPECT_EQ(captured_.bytes, first_three + switch_offs);
  EXPECT_EQ(captured_.jobs_stopped, 1);
}

TEST_F(GatheringTest, GatheredBytesGoOutBeforeTheUserCanActOnThem) {
  struct Case {
    const char* what;
    std::function<void(GatheringTest&)> act;
  };
  const Case cases[] = {
      {"a wait for a key",
       [](GatheringTest& t) {
         t.backend_.Add(InputEvent::Key("a"), /*at_wait_only=*/true);
         t.machine_.WaitForKey();
       }},
      {"a pause", [](GatheringTest& t) { t.machine_.Sleep(1); }},
      {"a key that has arrived",
       [](GatheringTest& t) {
         t.backend_.Add(InputEvent::Key("a"));
         EXPECT_EQ(t.machine_.InKey(), "a");
       }},
      {"the end of the job",
       [](GatheringTest& t) { t.machine_.printer().EndJob(); }},
      {"a stop", [](GatheringTest& t) { t.machine_.printer().StopJob(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    captured_.bytes.clear();
    machine_.printer().Write("Zeile\r\n");
    EXPECT_EQ(machine_.InKey(), "");  // nothing typed: nothing need go out
    EXPECT_EQ(captured_.bytes, "");
    c.act(*this);
    EXPECT_EQ(captured_.bytes, "Zeile\r\n");
  }
}

TEST_F(GatheringTest, AFullBlockGoesOutAtOnce) {
  const std::string line(1000, 'x');
  std::size_t written = 0;
  while (captured_.bytes.empty()) {
    machine_.printer().Write(line);
    written += line.size();
    ASSERT_LT(written, kLimit + line.size());
  }
  EXPECT_EQ(captured_.bytes.size(), written);
}

TEST_F(GatheringTest, ADestinationThatMayWaitGetsEveryWriteAtOnce) {
  captured_.gather_limit = 0;
  machine_.printer().Write("Zeile 1\r\n");
  EXPECT_EQ(captured_.bytes, "Zeile 1\r\n");
  machine_.printer().EndJob();
  // The limit is the destination's at the start of each job.
  captured_.gather_limit = kLimit;
  machine_.printer().Write("Zeile 2\r\n");
  EXPECT_EQ(captured_.bytes, "Zeile 1\r\n");
  machine_.printer().EndJob();
  EXPECT_EQ(captured_.bytes, "Zeile 1\r\nZeile 2\r\n");
}

TEST(PathPrinterGatherTest, OnlyAFileIsGatheredInFront) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("ddz-gather-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_GT(PathPrinter(dir / "LPT1.PRN").GatherLimit(), 0u);
  EXPECT_EQ(PathPrinter(fifo).GatherLimit(), 0u);
  EXPECT_EQ(PathPrinter("/dev/null").GatherLimit(), 0u);  // a device
  std::filesystem::remove_all(dir);
}

TEST(PipePrinterGatherTest, ABlockFitsTheRoomLeftInThePipe) {
  // The command reads nothing for a second: what is written stays in the
  // pipe meanwhile.
  PipePrinter printer("sleep 1; cat >/dev/null");
  EXPECT_EQ(printer.GatherLimit(), 4096u);  // before the job starts
  printer.Write("x");
  EXPECT_EQ(printer.GatherLimit(), 32u * 1024);  // an empty pipe
  printer.Write(std::string(40 * 1024, 'x'));
  EXPECT_EQ(printer.GatherLimit(), 16u * 1024 - 1);
  printer.Write(std::string(16 * 1024, 'x'));
  EXPECT_EQ(printer.GatherLimit(), 4096u);  // a pipe that is nearly full
  printer.EndJob();
}

TEST_F(GatheringTest, ABlockSentAsksTheDestinationForTheNextBlocksSize) {
  captured_.gather_limit = 10;
  machine_.printer().Write("01234");  // the job starts with blocks of 10
  captured_.gather_limit = 20;
  machine_.printer().Write("56789");
  EXPECT_EQ(captured_.bytes, "0123456789");
  machine_.printer().Write("0123456789");
  EXPECT_EQ(captured_.bytes.size(), 10u);  // the next block is 20 bytes
  machine_.printer().Write("0123456789");
  EXPECT_EQ(captured_.bytes.size(), 30u);
  machine_.printer().EndJob();
}

TEST_F(GatheringTest, AFailedSendStillEndsTheJobAndIsReported) {
  captured_.fail_with_error = err::kDeviceTimeout;
  PrintJob job(machine_.printer());
  job.Line("Zeile");
  try {
    job.Finish();
    ADD_FAILURE() << "the failure of the send was not reported";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), err::kDeviceTimeout);
  }
  EXPECT_EQ(captured_.jobs_ended, 1);
  // The bytes that failed are not offered again by the next job.
  captured_.fail_with_error = 0;
  machine_.printer().EndJob();
  EXPECT_EQ(captured_.bytes, "");
}

}  // namespace
}  // namespace ddz
