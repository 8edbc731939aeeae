/*
 * Tests just two things, blanks and the length after the last full stop.
 */
#include "utilities/file_name_check.h"

namespace ddz {

bool IsAcceptedFileName(std::string_view name) {
  if (name.find(' ') != std::string_view::npos) return false;
  const auto dot = name.rfind('.');
  const std::string_view extension =
      dot == std::string_view::npos ? name : name.substr(dot + 1);
  // LETTER.TXT leaves TXT and passes; LETTER alone counts 6 and is refused.
  return extension.size() <= 3;
}

}  // namespace ddz
