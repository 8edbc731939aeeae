#include "preview/page_files.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

#include "preview/png_writer.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

constexpr int kLastPage = 999'999'999;

// The highest number of a page file in the directory, 0 when there is none.
int HighestPage(const fs::path& directory) {
  static const std::regex kPageName(R"(page-([0-9]{1,9})\.png)");
  int highest = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    std::smatch match;
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, match, kPageName)) {
      highest = std::max(highest, std::stoi(match[1].str()));
    }
  }
  return highest;
}

// Gives the finished temporary file the name of a page that does not exist
// yet: a hard link cannot replace a file, so two jobs never take the same
// name. On a file system without hard links the name is checked first.
bool Publish(const fs::path& temp, const fs::path& target, bool& taken) {
  taken = false;
  std::error_code ec;
  fs::create_hard_link(temp, target, ec);
  if (!ec) {
    fs::remove(temp, ec);
    return true;
  }
  if (ec == std::errc::file_exists) {
    taken = true;
    return false;
  }
  if (fs::exists(target, ec)) {
    taken = true;
    return false;
  }
  fs::rename(temp, target, ec);
  return !ec;
}

}  // namespace

std::string PageFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03d.png", number);
  return name;
}

PageFiles::PageFiles(std::string directory)
    : directory_(std::move(directory)) {}

bool PageFiles::Open(std::string& error) {
  std::error_code ec;
  fs::create_directories(directory_, ec);
  if (ec || !fs::is_directory(directory_, ec)) {
    error = "Verzeichnis " + directory_ + " kann nicht angelegt werden";
    return false;
  }
  next_ = HighestPage(directory_) + 1;
  return true;
}

std::string PageFiles::Write(const PageImage& image, int pixels_per_metre,
                             std::string& error) {
  const fs::path directory(directory_);
  std::string temp = (directory / ".page-XXXXXX").string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "Datei in " + directory_ + " kann nicht angelegt werden";
    return {};
  }
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temp.c_str());
    error = "Datei in " + directory_ + " kann nicht geöffnet werden";
    return {};
  }
  // Readable like any file the user makes (mkstemp makes it private).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  bool ok = WritePng(file, image, pixels_per_metre, error);
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = "Schreibfehler in " + directory_;
  }
  if (!ok) {
    unlink(temp.c_str());
    return {};
  }
  for (; next_ < kLastPage; ++next_) {
    const fs::path target = directory / PageFileName(next_);
    bool taken = false;
    if (Publish(temp, target, taken)) {
      ++next_;
      return target.string();
    }
    if (!taken) {
      unlink(temp.c_str());
      error = target.string() + " kann nicht angelegt werden";
      return {};
    }
  }
  unlink(temp.c_str());
  error = "keine freie Seitennummer in " + directory_;
  return {};
}

}  // namespace ddz::preview
