/*
 * Keeps directory listings in memory in front of another HostFs, so that repeated look-ups need
 * not read a directory again. Read stores a listing under the directory's normalised path, and
 * SharedNames, ListNames and NamesWithKey serve it from there. Calls that create, rename or remove
 * names go to the inner file system first and patch the kept listing when they succeed. After
 * Recheck, the next use of a listing compares the directory with the state noted before it was
 * read.
 */
#include "os/files/listing_cache.h"

#include <fcntl.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace ddz {
namespace fs = std::filesystem;

namespace {

// One spelling for one directory: "/w/" and "/w/./" are "/w".
std::string KeyOf(const fs::path& dir) {
  // Normalising works on the text alone and resolves no link, so one directory reached through a
  // link has a second key.
  fs::path normal = dir.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path())
    normal = normal.parent_path();
  return normal.string();
}

// A 64-bit hash of a byte string, eight bytes to a step.
class Hasher {
 public:
  void Add(unsigned char byte) {
    word_ = (word_ << 8) | byte;
    if (++filled_ == 8) AddWord(word_);
  }
  // Eight bytes at once, the first in the highest byte, as eight Adds
  // would give them; only while no bytes wait for a word.
  bool Aligned() const { return filled_ == 0; }
  void AddWord(std::uint64_t word) {
    hash_ = Mix(hash_ ^ word);
    word_ = 0;
    filled_ = 0;
  }
  // The number of waiting bytes, 0 to 7, goes in bits 60 to 62, above the at most 56 bits waiting
  // in word_. A tail of one zero byte thus differs from no tail.
  std::uint64_t Done() const {
    return Mix(hash_ ^ word_ ^ (static_cast<std::uint64_t>(filled_) << 60));
  }

 private:
  // The finaliser of splitmix64.
  static std::uint64_t Mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
  }

  std::uint64_t hash_ = 0x9e3779b97f4a7c15ull;
  std::uint64_t word_ = 0;
  int filled_ = 0;
};

std::uint64_t HashOfKey(std::string_view key) {
  Hasher hasher;
  for (const char c : key) hasher.Add(static_cast<unsigned char>(c));
  return hasher.Done();
}

// Eight ASCII bytes with a to z in capitals; nothing when one of them is
// not ASCII.
std::optional<std::uint64_t> AsciiCapitals(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little)
    word = __builtin_bswap64(word);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  // With each byte below 0x80 the sums below reach at most 0x7F + 0x1F = 0x9E, so no byte carries
  // into its neighbour.
  if ((word & (kOnes * 0x80)) != 0) return std::nullopt;
  // Bit 7 of each byte: set from 'a' on, then cleared past 'z'.
  const std::uint64_t from_a = (word + kOnes * (0x80 - 'a')) & (kOnes * 0x80);
  // 'z' gives 0x7A + 5 = 0x7F and leaves bit 7 clear; '{' gives 0x80 and sets it.
  const std::uint64_t past_z = (word + kOnes * (0x7F - 'z')) & (kOnes * 0x80);
  // Bit 7 moved down by two is 0x20, the step between the cases: 'a', 0x61, becomes 0x41.
  return word - ((from_a & ~past_z) >> 2);
}

