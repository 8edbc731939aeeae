// The label list every label screen starts from, and the colours the label
// screens are called with.
#ifndef DDZ_LABELS_LABEL_LIST_H_
#define DDZ_LABELS_LABEL_LIST_H_

#include <span>
#include <string>

#include "ui/session.h"

namespace ddz {

// The seven palette values a label screen is called with, c1 to c7; each
// screen says which it uses for what.
struct LabelColours {
  int c1, c2, c3, c4, c5, c6, c7;
};

// At most 3 label definitions exist; the list refuses a fourth.
inline constexpr int kMaxLabels = 3;

// "Etiketten-Liste": shows names (the stored names of the label table,
// copied into the menu items) and lets the user choose. Returns the chosen
// entry 1 to count, count + 1 for a new entry (F10 or a click on
// "<F10> Neu-Eingabe") or 0 for leaving (Esc or a click on "<ESC>").
// Colours c1 to c5.
int ChooseLabel(Session& s, const LabelColours& c,
                std::span<const std::string> names);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_LIST_H_
