// Taking apart what mdir prints, and what a failed mtools command says.
#include "os/drives/mtools_output.h"

#include <gtest/gtest.h>

#include "os/cp437.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

// One line for each kind of entry, in the order the first test indexes them: 0 lower case, 1
// capitals, 2 a short name with a long one behind the time, 3 an umlaut, 4 a directory. Another
// test cuts this text at "        5 files", so that line's wording and indent must stay in step
// with it.
constexpr std::string_view kRootWithFiles =
    " Volume in drive : is WORD55     \n"
    " Volume Serial Number is 784C-6F1F\n"
    "Directory for ::/\n"
    "\n"
    "readme   txt         5 2026-12-23  19:27 \n"
    "COMMAND  COM     47845 1994-03-15   9:05 \n"
    "EINLAN~1 TEX         1 1994-03-15  21:05  Ein langer Name.text\n"
    "müll     txt         1 2001-01-02   0:00 \n"
    "SUB          <DIR>     1999-12-31  23:59 \n"
    "        5 files              47 852 bytes\n"
    "                          1 406 976 bytes free\n"
    "\n";

TEST(MdirListingTest, TakesNamesInCapitalsSizesDatesLabelAndFreeSpace) {
  const auto listing = ParseMdirListing(kRootWithFiles);
  // The listing comes back as an optional, so the test has to stop here before any field is read
  // through it.
  ASSERT_TRUE(listing.has_value());
  EXPECT_EQ(listing->volume_label, "WORD55");
  EXPECT_FALSE(listing->in_subdirectory);
  // The digits are grouped by blanks, so "1 406 976" has to be joined to 1406976. The 47 852 one
  // line higher is the sum of the file sizes (5 + 47845 + 1 + 1) and must not be taken for it.
  EXPECT_EQ(listing->free_bytes, 1406976u);
  ASSERT_EQ(listing->entries.size(), 5u);
  const ImageEntry& command = listing->entries[1];
  EXPECT_EQ(command.name, "COMMAND.COM");
  EXPECT_EQ(command.size, 47845u);
  EXPECT_FALSE(command.is_directory);
  // The hour stands in the text as " 9:05", padded with a blank and not a zero.
  EXPECT_EQ(std::tie(command.year, command.month, command.day, command.hour,
                     command.minute),
            std::make_tuple(1994, 3, 15, 9, 5));
  EXPECT_EQ(listing->entries[0].name, "README.TXT");
  // The short name counts; the long name behind the time is no part of it.
  EXPECT_EQ(listing->entries[2].name, "EINLAN~1.TEX");
  EXPECT_EQ(listing->entries[2].hour, 21);
  // The umlaut is raised too; capitalising only a to z would fail here.
  EXPECT_EQ(listing->entries[3].name, "MÜLL.TXT"_cp);
  // Without an extension no dot is added.
  EXPECT_EQ(listing->entries[4].name, "SUB");
  EXPECT_TRUE(listing->entries[4].is_directory);
  EXPECT_EQ(listing->entries[4].minute, 59);
}

TEST(MdirListingTest, ASubdirectoryHasItsDotEntriesLeftOut) {
  const auto listing = ParseMdirListing(
      " Volume in drive : has no label\n"
      " Volume Serial Number is 784C-6F1F\n"
      "Directory for ::/SUB\n\n"
      ".            <DIR>     2026-12-23  19:27 \n"
      "..           <DIR>     2026-12-23  19:27 \n"
      "NOEXT            0 2026-12-23  19:27 \n"
      "        3 files                   0 bytes\n"
      "                            362 496 bytes free\n");
  ASSERT_TRUE(listing.has_value());
  EXPECT_TRUE(listing->in_subdirectory);
  // The words "has no label" give an empty label and are not taken as a name.
  EXPECT_EQ(listing->volume_label, "");
  // The total line says 3 files because it counts "." and "..", which are dropped.
  ASSERT_EQ(listing->entries.size(), 1u);
  // The extension column is blank, and the size 0 behind it must not become an extension.
  EXPECT_EQ(listing->entries[0].name, "NOEXT");
  EXPECT_EQ(listing->free_bytes, 362496u);
}

