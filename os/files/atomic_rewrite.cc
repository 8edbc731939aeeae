// AtomicRewrite: a temporary file created exclusively, synced and renamed
// over the file it replaces.
#include "os/files/atomic_rewrite.h"

#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;

AtomicRewrite::AtomicRewrite(fs::path target, fs::path temp, HostFs& host,
                             bool durable)
    : target_(std::move(target)),
      temp_(std::move(temp)),
      host_(&host),
      durable_(durable) {
  // A stale temporary file is removed rather than truncated, and the new one
  // is created exclusively, so that a link left under its name never lets
  // the rewrite write through to another file. (unlink, not remove: a
  // directory of that name is left alone, and the open below then fails.)
  host.Unlink(temp_);
  try {
    file_.emplace(temp_, HostFile::Mode::kCreateNew, host);
  } catch (const RuntimeError& error) {
    // Created but not usable: the destructor does not run for a
    // constructor that fails, so the file is removed here.
    if (error.number() != err::kFileAlreadyExists) host.Unlink(temp_);
    throw;
  }
  // The new version keeps the permissions of the file it replaces.
  HostStat stat;
  if (host.Stat(target_, stat) == 0 && stat.type == HostStat::Type::kFile)
    host.SetMode(file_->fd(), stat.mode);
}

AtomicRewrite::~AtomicRewrite() {
  if (!committed_) {
    file_.reset();
    host_->Unlink(temp_);
  }
}

void AtomicRewrite::Write(std::string_view bytes) { file_->Write(bytes); }

void AtomicRewrite::Commit() {
  if (durable_) file_->Sync();
  file_->Close();
  if (const int error = host_->Rename(temp_, target_); error != 0)
    ThrowErrno(error, target_.string());
  committed_ = true;
  // Make the rename itself durable; the new version is in place already, so
  // a directory that cannot be synced is no failure of the rewrite.
  if (durable_) host_->SyncDirectory(target_.parent_path());
}

}  // namespace ddz
