// File name patterns as DOS reads them: "*" and "?" in an 8.3 name, letters
// without regard to case.
#ifndef DDZ_COLLECTION_DOS_WILDCARD_H_
#define DDZ_COLLECTION_DOS_WILDCARD_H_

#include <string>
#include <string_view>

namespace ddz {

// A pattern such as "WORD*.EXE", "*.BAS" or "PROG?.*" (CP437). The part
// before the last full stop is matched against a file's name, the part
// after it against its extension, each filled with blanks to 8 and 3
// characters the way DOS keeps them: "?" stands for any character or for
// none at the end, "*" fills the rest of its part with "?" (what follows it
// in that part is ignored, as DOS ignores it). A pattern without a full
// stop takes every extension, as the DOS directory command reads it. Only
// a to z compare without regard to case.
class DosWildcard {
 public:
  explicit DosWildcard(std::string_view pattern);

  // Whether a file of this name and extension (without the full stop;
  // blanks at their ends do not count) matches.
  bool Matches(std::string_view name, std::string_view extension) const;

 private:
  std::string name_mask_;       // 8 characters
  std::string extension_mask_;  // 3 characters
};

}  // namespace ddz

#endif  // DDZ_COLLECTION_DOS_WILDCARD_H_
