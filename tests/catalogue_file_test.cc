/*
 * Checks label records and catalogue files down to the byte. Record and NumberedCatalogue build
 * 187-byte records, WriteFile puts them on disk, a CatalogueFile reads, writes or deletes among
 * them, and ReadFile shows what reached the disk. After a successful write or deletion the tests
 * call Close before they read the file's bytes back. Deletion is tried hardest, because it
 * rebuilds the catalogue through the temporary file LOESCH.TMP: the old catalogue must survive a
 * failed rebuild, and no leftover copy may get into the new one.
 */
#include "records/catalogue_file.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_open.h"
#include "catalogue_test_util.h"
#include "os/cp437.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

using testing_catalogue::NumberedCatalogue;
using testing_catalogue::Record;

// Both texts are UTF-8 for reading only. The test converts the value to code page 437 before Set,
// so a width counts one byte for each umlaut.
struct FieldCase {
  int field;
  std::string utf8_value;
  std::string stored_utf8;  // the field's bytes as UTF-8
};

TEST(LabelRecordTest, FieldsAreStoredLeftJustifiedBlankFilledAndCut) {
  // Each expected text fills its field exactly, so the table also states the widths. "Ä" takes two
  // bytes in UTF-8 but one in code page 437, which leaves two blanks in the three bytes of field
  // 2.
  const FieldCase cases[] = {
      {1, "12", "12   "},
      {1, "12345", "12345"},
      {1, "1234567", "12345"},
      {2, "Ä", "Ä  "},
      {3, "Türkisch für Anfänger", "Türkisch für An"},
      {4, "2.00a", "2.00a "},
      {5, "", "               "},
      {6, "Spiele", "Spiele         "},
      {7, "10", "10 "},
      {8, "1234", "123"},
      {9, "4", "4 "},
      {10, "ß-Übung mit Öl und ü", "ß-Übung mit Öl "},
      {11, std::string(50, 'x'), std::string(50, 'x')},
      {12, std::string(60, 'y'), std::string(50, 'y')},
  };
  for (const FieldCase& c : cases) {
    LabelRecord record;
    // Converting first matters for the cut: Set counts bytes, and with UTF-8 "Türkisch für
    // Anfänger" would lose two more letters at 15 bytes.
    record.Set(c.field, Utf8ToCp437(c.utf8_value));
    const std::string bytes = record.ToBytes();
    ASSERT_EQ(bytes.size(), 187u);
    // The slice of ToBytes proves that the value lies at the offset of its field; Get below checks
    // the same value in the record itself.
    const LabelFieldLayout where = LabelFieldOf(c.field);
    EXPECT_EQ(Cp437ToUtf8(bytes.substr(where.offset, where.width)),
              c.stored_utf8)
        << "field " << c.field;
    EXPECT_EQ(Cp437ToUtf8(record.Get(c.field)), c.stored_utf8);
  }
}

TEST(LabelRecordTest, LayoutByteForByte) {
  const std::string bytes =
      Record({"7", "12", "Word", "5.0", "Texte", "Büro", "2", "1", "3",
              "Kommentar", "zwei", "drei"});
  // Fields 1 to 5 take 5 + 3 + 15 + 6 + 15 = 44 bytes, fields 6 to 10 another 38, the two long
  // comments 100 and the spare bytes 5, together 187.
  std::string expected = "7    12 Word           5.0   Texte          ";
  // The byte 0x81 is ü in code page 437. The escape ends before the r, which is no hexadecimal
  // digit.
  expected += "B\x81ro           2  1  3 Kommentar      ";
  expected += "zwei" + std::string(46, ' ') + "drei" + std::string(46, ' ');
  expected += std::string(5, '\0');
  EXPECT_EQ(bytes, expected);
  // The offsets of the table: every field starts where the previous ends.
  int offset = 0;
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(LabelFieldOf(n).offset, offset) << n;
    offset += LabelFieldOf(n).width;
  }
  // The widths add up to 182, the offset at which the spare bytes begin.
  EXPECT_EQ(offset, 182);
}

