/*
 * Stores page images as numbered PNG files in one directory. Open must come first: it creates the
 * directory and sets next_ behind the highest page found. Write then encodes a page, puts it in a
 * temporary file and lets Publish give it the first free name, moving next_ on past names that
 * other jobs have taken.
 */
#include "preview/page_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>

#include "preview/host_output.h"
#include "preview/png_writer.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

// Numbers given out stay below this bound, so they have at most nine digits, match the pattern in
// HighestPage and fit an int.
constexpr int kLastPage = 999'999'999;

std::string Reason(int error) {
  return std::string(": ") + std::strerror(error);
}

// The highest number of a page file among the items, 0 when there is none.
int HighestPage(const std::vector<HostDirItem>& items) {
  // The whole name must match, so temporary files, which begin with ".page-", do not count. Gaps
  // are not filled: after pages 1 and 5 comes 6.
  static const std::regex kPageName(R"(page-([0-9]{1,9})\.png)");
  int highest = 0;
  for (const HostDirItem& item : items) {
    std::smatch match;
    if (std::regex_match(item.name, match, kPageName)) {
      highest = std::max(highest, std::stoi(match[1].str()));
    }
  }
  return highest;
}

}  // namespace

std::string PageFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03d.png", number);
  return name;
}

PageFiles::PageFiles(std::string directory, HostFs& host)
    : directory_(std::move(directory)), host_(host) {}

bool PageFiles::Open(std::string& error) {
  int failure = MakeDirectories(host_, directory_);
  HostStat info;
  if (failure == 0) failure = host_.Stat(directory_, info);
  if (failure == 0 && info.type != HostStat::Type::kDirectory) {
    failure = ENOTDIR;
  }
  if (failure != 0) {
    error = "Verzeichnis " + directory_ + " kann nicht angelegt werden" +
            Reason(failure);
    return false;
  }
  std::vector<HostDirItem> items;
  if ((failure = host_.ListNames(directory_, items)) != 0) {
    error = "Verzeichnis " + directory_ + " kann nicht gelesen werden" +
            Reason(failure);
    return false;
  }
  next_ = HighestPage(items) + 1;
  return true;
}

// The rename refuses to replace a file, so two jobs never take the same
// name. On a file system that cannot refuse, the name is checked first.
int PageFiles::Publish(const fs::path& temp, const fs::path& target) {
  int error = host_.RenameNoReplace(temp, target);
  // These two errors are taken to mean that the rename cannot refuse an existing target. In the
  // check that follows, ENOENT is the good answer: the name is free.
  if (error == EINVAL || error == ENOSYS) {
    HostStat info;
    error = host_.LinkStat(target, info);
    if (error == 0) return EEXIST;
    if (error != ENOENT) return error;
    error = host_.Rename(temp, target);
  }
  return error;
}

std::string PageFiles::Write(const PageImage& image, int pixels_per_metre,
                             std::string& error) {
  std::string bytes;
  // Encoding comes before any file is made, so a failure here leaves nothing to remove.
  if (!EncodePng(image, pixels_per_metre, bytes, error)) return {};
  const fs::path directory(directory_);
  fs::path temp;
  // Readable like any file the user makes.
  const Written written =
      WriteTemporary(host_, directory, ".page-", 0666, bytes, temp);
  if (written.failed == Written::Step::kCreate) {
    error = "Datei in " + directory_ + " kann nicht angelegt werden" +
            Reason(written.error);
    return {};
  }
  if (written.error != 0) {
    error = "Schreibfehler in " + directory_ + Reason(written.error);
    return {};
  }
  int failure = 0;
  // When two jobs both start at 5, one gets page-005.png; the other sees EEXIST and goes on to 6
  // with the same temporary file.
  for (; next_ < kLastPage; ++next_) {
    const fs::path target = directory / PageFileName(next_);
    failure = Publish(temp, target);
    if (failure == EEXIST) continue;
    if (failure != 0) {
      host_.Unlink(temp);
      error = target.string() + " kann nicht angelegt werden" + Reason(failure);
      return {};
    }
    // The file has its name by now, so the number is used up even if the sync below fails.
    ++next_;
    // The page keeps its name after a power failure.
    if ((failure = host_.SyncDirectory(directory)) != 0) {
      error = "Schreibfehler in " + directory_ + Reason(failure);
      return {};
    }
    return target.string();
  }
  host_.Unlink(temp);
  error = "keine freie Seitennummer in " + directory_;
  return {};
}

}  // namespace ddz::preview
