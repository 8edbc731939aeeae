// The label-definition files (sizes, content lines, print defaults) as a
// run left them or a user edited them, read as the label screens read them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/scratch_directory.h"
#include "labels/definition_files.h"
#include "labels/label_numbers.h"
#include "os/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider input(data, size);
  const ddz::fuzz::ScratchDirectory& scratch = ddz::fuzz::Scratch();
  scratch.Clear();
  scratch.Write(ddz::kLabelSizeFile, input.ConsumeRandomLengthString());
  scratch.Write(ddz::kLabelContentFile, input.ConsumeRandomLengthString());
  scratch.Write(ddz::kPrintDefaultsFile, input.ConsumeRemainingBytesAsString());
  ddz::DosFiles files = scratch.Files();
  try {
    ddz::LabelTable table(ddz::kLabelTableSize);
    std::vector<std::string> names;
    ddz::LoadLabelTable(files, table, names);
    for (const ddz::LabelSizeRecord& record : table) {
      const std::string name = record.Name();
      for (const std::string& line :
           ddz::ReadLabelLines(files, ddz::kLabelContentFile, name)) {
        ddz::ReadNumber(line);
      }
      const ddz::PrintDefaults defaults = ddz::ReadPrintDefaults(files, name);
      ddz::LineStyleTable styles;
      styles.Fill(defaults.styles);
      ddz::StoredLabelName(record.ToBytes());
    }
    // Start-up writes the built-in label into whatever was left.
    ddz::WriteBuiltInLabel(files);
  } catch (const ddz::RuntimeError&) {
    // The program's error handler reports these.
  }
  return 0;
}
