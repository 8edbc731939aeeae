// Which entries a search criterion finds: prefixes of the text fields
// without regard to the case of a to z, and whole sizes.
#include "filecat/search_criterion.h"

#include <gtest/gtest.h>

#include <string>

#include "filecat_test_util.h"
#include "os/cp437.h"
#include "os/dir_listing.h"

namespace ddz {
namespace {

// One row of the table below: kind and input make the criterion, and found says whether it must
// match entry, a whole catalogue line. The name becomes the end of the test's name, so googletest
// needs it unique and free of blanks and punctuation.
struct MatchCase {
  const char* name;
  SearchKind kind;
  std::string input;  // CP437
  std::string entry;
  bool found;
};

class SearchCriterionTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SearchCriterionTest, FindsWhatTheInputDescribes) {
  const MatchCase& c = GetParam();
  // The entry goes into the failure message because the test's name does not show the line that
  // was searched.
  EXPECT_EQ(Matches(MakeCriterion(c.kind, c.input), c.entry), c.found)
      << c.entry;
}

// A subdirectory's line has <DIR> where a file's line has its size, so there is no number to
// compare, not even 0.
const std::string kDir = "DISK1   /SUB          <DIR>     01.02.93  12:00";

// Text input is compared from the start of its field. "COM " fails on COMMAND because the fourth
// character is M, but fits COM, which is padded with blanks. Only a to z lose their case, so ä
// does not find Ä. The entry "DISK1   /" is one character shorter than its input and must simply
// not match. Sizes compare as numbers: "<300" must not find 10123 by looking at its last three
// digits. A number out of range, in the query or in the entry, matches nothing, so "<1e99" does
// not find 123.
INSTANTIATE_TEST_SUITE_P(
    Criteria, SearchCriterionTest,
    ::testing::Values(
        MatchCase{"NameIsAPrefix", SearchKind::kFileName, "COM",
                  FileEntry("D", "COMMAND", "COM", "1"), true},
        MatchCase{"NameWholeWord", SearchKind::kFileName, "COM",
                  FileEntry("D", "COM", "EXE", "1"), true},
        MatchCase{"NameNotInside", SearchKind::kFileName, "COM",
                  FileEntry("D", "XCOM", "EXE", "1"), false},
        MatchCase{"NameInSmallLetters", SearchKind::kFileName, "comm",
                  FileEntry("D", "COMMAND", "COM", "1"), true},
        MatchCase{"TrailingBlankWantsTheWholeName", SearchKind::kFileName,
                  "COM ", FileEntry("D", "COMMAND", "COM", "1"), false},
        MatchCase{"TrailingBlankFindsExactlyThatName", SearchKind::kFileName,
                  "COM ", FileEntry("D", "COM", "EXE", "1"), true},
        MatchCase{"IdentInAnyCase", SearchKind::kIdent, "disk",
                  FileEntry("Disk2", "A", "B", "1"), true},
        MatchCase{"IdentOtherDisk", SearchKind::kIdent, "disk",
                  FileEntry("DATA", "A", "B", "1"), false},
        MatchCase{"UmlautIsNoSmallLetter", SearchKind::kIdent, "ä"_cp,
                  FileEntry("Ä1"_cp, "A", "B", "1"), false},
        MatchCase{"UmlautMatchesItself", SearchKind::kIdent, "Ä"_cp,
                  FileEntry("Ä1"_cp, "A", "B", "1"), true},
        MatchCase{"ExtensionC", SearchKind::kExtension, "C",
                  FileEntry("D", "A", "CPP", "1"), true},
        MatchCase{"ExtensionCOfC", SearchKind::kExtension, "c",
                  FileEntry("D", "A", "C", "1"), true},
        MatchCase{"ExtensionOther", SearchKind::kExtension, "C",
                  FileEntry("D", "A", "EXE", "1"), false},
        MatchCase{"EntryTooShort", SearchKind::kIdent, "DISK1   /X",
                  "DISK1   /", false},
        MatchCase{"SizeEqual", SearchKind::kSize, "123",
                  FileEntry("D", "A", "B", "123"), true},
        MatchCase{"SizeEqualIsTheWholeSize", SearchKind::kSize, "123",
                  FileEntry("D", "A", "B", "5123"), false},
        MatchCase{"SizeOfSevenDigits", SearchKind::kSize, "25307",
                  FileEntry("D", "A", "B", "125307"), false},
        MatchCase{"SizeLess", SearchKind::kSize, "<300",
                  FileEntry("D", "A", "B", "299"), true},
        MatchCase{"SizeLessNotEqual", SearchKind::kSize, "<300",
                  FileEntry("D", "A", "B", "300"), false},
        MatchCase{"SizeLessIsTheWholeSize", SearchKind::kSize, "<300",
                  FileEntry("D", "A", "B", "10123"), false},
        MatchCase{"SizeGreater", SearchKind::kSize, ">300",
                  FileEntry("D", "A", "B", "10123"), true},
        MatchCase{"SizeGreaterOfNine", SearchKind::kSize, ">9999999",
                  FileEntry("D", "A", "B", "123456789"), true},
        MatchCase{"SizeGreaterNotEqual", SearchKind::kSize, ">300",
                  FileEntry("D", "A", "B", "300"), false},
        MatchCase{"SizeOfTenDigitsIsReadWhole", SearchKind::kSize, "<6e8",
                  FileEntry("D", "A", "B", " 5000000000"), false},
        MatchCase{"SizeOfTenDigitsIsGreater", SearchKind::kSize, ">6e8",
                  FileEntry("D", "A", "B", " 5000000000"), true},
        MatchCase{"SizeOfTenDigitsEqual", SearchKind::kSize, "5e9",
                  FileEntry("D", "A", "B", " 5000000000"), true},
        // As earlier versions wrote it, without a blank after the extension.
        MatchCase{"SizeRightAfterTheExtension", SearchKind::kSize, "<6e8",
                  FileEntry("D", "A", "B", "5000000000"), false},
        MatchCase{"QueryOutOfRangeFindsNothing", SearchKind::kSize, ">1e99",
                  FileEntry("D", "A", "B", "123"), false},
        MatchCase{"QueryOutOfRangeNotEvenLess", SearchKind::kSize, "<1e99",
                  FileEntry("D", "A", "B", "123"), false},
        MatchCase{"EntryOutOfRangeMatchesNothing", SearchKind::kSize, ">0",
                  FileEntry("D", "A", "B", "1e99"), false},
        MatchCase{"DirectoryHasNoSize", SearchKind::kSize, "<300", kDir, false},
        MatchCase{"DirectoryNotEvenZero", SearchKind::kSize, "0", kDir, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the size criterion gets the blanks; the title of a text criterion is the input as typed,
// its case included.
TEST(SearchCriterionTitleTest, SizeIsTitledWithBlanksAroundIt) {
  EXPECT_EQ(SearchTitleText(MakeCriterion(SearchKind::kSize, "<300")),
            " <300 ");
  EXPECT_EQ(SearchTitleText(MakeCriterion(SearchKind::kFileName, "com")),
            "com");
}

// Blanks before and within the number are skipped, and an exponent is applied before rounding. No
// value comes back when the text holds no number or, as with 1e99, one too large for the result.
TEST(NumericValueTest, ReadsTheNumberATextBeginsWith) {
  EXPECT_EQ(NumericValue("    47845"), 47845);
  EXPECT_EQ(NumericValue("1 000"), 1000);
  EXPECT_EQ(NumericValue("2.5"), 2);  // halves to even
  EXPECT_EQ(NumericValue("-3"), -3);
  EXPECT_EQ(NumericValue("1e3"), 1000);
  EXPECT_EQ(NumericValue(" <DIR>"), std::nullopt);
  EXPECT_EQ(NumericValue("1e99"), std::nullopt);
  EXPECT_EQ(NumericValue(""), std::nullopt);
  // A sign alone leaves no digits. The criterion then holds 0, although NumericValue gives no
  // value for an empty text.
  EXPECT_EQ(MakeCriterion(SearchKind::kSize, "<").query, 0);
}

// A file of a billion bytes or more keeps one blank between its extension
// and its size in the listing, the date moving right, and the search reads
// the whole size.
TEST(SearchCriterionSizeTest, LongSizesKeepTheirColumnsAndCompareWhole) {
  struct Case {
    std::uintmax_t size;
    std::string line;
  };
  // The first two sizes lie on either side of the change. Nine digits fill the field right up to
  // DAT, and 23 characters come before the date. Ten digits get a blank in front, which makes it
  // 25.
  const Case cases[] = {
      {999999999, "BIG      DAT999999999  "},
      {1000000000, "BIG      DAT 1000000000  "},
      {5000000000, "BIG      DAT 5000000000  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    DosDirEntry file;
    file.dos_name = "BIG.DAT";
    file.size = c.size;
    // The line comes from the listing's own formatter instead of FileEntry, so the test fails if
    // the formatter and the search stop agreeing about the layout.
    const std::string line = DirectoryEntryLine(file);
    EXPECT_EQ(line.substr(0, c.line.size()), c.line);
    EXPECT_EQ(line.size(), c.line.size() + 15);  // the date and the time
    // A catalogue entry has nine characters before the directory line: the ident padded to eight,
    // and a slash.
    const std::string entry = "D1      /" + line;
    // All three sizes are above 600 million. If only nine digits of 1000000000 were read, it would
    // count as 100 million and both this check and the next would fail.
    EXPECT_TRUE(Matches(MakeCriterion(SearchKind::kSize, ">6e8"), entry));
    EXPECT_FALSE(Matches(MakeCriterion(SearchKind::kSize, "<6e8"), entry));
    // This limit also catches a size cut to 32 bits: 5000000000 would become 705032704, still
    // above 6e8 but no longer above 4e9.
    EXPECT_EQ(Matches(MakeCriterion(SearchKind::kSize, ">4e9"), entry),
              c.size > 4000000000);
  }
}

}  // namespace
}  // namespace ddz
