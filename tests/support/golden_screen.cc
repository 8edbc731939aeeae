/*
 * Compares a screen, cell by cell, with a picture of it kept in a text file. ImageOf turns the
 * live screen and Parse the stored file into the same ScreenImage, and MatchesGoldenScreen
 * compares these two, so the letters chosen for the attributes in a file play no part in the
 * verdict. Render writes the format that Parse reads, and a change to one needs the same change in
 * the other. With DDZ_UPDATE_GOLDEN set the file is written and nothing is compared.
 */
#include "support/golden_screen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "os/cp437.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

// Enough for 62 different attributes on one screen; those after them are written as '?'.
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

fs::path GoldenPath(const std::string& name) {
  return fs::path(DDZ_SOURCE_DIR) / "tests" / "golden" / (name + ".screen");
}

// One screen as the file shows it: text rows (UTF-8, one code point a
// cell) and attribute rows (one letter a cell) with the letters' meaning.
struct ScreenImage {
  // Indexed from 0, while CellScreen counts rows and columns from 1: text[0][0] is the cell at row
  // 1, column 1.
  std::vector<std::vector<std::string>> text;  // [row][col] code points
  std::vector<std::vector<int>> attr;          // [row][col] attributes
};

// Columns have to be counted in characters, not bytes, so the first byte of each gives its length:
// "A" has one byte, "Ä" (C3 84) two, "╔" (E2 95 94) three.
std::vector<std::string> CodePoints(std::string_view utf8) {
  std::vector<std::string> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                                             : 4;
    points.emplace_back(utf8.substr(i, length));
    i += length;
  }
  return points;
}

ScreenImage ImageOf(const CellScreen& screen) {
  ScreenImage image;
  for (int row = 1; row <= kScreenRows; ++row) {
    image.text.push_back(
        CodePoints(Cp437ToUtf8(screen.TextAt(row, 1, kScreenCols))));
    std::vector<int> attrs;
    for (int col = 1; col <= kScreenCols; ++col)
      attrs.push_back(screen.At(row, col).attr);
    image.attr.push_back(attrs);
  }
  return image;
}

// Two digits from the low eight bits: 31 becomes "1F".
std::string Hex(int attr) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[(attr >> 4) & 15], kHex[attr & 15]};
}

std::string Render(const ScreenImage& image, const std::string& name) {
  std::map<int, char> letter_of;
  std::string legend;
  // Letters are given in the order in which the attributes first appear, so the same screen yields
  // the same file. A screen that starts with 17 and has 4A further on gets the legend a=17 b=4A.
  for (const auto& row : image.attr) {
    for (int attr : row) {
      if (letter_of.count(attr) != 0) continue;
      // The size is read before the new attribute goes in, so that the first one gets letter 0.
      const char letter =
          letter_of.size() < kLetters.size() ? kLetters[letter_of.size()] : '?';
      letter_of[attr] = letter;
      legend += " " + std::string(1, letter) + "=" + Hex(attr);
    }
  }
  std::ostringstream out;
  out << "# Golden screen " << name << ": 25 rows of text, then 25 rows of "
      << "attributes.\n";
  // The bars keep blanks at the end of a row visible and mark the line as a row for Parse; the
  // lines starting with # are not taken for rows.
  for (const auto& row : image.text) {
    out << "|";
    for (const std::string& point : row) out << point;
    out << "|\n";
  }
  out << "# attributes:" << legend << "\n";
  for (const auto& row : image.attr) {
    out << "|";
    for (int attr : row) out << letter_of[attr];
    out << "|\n";
  }
  return out.str();
}

// Reads a golden file; an empty image when it is missing or malformed.
ScreenImage Parse(const std::string& file) {
  ScreenImage image;
  std::map<char, int> attr_of;
  std::istringstream in(file);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    if (line.starts_with("# attributes:")) {
      // 13 is the length of "# attributes:".
      std::istringstream legend(line.substr(13));
      std::string item;
      while (legend >> item) {
        // An item has the form a=1F, which maps 'a' to 31; items of another shape are passed over.
        if (item.size() == 4 && item[1] == '=')
          attr_of[item[0]] = std::stoi(item.substr(2), nullptr, 16);
      }
    } else if (line.size() >= 2 && line.front() == '|' && line.back() == '|') {
      // Just the outer two bars are removed, so a bar that belongs to the screen itself survives.
      rows.push_back(line.substr(1, line.size() - 2));
    }
  }
  // All text rows come first, then as many attribute rows, 50 in all for 25 screen rows. Letters
  // are looked up only after the whole file is read, so the legend may stand anywhere in it.
  if (rows.size() != 2 * kScreenRows) return {};
  for (int row = 0; row < kScreenRows; ++row) {
    image.text.push_back(CodePoints(rows[row]));
    std::vector<int> attrs;
    for (char letter : rows[kScreenRows + row])
      attrs.push_back(attr_of.count(letter) ? attr_of[letter] : -1);
    image.attr.push_back(attrs);
  }
  return image;
}

