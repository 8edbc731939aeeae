// The fixture of the label design screens: the built-in label in place,
// the main menu's colours, and label files built from readable parts.
#ifndef DDZ_TESTS_LABEL_TEST_UTIL_H_
#define DDZ_TESTS_LABEL_TEST_UTIL_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue_test_util.h"
#include "labels/definition_files.h"
#include "labels/label_definition.h"

namespace ddz::testing_labels {

inline LabelSizeRecord Label(std::string_view name, float length, float width,
                             float left = 0, float right = 0) {
  LabelSizeRecord record;
  record.name = StoredLabelName(name);
  record.length = length;
  record.width = width;
  record.left_margin = left;
  record.right_margin = right;
  return record;
}

// "label/value" CR LF lines.
inline std::string Lines(std::string_view label,
                         std::initializer_list<std::string_view> values) {
  std::string bytes;
  for (std::string_view value : values) {
    bytes += std::string(label) + "/" + std::string(value) + "\r\n";
  }
  return bytes;
}

class LabelScreenTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  LabelScreenTest() { WriteBuiltInLabel(files()); }

  DosFiles& files() { return s().machine.files(); }
  LabelColours Colours() { return LabelDesignColours(s().pal); }
  // Adds records behind the built-in label.
  void AddLabels(std::initializer_list<LabelSizeRecord> labels) {
    std::string bytes = ReadFile("Labdefli.dat");
    for (const LabelSizeRecord& label : labels) bytes += label.ToBytes();
    WriteFile("Labdefli.dat", bytes);
  }
  // Chooses entry n (from 1) of the label list.
  void ChooseEntry(int n) {
    for (int i = 1; i < n; ++i) Keys({"DOWN"});
    Keys({"CR"});
  }

  LabelState state_;
};

}  // namespace ddz::testing_labels

#endif  // DDZ_TESTS_LABEL_TEST_UTIL_H_
