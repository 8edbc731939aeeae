// The menu commands of the file catalogues ("Disk/Datei"). Each is a modal
// screen of its own: it chooses a file-catalogue file (".KAT"), works on it
// and leaves the file entry table of the state empty on every way out.
#ifndef DDZ_FILECAT_COMMANDS_H_
#define DDZ_FILECAT_COMMANDS_H_

#include "filecat/filecat_state.h"
#include "ui/help_viewer.h"
#include "ui/session.h"

namespace ddz {

// "Dateien Einlesen": diskette after diskette, the drive's directory
// listing appended to a file catalogue, one entry per file, up to 150.
void ReadInDirectories(Session& s, FileCatalogueState& state);
// "Dateien Ausgabe": the entries of a file catalogue, ten to a page, and
// their printout.
void ShowFileCatalogue(Session& s, FileCatalogueState& state);
// "Dateien Suchen": the entries of a file name, disk name, extension or
// size, ten to a page, their printout, and their deletion from the file.
void SearchFileCatalogue(Session& s, FileCatalogueState& state,
                         HelpViewer show_help);
// "Dateien Sortieren": the file rewritten in the order of disk name, file
// name and extension.
void SortFileCatalogue(Session& s, FileCatalogueState& state);

}  // namespace ddz

#endif  // DDZ_FILECAT_COMMANDS_H_
