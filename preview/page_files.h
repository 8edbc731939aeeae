// The page images of print jobs in one directory: page-001.png,
// page-002.png, ... Every job numbers on after the highest page already
// there, and a page never replaces a file: jobs that run at the same time
// take different numbers. Each file appears whole or not at all: it is
// written under a temporary name, synced, and given its page name only when
// complete.
#ifndef DDZ_PREVIEW_PAGE_FILES_H_
#define DDZ_PREVIEW_PAGE_FILES_H_

#include <filesystem>
#include <string>

#include "os/files/host_fs.h"
#include "preview/page_image.h"

namespace ddz::preview {

// "page-007.png" for 7; more digits from 1000 on.
std::string PageFileName(int number);

class PageFiles {
 public:
  explicit PageFiles(std::string directory, HostFs& host = PosixHostFs());

  // Creates the directory when it is missing and finds the first free
  // number; false with a reason in `error` when that fails.
  bool Open(std::string& error);
  // Writes one page; its path, or empty with a reason in `error`.
  std::string Write(const PageImage& image, int pixels_per_metre,
                    std::string& error);

 private:
  // Gives temp the name target unless a file has that name (EEXIST).
  int Publish(const std::filesystem::path& temp,
              const std::filesystem::path& target);

  std::string directory_;
  HostFs& host_;
  int next_ = 1;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PAGE_FILES_H_
