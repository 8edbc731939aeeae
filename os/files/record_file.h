// RecordFile: a file of fixed-length records, each write flushed through a
// rollback journal.
#ifndef DDZ_OS_FILES_RECORD_FILE_H_
#define DDZ_OS_FILES_RECORD_FILE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "os/files/host_file.h"
#include "os/files/host_fs.h"

namespace ddz {

// A file of fixed-length records: record n (from 1) at byte
// (n - 1) x length; writing behind the end extends the file.
class RecordFile {
 public:
  RecordFile(const std::filesystem::path& path, std::size_t record_length,
             HostFs& host = PosixHostFs(),
             HostFile::Mode mode = HostFile::Mode::kCreateReadWrite);
  std::size_t RecordLength() const { return length_; }
  std::uintmax_t Size() const { return file_.Size(); }
  // Whole records in the file.
  std::uintmax_t WholeRecords() const;
  // Record n; a record behind the end reads as zero bytes, a partial one is
  // filled up with zero bytes. Record numbers below 1 are error 63.
  std::string Read(std::uintmax_t n) const { return ReadRun(n, 1); }
  // Records n to n + count - 1 in one read, filled up the same way.
  std::string ReadRun(std::uintmax_t n, std::size_t count) const;
  // Writes record n and flushes it to disk, through a rollback journal
  // (os/files/record_journal.h): a crash or power loss, even one that tears
  // the write, leaves the old record or the new one once the file is opened
  // again. A failure (a full disk) puts back the bytes it overwrote and the
  // old length, so that the file is exactly as before.
  void Write(std::uintmax_t n, std::string_view record);
  // Every write was flushed to disk when it was made, so a close that fails
  // has lost nothing and is not reported.
  void Close() { HostFile closing = std::move(file_); }
  // A scratch file's writes are not flushed.
  void SetDurable(bool durable) { durable_ = durable; }
  HostFile& file() { return file_; }

 private:
  HostFile file_;
  std::size_t length_;
  bool durable_ = true;
};

}  // namespace ddz

#endif  // DDZ_OS_FILES_RECORD_FILE_H_
