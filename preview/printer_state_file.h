// The emulated printer's state between print jobs, kept in a small file
// beside the pages (a printer keeps it while it is switched on): the type
// styles, NLQ and italics a label run sends once hold for its later jobs.
#ifndef DDZ_PREVIEW_PRINTER_STATE_FILE_H_
#define DDZ_PREVIEW_PRINTER_STATE_FILE_H_

#include <string>

#include "os/files/host_fs.h"
#include "preview/escp_reader.h"

namespace ddz::preview {

inline constexpr char kStateFileName[] = ".dororedidiz-preview-state";

// The state file for the pages of a run: in the directory of the PNG pages,
// beside a PDF file, and for a PDF on standard output in
// $XDG_STATE_HOME/dororedidiz-preview (or ~/.local/state/...); empty when
// there is no such place.
std::string StateFilePath(const std::string& png_directory,
                          const std::string& pdf, const char* xdg_state_home,
                          const char* home);

// The state the file holds; a switched-on printer's (nothing set) when it
// is missing or unreadable.
escp::PrinterState LoadPrinterState(const std::string& path,
                                    HostFs& host = PosixHostFs());
// Writes the state to a temporary file synced and renamed over the old one
// (a crash leaves the old state or the new one); false when that fails (the
// pages are written all the same).
bool SavePrinterState(const std::string& path, const escp::PrinterState& state,
                      HostFs& host = PosixHostFs());

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PRINTER_STATE_FILE_H_
