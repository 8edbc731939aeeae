// A label catalogue of any length and content: every record read, field by
// field, and merged into the placeholder lines of a label. The first line
// of the input is the label line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scratch_directory.h"
#include "labels/label_merge.h"
#include "os/runtime_error.h"
#include "records/catalogue_file.h"
#include "records/label_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = bytes.find('\n');
  const std::string_view line = bytes.substr(0, line_end);
  const ddz::fuzz::ScratchDirectory& scratch = ddz::fuzz::Scratch();
  scratch.Clear();
  scratch.Write("FUZZ.ETT", line_end == std::string_view::npos
                                ? std::string_view()
                                : bytes.substr(line_end + 1));
  ddz::DosFiles files = scratch.Files();
  try {
    ddz::CatalogueFile catalogue(files, "FUZZ.ETT",
                                 ddz::CatalogueFile::Access::kRead);
    for (int n = 1; n <= catalogue.RecordCount() + 1; ++n) {
      const ddz::LabelRecord record = catalogue.Read(n);
      for (int field = 1; field <= ddz::kLabelFieldCount; ++field)
        catalogue.FieldOf(n, field);
      ddz::MergeLine(line, record);
    }
    catalogue.Close();
  } catch (const ddz::RuntimeError&) {
    // The program's error handler reports these.
  }
  return 0;
}
