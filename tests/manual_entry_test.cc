#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "os/files/record_journal.h"
#include "os/testing/headless.h"
#include "support/fault_loop.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

using testing_catalogue::NumberedCatalogue;
using testing_catalogue::Record;

class ManualEntryTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  ManualEntryTest() { SaveRestoreScreen(s(), 1); }

  // Chooses the catalogue by typing its base name; an existing one is
  // confirmed at the warning and, when it holds records, at the note.
  void ChooseByName(std::string_view base, bool exists = false,
                    bool has_records = false) {
    Keys({"F10"});
    Type(base);
    Keys({"CR"});
    if (exists) Keys({"x"});
    if (has_records) Keys({"x"});
  }
  // Types the values field by field, each ended by Enter.
  void EnterFields(std::initializer_list<std::string_view> values) {
    for (std::string_view value : values) {
      Type(value);
      Keys({"CR"});
    }
  }
  void EnterNumbered(int i) {
    const std::string n = std::to_string(i);
    EnterFields({n, "B" + n, "PROG" + n, "V" + n, "NAME" + n, "KAT" + n, "3",
                 "1", "2", "K1-" + n, "K2-" + n, "K3-" + n});
  }
};

TEST_F(ManualEntryTest, ANewCatalogueTakesRecordsOneAfterAnother) {
  ChooseByName("neu");
  EnterNumbered(1);
  EnterNumbered(2);
  Keys({"CR"});  // an empty DiskNr ends the command
  ManualEntry(s());
  EXPECT_EQ(ReadFile("neu.ETT"), NumberedCatalogue(2));
  ASSERT_FALSE(pauses().empty());
  EXPECT_EQ(pauses()[0].Text(16, 14, 32), "Datei wird eröffnet...neu.ETT   ");
  EXPECT_EQ(pauses()[0].seconds, 2);
}

TEST_F(ManualEntryTest,
       TheFormShowsTheRecordNumberAndBlanksTheFieldsAfterSaving) {
  ChooseByName("neu");
  EnterNumbered(1);
  EXPECT_THROW(ManualEntry(s()), ScriptExhausted);
  EXPECT_EQ(Text(2, 7, 52),
            " Manuelle Eingabe in   V U V A Z A Z O V A V   2.00a");
  EXPECT_EQ(Text(21, 30, 13), "SatzNr. :  2 ");
  EXPECT_TRUE(ColoursAre(21, 40, 3, s().pal.yellow, s().pal.red));
  EXPECT_EQ(Text(21, 5, 15), "< CR >  Beenden");
  EXPECT_EQ(
      Text(14, 6, 68),
      "(360KB = Typ 1 // 1,2MB = Typ 2 // 720KB = Typ 3 // 1,44MB = Typ 4 )");
  // Every field is blank again, with the wider blanks of DiskTyp and
  // Kommentar1.
  EXPECT_EQ(Text(7, 23, 15), std::string(15, ' '));
  EXPECT_EQ(Text(18, 23, 50), std::string(50, ' '));
  EXPECT_TRUE(ColoursAre(13, 37, 3, s().pal.white, s().pal.blue));
  EXPECT_TRUE(ColoursAre(16, 23, 20, s().pal.white, s().pal.blue));
  EXPECT_EQ(Fg(16, 43), s().pal.bright_white);
}

TEST_F(ManualEntryTest, UpGoesBackAFieldButNotBeforeTheFirst) {
  ChooseByName("neu");
  Type("1");
  Keys({"UP"});  // stays on field 1, which keeps its text
  Keys({"CR"});
  EnterFields({"B", "P", "V", "N", "K", "3", "1", "2", "c1", "c2"});
  Type("c3");
  Keys({"UP"});  // back to field 11
  Type("X");     // overwrites nothing: the cursor stands after "c2"
  Keys({"CR", "CR"});
  Keys({"CR"});
  ManualEntry(s());
  EXPECT_EQ(ReadFile("neu.ETT"), Record({"1", "B", "P", "V", "N", "K", "3", "1",
                                         "2", "c1", "c2X", "c3"}));
}

TEST_F(ManualEntryTest, UpOnAnEmptyFirstFieldEndsLikeEnter) {
  ChooseByName("neu");
  Keys({"UP"});
  ManualEntry(s());
  EXPECT_EQ(ReadFile("neu.ETT"), "");
}

