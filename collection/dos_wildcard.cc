/*
 * Matches file names against a DOS pattern. The constructor turns the pattern into two masks of
 * fixed width once, and Matches compares both position by position, a name shorter than its mask
 * counting as filled with blanks.
 */
#include "collection/dos_wildcard.h"

#include "os/cp437.h"

namespace ddz {
namespace {

// One part of a pattern in the fixed width DOS compares.
std::string Mask(std::string_view part, std::size_t width) {
  std::string mask;
  for (char c : part) {
    if (mask.size() == width) break;
    if (c == '*') {
      mask.resize(width, '?');
      break;
    }
    mask += ToUpperAZ(c);
  }
  mask.resize(width, ' ');
  return mask;
}

bool PartMatches(const std::string& mask, std::string_view part) {
  // For an all-blank part npos + 1 wraps to 0, which is the size wanted.
  const std::size_t size = part.find_last_not_of(' ') + 1;
  if (size > mask.size()) return false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '?') continue;
    if (mask[i] != (i < size ? ToUpperAZ(part[i]) : ' ')) return false;
  }
  return true;
}

}  // namespace

DosWildcard::DosWildcard(std::string_view pattern) {
  const auto dot = pattern.rfind('.');
  if (dot == std::string_view::npos) {
    name_mask_ = Mask(pattern, 8);
    extension_mask_ = "???";
  } else {
    name_mask_ = Mask(pattern.substr(0, dot), 8);
    extension_mask_ = Mask(pattern.substr(dot + 1), 3);
  }
}

bool DosWildcard::Matches(std::string_view name,
                          std::string_view extension) const {
  return PartMatches(extension_mask_, extension) &&
         PartMatches(name_mask_, name);
}

}  // namespace ddz
