// The frame writer: the exact bytes of small changes, the colour mapping
// from DOS attributes to SGR, CP437 glyphs as UTF-8, and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "os/cell_screen.h"
#include "os/cp437.h"
#include "os/terminal/colour_mode.h"
#include "os/terminal/frame_writer.h"
#include "os/terminal/terminfo.h"
#include "os/terminal/too_small_notice.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

constexpr std::string_view kFullFramePrefix = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";

// A writer that has already sent a blank screen (light grey on black).
class FrameWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { Render(); }

  std::string Render() {
    std::string out;
    writer_.Render(screen_, out);
    return out;
  }

  CellScreen screen_;
  FrameWriter writer_;
};

TEST_F(FrameWriterTest, UnchangedScreenSendsNothing) {
  EXPECT_EQ(Render(), "");
  screen_.At(3, 3) = Cell{' ', 0x07};  // written, but the same as before
  EXPECT_EQ(Render(), "");
}

TEST_F(FrameWriterTest, OneChangedCellIsMoveColourAndText) {
  screen_.At(5, 10) = Cell{'A', 0x1E};  // yellow on blue
  EXPECT_EQ(Render(), "\x1b[5;10H\x1b[93;44mA");
  // The pen is still yellow on blue; the cell beside needs no move.
  screen_.At(5, 10) = Cell{'B', 0x1E};
  screen_.At(5, 11) = Cell{'C', 0x1E};
  EXPECT_EQ(Render(), "\x1b[5;10HBC");
}

TEST_F(FrameWriterTest, OnlyTheChangedSgrParametersAreSent) {
  screen_.At(2, 1) = Cell{'x', 0x17};  // background only
  screen_.At(2, 2) = Cell{'y', 0x1F};  // then foreground only
  screen_.At(2, 3) = Cell{'z', 0x9F};  // then blink on
  screen_.At(2, 4) = Cell{'w', 0x1F};  // and off again
  EXPECT_EQ(Render(), "\x1b[2;1H\x1b[44mx\x1b[97my\x1b[5mz\x1b[25mw");
}

TEST_F(FrameWriterTest, RunsOnSeveralRowsMoveAbsolutely) {
  screen_.At(1, 80) = Cell{'a', 0x07};
  screen_.At(2, 1) = Cell{'b', 0x07};  // autowrap is off: a move, not a wrap
  screen_.At(25, 79) = Cell{'c', 0x07};
  screen_.At(25, 80) = Cell{'d', 0x07};
  EXPECT_EQ(Render(), "\x1b[1;80Ha\x1b[2;1Hb\x1b[25;79Hcd");
}

TEST_F(FrameWriterTest, Cp437BecomesUtf8Glyphs) {
  screen_.At(1, 1) = Cell{0x00, 0x07};  // code 0 shows as a blank...
  screen_.At(1, 2) = Cell{0x01, 0x07};
  screen_.At(1, 3) = Cell{0x1F, 0x07};
  screen_.At(1, 4) = Cell{0x7F, 0x07};
  screen_.At(1, 5) = Cell{0x84, 0x07};
  screen_.At(1, 6) = Cell{0xC9, 0x07};
  screen_.At(1, 7) = Cell{0xDB, 0x07};
  screen_.At(1, 8) = Cell{0xE1, 0x07};
  // ...but it is a change of the cell all the same.
  EXPECT_EQ(Render(), "\x1b[1;1H ☺▼⌂ä╔█ß");
}

TEST_F(FrameWriterTest, CursorFollowsTheScreen) {
  screen_.Locate(3, 4);
  screen_.ShowCursor(true);  // the default shape: an underline
  EXPECT_EQ(Render(), "\x1b[3 q\x1b[3;4H\x1b[?25h");
  EXPECT_EQ(Render(), "");
  // Drawing hides the cursor meanwhile and puts it back after.
  screen_.At(10, 10) = Cell{'q', 0x07};
  EXPECT_EQ(Render(), "\x1b[?25l\x1b[10;10Hq\x1b[3;4H\x1b[?25h");
  screen_.SetCursorShape(0, 7);  // a block
  EXPECT_EQ(Render(), "\x1b[1 q");
  screen_.ShowCursor(false);
  EXPECT_EQ(Render(), "\x1b[?25l");
}

