// Printing the file entries a screen holds in the file entry table as a
// paged list, on single sheets (with a pause for each new sheet) or on
// continuous paper.
#ifndef DDZ_FILECAT_FILE_LIST_PRINT_H_
#define DDZ_FILECAT_FILE_LIST_PRINT_H_

#include <string>

#include "filecat/filecat_state.h"
#include "ui/session.h"

namespace ddz {

// Prints slots 1 to n of the file entry table under a header with the title
// in capitals (a to z) and today's date, 49 entries a page, each page
// closed by its number and the gap the paper needs. Esc between two entries
// stops the printout. The table is only read.
void PrintFileList(Session& s, const FileEntryTable& table, int& n,
                   int& highlight_fg, int& highlight_bg, std::string& title);

}  // namespace ddz

#endif  // DDZ_FILECAT_FILE_LIST_PRINT_H_
