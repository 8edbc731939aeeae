// An open label catalogue: a file of 187-byte label records in the working
// directory, record n at byte (n - 1) x 187, without header or end marker.
// Reads go through a block buffer, so scanning the catalogue costs one read
// per block rather than one per record.
#ifndef DDZ_RECORDS_CATALOGUE_FILE_H_
#define DDZ_RECORDS_CATALOGUE_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "os/files/dos_files.h"
#include "records/label_record.h"

namespace ddz {

// The temporary file a deletion rebuilds the catalogue in.
inline constexpr std::string_view kDeleteTempName = "LOESCH.TMP";

class CatalogueFile {
 public:
  enum class Access {
    kReadWrite,  // a name that does not exist is created as an empty file
    // Opened for reading (a read-only file or directory serves; a name that
    // does not exist reads as an empty catalogue and is not created). Write
    // access is asked for when a record is first written or deleted; a file
    // that refuses it is error 70.
    kRead,
  };
  // Opens the catalogue of the DOS name for random access.
  CatalogueFile(DosFiles& files, std::string name,
                Access access = Access::kReadWrite);

  const std::string& name() const { return name_; }
  std::uintmax_t Length() const { return length_; }
  // Whole records: what the reading screens treat as the catalogue.
  int RecordCount() const;
  // The file length in records rounded to the nearest whole number (a
  // partial record of 94 bytes or more counts): what manual entry appends
  // behind and the rebuild copies.
  int RoundedCount() const;

  // Record n from 1; a record behind the end reads as zero bytes, a partial
  // one is filled up with zero bytes.
  LabelRecord Read(int n);
  // The same as raw bytes, valid until the next call on this file.
  std::string_view RecordBytes(int n);
  // One field of record n at its full width.
  std::string_view FieldOf(int n, int field);
  // Writes the record at n (count + 1 appends), flushed to disk; a failure
  // (a full disk) leaves the file exactly as it was.
  void Write(int n, const LabelRecord& record);
  // Rebuilds the catalogue without record n; later records move one down.
  // The copy is written completely into "LOESCH.TMP", flushed to disk and
  // renamed over the catalogue in one step, so that an interruption leaves
  // the old or the new catalogue, never neither; then the file is reopened.
  // A failure before the rename throws with the catalogue untouched; one
  // after it (reopening) throws with the new catalogue in place. A
  // symbolic link to the catalogue stays: the file it names is rebuilt, and
  // "LOESCH.TMP" lies beside that file.
  void DeleteRecord(int n);

  void Close();
  // Closes the file and deletes it from the disk (when it is there).
  void CloseAndDelete();

 private:
  void Fill(int n);
  void Forget() { cache_count_ = 0; }
  // Reopens a catalogue opened for reading for reading and writing.
  void NeedWriteAccess();

  DosFiles* files_;
  std::string name_;
  bool writable_ = false;
  bool closed_ = false;
  std::optional<RecordFile> file_;  // none for a missing one read
  std::uintmax_t length_ = 0;
  std::string cache_;  // records cache_first_ .. cache_first_ + count - 1
  int cache_first_ = 0;
  int cache_count_ = 0;
};

}  // namespace ddz

#endif  // DDZ_RECORDS_CATALOGUE_FILE_H_
