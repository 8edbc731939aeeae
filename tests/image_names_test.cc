// Names on diskette images: the code page of the names DOS wrote, the
// volume label in the listing, and what Umbenennen and Löschen accept or
// refuse there, as on directory drives.
#include <string>
#include <string_view>
#include <vector>

#include "filecat/commands.h"
#include "filecat/filecat_state.h"
#include "image_test_util.h"
#include "os/cp437.h"
#include "os/runtime_error.h"
#include "utilities/commands.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using image_test::DriveAImageTest;
using image_test::ImageDriveTest;
using image_test::Names;
using image_test::ReadInEntries;

// Names whose bytes mean other characters in code page 850, where mtools
// would take them by default.
struct DosName {
  std::string_view shown;  // UTF-8
  std::string entry;       // the 11 bytes of the directory entry, CP437
};
const std::vector<DosName> kNames = {
    {"¢.TXT", "\x9B       TXT"},
    {"¥.TXT", "\x9D       TXT"},
    {"╛.TXT", "\xBE       TXT"},
    {"ΓΦ.DAT", "\xE2\xE8      DAT"},
};

class ImageNamesTest : public ImageDriveTest {
 protected:
  // A file whose directory entry holds exactly these CP437 bytes, whatever
  // code page mtools would write: a placeholder's entry is overwritten.
  void AddFileWithEntry(const std::string& entry, const std::string& bytes) {
    const std::string placeholder = "QQ" + std::to_string(++placeholders_);
    AddFile(placeholder + ".TXT", bytes);
    std::string image = ImageBytes();
    std::string old = placeholder;
    old.resize(8, ' ');
    old += "TXT";
    const std::size_t at = image.find(old);
    ASSERT_NE(at, std::string::npos);
    image.replace(at, 11, entry);
    std::ofstream(image_, std::ios::binary) << image;
  }
  bool HasEntry(const std::string& entry) const {
    return ImageBytes().find(entry) != std::string::npos;
  }
  // The entry line the listing shows for a file of 1 byte.
  static std::string Line(const std::string& entry) {
    return entry.substr(0, 8) + " " + entry.substr(8) +
           "        1  15.03.94  09:05";
  }
  int placeholders_ = 0;
};

TEST_F(ImageNamesTest, ListingReadInAndEnvelopeInsertShowTheBytesDosWrote) {
  MakeImage(1440);
  Names lines;
  for (const DosName& name : kNames) {
    AddFileWithEntry(name.entry, "x");
    lines.push_back(Line(name.entry));
  }
  EXPECT_EQ(ReadInEntries(Listing()), lines);
  EXPECT_EQ(NamesIn(),
            (Names{"\x9B.TXT", "\x9D.TXT", "\xBE.TXT", "\xE2\xE8.DAT"}));

  // The read-in screen stores the same lines.
  FileCatalogueState state;
  WriteFile("TEST.KAT", "");
  Keys({"CR", "a"});
  Type("D1");
  Keys({"CR", "CR"});
  KeysAtWait({"ESC"});
  ReadInDirectories(s(), state);
  std::string catalogue;
  for (const std::string& line : lines)
    catalogue += "D1      /" + line + "\r\n";
  EXPECT_EQ(ReadFile("TEST.KAT"), catalogue);

  // And the envelope insert prints them.
  Keys({"a", "CR", "CR", "CR"});
  KeysAtWait({"ESC"});
  PrintEnvelopeInserts(s());
  for (const std::string& line : lines) {
    EXPECT_NE(printer_.bytes.find("\x0F" + line + "\r\n"), std::string::npos)
        << line;
  }
}

TEST_F(ImageNamesTest, RenameAndDeleteTouchTheFileOfTheNameTyped) {
  MakeImage(1440);
  for (const DosName& name : kNames) AddFileWithEntry(name.entry, "x");
  DosFiles& files = machine_->files();
  // "¥" is "╛" in code page 850: each must stay itself.
  files.Delete(Utf8ToCp437("A:¥.TXT"));
  EXPECT_FALSE(HasEntry("\x9D       TXT"));
  EXPECT_TRUE(HasEntry("\xBE       TXT"));
  files.Rename(Utf8ToCp437("A:╛.TXT"), Utf8ToCp437("A:Σ.TXT"));
  EXPECT_FALSE(HasEntry("\xBE       TXT"));
  EXPECT_TRUE(HasEntry("\xE4       TXT"));
  EXPECT_TRUE(HasEntry("\x9B       TXT"));
  EXPECT_EQ(NamesIn(), (Names{"\x9B.TXT", "\xE2\xE8.DAT", "\xE4.TXT"}));
}

// mdir adds "(abbr=...)" to a label DOS names could not hold; a comma in it
// would split the listing's header into five items.
TEST_F(ImageNamesTest, ALabelWithACommaKeepsTheHeaderFourItems) {
  for (const char* label : {"AB,CD", "A,B,C"}) {
    MakeImage(1440, label);
    AddFile("X.TXT", "x");
    const std::string listing = Listing();
    const Names items = ReadTextItems(listing);
    ASSERT_EQ(items.size(), 6u) << listing;
    EXPECT_EQ(items[1].find("Datenträger in Laufwerk A ist "_cp), 0u)
        << items[1];
    EXPECT_EQ(items[1].find("abbr"), std::string::npos) << items[1];
    EXPECT_EQ(ReadInEntries(listing),
              Names{"X        TXT        1  15.03.94  09:05"})
        << label;
  }
}

