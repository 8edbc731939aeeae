#include "filecat/entry_sort.h"

#include <algorithm>
#include <utility>

#include "filecat/file_entries.h"
#include "os/cp437.h"

namespace ddz {
namespace {

// Unsigned byte order, so that codes 128 to 255 (umlauts) sort last.
bool KeyLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
}

struct Range {
  int left;
  int right;
};

}  // namespace

std::string SortKey(const std::string& slot) {
  return ToUpperAZ(SlotText(slot));
}

void SortEntrySlots(std::vector<std::string>& slots, int n) {
  if (n < 2) return;
  // The downward scan may look one slot below its range, down to slot 0.
  // Slot 0 holds no entry and its key is lower than every entry's, so the
  // scan stops there even for an entry that begins with a control code.
  auto key = [&slots](int k) {
    return k == 0 ? std::string{}
                  : SortKey(slots.at(static_cast<std::size_t>(k)));
  };
  std::vector<Range> stack = {{1, n}};
  while (!stack.empty()) {
    auto [left, right] = stack.back();
    stack.pop_back();
    while (left < right) {
      int i = left;
      int j = right;
      const std::string pivot = key((left + right) / 2);
      for (;;) {
        while (KeyLess(key(i), pivot)) ++i;
        while (KeyLess(pivot, key(j))) --j;
        if (j < i) break;
        std::swap(slots.at(static_cast<std::size_t>(i)),
                  slots.at(static_cast<std::size_t>(j)));
        ++i;
        --j;
      }
      // The longer part waits on the stack; the shorter is sorted next.
      if (j - left >= right - i) {
        if (left < j) stack.push_back({left, j});
        left = i;
      } else {
        if (i < right) stack.push_back({i, right});
        right = j;
      }
    }
  }
}

}  // namespace ddz
