// The menu commands of label printing. Each is a modal screen of its own.
// The colours come from the session's palette.
#ifndef DDZ_LABELS_LABEL_PRINTING_H_
#define DDZ_LABELS_LABEL_PRINTING_H_

#include "ui/session.h"

namespace ddz {

// "Drucken" - "Drucker-Install": shows the installed printer model and
// stores the one the user chooses in the printer file.
void InstallPrinter(Session& s);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_PRINTING_H_