TEST_F(ManualEntryTest, F5CopiesThePreviousRecordsField) {
  ChooseByName("neu");
  // On the first record there is nothing to copy: F5 gives an empty value.
  EnterFields({"1"});
  Keys({"F5"});
  EnterFields({"Prog", "V", "N", "K", "3", "1", "2", "c1", "c2", "c3"});
  EnterFields({"2"});
  Keys({"F5", "F5", "F5"});
  EnterFields({"Neu", "K2", "3", "1", "2", "d1", "d2"});
  Keys({"F5"});
  Keys({"CR"});
  ManualEntry(s());
  EXPECT_EQ(ReadFile("neu.ETT"), Record({"1", "", "Prog", "V", "N", "K", "3",
                                         "1", "2", "c1", "c2", "c3"}) +
                                     Record({"2", "", "Prog", "V", "Neu", "K2",
                                             "3", "1", "2", "d1", "d2", "c3"}));
}

TEST_F(ManualEntryTest, EscDiscardsOnlyTheRecordBeingTyped) {
  ChooseByName("neu");
  EnterNumbered(1);
  EnterFields({"2", "B", "P", "V", "N", "K"});
  Type("9");
  Keys({"ESC"});
  ManualEntry(s());
  EXPECT_EQ(ReadFile("neu.ETT"), NumberedCatalogue(1));
}

TEST_F(ManualEntryTest, AnExistingCatalogueIsExtendedBehindItsLastRecord) {
  WriteFile("ALT.ETT", NumberedCatalogue(7));
  ChooseByName("alt", /*exists=*/true, /*has_records=*/true);
  EnterNumbered(8);
  EXPECT_THROW(ManualEntry(s()), ScriptExhausted);
  EXPECT_EQ(Text(21, 30, 13), "SatzNr. :  9 ");
  EXPECT_EQ(ReadFile("ALT.ETT"), NumberedCatalogue(8));
}

TEST_F(ManualEntryTest, TheNoteAboutAnExistingCatalogueWaitsForAKey) {
  WriteFile("ALT.ETT", NumberedCatalogue(7));
  ChooseByName("alt", /*exists=*/true);
  EXPECT_THROW(ManualEntry(s()), ScriptExhausted);
  EXPECT_EQ(Text(16, 14, 34), "Datei bereits vorhanden...alt.ETT ");
  EXPECT_EQ(Text(22, 30, 37), "Weiter mit einer Taste....           ");
}

TEST_F(ManualEntryTest, APartialRecordIsCountedByRounding) {
  std::string bytes = NumberedCatalogue(2) + std::string(100, 'p');
  WriteFile("ALT.ETT", bytes);
  ChooseByName("alt", true, true);
  EnterNumbered(4);
  Keys({"CR"});
  ManualEntry(s());
  const std::string after = ReadFile("ALT.ETT");
  ASSERT_EQ(after.size(), 4u * 187);
  EXPECT_EQ(after.substr(0, 474), bytes);
  EXPECT_EQ(after.substr(3 * 187), testing_catalogue::Numbered(4));
}

TEST_F(ManualEntryTest, AFullCatalogueTakesNoFurtherRecord) {
  WriteFile("VOLL.ETT", std::string(32766u * 187, ' '));
  ChooseByName("voll", true, true);
  EnterNumbered(32767);
  ManualEntry(s());
  EXPECT_EQ(ReadFile("VOLL.ETT").size(), 32767u * 187);
  ASSERT_FALSE(pauses().empty());
  EXPECT_EQ(pauses().back().Text(16, 14, 39),
            "Katalog voll: höchstens 32767 Etiketten");
}

TEST_F(ManualEntryTest, AnyTwoCharactersAreStoredAsDiskTyp) {
  ChooseByName("neu");
  EnterFields({"1", "", "", "", "", "", "", "", "xY", "", "", ""});
  Keys({"CR"});
  ManualEntry(s());
  EXPECT_EQ(ReadFile("neu.ETT").substr(65, 2), "xY");
}

// A record saved on a failing disk: the error reaches the caller (the
// error handler) and the catalogue holds whole records, the old ones or the
// new one behind them, also after a crash that tore the write.
TEST_F(ManualEntryTest, AFailedSaveLeavesTheCatalogueAsItWas) {
  const std::string old_bytes = NumberedCatalogue(7);
  ForEachFault(
      s().machine.files(),
      [&] {
        WriteFile("ALT.ETT", old_bytes);
        std::filesystem::remove(JournalPathOf(WorkPath("ALT.ETT")));
        while (backend_.Pending() > 0) backend_.ReadEvents(false);
        s().machine.keys().Clear();
        ChooseByName("alt", /*exists=*/true, /*has_records=*/true);
        EnterNumbered(8);
        Keys({"CR"});
      },
      [&] { ManualEntry(s()); },
      [&](const FaultCase& c) {
        EXPECT_TRUE(
            IsOldOrNew(c, ReadAfterReopening(s().machine.files(), "ALT.ETT"),
                       old_bytes, NumberedCatalogue(8)));
      });
}

}  // namespace
}  // namespace ddz
