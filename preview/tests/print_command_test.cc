// The preview as the program's printer: every print job through the pipe
// becomes its own pages, numbered on after the jobs before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os/printer/printer_channel.h"
#include "preview/tests/temp_dir_test_base.h"

namespace ddz::preview {
namespace {

class PrintCommandTest : public TempDirTest {};

TEST_F(PrintCommandTest, EachJobThroughThePipeAddsItsPages) {
  const std::filesystem::path pages = dir_ / "ausdrucke";
  PipePrinter printer("'" DDZ_PREVIEW_BINARY "' -o '" + pages.string() + "'");
  ASSERT_TRUE(printer.Ready());
  printer.Write("Etikett 1\r\n");
  printer.EndJob();
  printer.Write("Liste, Seite 1\f");
  printer.Write("Liste, Seite 2\r\n");
  printer.EndJob();
  for (const char* name : {"page-001.png", "page-002.png", "page-003.png"}) {
    EXPECT_EQ(Get(pages / name).substr(1, 3), "PNG") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(pages / "page-004.png"));
}

}  // namespace
}  // namespace ddz::preview
