// What "Dateien Suchen" looks for: the beginning of a file name, disk name
// or extension, or a file size equal to, below or above a number.
#ifndef DDZ_FILECAT_SEARCH_CRITERION_H_
#define DDZ_FILECAT_SEARCH_CRITERION_H_

#include <optional>
#include <string>
#include <string_view>

namespace ddz {

enum class SearchKind { kFileName, kIdent, kExtension, kSize };

// The longest input each kind accepts.
int MaxSearchInput(SearchKind kind);

struct SearchCriterion {
  SearchKind kind = SearchKind::kFileName;
  std::string text;  // as typed (the size without its blanks)
  // The size criterion: the comparison and the number Q.
  enum class Mode { kEqual, kLess, kGreater } mode = Mode::kEqual;
  long long query = 0;
  // A number too large for any whole number (">1e99"): it finds nothing.
  bool query_out_of_range = false;
};

// The criterion for an accepted input: "<" and ">" in front of a size
// choose the comparison, the rest is the number.
SearchCriterion MakeCriterion(SearchKind kind, const std::string& input);

// The text a printout of the found entries names in its title: the input,
// for a size with a blank before and after it.
std::string SearchTitleText(const SearchCriterion& criterion);

// Whether an entry, as read from the file, fits. Text kinds compare the
// entry's field from its first column, as many columns as the input has,
// without regard to the case of a to z (the input is a prefix; an entry
// too short for it does not fit). A size compares the whole number that
// begins in the size field, however many columns it takes; a subdirectory
// has none and never fits, nor does a number out of range.
bool Matches(const SearchCriterion& criterion, std::string_view entry);

// The numeric value of a text: the number it begins with after leading
// blanks (sign, digits, decimal point, exponent; blanks between them are
// skipped), rounded half to even; nothing when it begins with no number
// or with one that no whole number holds (1e99).
std::optional<long long> NumericValue(std::string_view text);

}  // namespace ddz

#endif  // DDZ_FILECAT_SEARCH_CRITERION_H_
