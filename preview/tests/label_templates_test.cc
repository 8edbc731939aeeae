/*
 * Checks the path from template files to the list of sheets on offer: parsing lengths into points,
 * reading one file, finding a sheet by name, and loading the package's directory together with the
 * user's own file. The reading tests share one data file, whose three offered templates are the
 * numbers and names expected throughout, so a change to that file touches several tests. Failures
 * are made with broken files, missing paths and a file system that fails a chosen call.
 */
#include "preview/label_templates.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "os/testing/faulty_host_fs.h"
#include "preview/tests/temp_dir_test_base.h"

namespace ddz::preview {
namespace {

// Points in a millimetre: 72 points to the inch, 25.4 mm to the inch.
constexpr double kMm = 72 / 25.4;
// The directory comes from the build as a string macro, so the tests do not depend on where they
// are started.
const std::string kTestTemplates =
    std::string(DDZ_PREVIEW_TEST_DATA) + "/test-templates.xml";

TEST(ParseLengthTest, ReadsEveryUnitOfTheFiles) {
  // An empty optional marks text that must be refused: an unknown unit, a unit without a number,
  // or anything left over behind the unit. A number without a unit is taken as points.
  struct Case {
    const char* text;
    std::optional<double> points;
  };
  const Case cases[] = {
      {"72pt", 72},
      {"72", 72},
      {"1in", 72},
      {"25.4mm", 72},
      {"2.54cm", 72},
      {" 0.5in ", 36},
      {"5", 5},
      {"3mm3", std::nullopt},
      {"", std::nullopt},
      {"mm", std::nullopt},
      {"1ft", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto points = ParseLength(c.text);
    // Ends the test when only one side has a value, so that the expected value is not read from an
    // empty optional.
    ASSERT_EQ(points.has_value(), c.points.has_value()) << c.text;
    if (points) {
      EXPECT_NEAR(*points, *c.points, 1e-9) << c.text;
    }
  }
}

TEST(TemplateFileTest, OffersRectangularTemplatesWithAllTheirLayouts) {
  std::vector<LabelTemplate> templates;
  std::string error;
  ASSERT_TRUE(
      ReadTemplateFile(kTestTemplates, PaperSizes(""), templates, error))
      << error;
  std::vector<std::string> names;
  for (const LabelTemplate& t : templates) names.push_back(t.Name());
  // The order matters too, as the checks below pick templates by index.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Test Two", "Test Small", "Test Copy"}));
  const LabelTemplate& two = templates[0];
  EXPECT_EQ(two.paper, "A4");
  EXPECT_NEAR(two.page_width, 210 * kMm, 1e-9);
  EXPECT_NEAR(two.page_height, 297 * kMm, 1e-9);
  EXPECT_NEAR(two.label_width, 80 * kMm, 1e-9);
  EXPECT_NEAR(two.label_height, 40 * kMm, 1e-9);
  EXPECT_NEAR(two.margin, 5 * kMm, 1e-9);
  ASSERT_EQ(two.layouts.size(), 2u);
  EXPECT_EQ(two.layouts[0].nx, 2);
  EXPECT_EQ(two.layouts[0].ny, 2);
  EXPECT_NEAR(two.layouts[0].x0, 72, 1e-9);
  EXPECT_NEAR(two.layouts[0].dx, 90 * kMm, 1e-9);
  EXPECT_NEAR(two.layouts[1].y0, 200 * kMm, 1e-9);
  // Paper of its own size, lengths in points without a unit.
  const LabelTemplate& small = templates[1];
  EXPECT_EQ(small.page_width, 300);
  EXPECT_EQ(small.page_height, 200);
  EXPECT_EQ(small.label_width, 144);
  // The equivalent is the same sheet under its own part.
  EXPECT_EQ(templates[2].layouts, two.layouts);
  EXPECT_EQ(templates[2].description, "Five labels");
  // The fields are separated by tabs. The size, held in points, is shown in millimetres again, and
  // each layout adds its columns x rows: 2 x 2 + 1 x 1 are the five labels.
  EXPECT_EQ(DescribeTemplate(two),
            "Test Two\tA4\t80 x 40 mm\t2 x 2 + 1 x 1\tFive labels");
}

TEST(TemplateFileTest, FindsASheetByBrandAndPartInAnyLetterCase) {
  std::vector<LabelTemplate> templates;
  std::string error;
  ASSERT_TRUE(
      ReadTemplateFile(kTestTemplates, PaperSizes(""), templates, error));
  ASSERT_NE(FindTemplate(templates, "test two"), nullptr);
  EXPECT_EQ(FindTemplate(templates, "TEST SMALL")->part, "Small");
  EXPECT_EQ(FindTemplate(templates, "Test Round"), nullptr);
  // The brand alone finds nothing; brand and part have to match as a whole.
  EXPECT_EQ(FindTemplate(templates, "Test"), nullptr);
}

class TemplateFailureTest : public TempDirTest {};

TEST_F(TemplateFailureTest, BrokenOrForeignFilesAreRefusedWithAReason) {
  Put(dir_ / "broken.xml",
      "<Glabels-templates>\n<Template brand=\"X\" part=\"1\">\n");
  Put(dir_ / "foreign.xml", "<html><body/></html>");
  struct Case {
    std::string file;
    std::string reason;
  };
  // The first file is cut off inside an element, the second is well formed but has another root
  // element, and the third does not exist. Each has its own message.
  const Case cases[] = {
      {(dir_ / "broken.xml").string(), "ist fehlerhaft (Zeile"},
      {(dir_ / "foreign.xml").string(), "keine gLabels-Vorlagendatei"},
      {(dir_ / "missing.xml").string(), "kann nicht gelesen werden"},
  };
  for (const Case& c : cases) {
    std::vector<LabelTemplate> templates;
    std::string error;
    EXPECT_FALSE(ReadTemplateFile(c.file, PaperSizes(""), templates, error));
    // Looks for a part of the message only, as the rest depends on the file and the place of the
    // error.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(TemplateFailureTest, WithoutThePackageOnlyTheUsersFileServes) {
  const std::string no_package = (dir_ / "none").string();
  std::vector<LabelTemplate> templates;
  std::string error;
  ASSERT_TRUE(LoadTemplates(no_package, kTestTemplates, templates, error));
  EXPECT_EQ(templates.size(), 3u);
  templates.clear();
  // With neither a package nor a user's file there is nothing to offer, and the message names the
  // directory and the package to install.
  EXPECT_FALSE(LoadTemplates(no_package, "", templates, error));
  EXPECT_EQ(error, "keine Etikettenvorlagen in " + no_package +
                       ": bitte das Paket glabels-data installieren");
  Put(dir_ / "broken.xml", "<Glabels-templates>");
  // The user's file is there but broken, so the message must name that file and not the package
  // that is missing as well.
  EXPECT_FALSE(LoadTemplates(no_package, (dir_ / "broken.xml").string(),
                             templates, error));
  EXPECT_NE(error.find("broken.xml"), std::string::npos);
}

// The package's directory is listed and its files read through the file
// seam: a package file that cannot be read takes no part, the user's file
// that cannot be read is the reason given.
TEST_F(TemplateFailureTest, TheFilesAreReadThroughTheFileSeam) {
  const std::filesystem::path package = dir_ / "package";
  std::filesystem::create_directories(package);
  std::filesystem::copy_file(kTestTemplates, package / "test-templates.xml");
  FaultyHostFs host;
  std::vector<LabelTemplate> templates;
  std::string error;
  ASSERT_TRUE(LoadTemplates(package.string(), "", templates, error, host));
  EXPECT_EQ(templates.size(), 3u);
  EXPECT_EQ(host.listings(), 1);
  // The number of host calls in a run without faults; the loop below repeats the load and fails
  // each of them in turn.
  const int calls = host.calls();
  int refused = 0;
  for (int call = 1; call <= calls; ++call) {
    host.Reset();
    host.FailCall(call, EIO);
    templates.clear();
    if (!LoadTemplates(package.string(), "", templates, error, host)) {
      ++refused;
      EXPECT_NE(error.find("keine Etikettenvorlagen"), std::string::npos);
    }
    // Makes sure the chosen call was reached, since otherwise a round would pass without testing a
    // failure.
    EXPECT_TRUE(host.fault_hit());
  }
  // Loading succeeds in the other rounds even though this package holds a single file.
  EXPECT_EQ(refused, 1);  // the listing; a file that fails is left out
  host.Reset();
  // The number depends on the order of calls in LoadTemplates: a host call added before the user's
  // file is opened moves the fault to another place.
  host.FailCall(3, EIO);  // the user's file: stat of paper sizes, list, open
  templates.clear();
  EXPECT_FALSE(LoadTemplates((dir_ / "none").string(), kTestTemplates,
                             templates, error, host));
  EXPECT_NE(error.find("kann nicht gelesen werden"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace ddz::preview
