// The rollback journal of a record file. Before a record is written in
// place or added at the end, the bytes the write will cover and the file's
// old length are saved into a hidden file beside it, flushed to disk
// together with the directory entry; the record is then written and
// flushed, and the journal removed. A crash or power loss in the middle
// (a record torn half new, half old) leaves the journal, and the next
// opening of the file puts the old bytes back. A journal that is not whole
// (torn itself) was written before the file was touched and is removed.
// This costs a few small writes per record, where rewriting the whole
// file (a label catalogue can hold 32,767 records, 6 MB) would cost the
// file.
#ifndef DDZ_OS_FILES_RECORD_JOURNAL_H_
#define DDZ_OS_FILES_RECORD_JOURNAL_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "os/files/host_fs.h"

namespace ddz {

// The journal's name beside the file: "." + the file's name + "-journal",
// hidden from the DOS view of the directory.
std::filesystem::path JournalPathOf(const std::filesystem::path& file);

// Saves old_bytes (what stands at offset of the open file now; empty
// behind the end), old_size and which file it is (a journal of a file
// deleted or renamed meanwhile is not applied to another that gets the
// name), created afresh (whatever stands under the journal's name is
// removed first) and flushed to disk with its directory entry. Failures
// throw the run-time error of their errno, with no journal left behind.
class HostFile;
void WriteJournal(HostFs& host, const HostFile& file, std::uintmax_t offset,
                  std::uintmax_t old_size, std::string_view old_bytes);

// Removes the journal once the write is on disk. A removal that fails
// throws; the caller then puts the old bytes back itself.
void RemoveJournal(HostFs& host, const std::filesystem::path& file);

// Puts back what an interrupted write changed, when a whole journal lies
// beside the file, and removes the journal. Without one it costs one look
// at the directory entry. A file that may not be written (a read-only
// directory) keeps its journal for a later opening that may, and is read
// as it is; failures of the rollback itself throw.
void RollBackInterruptedWrite(HostFs& host, const std::filesystem::path& file);

// The bytes of the file (bytes, its content as read now) as its next
// opening will find them: with what an interrupted write changed put back,
// when a whole journal of this file lies beside it. Nothing is written, so
// a reader that must not write sees the records every other reader sees.
std::string AsItsNextOpeningFindsIt(HostFs& host,
                                    const std::filesystem::path& file,
                                    std::string bytes);

}  // namespace ddz

#endif  // DDZ_OS_FILES_RECORD_JOURNAL_H_
