#include "os/files/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "os/cp437.h"
#include "os/drives/image_drive.h"
#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

bool IsForbiddenInName(unsigned char c) {
  static constexpr std::string_view kForbidden = "*?\"<>|/:";
  return c < 0x20 ||
         kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

struct DosPath {
  std::optional<char> drive;
  bool absolute = false;
  std::vector<std::string> parts;
};

DosPath ParseDosPath(std::string_view name) {
  DosPath path;
  if (name.size() >= 2 && name[1] == ':') {
    char letter = ToUpperAZ(name[0]);
    if (letter < 'A' || letter > 'Z') throw RuntimeError(err::kBadFileName);
    path.drive = letter;
    name.remove_prefix(2);
  }
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
    path.absolute = true;
    name.remove_prefix(1);
  }
  std::string part;
  auto flush = [&] {
    if (!part.empty()) path.parts.push_back(part);
    part.clear();
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      flush();
    } else if (IsForbiddenInName(static_cast<unsigned char>(c))) {
      throw RuntimeError(err::kBadFileName, std::string(name));
    } else {
      part += c;
    }
  }
  flush();
  return path;
}

fs::path StartDirectory(const DosPath& path, const fs::path& work_dir,
                        const DriveMap& drives) {
  char drive = path.drive.value_or('C');
  if (!path.drive && !path.absolute) return work_dir;
  auto root = drives.Root(drive);
  if (!root)
    throw RuntimeError(err::kDiskNotReady, std::string(1, drive) + ":");
  // A drive whose directory is not there (no diskette mounted) is not ready,
  // rather than a file that is not found.
  std::error_code ec;
  if (!fs::is_directory(*root, ec)) {
    throw RuntimeError(err::kDiskNotReady,
                       std::string(1, drive) + ": " + root->string());
  }
  if (path.absolute || drive != 'C') return *root;
  return work_dir;  // C: stands in the working directory
}

// The root a path may not leave: the root directory of its drive.
fs::path DriveRoot(const DosPath& path, const DriveMap& drives) {
  return drives.Root(path.drive.value_or('C')).value_or(fs::path("/"));
}

fs::path Descend(const fs::path& dir, const std::string& part,
                 const fs::path& root) {
  if (part == ".") return dir;
  if (part == "..") {
    // As on DOS, there is nothing above a drive's root directory.
    std::error_code ec;
    if (fs::equivalent(dir, root, ec) || dir == root) {
      throw RuntimeError(err::kPathNotFound, dir.string());
    }
    return dir.parent_path();
  }
  if (auto found = FindDosEntry(dir, part)) return *found;
  return dir / fs::path(Cp437ToUtf8(part));
}

// A name on a drive that is a diskette image: the drive and the name's
// parts inside it.
struct OnImage {
  char letter;
  ImageDrive drive;
  std::vector<std::string> parts;
};

std::optional<OnImage> OnImageDrive(std::string_view name,
                                    const DriveMap& drives,
                                    const Mtools& tools) {
  DosPath path = ParseDosPath(name);
  if (!path.drive && !path.absolute) return std::nullopt;
  const char letter = path.drive.value_or('C');
  const std::optional<fs::path> root = drives.Root(letter);
  if (!root || !IsImageDrivePath(*root)) return std::nullopt;
  return OnImage{letter, ImageDrive(tools, *root), std::move(path.parts)};
}

std::uintmax_t FreeBytes(const fs::path& dir) {
  struct statvfs info {};
  if (::statvfs(dir.c_str(), &info) != 0) return 0;
  return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

int OpenFlags(HostFile::Mode mode) {
  switch (mode) {
    case HostFile::Mode::kRead:
      return O_RDONLY;
    case HostFile::Mode::kReadWrite:
      return O_RDWR;
    case HostFile::Mode::kCreateReadWrite:
      return O_RDWR | O_CREAT;
    case HostFile::Mode::kAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
    case HostFile::Mode::kTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
  }
  return O_RDONLY;
}

// Rename and delete act on plain files (or links to them) only: a missing
// name is error 53, a directory, pipe or device error 75.
void RequirePlainFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    throw RuntimeError(err::kFileNotFound, path.string());
  }
  if (ec) ThrowErrno(ec.value(), path.string());
  if (status.type() != fs::file_type::regular) {
    throw RuntimeError(err::kPathFileAccessError, path.string());
  }
}

