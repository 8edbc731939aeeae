/*
 * Opens a label catalogue by name, or after the user has chosen one, and hands it over only if it
 * holds at least one whole record. Otherwise a note is shown, and the file is closed and, if
 * asked, deleted. Callers get the same empty result for a missing catalogue as for a choice the
 * user left.
 */
#include "catalogue/catalogue_open.h"

#include "ui/key_bar.h"
#include "ui/screen_primitives.h"
#include "ui/select_catalogue.h"

namespace ddz {

void ReportMissingCatalogue(Session& s, CatalogueFile& file, bool with_box,
                            MissingCatalogue missing) {
  if (with_box) {
    s.Color(s.pal.bright_white, s.pal.white);
    OpenBox(s, 10, 15, 65, 17);
  }
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(16, 14, std::string(50, ' '));
  s.PrintAt(16, 14, "Datei nicht gefunden..." + file.name());
  Delay(s, 2);
  if (missing == MissingCatalogue::kKept) {
    file.Close();
  } else {
    file.CloseAndDelete();
  }
}

std::optional<CatalogueFile> OpenCatalogueForReading(Session& s,
                                                     const std::string& name,
                                                     bool with_box,
                                                     MissingCatalogue missing) {
  CatalogueFile file(s.machine.files(), name, CatalogueFile::Access::kRead);
  // Only whole records count here: a file of 186 bytes is reported as missing.
  if (file.RecordCount() < 1) {
    ReportMissingCatalogue(s, file, with_box, missing);
    return std::nullopt;
  }
  return file;
}

std::optional<CatalogueFile> ChooseCatalogueForReading(
    Session& s, std::string& name, bool with_box, MissingCatalogue missing) {
  // Emptied first, so that a name from an earlier call cannot pass for a new choice.
  name.clear();
  SelectCatalogueFile(s, name, "ETT", 0);
  if (name.empty()) return std::nullopt;
  return OpenCatalogueForReading(s, name, with_box, missing);
}

}  // namespace ddz