// Rows and columns count from 1 here, and the end is exclusive: col 10 with length 3 covers 10, 11
// and 12.
bool Ignored(const std::vector<IgnoredCells>& ignored, int row, int col) {
  for (const IgnoredCells& cells : ignored) {
    if (cells.row == row && col >= cells.col && col < cells.col + cells.length)
      return true;
  }
  return false;
}

}  // namespace

::testing::AssertionResult MatchesGoldenScreen(
    const CellScreen& screen, const std::string& name,
    const std::vector<IgnoredCells>& ignored) {
  const ScreenImage actual = ImageOf(screen);
  const fs::path path = GoldenPath(name);
  const char* update = std::getenv("DDZ_UPDATE_GOLDEN");
  // Any value that is not empty switches to writing, "0" included. Such a run succeeds whatever
  // the screen shows, so the new file has to be looked at.
  if (update != nullptr && *update != '\0') {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << Render(actual, name);
    return ::testing::AssertionSuccess() << "written " << path;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  // A missing file leaves the text empty and Parse finds no rows, so it ends in the same message
  // as a malformed one.
  const ScreenImage expected = Parse(file.str());
  if (expected.text.empty()) {
    return ::testing::AssertionFailure()
           << "no golden screen " << path
           << " (make it with DDZ_UPDATE_GOLDEN=1)\nThe screen is:\n"
           << Render(actual, name);
  }
  std::ostringstream diff;
  int differences = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string text_marks(kScreenCols, ' ');
    std::string attr_marks(kScreenCols, ' ');
    std::string expected_attrs;
    std::string actual_attrs;
    bool text_differs = false;
    bool attr_differs = false;
    for (int col = 0; col < kScreenCols; ++col) {
      // Ignored cells get no mark, but they still appear in the rows printed for a difference
      // elsewhere.
      if (Ignored(ignored, row + 1, col + 1)) continue;
      // A stored row may be shorter than the screen; the cells it lacks count as empty and so
      // differ. The conditional yields a temporary string, which the reference keeps alive.
      const std::string& want =
          col < static_cast<int>(expected.text[row].size())
              ? expected.text[row][col]
              : std::string();
      if (want != actual.text[row][col]) {
        text_marks[col] = '^';
        text_differs = true;
      }
      const int want_attr = col < static_cast<int>(expected.attr[row].size())
                                ? expected.attr[row][col]
                                : -1;
      if (want_attr != actual.attr[row][col]) {
        attr_marks[col] = '^';
        attr_differs = true;
      }
    }
    auto joined = [](const std::vector<std::string>& points) {
      std::string out;
      for (const std::string& point : points) out += point;
      return out;
    };
    if (text_differs) {
      ++differences;
      // The marks are indented by 12 blanks, the width of "  expected |", so that each ^ stands
      // below its column.
      diff << "row " << row + 1 << " text\n  expected |"
           << joined(expected.text[row]) << "|\n  actual   |"
           << joined(actual.text[row]) << "|\n            " << text_marks
           << "\n";
    }
    if (attr_differs) {
      ++differences;
      diff << "row " << row + 1 << " attributes (hex) at";
      for (int col = 0; col < kScreenCols; ++col) {
        // One item for each differing cell: 12:1F->4E means column 12, 1F expected, 4E found.
        if (attr_marks[col] != '^') continue;
        const int want_attr = col < static_cast<int>(expected.attr[row].size())
                                  ? expected.attr[row][col]
                                  : -1;
        diff << " " << col + 1 << ":"
             << (want_attr < 0 ? std::string("??") : Hex(want_attr)) << "->"
             << Hex(actual.attr[row][col]);
      }
      diff << "\n";
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the screen differs from " << path << " (after an intended change: "
         << "DDZ_UPDATE_GOLDEN=1)\n"
         << diff.str();
}

}  // namespace ddz
