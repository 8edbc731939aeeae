#include "os/drives/image_drive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "os/cp437.h"
#include "os/drives/random_names.h"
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

bool IsImageDrivePath(const fs::path& path, HostFs& host) {
  HostStat info;
  if (host.Stat(path, info) == 0) {
    return info.type == HostStat::Type::kFile ||
           info.type == HostStat::Type::kBlockDevice;
  }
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

ImageDrive::ImageDrive(const Mtools& tools, fs::path image, HostFs& host)
    : tools_(&tools), image_(std::move(image)), host_(&host) {}

bool ImageDrive::LooksReady() const {
  HostStat info;
  if (host_->Stat(image_, info) != 0) return false;
  if (info.type == HostStat::Type::kBlockDevice) return true;
  if (info.type != HostStat::Type::kFile) return false;
  int fd = -1;
  if (host_->Open(image_, O_RDONLY, fd) != 0) return false;
  std::string boot(512, '\0');
  std::size_t got = 0;
  const int error = host_->ReadAt(fd, boot.data(), boot.size(), 0, got);
  host_->Close(fd);
  if (error != 0 || got != boot.size()) return false;
  // The boot sector's parameter block gives the size of the file system;
  // an image file shorter than that is cut off. (Early diskettes without
  // a parameter block are left to mtools.)
  const std::uint32_t sector = LittleEndian(boot, 11, 2);
  std::uint32_t sectors = LittleEndian(boot, 19, 2);
  if (sectors == 0) sectors = LittleEndian(boot, 32, 4);
  const bool plausible =
      (sector == 512 || sector == 1024 || sector == 2048 || sector == 4096) &&
      sectors != 0;
  return !plausible ||
         info.size >= static_cast<std::uintmax_t>(sector) * sectors;
}

bool ImageDrive::WriteProtected() const {
  // The write permission of an image file is its diskette's write-protect
  // tab, for every user alike.
  HostStat info;
  const bool there = host_->Stat(image_, info) == 0;
  if (there && info.type == HostStat::Type::kFile && (info.mode & 0222) == 0)
    return true;
  if (there && info.type == HostStat::Type::kBlockDevice) {
    // A device the kernel holds read-only (a write-protected diskette in a
    // USB drive) takes no writes, not even root's; mtools would find out
    // only when its writes fail. Opening it without waiting for a diskette
    // touches nothing.
    int fd = -1;
    if (host_->Open(image_, O_RDONLY | O_NONBLOCK, fd) != 0) return false;
    HostDevice device;
    const bool known = host_->DeviceFacts(fd, device) == 0;
    host_->Close(fd);
    if (known && device.read_only) return true;
  }
  // Only a refusal counts: a file that cannot be looked at now is left to
  // the writes to find out about.
  const int access = host_->Access(image_, W_OK);
  return access == EACCES || access == EROFS || access == EPERM;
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
  HostStat info;
  if (host_->Stat(image_, info) != 0) return std::nullopt;
  std::uintmax_t size = info.size;
  if (info.type == HostStat::Type::kBlockDevice) {
    const std::optional<std::uintmax_t> bytes = DeviceBytes();
    if (!bytes) return std::nullopt;
    size = *bytes;
  } else if (info.type != HostStat::Type::kFile) {
    return std::nullopt;
  }
  if (size == 0 || size % 1024 != 0) return std::nullopt;
  const std::uintmax_t kb = size / 1024;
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

// Creates a new file of the given mode beside path (".NAME.XXXXXX"), for a
// new version of it; temp and fd receive its name and descriptor. Gives 0
// or the errno value.
int CreateBeside(HostFs& host, const fs::path& path, unsigned mode,
                 fs::path& temp, int& fd) {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    temp = path.parent_path() /
           ("." + path.filename().string() + "." + RandomLetters(6));
    error = host.OpenCreating(temp, O_RDWR | O_CREAT | O_EXCL, mode, fd);
  }
  return error;
}

}  // namespace

bool ImageDrive::IsDevice() const {
  HostStat info;
  return host_->Stat(image_, info) == 0 &&
         info.type == HostStat::Type::kBlockDevice;
}

std::optional<std::uintmax_t> ImageDrive::DeviceBytes() const {
  if (!IsDevice()) return std::nullopt;
  int fd = -1;
  if (host_->Open(image_, O_RDONLY | O_NONBLOCK, fd) != 0) return std::nullopt;
  HostDevice device;
  const int error = host_->DeviceFacts(fd, device);
  host_->Close(fd);
  // No size: no diskette in the drive.
  if (error != 0 || device.bytes == 0) return std::nullopt;
  return device.bytes;
}

int ImageDrive::Format(int capacity_kb) const {
  std::vector<std::string> args = {"-f", std::to_string(capacity_kb), "::"};
  HostStat info;
  const int stat_error = host_->Stat(image_, info);
  if (stat_error != 0 && stat_error != ENOENT)
    return ErrorNumberFromErrno(stat_error);
  const bool exists = stat_error == 0;
  if (exists && WriteProtected()) return ErrorNumberFromErrno(EROFS);
  // Without a formatter the old contents must stay: running it only
  // records that it is missing, for the notice.
  if (!tools_->Has("mformat"))
    return FormatError(tools_->Run("mformat", image_, args));
  if (exists && info.type != HostStat::Type::kFile) {
    // A device is formatted where it is.
    return FormatError(tools_->Run("mformat", image_, args));
  }
  // An image file is made afresh beside the old one, with exactly the new
  // size, and put in its place only once mformat has succeeded: a format
  // that fails or is stopped leaves the old diskette as it was. The image
  // a symbolic link names is replaced, and the link stays.
  fs::path target = image_;
  if (exists) {
    if (const int error = host_->RealPath(image_, target))
      return ErrorNumberFromErrno(error);
  }
  // A new image gets the usual mode of a new file (the umask applied); a
  // replaced one keeps its mode and, when root formats a user's image, its
  // owner.
  fs::path temp;
  int fd = -1;
  if (const int error =
          CreateBeside(*host_, target, exists ? 0600 : 0666, temp, fd))
    return ErrorNumberFromErrno(error);
  const auto give_up = [&](int error) {
    host_->Close(fd);
    host_->Unlink(temp);
    return error;
  };
  if (exists) {
    if (const int error = host_->SetMode(fd, info.mode))
      return give_up(ErrorNumberFromErrno(error));
    host_->SetOwner(fd, info.owner, info.group);
  }
  if (const int error =
          host_->Truncate(fd, static_cast<std::uintmax_t>(capacity_kb) * 1024))
    return give_up(ErrorNumberFromErrno(error));
  if (const int error = FormatError(tools_->Run("mformat", temp, args)))
    return give_up(error);
  if (const int error = host_->Sync(fd))
    return give_up(ErrorNumberFromErrno(error));
  // What was synced is on the disk: a close that fails loses nothing.
  host_->Close(fd);
  if (const int error = host_->Rename(temp, target)) {
    host_->Unlink(temp);
    return ErrorNumberFromErrno(error);
  }
  // The new image is in place already; a directory that cannot be synced
  // is no failure of the format.
  host_->SyncDirectory(target.parent_path());
  return 0;
}

}  // namespace ddz
