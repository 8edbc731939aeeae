/*
 * Writes rows of strings as CSV text and reads CSV text back into rows. ReadCsv walks the text
 * once with a single position: fields as long as a comma follows, then the line end. The first
 * fault ends the reading, and the rows completed before it stay in the table, so a caller has to
 * look at error before using them.
 */
#include "collection/csv.h"

namespace ddz {

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& field = fields[i];
    // A byte order mark in front would be taken for the file's own.
    if (field.find_first_of(",\"\r\n") == std::string::npos &&
        !field.starts_with("\xEF\xBB\xBF")) {
      out += field;
      continue;
    }
    out += '"';
    for (char c : field) {
      // The field a"b comes out as "a""b".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
  return out;
}

CsvTable ReadCsv(std::string_view text) {
  CsvTable table;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t pos = 0;
  int line = 1;
  auto fail = [&](std::string reason) {
    table.error = std::move(reason);
    table.error_line = line;
    return table;
  };
  while (pos < text.size()) {
    CsvRow row;
    row.line = line;
    for (;;) {  // one field after another
      std::string field;
      if (pos < text.size() && text[pos] == '"') {
        // A field that never closes is reported where its quote opened, not at the end of the
        // text.
        const int opened = line;
        ++pos;
        for (;;) {
          if (pos >= text.size()) {
            line = opened;
            return fail("Anführungszeichen nicht geschlossen");
          }
          const char c = text[pos++];
          if (c == '"') {
            if (pos < text.size() && text[pos] == '"') {
              field += '"';
              ++pos;
              continue;
            }
            break;
          }
          // Only LF counts, so a CR LF inside quotes is one line.
          if (c == '\n') ++line;
          field += c;
        }
        if (pos < text.size() && text[pos] != ',' && text[pos] != '\r' &&
            text[pos] != '\n') {
          return fail("Text hinter schließendem Anführungszeichen");
        }
      } else {
        while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' &&
               text[pos] != '\n') {
          if (text[pos] == '"')
            return fail(
                "Anführungszeichen in einem Feld ohne Anführungszeichen");
          field += text[pos++];
        }
      }
      row.fields.push_back(std::move(field));
      // A comma promises another field: "a," gives two, the second empty, even at the end of the
      // text.
      if (pos < text.size() && text[pos] == ',') {
        ++pos;
        continue;
      }
      break;
    }
    // The end of the record: CR LF, LF, a lone CR or the end of the text.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    // An empty line thus becomes a row with one empty field.
    if (pos < text.size() && text[pos] == '\n') ++pos;
    ++line;
    table.rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace ddz
