// The help file: its lines read as the help viewer reads them, and the page
// of a context taken from them. The first line of the input names the
// context.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/help.h"
#include "fuzz/scratch_directory.h"
#include "os/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = bytes.find('\n');
  const std::string context(bytes.substr(0, line_end));
  const ddz::fuzz::ScratchDirectory& scratch = ddz::fuzz::Scratch();
  scratch.Clear();
  scratch.Write("HILFED.ata", line_end == std::string_view::npos
                                  ? std::string_view()
                                  : bytes.substr(line_end + 1));
  const ddz::DosFiles files = scratch.Files();
  try {
    ddz::HelpLines(files.ReadDataFileLines("HILFED.ata"), context);
  } catch (const ddz::RuntimeError&) {
    // A page of more than 20 lines: the program's error handler reports it.
  }
  return 0;
}
