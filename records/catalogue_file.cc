#include "records/catalogue_file.h"

#include <algorithm>

#include "os/runtime_error.h"

namespace ddz {
namespace {

constexpr std::uintmax_t kLength = kLabelRecordLength;
// Records read at a time (about 48 KB).
constexpr int kBlockRecords = 256;
// Records the rebuild copies at a time (about 1 MB).
constexpr int kChunkRecords = 5600;

void CheckNumber(int n) {
  if (n < 1) throw RuntimeError(err::kBadRecordNumber, "record number");
}

}  // namespace

CatalogueFile::CatalogueFile(DosFiles& files, std::string name, Access access)
    : files_(&files),
      name_(std::move(name)),
      writable_(access == Access::kReadWrite) {
  if (writable_) {
    file_.emplace(files.OpenRecords(name_, kLength));
  } else if (files.Exists(name_)) {
    file_.emplace(files.OpenRecordsForReading(name_, kLength));
  }
  length_ = file_ ? file_->Size() : 0;
}

void CatalogueFile::NeedWriteAccess() {
  if (closed_) throw RuntimeError(err::kBadFileMode, name_ + " closed");
  if (writable_) return;
  // The file opened for reading stays open until the other one is.
  RecordFile file = files_->OpenRecords(name_, kLength);
  Forget();
  file_.emplace(std::move(file));
  writable_ = true;
  length_ = file_->Size();
}

int CatalogueFile::RecordCount() const {
  return static_cast<int>(length_ / kLength);
}

int CatalogueFile::RoundedCount() const {
  // 187 is odd, so a remainder is never exactly half a record.
  return static_cast<int>((length_ + kLength / 2) / kLength);
}

void CatalogueFile::Fill(int n) {
  if (closed_) throw RuntimeError(err::kBadFileMode, name_ + " closed");
  if (!file_) {  // a missing catalogue, read: nothing but zero bytes
    cache_.assign(kLength, '\0');
    cache_first_ = n;
    cache_count_ = 1;
    return;
  }
  // A block reaches at most to the end of the file (one record behind it
  // reads as zero bytes).
  const std::uintmax_t left =
      length_ > (n - 1) * kLength ? length_ - (n - 1) * kLength : 0;
  const std::size_t records =
      static_cast<std::size_t>(std::clamp<std::uintmax_t>(
          (left + kLength - 1) / kLength, 1, kBlockRecords));
  cache_ = file_->ReadRun(static_cast<std::uintmax_t>(n), records);
  cache_first_ = n;
  cache_count_ = static_cast<int>(records);
}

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
  const LabelFieldLayout where = LabelFieldOf(field);
  return RecordBytes(n).substr(static_cast<std::size_t>(where.offset),
                               static_cast<std::size_t>(where.width));
}

void CatalogueFile::Write(int n, const LabelRecord& record) {
  CheckNumber(n);
  NeedWriteAccess();
  Forget();
  file_->Write(static_cast<std::uintmax_t>(n), record.ToBytes());
  length_ = std::max(length_, static_cast<std::uintmax_t>(n) * kLength);
}

void CatalogueFile::DeleteRecord(int n) {
  CheckNumber(n);
  NeedWriteAccess();
  const int total = RoundedCount();
  {
    AtomicRewrite rewrite = files_->Rewrite(name_, kDeleteTempName);
    std::string out;
    out.reserve(kChunkRecords * kLength);
    for (int first = 1; first <= total; first += kChunkRecords) {
      const int count = std::min(kChunkRecords, total - first + 1);
      // A partial last record comes filled up with zero bytes.
      const std::string block = file_->ReadRun(
          static_cast<std::uintmax_t>(first), static_cast<std::size_t>(count));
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
  file_.reset();
  file_.emplace(files_->OpenRecords(name_, kLength));
  length_ = file_->Size();
}

void CatalogueFile::Close() {
  Forget();
  closed_ = true;
  if (file_) {
    RecordFile file = std::move(*file_);
    file_.reset();
    file.Close();
  }
}

void CatalogueFile::CloseAndDelete() {
  Close();
  files_->DeleteIfExists(name_);
}

}  // namespace ddz
