// Choosing a catalogue file of the working directory, or naming a new one.
#ifndef DDZ_UI_SELECT_CATALOGUE_H_
#define DDZ_UI_SELECT_CATALOGUE_H_

#include <string>
#include <string_view>

#include "ui/session.h"

namespace ddz {

// Lists the files "*." + extension ("ETT" label catalogues, "KAT" file
// catalogues) and lets the user pick one or, with F10, type the base name
// of a new one (offer_new 1 shows the F10 hint; F10 works either way).
// file_name receives the chosen name with its extension, or the empty text
// when the user entered an empty name; it is left as it was when the user
// cancels with ESC. The list pages with PgDn and PgUp when it holds more
// names than fit in the window.
void SelectCatalogueFile(Session& s, std::string& file_name,
                         std::string_view extension, int offer_new);

}  // namespace ddz

#endif  // DDZ_UI_SELECT_CATALOGUE_H_
