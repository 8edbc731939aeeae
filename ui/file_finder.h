// The directory search of the selection screens: the subdirectories and the
// files of one extension in a DOS directory, as DOS's find first / find next
// returns them.
#ifndef DDZ_UI_FILE_FINDER_H_
#define DDZ_UI_FILE_FINDER_H_

#include <string>
#include <string_view>
#include <vector>

#include "ui/session.h"

namespace ddz {

// Lists the directory path ("A:" the current directory of drive A, "A:\"
// its root, "C:\SUB", "SUB", "" the current directory). path receives a
// trailing backslash unless it is empty or ends in ":" or "\"; an empty
// extension becomes "*" (every file). files and dirs are filled from index
// 1 (the caller dimensions them; index 0 is unused) with 8.3 names in
// capitals in the order ListDirectory gives; inside a subdirectory dirs
// begins with "..". Entries beyond the counts are left as they were. A
// missing directory gives empty lists. Storing a name beyond a list's last
// entry is run-time error 9.
void FindFiles(Session& s, std::string& path, std::string& extension,
               std::vector<std::string>& files, int& file_count,
               std::vector<std::string>& dirs, int& dir_count);

// The subdirectories and files FindFiles lists, in its order and without
// a limit (no index 0): for screens that take the whole directory in one
// pass.
struct FoundFiles {
  std::vector<std::string> files;
  std::vector<std::string> dirs;
};
FoundFiles FindAllFiles(Session& s, std::string& path, std::string& extension);

// The part of text before its first byte 0, or without one the text
// without trailing blanks.
std::string TrimAtNul(std::string_view text);

}  // namespace ddz

#endif  // DDZ_UI_FILE_FINDER_H_
