// DosFiles: DOS names resolved on the host and on diskette images, and the
// file operations on them.
#include "os/files/dos_files.h"

#include <fcntl.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

#include "os/cp437.h"
#include "os/drives/image_drive.h"
#include "os/files/record_journal.h"
#include "os/program_data.h"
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

// Whether the path is a directory; one that cannot be looked at (a disk
// error) is an error rather than a directory that is not there.
bool IsDirectory(HostFs& host, const fs::path& path) {
  HostStat stat;
  const int error = host.Stat(path, stat);
  if (error == ENOENT || error == ENOTDIR) return false;
  if (error != 0) ThrowErrno(error, path.string());
  return stat.type == HostStat::Type::kDirectory;
}

fs::path StartDirectory(const DosPath& path, const fs::path& work_dir,
                        const DriveMap& drives, HostFs& host) {
  char drive = path.drive.value_or('C');
  if (!path.drive && !path.absolute) return work_dir;
  auto root = drives.Root(drive);
  if (!root)
    throw RuntimeError(err::kDiskNotReady, std::string(1, drive) + ":");
  // A drive whose directory is not there (no diskette mounted) is not ready,
  // rather than a file that is not found.
  if (!IsDirectory(host, *root)) {
    throw RuntimeError(err::kDiskNotReady,
                       std::string(1, drive) + ": " + root->string());
  }
  if (path.absolute || drive != 'C') return *root;
  return work_dir;  // C: stands in the working directory
}

