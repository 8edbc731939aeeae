// The label catalogue on its largest size, 32 767 records (6.1 MB), for the
// benchmarks that search, page or print it.
#ifndef DDZ_BENCH_BIG_CATALOGUE_H_
#define DDZ_BENCH_BIG_CATALOGUE_H_

#include <string>

#include "records/catalogue_file.h"
#include "records/label_record.h"

namespace ddz {

inline std::string BigCatalogue(int records = kMaxLabelRecords) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(records) * kLabelRecordLength);
  for (int i = 1; i <= records; ++i) {
    LabelRecord record;
    const std::string n = std::to_string(i);
    record.Set(label_field::kDiskNr, n);
    record.Set(label_field::kDiskBox, std::to_string(i % 100));
    record.Set(label_field::kProgrammName, "Programm " + n);
    record.Set(label_field::kVersion, "1." + std::to_string(i % 10));
    record.Set(label_field::kDiskName, "Disk " + n);
    record.Set(label_field::kKategorie, i % 2 == 0 ? "Spiele" : "Texte");
    record.Set(label_field::kKommentar2,
               "Ein Kommentar von fast fünfzig Zeichen Länge ...");
    record.AppendBytesTo(bytes);
  }
  return bytes;
}

}  // namespace ddz

#endif  // DDZ_BENCH_BIG_CATALOGUE_H_