TEST(LabelRecordTest, ReadingKeepsTheSpareBytesAndShortRecordsFillWithZero) {
  std::string bytes = Record({"1"});
  bytes.replace(182, 5, "ABCDE");
  LabelRecord record = LabelRecord::FromBytes(bytes);
  EXPECT_EQ(record.ToBytes(), bytes);
  record.ClearSpare();
  EXPECT_EQ(record.ToBytes().substr(182), std::string(5, '\0'));

  const LabelRecord partial = LabelRecord::FromBytes("12");
  // The missing bytes are zeros, not the blanks that Set would fill in. The length 5 is needed
  // here, since a string made from the literal alone would stop at the first zero byte.
  EXPECT_EQ(partial.Get(1), std::string("12\0\0\0", 5));
  EXPECT_EQ(partial.Get(12), std::string(50, '\0'));
}

class CatalogueFileTest : public ScreenTest {
 protected:
  // Opening can change the disk: a name that does not exist becomes an empty file.
  CatalogueFile Open(const std::string& name) {
    return CatalogueFile(s().machine.files(), name);
  }
};

TEST_F(CatalogueFileTest, CountsWholeRecordsAndRoundsForAppending) {
  struct Case {
    std::size_t length;
    int whole;
    int rounded;
  };
  // RecordCount divides the length by 187 and drops the rest, while RoundedCount adds one record
  // when the rest is 94 bytes or more. For 2 * 187 + 100 bytes the rest is 100, so the counts are
  // 2 and 3.
  const Case cases[] = {
      {0, 0, 0},      {93, 0, 0},  {94, 0, 1},  {186, 0, 1},
      {187, 1, 1},    {280, 1, 1}, {281, 1, 2}, {2 * 187 + 100, 2, 3},
      {7 * 187, 7, 7}};
  for (const Case& c : cases) {
    WriteFile("T.ETT", std::string(c.length, 'x'));
    CatalogueFile file = Open("T.ETT");
    EXPECT_EQ(file.RecordCount(), c.whole) << c.length;
    EXPECT_EQ(file.RoundedCount(), c.rounded) << c.length;
  }
}

TEST_F(CatalogueFileTest, OpeningAMissingNameCreatesAnEmptyFile) {
  CatalogueFile file = Open("NEU.ETT");
  EXPECT_TRUE(FileExists("NEU.ETT"));
  EXPECT_EQ(file.RecordCount(), 0);
}

TEST_F(CatalogueFileTest, WritesAppendAndRewriteInPlace) {
  {
    CatalogueFile file = Open("T.ETT");
    LabelRecord first;
    first.Set(1, "1");
    // Writing one past the last record appends: number 1 goes to the empty file, number 2 behind
    // it.
    file.Write(1, first);
    LabelRecord second;
    second.Set(1, "2");
    file.Write(2, second);
    EXPECT_EQ(file.RecordCount(), 2);
    EXPECT_EQ(file.Read(2).Get(1), "2    ");
    file.Close();
  }
  std::string bytes = ReadFile("T.ETT");
  ASSERT_EQ(bytes.size(), 2u * 187);
  EXPECT_EQ(bytes.substr(182, 5), std::string(5, '\0'));
  EXPECT_EQ(bytes.substr(187 + 182, 5), std::string(5, '\0'));

  // A record rewritten in place keeps its five spare bytes.
  bytes.replace(187 + 182, 5, "spare");
  WriteFile("T.ETT", bytes);
  CatalogueFile file = Open("T.ETT");
  // The spare bytes travel inside the LabelRecord, so reading, changing and writing the same
  // object preserves them. A fresh LabelRecord would put zeros there.
  LabelRecord record = file.Read(2);
  record.Set(3, "Neu");
  file.Write(2, record);
  EXPECT_EQ(file.Read(2).Get(3), "Neu            ");
  file.Close();
  EXPECT_EQ(ReadFile("T.ETT").substr(187 + 182, 5), "spare");
  EXPECT_EQ(ReadFile("T.ETT").substr(187 + 8, 15), "Neu            ");
}

