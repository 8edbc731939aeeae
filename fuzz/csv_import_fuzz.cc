// A CSV file as --import reads it, checked and appended to a label
// catalogue, and the CSV writer read back; the first line of the input is
// a DOS wildcard tried on a few names.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "collection/command_context.h"
#include "collection/csv.h"
#include "collection/dos_wildcard.h"
#include "collection/import_labels.h"
#include "fuzz/scratch_directory.h"
#include "os/runtime_error.h"
#include "os/testing/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = bytes.find('\n');
  const std::string_view pattern = bytes.substr(0, line_end);
  const std::string_view csv = line_end == std::string_view::npos
                                   ? std::string_view()
                                   : bytes.substr(line_end + 1);
  const ddz::DosWildcard wildcard(pattern);
  for (const char* name : {"WORD", "", "ABCDEFGH", "A B"})
    wildcard.Matches(name, "EXE");

  // What the writer writes, the reader reads back the same.
  const ddz::CsvTable table = ddz::ReadCsv(csv);
  for (const ddz::CsvRow& row : table.rows) {
    const ddz::CsvTable again = ddz::ReadCsv(ddz::CsvRecord(row.fields));
    if (!again.error.empty() || again.rows.size() != 1 ||
        again.rows[0].fields != row.fields)
      __builtin_trap();
  }

  const ddz::fuzz::ScratchDirectory& scratch = ddz::fuzz::Scratch();
  scratch.Clear();
  scratch.Write("rows.csv", csv);
  ddz::DosFiles files = scratch.Files();
  std::ostringstream out;
  std::ostringstream err;
  ddz::FakeClock clock;  // the import does not wait for anything
  const ddz::CommandContext context{
      files, out, err,
      [](const ddz::RuntimeError& error) { return std::string(error.what()); },
      clock};
  try {
    ddz::ImportLabels(context, "rows.csv", "FUZZ.ETT");
  } catch (const ddz::RuntimeError&) {
    // A file error: the command line reports it.
  }
  return 0;
}
