// The installed printer ("PRNST.INI") as any editor may have left it, and
// the control codes chosen for the model it names.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/scratch_directory.h"
#include "labels/definition_files.h"
#include "labels/printer_codes.h"
#include "os/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const ddz::fuzz::ScratchDirectory& scratch = ddz::fuzz::Scratch();
  scratch.Clear();
  scratch.Write(ddz::kPrinterFile,
                std::string_view(reinterpret_cast<const char*>(data), size));
  const ddz::DosFiles files = scratch.Files();
  try {
    const std::optional<std::string> model = ddz::InstalledPrinterModel(files);
    if (model) ddz::SelectPrinterCodes(*model);
  } catch (const ddz::RuntimeError&) {
    // The program's error handler reports these.
  }
  return 0;
}