TEST_F(FrameWriterTest, InvalidateSendsEverythingAgain) {
  screen_.At(7, 7) = Cell{'k', 0x4E};
  Render();
  writer_.Invalidate();
  const std::string full = Render();
  ASSERT_TRUE(full.starts_with(kFullFramePrefix));
  EXPECT_EQ(full.substr(kFullFramePrefix.size(), 11), "\x1b[0;37;40m ");
  // Cell after cell without moves; only the colours change.
  EXPECT_NE(full.find("  \x1b[93;41mk\x1b[37;40m  "), std::string::npos);
  // Autowrap is off: one move at the start of each further row, no more.
  const std::string cells = full.substr(kFullFramePrefix.size());
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 'H'), kScreenRows - 1);
  EXPECT_NE(cells.find("\x1b[25;1H"), std::string::npos);
  EXPECT_EQ(std::count(full.begin(), full.end(), ' '), kScreenCells - 1);
}

struct ColourCase {
  std::uint8_t attr;
  const char* sgr;  // as the first cell of a full frame sets it
};

class ColourMappingTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourMappingTest, AttributeToSgr) {
  CellScreen screen;
  for (Cell& cell : screen.Cells()) cell = Cell{'#', GetParam().attr};
  FrameWriter writer;
  std::string out;
  writer.Render(screen, out);
  ASSERT_TRUE(out.starts_with(kFullFramePrefix));
  EXPECT_EQ(out.substr(kFullFramePrefix.size(),
                       out.find('#') - kFullFramePrefix.size()),
            GetParam().sgr);
}

// DOS colours: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 white,
// 8-15 their bright forms; ANSI has red and blue (and cyan and brown) the
// other way round.
INSTANTIATE_TEST_SUITE_P(
    DosColours, ColourMappingTest,
    ::testing::Values(
        ColourCase{0x00, "\x1b[0;30;40m"}, ColourCase{0x01, "\x1b[0;34;40m"},
        ColourCase{0x02, "\x1b[0;32;40m"}, ColourCase{0x03, "\x1b[0;36;40m"},
        ColourCase{0x04, "\x1b[0;31;40m"}, ColourCase{0x05, "\x1b[0;35;40m"},
        ColourCase{0x06, "\x1b[0;33;40m"}, ColourCase{0x07, "\x1b[0;37;40m"},
        ColourCase{0x08, "\x1b[0;90;40m"}, ColourCase{0x09, "\x1b[0;94;40m"},
        ColourCase{0x0A, "\x1b[0;92;40m"}, ColourCase{0x0B, "\x1b[0;96;40m"},
        ColourCase{0x0C, "\x1b[0;91;40m"}, ColourCase{0x0D, "\x1b[0;95;40m"},
        ColourCase{0x0E, "\x1b[0;93;40m"}, ColourCase{0x0F, "\x1b[0;97;40m"},
        ColourCase{0x10, "\x1b[0;30;44m"}, ColourCase{0x20, "\x1b[0;30;42m"},
        ColourCase{0x30, "\x1b[0;30;46m"}, ColourCase{0x40, "\x1b[0;30;41m"},
        ColourCase{0x50, "\x1b[0;30;45m"}, ColourCase{0x60, "\x1b[0;30;43m"},
        ColourCase{0x70, "\x1b[0;30;47m"},
        // Bit 7 blinks (the program's AlertColour 26: blinking light green).
        ColourCase{0x9A, "\x1b[0;92;44;5m"},
        ColourCase{0xCE, "\x1b[0;93;41;5m"}),
    [](const ::testing::TestParamInfo<ColourCase>& info) {
      return "Attribute" + std::to_string(info.param.attr);
    });

