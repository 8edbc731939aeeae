// The settings snapshot: what it takes from an environment, and what the
// parts of the program handed it make of it.
#include "os/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/drives/mtools.h"
#include "os/files/dos_names.h"
#include "os/printer/printer_channel.h"
#include "os/terminal/colour_mode.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

// An environment as environ gives it, from its entries.
class Environment {
 public:
  explicit Environment(std::vector<std::string> entries)
      : entries_(std::move(entries)) {
    for (const std::string& entry : entries_) pointers_.push_back(&entry[0]);
    pointers_.push_back(nullptr);
  }
  const char* const* get() const { return pointers_.data(); }

 private:
  std::vector<std::string> entries_;
  std::vector<const char*> pointers_;
};

TEST(SettingsTest, EveryNameOfTheTableLandsInItsOwnValue) {
  std::vector<std::string> entries;
  for (const SettingName& setting : kSettingNames)
    entries.push_back(std::string(setting.name) + "=v-" +
                      std::string(setting.name));
  const Settings settings =
      Settings::FromEnvironment(Environment(entries).get());
  for (const SettingName& setting : kSettingNames) {
    EXPECT_EQ(settings.*setting.value, "v-" + std::string(setting.name))
        << setting.name;
  }
}

TEST(SettingsTest, UnsetEmptyRepeatedAndForeignEntries) {
  const Settings settings = Settings::FromEnvironment(
      Environment({"NO_COLOR=", "DOROREDIDIZ_PRINTER=|lp -o a=b",
                   "DOROREDIDIZ_PRINTER=second", "ESCDELAY", "TERMX=no",
                   "DOROREDIDIZ_DRIVE_AX=no", "PATH=/opt/bin"})
          .get());
  // Set but empty is not unset; the first of two entries counts, as for
  // getenv; the value is everything after the first "=".
  EXPECT_EQ(settings.no_color, "");
  EXPECT_EQ(settings.printer, "|lp -o a=b");
  EXPECT_EQ(settings.path, "/opt/bin");
  // An entry without "=" and names that only begin like a setting's are
  // no setting.
  EXPECT_FALSE(settings.esc_delay.has_value());
  EXPECT_FALSE(settings.term.has_value());
  EXPECT_FALSE(settings.drive_a.has_value());
  EXPECT_FALSE(Settings::FromEnvironment(nullptr).drive_a.has_value());
}

TEST(SettingsTest, TheDrivesOfTheSnapshot) {
  const fs::path work_dir = "/work/here";
  const DriveMap defaults = DriveMap::FromSettings(Settings{}, work_dir);
  EXPECT_EQ(defaults.Root('A'), fs::path("/media/floppy0"));
  EXPECT_EQ(defaults.Root('B'), fs::path("/media/floppy1"));
  EXPECT_EQ(defaults.Root('C'), work_dir);
  EXPECT_FALSE(defaults.Root('D').has_value());
  EXPECT_EQ(defaults.FormatSize('A'), "");

  Settings settings;
  settings.drive_a = "/disks/a.img";
  settings.drive_b = "";  // empty: the default
  settings.drive_c = "/data";
  settings.drive_a_size = "720";
  settings.drive_b_size = "1680";
  const DriveMap given = DriveMap::FromSettings(settings, work_dir);
  EXPECT_EQ(given.Root('A'), fs::path("/disks/a.img"));
  EXPECT_EQ(given.Root('b'), fs::path("/media/floppy1"));
  EXPECT_EQ(given.Root('C'), fs::path("/data"));
  EXPECT_EQ(given.FormatSize('a'), "720");
  EXPECT_EQ(given.FormatSize('B'), "1680");
  EXPECT_EQ(given.FormatSize('C'), "");
}

TEST(SettingsTest, TheColourFactsOfTheSnapshot) {
  Settings settings;
  settings.term = "xterm-256color";
  settings.colorterm = "truecolor";
  settings.colors = "16";
  const ColourFacts facts = ColourFactsFrom(settings, true, 256, false);
  EXPECT_EQ(facts.term, "xterm-256color");
  EXPECT_EQ(facts.colorterm, "truecolor");
  EXPECT_EQ(facts.setting, "16");
  EXPECT_FALSE(facts.no_color);
  EXPECT_EQ(facts.colors, 256);
  settings.no_color = "";  // set but empty counts as unset
  EXPECT_FALSE(ColourFactsFrom(settings, true, 256, false).no_color);
  settings.no_color = "1";
  EXPECT_TRUE(ColourFactsFrom(settings, true, 256, false).no_color);
}

TEST(SettingsTest, MtoolsAreLookedForOnTheSnapshotsPath) {
  Settings settings;
  EXPECT_EQ(Mtools::SearchPathFrom(settings), Mtools::DefaultSearchPath());
  settings.path = "";
  EXPECT_EQ(Mtools::SearchPathFrom(settings), Mtools::DefaultSearchPath());
  settings.path = "/opt/tools:/usr/bin";
  EXPECT_EQ(Mtools::SearchPathFrom(settings), "/opt/tools:/usr/bin");
}

// A print command is looked for on the snapshot's PATH, not on the one
// this process happens to have.
TEST(SettingsTest, APrintCommandIsLookedForOnTheSnapshotsPath) {
  const fs::path dir = fs::temp_directory_path() /
                       ("ddz-settings-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "ddz-own-lp") << "#!/bin/sh\ncat >/dev/null\n";
  fs::permissions(dir / "ddz-own-lp", fs::perms::owner_all);
  const fs::path work_dir = dir;
  Settings settings;
  settings.printer = "|ddz-own-lp -o raw";
  EXPECT_FALSE(OpenPrinter(settings, work_dir)->Ready());
  settings.path = "/nonexistent:" + dir.string();
  EXPECT_TRUE(OpenPrinter(settings, work_dir)->Ready());
  settings.path = "/nonexistent";
  EXPECT_FALSE(OpenPrinter(settings, work_dir)->Ready());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ddz
