// The preview's own files through the file seam, under the fault loop: the
// printer-state file and a PDF are replaced whole or not at all, a failure
// is reported; the job's input is read through the seam; lp is started
// through the process seam.
#include "preview/host_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "os/files/dos_files.h"
#include "os/testing/faulty_host_fs.h"
#include "os/testing/scripted_processes.h"
#include "preview/escp_reader.h"
#include "preview/glyph_font.h"
#include "preview/pdf_output.h"
#include "preview/printer_state_file.h"
#include "preview/tests/temp_dir_test_base.h"
#include "support/fault_loop.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

class HostOutputTest : public TempDirTest {
 protected:
  // The names in dir_ other than those given.
  std::vector<std::string> Others(const std::vector<std::string>& known) {
    std::vector<std::string> others;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_directory() &&
          std::find(known.begin(), known.end(), name) == known.end()) {
        others.push_back(name);
      }
    }
    return others;
  }
};

// Each host call failing in turn, a crash at each, each write torn: the
// state file holds the old state or the new one, and a save reported as
// failed has left the old one and no temporary file.
TEST_F(HostOutputTest, TheStateFileIsReplacedWholeOrNotAtAll) {
  escp::PrinterState old_state;
  old_state.style = escp::Style::kEmphasized;
  old_state.tabs = {8, 16};
  escp::PrinterState new_state;
  new_state.style = escp::Style::kNlq | escp::Style::kItalic;
  new_state.x = 120;
  new_state.line_open = true;
  for (const char* where : {"state", "new/sub/state"}) {
    SCOPED_TRACE(where);
    const fs::path path = dir_ / where;
    ASSERT_TRUE(SavePrinterState(path.string(), new_state));
    const std::string new_bytes = Get(path);
    const bool file_there = fs::path(where).parent_path().empty();
    std::string old_bytes;
    if (file_there) {
      ASSERT_TRUE(SavePrinterState(path.string(), old_state));
      old_bytes = Get(path);
    }
    DosFiles files(dir_, DriveMap{});
    bool saved = false;
    ForEachFault(
        files,
        [&] {
          fs::remove_all(dir_ / "new");
          if (file_there) Put(path, old_bytes);
        },
        [&] {
          saved = SavePrinterState(path.string(), new_state, files.Host());
        },
        [&](const FaultCase& c) {
          const std::string now = fs::exists(path) ? Get(path) : "";
          if (c.crash || c.power_lost_after) {
            EXPECT_TRUE(IsOneOf(now, {old_bytes, new_bytes}));
            return;
          }
          EXPECT_EQ(now, saved ? new_bytes : old_bytes);
          EXPECT_EQ(Others({"state"}), std::vector<std::string>{});
          EXPECT_EQ(LoadPrinterState(path.string(), files.Host()),
                    saved        ? new_state
                    : file_there ? old_state
                                 : escp::PrinterState{});
        });
  }
}

TEST_F(HostOutputTest, AStateFileThatCannotBeReadIsAPrinterSwitchedOn) {
  const fs::path path = dir_ / "state";
  escp::PrinterState state;
  state.style = escp::Style::kEmphasized;
  ASSERT_TRUE(SavePrinterState(path.string(), state));
  EXPECT_EQ(LoadPrinterState(path.string()), state);
  FaultyHostFs host;
  for (int call = 1; call <= 3; ++call) {  // open, look, read
    SCOPED_TRACE(call);
    host.Reset();
    host.FailCall(call, EIO);
    EXPECT_EQ(LoadPrinterState(path.string(), host), escp::PrinterState{});
    EXPECT_TRUE(host.fault_hit());
  }
  Put(path, "dororedidiz-preview-state 1\n1 0 0");  // cut short
  EXPECT_EQ(LoadPrinterState(path.string()), escp::PrinterState{});
}

class PdfHostTest : public HostOutputTest {
 protected:
  PdfHostTest() {
    escp::PrinterState state;
    doc_ = escp::ReadEscp("\033EDiskette 1\r\nDiskette 2\r\n\f",
                          PageGeometry{}.Paper(), state);
    job_.pages = &doc_.pages;
  }
  // A whole PDF as cairo ends one.
  static bool IsWholePdf(const std::string& bytes) {
    return bytes.starts_with("%PDF-") &&
           bytes.find("%%EOF", bytes.size() - 8) != std::string::npos;
  }
  escp::Document doc_;
  PdfJob job_;
};

