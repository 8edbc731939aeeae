// The search dialogue of the label catalogues: a record found by the
// beginning of one of the first six fields of the entry form.
#ifndef DDZ_UI_LABEL_SEARCH_H_
#define DDZ_UI_LABEL_SEARCH_H_

#include "records/catalogue_file.h"
#include "ui/session.h"

namespace ddz {

// On the entry form drawn by the caller: blanks the fields, reads a search
// text in one of the first six fields and shows the records whose field
// begins with it (capitals a to z only, the field without trailing blanks)
// one after another while the user answers "J". current becomes the record
// found; when nothing (more) is found, the last match shown, or record 1.
// Esc in an empty field leaves current as it was.
void SearchLabelRecords(Session& s, CatalogueFile& file, int& current);

}  // namespace ddz

#endif  // DDZ_UI_LABEL_SEARCH_H_
