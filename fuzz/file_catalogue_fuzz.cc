// A file catalogue or directory listing as the program reads its text
// files: item by item, into the entry table, then searched by every kind of
// criterion. The first line of the input is the search text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filecat/file_entries.h"
#include "filecat/filecat_state.h"
#include "filecat/search_criterion.h"
#include "fuzz/scratch_directory.h"
#include "os/files/text_items.h"
#include "os/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = bytes.find('\n');
  const std::string query(bytes.substr(0, line_end));
  const std::string_view listing = line_end == std::string_view::npos
                                       ? std::string_view()
                                       : bytes.substr(line_end + 1);
  ddz::ReadTextItems(listing);

  const ddz::fuzz::ScratchDirectory& scratch = ddz::fuzz::Scratch();
  scratch.Clear();
  scratch.Write("FUZZ.KAT", listing);
  const ddz::DosFiles files = scratch.Files();
  try {
    const std::vector<std::string> entries =
        ddz::ReadFileEntries(files, "FUZZ.KAT");
    ddz::FileEntryTable table(ddz::kMaxFileEntries + 1);
    ddz::FillTable(table, entries);
    for (ddz::SearchKind kind :
         {ddz::SearchKind::kFileName, ddz::SearchKind::kIdent,
          ddz::SearchKind::kExtension, ddz::SearchKind::kSize}) {
      const std::string input =
          query.substr(0, static_cast<std::size_t>(ddz::MaxSearchInput(kind)));
      const ddz::SearchCriterion criterion = ddz::MakeCriterion(kind, input);
      ddz::SearchTitleText(criterion);
      for (const std::string& entry : entries) ddz::Matches(criterion, entry);
    }
  } catch (const ddz::RuntimeError&) {
    // A catalogue of more than 150 entries, or a number out of range: the
    // program's error handler reports these.
  }
  return 0;
}