TEST(MonochromeWriterTest, BrightIsBoldLightBackgroundIsReverse) {
  CellScreen screen;
  screen.At(1, 1) = Cell{'a', 0x07};
  screen.At(1, 2) = Cell{'b', 0x0F};
  screen.At(1, 3) = Cell{'c', 0x70};
  screen.At(1, 4) = Cell{'d', 0x87};
  FrameWriter writer(WriterOptions{.monochrome = true});
  std::string out;
  writer.Render(screen, out);
  EXPECT_TRUE(
      out.starts_with(std::string(kFullFramePrefix) +
                      "\x1b[0ma\x1b[1mb\x1b[22;7mc\x1b[27;5md\x1b[25m "))
      << out.substr(0, 60);
}

TEST(TooSmallNoticeTest, AsksForTheSizeInLinesThatFit) {
  const std::string wide = TooSmallNotice(24, 80);
  EXPECT_NE(
      wide.find("\x1b[1;1HBitte das Terminal auf mindestens 80 x 25 Zeichen "
                "vergrößern.\x1b[2;1H(jetzt 80 x 24)\x1b[3;1HStrg+Q beendet "
                "das Programm."),
      std::string::npos)
      << wide;
  const std::string narrow = TooSmallNotice(10, 20);
  EXPECT_NE(
      narrow.find("\x1b[1;1HBitte das Terminal\x1b[2;1Hauf mindestens 80 x"
                  "\x1b[3;1H25 Zeichen\x1b[4;1Hvergrößern.\x1b[5;1H(jetzt 20 x "
                  "10)\x1b[6;1HStrg+Q beendet das\x1b[7;1HProgramm."),
      std::string::npos)
      << narrow;
  EXPECT_NE(TooSmallNotice(24, 79, true)
                .find("(jetzt 79 x 24)\x1b[3;1HProgramm beenden? J/N"),
            std::string::npos);
  EXPECT_EQ(TooSmallNotice(24, 79, true).find("Strg+Q"), std::string::npos);
  // Never below the window's last row.
  EXPECT_EQ(TooSmallNotice(2, 30).find("\x1b[3;1H"), std::string::npos);
}

TEST(TooSmallNoticeTest, OnlyCtrlQAndTheAnswerToItsQuestionCount) {
  struct Case {
    const char* raw;
    bool asking;
    NoticeKey does;
  };
  for (const Case& c :
       {Case{"\x11", false, NoticeKey::kAsk},
        Case{"q", false, NoticeKey::kNone}, Case{"J", false, NoticeKey::kNone},
        Case{"\x1b", false, NoticeKey::kNone},
        Case{"J", true, NoticeKey::kQuit}, Case{"j", true, NoticeKey::kQuit},
        Case{"N", true, NoticeKey::kKeep}, Case{"n", true, NoticeKey::kKeep},
        Case{"\x1b", true, NoticeKey::kKeep},
        Case{"\r", true, NoticeKey::kNone},
        Case{"\x11", true, NoticeKey::kNone}}) {
    EXPECT_EQ(NoticeKeyOf(c.raw, c.asking), c.does)
        << static_cast<int>(c.raw[0]) << " " << c.asking;
  }
}

// A small ANSI terminal that understands what the writer sends (CUP, CUF,
// CHA, CR, LF, SGR, EL with the background colour, REP, DECTCEM, UTF-8), so
// that frames written with the short forms can be checked for what they
// show.
class MiniTerminal {
 public:
  struct Shown {
    char32_t glyph = U' ';
    int fg = -1;
    int bg = -1;
  };