// A host rename replaces a file of the new name, which DOS never did: the
// kernel is asked not to, so a file that appears meanwhile stays too.
// Without a file system that can refuse, a name that exists is a plain
// rename onto the file itself (a change of letter case).
void RenameWithoutReplacing(const fs::path& source, const fs::path& target) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return;
  }
  const int error = errno;
  if (error == EEXIST) {
    std::error_code ec;
    if (!fs::equivalent(source, target, ec))
      throw RuntimeError(err::kFileAlreadyExists, target.string());
  } else if (error != EINVAL && error != ENOSYS) {
    ThrowErrno(error, target.string());
  }
  if (::rename(source.c_str(), target.c_str()) != 0)
    ThrowErrno(errno, target.string());
}

}  // namespace

DosFiles::DosFiles(fs::path work_dir, DriveMap drives, Mtools mtools)
    : work_dir_(std::move(work_dir)),
      drives_(std::move(drives)),
      mtools_(std::move(mtools)) {}

fs::path DosFiles::Resolve(std::string_view dos_name) const {
  // Files inside a diskette image have no host path of their own.
  if (OnImageDrive(dos_name, drives_, mtools_)) {
    throw RuntimeError(err::kPathFileAccessError, std::string(dos_name));
  }
  DosPath path = ParseDosPath(dos_name);
  if (path.parts.empty())
    throw RuntimeError(err::kBadFileName, std::string(dos_name));
  fs::path dir = StartDirectory(path, work_dir_, drives_);
  const fs::path root = DriveRoot(path, drives_);
  for (const std::string& part : path.parts) dir = Descend(dir, part, root);
  return dir;
}