// Whether dir lies in root or is root itself, by their names.
bool LiesIn(const fs::path& dir, const fs::path& root) {
  const fs::path relative =
      dir.lexically_normal().lexically_relative(root.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

// The root a path may not leave: the root directory of its drive. A path
// that starts in the working directory may climb to the root of C: only
// when the working directory lies in it; with C: mapped elsewhere the
// working directory is the limit, so that ".." never leads out of both.
fs::path DriveRoot(const DosPath& path, const DriveMap& drives,
                   const fs::path& work_dir) {
  const fs::path root =
      drives.Root(path.drive.value_or('C')).value_or(fs::path("/"));
  const bool from_work_dir = !path.absolute && path.drive.value_or('C') == 'C';
  if (from_work_dir && !LiesIn(work_dir, root)) return work_dir;
  return root;
}

bool SameEntry(HostFs& host, const fs::path& a, const fs::path& b) {
  HostStat one;
  HostStat two;
  return host.Stat(a, one) == 0 && host.Stat(b, two) == 0 &&
         one.device == two.device && one.inode == two.inode;
}

fs::path Descend(const fs::path& dir, const std::string& part,
                 const fs::path& root, HostFs& host) {
  if (part == ".") return dir;
  if (part == "..") {
    // As on DOS, there is nothing above a drive's root directory.
    if (dir == root || SameEntry(host, dir, root)) {
      throw RuntimeError(err::kPathNotFound, dir.string());
    }
    return dir.parent_path();
  }
  if (auto found = FindDosEntry(dir, part, host)) return *found;
  // As on DOS, "NAME." is the name without an extension (unless a host
  // file is called so).
  const std::string dos_part = WithoutEmptyExtension(part);
  if (dos_part != part) {
    if (auto found = FindDosEntry(dir, dos_part, host)) return *found;
  }
  return dir / fs::path(Cp437ToUtf8(dos_part));
}

// A name on a drive that is a diskette image: the drive and the name's
// parts inside it.
struct OnImage {
  char letter;
  ImageDrive drive;
  std::vector<std::string> parts;
};

std::optional<OnImage> OnImageDrive(std::string_view name,
                                    const DriveMap& drives, const Mtools& tools,
                                    HostFs& host) {
  DosPath path = ParseDosPath(name);
  if (!path.drive && !path.absolute) return std::nullopt;
  const char letter = path.drive.value_or('C');
  const std::optional<fs::path> root = drives.Root(letter);
  if (!root || !IsImageDrivePath(*root, host)) return std::nullopt;
  return OnImage{letter, ImageDrive(tools, *root, host), std::move(path.parts)};
}

std::uintmax_t FreeBytes(const fs::path& dir) {
  struct statvfs info {};
  if (::statvfs(dir.c_str(), &info) != 0) return 0;
  return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

// A file whose permission bits allow no one to write it is read-only, as
// DOS's read-only attribute: it is not replaced either (a rename over it
// needs only a writable directory), also not for the root user, whom the
// permission bits do not stop. One the user may not write is refused the
// same way. A name that is no file (yet) is left to the writer.
void RefuseReadOnlyFile(HostFs& host, const fs::path& path) {
  HostStat stat;
  if (host.Stat(path, stat) != 0 || stat.type != HostStat::Type::kFile) return;
  int error = (stat.mode & 0222) == 0 ? EACCES : 0;
  if (error == 0) {
    int fd = -1;
    error = host.Open(path, O_WRONLY | O_NONBLOCK, fd);
    if (error == 0) host.Close(fd);
  }
  if (error == EACCES || error == EPERM || error == EROFS)
    throw RuntimeError(err::kPermissionDenied, path.string());
}

// Rename and delete act on plain files (or links to them) only: a missing
// name is error 53, a directory, pipe or device error 75.
void RequirePlainFile(HostFs& host, const fs::path& path) {
  HostStat stat;
  const int error = host.Stat(path, stat);
  if (error == ENOENT) throw RuntimeError(err::kFileNotFound, path.string());
  if (error != 0) ThrowErrno(error, path.string());
  if (stat.type != HostStat::Type::kFile)
    throw RuntimeError(err::kPathFileAccessError, path.string());
}

// A host rename replaces a file of the new name, which DOS never did: the
// kernel is asked not to, so a file that appears meanwhile stays too.
// Without a file system that can refuse, a name that exists is a plain
// rename onto the file itself (a change of letter case).
void RenameWithoutReplacing(HostFs& host, const fs::path& source,
                            const fs::path& target) {
  const int error = host.RenameNoReplace(source, target);
  if (error == 0) return;
  if (error == EEXIST) {
    if (!SameEntry(host, source, target))
      throw RuntimeError(err::kFileAlreadyExists, target.string());
  } else if (error != EINVAL && error != ENOSYS) {
    ThrowErrno(error, target.string());
  }
  if (const int plain = host.Rename(source, target); plain != 0)
    ThrowErrno(plain, target.string());
}

}  // namespace

DosFiles::DosFiles(fs::path work_dir, DriveMap drives, Mtools mtools,
                   HostFs& host, std::vector<fs::path> data_dirs)
    : work_dir_(std::move(work_dir)),
      drives_(std::move(drives)),
      mtools_(std::move(mtools)),
      cache_(std::make_shared<ListingCache>(host)),
      host_(cache_.get()),
      data_dirs_(std::move(data_dirs)) {}

fs::path DosFiles::Resolve(std::string_view dos_name) const {
  // Files inside a diskette image have no host path of their own.
  if (OnImageDrive(dos_name, drives_, mtools_, *host_)) {
    throw RuntimeError(err::kPathFileAccessError, std::string(dos_name));
  }
  DosPath path = ParseDosPath(dos_name);
  if (path.parts.empty())
    throw RuntimeError(err::kBadFileName, std::string(dos_name));
  fs::path dir = StartDirectory(path, work_dir_, drives_, *host_);
  const fs::path root = DriveRoot(path, drives_, work_dir_);
  for (const std::string& part : path.parts)
    dir = Descend(dir, part, root, *host_);
  return dir;
}

std::optional<fs::path> DosFiles::ResolveDirectory(
    std::string_view dos_path) const {
  fs::path dir;
  try {
    const DosPath path = ParseDosPath(dos_path);
    dir = StartDirectory(path, work_dir_, drives_, *host_);
    const fs::path root = DriveRoot(path, drives_, work_dir_);
    for (const std::string& part : path.parts)
      dir = Descend(dir, part, root, *host_);
  } catch (const RuntimeError& error) {
    // A malformed path, or one through a missing drive or directory, names
    // no directory; a disk that fails is reported.
    switch (error.number()) {
      case err::kBadFileName:
      case err::kDiskNotReady:
      case err::kPathNotFound:
      case err::kFileNotFound:
        return std::nullopt;
      default:
        throw;
    }
  }
  if (!IsDirectory(*host_, dir)) return std::nullopt;
  return dir;
}

std::optional<DosDirectory> DosFiles::ListDirectory(
    std::string_view dos_path) const {
  std::optional<OnImage> image;
  try {
    image = OnImageDrive(dos_path, drives_, mtools_, *host_);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  if (image) return image->drive.List(image->parts);
  const std::optional<fs::path> dir = ResolveDirectory(dos_path);
  if (!dir) return std::nullopt;
  int error = 0;
  auto entries = ReadDosDirectory(*dir, *host_, &error);
  if (!entries) {
    // A directory that is there but may not be read is a drive that is not
    // ready; one that fails (a disk error) is reported.
    if (error == EACCES || error == EPERM || error == ENOENT ||
        error == ENOTDIR)
      return std::nullopt;
    ThrowErrno(error, dir->string());
  }
  DosDirectory listing;
  listing.entries = std::move(*entries);
  // A host directory lists in name order, not in the file system's hash
  // order (an image keeps the order of its FAT directory, as DOS shows it).
  SortByDosName(listing.entries);
  // A directory is a subdirectory unless it is the root its drive is
  // mapped to (with the default mapping the working directory is the root
  // of C:).
  const char drive =
      dos_path.size() >= 2 && dos_path[1] == ':' ? ToUpperAZ(dos_path[0]) : 'C';
  const std::optional<fs::path> root = drives_.Root(drive);
  listing.is_root = root && SameEntry(*host_, *dir, *root);
  listing.free_bytes = FreeBytes(*dir);
  return listing;
}

bool DosFiles::Exists(std::string_view name) const {
  if (auto image = OnImageDrive(name, drives_, mtools_, *host_)) {
    const auto entry = image->drive.Find(image->parts);
    return entry && !entry->is_directory;
  }
  HostStat stat;
  const fs::path path = Resolve(name);
  const int error = host_->Stat(path, stat);
  // Only a name that is not there is missing; a disk that cannot be read
  // is an error, not a free name.
  if (error == ENOENT || error == ENOTDIR) return false;
  if (error != 0) ThrowErrno(error, path.string());
  return stat.type == HostStat::Type::kFile;
}

std::uintmax_t DosFiles::Length(std::string_view name) const {
  if (auto image = OnImageDrive(name, drives_, mtools_, *host_)) {
    const auto entry = image->drive.Find(image->parts);
    if (!entry) throw RuntimeError(err::kFileNotFound, std::string(name));
    return entry->size;
  }
  HostStat stat;
  if (const int error = host_->Stat(Resolve(name), stat); error != 0)
    ThrowErrno(error, std::string(name));
  return stat.size;
}

void DosFiles::Delete(std::string_view name) {
  if (auto image = OnImageDrive(name, drives_, mtools_, *host_))
    return image->drive.Delete(image->parts);
  const fs::path path = Resolve(name);
  RequirePlainFile(*host_, path);
  if (const int error = host_->Unlink(path); error != 0)
    ThrowErrno(error, path.string());
  // A journal a crash left beside the file goes with it.
  host_->Unlink(JournalPathOf(path));
  // Made durable, as a deletion the screen reports done: the file is gone,
  // so a directory that cannot be synced is no failure of the deletion. A
  // scratch file a crash brings back is made anew at the next start.
  if (!IsScratch(name)) host_->SyncDirectory(path.parent_path());
}

void DosFiles::DeleteIfExists(std::string_view name) {
  if (Exists(name)) Delete(name);
}

void DosFiles::Rename(std::string_view from, std::string_view to) {
  const auto image_from = OnImageDrive(from, drives_, mtools_, *host_);
  const auto image_to = OnImageDrive(to, drives_, mtools_, *host_);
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
  RequirePlainFile(*host_, source);
  fs::path target = Resolve(to);
  // Whether a name is taken: a disk that cannot tell is an error.
  auto taken = [&](const fs::path& path) {
    HostStat stat;
    const int error = host_->LinkStat(path, stat);
    if (error != 0 && error != ENOENT) ThrowErrno(error, path.string());
    return error == 0;
  };
  if (SameEntry(*host_, source, target)) {
    // The new name is the file's own in other letters: it gets the spelling
    // given, unless that spelling is another file.
    if (to_path.parts.empty()) throw RuntimeError(err::kBadFileName);
    target = target.parent_path() /
             fs::path(Cp437ToUtf8(WithoutEmptyExtension(to_path.parts.back())));
    if (taken(target) && !SameEntry(*host_, source, target)) {
      throw RuntimeError(err::kFileAlreadyExists, target.string());
    }
  } else if (taken(target)) {
    throw RuntimeError(err::kFileAlreadyExists, target.string());
  }
  // A write a crash interrupted is put back before the file leaves its
  // journal behind.
  RollBackInterruptedWrite(*host_, source);
  RenameWithoutReplacing(*host_, source, target);
  // Made durable in both directories, as for a deletion.
  host_->SyncDirectory(target.parent_path());
  if (source.parent_path() != target.parent_path())
    host_->SyncDirectory(source.parent_path());
}

std::string DosFiles::ReadAll(std::string_view name) const {
  if (auto image = OnImageDrive(name, drives_, mtools_, *host_))
    return image->drive.Read(image->parts);
  HostFile file(Resolve(name), HostFile::Mode::kRead, *host_);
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
  fs::path temp = target;
  temp += ".new";
  AtomicRewrite rewrite =
      RewriteHostFile(std::move(target), temp, !IsScratch(name));
  rewrite.Write(bytes);
  rewrite.Commit();
}

void DosFiles::Append(std::string_view name, std::string_view bytes) {
  AppendTo(name, bytes, false);
}

void DosFiles::AppendLines(std::string_view name, std::string_view lines) {
  AppendTo(name, lines, true);
}

void DosFiles::AppendTo(std::string_view name, std::string_view bytes,
                        bool end_last_line) {
  const bool exists = Exists(name);
  if (exists && bytes.empty()) return;
  if (!exists) {
    // What stands under the name and is no file (a pipe, a directory, a
    // link to nothing) is neither replaced nor written through.
    HostStat stat;
    const fs::path path = Resolve(name);
    if (const int error = host_->LinkStat(path, stat); error == 0) {
      throw RuntimeError(err::kPathFileAccessError, path.string());
    } else if (error != ENOENT) {
      ThrowErrno(error, path.string());
    }
  }
  std::string text = exists ? ReadAll(name) : std::string{};
  if (end_last_line && !text.empty() && text.back() != '\n' &&
      text.back() != '\r')
    text += "\r\n";
  WriteAll(name, text.append(bytes));
}

RecordFile DosFiles::OpenRecords(std::string_view name,
                                 std::size_t record_length) const {
  RecordFile file(Resolve(name), record_length, *host_);
  file.SetDurable(!IsScratch(name));
  return file;
}

RecordFile DosFiles::OpenRecordsForReading(std::string_view name,
                                           std::size_t record_length) const {
  return RecordFile(Resolve(name), record_length, *host_,
                    HostFile::Mode::kRead);
}

AtomicRewrite DosFiles::Rewrite(std::string_view name,
                                std::string_view temp_name) const {
  return RewriteHostFile(Resolve(name), Resolve(temp_name), !IsScratch(name));
}

bool DosFiles::IsScratch(std::string_view dos_name) const {
  const std::string name = DosCapitals(dos_name);
  return std::any_of(
      scratch_.begin(), scratch_.end(),
      [&](const std::string& s) { return DosCapitals(s) == name; });
}

AtomicRewrite DosFiles::RewriteHostFile(fs::path target, const fs::path& temp,
                                        bool durable) const {
  // A symbolic link to a file stays a link: the file it names is replaced,
  // by a temporary file beside it (a rename cannot cross file systems).
  HostStat link;
  HostStat file;
  fs::path real;
  if (host_->LinkStat(target, link) == 0 &&
      link.type == HostStat::Type::kLink && host_->Stat(target, file) == 0 &&
      file.type == HostStat::Type::kFile &&
      host_->RealPath(target, real) == 0) {
    RefuseReadOnlyFile(*host_, real);
    fs::path beside = real.parent_path() / temp.filename();
    return AtomicRewrite(std::move(real), std::move(beside), *host_, durable);
  }
  RefuseReadOnlyFile(*host_, target);
  return AtomicRewrite(std::move(target), temp, *host_, durable);
}

void DosFiles::WriteWorkFile(std::string_view name, std::string_view bytes) {
  fs::path target = Resolve(name);
  fs::path temp = target;
  temp += ".new";
  AtomicRewrite rewrite(std::move(target), temp, *host_, !IsScratch(name));
  rewrite.Write(bytes);
  rewrite.Commit();
}

void DosFiles::RemoveLink(std::string_view name) {
  const fs::path path = Resolve(name);
  HostStat stat;
  const int error = host_->LinkStat(path, stat);
  if (error == ENOENT || error == ENOTDIR) return;
  if (error != 0) ThrowErrno(error, path.string());
  if (stat.type != HostStat::Type::kLink) return;
  if (const int removed = host_->Unlink(path); removed != 0)
    ThrowErrno(removed, path.string());
}

AtomicRewrite DosFiles::RewriteWorkFile(std::string_view name,
                                        std::string_view temp_name) const {
  return AtomicRewrite(Resolve(name), Resolve(temp_name), *host_,
                       !IsScratch(name));
}

std::vector<std::string> DosFiles::ReadDataFileLines(
    std::string_view name) const {
  if (Exists(name)) return ReadLines(name);
  for (const fs::path& dir : data_dirs_) {
    if (!IsDirectory(*host_, dir)) continue;
    const DosFiles data_dir(dir, DriveMap{}, Mtools(), *host_);
    if (data_dir.Exists(name)) return data_dir.ReadLines(name);
  }
  throw RuntimeError(err::kFileNotFound, std::string(name));
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace ddz
