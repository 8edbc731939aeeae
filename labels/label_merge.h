// A label's content line filled in with the values of one catalogue
// record: every field placeholder between two stars replaced.
#ifndef DDZ_LABELS_LABEL_MERGE_H_
#define DDZ_LABELS_LABEL_MERGE_H_

#include <optional>
#include <string>
#include <string_view>

#include "records/label_record.h"

namespace ddz {

// The value a placeholder token (stars included) stands for in the
// record: the field without trailing blanks, "Kommentar  1" at its full
// width, the disk type as its capacity (" 360KB", " 1.2MB", " 720KB",
// " 1,44MB" for 1 to 4). Any other token stays as it is.
std::string PlaceholderValue(std::string_view token, const LabelRecord& record);

// The line with its stars paired in order, the first with the second, the
// third with the fourth, ..., and each pair's token replaced by its value;
// the text outside the pairs is kept as it is. Nothing when the line holds
// an odd number of stars.
std::optional<std::string> MergeLine(std::string_view line,
                                     const LabelRecord& record);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_MERGE_H_