std::optional<fs::path> DosFiles::ResolveDirectory(
    std::string_view dos_path) const {
  DosPath path;
  try {
    path = ParseDosPath(dos_path);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  std::optional<fs::path> dir;
  try {
    dir = StartDirectory(path, work_dir_, drives_);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  try {
    const fs::path root = DriveRoot(path, drives_);
    for (const std::string& part : path.parts) dir = Descend(*dir, part, root);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_directory(*dir, ec)) return std::nullopt;
  return dir;
}

std::optional<DosDirectory> DosFiles::ListDirectory(
    std::string_view dos_path) const {
  std::optional<OnImage> image;
  try {
    image = OnImageDrive(dos_path, drives_, mtools_);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  if (image) return image->drive.List(image->parts);
  const std::optional<fs::path> dir = ResolveDirectory(dos_path);
  if (!dir) return std::nullopt;
  std::error_code ec;
  fs::directory_iterator probe(*dir, ec);
  if (ec) return std::nullopt;  // there, but not readable
  DosDirectory listing;
  listing.entries = ListDosDirectory(*dir);
  // A directory is a subdirectory unless it is the root its drive is
  // mapped to (with the default mapping the working directory is the root
  // of C:).
  const char drive =
      dos_path.size() >= 2 && dos_path[1] == ':' ? ToUpperAZ(dos_path[0]) : 'C';
  const std::optional<fs::path> root = drives_.Root(drive);
  listing.is_root = root && fs::equivalent(*dir, *root, ec) && !ec;
  listing.free_bytes = FreeBytes(*dir);
  return listing;
}

bool DosFiles::Exists(std::string_view name) const {
  if (auto image = OnImageDrive(name, drives_, mtools_)) {
    const auto entry = image->drive.Find(image->parts);
    return entry && !entry->is_directory;
  }
  std::error_code ec;
  fs::path path = Resolve(name);
  return fs::is_regular_file(path, ec);
}

std::uintmax_t DosFiles::Length(std::string_view name) const {
  if (auto image = OnImageDrive(name, drives_, mtools_)) {
    const auto entry = image->drive.Find(image->parts);
    if (!entry) throw RuntimeError(err::kFileNotFound, std::string(name));
    return entry->size;
  }
  std::error_code ec;
  auto size = fs::file_size(Resolve(name), ec);
  if (ec) ThrowErrno(ec.value(), std::string(name));
  return size;
}

void DosFiles::Delete(std::string_view name) {
  if (auto image = OnImageDrive(name, drives_, mtools_))
    return image->drive.Delete(image->parts);
  const fs::path path = Resolve(name);
  RequirePlainFile(path);
  if (::unlink(path.c_str()) != 0) ThrowErrno(errno, path.string());
}

void DosFiles::DeleteIfExists(std::string_view name) {
  if (Exists(name)) Delete(name);
}

void DosFiles::Rename(std::string_view from, std::string_view to) {
  const auto image_from = OnImageDrive(from, drives_, mtools_);
  const auto image_to = OnImageDrive(to, drives_, mtools_);
  if (image_from || image_to) {
    // A file stays on its diskette.
    if (!image_from || !image_to || image_from->letter != image_to->letter)
      throw RuntimeError(err::kRenameAcrossDisks, std::string(to));
    return image_from->drive.Rename(image_from->parts, image_to->parts);
  }
  const DosPath to_path = ParseDosPath(to);
  if (ParseDosPath(from).drive.value_or('C') != to_path.drive.value_or('C')) {
    throw RuntimeError(err::kRenameAcrossDisks, std::string(to));
  }
  const fs::path source = Resolve(from);
  RequirePlainFile(source);
  fs::path target = Resolve(to);
  std::error_code ec;
  if (fs::equivalent(source, target, ec)) {
    // The new name is the file's own in other letters: it gets the spelling
    // given, unless that spelling is another file.
    if (to_path.parts.empty()) throw RuntimeError(err::kBadFileName);
    target = target.parent_path() / fs::path(Cp437ToUtf8(to_path.parts.back()));
    if (fs::exists(fs::symlink_status(target, ec)) &&
        !fs::equivalent(source, target, ec)) {
      throw RuntimeError(err::kFileAlreadyExists, target.string());
    }
  } else if (fs::exists(fs::symlink_status(target, ec))) {
    throw RuntimeError(err::kFileAlreadyExists, target.string());
  }
  RenameWithoutReplacing(source, target);
}

std::string DosFiles::ReadAll(std::string_view name) const {
  if (auto image = OnImageDrive(name, drives_, mtools_))
    return image->drive.Read(image->parts);
  HostFile file(Resolve(name), HostFile::Mode::kRead);
  return file.ReadAt(0, static_cast<std::size_t>(file.Size()));
}

std::vector<std::string> DosFiles::ReadLines(std::string_view name) const {
  const std::string text = ReadAll(name);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

void DosFiles::WriteAll(std::string_view name, std::string_view bytes) {
  fs::path target = Resolve(name);
  AtomicRewrite rewrite(target, target.string() + ".new");
  rewrite.Write(bytes);
  rewrite.Commit();
}

void DosFiles::Append(std::string_view name, std::string_view bytes) {
  HostFile file(Resolve(name), HostFile::Mode::kAppend);
  file.Write(bytes);
  file.Close();
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

HostFile::HostFile(const fs::path& path, Mode mode) : path_(path) {
  // Only plain files are opened: a directory, or a pipe or device that would
  // block the program on opening or reading, is refused. O_NONBLOCK keeps
  // the open itself from waiting on a pipe; it is cleared again for a file.
  fd_ = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd_ < 0) {
    const int error = errno;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      throw RuntimeError(err::kPathFileAccessError, path.string());
    }
    ThrowErrno(error, path.string());
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw RuntimeError(err::kPathFileAccessError, path.string());
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

HostFile::~HostFile() {
  if (fd_ >= 0) ::close(fd_);
}

HostFile::HostFile(HostFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_) {
  other.fd_ = -1;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::uintmax_t HostFile::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) ThrowErrno(errno, path_.string());
  return static_cast<std::uintmax_t>(info.st_size);
}

std::string HostFile::ReadAt(std::uintmax_t offset, std::size_t length) const {
  std::string out(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    ssize_t got = ::pread(fd_, out.data() + done, length - done,
                          static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, path_.string());
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  out.resize(done);
  return out;
}

void HostFile::WriteAt(std::uintmax_t offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                           static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, path_.string());
    }
    done += static_cast<std::size_t>(put);
  }
}

void HostFile::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, path_.string());
    }
    done += static_cast<std::size_t>(put);
  }
}

