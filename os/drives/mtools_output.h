// What the mtools commands print, taken apart in one place. mdir prints,
// with the environment the program gives it:
//
//    Volume in drive : is WORD55
//    Volume Serial Number is 784C-6F1F
//   Directory for ::/SUB
//
//   readme   txt         5 2026-12-23  19:27
//   EINLAN~1 TEX         1 1994-03-15   9:05  Ein langer Name.text
//   SUB          <DIR>     1994-03-15   9:05
//           3 files                   6 bytes
//                             1 406 976 bytes free
//
// ("No files" in place of the entries of an empty directory).
#ifndef DDZ_OS_DRIVES_MTOOLS_OUTPUT_H_
#define DDZ_OS_DRIVES_MTOOLS_OUTPUT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ddz {

struct ImageEntry {
  std::string name;  // CP437 8.3 name in capitals: "NAME.EXT" or "NAME"
  bool is_directory = false;
  std::uintmax_t size = 0;
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0;
};

struct ImageListing {
  std::string volume_label;         // CP437, empty when the diskette has none
                                    // (mdir's "(abbr=...)" left out)
  bool in_subdirectory = false;     // the listing had "." and ".." entries
  std::vector<ImageEntry> entries;  // in mdir's order, without "." and ".."
  std::uintmax_t free_bytes = 0;
};

// The listing in mdir's UTF-8 output, or nothing when the output is not a
// whole listing (no directory line or no free-space line).
std::optional<ImageListing> ParseMdirListing(std::string_view output);

// What a failed mtools command said on its standard error, as the run-time
// error the program reports: a missing file is 53, a write-protected
// diskette (or a device that refuses writes) 70, anything else (not a FAT
// file system, unreadable) not ready.
int ErrorOfMtoolsMessage(std::string_view message);

}  // namespace ddz

#endif  // DDZ_OS_DRIVES_MTOOLS_OUTPUT_H_
