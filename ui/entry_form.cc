/*
 * Draws the label form and puts text into its fields. EntryForm comes first, since it blanks the
 * rows the fields stand on before it paints frames and captions. BlankFormFields and
 * ShowRecordOnForm then write only at the field positions, which FormFieldOf takes from
 * EntryFieldLayout, in whatever colours the session holds.
 */
#include "ui/entry_form.h"

#include <array>
#include <string>

#include "os/cp437.h"
#include "ui/field_editor.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// Indexed by field number minus 1, so the order must match the places in EntryFieldLayout.
constexpr std::array<int, kLabelFieldCount> kBlankWidths = {
    5, 3, 15, 6, 15, 15, 3, 3, 3, 20, 50, 50};

}  // namespace

void EntryForm(Session& s) {
  const std::string blank_row(80, ' ');
  // These blanks take the caller's colours, since Color is first set after the loop.
  for (int row = 3; row <= 22; ++row) s.PrintAt(row, 1, blank_row);
  s.Color(s.pal.bright_white, s.pal.blue);
  DrawFrame(s, 2, 4, 77, 19, 1);
  DrawFrame(s, 2, 20, 77, 23, 1);

  s.Color(s.pal.white, s.pal.blue);
  s.PrintAt(5, 6, "DISK.-Nr.     :");
  s.PrintAt(7, 6, "Programm-Name :");
  s.PrintAt(9, 6, "DISK-Name     :");
  s.PrintAt(5, 44, "DISK-BOX Nr.  :");
  s.PrintAt(7, 44, "Version       :");
  s.PrintAt(9, 44, "Kategorie     :");
  s.PrintAt(11, 6, "DISK gesammt  :");
  s.PrintAt(11, 28, "Stck");
  s.PrintAt(11, 44, "DISK #X von Y :");

  DrawFrame(s, 4, 12, 75, 15, 3);
  s.PrintAt(13, 20, "DISK-Typ. Nr. :");
  s.PrintAt(14, 6, "(360KB = Typ 1 // 1,2MB = Typ 2 // 720KB = Typ 3 //");
  s.Print(" 1,44MB = Typ 4 )");

  s.PrintAt(16, 6, "Kommentar  1  :");
  s.PrintAt(17, 6, "Kommentar  2  :");
  s.PrintAt(18, 6, "Kommentar  3  :");
}

FormField FormFieldOf(int number) {
  // The zeros stay when number is not 1 to 12, because EntryFieldLayout then changes nothing.
  FormField field{0, 0, 0};
  std::string type;
  EntryFieldLayout(field.row, field.column, field.width, number, type);
  return field;
}

int BlankWidthOf(int number) {
  // at() throws std::out_of_range for a number outside the table; 0 turns into a huge index.
  return kBlankWidths.at(static_cast<std::size_t>(number - 1));
}

void BlankFormFields(Session& s) {
  for (int n = 1; n <= kLabelFieldCount; ++n) {
    const FormField field = FormFieldOf(n);
    s.PrintAt(field.row, field.column, std::string(BlankWidthOf(n), ' '));
  }
}

void ShowRecordOnForm(Session& s, const LabelRecord& record) {
  for (int n = 1; n <= kLabelFieldCount; ++n) {
    const FormField field = FormFieldOf(n);
    s.PrintAt(field.row, field.column, record.Get(n));
  }
}

}  // namespace ddz
