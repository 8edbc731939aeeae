// DOS 8.3 names of host directory entries, and the drive mapping that gives
// DOS paths such as "A:\" or "C:\SUB" a host directory.
#ifndef DDZ_OS_FILES_DOS_NAMES_H_
#define DDZ_OS_FILES_DOS_NAMES_H_

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/files/host_fs.h"
#include "os/settings.h"

namespace ddz {

// Drives A to Z; a drive without a root directory is not mapped.
class DriveMap {
 public:
  void Map(char drive, std::filesystem::path root);
  // The root of the drive, or nothing when the letter is not mapped.
  std::optional<std::filesystem::path> Root(char drive) const;
  // The capacity in KB, as the user wrote it, that formatting gives an
  // image of the drive that has no standard diskette size; "" for the
  // default.
  void SetFormatSize(char drive, std::string kb);
  std::string_view FormatSize(char drive) const;
  // Drives A, B and C of the settings DOROREDIDIZ_DRIVE_A, _B and _C
  // (defaults /media/floppy0, /media/floppy1 and the working directory),
  // with the format sizes of DOROREDIDIZ_DRIVE_A_SIZE and _B_SIZE.
  static DriveMap FromSettings(const Settings& settings,
                               const std::filesystem::path& work_dir);

 private:
  std::array<std::filesystem::path, 26> roots_;
  std::array<std::string, 26> format_sizes_;
};

// One entry of a host directory as DOS shows it.
struct DosDirEntry {
  std::string dos_name;   // 8.3 name in capitals, "NAME.EXT" or "NAME"
  std::string host_name;  // the name in the host directory (UTF-8)
  bool is_directory = false;
  // The DOS name's extension is the host name's own one, in capitals: false
  // for an alias that cut or changed it ("notes.ettx" as NOTES~1.ETT).
  bool own_extension = true;
  std::uintmax_t size = 0;
  std::time_t modified = 0;
};

// A CP437 text in the capitals DOS stores names in: a to z and the small
// letters CP437 has capitals for (ä Ä, ö Ö, ü Ü, é É, å Å, ç Ç, æ Æ, ñ Ñ).
std::string DosCapitals(std::string_view cp437);

// A directory as DOS lists it: its entries in the file system's order, and
// what the directory command shows about the drive.
struct DosDirectory {
  std::vector<DosDirEntry> entries;
  bool is_root = true;       // false in a subdirectory, which has ".." above it
  std::string volume_label;  // CP437; empty when the drive has none
  std::uintmax_t free_bytes = 0;
};

// True for a name DOS could store as it is: 1-8 characters, optionally a
// full stop and 1-3 characters, no lower-case letters, only characters DOS
// allows.
bool IsValidDosName(std::string_view name);

// "NAME." as DOS takes it, without the full stop that ends it: "NAME"
// ("." and ".." stay as they are).
std::string WithoutEmptyExtension(std::string_view name);

// The entries of a host directory in the order the file system gives them,
// hidden entries (leading dot) and what is neither a file nor a
// directory (pipes, sockets, dangling links) left out. A host name that is a
// valid 8.3 name once in capitals is shown in capitals (with the umlauts CP437
// has capitals for: "müll.txt" is MÜLL.TXT); every other name, and a name that
// another entry already has in capitals, gets a short alias the way DOS
// shows long names: up to six characters of the name without blanks and
// full stops, "~" and a number that keeps it unique, and up to three
// characters of the last extension ("Meine Liste.text" is MEINEL~1.TEX).
// Characters DOS does not allow become "_". The names do not depend on the
// order of the file system. A missing or unreadable directory gives an
// empty list. The cost grows linearly with the number of entries.
std::vector<DosDirEntry> ListDosDirectory(const std::filesystem::path& dir,
                                          HostFs& host = PosixHostFs());
// The same, or nothing when the directory cannot be listed (error, when
// given, receives the errno).
std::optional<std::vector<DosDirEntry>> ReadDosDirectory(
    const std::filesystem::path& dir, HostFs& host, int* error = nullptr);

// Puts entries in name order: their DOS names byte by byte as CP437 codes,
// a to z taken as capitals (BOX01 ... BOX25, then umlauts), the host names
// deciding between equal ones.
void SortByDosName(std::vector<DosDirEntry>& entries);

// The host entry of dir whose DOS name or host name equals name without
// regard to case; nothing when there is none. A host entry spelt like name
// in capitals is taken without listing the directory; other spellings and
// aliases need the listing.
std::optional<std::filesystem::path> FindDosEntry(
    const std::filesystem::path& dir, std::string_view name,
    HostFs& host = PosixHostFs());

}  // namespace ddz

#endif  // DDZ_OS_FILES_DOS_NAMES_H_
