#include "filecat/search_criterion.h"

#include <algorithm>
#include <cstdlib>

#include "os/cp437.h"
#include "ui/session.h"

namespace ddz {
namespace {

// Columns of the fields in an entry, counted from 1.
constexpr std::size_t kFileNameColumn = 10;
constexpr std::size_t kIdentColumn = 1;
constexpr std::size_t kExtensionColumn = 19;
constexpr std::size_t kSizeColumn = 22;

std::size_t StartColumn(SearchKind kind) {
  switch (kind) {
    case SearchKind::kFileName:
      return kFileNameColumn;
    case SearchKind::kIdent:
      return kIdentColumn;
    case SearchKind::kExtension:
      return kExtensionColumn;
    case SearchKind::kSize:
      break;
  }
  return kSizeColumn;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of a number without its blanks, up to the first character that
// cannot continue it, or "" when the text does not begin with a number.
std::string NumberPrefix(std::string_view text) {
  std::string number;
  bool digits = false;
  bool point = false;
  bool exponent = false;
  for (char c : text) {
    if (c == ' ') continue;
    const bool after_exponent =
        !number.empty() && (number.back() == 'E' || number.back() == 'e');
    if (IsDigit(c)) {
      digits = true;
    } else if (c == '.' && !point && !exponent) {
      point = true;
    } else if ((c == 'E' || c == 'e') && digits && !exponent) {
      exponent = true;
    } else if (!((c == '+' || c == '-') &&
                 (number.empty() || after_exponent))) {
      break;
    }
    number += c;
  }
  return digits ? number : std::string{};
}

}  // namespace

int MaxSearchInput(SearchKind kind) {
  switch (kind) {
    case SearchKind::kFileName:
    case SearchKind::kIdent:
      return 8;
    case SearchKind::kExtension:
      return 3;
    case SearchKind::kSize:
      break;
  }
  return 7;
}

namespace {

// The value of the number a text begins with, before rounding.
std::optional<double> NumberOf(std::string_view text) {
  const std::string number = NumberPrefix(text);
  if (number.empty()) return std::nullopt;
  return std::strtod(number.c_str(), nullptr);
}

// The nearest whole number, half to even; nothing beyond the range.
std::optional<long long> Whole(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value >= -kLimit && value < kLimit)) return std::nullopt;
  return RoundHalfEven(value);
}

// The size of an entry: the number in the size field from its first
// column on, read to its end, which lies behind the field when the size
// has more digits than the field has columns. It ends at the first blank,
// as the date follows it after blanks.
std::optional<long long> EntrySize(std::string_view entry) {
  if (entry.size() <= kSizeColumn - 1) return std::nullopt;
  std::string_view size = entry.substr(kSizeColumn - 1);
  size.remove_prefix(std::min(size.find_first_not_of(' '), size.size()));
  size = size.substr(0, size.find(' '));
  const std::optional<double> value = NumberOf(size);
  if (!value) return std::nullopt;
  return Whole(*value);
}

}  // namespace

std::optional<long long> NumericValue(std::string_view text) {
  const std::optional<double> value = NumberOf(text);
  if (!value) return std::nullopt;
  return Whole(*value);
}

SearchCriterion MakeCriterion(SearchKind kind, const std::string& input) {
  SearchCriterion criterion{.kind = kind, .text = input};
  if (kind != SearchKind::kSize) return criterion;
  std::string_view number = input;
  if (input.starts_with('<')) {
    criterion.mode = SearchCriterion::Mode::kLess;
    number.remove_prefix(1);
  } else if (input.starts_with('>')) {
    criterion.mode = SearchCriterion::Mode::kGreater;
    number.remove_prefix(1);
  }
  // A text that begins with no number is 0.
  if (const std::optional<double> value = NumberOf(number)) {
    const std::optional<long long> whole = Whole(*value);
    criterion.query = whole.value_or(0);
    criterion.query_out_of_range = !whole;
  }
  return criterion;
}

std::string SearchTitleText(const SearchCriterion& criterion) {
  if (criterion.kind == SearchKind::kSize) return " " + criterion.text + " ";
  return criterion.text;
}

bool Matches(const SearchCriterion& criterion, std::string_view entry) {
  const std::size_t start = StartColumn(criterion.kind) - 1;
  if (criterion.kind == SearchKind::kSize) {
    const std::optional<long long> size = EntrySize(entry);
    if (!size || criterion.query_out_of_range) return false;
    switch (criterion.mode) {
      case SearchCriterion::Mode::kEqual:
        return *size == criterion.query;
      case SearchCriterion::Mode::kLess:
        return *size < criterion.query;
      case SearchCriterion::Mode::kGreater:
        return *size > criterion.query;
    }
    return false;
  }
  const std::size_t length = criterion.text.size();
  if (entry.size() < start + length) return false;
  return ToUpperAZ(entry.substr(start, length)) == ToUpperAZ(criterion.text);
}

}  // namespace ddz
