// The directory command of the built-in command interpreter: the listing of
// a mapped drive in the layout of the German DOS "dir" command, which the
// read-in and the envelope inserts take apart column by column.
#ifndef DDZ_OS_DIR_LISTING_H_
#define DDZ_OS_DIR_LISTING_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/files/dos_files.h"
#include "os/files/dos_names.h"

namespace ddz {

// One entry line: name in columns 1-8, a blank, the extension in 10-12, the
// size right-aligned in 13-21 (" <DIR>   " there for a subdirectory), two
// blanks, the date DD.MM.YY, two blanks and the time HH:MM (local time). A
// size of ten digits or more (1,000,000,000 bytes) follows the extension
// after one blank and pushes the date to the right.
std::string DirectoryEntryLine(const DosDirEntry& entry);

// The whole listing as CP437 lines without their line ends: an empty line,
// the volume line, the directory line, an empty line, the entries
// (subdirectories first, each group in the given order), and the closing
// line "n Datei(en)  m Bytes frei" with the count right-aligned in 9
// columns and the free bytes in the 10 after " Datei(en) " (at least two
// blanks before them), or "Datei nicht gefunden" when there is no entry. drive
// is shown in capitals; the volume line names the volume label, when there
// is one, with its commas as blanks (so that the header stays four items).
std::vector<std::string> DirectoryListingLines(
    char drive, std::vector<DosDirEntry> entries, std::uintmax_t free_bytes,
    std::string_view volume_label = {});

// Whether an item of a listing, read back without its leading blanks, is
// the closing line (the file count and free space, or the not-found
// message): a lower-case "e" in one of its columns 4 to 9, where the
// capitals of the entry lines never put one.
bool IsClosingLine(std::string_view item);

// The listing of the root directory of a drive, or nothing when the drive
// is not ready (no directory or diskette image there, or one that cannot be
// read).
std::optional<std::vector<std::string>> ListDrive(const DosFiles& files,
                                                  char drive);

}  // namespace ddz

#endif  // DDZ_OS_DIR_LISTING_H_
