// A text or path as one word of a POSIX shell command line: in single
// quotes, with every single quote inside written as '\''.
#ifndef DDZ_TESTS_SUPPORT_SHELL_QUOTE_H_
#define DDZ_TESTS_SUPPORT_SHELL_QUOTE_H_

#include <filesystem>
#include <string>

namespace ddz {

inline std::string Quoted(const std::filesystem::path& text) {
  std::string quoted = "'";
  for (char c : text.string())
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace ddz

#endif  // DDZ_TESTS_SUPPORT_SHELL_QUOTE_H_
