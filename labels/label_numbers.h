// Numbers as the label screens read and show them: label sizes are IEEE
// singles typed as decimal text.
#ifndef DDZ_LABELS_LABEL_NUMBERS_H_
#define DDZ_LABELS_LABEL_NUMBERS_H_

#include <string>
#include <string_view>

namespace ddz {

// The number at the start of a text: leading blanks skipped, an optional
// sign, digits with at most one decimal point; reading stops at the first
// character that does not belong to the number, and nothing readable is 0.
double ReadNumber(std::string_view text);

// A single as the shortest decimal of at most 7 significant digits that
// reads back as the same single ("10.4", not "10.3999996"; "0.5"; "0";
// "10"), with a blank in front of a non-negative value.
std::string FormatSingle(float value);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_NUMBERS_H_