// The PDF is written to a temporary file beside it and published by a
// rename: each failing host call leaves the old file and no temporary file
// and is reported; a crash leaves the old file or the whole new one.
TEST_F(PdfHostTest, APdfIsPublishedWholeOrNotAtAllAndAFailureReported) {
  const fs::path path = dir_ / "labels.pdf";
  const std::string old_bytes = "an earlier PDF";
  DosFiles files(dir_, DriveMap{});
  PdfResult result;
  ForEachFault(
      files, [&] { Put(path, old_bytes); },
      [&] { result = WritePdf(path.string(), job_, files.Host()); },
      [&](const FaultCase& c) {
        const std::string now = Get(path);
        if (c.crash || c.power_lost_after) {
          EXPECT_TRUE(now == old_bytes || IsWholePdf(now)) << now.size();
          return;
        }
        EXPECT_EQ(Others({"labels.pdf"}), std::vector<std::string>{});
        if (result.error.empty()) {
          EXPECT_TRUE(IsWholePdf(now));
        } else {
          EXPECT_EQ(now, old_bytes);
          EXPECT_EQ(result.status, 1);
          EXPECT_NE(result.error.find(path.string()), std::string::npos)
              << result.error;
        }
      });
}

TEST_F(PdfHostTest, ANewPdfIsReadableLikeAnyFileTheUserMakes) {
  const fs::path path = dir_ / "new.pdf";
  const mode_t mask = ::umask(027);
  const PdfResult result = WritePdf(path.string(), job_);
  ::umask(mask);
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read |
                                                fs::perms::owner_write |
                                                fs::perms::group_read);
  EXPECT_TRUE(IsWholePdf(Get(path)));
}

TEST_F(HostOutputTest, TheInputIsReadThroughTheFileSeam) {
  const std::string job(100000, 'j');
  Put(dir_ / "job.prn", job);
  FaultyHostFs host;
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(host, dir_ / "job.prn", bytes), 0);
  EXPECT_EQ(bytes, job);
  const int calls = host.calls();
  // Up to the close: a failed one would leave the descriptor open.
  for (int call = 1; call < calls; ++call) {
    SCOPED_TRACE(call);
    host.Reset();
    host.FailCall(call, EIO);
    bytes.clear();
    EXPECT_EQ(ReadWholeFile(host, dir_ / "job.prn", bytes), EIO);
  }
  EXPECT_EQ(ReadWholeFile(host, dir_, bytes), EISDIR);
  EXPECT_EQ(ReadWholeFile(host, dir_ / "missing", bytes), ENOENT);
  // A pipe (as process substitution gives one) is read in order.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "\033@job", 5), 5);
  ::close(fds[1]);
  bytes.clear();
  EXPECT_EQ(
      ReadWholeFile(host, "/proc/self/fd/" + std::to_string(fds[0]), bytes), 0);
  EXPECT_EQ(bytes, "\033@job");
  ::close(fds[0]);
}

// lp gets the whole PDF on its standard input; a start that fails, a pipe
// it stops reading and its failure are the job's, each with its message.
TEST_F(PdfHostTest, LpIsStartedThroughTheProcessSeam) {
  using Script = ScriptedProcesses::PipedScript;
  struct Case {
    Script script;
    const char* error;  // "" when the job is printed
  };
  for (const Case& c :
       {Case{{}, ""},
        Case{{.start_error = ENOENT}, "lp nicht gefunden (Paket cups-client)"},
        Case{{.start_error = EAGAIN}, "lp kann nicht gestartet werden"},
        Case{{.takes = 100}, "Schreibfehler"},
        Case{{.exit_code = 1}, "lp hat den Druck nicht angenommen"}}) {
    SCOPED_TRACE(c.error);
    ScriptedProcesses processes;
    processes.AnswerPiped("lp", c.script);
    const PdfResult result = PrintPdfWithLp(job_, processes);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.status, *c.error == '\0' ? 0 : 1);
    ASSERT_EQ(processes.piped_runs().size(), 1u);
    const auto& run = *processes.piped_runs()[0];
    EXPECT_EQ(run.argv, std::vector<std::string>{"lp"});
    EXPECT_FALSE(run.quiet);  // lp's own messages reach the user
    if (*c.error == '\0') {
      EXPECT_TRUE(IsWholePdf(run.received));
    }
    if (c.script.start_error == 0) {
      EXPECT_TRUE(run.input_closed);
      EXPECT_TRUE(run.collected);
    }
  }
}

// The font file is read through the file seam; a font that cannot be read
// is no font.
TEST(GlyphFontSeamTest, TheFontIsReadThroughTheFileSeam) {
  const std::string path = FindMonospaceFont();
  ASSERT_FALSE(path.empty());
  FaultyHostFs host;
  EXPECT_TRUE(GlyphFont(path, host).Ok());
  const int calls = host.calls();
  EXPECT_GE(calls, 3);  // open, reads, close
  for (int call = 1; call < calls; ++call) {
    SCOPED_TRACE(call);
    host.Reset();
    host.FailCall(call, EIO);
    EXPECT_FALSE(GlyphFont(path, host).Ok());
  }
}

}  // namespace
}  // namespace ddz::preview
