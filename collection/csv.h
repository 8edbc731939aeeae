// Comma-separated values as RFC 4180 has them: fields separated by commas,
// records ended by CR LF, a field that holds a comma, a double quote or a
// line end enclosed in double quotes, with each double quote inside it
// doubled.
#ifndef DDZ_COLLECTION_CSV_H_
#define DDZ_COLLECTION_CSV_H_

#include <string>
#include <string_view>
#include <vector>

namespace ddz {

// One record, ended by CR LF; fields are quoted only where they must be.
std::string CsvRecord(const std::vector<std::string>& fields);

struct CsvRow {
  int line = 0;  // the line the record starts on, from 1
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<CsvRow> rows;
  // Empty when the whole text was read; otherwise why it could not be,
  // and the line where that was noticed.
  std::string error;
  int error_line = 0;
};

// Every record of the text. Records may end in CR LF or in LF alone (as
// other programs write them), the last one may lack its line end, and a
// byte order mark at the start is skipped. A quoted field may hold line
// ends; a quote inside an unquoted field, text behind a closing quote and
// a quoted field that never ends are errors.
CsvTable ReadCsv(std::string_view text);

}  // namespace ddz

#endif  // DDZ_COLLECTION_CSV_H_