TEST(MdirListingTest, AnEmptyDiskHasNoEntriesAndAFullOneNoFreeBytes) {
  const auto empty = ParseMdirListing(
      " Volume in drive : has no label\n"
      "Directory for ::/\n\nNo files\n"
      "                          1 457 664 bytes free\n\n");
  // An empty disk is still a valid listing: a value with no entries, unlike the nullopt for
  // unusable output.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->entries.empty());
  EXPECT_EQ(empty->free_bytes, 1457664u);
  const auto full = ParseMdirListing(
      "Directory for ::/\n\nBIG      DAT    362496 2026-12-23  19:27 \n"
      "        1 file              362 496 bytes\n"
      "                                  0 bytes free\n");
  // The volume lines are missing here, yet the listing counts as whole, and a printed 0 is a real
  // amount of free space.
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->entries.size(), 1u);
  EXPECT_EQ(full->free_bytes, 0u);
}

TEST(MdirListingTest, OutputThatIsNoWholeListingGivesNothing) {
  for (std::string_view output :
       {std::string_view{}, std::string_view("init :: non DOS media\n"),
        // cut off before the free space
        kRootWithFiles.substr(0, kRootWithFiles.find("        5 files")),
        // no directory line
        std::string_view("          1 457 664 bytes free\n")}) {
    // The cut-off case holds five readable entries and is still refused, so a partial listing
    // can't pass for a complete one.
    EXPECT_FALSE(ParseMdirListing(output).has_value()) << output;
  }
}

// A bad line costs only itself, not the listing. The three dropped lines have a letter in the
// size, no date, and a date in day.month.year order.
TEST(MdirListingTest, LinesThatAreNoEntriesAreLeftOut) {
  const auto listing = ParseMdirListing(
      "Directory for ::/\n\n"
      "ODD      TXT     12x45 2026-12-23  19:27 \n"
      "NODATE   TXT         5\n"
      "BADDATE  TXT         5 23.12.2026  19:27 \n"
      "GOOD     TXT         5 2026-12-23  19:27 \n"
      "                                  0 bytes free\n");
  ASSERT_TRUE(listing.has_value());
  ASSERT_EQ(listing->entries.size(), 1u);
  EXPECT_EQ(listing->entries[0].name, "GOOD.TXT");
}

struct MessageCase {
  // Becomes the last part of the test's name, so it must be unique and use only letters, digits
  // and underscores.
  const char* name;
  const char* message;
  int error;
};

class MtoolsMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MtoolsMessageTest, GivesTheRunTimeError) {
  EXPECT_EQ(ErrorOfMtoolsMessage(GetParam().message), GetParam().error);
}

// Three messages begin with "Can't open" but expect two different errors, so the reason behind the
// colon decides. An empty message still yields an error, kDiskNotReady.
INSTANTIATE_TEST_SUITE_P(
    Messages, MtoolsMessageTest,
    ::testing::Values(
        MessageCase{"Missing", "mdel: File \"::/NOPE\" not found\n",
                    err::kFileNotFound},
        MessageCase{"ReadOnlyDevice",
                    "Can't open /dev/sdb: Read-only file system\n",
                    err::kPermissionDenied},
        MessageCase{"NoPermission", "Can't open a.img: Permission denied\n",
                    err::kPermissionDenied},
        MessageCase{"WritesRefused",
                    "plain_io: Operation not permitted\n"
                    "buffer_flush: write: Operation not permitted\n",
                    err::kPermissionDenied},
        MessageCase{"NotFat", "init :: non DOS media\nCannot initialize '::'\n",
                    err::kDiskNotReady},
        MessageCase{"NoMedium",
                    "Can't open /dev/fd0: No medium found\nCannot initialize "
                    "'::'\n",
                    err::kDiskNotReady},
        MessageCase{"Silent", "", err::kDiskNotReady}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ddz
