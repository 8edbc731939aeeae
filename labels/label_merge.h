// A label's content line filled in with the values of one catalogue
// record: every field placeholder between two stars replaced.
#ifndef DDZ_LABELS_LABEL_MERGE_H_
#define DDZ_LABELS_LABEL_MERGE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/label_record.h"

namespace ddz {

// The line with its stars paired in order, the first with the second, the
// third with the fourth, ..., and each pair's token replaced by the value
// it stands for in the record: the field without trailing blanks,
// "Kommentar  1" at its full width, the disk type as its capacity
// (" 360KB", " 1.2MB", " 720KB", " 1,44MB" for 1 to 4); any other token
// and the text outside the pairs are kept as they are. Nothing when the
// line holds an odd number of stars.
std::optional<std::string> MergeLine(std::string_view line,
                                     const LabelRecord& record);

// A content line taken apart once into its text and its placeholders, so
// that merging it with each record of a printout is a few appends, not a
// search for stars and tokens per record. Merges as MergeLine does.
class MergeTemplate {
 public:
  explicit MergeTemplate(std::string_view line);
  // A line that prints as it is, stars and all.
  static MergeTemplate Text(std::string_view text);
  // The line with before in front of it and after behind it, as text (the
  // printer codes around a printed line).
  MergeTemplate Enclosed(std::string_view before, std::string_view after) const;

  // Whether the stars pair up (an odd number of them is the star error).
  bool valid() const { return valid_; }
  // out becomes the line merged with the record held in its 187 bytes (as
  // a catalogue stores it); for a valid line only.
  void MergeInto(std::string_view record, std::string& out) const;
  // The merged line appended to out.
  void AppendTo(std::string_view record, std::string& out) const;

 private:
  // Text as it is (a token of no field included), then the value of a
  // field, if any.
  struct Piece {
    std::string text;
    int field = 0;
    LabelFieldLayout where{};  // where that field lies in the record
  };
  MergeTemplate() = default;

  std::vector<Piece> pieces_{1};  // never empty
  bool valid_ = false;
};

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_MERGE_H_
