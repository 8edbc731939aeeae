#include "os/drives/image_drive.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

#include "os/cp437.h"
#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

bool HasImageExtension(const fs::path& path) {
  const std::string ext = ToUpperAZ(path.extension().string());
  for (const char* known : {".IMG", ".IMA", ".DSK", ".VFD", ".FLP"}) {
    if (ext == known) return true;
  }
  return false;
}

std::time_t LocalTime(const ImageEntry& entry) {
  std::tm tm{};
  tm.tm_year = entry.year - 1900;
  tm.tm_mon = entry.month - 1;
  tm.tm_mday = entry.day;
  tm.tm_hour = entry.hour;
  tm.tm_min = entry.minute;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

DosDirEntry ToDosDirEntry(const ImageEntry& entry) {
  DosDirEntry dos;
  dos.dos_name = entry.name;
  dos.is_directory = entry.is_directory;
  dos.size = entry.size;
  dos.modified = LocalTime(entry);
  return dos;
}

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at,
                           std::size_t length) {
  std::uint32_t value = 0;
  for (std::size_t i = length; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::vector<std::string> Parent(std::vector<std::string> parts) {
  if (!parts.empty()) parts.pop_back();
  return parts;
}

}  // namespace

bool IsImageDrivePath(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0)
    return S_ISREG(info.st_mode) || S_ISBLK(info.st_mode);
  return HasImageExtension(path);
}

bool IsDiskSizeKb(std::uintmax_t kb) {
  return std::find(std::begin(kDiskSizesKb), std::end(kDiskSizesKb), kb) !=
         std::end(kDiskSizesKb);
}

std::vector<std::string> DosPathNames(const std::vector<std::string>& parts) {
  std::vector<std::string> names;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (names.empty()) throw RuntimeError(err::kPathNotFound, part);
      names.pop_back();
      continue;
    }
    const std::string name = DosCapitals(WithoutEmptyExtension(part));
    if (!IsValidDosName(name)) throw RuntimeError(err::kBadFileName, part);
    names.push_back(name);
  }
  return names;
}

std::string MtoolsPath(const std::vector<std::string>& parts) {
  const std::vector<std::string> names = DosPathNames(parts);
  std::string path = "::/";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) path += '/';
    path += Cp437ToUtf8(names[i]);
  }
  return path;
}

ImageDrive::ImageDrive(const Mtools& tools, fs::path image)
    : tools_(&tools), image_(std::move(image)) {}

