#include "os/files/record_journal.h"

#include <fcntl.h>

#include <cerrno>
#include <optional>
#include <string>

#include "os/files/dos_files.h"
#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kMagic = "DDZ-JRN1";
// The magic, then the file's device and inode, offset, old size and saved
// length, and a checksum, 8 bytes each, low byte first; then the saved
// bytes.
constexpr std::size_t kNumbers = 5;
constexpr std::size_t kHeaderBytes = 8 + (kNumbers + 1) * 8;

void PutNumber(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t NumberAt(std::string_view bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i)
    value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])}
             << (8 * i);
  return value;
}

// FNV-1a over the numbers and the saved bytes: a journal torn anywhere
// does not pass for a whole one.
std::uint64_t Checksum(std::string_view numbers, std::string_view saved) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::string_view part : {numbers, saved}) {
    for (char c : part) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ULL;
    }
  }
  return hash;
}

struct Journal {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uintmax_t offset = 0;
  std::uintmax_t old_size = 0;
  std::string saved;
};

std::optional<Journal> Parse(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || !bytes.starts_with(kMagic))
    return std::nullopt;
  Journal journal;
  journal.device = NumberAt(bytes, 8);
  journal.inode = NumberAt(bytes, 16);
  journal.offset = NumberAt(bytes, 24);
  journal.old_size = NumberAt(bytes, 32);
  if (NumberAt(bytes, 40) != bytes.size() - kHeaderBytes) return std::nullopt;
  journal.saved = std::string(bytes.substr(kHeaderBytes));
  if (NumberAt(bytes, 8 + kNumbers * 8) !=
      Checksum(bytes.substr(8, kNumbers * 8), journal.saved))
    return std::nullopt;
  return journal;
}

void SyncDirectoryOf(HostFs& host, const fs::path& path) {
  if (const int error = host.SyncDirectory(path.parent_path()); error != 0)
    ThrowErrno(error, path.parent_path().string());
}

// Removes a journal that has done its part or never had one to do.
void Discard(HostFs& host, const fs::path& path) {
  const int error = host.Unlink(path);
  if (error == EACCES || error == EPERM || error == EROFS) return;
  if (error != 0 && error != ENOENT) ThrowErrno(error, path.string());
  host.SyncDirectory(path.parent_path());
}

// The journal beside a file, when there is a file under its name: nothing
// when none lies there, an empty journal when it is not whole.
std::optional<std::optional<Journal>> JournalBeside(HostFs& host,
                                                    const fs::path& file) {
  const fs::path path = JournalPathOf(file);
  HostStat stat;
  if (const int error = host.LinkStat(path, stat); error != 0) {
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    ThrowErrno(error, path.string());
  }
  if (stat.type != HostStat::Type::kFile) return std::nullopt;  // not ours
  HostFile reader(path, HostFile::Mode::kRead, host);
  return Parse(reader.ReadAt(0, static_cast<std::size_t>(reader.Size())));
}

bool IsJournalOf(const Journal& journal, const HostStat& file) {
  return file.device == journal.device && file.inode == journal.inode;
}

}  // namespace

fs::path JournalPathOf(const fs::path& file) {
  return file.parent_path() / ("." + file.filename().string() + "-journal");
}

void WriteJournal(HostFs& host, const HostFile& file, std::uintmax_t offset,
                  std::uintmax_t old_size, std::string_view old_bytes) {
  HostStat stat;
  if (const int error = host.FileStat(file.fd(), stat); error != 0)
    ThrowErrno(error, file.path().string());
  std::string numbers;
  PutNumber(numbers, stat.device);
  PutNumber(numbers, stat.inode);
  PutNumber(numbers, offset);
  PutNumber(numbers, old_size);
  PutNumber(numbers, old_bytes.size());
  std::string bytes(kMagic);
  bytes += numbers;
  PutNumber(bytes, Checksum(numbers, old_bytes));
  bytes += old_bytes;
  const fs::path path = JournalPathOf(file.path());
  host.Unlink(path);
  try {
    HostFile journal(path, HostFile::Mode::kCreateNew, host);
    journal.Write(bytes);
    journal.Sync();
    journal.Close();
    SyncDirectoryOf(host, path);
  } catch (const RuntimeError& error) {
    // A name taken meanwhile by something else is not ours to remove.
    if (error.number() != err::kFileAlreadyExists) host.Unlink(path);
    throw;
  }
}

void RemoveJournal(HostFs& host, const fs::path& file) {
  const fs::path path = JournalPathOf(file);
  if (const int error = host.Unlink(path); error != 0)
    ThrowErrno(error, path.string());
  // The record is on disk: a journal that comes back after a crash puts
  // back the same old bytes, which loses this write but tears nothing.
  host.SyncDirectory(path.parent_path());
}

void RollBackInterruptedWrite(HostFs& host, const fs::path& file) {
  const fs::path path = JournalPathOf(file);
  const std::optional<std::optional<Journal>> beside =
      JournalBeside(host, file);
  if (!beside) return;
  const std::optional<Journal>& journal = *beside;
  if (!journal) return Discard(host, path);
  std::optional<HostFile> target;
  try {
    target.emplace(file, HostFile::Mode::kReadWrite, host);
  } catch (const RuntimeError& error) {
    // Gone: the journal has nothing left to put back. Not to be written
    // now (a read-only directory): the journal waits for an opening that
    // may.
    if (error.number() == err::kFileNotFound) return Discard(host, path);
    if (error.number() == err::kPermissionDenied) return;
    throw;
  }
  // A journal of another file that had this name (one deleted or renamed
  // meanwhile) has nothing to put back into this one.
  HostStat now;
  if (const int error = host.FileStat(target->fd(), now); error != 0)
    ThrowErrno(error, file.string());
  if (IsJournalOf(*journal, now)) {
    if (!journal->saved.empty())
      target->WriteAt(journal->offset, journal->saved);
    target->Truncate(journal->old_size);
    target->Sync();
  }
  target.reset();
  Discard(host, path);
}

std::string AsItsNextOpeningFindsIt(HostFs& host, const fs::path& file,
                                    std::string bytes) {
  const std::optional<std::optional<Journal>> beside =
      JournalBeside(host, file);
  if (!beside || !*beside) return bytes;
  const Journal& journal = **beside;
  HostStat now;
  if (const int error = host.Stat(file, now); error != 0)
    ThrowErrno(error, file.string());
  if (!IsJournalOf(journal, now)) return bytes;
  const std::size_t offset = static_cast<std::size_t>(journal.offset);
  if (bytes.size() < offset + journal.saved.size())
    bytes.resize(offset + journal.saved.size());
  bytes.replace(offset, journal.saved.size(), journal.saved);
  bytes.resize(static_cast<std::size_t>(journal.old_size));
  return bytes;
}

}  // namespace ddz
