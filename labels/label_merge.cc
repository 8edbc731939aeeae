#include "labels/label_merge.h"

#include <algorithm>
#include <array>
#include <string>

#include "labels/label_field_editor.h"
#include "os/cp437.h"

namespace ddz {
namespace {

std::string DiskTypeValue(std::string_view type) {
  if (type == "1") return " 360KB";
  if (type == "2") return " 1.2MB";
  if (type == "3") return " 720KB";
  if (type == "4") return " 1,44MB";
  return std::string(type);
}

// The placeholder texts in the order of the record's fields, made once:
// every line of every label printed is matched against them.
const std::array<std::string, 12>& PlaceholderTexts() {
  static const std::array<std::string, 12> texts = [] {
    std::array<std::string, 12> made;
    for (std::size_t i = 0; i < made.size(); ++i)
      made[i] = PlaceholderText(Placeholders()[i].name);
    return made;
  }();
  return texts;
}

}  // namespace

std::string PlaceholderValue(std::string_view token,
                             const LabelRecord& record) {
  // The placeholders stand in the order of the record's fields.
  const auto& placeholders = PlaceholderTexts();
  for (std::size_t i = 0; i < placeholders.size(); ++i) {
    if (token != placeholders[i]) continue;
    const int field = static_cast<int>(i) + 1;
    const std::string& value = record.Get(field);
    if (field == label_field::kKommentar1) return value;
    if (field == label_field::kDiskTyp)
      return DiskTypeValue(WithoutTrailingBlanks(value));
    return WithoutTrailingBlanks(value);
  }
  return std::string(token);
}

std::optional<std::string> MergeLine(std::string_view line,
                                     const LabelRecord& record) {
  if (std::count(line.begin(), line.end(), '*') % 2 != 0) return std::nullopt;
  std::string merged;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = line.find('*', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = line.find('*', open + 1);
    merged += line.substr(at, open - at);
    merged += PlaceholderValue(line.substr(open, close - open + 1), record);
    at = close + 1;
  }
  merged += line.substr(at);
  return merged;
}

}  // namespace ddz