  void Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t end = i + 2;
        while (end < bytes.size() &&
               !(bytes[end] >= 0x40 && bytes[end] <= 0x7e))
          ++end;
        ASSERT_LT(end, bytes.size());
        Csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      if (c == '\r' || c == '\n') {
        if (c == '\r') col_ = 1;
        if (c == '\n' && row_ < kScreenRows) ++row_;
        ++i;
        continue;
      }
      std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
      for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      i += length;
      Put(cp);
    }
  }

  // The cell as the screen says it should look: colours as SGR codes, or
  // with true colour as kRgb and the RGB value.
  static constexpr int kRgb = 0x1000000;
  static Shown Expected(const Cell& cell, bool true_colour = false) {
    const int fg = cell.attr & 0x0F;
    const int bg = (cell.attr >> 4) & 7;
    if (true_colour) {
      return {Cp437Glyph(cell.ch), kRgb | static_cast<int>(CgaRgb(fg)),
              kRgb | static_cast<int>(CgaRgb(bg))};
    }
    return {Cp437Glyph(cell.ch),
            fg < 8 ? 30 + AnsiColour(fg) : 90 + AnsiColour(fg - 8),
            40 + AnsiColour(bg)};
  }
  // Each SGR sequence received, with the cell it was sent before.
  const std::vector<std::string>& PenChanges() const { return pens_; }
  const Shown& At(int row, int col) const {
    return grid_[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
  }

 private:
  void Put(char32_t cp) {
    ASSERT_GE(row_, 1);
    Shown& cell =
        grid_[static_cast<std::size_t>((row_ - 1) * kScreenCols + col_ - 1)];
    cell = {cp, fg_, bg_};
    last_ = cp;
    if (col_ < kScreenCols) ++col_;  // autowrap is off
  }
  void Csi(std::string_view params, char final_byte) {
    std::vector<int> n;
    std::string number;
    for (char c : std::string(params) + ';') {
      if (c == ';') {
        n.push_back(number.empty() || number[0] == '?' ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += c;
      }
    }
    switch (final_byte) {
      case 'H':
        row_ = n.size() >= 2 && n[0] > 0 ? n[0] : 1;
        col_ = n.size() >= 2 && n[1] > 0 ? n[1] : 1;
        break;
      case 'C':
        col_ = std::min(kScreenCols, col_ + std::max(1, n[0]));
        break;
      case 'G':
        col_ = std::clamp(n[0], 1, kScreenCols);
        break;
      case 'J':
        for (Shown& cell : grid_) cell = {U' ', -1, bg_};
        break;
      case 'K':
        for (int c = col_; c <= kScreenCols; ++c) {
          grid_[static_cast<std::size_t>((row_ - 1) * kScreenCols + c - 1)] = {
              U' ', fg_, bg_};
        }
        break;
      case 'b':
        for (int k = 0; k < n[0]; ++k) Put(last_);
        break;
      case 'm':
        pens_.push_back(std::to_string(row_) + "," + std::to_string(col_) +
                        " \\e[" + std::string(params) + "m");
        for (std::size_t i = 0; i < n.size(); ++i) {
          const int p = n[i];
          if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
            const int rgb = kRgb | n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4];
            (p == 38 ? fg_ : bg_) = rgb;
            i += 4;
            continue;
          }
          if (p == 0) fg_ = bg_ = -1;
          if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) fg_ = p;
          if (p >= 40 && p <= 47) bg_ = p;
          if (p == 39) fg_ = -1;
          if (p == 49) bg_ = -1;
        }
        break;
      default:
        break;  // cursor shape and visibility
    }
  }

  std::array<Shown, kScreenCells> grid_{};
  int row_ = 1;
  int col_ = 1;
  int fg_ = -1;
  int bg_ = -1;
  char32_t last_ = U' ';
  std::vector<std::string> pens_;
};

struct ShortFormCase {
  const char* name;
  bool erase_line;
  bool repeat;
  bool true_colour = false;
  bool moves = false;  // every relative move
};

class ShortFormsTest : public ScreenTest,
                       public ::testing::WithParamInterface<ShortFormCase> {
 protected:
  // The program's own frames: the title screen, the main screen, a
  // pull-down menu and a move in it, and a blinking row at the bottom
  // (blink is never erased to the row end).
  std::vector<CellScreen> ProgramFrames() {
    std::vector<CellScreen> frames;
    backend_.on_present = [&](const CellScreen& screen) {
      frames.push_back(screen);
    };
    Keys({"x", "e", "DOWN"});
    EXPECT_THROW(RunProgram(s()), ScriptExhausted);
    backend_.on_present = nullptr;
    CellScreen blinking = frames.back();
    blinking.SetColor(0x8F, 4);
    blinking.PrintAt(25, 1, std::string(80, ' '));
    frames.push_back(blinking);
    frames.push_back(frames.front());
    return frames;
  }
};

