/*
 * Converts label records between their 187 bytes on disk and twelve fields of fixed width plus
 * spare bytes. One table of offsets and widths serves reading, setting and lookup from outside.
 * Fields are held at full width throughout, so writing merely strings them together.
 */
#include "records/label_record.h"

#include "os/runtime_error.h"

namespace ddz {
namespace {

// Each offset is the one before plus its width, up to 132 + 50 = 182. Writing ignores the offsets,
// so a gap or a changed order would shift the fields.
constexpr std::array<LabelFieldLayout, kLabelFieldCount> kFields = {{
    {0, 5},     // DiskNr
    {5, 3},     // DiskBox
    {8, 15},    // ProgrammName
    {23, 6},    // Version
    {29, 15},   // DiskName
    {44, 15},   // Kategorie
    {59, 3},    // DiskGesamt
    {62, 3},    // DiskXvonY
    {65, 2},    // DiskTyp
    {67, 15},   // Kommentar1
    {82, 50},   // Kommentar2
    {132, 50},  // Kommentar3
}};

std::size_t IndexOf(int number) {
  if (number < 1 || number > kLabelFieldCount) {
    throw RuntimeError(err::kSubscriptOutOfRange, "label field");
  }
  return static_cast<std::size_t>(number - 1);
}

}  // namespace

LabelFieldLayout LabelFieldOf(int number) { return kFields[IndexOf(number)]; }

// "AB" at width 5 becomes "AB" and three spaces; a longer value loses its end.
std::string FitToWidth(std::string_view value, int width) {
  std::string out(value.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

LabelRecord::LabelRecord() {
  for (int n = 1; n <= kLabelFieldCount; ++n) Set(n, {});
}

// Short input is filled up with zero bytes, not spaces. Fields and spare bytes are taken over
// unchanged, so a full record survives reading and writing byte for byte.
LabelRecord LabelRecord::FromBytes(std::string_view bytes) {
  std::string full(bytes.substr(0, kLabelRecordLength));
  full.resize(kLabelRecordLength, '\0');
  LabelRecord record;
  for (int n = 1; n <= kLabelFieldCount; ++n) {
    const LabelFieldLayout where = kFields[IndexOf(n)];
    record.fields_[IndexOf(n)].assign(full,
                                      static_cast<std::size_t>(where.offset),
                                      static_cast<std::size_t>(where.width));
  }
  for (int i = 0; i < kLabelSpareLength; ++i) {
    record.spare_[static_cast<std::size_t>(i)] =
        full[static_cast<std::size_t>(kLabelSpareOffset + i)];
  }
  return record;
}

const std::string& LabelRecord::Get(int number) const {
  return fields_[IndexOf(number)];
}

void LabelRecord::Set(int number, std::string_view value) {
  fields_[IndexOf(number)] = FitToWidth(value, kFields[IndexOf(number)].width);
}

std::string LabelRecord::ToBytes() const {
  std::string out;
  out.reserve(kLabelRecordLength);
  AppendBytesTo(out);
  return out;
}

void LabelRecord::AppendBytesTo(std::string& out) const {
  for (const std::string& field : fields_) out += field;
  out.append(spare_.data(), spare_.size());
}

}  // namespace ddz
