#include "os/files/text_items.h"

namespace ddz {
namespace {

bool EndsItem(char c) { return c == ',' || c == '\r' || c == '\n'; }

}  // namespace

std::string TextItemReader::Next() {
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  std::string item;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    const std::size_t close = bytes_.find('"', pos_ + 1);
    const std::size_t end =
        close == std::string_view::npos ? bytes_.size() : close;
    item = bytes_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = close == std::string_view::npos ? bytes_.size() : close + 1;
    // What stands between the closing quote and the item's end is dropped.
    while (pos_ < bytes_.size() && !EndsItem(bytes_[pos_])) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && !EndsItem(bytes_[pos_])) ++pos_;
    item = bytes_.substr(start, pos_ - start);
    item.erase(item.find_last_not_of(' ') + 1);
  }
  if (pos_ < bytes_.size()) {
    const char end = bytes_[pos_++];
    // CR LF ends a line as one; a lone LF (a file written on the host) too.
    if (end == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }
  return item;
}

std::vector<std::string> ReadTextItems(std::string_view bytes) {
  std::vector<std::string> items;
  TextItemReader reader(bytes);
  while (!reader.AtEnd()) items.push_back(reader.Next());
  return items;
}

}  // namespace ddz
