// Fixture pieces of the file-catalogue tests: entries as the read-in
// stores them and catalogue files made of them.
#ifndef DDZ_TESTS_FILECAT_TEST_UTIL_H_
#define DDZ_TESTS_FILECAT_TEST_UTIL_H_

#include <string>
#include <vector>

#include "support/screen_test.h"

namespace ddz {

// An entry: disk name, "/", then the listing line of a file (name,
// extension, size right-aligned in 9 columns, date and time).
inline std::string FileEntry(std::string disk, std::string name,
                             std::string ext, const std::string& size) {
  disk.resize(8, ' ');
  name.resize(8, ' ');
  ext.resize(3, ' ');
  return disk + "/" + name + " " + ext +
         std::string(size.size() < 9 ? 9 - size.size() : 0, ' ') + size +
         "  01.02.93  12:00";
}

inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The lines of a file as the rewrites write them: 50 columns and CR LF.
inline std::string SlotLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::string line : lines) {
    line.resize(50, ' ');
    bytes += line + "\r\n";
  }
  return bytes;
}

}  // namespace ddz

#endif  // DDZ_TESTS_FILECAT_TEST_UTIL_H_
