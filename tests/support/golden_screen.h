// Golden screens: a whole screen compared cell by cell, text and attribute,
// with a file of the expected screen kept beside the tests
// (tests/golden/NAME.screen). The file holds the 25 rows of text between
// bars, then the 25 rows of attributes as one letter a cell, with a legend
// that gives each letter's attribute in hex, so that a change of layout or
// colour shows in a review as a readable diff.
//
// After an intended change of a screen, regenerate its file by running the
// test with DDZ_UPDATE_GOLDEN=1 in the environment, e.g.
//   DDZ_UPDATE_GOLDEN=1 build-test/tests/ddz_tests --gtest_filter='Golden*'
// and review the difference with git diff before committing it.
#ifndef DDZ_TESTS_SUPPORT_GOLDEN_SCREEN_H_
#define DDZ_TESTS_SUPPORT_GOLDEN_SCREEN_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/cell_screen.h"

namespace ddz {

// Cells that are left out of the comparison (text and attribute): facts of
// the machine the test runs on, for example.
struct IgnoredCells {
  int row;
  int col;
  int length;
};

// Whether the screen is the golden screen NAME; on failure, the rows that
// differ, expected above actual, with a marker under each differing cell.
::testing::AssertionResult MatchesGoldenScreen(
    const CellScreen& screen, const std::string& name,
    const std::vector<IgnoredCells>& ignored = {});

}  // namespace ddz

#endif  // DDZ_TESTS_SUPPORT_GOLDEN_SCREEN_H_