// HashOfKey(CaseFreeKey(name)) without making the key; ASCII eight bytes
// to a step.
std::uint64_t CaseFreeHash(std::string_view name) {
  Hasher hasher;
  std::size_t i = 0;
  while (i < name.size()) {
    // Alignment counts key bytes, not name bytes: "ü" is two bytes in the name but one in the key.
    // After a block that is not all ASCII, single bytes are added until the hasher is aligned
    // again.
    if (hasher.Aligned() && name.size() - i >= 8) {
      if (const auto word = AsciiCapitals(name.data() + i)) {
        hasher.AddWord(*word);
        i += 8;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(name[i++]);
    if (byte >= 'a' && byte <= 'z') {
      hasher.Add(static_cast<unsigned char>(byte - 'a' + 'A'));
    } else if (byte < 0x80) {
      hasher.Add(byte);
    } else if (byte >= 0xC0) {
      hasher.Add(0x80);
    }
  }
  return hasher.Done();
}

// The change times count as well, because a modification time can be set back by hand, which
// itself moves the change time.
bool SameDirectory(const HostStat& a, const HostStat& b) {
  return a.type == HostStat::Type::kDirectory && a.type == b.type &&
         a.device == b.device && a.inode == b.inode &&
         a.modified == b.modified &&
         a.modified_nanoseconds == b.modified_nanoseconds &&
         a.changed == b.changed &&
         a.changed_nanoseconds == b.changed_nanoseconds;
}

}  // namespace

ListingCache::ListingCache(HostFs& inner, Now now)
    : inner_(&inner), now_(std::move(now)) {
  if (!now_) now_ = [] { return std::time(nullptr); };
}

// Listings that are not lasting go at once, since equal times would not prove them unchanged. The
// others stay, but have to pass the comparison in Usable first.
void ListingCache::Recheck() {
  std::erase_if(kept_, [](const auto& entry) { return !entry.second.lasting; });
  for (auto& [key, kept] : kept_) kept.checked = false;
}

ListingCache::Kept* ListingCache::Usable(const std::string& key) {
  const auto found = kept_.find(key);
  if (found == kept_.end()) return nullptr;
  Kept& kept = found->second;
  // One stat serves until the next Recheck. A failed stat or a difference drops the listing, and
  // the caller reads it anew.
  if (!kept.checked) {
    HostStat now;
    if (inner_->Stat(fs::path(key), now) != 0 ||
        !SameDirectory(now, kept.dir)) {
      kept_.erase(found);
      return nullptr;
    }
    kept.checked = true;
  }
  return &kept;
}

// names is filled even when nothing is kept; kept is set only on success with keep_ on, so callers
// test the result first.
int ListingCache::Read(const fs::path& dir,
                       std::shared_ptr<std::vector<HostDirItem>>& names,
                       Kept** kept) {
  // The directory is looked at before it is read: whatever changes it
  // after this look changes its times, unless that comes within the same
  // tick of the file system's clock, which a read clearly later than the
  // directory's last change rules out.
  HostStat dir_stat;
  const bool looked = keep_ && inner_->Stat(dir, dir_stat) == 0 &&
                      dir_stat.type == HostStat::Type::kDirectory;
  names = std::make_shared<std::vector<HostDirItem>>();
  const int result = inner_->ListNames(dir, *names);
  if (result != 0 || !keep_) return result;
  Kept& entry = kept_[KeyOf(dir)];
  entry = Kept{};
  entry.names = names;
  entry.dir = dir_stat;
  // Without a successful look there are no times to compare later, so such a listing goes at the
  // next Recheck.
  entry.lasting =
      looked &&
      now_() - std::max(dir_stat.modified, dir_stat.changed) > kRacyWindow;
  if (kept != nullptr) *kept = &entry;
  return 0;
}

// key_hashes runs parallel to names, position by position, and is built when a look-up by key
// first needs it.
void ListingCache::Index(Kept& kept) {
  if (kept.indexed) return;
  kept.key_hashes.clear();
  kept.key_hashes.reserve(kept.names->size());
  for (const HostDirItem& item : *kept.names)
    kept.key_hashes.push_back(CaseFreeHash(item.name));
  kept.indexed = true;
}

long ListingCache::Find(Kept& kept, const std::string& name) {
  const std::vector<HostDirItem>& names = *kept.names;
  if (!kept.indexed) {
    const auto same =
        std::find_if(names.begin(), names.end(),
                     [&](const auto& i) { return i.name == name; });
    return same == names.end() ? -1 : same - names.begin();
  }
  // The hash spares most string comparisons, but the exact name decides: "a" and "A" share a hash.
  const std::uint64_t hash = CaseFreeHash(name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (kept.key_hashes[i] == hash && names[i].name == name)
      return static_cast<long>(i);
  }
  return -1;
}

// Gives the listing of path's parent directory for patching after a successful change, or null
// when there is none to patch. A listing returned here is no longer lasting, so the next Recheck
// drops it.
ListingCache::Kept* ListingCache::KeptFor(const fs::path& path) {
  if (kept_.empty()) return nullptr;
  const auto found = kept_.find(KeyOf(path.parent_path()));
  if (found == kept_.end()) {
    Forget();
    return nullptr;
  }
  // Changed before it was checked after a wait: what it held before the
  // change cannot be told any more.
  if (!found->second.checked) {
    kept_.erase(found);
    return nullptr;
  }
  // The program's own change stamps the directory with the time of now,
  // in a tick another program's change may share.
  found->second.lasting = false;
  return &found->second;
}

// A name may be listed already, after an O_CREAT open of an existing file or a rename over one;
// then only its type is set, which avoids a duplicate.
void ListingCache::Added(const fs::path& path, HostStat::Type type) {
  Kept* kept = KeptFor(path);
  if (kept == nullptr) return;
  const std::string name = path.filename().string();
  const long same = Find(*kept, name);
  if (same >= 0) {
    (*kept->names)[static_cast<std::size_t>(same)].stat.type = type;
    return;
  }
  HostDirItem item;
  item.name = name;
  item.stat.type = type;
  kept->names->push_back(std::move(item));
  if (kept->indexed) kept->key_hashes.push_back(CaseFreeHash(name));
}

// Returns the type the entry had, which Renamed hands on to the new name; kFile when the listing
// cannot tell.
HostStat::Type ListingCache::Removed(const fs::path& path) {
  Kept* kept = KeptFor(path);
  if (kept == nullptr) return HostStat::Type::kFile;
  const long same = Find(*kept, path.filename().string());
  if (same < 0) return HostStat::Type::kFile;
  std::vector<HostDirItem>& names = *kept->names;
  const HostStat::Type type = names[static_cast<std::size_t>(same)].stat.type;
  names.erase(names.begin() + same);
  if (kept->indexed) kept->key_hashes.erase(kept->key_hashes.begin() + same);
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
  // Removed is an argument of Added and so runs first: its type is known before the new name is
  // entered.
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
  // items gets its own copy, which later patches do not reach, and stays untouched on failure.
  if (result == 0) items = *shared;
  return result;
}

int ListingCache::SharedNames(
    const fs::path& dir,
    std::shared_ptr<const std::vector<HostDirItem>>& items) {
  if (keep_) {
    if (Kept* kept = Usable(KeyOf(dir))) {
      items = kept->names;
      return 0;
    }
  }
  std::shared_ptr<std::vector<HostDirItem>> names;
  const int result = Read(dir, names, nullptr);
  items = std::move(names);
  return result;
}

int ListingCache::NamesWithKey(const fs::path& dir, std::string_view key,
                               std::vector<HostDirItem>& items) {
  // With keep_ off, Read would leave kept null, and the indexing below needs an entry to work on.
  if (!keep_) return HostFs::NamesWithKey(dir, key, items);
  items.clear();
  Kept* kept = Usable(KeyOf(dir));
  if (kept == nullptr) {
    std::shared_ptr<std::vector<HostDirItem>> names;
    if (const int result = Read(dir, names, &kept)) return result;
  }
  Index(*kept);
  const std::uint64_t hash = HashOfKey(key);
  const std::vector<HostDirItem>& names = *kept->names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Different keys can share a hash, so the key itself is compared before a name is taken.
    if (kept->key_hashes[i] == hash && CaseFreeKey(names[i].name) == key)
      items.push_back(names[i]);
  }
  return 0;
}

}  // namespace ddz
