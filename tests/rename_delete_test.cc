// The rename and delete dialogues: the name check, the confirmations, and
// what happens to the files.
#include <filesystem>
#include <fstream>
#include <string>

#include "os/runtime_error.h"
#include "support/screen_test.h"
#include "utilities/commands.h"
#include "utilities/file_name_check.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;

struct NameCase {
  const char* name;
  bool accepted;
};

class FileNameCheckTest : public ::testing::TestWithParam<NameCase> {};

// The extension is measured from the last dot: OLD.DIR.TXT passes with three characters, while
// from its first dot it would have seven. A drive prefix does not disturb the check, and a blank
// at either end is enough to refuse a name.
TEST_P(FileNameCheckTest, ExtensionOfAtMostThreeAndNoBlank) {
  EXPECT_EQ(IsAcceptedFileName(GetParam().name), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameCheckTest,
    ::testing::Values(NameCase{"README", false},  // no dot: all of it counts
                      NameCase{"READ.ME", true}, NameCase{"ABC", true},
                      NameCase{"X.TEXT", false}, NameCase{"X.TXT", true},
                      NameCase{" X.TXT", false}, NameCase{"X.TXT ", false},
                      NameCase{"A:DISK.DAT", true},
                      NameCase{"OLD.DIR.TXT", true}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names and wants each one
      // unique. Spelling out the blank keeps the two padded names apart: BlankXDotTXT and
      // XDotTXTBlank.
      std::string name;
      for (char c : std::string(info.param.name)) {
        name += c == ' '   ? std::string("Blank")
                : c == '.' ? std::string("Dot")
                : c == ':' ? std::string("Colon")
                           : std::string(1, c);
      }
      return name;
    });

class RenameFileTest : public ScreenTest {
 protected:
  // Only queues the input; nothing happens until RenameFile reads it. Both names end with CR, but
  // the answer is a single key without one.
  void Rename(std::string_view old_name, std::string_view new_name,
              std::string_view answer) {
    Type(old_name);
    Keys({"CR"});
    Type(new_name);
    Keys({"CR"});
    Type(answer);
  }
};

// The messages show both names in capitals, while the new name is passed on as it was typed.
TEST_F(RenameFileTest, ConfirmedWithJTheFileGetsTheNewName) {
  WriteFile("old.txt", "data");
  Rename("  old.txt ", "New.Txt", "J");  // blanks around a name go
  Keys({"x"});                           // "Weiter mit einer Taste"
  RenameFile(s());
  EXPECT_FALSE(FileExists("old.txt"));
  EXPECT_EQ(ReadFile("New.Txt"), "data");
  EXPECT_EQ(Text(9, 18, 22), "Datei « OLD.TXT » ist ");
  EXPECT_EQ(Text(10, 18, 18), "in    « NEW.TXT » ");
  EXPECT_EQ(Text(11, 19, 17), "      umbenannt  ");
  EXPECT_EQ(Text(12, 18, 22), "Weiter mit einer Taste");
  // An empty queue shows that the dialogue took the final x as its key to continue.
  EXPECT_EQ(backend_.Pending(), 0u);
}

TEST_F(RenameFileTest, AskedBeforeAndAnyKeyButJLeavesTheFile) {
  WriteFile("old.txt", "data");
  Type("old.txt");
  Keys({"CR"});
  Type("new.txt");
  Keys({"CR"});
  // The script runs out at the question, so the screen still shows it. The second run below needs
  // old.txt to be there, which also proves that nothing is renamed before the answer.
  EXPECT_THROW(RenameFile(s()), ScriptExhausted);
  EXPECT_EQ(Text(8, 25, 12), " UMBENENNEN ");
  // AlertColour: its foreground, blinking when above 15.
  EXPECT_EQ(Fg(8, 25), s().pal.alert % 16);
  EXPECT_EQ(Blinks(8, 25), s().pal.alert > 15);
  EXPECT_EQ(Bg(8, 25), s().pal.blue);
  EXPECT_EQ(Text(9, 16, 29), "Datei « OLD.TXT » umbenennen ");
  EXPECT_EQ(Text(10, 16, 17), "in    « NEW.TXT »");
  EXPECT_EQ(Text(12, 17, 25), "Sind Sie sicher?  < J/N >");
  Rename("old.txt", "new.txt", "N");
  RenameFile(s());
  EXPECT_EQ(ReadFile("old.txt"), "data");
  EXPECT_FALSE(FileExists("new.txt"));
}

// The typed names differ in case from those on disk, so this also checks that an existing file is
// recognised whatever its case.
TEST_F(RenameFileTest, ExistingNewNameIsError58AndBothFilesStay) {
  WriteFile("ONE.TXT", "one");
  WriteFile("two.txt", "two");
  Rename("one.txt", "TWO.TXT", "j");
  EXPECT_EQ(ErrorNumberOf([&] { RenameFile(s()); }), err::kFileAlreadyExists);
  EXPECT_EQ(ReadFile("ONE.TXT"), "one");
  EXPECT_EQ(ReadFile("two.txt"), "two");
}

// Names are matched without regard to case, so the new name finds the very file being renamed.
// That match must not count as error 58.
TEST_F(RenameFileTest, ChangingOnlyTheLetterCaseWorks) {
  WriteFile("readme.txt", "text");
  Rename("readme.txt", "README.TXT", "J");
  Keys({"x"});
  RenameFile(s());
  // fs::exists is asked for the exact spelling. Both checks can hold together only on a file
  // system that tells capitals from small letters.
  EXPECT_TRUE(fs::exists(WorkPath("README.TXT")));
  EXPECT_FALSE(fs::exists(WorkPath("readme.txt")));
}

TEST_F(RenameFileTest, RefusedNamesAreAskedAgain) {
  WriteFile("ABC", "abc");
  // README has no dot and more than 3 characters: the old name is asked
  // again; then the new name X.TEXT is refused and asked again.
  Type("README");
  Keys({"CR"});
  // The answer is empty because X.TEXT is refused before the question comes up; the J follows
  // after the accepted name. The blank before ABC is removed before the check, so it costs no
  // third note.
  Rename(" ABC", "X.TEXT", "");
  Type("X.TXT");
  Keys({"CR", "J", "x"});
  RenameFile(s());
  EXPECT_DOUBLE_EQ(clock_.slept, 4.0);  // two notes of 2 seconds
  EXPECT_EQ(ReadFile("X.TXT"), "abc");
  EXPECT_FALSE(FileExists("ABC"));
}

// The first run ends at an empty old name, the second at an empty new name after a valid old one.
// Neither reaches the question, so no answer is queued.
TEST_F(RenameFileTest, EmptyNamesEndTheDialogue) {
  WriteFile("ABC", "abc");
  Keys({"CR"});
  RenameFile(s());
  Type("ABC");
  Keys({"CR", "CR"});
  RenameFile(s());
  EXPECT_EQ(backend_.Pending(), 0u);
  EXPECT_TRUE(FileExists("ABC"));
}

class DeleteFileTest : public ScreenTest {};

TEST_F(DeleteFileTest, ConfirmedWithJTheFileIsDeletedWithABeep) {
  WriteFile("x.txt", "x");
  Type("x.txt");
  Keys({"CR"});
  // The first run stops at the question with the file still in place, so the beep and the 3
  // seconds checked at the end come from the second run alone.
  EXPECT_THROW(DeleteFile(s()), ScriptExhausted);
  EXPECT_EQ(Text(8, 24, 9), " Löschen ");
  EXPECT_EQ(Text(10, 15, 23), "Datei «X.TXT» löschen ?");
  EXPECT_EQ(Text(11, 16, 25), "Sind Sie sicher?  < J/N >");

  Type("x.txt");
  Keys({"CR", "j"});
  DeleteFile(s());
  EXPECT_FALSE(FileExists("x.txt"));
  EXPECT_EQ(backend_.beeps, 1);
  EXPECT_EQ(Text(10, 15, 25), "Datei X.TXT ist gelöscht.");
  // Columns 15 to 40 are blank, which covers the whole question that stood in columns 16 to 40.
  EXPECT_EQ(Text(11, 15, 26), std::string(26, ' '));
  EXPECT_DOUBLE_EQ(clock_.slept, 3.0);
}

TEST_F(DeleteFileTest, AnyOtherAnswerKeepsTheFile) {
  WriteFile("x.txt", "x");
  Type("x.txt");
  Keys({"CR", "n"});
  DeleteFile(s());
  EXPECT_EQ(ReadFile("x.txt"), "x");
  EXPECT_EQ(backend_.beeps, 0);
}

// Unlike the rename dialogue, this one does not strip the blank but refuses the name. The 2
// seconds come from that one refusal; ending with an empty name adds no wait.
TEST_F(DeleteFileTest, LeadingBlankIsRefusedAndTheNameAskedAgain) {
  WriteFile("x.txt", "x");
  Type(" x.txt");
  Keys({"CR", "CR"});  // refused, then an empty name ends
  DeleteFile(s());
  EXPECT_DOUBLE_EQ(clock_.slept, 2.0);
  EXPECT_EQ(Text(12, 22, 22), std::string(22, ' '));
  EXPECT_EQ(ReadFile("x.txt"), "x");
}

// The beep belongs to a completed deletion, so a failed one must stay silent.
TEST_F(DeleteFileTest, MissingFileIsError53) {
  Type("none.txt");
  Keys({"CR", "J"});
  EXPECT_EQ(ErrorNumberOf([&] { DeleteFile(s()); }), err::kFileNotFound);
  EXPECT_EQ(backend_.beeps, 0);
}

// Files of the same name lie in the work directory and on drive A. Only the one on the drive may
// go, which shows that the prefix a: is honoured and not just dropped.
TEST_F(DeleteFileTest, AFileOnADrive) {
  WriteFile("A.TXT", "stays");
  std::ofstream(drive_a_ / "A.TXT") << "gone";
  Type("a:a.txt");
  Keys({"CR", "J"});
  DeleteFile(s());
  EXPECT_FALSE(fs::exists(drive_a_ / "A.TXT"));
  EXPECT_EQ(ReadFile("A.TXT"), "stays");
}

}  // namespace
}  // namespace ddz