TEST_P(ShortFormsTest, FramesShowExactlyTheScreen) {
  const bool rgb = GetParam().true_colour;
  const CursorMoves moves =
      GetParam().moves ? CursorMoves{true, true, true, true} : CursorMoves{};
  FrameWriter writer(WriterOptions{false, true, GetParam().erase_line,
                                   GetParam().repeat, rgb, moves});
  MiniTerminal terminal;
  for (const CellScreen& screen : ProgramFrames()) {
    std::string out;
    writer.Render(screen, out);
    terminal.Feed(out);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const auto want = MiniTerminal::Expected(screen.At(row, col), rgb);
        const auto& got = terminal.At(row, col);
        ASSERT_EQ(got.glyph, want.glyph) << row << "," << col;
        ASSERT_EQ(got.bg, want.bg) << row << "," << col;
        if (want.glyph != U' ') {
          ASSERT_EQ(got.fg, want.fg) << row << "," << col;
        }
      }
    }
    std::string again;
    writer.Render(screen, again);
    EXPECT_EQ(again, "");  // the writer knows what it has sent
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, ShortFormsTest,
    ::testing::Values(ShortFormCase{"Plain", false, false},
                      ShortFormCase{"EraseLine", true, false},
                      ShortFormCase{"Repeat", false, true},
                      ShortFormCase{"Both", true, true},
                      ShortFormCase{"TrueColour", false, false, true},
                      ShortFormCase{"TrueColourBoth", true, true, true},
                      ShortFormCase{"Moves", false, false, false, true},
                      ShortFormCase{"All", true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortFormsUseTest, UsedOnlyWhereOfferedAndWhereTheyPay) {
  CellScreen screen;
  screen.SetColor(7, 1);
  screen.Clear();
  screen.PrintAt(1, 1, "AB");
  screen.PrintAt(2, 1, std::string(40, '-') + "xy");
  screen.PrintAt(4, 1, std::string(40, '\xCD') + "xy");  // ═
  std::string plain;
  FrameWriter(WriterOptions{}).Render(screen, plain);
  std::string short_forms;
  FrameWriter(WriterOptions{false, true, true, true})
      .Render(screen, short_forms);
  // Without them today's output: every cell.
  EXPECT_NE(plain.find("AB" + std::string(78, ' ')), std::string::npos);
  EXPECT_EQ(plain.find("\x1b[K"), std::string::npos);
  EXPECT_EQ(plain.find("b\x1b"), std::string::npos);
  // With them: the row's blank tail erased, the rule repeated.
  EXPECT_NE(short_forms.find("AB\x1b[K"), std::string::npos);
  EXPECT_NE(short_forms.find("-\x1b[39bxy"), std::string::npos);
  EXPECT_LT(short_forms.size() * 3, plain.size());
  // A run of box characters goes out in full: tmux, which offers the
  // repeat under TERM=xterm-256color, repeats only ASCII.
  std::string rule;
  for (int i = 0; i < 40; ++i) rule += "\u2550";
  EXPECT_NE(short_forms.find(rule + "xy"), std::string::npos);
  // Two equal characters are cheaper as they are.
  screen.PrintAt(3, 1, "zz");
  std::string two;
  FrameWriter writer(WriterOptions{false, true, true, true});
  writer.Render(screen, two);
  EXPECT_NE(two.find("\x1b[3;1Hzz\x1b[K"), std::string::npos) << two;
}

TEST(ShortFormsUseTest, TerminfoSaysWhichTerminalsOfferThem) {
  struct Expect {
    const char* term;
    bool erase_line;
    bool repeat;
  };
  for (const Expect& e :
       {Expect{"xterm-256color", true, true}, Expect{"linux", true, false},
        Expect{"tmux-256color", false, false}, Expect{"vt100", false, false}}) {
    const TerminfoFacts facts = ReadTerminfo(-1, e.term);
    if (!facts.found) continue;  // entry not installed here
    EXPECT_EQ(facts.erase_line, e.erase_line) << e.term;
    EXPECT_EQ(facts.repeat, e.repeat) << e.term;
  }
}

TEST(TrueColourWriterTest, CgaValuesAndOnlyTheChangedColour) {
  CellScreen screen;
  FrameWriter writer(WriterOptions{.true_colour = true});
  std::string out;
  writer.Render(screen, out);
  ASSERT_TRUE(out.starts_with(std::string(kFullFramePrefix) +
                              "\x1b[0;38;2;170;170;170;48;2;0;0;0m "));
  screen.At(5, 10) = Cell{'A', 0x1E};  // yellow on blue
  screen.At(5, 11) = Cell{'B', 0x16};  // brown on blue: foreground only
  screen.At(5, 12) = Cell{'C', 0x96};  // and blinking: blink only
  screen.At(5, 13) = Cell{'D', 0x46};  // on red: background only
  out.clear();
  writer.Render(screen, out);
  EXPECT_EQ(out,
            "\x1b[5;10H\x1b[38;2;255;255;85;48;2;0;0;170mA"
            "\x1b[38;2;170;85;0mB\x1b[5mC\x1b[48;2;170;0;0;25mD");
}

// Reads the golden pen changes of a frame (tests/golden/NAME.sgr), or
// writes them with DDZ_UPDATE_GOLDEN=1.
::testing::AssertionResult MatchesGoldenPens(
    const std::vector<std::string>& pens, const std::string& name) {
  const std::string path =
      std::string(DDZ_SOURCE_DIR) + "/tests/golden/" + name + ".sgr";
  std::string text;
  for (const std::string& pen : pens) text += pen + "\n";
  if (std::getenv("DDZ_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string golden((std::istreambuf_iterator<char>(in)),
                           std::istreambuf_iterator<char>());
  if (golden == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " differs; sent:\n" << text;
}

class TrueColourFramesTest : public ScreenTest {};

// The title and the main screen in RGB: the exact SGR sequences and where
// they are sent, and no pen change without a change of colour.
TEST_F(TrueColourFramesTest, TitleAndMainScreenAsTheirGoldenFrames) {
  std::vector<CellScreen> frames;
  backend_.on_present = [&](const CellScreen& screen) {
    frames.push_back(screen);
  };
  Keys({"x"});
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);
  backend_.on_present = nullptr;
  ASSERT_GE(frames.size(), 2u);
  // The info field's machine facts differ from machine to machine: blanked
  // in their own colours.
  CellScreen main_screen = frames.back();
  for (int col = 43; col < 80; ++col) main_screen.At(22, col).ch = ' ';
  const std::pair<const CellScreen*, const char*> golden[] = {
      {&frames.front(), "title_rgb"}, {&main_screen, "main_screen_rgb"}};
  for (const auto& [screen, name] : golden) {
    FrameWriter writer(WriterOptions{.true_colour = true});
    std::string out;
    writer.Render(*screen, out);
    MiniTerminal terminal;
    terminal.Feed(out);
    EXPECT_TRUE(MatchesGoldenPens(terminal.PenChanges(), name));
    // A whole frame draws every cell in order: after the reset that goes
    // with clearing the screen, one pen for each run of cells of the same
    // colours.
    std::size_t runs = 1;
    for (int i = 1; i < kScreenCells; ++i) {
      if (screen->Cells()[i].attr != screen->Cells()[i - 1].attr) ++runs;
    }
    EXPECT_EQ(terminal.PenChanges().size(), runs + 1) << name;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const auto want = MiniTerminal::Expected(screen->At(row, col), true);
        ASSERT_EQ(terminal.At(row, col).fg, want.fg) << name << row << col;
        ASSERT_EQ(terminal.At(row, col).bg, want.bg) << name << row << col;
      }
    }
  }
}

}  // namespace
}  // namespace ddz
