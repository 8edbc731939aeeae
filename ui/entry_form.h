// The form of one label record, drawn by manual entry and by search and
// change, with the fields at the places EntryFieldLayout gives.
#ifndef DDZ_UI_ENTRY_FORM_H_
#define DDZ_UI_ENTRY_FORM_H_

#include "records/label_record.h"
#include "ui/session.h"

namespace ddz {

// Draws the form on rows 3 to 23; the caller has set BrightWhite on Blue.
void EntryForm(Session& s);

// Row, column and width of field 1 to 12 on the form.
struct FormField {
  int row;
  int column;
  int width;
};
FormField FormFieldOf(int number);
// The width blanked when the form is emptied (wider than the field for
// DiskTyp and Kommentar1).
int BlankWidthOf(int number);

// Every field blanked with its blank width in the current colours.
void BlankFormFields(Session& s);
// The twelve fields of the record at their full widths in the current
// colours.
void ShowRecordOnForm(Session& s, const LabelRecord& record);

}  // namespace ddz

#endif  // DDZ_UI_ENTRY_FORM_H_
