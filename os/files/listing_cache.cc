#include "os/files/listing_cache.h"

#include <fcntl.h>

#include <algorithm>

namespace ddz {
namespace fs = std::filesystem;

namespace {

// One spelling for one directory: "/w/" and "/w/./" are "/w".
std::string KeyOf(const fs::path& dir) {
  fs::path normal = dir.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path())
    normal = normal.parent_path();
  return normal.string();
}

}  // namespace

std::vector<HostDirItem>* ListingCache::KeptFor(const fs::path& path) {
  if (names_.empty()) return nullptr;
  const auto found = names_.find(KeyOf(path.parent_path()));
  if (found == names_.end()) {
    Forget();
    return nullptr;
  }
  return found->second.get();
}

void ListingCache::Added(const fs::path& path, HostStat::Type type) {
  std::vector<HostDirItem>* kept = KeptFor(path);
  if (kept == nullptr) return;
  const std::string name = path.filename().string();
  const auto same = std::find_if(kept->begin(), kept->end(),
                                 [&](const auto& i) { return i.name == name; });
  if (same != kept->end()) {
    same->stat.type = type;
    return;
  }
  HostDirItem item;
  item.name = name;
  item.stat.type = type;
  kept->push_back(std::move(item));
}

HostStat::Type ListingCache::Removed(const fs::path& path) {
  std::vector<HostDirItem>* kept = KeptFor(path);
  if (kept == nullptr) return HostStat::Type::kFile;
  const std::string name = path.filename().string();
  const auto same = std::find_if(kept->begin(), kept->end(),
                                 [&](const auto& i) { return i.name == name; });
  if (same == kept->end()) return HostStat::Type::kFile;
  const HostStat::Type type = same->stat.type;
  kept->erase(same);
  return type;
}

int ListingCache::Open(const fs::path& path, int flags, int& fd) {
  const int result = inner_->Open(path, flags, fd);
  if (result == 0 && (flags & O_CREAT) != 0) Added(path, HostStat::Type::kFile);
  return result;
}

int ListingCache::OpenCreating(const fs::path& path, int flags, unsigned mode,
                               int& fd) {
  const int result = inner_->OpenCreating(path, flags, mode, fd);
  if (result == 0 && (flags & O_CREAT) != 0) Added(path, HostStat::Type::kFile);
  return result;
}

int ListingCache::MakeDirectory(const fs::path& path, unsigned mode) {
  const int result = inner_->MakeDirectory(path, mode);
  if (result == 0) Added(path, HostStat::Type::kDirectory);
  return result;
}

int ListingCache::RemoveDirectory(const fs::path& path) {
  const int result = inner_->RemoveDirectory(path);
  if (result == 0) Removed(path);
  return result;
}

int ListingCache::Renamed(int result, const fs::path& from,
                          const fs::path& to) {
  if (result == 0) Added(to, Removed(from));
  return result;
}

int ListingCache::Rename(const fs::path& from, const fs::path& to) {
  return Renamed(inner_->Rename(from, to), from, to);
}

int ListingCache::RenameNoReplace(const fs::path& from, const fs::path& to) {
  return Renamed(inner_->RenameNoReplace(from, to), from, to);
}

int ListingCache::Unlink(const fs::path& path) {
  const int result = inner_->Unlink(path);
  if (result == 0) Removed(path);
  return result;
}

int ListingCache::ListNames(const fs::path& dir,
                            std::vector<HostDirItem>& items) {
  std::shared_ptr<const std::vector<HostDirItem>> shared;
  const int result = SharedNames(dir, shared);
  if (result == 0) items = *shared;
  return result;
}

int ListingCache::SharedNames(
    const fs::path& dir,
    std::shared_ptr<const std::vector<HostDirItem>>& items) {
  if (keep_) {
    const auto found = names_.find(KeyOf(dir));
    if (found != names_.end()) {
      items = found->second;
      return 0;
    }
  }
  auto listed = std::make_shared<std::vector<HostDirItem>>();
  const int result = inner_->ListNames(dir, *listed);
  if (result == 0 && keep_) names_[KeyOf(dir)] = listed;
  items = std::move(listed);
  return result;
}

}  // namespace ddz
