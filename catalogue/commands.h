// The menu commands of the label catalogues. Each is a modal screen of its
// own: it chooses a catalogue, works on it and closes it before it returns.
// The colours come from the session's palette.
#ifndef DDZ_CATALOGUE_COMMANDS_H_
#define DDZ_CATALOGUE_COMMANDS_H_

#include "ui/session.h"

namespace ddz {

// "Etikett" - "Etiketten-Eingabe": types new records into a catalogue.
void ManualEntry(Session& s);
// "Etikett" - "Suchen / Ändern": browses, searches, changes and deletes.
void SearchAndChange(Session& s);
// "Etikett" - "Etiketten-Liste": the records as a table on the screen.
void RecordList(Session& s);
// "Drucken" - "Etiketten-Liste": the records as a list on the printer.
void PrintLabelList(Session& s);

}  // namespace ddz

#endif  // DDZ_CATALOGUE_COMMANDS_H_
