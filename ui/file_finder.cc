#include "ui/file_finder.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "os/cp437.h"
#include "os/files/dos_names.h"
#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

// The extension part of a search pattern in the 3-character form DOS
// compares: "*" fills the rest with "?", a short pattern is padded with
// blanks.
std::string ExtensionMask(std::string_view pattern) {
  std::string mask;
  for (char c : pattern) {
    if (mask.size() == 3) break;
    if (c == '*') {
      mask.resize(3, '?');
      break;
    }
    mask += ToUpperAZ(c);
  }
  mask.resize(3, ' ');
  return mask;
}

bool ExtensionMatches(std::string_view dos_name, const std::string& mask) {
  const auto dot = dos_name.find('.');
  std::string ext = dot == std::string_view::npos
                        ? std::string{}
                        : ToUpperAZ(dos_name.substr(dot + 1));
  ext.resize(3, ' ');
  for (int i = 0; i < 3; ++i) {
    if (mask[i] != '?' && mask[i] != ext[i]) return false;
  }
  return true;
}

// The drive a DOS path lies on; C: when it names none.
char DriveOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return ToUpperAZ(path[0]);
  return 'C';
}

// A directory is a subdirectory unless it is the root its drive is mapped
// to (with the default mapping the working directory is the root of C:).
bool IsSubdirectory(const DosFiles& files, std::string_view path,
                    const fs::path& dir) {
  const std::optional<fs::path> root = files.Drives().Root(DriveOf(path));
  if (!root) return true;
  std::error_code ec;
  const bool same = fs::equivalent(dir, *root, ec);
  return ec ? true : !same;
}

void Store(std::vector<std::string>& list, int& count, std::string name) {
  if (count + 1 >= static_cast<int>(list.size())) {
    throw RuntimeError(err::kSubscriptOutOfRange);
  }
  list[++count] = std::move(name);
}

}  // namespace

std::string TrimAtNul(std::string_view text) {
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) return std::string(text.substr(0, nul));
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string{}
                                       : std::string(text.substr(0, end + 1));
}

void FindFiles(Session& s, std::string& path, std::string& extension,
               std::vector<std::string>& files, int& file_count,
               std::vector<std::string>& dirs, int& dir_count) {
  if (extension.empty()) extension = "*";
  if (!path.empty() && path.back() != ':' && path.back() != '\\') {
    path += '\\';
  }
  dir_count = 0;
  file_count = 0;
  const DosFiles& dos = s.machine.files();
  const std::optional<fs::path> dir = dos.ResolveDirectory(path);
  if (!dir) return;
  const std::vector<DosDirEntry> entries = ListDosDirectory(*dir);

  if (IsSubdirectory(dos, path, *dir)) Store(dirs, dir_count, "..");
  for (const DosDirEntry& entry : entries) {
    if (entry.is_directory) Store(dirs, dir_count, entry.dos_name);
  }
  const std::string mask = ExtensionMask(extension);
  for (const DosDirEntry& entry : entries) {
    if (!entry.is_directory && ExtensionMatches(entry.dos_name, mask)) {
      Store(files, file_count, entry.dos_name);
    }
  }
}

}  // namespace ddz
