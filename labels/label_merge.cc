/*
 * Takes a content line apart into pieces, each a run of text followed by at most one field, and
 * later fills those fields from a record's raw bytes. The MergeTemplate constructor pairs the
 * stars and looks each token up among the placeholder texts; AppendTo walks the pieces and cuts
 * each value out by the offset and width kept with the piece. MergeLine does both for a single
 * line and record.
 */
#include "labels/label_merge.h"

#include <algorithm>
#include <array>
#include <string>

#include "labels/label_field_editor.h"

namespace ddz {
namespace {

// Compares the whole value, so trailing blanks must be gone before the call; a type outside 1 to 4
// comes back unchanged.
std::string_view DiskTypeValue(std::string_view type) {
  if (type == "1") return " 360KB";
  if (type == "2") return " 1.2MB";
  if (type == "3") return " 720KB";
  if (type == "4") return " 1,44MB";
  return type;
}

std::string_view WithoutTrailingBlanksView(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{}
                                        : text.substr(0, last + 1);
}

// The placeholder texts in the order of the record's fields, made once.
const std::array<std::string, 12>& PlaceholderTexts() {
  static const std::array<std::string, 12> texts = [] {
    std::array<std::string, 12> made;
    for (std::size_t i = 0; i < made.size(); ++i)
      made[i] = PlaceholderText(Placeholders()[i].name);
    return made;
  }();
  return texts;
}

// The field a token (stars included) stands for, 0 for none.
int FieldOfToken(std::string_view token) {
  const auto& placeholders = PlaceholderTexts();
  const auto found = std::find(placeholders.begin(), placeholders.end(), token);
  return found == placeholders.end()
             ? 0
             : static_cast<int>(found - placeholders.begin()) + 1;
}

std::string_view FieldValue(int field, LabelFieldLayout where,
                            std::string_view record) {
  // Clamping the offset keeps substr from throwing on a record shorter than the layout; the value
  // is then cut short or empty.
  const std::string_view value = record.substr(
      std::min(record.size(), static_cast<std::size_t>(where.offset)),
      static_cast<std::size_t>(where.width));
  if (field == label_field::kKommentar1) return value;
  if (field == label_field::kDiskTyp)
    return DiskTypeValue(WithoutTrailingBlanksView(value));
  return WithoutTrailingBlanksView(value);
}

}  // namespace

std::optional<std::string> MergeLine(std::string_view line,
                                     const LabelRecord& record) {
  const MergeTemplate merge(line);
  if (!merge.valid()) return std::nullopt;
  std::string merged;
  merge.MergeInto(record.ToBytes(), merged);
  return merged;
}

MergeTemplate::MergeTemplate(std::string_view line) {
  if (std::count(line.begin(), line.end(), '*') % 2 != 0) return;
  valid_ = true;
  // Text and tokens of no field run together in front of the next field.
  const auto add_text = [this](std::string_view text) {
    if (text.empty()) return;
    if (pieces_.back().field != 0) pieces_.emplace_back();
    pieces_.back().text += text;
  };
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = line.find('*', at);
    if (open == std::string_view::npos) break;
    // The even count checked above guarantees this closing star. Stars pair strictly in order:
    // "*a*b*c*" yields the tokens "*a*" and "*c*", never "*b*".
    const std::size_t close = line.find('*', open + 1);
    add_text(line.substr(at, open - at));
    const std::string_view token = line.substr(open, close - open + 1);
    const int field = FieldOfToken(token);
    if (field == 0) {
      add_text(token);
    } else {
      if (pieces_.back().field != 0) pieces_.emplace_back();
      pieces_.back().field = field;
      pieces_.back().where = LabelFieldOf(field);
    }
    at = close + 1;
  }
  add_text(line.substr(at));
}

MergeTemplate MergeTemplate::Text(std::string_view text) {
  MergeTemplate line;
  line.valid_ = true;
  line.pieces_.front().text = text;
  return line;
}

// Works on a copy. Since a piece's value prints behind its text, a last piece with a field needs
// another piece after it, or the closing text would come out before the value.
MergeTemplate MergeTemplate::Enclosed(std::string_view before,
                                      std::string_view after) const {
  MergeTemplate line = *this;
  std::vector<Piece>& pieces = line.pieces_;
  pieces.front().text.insert(0, before);
  if (pieces.back().field != 0) pieces.emplace_back();
  pieces.back().text += after;
  return line;
}

// out must not hold the bytes that record views, because it is cleared before they are read.
void MergeTemplate::MergeInto(std::string_view record, std::string& out) const {
  out.clear();
  AppendTo(record, out);
}

void MergeTemplate::AppendTo(std::string_view record, std::string& out) const {
  for (const Piece& piece : pieces_) {
    out += piece.text;
    if (piece.field != 0) out += FieldValue(piece.field, piece.where, record);
  }
}

}  // namespace ddz
