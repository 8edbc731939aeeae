// DOS-style file services over the working directory and the mapped drives:
// names resolved without regard to case, CP437 text files with CR LF lines,
// fixed-length record files and safe rewrites. Failures throw the program's
// numbered run-time errors. A drive mapped to a diskette image or a floppy
// device (see os/drives/image_drive.h) is listed, and its files found,
// renamed, deleted and read, through mtools; the other operations refuse
// its files (error 75).
#ifndef DDZ_OS_FILES_DOS_FILES_H_
#define DDZ_OS_FILES_DOS_FILES_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/drives/mtools.h"
#include "os/files/atomic_rewrite.h"
#include "os/files/dos_names.h"
#include "os/files/host_file.h"
#include "os/files/host_fs.h"
#include "os/files/listing_cache.h"
#include "os/files/record_file.h"
#include "os/program_data.h"

namespace ddz {

class DosFiles {
 public:
  // Every file operation on a host directory goes through host (the POSIX
  // file system unless a test puts another in front of it). The program's
  // own read-only data is looked for in data_dirs, in order.
  DosFiles(
      std::filesystem::path work_dir, DriveMap drives, Mtools mtools = Mtools(),
      HostFs& host = PosixHostFs(),
      std::vector<std::filesystem::path> data_dirs = ProgramDataDirectories());

  const std::filesystem::path& WorkDir() const { return work_dir_; }
  const DriveMap& Drives() const { return drives_; }
  const Mtools& mtools() const { return mtools_; }
  HostFs& Host() const { return cache_->inner(); }
  // While kept, the names of a directory are read once for all the
  // letter-case-free look-ups in it, and kept current by this object's own
  // changes. RecheckListings (the machine calls it whenever the program
  // waits for the user) keeps only those whose directory shows no change
  // since, checked at their next use (see ListingCache); ForgetListings
  // drops them all. Copies share what is kept.
  void KeepListings(bool keep) { cache_->Keep(keep); }
  bool KeepsListings() const { return cache_->keeps(); }
  void RecheckListings() { cache_->Recheck(); }
  void ForgetListings() { cache_->Forget(); }

  // The host path of a DOS file name (CP437): plain names lie in the working
  // directory; "A:NAME", "A:\DIR\NAME" and "C:\..." go through the drive
  // mapping (A: and B: stand in their root, C: in the working directory).
  // Existing parts are found whatever their case or by their short alias; a
  // new last part keeps the spelling given. An empty or malformed name is
  // error 64, an unmapped drive error 71.
  std::filesystem::path Resolve(std::string_view dos_name) const;
  // The host directory a DOS directory path names ("" the working
  // directory, "A:", "A:\", "C:\SUB", "SUB"); nothing when it does not exist.
  std::optional<std::filesystem::path> ResolveDirectory(
      std::string_view dos_path) const;

  // The directory a DOS directory path names, as ResolveDirectory finds
  // it, with the free space of its drive, a host directory in name order
  // (SortByDosName), an image in the order of its FAT directory;
  // nothing when it does not exist or its drive is not ready. A directory
  // that is there but cannot be read is an error.
  std::optional<DosDirectory> ListDirectory(std::string_view dos_path) const;

  // Whether the name is a file; a disk that cannot be read is an error, not
  // a missing file.
  bool Exists(std::string_view name) const;
  std::uintmax_t Length(std::string_view name) const;  // 53 when missing
  // Delete and Rename act on plain files (or links to them) only: a missing
  // name is error 53, a directory, pipe or device error 75.
  void Delete(std::string_view name);
  void DeleteIfExists(std::string_view name);
  // Never replaces a file: a new name that another file has, in any letter
  // case, is error 58. A new spelling of the file's own name renames it; a
  // new name on another drive is error 74.
  void Rename(std::string_view from, std::string_view to);

  std::string ReadAll(std::string_view name) const;  // 53 when missing
  // Lines without their CR LF (a lone LF ends a line too); a last line
  // without an ending counts.
  std::vector<std::string> ReadLines(std::string_view name) const;
  // Writes the whole file through a temporary file renamed over it. A
  // read-only file (no write permission bit, or one the user may not
  // write) is error 70.
  void WriteAll(std::string_view name, std::string_view bytes);
  // Adds the bytes at the end of a small file (a missing one is created):
  // the file is written anew with them through a temporary file, so that a
  // failure or a crash, even one that tears a write, leaves the old file or
  // the new one whole.
  void Append(std::string_view name, std::string_view bytes);
  // The same for lines of a text file (each ended by CR LF): a last line
  // the file leaves without a line end (as a text editor may) is ended
  // first, so that the first new line does not join it.
  void AppendLines(std::string_view name, std::string_view lines);

  // The record file of a DOS name, opened for reading and writing (created
  // empty when it does not exist).
  RecordFile OpenRecords(std::string_view name,
                         std::size_t record_length) const;
  // The same for reading only (53 when it does not exist), for the screens
  // that only show or print records: a read-only file or directory serves.
  RecordFile OpenRecordsForReading(std::string_view name,
                                   std::size_t record_length) const;
  // A new version of the file name, written into the temporary file
  // temp_name and put in its place by Commit. A name that is a symbolic
  // link to a file has that file replaced, in its own directory, and the
  // link stays.
  // A read-only file is error 70, as for WriteAll.
  AtomicRewrite Rewrite(std::string_view name,
                        std::string_view temp_name) const;

  // The work files of the program (the label definitions, the listings of
  // the directory command, the screen image) are created afresh: the new
  // version is written into a temporary file made exclusively and renamed
  // over the name itself, so that whatever stood there (a symbolic link
  // to another file, a read-only file) is replaced and nothing is ever
  // written through it.
  void WriteWorkFile(std::string_view name, std::string_view bytes);
  // Removes the name when it is a symbolic link: what a work file left by
  // an earlier run keeps is read again, but a link is no such leftover and
  // its target is neither read nor written.
  void RemoveLink(std::string_view name);
  AtomicRewrite RewriteWorkFile(std::string_view name,
                                std::string_view temp_name) const;
  // The run's scratch files, plain DOS names in the working directory: made
  // anew at every start (or diskette) and deleted at its end, so nothing in
  // them must survive a crash, and their writes are not flushed to disk.
  void SetScratchFiles(std::vector<std::string> dos_names) {
    scratch_ = std::move(dos_names);
  }
  bool IsScratch(std::string_view dos_name) const;

  // The lines of one of the program's own read-only data files (the help
  // texts): the working directory's copy, else the first of the data
  // directories that holds one; 53 when none does.
  std::vector<std::string> ReadDataFileLines(std::string_view name) const;
  const std::vector<std::filesystem::path>& DataDirectories() const {
    return data_dirs_;
  }

 private:
  void AppendTo(std::string_view name, std::string_view bytes,
                bool end_last_line);
  AtomicRewrite RewriteHostFile(std::filesystem::path target,
                                const std::filesystem::path& temp,
                                bool durable) const;

  std::filesystem::path work_dir_;
  DriveMap drives_;
  Mtools mtools_;
  // Every host call goes through the cache to the host in use.
  std::shared_ptr<ListingCache> cache_;
  HostFs* host_;
  std::vector<std::filesystem::path> data_dirs_;
  std::vector<std::string> scratch_;
};

// CP437 lines ended by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);

}  // namespace ddz

#endif  // DDZ_OS_FILES_DOS_FILES_H_