TEST_F(CatalogueFileTest, ReadsAcrossBlockBoundariesAndBehindTheEnd) {
  WriteFile("T.ETT", NumberedCatalogue(600));
  CatalogueFile file = Open("T.ETT");
  // The numbers lie on both sides of records 256 and 512, where a block of 256 ends. The last two
  // go backwards, so earlier records must still be found after later ones were read.
  for (int n : {1, 255, 256, 257, 512, 513, 600, 300, 2}) {
    EXPECT_EQ(file.Read(n).Get(1), FitToWidth(std::to_string(n), 5)) << n;
  }
  // Reading behind the end gives a record of zero bytes and no error, whereas number 0 below is
  // refused, as records count from 1.
  EXPECT_EQ(file.RecordBytes(601), std::string(187, '\0'));
  EXPECT_EQ(ErrorNumberOf([&] { file.Read(0); }), 63);
}

TEST_F(CatalogueFileTest, DeleteRebuildsWithoutTheRecord) {
  WriteFile("T.ETT", NumberedCatalogue(5));
  CatalogueFile file = Open("T.ETT");
  file.DeleteRecord(2);
  EXPECT_EQ(file.RecordCount(), 4);
  EXPECT_EQ(file.Read(2).Get(1), "3    ");
  // The records have moved up after the first deletion, so number 4 is now the one made as
  // Numbered(5), and 1, 3 and 4 remain.
  file.DeleteRecord(4);
  EXPECT_EQ(file.RecordCount(), 3);
  file.Close();
  const std::string expected = testing_catalogue::Numbered(1) +
                               testing_catalogue::Numbered(3) +
                               testing_catalogue::Numbered(4);
  EXPECT_EQ(ReadFile("T.ETT"), expected);
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
}

TEST_F(CatalogueFileTest, RebuiltRecordsCarryZeroSpareBytesAndThePartialTail) {
  std::string bytes = NumberedCatalogue(3);
  bytes.replace(182, 5, "ABCDE");
  // The rest of 100 bytes rounds up, so the file counts as four records and three are left after
  // the deletion.
  bytes +=
      std::string(100, 'z');  // a partial record, counted by the rounding rule
  WriteFile("T.ETT", bytes);
  CatalogueFile file = Open("T.ETT");
  file.DeleteRecord(2);
  file.Close();
  const std::string rebuilt = ReadFile("T.ETT");
  ASSERT_EQ(rebuilt.size(), 3u * 187);
  // Unlike a rewrite in place, a rebuild clears the spare bytes even of the records it keeps:
  // "ABCDE" is gone from record 1.
  EXPECT_EQ(rebuilt.substr(182, 5), std::string(5, '\0'));
  EXPECT_EQ(rebuilt.substr(187, 187), testing_catalogue::Numbered(3));
  // The tail follows the two kept records at 2 * 187 = 374 and is filled with 87 zeros to a whole
  // record.
  EXPECT_EQ(rebuilt.substr(374, 100), std::string(100, 'z'));
  EXPECT_EQ(rebuilt.substr(474), std::string(87, '\0'));
}

TEST_F(CatalogueFileTest, StaleTemporaryFileIsReplacedNotMerged) {
  // The leftover is spelled in lower case, so it must be found whatever its case. Appending to it
  // would give eleven records instead of two.
  WriteFile("loesch.tmp", NumberedCatalogue(9));
  WriteFile("T.ETT", NumberedCatalogue(3));
  CatalogueFile file = Open("T.ETT");
  file.DeleteRecord(1);
  EXPECT_EQ(file.RecordCount(), 2);
  file.Close();
  EXPECT_EQ(ReadFile("T.ETT"),
            testing_catalogue::Numbered(2) + testing_catalogue::Numbered(3));
  EXPECT_FALSE(FileExists("loesch.tmp"));
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
}

TEST_F(CatalogueFileTest, ALowerCaseCatalogueIsReplacedUnderItsOwnName) {
  WriteFile("kunden.ett", NumberedCatalogue(3));
  CatalogueFile file = Open("KUNDEN.ETT");
  file.DeleteRecord(3);
  file.Close();
  // The rebuilt file takes the name as the disk spells it, not as Open was given it; otherwise two
  // catalogues could stand side by side.
  EXPECT_EQ(ReadFile("kunden.ett"), NumberedCatalogue(2));
  EXPECT_FALSE(FileExists("KUNDEN.ETT"));
}

