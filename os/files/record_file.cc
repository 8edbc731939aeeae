// RecordFile: fixed-length records read and written in place, each write
// journalled and flushed.
#include "os/files/record_file.h"

#include "os/files/record_journal.h"
#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;

namespace {
// A record file is opened only after a write that a crash interrupted has
// been put back.
HostFile OpenAfterRollBack(const fs::path& path, HostFile::Mode mode,
                           HostFs& host) {
  RollBackInterruptedWrite(host, path);
  return HostFile(path, mode, host);
}
}  // namespace

RecordFile::RecordFile(const fs::path& path, std::size_t record_length,
                       HostFs& host, HostFile::Mode mode)
    : file_(OpenAfterRollBack(path, mode, host)), length_(record_length) {}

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
  const std::uintmax_t offset = (n - 1) * length_;
  const std::uintmax_t old_size = file_.Size();
  // What the write covers of the old file, to put back after a failure,
  // and after a crash from the journal.
  const std::string old_bytes =
      offset < old_size ? file_.ReadAt(offset, length_) : std::string{};
  HostFs& host = file_.host();
  // A scratch file is made anew at the next start: no journal, no sync.
  if (durable_) WriteJournal(host, file_, offset, old_size, old_bytes);
  try {
    file_.WriteAt(offset, bytes);
    if (durable_) {
      file_.Sync();
      RemoveJournal(host, file_.path());
    }
  } catch (const RuntimeError&) {
    // Put back what may be half written: the overwritten bytes, and the old
    // length in place of whatever the write added (a full disk must not
    // leave part of a record that the next one would land behind). Once
    // that is on disk the journal has done its part; when it is not, the
    // journal stays and the next opening puts the bytes back.
    try {
      if (!old_bytes.empty()) file_.WriteAt(offset, old_bytes);
      file_.Truncate(old_size);
      file_.Sync();
      host.Unlink(JournalPathOf(file_.path()));
    } catch (const RuntimeError&) {
    }
    throw;
  }
}

}  // namespace ddz
