#include "os/files/text_items.h"

#include <cstring>

namespace ddz {
namespace {

bool EndsItem(char c) { return c == ',' || c == '\r' || c == '\n'; }

// Where the item that starts at from ends (its comma or line end, or the
// end of the bytes). Lines are short, so the line feed is looked for in a
// window with memchr first, then the CR and the comma before it; without a
// line feed in the window the characters are looked at one by one.
std::size_t EndOfItem(std::string_view bytes, std::size_t from) {
  constexpr std::size_t kWindow = 512;
  const char* start = bytes.data() + from;
  const std::size_t rest = bytes.size() - from;
  const std::size_t window = rest < kWindow ? rest : kWindow;
  const void* lf = std::memchr(start, '\n', window);
  if (lf == nullptr && window < rest) {
    std::size_t pos = from;
    while (pos < bytes.size() && !EndsItem(bytes[pos])) ++pos;
    return pos;
  }
  std::size_t limit =
      lf == nullptr
          ? rest
          : static_cast<std::size_t>(static_cast<const char*>(lf) - start);
  for (const char stop : {'\r', ','}) {
    if (const void* found = std::memchr(start, stop, limit))
      limit = static_cast<std::size_t>(static_cast<const char*>(found) - start);
  }
  return from + limit;
}

}  // namespace

std::string_view TextItemReader::NextView() {
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  std::string_view item;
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
    pos_ = EndOfItem(bytes_, pos_);
    item = bytes_.substr(start, pos_ - start);
    item = item.substr(0, item.find_last_not_of(' ') + 1);
  }
  if (pos_ < bytes_.size()) {
    const char end = bytes_[pos_++];
    // CR LF ends a line as one; a lone LF (a file written on the host) too.
    if (end == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }
  return item;
}

std::string TextItemReader::Next() { return std::string(NextView()); }

std::vector<std::string> ReadTextItems(std::string_view bytes) {
  std::vector<std::string> items;
  TextItemReader reader(bytes);
  while (!reader.AtEnd()) items.emplace_back(reader.NextView());
  return items;
}

std::vector<std::string_view> TextItemViews(std::string_view bytes) {
  std::vector<std::string_view> items;
  items.reserve(bytes.size() / 48 + 1);  // a file catalogue's lines
  TextItemReader reader(bytes);
  while (!reader.AtEnd()) items.push_back(reader.NextView());
  return items;
}

}  // namespace ddz