TEST_F(CatalogueFileTest,
       AFailingWriteDuringTheRebuildLeavesTheCatalogueWhole) {
  const std::string original = NumberedCatalogue(200);
  WriteFile("T.ETT", original);
  CatalogueFile file = Open("T.ETT");
  int error = 0;
  {
    // The copy needs 199 * 187 = 37,213 bytes, so it fails partway. The limit holds for the whole
    // process, and the inner block lifts it before the second try.
    testing_catalogue::FileSizeLimit limit(4096);
    error = ErrorNumberOf([&] { file.DeleteRecord(7); });
  }
  EXPECT_EQ(error, err::kDiskFull);
  EXPECT_EQ(ReadFile("T.ETT"), original);
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
  // The open catalogue still works, and a second try succeeds.
  EXPECT_EQ(file.RecordCount(), 200);
  file.DeleteRecord(7);
  EXPECT_EQ(file.RecordCount(), 199);
  EXPECT_EQ(file.Read(7).Get(1), "8    ");
}

TEST_F(CatalogueFileTest,
       ATemporaryFileThatCannotBeCreatedLeavesTheCatalogueWhole) {
  const std::string original = NumberedCatalogue(3);
  WriteFile("T.ETT", original);
  // A directory of that name stands in the way of the temporary file. The test asks for any error,
  // not for a certain number.
  std::filesystem::create_directory(WorkPath("LOESCH.TMP"));
  CatalogueFile file = Open("T.ETT");
  EXPECT_NE(ErrorNumberOf([&] { file.DeleteRecord(1); }), 0);
  EXPECT_EQ(ReadFile("T.ETT"), original);
  EXPECT_EQ(file.Read(3).Get(1), "3    ");
}

TEST_F(CatalogueFileTest, ACompleteButUnrenamedCopyLeavesTheOldCatalogue) {
  // An interruption after the copy was written but before it was renamed:
  // the old catalogue is still in place, and the next deletion starts over.
  const std::string original = NumberedCatalogue(4);
  WriteFile("T.ETT", original);
  WriteFile("LOESCH.TMP", NumberedCatalogue(3));
  {
    CatalogueFile file = Open("T.ETT");
    // The leftover equals the result expected at the end, so only this count of 4 shows that the
    // old catalogue was the one opened.
    EXPECT_EQ(file.RecordCount(), 4);
    EXPECT_EQ(file.Read(4).Get(1), "4    ");
    file.DeleteRecord(4);
    file.Close();
  }
  EXPECT_EQ(ReadFile("T.ETT"), NumberedCatalogue(3));
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
}

TEST_F(CatalogueFileTest, ACatalogueWithoutAWholeRecordIsReportedAndDeleted) {
  // Neither length holds a whole record. 186 bytes would round to one, so the whole count decides
  // here, not the rounded one.
  for (std::size_t length : {0u, 186u}) {
    WriteFile("KURZ.ETT", std::string(length, 'x'));
    std::optional<CatalogueFile> file = OpenCatalogueForReading(
        s(), "KURZ.ETT", true, MissingCatalogue::kDeleted);
    EXPECT_FALSE(file.has_value());
    EXPECT_FALSE(FileExists("KURZ.ETT"));
    EXPECT_EQ(Text(16, 14, 31), "Datei nicht gefunden...KURZ.ETT");
    EXPECT_TRUE(ColoursAre(16, 14, 31, s().pal.black, s().pal.white));
  }
  // A name that does not exist is created by the open and removed again.
  EXPECT_FALSE(OpenCatalogueForReading(s(), "FEHLT.ETT", false,
                                       MissingCatalogue::kDeleted)
                   .has_value());
  EXPECT_FALSE(FileExists("FEHLT.ETT"));

  // One whole record is the least that makes a catalogue worth opening.
  WriteFile("EINS.ETT", Record({"1"}));
  std::optional<CatalogueFile> one = OpenCatalogueForReading(
      s(), "EINS.ETT", false, MissingCatalogue::kDeleted);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->RecordCount(), 1);
}

}  // namespace
}  // namespace ddz