TEST_F(ImageNamesTest, RenameIsRefusedAsOnADirectoryDrive) {
  MakeImage(1440);
  AddFile("X.TXT", "x");
  AddDirectory("SUB");
  AddFile("HIDDEN.SYS", "h");
  Mtool("mattrib", {"+h", "::/HIDDEN.SYS"});
  DosFiles& files = machine_->files();
  struct Refusal {
    const char* from;
    const char* to;
    int error;
  };
  for (const Refusal& r : {
           Refusal{"A:SUB", "A:NEU", err::kPathFileAccessError},
           Refusal{"A:X.TXT", "A:\\NOPE\\X.TXT", err::kFileNotFound},
           Refusal{"A:X.TXT", "A:hidden.sys", err::kFileAlreadyExists},
       }) {
    EXPECT_EQ(ErrorNumberOf([&] { files.Rename(r.from, r.to); }), r.error)
        << r.from << " " << r.to;
  }
  EXPECT_EQ(NamesIn(), (Names{"SUB", "X.TXT"}));
  EXPECT_EQ(Mtool("mtype", {"::/HIDDEN.SYS"}), "h");
}

// "NAME." names the file without an extension, on both kinds of drive.
TEST_F(ImageNamesTest, AFileWithoutExtensionIsNamedWithAFullStop) {
  MakeImage(1440);
  AddFile("ABC", "abc");
  std::ofstream(drive_b_ / "ABC") << "abc";
  DosFiles& files = machine_->files();
  for (const char drive : {'A', 'B'}) {
    const std::string d(1, drive);
    SCOPED_TRACE(d);
    EXPECT_TRUE(files.Exists(d + ":ABC."));
    files.Rename(d + ":ABC.", d + ":DEF.");
    EXPECT_EQ(files.ReadAll(d + ":DEF"), "abc");
    EXPECT_FALSE(files.Exists(d + ":ABC"));
    files.Delete(d + ":def.");
    EXPECT_FALSE(files.Exists(d + ":DEF"));
  }
  EXPECT_EQ(NamesIn(), Names{});
  EXPECT_TRUE(fs::is_empty(drive_b_));
}

// Without mtools each screen that meets an image drive names the package,
// once, where it would otherwise show an empty diskette or ERR 71.
class WithoutMtoolsTest : public DriveAImageTest {
 protected:
  void SetUp() override {
    std::ofstream(image_, std::ios::binary) << std::string(368640, '\0');
    MapDriveA(image_, Mtools("/nonexistent"));
  }
  bool NoticeShown() const {
    return Text(11, 11, 59) ==
               "Laufwerk A: braucht das Paket \"mtools\" (nicht "
               "installiert)." &&
           Text(12, 11, 45) == "Installieren mit: sudo apt-get install mtools";
  }
};

TEST_F(WithoutMtoolsTest, VerzeichnisUmbenennenAndLoeschenNameThePackage) {
  Keys({"a", "x"});
  KeysAtWait({"x"});
  ShowDirectory(s());
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(backend_.Pending(), 0u);

  Type("A:X.TXT");
  Keys({"CR"});
  Type("A:Y.TXT");
  Keys({"CR", "j", "x"});
  EXPECT_EQ(ErrorNumberOf([&] { RenameFile(s()); }), 0);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(backend_.Pending(), 0u);

  Type("A:X.TXT");
  Keys({"CR", "j", "x"});
  EXPECT_EQ(ErrorNumberOf([&] { DeleteFile(s()); }), 0);
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(backend_.Pending(), 0u);
}

TEST_F(WithoutMtoolsTest, TheReadInNamesThePackageOnceAtItsFirstDiskette) {
  const std::string notice = "Laufwerk A: braucht das Paket \"mtools\"";
  const std::string not_ready = "Nicht bereit beim Lesen von Laufwerk A";
  // What the directory command wrote at (19, 10), as the terminal showed it.
  std::vector<std::string> seen;
  backend_.on_present = [&](const CellScreen&) {
    const std::string text = Text(19, 10, 38);
    if ((text == notice || text == not_ready) &&
        (seen.empty() || seen.back() != text)) {
      seen.push_back(text);
    }
  };
  FileCatalogueState state;
  WriteFile("TEST.KAT", "");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    seen.clear();
    s().Cls();
    Keys({"CR", "a", "D", "1", "CR", "CR"});
    KeysAtWait({"D", "2", "CR", "CR"});
    KeysAtWait({"ESC"});
    ReadInDirectories(s(), state);
    EXPECT_EQ(seen, (std::vector<std::string>{notice, not_ready}));
    EXPECT_EQ(backend_.Pending(), 0u);
  }
  EXPECT_EQ(ReadFile("TEST.KAT"), "");
}

}  // namespace
}  // namespace ddz