void HostFile::Sync() {
  if (::fsync(fd_) != 0 && errno != EINVAL) ThrowErrno(errno, path_.string());
}

void HostFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, path_.string());
}

RecordFile::RecordFile(const fs::path& path, std::size_t record_length)
    : file_(path, HostFile::Mode::kCreateReadWrite), length_(record_length) {}

std::uintmax_t RecordFile::WholeRecords() const {
  return file_.Size() / length_;
}

namespace {
// Records count from 1; record 0 lies before the file.
void CheckRecordNumber(std::uintmax_t n, const fs::path& path) {
  if (n < 1) throw RuntimeError(err::kBadRecordNumber, path.string());
}
}  // namespace

std::string RecordFile::ReadRun(std::uintmax_t n, std::size_t count) const {
  CheckRecordNumber(n, file_.path());
  std::string records = file_.ReadAt((n - 1) * length_, count * length_);
  records.resize(count * length_, '\0');
  return records;
}

void RecordFile::Write(std::uintmax_t n, std::string_view record) {
  CheckRecordNumber(n, file_.path());
  std::string bytes(record.substr(0, length_));
  bytes.resize(length_, '\0');
  file_.WriteAt((n - 1) * length_, bytes);
}

AtomicRewrite::AtomicRewrite(fs::path target, fs::path temp)
    : target_(std::move(target)), temp_(std::move(temp)) {
  // A stale temporary file is removed rather than truncated, so that a link
  // left under its name never lets the rewrite write through to another file.
  // (unlink, not remove: a directory of that name is left alone, and the
  // open below then fails.)
  ::unlink(temp_.c_str());
  file_.emplace(temp_, HostFile::Mode::kTruncate);
  // The new version keeps the permissions of the file it replaces.
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    ::fchmod(file_->fd(), info.st_mode & 07777);
  }
}

AtomicRewrite::~AtomicRewrite() {
  if (!committed_) {
    file_.reset();
    std::error_code ec;
    fs::remove(temp_, ec);
  }
}

void AtomicRewrite::Write(std::string_view bytes) { file_->Write(bytes); }

void AtomicRewrite::Commit() {
  file_->Sync();
  file_->Close();
  if (::rename(temp_.c_str(), target_.c_str()) != 0)
    ThrowErrno(errno, target_.string());
  committed_ = true;
  // Make the rename itself durable.
  int dir = ::open(
      target_.parent_path().empty() ? "." : target_.parent_path().c_str(),
      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

RecordFile DosFiles::OpenRecords(std::string_view name,
                                 std::size_t record_length) const {
  return RecordFile(Resolve(name), record_length);
}

AtomicRewrite DosFiles::Rewrite(std::string_view name,
                                std::string_view temp_name) const {
  return AtomicRewrite(Resolve(name), Resolve(temp_name));
}

}  // namespace ddz
