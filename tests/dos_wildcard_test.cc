// The DOS file-name patterns of the catalogue search, case by case.
#include "collection/dos_wildcard.h"

#include <gtest/gtest.h>

#include "os/cp437.h"

namespace ddz {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  const char* extension;
  bool matches;
};

class DosWildcardTest : public testing::TestWithParam<WildcardCase> {};

TEST_P(DosWildcardTest, MatchesAsDosDoes) {
  const WildcardCase& c = GetParam();
  EXPECT_EQ(DosWildcard(Utf8ToCp437(c.pattern))
                .Matches(Utf8ToCp437(c.name), Utf8ToCp437(c.extension)),
            c.matches)
      << c.pattern << " against " << c.name << "." << c.extension;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DosWildcardTest,
    testing::Values(
        // Exact names, letter case aside (only a to z).
        WildcardCase{"WORD.EXE", "WORD", "EXE", true},
        WildcardCase{"word.exe", "WORD", "EXE", true},
        WildcardCase{"WORD.EXE", "WORD", "COM", false},
        WildcardCase{"WORD.EXE", "WORDS", "EXE", false},
        WildcardCase{"müll.txt", "MÜLL", "TXT", false},
        WildcardCase{"MÜLL.TXT", "MÜLL", "TXT", true},
        // "*" fills the rest of its part; what follows it there is ignored.
        WildcardCase{"WORD*.EXE", "WORD", "EXE", true},
        WildcardCase{"WORD*.EXE", "WORDPERF", "EXE", true},
        WildcardCase{"WORD*.EXE", "WOR", "EXE", false},
        WildcardCase{"*.BAS", "GAME1", "BAS", true},
        WildcardCase{"*.BAS", "GAME1", "BAK", false},
        WildcardCase{"*.BAS", "GAME1", "", false},
        WildcardCase{"*A.EXE", "WORD", "EXE", true},
        WildcardCase{"*.*", "README", "", true},
        WildcardCase{"*.B*", "GAME1", "BAT", true},
        // "?" is any one character, or none at the end of a part.
        WildcardCase{"GAME?.BAS", "GAME1", "BAS", true},
        WildcardCase{"GAME?.BAS", "GAME", "BAS", true},
        WildcardCase{"GAME?.BAS", "GAME12", "BAS", false},
        WildcardCase{"G?ME.BAS", "GME", "BAS", false},
        WildcardCase{"README.T?T", "README", "TXT", true},
        // Without a full stop every extension matches, as in DIR.
        WildcardCase{"WORD", "WORD", "EXE", true},
        WildcardCase{"WORD", "WORD", "", true},
        WildcardCase{"WORD", "WORD5", "EXE", false},
        WildcardCase{"*", "ANY", "X", true},
        // A name without an extension, asked for by "NAME.".
        WildcardCase{"README.", "README", "", true},
        WildcardCase{"README.", "README", "TXT", false},
        // The fill of a stored column does not count.
        WildcardCase{"WORD.EXE", "WORD    ", "EXE", true}));

}  // namespace
}  // namespace ddz
