// Opening a label catalogue for the screens that only read it.
#ifndef DDZ_CATALOGUE_CATALOGUE_OPEN_H_
#define DDZ_CATALOGUE_CATALOGUE_OPEN_H_

#include <optional>
#include <string>

#include "records/catalogue_file.h"
#include "ui/session.h"

namespace ddz {

// What becomes of a catalogue without a whole record once it is reported:
// deleted, or kept as it is (it may be one just created, or one whose last
// record was cut short, which the user may still want).
enum class MissingCatalogue { kDeleted, kKept };

// Opens the catalogue name. One without a whole record counts as missing:
// "Datei nicht gefunden..." and the name are shown at row 16, column 14
// (in a box first when with_box is set) for 2 seconds, the file is closed
// (and deleted or kept as missing says), and nothing is returned.
std::optional<CatalogueFile> OpenCatalogueForReading(Session& s,
                                                     const std::string& name,
                                                     bool with_box,
                                                     MissingCatalogue missing);

// Lets the user choose a label catalogue (none offered new) and opens it as
// OpenCatalogueForReading does; name receives the chosen file name. Nothing
// is returned when the user left the choice or the catalogue was missing.
std::optional<CatalogueFile> ChooseCatalogueForReading(
    Session& s, std::string& name, bool with_box, MissingCatalogue missing);

// The note for a catalogue without a whole record; then the file is closed,
// and deleted or kept.
void ReportMissingCatalogue(Session& s, CatalogueFile& file, bool with_box,
                            MissingCatalogue missing);

}  // namespace ddz

#endif  // DDZ_CATALOGUE_CATALOGUE_OPEN_H_
