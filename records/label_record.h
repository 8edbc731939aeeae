// The label record of a label catalogue: twelve fixed-width text fields in
// 187 bytes, stored left-justified and filled with blanks, plus five spare
// bytes that belong to no field.
#ifndef DDZ_RECORDS_LABEL_RECORD_H_
#define DDZ_RECORDS_LABEL_RECORD_H_

#include <array>
#include <string>
#include <string_view>

namespace ddz {

inline constexpr int kLabelRecordLength = 187;
inline constexpr int kLabelFieldCount = 12;
inline constexpr int kLabelSpareOffset = 182;
inline constexpr int kLabelSpareLength = 5;
// Record numbers are 16-bit on screen and in the entry form.
inline constexpr int kMaxLabelRecords = 32767;

// Field numbers 1 to 12 in record order.
namespace label_field {
inline constexpr int kDiskNr = 1;
inline constexpr int kDiskBox = 2;
inline constexpr int kProgrammName = 3;
inline constexpr int kVersion = 4;
inline constexpr int kDiskName = 5;
inline constexpr int kKategorie = 6;
inline constexpr int kDiskGesamt = 7;
inline constexpr int kDiskXvonY = 8;
inline constexpr int kDiskTyp = 9;
inline constexpr int kKommentar1 = 10;
inline constexpr int kKommentar2 = 11;
inline constexpr int kKommentar3 = 12;
}  // namespace label_field

// Where a field lies in the record's 187 bytes.
struct LabelFieldLayout {
  int offset;
  int width;
};

// Offset and width of field number 1 to 12.
LabelFieldLayout LabelFieldOf(int number);

// The value stored for a field: cut to the width or filled with blanks.
std::string FitToWidth(std::string_view value, int width);

class LabelRecord {
 public:
  // A new record: every field blank, the spare bytes zero.
  LabelRecord();
  // The record held in 187 bytes (fewer are filled up with zero bytes).
  static LabelRecord FromBytes(std::string_view bytes);

  // Field 1 to 12 at its full width, trailing blanks included.
  const std::string& Get(int number) const;
  // Stores a value left-justified, blank-filled or cut to the field width.
  void Set(int number, std::string_view value);
  // Zero spare bytes, as every newly written record carries.
  void ClearSpare() { spare_.fill('\0'); }
  const std::array<char, kLabelSpareLength>& spare() const { return spare_; }

  std::string ToBytes() const;
  void AppendBytesTo(std::string& out) const;

 private:
  std::array<std::string, kLabelFieldCount> fields_;
  std::array<char, kLabelSpareLength> spare_{};
};

}  // namespace ddz

#endif  // DDZ_RECORDS_LABEL_RECORD_H_
