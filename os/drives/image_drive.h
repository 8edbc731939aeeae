// A drive that is a diskette image file (.img, .ima, ...) or an unmounted
// floppy device rather than a directory: its FAT file system is read and
// changed through mtools. Names inside it are CP437 DOS names, split into
// their path parts.
#ifndef DDZ_OS_DRIVES_IMAGE_DRIVE_H_
#define DDZ_OS_DRIVES_IMAGE_DRIVE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "os/drives/mtools.h"
#include "os/drives/mtools_output.h"
#include "os/files/dos_names.h"
#include "os/files/host_fs.h"

namespace ddz {

// True when a drive mapped to path is an image drive: an existing regular
// file or block device, or a path not there yet whose name ends in ".img",
// ".ima", ".dsk", ".vfd" or ".flp" (a diskette image still to be made by
// formatting). Everything else is a directory drive.
bool IsImageDrivePath(const std::filesystem::path& path, HostFs& host);

class ImageDrive {
 public:
  // The image file (or device) is looked at and replaced through host;
  // mtools works on it directly.
  ImageDrive(const Mtools& tools, std::filesystem::path image, HostFs& host);

  const std::filesystem::path& image() const { return image_; }

  // The directory parts name (the root for none), or nothing when the drive
  // is not ready or there is no such directory.
  std::optional<DosDirectory> List(const std::vector<std::string>& parts) const;
  // Whether hidden files count: the directory command leaves them out.
  enum class Hidden { kLeftOut, kListed };

  // The file or directory parts name; nothing when it is not there. A drive
  // that is not ready is error 71.
  std::optional<DosDirEntry> Find(const std::vector<std::string>& parts,
                                  Hidden hidden = Hidden::kLeftOut) const;

  // Errors: 53 a missing file or a new name in a missing directory, 75 a
  // directory, 58 a new name that a file (a hidden one too) has, 70 a
  // write-protected diskette, 71 not ready, 64 a name DOS cannot store.
  // The directory is read back afterwards: a rename that changed nothing
  // is 70 or 71, never success.
  void Rename(const std::vector<std::string>& from,
              const std::vector<std::string>& to) const;
  // Errors: 53 a missing file, 75 a directory, 70 write-protected, 71; a
  // file still there afterwards is 70 or 71.
  void Delete(const std::vector<std::string>& parts) const;
  // The bytes of a file (53 when missing, 75 a directory, 71).
  std::string Read(const std::vector<std::string>& parts) const;

  // Makes a fresh, empty FAT12 file system of capacity_kb (one of
  // kDiskSizesKb) on the image, creating the image file when it is not there
  // and giving it exactly that size. An image file is formatted into a new
  // file beside it that replaces it only when mformat succeeded; a device
  // is formatted in place. Returns an error number (0 done).
  int Format(int capacity_kb) const;

  // Whether the drive is a block device (a floppy drive) rather than a file.
  bool IsDevice() const;
  // The size of the diskette in a device; nothing for an image file or a
  // device without one.
  std::optional<std::uintmax_t> DeviceBytes() const;

  // The capacity of the diskette as it is: the image file's or the
  // device's size in KB when it is one of kDiskSizesKb, otherwise nothing.
  std::optional<int> PresentCapacityKb() const;

 private:
  // The image is there and holds a whole file system (a truncated image
  // file is not ready); a device is left to mtools to find out.
  bool LooksReady() const;
  bool WriteProtected() const;
  void CheckWritable() const;  // 71 not ready, 70 write-protected
  // Runs tool on the file parts names and gives its result: 53 when there
  // is no such file, 75 for a directory, the error of its message when it
  // failed.
  ProcessResult RunOnFile(const std::string& tool,
                          const std::vector<std::string>& parts) const;
  std::optional<ImageListing> Mdir(const std::vector<std::string>& parts,
                                   Hidden hidden = Hidden::kLeftOut) const;
  [[noreturn]] void Fail(const ProcessResult& result,
                         const std::string& what) const;
  // A command that ended well but left the directory as it was: 70 when
  // mtools said the writes were refused, else 71.
  [[noreturn]] void FailUnchanged(const ProcessResult& result,
                                  const std::string& what) const;

  const Mtools* tools_;
  std::filesystem::path image_;
  HostFs* host_;
};

// The standard diskette sizes mformat knows, in KB.
inline constexpr int kDiskSizesKb[] = {160, 180,  320,  360,
                                       720, 1200, 1440, 2880};
bool IsDiskSizeKb(std::uintmax_t kb);

// The names of a CP437 DOS path's parts in capitals, with "." and ".."
// resolved: a part DOS cannot store is error 64, ".." above the root error
// 76.
std::vector<std::string> DosPathNames(const std::vector<std::string>& parts);
// Their mtools path: "::/SUB/NAME.EXT" in UTF-8.
std::string MtoolsPath(const std::vector<std::string>& parts);

}  // namespace ddz

#endif  // DDZ_OS_DRIVES_IMAGE_DRIVE_H_
