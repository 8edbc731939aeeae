// The menu commands of label printing. Each is a modal screen of its own.
// The colours come from the session's palette.
#ifndef DDZ_LABELS_LABEL_PRINTING_H_
#define DDZ_LABELS_LABEL_PRINTING_H_

#include "labels/label_definition.h"
#include "labels/label_state.h"
#include "ui/session.h"

namespace ddz {

// "Drucken" - "Drucker-Install": shows the installed printer model and
// stores the one the user chooses in the printer file.
void InstallPrinter(Session& s);

// "Drucken" - "Etiketten": merges the records of a label's catalogue into
// the label and prints them, one label for each F2, or all from the one
// shown on with F6. F1 shows the printing help ("Druck").
void PrintLabels(Session& s, LabelState& state, HelpViewer show_help);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_PRINTING_H_