bool ImageDrive::LooksReady() const {
  struct stat info {};
  if (::stat(image_.c_str(), &info) != 0) return false;
  if (S_ISBLK(info.st_mode)) return true;
  if (!S_ISREG(info.st_mode)) return false;
  const int fd = ::open(image_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string boot(512, '\0');
  const ssize_t got = ::pread(fd, boot.data(), boot.size(), 0);
  ::close(fd);
  if (got != static_cast<ssize_t>(boot.size())) return false;
  // The boot sector's parameter block gives the size of the file system;
  // an image file shorter than that is cut off. (Early diskettes without
  // a parameter block are left to mtools.)
  const std::uint32_t sector = LittleEndian(boot, 11, 2);
  std::uint32_t sectors = LittleEndian(boot, 19, 2);
  if (sectors == 0) sectors = LittleEndian(boot, 32, 4);
  const bool plausible =
      (sector == 512 || sector == 1024 || sector == 2048 || sector == 4096) &&
      sectors != 0;
  return !plausible || static_cast<std::uintmax_t>(info.st_size) >=
                           static_cast<std::uintmax_t>(sector) * sectors;
}

bool ImageDrive::WriteProtected() const {
  // The write permission of an image file is its diskette's write-protect
  // tab, for every user alike.
  struct stat info {};
  const bool there = ::stat(image_.c_str(), &info) == 0;
  if (there && S_ISREG(info.st_mode) &&
      (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return true;
  }
  if (there && S_ISBLK(info.st_mode)) {
    // A device the kernel holds read-only (a write-protected diskette in a
    // USB drive) takes no writes, not even root's; mtools would find out
    // only when its writes fail. Opening it without waiting for a diskette
    // touches nothing.
    const int fd = ::open(image_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int read_only = 0;
    const bool known = ::ioctl(fd, BLKROGET, &read_only) == 0;
    ::close(fd);
    if (known && read_only != 0) return true;
  }
  return ::access(image_.c_str(), W_OK) != 0 && errno != ENOENT;
}

void ImageDrive::CheckWritable() const {
  if (!LooksReady()) throw RuntimeError(err::kDiskNotReady, image_.string());
  if (WriteProtected()) ThrowErrno(EROFS, image_.string());
}

void ImageDrive::Fail(const ProcessResult& result,
                      const std::string& what) const {
  if (result.outcome != ProcessResult::Outcome::kExited) {
    throw RuntimeError(err::kDiskNotReady, image_.string() + " " + what);
  }
  throw RuntimeError(ErrorOfMtoolsMessage(result.err),
                     image_.string() + " " + what + ": " + result.err);
}

void ImageDrive::FailUnchanged(const ProcessResult& result,
                               const std::string& what) const {
  // mtools ends with success after writes that failed (a device that is
  // read-only): what it said about them tells why nothing changed.
  const int error = ErrorOfMtoolsMessage(result.err);
  throw RuntimeError(
      error == err::kPermissionDenied ? error : err::kDiskNotReady,
      image_.string() + " " + what + " changed nothing: " + result.err);
}

std::optional<ImageListing> ImageDrive::Mdir(
    const std::vector<std::string>& parts, Hidden hidden) const {
  const std::vector<std::string> names = DosPathNames(parts);
  if (!LooksReady()) return std::nullopt;
  std::vector<std::string> args = {MtoolsPath(names)};
  if (hidden == Hidden::kListed) args.insert(args.begin(), "-a");
  const ProcessResult result = tools_->Run("mdir", image_, args);
  if (!result.Succeeded()) return std::nullopt;
  std::optional<ImageListing> listing = ParseMdirListing(result.out);
  // A path that names a file lists just that file; a subdirectory always
  // lists its "." and "..".
  if (listing && !names.empty() && !listing->in_subdirectory)
    return std::nullopt;
  return listing;
}

std::optional<DosDirectory> ImageDrive::List(
    const std::vector<std::string>& parts) const {
  std::optional<ImageListing> listing;
  try {
    listing = Mdir(parts);
  } catch (const RuntimeError&) {
    return std::nullopt;  // a name DOS cannot store names no directory
  }
  if (!listing) return std::nullopt;
  DosDirectory directory;
  directory.is_root = !listing->in_subdirectory;
  directory.volume_label = listing->volume_label;
  directory.free_bytes = listing->free_bytes;
  for (const ImageEntry& entry : listing->entries)
    directory.entries.push_back(ToDosDirEntry(entry));
  return directory;
}

std::optional<DosDirEntry> ImageDrive::Find(
    const std::vector<std::string>& parts, Hidden hidden) const {
  const std::vector<std::string> names = DosPathNames(parts);
  if (names.empty()) return std::nullopt;  // the root is no entry
  const std::optional<ImageListing> listing = Mdir(Parent(names), hidden);
  if (!listing) {
    // The drive is not ready unless only the directory is missing.
    if (!Mdir({})) throw RuntimeError(err::kDiskNotReady, image_.string());
    return std::nullopt;
  }
  for (const ImageEntry& entry : listing->entries) {
    if (entry.name == names.back()) return ToDosDirEntry(entry);
  }
  return std::nullopt;
}

void ImageDrive::Rename(const std::vector<std::string>& from,
                        const std::vector<std::string>& to) const {
  const std::string source = MtoolsPath(from);
  const std::string target = MtoolsPath(to);
  CheckWritable();
  const std::optional<DosDirEntry> entry = Find(from);
  if (!entry) throw RuntimeError(err::kFileNotFound, source);
  // Only plain files are renamed, as on a directory drive.
  if (entry->is_directory)
    throw RuntimeError(err::kPathFileAccessError, source);
  if (source == target) return;
  // The new name's directory must be there, and no file of the name, not
  // even a hidden one that the listing leaves out.
  if (!Mdir(Parent(DosPathNames(to)))) {
    throw RuntimeError(err::kFileNotFound, target);
  }
  if (Find(to, Hidden::kListed)) {
    throw RuntimeError(err::kFileAlreadyExists, target);
  }
  const std::string what = "mren " + source + " " + target;
  const ProcessResult result = tools_->Run("mren", image_, {source, target});
  if (!result.Succeeded()) Fail(result, what);
  if (!Find(to, Hidden::kListed) || Find(from, Hidden::kListed))
    FailUnchanged(result, what);
}

void ImageDrive::Delete(const std::vector<std::string>& parts) const {
  CheckWritable();
  const ProcessResult result = RunOnFile("mdel", parts);
  if (Find(parts, Hidden::kListed))
    FailUnchanged(result, "mdel " + MtoolsPath(parts));
}

std::string ImageDrive::Read(const std::vector<std::string>& parts) const {
  return RunOnFile("mtype", parts).out;
}

ProcessResult ImageDrive::RunOnFile(
    const std::string& tool, const std::vector<std::string>& parts) const {
  const std::string path = MtoolsPath(parts);
  const std::optional<DosDirEntry> entry = Find(parts);
  if (!entry) throw RuntimeError(err::kFileNotFound, path);
  if (entry->is_directory) throw RuntimeError(err::kPathFileAccessError, path);
  ProcessResult result = tools_->Run(tool, image_, {path});
  if (!result.Succeeded()) Fail(result, tool + " " + path);
  return result;
}

std::optional<int> ImageDrive::PresentCapacityKb() const {
  const int fd = ::open(image_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  ::close(fd);
  if (size <= 0 || size % 1024 != 0) return std::nullopt;
  const auto kb = static_cast<std::uintmax_t>(size) / 1024;
  if (!IsDiskSizeKb(kb)) return std::nullopt;
  return static_cast<int>(kb);
}

namespace {

int FormatError(const ProcessResult& result) {
  if (result.Succeeded()) return 0;
  if (result.outcome != ProcessResult::Outcome::kExited)
    return err::kDiskNotReady;
  return ErrorOfMtoolsMessage(result.err);
}

// A file of the given mode beside path, for a new version of it; its name
// is filled in, or -1 with errno.
int CreateBeside(const fs::path& path, mode_t mode, fs::path& temp) {
  std::string pattern =
      (path.parent_path() / ("." + path.filename().string() + ".XXXXXX"))
          .string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return -1;
  temp = pattern;
  if (::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ImageDrive::IsDevice() const {
  struct stat info {};
  return ::stat(image_.c_str(), &info) == 0 && S_ISBLK(info.st_mode);
}

std::optional<std::uintmax_t> ImageDrive::DeviceBytes() const {
  if (!IsDevice()) return std::nullopt;
  const int fd = ::open(image_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  ::close(fd);
  if (size <= 0) return std::nullopt;  // no diskette in the drive
  return static_cast<std::uintmax_t>(size);
}

int ImageDrive::Format(int capacity_kb) const {
  std::vector<std::string> args = {"-f", std::to_string(capacity_kb), "::"};
  struct stat info {};
  const bool exists = ::stat(image_.c_str(), &info) == 0;
  if (exists && WriteProtected()) return ErrorNumberFromErrno(EROFS);
  // Without a formatter the old contents must stay: running it only
  // records that it is missing, for the notice.
  if (!tools_->Has("mformat"))
    return FormatError(tools_->Run("mformat", image_, args));
  if (exists && !S_ISREG(info.st_mode)) {
    // A device is formatted where it is.
    return FormatError(tools_->Run("mformat", image_, args));
  }
  // An image file is made afresh beside the old one, with exactly the new
  // size, and put in its place only once mformat has succeeded: a format
  // that fails or is stopped leaves the old diskette as it was. The image
  // a symbolic link names is replaced, and the link stays.
  std::error_code ec;
  const fs::path target = exists ? fs::canonical(image_, ec) : image_;
  if (ec) return ErrorNumberFromErrno(ec.value());
  const mode_t umask_now = ::umask(0);
  ::umask(umask_now);
  const mode_t mode =
      exists ? (info.st_mode & 07777) : (0666 & ~umask_now & 07777);
  fs::path temp;
  const int fd = CreateBeside(target, mode, temp);
  if (fd < 0) return ErrorNumberFromErrno(errno);
  if (exists) {
    // Root formatting a user's image leaves it the user's.
    [[maybe_unused]] const int owned = ::fchown(fd, info.st_uid, info.st_gid);
  }
  const auto give_up = [&](int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return error;
  };
  if (::ftruncate(fd, static_cast<off_t>(capacity_kb) * 1024) != 0)
    return give_up(ErrorNumberFromErrno(errno));
  if (const int error = FormatError(tools_->Run("mformat", temp, args)))
    return give_up(error);
  if (::fsync(fd) != 0) return give_up(ErrorNumberFromErrno(errno));
  ::close(fd);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return ErrorNumberFromErrno(error);
  }
  SyncDirectory(target.parent_path());
  return 0;
}

}  // namespace ddz
