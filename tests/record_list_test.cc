/*
 * Runs RecordList on catalogues of numbered records, fed by queued keys and clicks, and reads the
 * outcome from the screen, the recorded pauses and the file. A script that ends without ESC stops
 * the run with ScriptExhausted, which leaves the last page drawn for the checks. A page holds 13
 * records, on rows 8 to 20.
 */
#include <gtest/gtest.h>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "os/testing/headless.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

using testing_catalogue::NumberedCatalogue;

class RecordListTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  RecordListTest() { SaveRestoreScreen(s(), 1); }

  // The DiskNr values shown on the list rows 8 to 20, top down.
  std::vector<int> ShownRecords() {
    std::vector<int> shown;
    for (int row = 8; row <= 20; ++row) {
      // std::stoi accepts blanks around the number but throws on text without digits, so a row
      // must be wholly blank or hold a number. Blank rows are skipped, so a gap between two
      // records would not show in the result.
      const std::string value = Text(row, 2, 5);
      if (value != "     ") shown.push_back(std::stoi(value));
    }
    return shown;
  }
  int LastEntryNotes() {
    int notes = 0;
    for (const auto& pause : pauses())
      notes += pause.Text(22, 32, 17) == " Letzter Eintrag " ? 1 : 0;
    return notes;
  }
};

std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

struct PageCase {
  int records;
  std::vector<std::string> keys;
  std::vector<int> shown;
  // The total over every page drawn in the run, not just the final one: 13 records with DOWN and
  // UP give three.
  int last_entry_notes;
};

// UP counts back from the last record shown. With 31 records the third page is 27 to 31, and UP
// starts at 31 - 25 = 6; from a full page 27 to 39 it starts at 39 - 25 = 14. With 20 records the
// sum falls below 1, so the first page is shown.
TEST_F(RecordListTest, PageArithmetic) {
  const PageCase cases[] = {
      {13, {}, Range(1, 13), 1},
      {13, {"DOWN"}, {}, 2},
      {13, {"DOWN", "UP"}, Range(1, 13), 3},
      {20, {}, Range(1, 13), 0},
      {20, {"DOWN"}, Range(14, 20), 1},
      {20, {"DOWN", "UP"}, Range(1, 13), 1},
      {40, {"DOWN"}, Range(14, 26), 0},
      {40, {"DOWN", "DOWN"}, Range(27, 39), 0},
      {40, {"DOWN", "DOWN", "DOWN"}, {40}, 1},
      {40, {"DOWN", "DOWN", "UP"}, Range(14, 26), 0},
      {31, {"DOWN", "DOWN"}, Range(27, 31), 1},
      {31, {"DOWN", "DOWN", "UP"}, Range(6, 18), 1},
      {31, {"UP"}, Range(1, 13), 0},
  };
  for (const PageCase& c : cases) {
    WriteFile("T.ETT", NumberedCatalogue(c.records));
    // Pauses add up within a test; without this the notes of earlier cases would be counted again.
    pause_clock_.pauses.clear();
    Keys({"CR"});
    for (const std::string& k : c.keys) Keys({k});
    EXPECT_THROW(RecordList(s()), ScriptExhausted);
    std::string trace = std::to_string(c.records) + " records:";
    for (const std::string& k : c.keys) trace += " " + k;
    EXPECT_EQ(ShownRecords(), c.shown) << trace;
    EXPECT_EQ(LastEntryNotes(), c.last_entry_notes) << trace;
  }
}

TEST_F(RecordListTest, TheTableAndItsKeys) {
  WriteFile("T.ETT", NumberedCatalogue(20));
  // Neither x nor LEFT turns the page: one DOWN click later the list starts at record 14.
  Keys({"CR", "x", "LEFT"});
  Click(12, 40);  // outside the zones: nothing
  Click(22, 7);   // DOWN
  EXPECT_THROW(RecordList(s()), ScriptExhausted);
  EXPECT_EQ(Text(2, 3, 62),
            "Liste der Manuellen Eingabe in   V U V A Z A Z O V A V   2.00a");
  EXPECT_EQ(Row(5).substr(0, 72),
            "DskNr  DskBox    ProgrammName       Vers    DksName            "
            "Kategorie");
  EXPECT_EQ(Text(6, 1, 3), "═══");
  EXPECT_EQ(Fg(6, 80), s().pal.light_green);
  EXPECT_EQ(Text(8, 1, 79),
            " 14     B14      PROG14             V14     NAME14             "
            "KAT14           ");
  EXPECT_TRUE(ColoursAre(8, 18, 15, s().pal.white, s().pal.blue));
  EXPECT_EQ(Text(22, 5, 18), "< DOWN >  Vorwärts");

  Keys({"CR"});
  Click(22, 8);   // DOWN
  Click(22, 62);  // UP
  Click(23, 34);  // ESC
  RecordList(s());
  EXPECT_EQ(Text(8, 1, 10), std::string(10, ' '));  // the screen is cleared
}

// A record takes 187 bytes, so these 100 hold none.
TEST_F(RecordListTest, ACatalogueWithoutAWholeRecordIsReportedAndDeleted) {
  WriteFile("T.ETT", std::string(100, 'x'));
  Keys({"CR"});
  RecordList(s());
  EXPECT_FALSE(FileExists("T.ETT"));
  ASSERT_EQ(pauses().size(), 1u);
  EXPECT_EQ(pauses()[0].Text(16, 14, 28), "Datei nicht gefunden...T.ETT");
  EXPECT_EQ(pauses()[0].seconds, 2);
}

}  // namespace
}  // namespace ddz
