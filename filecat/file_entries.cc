/*
 * Converts between catalogue files, lists of entries and the fixed table the screens use. Reading
 * keeps each entry at its own length, while rewriting and filling the table bring it to 50 columns
 * through SlotText. The limit of 150 is checked on reading and again on filling the table.
 */
#include "filecat/file_entries.h"

#include "os/files/text_items.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

// The temporary file of a rewrite, put in the catalogue's place at the end.
constexpr std::string_view kRewriteTemp = "KATALOG.TMP";
// Slot 0 stays blank, so entry k sits in slot k and the last index is 150.
constexpr std::size_t kTableSlots = kMaxFileEntries + 1;

}  // namespace

std::string SlotText(std::string_view entry) {
  std::string slot(entry.substr(0, kEntryWidth));
  slot.resize(kEntryWidth, ' ');
  return slot;
}

std::vector<std::string> ReadFileEntries(const DosFiles& files,
                                         std::string_view name) {
  const std::string bytes = files.ReadAll(name);
  const std::vector<std::string_view> views = FileEntryViews(bytes, name);
  // Copies the views into strings, because bytes ends with this function.
  return {views.begin(), views.end()};
}

std::vector<std::string_view> FileEntryViews(std::string_view bytes,
                                             std::string_view name) {
  std::vector<std::string_view> entries = TextItemViews(bytes);
  if (entries.size() > kMaxFileEntries) {
    throw RuntimeError(err::kSubscriptOutOfRange, std::string(name));
  }
  return entries;
}

void RewriteFileEntries(DosFiles& files, std::string_view name,
                        const std::vector<std::string>& entries) {
  std::string bytes;
  // Each line takes 52 bytes: 50 columns and CR LF.
  bytes.reserve(entries.size() * (kEntryWidth + 2));
  for (const std::string& entry : entries) bytes += SlotText(entry) + "\r\n";
  AtomicRewrite rewrite = files.Rewrite(name, kRewriteTemp);
  rewrite.Write(bytes);
  rewrite.Commit();
}

void FillTable(FileEntryTable& table, const std::vector<std::string>& entries) {
  // Checked before the assign, so a list that is too long leaves the table unchanged.
  if (entries.size() > kMaxFileEntries) {
    throw RuntimeError(err::kSubscriptOutOfRange, "file entry table");
  }
  table.assign(kTableSlots, SlotText(""));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    table[k + 1] = SlotText(entries[k]);
  }
}

TableEmptier::~TableEmptier() { table_.assign(kTableSlots, SlotText("")); }

}  // namespace ddz
