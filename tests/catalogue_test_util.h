// Small label catalogues for the tests of the catalogue screens.
#ifndef DDZ_TESTS_CATALOGUE_TEST_UTIL_H_
#define DDZ_TESTS_CATALOGUE_TEST_UTIL_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue/label_record.h"
#include "os/cp437.h"

namespace ddz::testing_catalogue {

// The 187 bytes of a record whose fields 1, 2, ... hold the UTF-8 values.
inline std::string Record(std::initializer_list<std::string_view> fields) {
  LabelRecord record;
  int n = 1;
  for (std::string_view field : fields) record.Set(n++, Utf8ToCp437(field));
  return record.ToBytes();
}

// Record i of a numbered fixture: DiskNr "i", DiskBox "B<i>", ProgrammName
// "PROG<i>", Version "V<i>", DiskName "NAME<i>", Kategorie "KAT<i>", the
// comments "K1-<i>" and so on.
inline std::string Numbered(int i) {
  const std::string n = std::to_string(i);
  return Record({n, "B" + n, "PROG" + n, "V" + n, "NAME" + n, "KAT" + n, "3", "1", "2",
                 "K1-" + n, "K2-" + n, "K3-" + n});
}

// A catalogue of count numbered records.
inline std::string NumberedCatalogue(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += Numbered(i);
  return bytes;
}

}  // namespace ddz::testing_catalogue

#endif  // DDZ_TESTS_CATALOGUE_TEST_UTIL_H_
