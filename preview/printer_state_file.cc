/*
 * Chooses where the printer state lives and turns it to and from a short text: a fixed first line,
 * then numbers parted by blanks. Loading gives a default state for whatever it cannot read in
 * full, and saving replaces the file through the host.
 */
#include "preview/printer_state_file.h"

#include <filesystem>
#include <sstream>

#include "preview/host_output.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[] = "dororedidiz-preview-state 1";

}  // namespace

std::string StateFilePath(const std::string& png_directory,
                          const std::string& pdf, const char* xdg_state_home,
                          const char* home) {
  if (pdf.empty()) return (fs::path(png_directory) / kStateFileName).string();
  if (pdf != "-") {
    return (fs::path(pdf).parent_path() / kStateFileName).string();
  }
  fs::path base;
  // Only an absolute path counts; an empty or relative value falls through to the home directory.
  if (xdg_state_home != nullptr && *xdg_state_home == '/') {
    base = xdg_state_home;
  } else if (home != nullptr && *home == '/') {
    base = fs::path(home) / ".local" / "state";
  } else {
    return {};
  }
  return (base / "dororedidiz-preview" / "printer-state").string();
}

escp::PrinterState LoadPrinterState(const std::string& path, HostFs& host) {
  escp::PrinterState state;
  std::string bytes;
  if (path.empty() || ReadWholeFile(host, path, bytes) != 0) return state;
  std::istringstream in(bytes);
  std::string magic;
  if (!std::getline(in, magic) || magic != kMagic) return state;
  unsigned style = 0;
  int double_width = 0;
  int line_open = 0;
  int x = 0;
  std::size_t tab_count = 0;
  // The count is limited before it sizes the vector, so a damaged file cannot ask for a huge
  // allocation.
  if (!(in >> style >> double_width >> x >> line_open >> tab_count) ||
      tab_count > 64) {
    return state;
  }
  std::vector<int> tabs(tab_count);
  for (int& tab : tabs) {
    if (!(in >> tab)) return state;
  }
  // Nothing is stored in state until every number has been read, so a file cut short gives the
  // defaults and not a mixture. The mask keeps the low 11 style bits.
  state.style = static_cast<escp::Style>(style & 0x7FF);
  state.double_width = double_width != 0;
  state.x = x;
  state.line_open = line_open != 0;
  state.tabs = std::move(tabs);
  return state;
}

bool SavePrinterState(const std::string& path, const escp::PrinterState& state,
                      HostFs& host) {
  if (path.empty()) return false;
  const fs::path target(path);
  // A bare file name has no parent, and so no directory to make.
  if (target.has_parent_path() &&
      MakeDirectories(host, target.parent_path()) != 0) {
    return false;
  }
  std::ostringstream text;
  // The order must match the reads in LoadPrinterState: "0 1 12 0 2 8 16" is style 0, double
  // width, x 12, no open line and two tabs, 8 and 16.
  text << kMagic << "\n"
       << static_cast<unsigned>(state.style) << " " << state.double_width << " "
       << state.x << " " << state.line_open << " " << state.tabs.size();
  for (int tab : state.tabs) text << " " << tab;
  text << "\n";
  // Only the user's own, as the state of the user's runs.
  return ReplaceFile(host, target, target.filename().string() + ".", 0600,
                     text.str())
             .error == 0;
}

}  // namespace ddz::preview
