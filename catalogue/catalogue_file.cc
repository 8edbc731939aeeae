/*
 * Keeps a label catalogue as fixed-length records numbered from 1 with no header, so a record's
 * place follows from its number alone. Reads go through one cached block, which Fill loads from
 * the wanted record onwards. Write and DeleteRecord change the file itself and call Forget, and
 * length_ follows the file's size because both record counts are derived from it. Once Close has
 * emptied file_, loading a block, writing or deleting a record raises a run-time error.
 */
#include "catalogue/catalogue_file.h"

#include <algorithm>

#include "os/runtime_error.h"

namespace ddz {
namespace {

constexpr std::uintmax_t kLength = kLabelRecordLength;
// Records read at a time (about 48 KB).
constexpr int kBlockRecords = 256;
// Records the rebuild copies at a time (about 1 MB).
constexpr int kChunkRecords = 5600;

// Record 1 starts at byte 0, record 3 at 2 * 187 = 374. An n below 1 would wrap to a huge unsigned
// offset, which CheckNumber prevents.
std::uintmax_t OffsetOf(int n) {
  return static_cast<std::uintmax_t>(n - 1) * kLength;
}

// The run-time error of a record number below 1.
constexpr int kBadRecordNumber = 63;

void CheckNumber(int n) {
  if (n < 1) throw RuntimeError(kBadRecordNumber, "record number");
}

}  // namespace

CatalogueFile::CatalogueFile(DosFiles& files, std::string name)
    : files_(&files), name_(std::move(name)), path_(files.Resolve(name_)) {
  file_.emplace(path_, HostFile::Mode::kCreateReadWrite);
  length_ = file_->Size();
}

int CatalogueFile::RecordCount() const {
  return static_cast<int>(length_ / kLength);
}

// Counts a cut-off last record if at least 94 of its bytes exist: 468 bytes give (468 + 93) / 187
// = 3, but 467 give 2.
int CatalogueFile::RoundedCount() const {
  // 187 is odd, so a remainder is never exactly half a record.
  return static_cast<int>((length_ + kLength / 2) / kLength);
}

void CatalogueFile::Fill(int n) {
  if (!file_) throw RuntimeError(err::kBadFileMode, name_ + " closed");
  cache_ = file_->ReadAt(OffsetOf(n), kBlockRecords * kLength);
  // Rounds up, so 200 bytes read become 2 records with a zero-filled tail. Even when nothing was
  // read there is one zero record, so RecordBytes can return a full record.
  const std::size_t records =
      std::max<std::size_t>(1, (cache_.size() + kLength - 1) / kLength);
  cache_.resize(records * kLength, '\0');
  cache_first_ = n;
  cache_count_ = static_cast<int>(records);
}

// The view points into cache_: copy what must outlast the loading of another block.
std::string_view CatalogueFile::RecordBytes(int n) {
  CheckNumber(n);
  if (cache_count_ == 0 || n < cache_first_ || n >= cache_first_ + cache_count_)
    Fill(n);
  return std::string_view(cache_).substr(
      static_cast<std::size_t>(n - cache_first_) * kLength, kLength);
}

LabelRecord CatalogueFile::Read(int n) {
  return LabelRecord::FromBytes(RecordBytes(n));
}

std::string_view CatalogueFile::FieldOf(int n, int field) {
  const LabelFieldSpec where = LabelFieldOf(field);
  return RecordBytes(n).substr(static_cast<std::size_t>(where.offset),
                               static_cast<std::size_t>(where.width));
}

void CatalogueFile::Write(int n, const LabelRecord& record) {
  CheckNumber(n);
  if (!file_) throw RuntimeError(err::kBadFileMode, name_ + " closed");
  Forget();
  file_->WriteAt(OffsetOf(n), record.ToBytes());
  length_ = std::max(length_, OffsetOf(n) + kLength);
}

void CatalogueFile::DeleteRecord(int n) {
  CheckNumber(n);
  if (!file_) throw RuntimeError(err::kBadFileMode, name_ + " closed");
  // The rounded count keeps a last record that is at least half there, filled up with zeros; a
  // shorter remainder is dropped.
  const int total = RoundedCount();
  {
    AtomicRewrite rewrite(path_, files_->Resolve(kDeleteTempName));
    std::string out;
    out.reserve(kChunkRecords * kLength);
    for (int first = 1; first <= total; first += kChunkRecords) {
      const int count = std::min(kChunkRecords, total - first + 1);
      std::string block = file_->ReadAt(OffsetOf(first), count * kLength);
      block.resize(count * kLength, '\0');  // a partial last record
      out.clear();
      for (int j = 0; j < count; ++j) {
        if (first + j == n) continue;
        // The twelve fields are copied; the spare bytes of a rebuilt
        // record are zero like those of every newly written one.
        out.append(block, j * kLength, kLabelSpareOffset);
        out.append(kLabelSpareLength, '\0');
      }
      rewrite.Write(out);
    }
    rewrite.Commit();
  }
  Forget();
  // The old handle belongs to the file as it was before the commit, so the path is opened again
  // and the length taken anew.
  file_.reset();
  file_.emplace(path_, HostFile::Mode::kCreateReadWrite);
  length_ = file_->Size();
}

void CatalogueFile::Close() {
  Forget();
  if (file_) {
    // file_ is emptied before the closing itself, so the catalogue counts as closed even if that
    // throws.
    HostFile file = std::move(*file_);
    file_.reset();
    file.Close();
  }
}

void CatalogueFile::CloseAndDelete() {
  Close();
  files_->Delete(name_);
}

}  // namespace ddz
