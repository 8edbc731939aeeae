// RFC 4180 records: what the writer quotes, what the reader takes apart,
// and the texts it refuses with their lines.
#include "collection/csv.h"

#include <gtest/gtest.h>

namespace ddz {
namespace {

using Fields = std::vector<std::string>;

// A comma, a quote or a line break puts a field in quotes, and a quote inside it is doubled, so
// 12" Disk is written as "12"" Disk". Blanks and umlauts need none. A field that begins with the
// byte order mark is quoted too, because ReadCsv drops a bare mark at the start of a text.
TEST(CsvRecordTest, QuotesOnlyWhereAFieldMustBe) {
  const struct {
    Fields fields;
    std::string record;
  } cases[] = {
      {{"1", "Word", "5.5"}, "1,Word,5.5\r\n"},
      {{"", "", ""}, ",,\r\n"},
      {{"FORMAT, XCOPY"}, "\"FORMAT, XCOPY\"\r\n"},
      {{"12\" Disk"}, "\"12\"\" Disk\"\r\n"},
      {{"zwei\r\nZeilen", "x"}, "\"zwei\r\nZeilen\",x\r\n"},
      {{"  Blanks  "}, "  Blanks  \r\n"},
      {{"Größe"}, "Größe\r\n"},
      {{"\xEF\xBB\xBFmark"}, "\"\xEF\xBB\xBFmark\"\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvRecord(c.fields), c.record);
}

TEST(ReadCsvTest, TakesRecordsApart) {
  const struct {
    std::string text;
    std::vector<Fields> rows;
    std::vector<int> lines;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"\xEF\xBB\xBF"
       "a\r\n",
       {{"a"}},
       {1}},
      {",\r\n", {{"", ""}}, {1}},
      {"\"FORMAT, XCOPY\",x\r\n", {{"FORMAT, XCOPY", "x"}}, {1}},
      {"\"12\"\" Disk\"\r\n", {{"12\" Disk"}}, {1}},
      {"\"zwei\r\nZeilen\",x\r\nnext\r\n",
       {{"zwei\r\nZeilen", "x"}, {"next"}},
       {1, 3}},
      {"\"\"\r\n", {{""}}, {1}},
      {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    const CsvTable table = ReadCsv(c.text);
    EXPECT_EQ(table.error, "") << c.text;
    // Stops here on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(table.rows.size(), c.rows.size()) << c.text;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(table.rows[i].fields, c.rows[i]) << c.text;
      EXPECT_EQ(table.rows[i].line, c.lines[i]) << c.text;
    }
  }
}

TEST(ReadCsvTest, RefusesMalformedTextNamingTheLine) {
  const struct {
    std::string text;
    int line;
    std::string reason;
  } cases[] = {
      {"a\r\n\"offen\r\nweiter\r\n", 2, "nicht geschlossen"},
      {"a\r\nb\"c\r\n", 2, "ohne Anführungszeichen"},
      {"a\r\n\"b\"c\r\n", 2, "hinter schließendem"},
  };
  for (const auto& c : cases) {
    const CsvTable table = ReadCsv(c.text);
    EXPECT_EQ(table.error_line, c.line) << c.text;
    EXPECT_NE(table.error.find(c.reason), std::string::npos) << table.error;
  }
}

// Line breaks, outer blanks, commas and quotes inside fields must survive the round trip without
// splitting a field or a record.
TEST(ReadCsvTest, ReadsBackWhatTheWriterWrote) {
  const std::vector<Fields> rows = {
      {"1", "Word", "", "\"quoted\", with comma"},
      {"line\nbreak", "cr\ronly", "  x  ", ","},
  };
  std::string text;
  for (const Fields& row : rows) text += CsvRecord(row);
  const CsvTable table = ReadCsv(text);
  ASSERT_EQ(table.error, "");
  ASSERT_EQ(table.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(table.rows[i].fields, rows[i]);
}

}  // namespace
}  // namespace ddz
