// The input decoder on the bytes real terminals send: xterm, tmux/screen,
// rxvt and the Linux console, in whole and split reads, with Esc timeouts,
// UTF-8 text and mouse reports.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/cp437.h"
#include "os/input_events.h"
#include "os/terminal/input_decoder.h"
#include "os/terminal/key_table.h"
#include "os/terminal/terminfo.h"

namespace ddz {
namespace {

std::string Ext(int scan) { return ExtendedKey(scan); }

std::vector<InputEvent> Keys(std::initializer_list<std::string> raws) {
  std::vector<InputEvent> out;
  for (const std::string& raw : raws) out.push_back(InputEvent::Key(raw));
  return out;
}

// All events of the bytes fed in one read (and flushed when asked).
std::vector<InputEvent> DecodeAll(std::string_view bytes, bool flush = false) {
  InputDecoder decoder(KeyTable::Builtin());
  decoder.Feed(bytes);
  if (flush) decoder.Flush();
  return decoder.TakeEvents();
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    out += "[" + std::to_string(static_cast<int>(e.kind)) + ":";
    for (char c : e.key)
      out += std::to_string(static_cast<unsigned char>(c)) + ",";
    out += std::to_string(e.row) + "," + std::to_string(e.col);
    if (e.wheel != 0) out += ",wheel" + std::to_string(e.wheel);
    out += "]";
  }
  return out;
}

// A key's name as a test name: letters and digits kept, other ASCII
// dropped, other bytes in hex ("Ctrl+Left" CtrlLeft, "ä" C3A4).
std::string TestNameOf(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      name += kHex[byte >> 4];
      name += kHex[byte & 0x0F];
    } else if (std::isalnum(byte)) {
      name += c;
    }
  }
  return name;
}

struct KeyCase {
  const char* terminal;
  const char* key;
  std::string bytes;
  std::string raw;
};

class KeySequenceTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySequenceTest, DecodesToRawKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(Describe(DecodeAll(c.bytes)), Describe(Keys({c.raw})))
      << c.terminal << " " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, KeySequenceTest,
    ::testing::Values(
        // xterm, normal cursor mode (the program never sends smkx).
        KeyCase{"xterm", "Up", "\x1b[A", Ext(72)},
        KeyCase{"xterm", "Down", "\x1b[B", Ext(80)},
        KeyCase{"xterm", "Left", "\x1b[D", Ext(75)},
        KeyCase{"xterm", "Right", "\x1b[C", Ext(77)},
        KeyCase{"xterm", "Home", "\x1b[H", Ext(71)},
        KeyCase{"xterm", "End", "\x1b[F", Ext(79)},
        KeyCase{"xterm", "Up (application)", "\x1bOA", Ext(72)},
        KeyCase{"xterm", "Home (application)", "\x1bOH", Ext(71)},
        KeyCase{"xterm", "PgUp", "\x1b[5~", Ext(73)},
        KeyCase{"xterm", "PgDn", "\x1b[6~", Ext(81)},
        KeyCase{"xterm", "Ins", "\x1b[2~", Ext(82)},
        KeyCase{"xterm", "Del", "\x1b[3~", Ext(83)},
        KeyCase{"xterm", "F1", "\x1bOP", Ext(59)},
        KeyCase{"xterm", "F4", "\x1bOS", Ext(62)},
        KeyCase{"xterm", "F5", "\x1b[15~", Ext(63)},
        KeyCase{"xterm", "F6", "\x1b[17~", Ext(64)},
        KeyCase{"xterm", "F10", "\x1b[21~", Ext(68)},
        KeyCase{"xterm", "F11", "\x1b[23~", Ext(133)},
        KeyCase{"xterm", "F12", "\x1b[24~", Ext(134)},
        KeyCase{"xterm", "Shift+Tab", "\x1b[Z", Ext(15)},
        KeyCase{"xterm", "Ctrl+Left", "\x1b[1;5D", Ext(115)},
        KeyCase{"xterm", "Ctrl+Right", "\x1b[1;5C", Ext(116)},
        KeyCase{"xterm", "Ctrl+End", "\x1b[1;5F", Ext(117)},
        KeyCase{"xterm", "Ctrl+Home", "\x1b[1;5H", Ext(119)},
        // tmux and screen (TERM=screen, tmux-256color).
        KeyCase{"tmux", "Home", "\x1b[1~", Ext(71)},
        KeyCase{"tmux", "End", "\x1b[4~", Ext(79)},
        KeyCase{"tmux", "F1", "\x1bOP", Ext(59)},
        KeyCase{"tmux", "F9", "\x1b[20~", Ext(67)},
        KeyCase{"tmux", "Ctrl+Left", "\x1b[1;5D", Ext(115)},
        KeyCase{"tmux", "Ctrl+Home", "\x1b[1;5H", Ext(119)},
        // Linux console.
        KeyCase{"linux", "F1", "\x1b[[A", Ext(59)},
        KeyCase{"linux", "F5", "\x1b[[E", Ext(63)},
        KeyCase{"linux", "F6", "\x1b[17~", Ext(64)},
        KeyCase{"linux", "Home", "\x1b[1~", Ext(71)},
        KeyCase{"linux", "End", "\x1b[4~", Ext(79)},
        // rxvt.
        KeyCase{"rxvt", "Home", "\x1b[7~", Ext(71)},
        KeyCase{"rxvt", "End", "\x1b[8~", Ext(79)},
        KeyCase{"rxvt", "F1", "\x1b[11~", Ext(59)},
        KeyCase{"rxvt", "Ctrl+Left", "\x1bOd", Ext(115)},
        KeyCase{"rxvt", "Ctrl+Right", "\x1bOc", Ext(116)},
        KeyCase{"rxvt", "Ctrl+Home", "\x1b[7^", Ext(119)},
        KeyCase{"rxvt", "Ctrl+End", "\x1b[8^", Ext(117)},
        // Control keys reach the program as keys: raw mode has no ISIG,
        // IXON or ICRNL.
        KeyCase{"any", "Enter (CR)", "\r", "\r"},
        KeyCase{"any", "Enter (LF)", "\n", "\r"},
        KeyCase{"any", "Backspace (DEL)", "\x7f", "\x08"},
        KeyCase{"any", "Backspace (BS)", "\x08", "\x08"},
        KeyCase{"any", "Tab", "\t", "\t"},
        KeyCase{"any", "Ctrl+B", "\x02", "\x02"},
        KeyCase{"any", "Ctrl+C", "\x03", "\x03"},
        KeyCase{"any", "Ctrl+S", "\x13", "\x13"},
        KeyCase{"any", "Ctrl+T", "\x14", "\x14"},
        KeyCase{"any", "Ctrl+Y", "\x19", "\x19"},
        // UTF-8 text becomes CP437.
        KeyCase{"any", "a", "a", "a"}, KeyCase{"any", "ä", "\xc3\xa4", "\x84"},
        KeyCase{"any", "Ö", "\xc3\x96", "\x99"},
        KeyCase{"any", "ß", "\xc3\x9f", "\xe1"},
        KeyCase{"any", "§", "\xc2\xa7", "\x15"},
        KeyCase{"any", "░", "\xe2\x96\x91", "\xb0"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      return info.param.terminal + std::string("_") +
             TestNameOf(info.param.key);
    });

TEST(InputDecoderTest, SeveralKeysInOneRead) {
  EXPECT_EQ(Describe(DecodeAll("a\x1b[A\x1b[[B\xc3\xbc\r")),
            Describe(Keys({"a", Ext(72), Ext(60), "\x81", "\r"})));
}

TEST(InputDecoderTest, UnknownSequencesAndCharactersAreDropped) {
  // Shift+F1 of the Linux console, Ctrl+Up of xterm, the euro sign and a
  // Chinese character have no key of the program; the keys around them
  // still count.
  EXPECT_EQ(
      Describe(DecodeAll("x\x1b[25~\x1b[1;5A\xe2\x82\xac\xe4\xb8\xad\xffy")),
      Describe(Keys({"x", "y"})));
  // Ctrl+Space sends NUL, which would look like the start of an extended
  // key.
  EXPECT_TRUE(DecodeAll(std::string(1, '\0')).empty());
}

TEST(InputDecoderTest, SequenceSplitAcrossReads) {
  // Every way of cutting the bytes in two gives the same keys.
  const std::string bytes = "\x1b[1;5D\x1bOP\xc3\xa4\x1b[[E\x1b[<0;20;2M";
  const std::string expected =
      Describe({InputEvent::Key(Ext(115)), InputEvent::Key(Ext(59)),
                InputEvent::Key("\x84"), InputEvent::Key(Ext(63)),
                InputEvent::Press(MouseButton::kLeft, 2, 20)});
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    InputDecoder decoder(KeyTable::Builtin());
    decoder.Feed(std::string_view(bytes).substr(0, cut));
    std::vector<InputEvent> events = decoder.TakeEvents();
    decoder.Feed(std::string_view(bytes).substr(cut));
    for (InputEvent& e : decoder.TakeEvents()) events.push_back(std::move(e));
    EXPECT_EQ(Describe(events), expected) << "cut after " << cut;
    EXPECT_EQ(decoder.PendingTimeoutMs(), -1);
  }
}

TEST(InputDecoderTest, LoneEscWaitsShortlyThenCounts) {
  InputDecoder decoder(KeyTable::Builtin(), 10, 100);
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.TakeEvents().empty());
  EXPECT_EQ(decoder.PendingTimeoutMs(), 10);
  decoder.Flush();
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Keys({"\x1b"})));
  EXPECT_EQ(decoder.PendingTimeoutMs(), -1);
}

TEST(InputDecoderTest, BegunSequenceWaitsLonger) {
  InputDecoder decoder(KeyTable::Builtin(), 10, 100);
  for (std::string_view part : {"\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO"}) {
    InputDecoder d(KeyTable::Builtin(), 10, 100);
    d.Feed(part);
    EXPECT_TRUE(d.TakeEvents().empty()) << part.substr(1);
    EXPECT_EQ(d.PendingTimeoutMs(), 100) << part.substr(1);
  }
  // Given up on after the wait: Esc, then the rest as typed.
  decoder.Feed("\x1b[1");
  decoder.Flush();
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Keys({"\x1b", "[", "1"})));
}

struct SlowLinkCase {
  const char* name;
  bool adaptive;
  std::vector<std::pair<std::string, int>> reads;  // bytes, gap before them
  std::vector<std::string> keys;
  int esc_delay_after;  // what a lone ESC then waits
};

class SlowLinkTest : public ::testing::TestWithParam<SlowLinkCase> {};

// A read of "" stands for the wait running out.
TEST_P(SlowLinkTest, TheEscWaitGrowsOnceASequenceCameSplit) {
  InputDecoder decoder(KeyTable::Builtin(), 10, 100, GetParam().adaptive);
  std::vector<InputEvent> events;
  for (const auto& [bytes, gap] : GetParam().reads) {
    if (bytes.empty()) {
      decoder.Flush();
    } else {
      decoder.Feed(bytes, gap);
    }
    for (InputEvent& e : decoder.TakeEvents()) events.push_back(std::move(e));
  }
  std::vector<std::string> keys;
  for (const InputEvent& e : events) keys.push_back(e.key);
  EXPECT_EQ(keys, GetParam().keys);
  decoder.Feed("\x1b", 5000);
  EXPECT_EQ(decoder.PendingTimeoutMs(), GetParam().esc_delay_after);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SlowLinkTest,
    ::testing::Values(
        SlowLinkCase{"WholeSequencesChangeNothing",
                     true,
                     {{"\x1b[A", 0}, {"\x1b", 300}, {"", 0}},
                     {Ext(72), "\x1b"},
                     10},
        SlowLinkCase{"SplitWithinTheWait",
                     true,
                     {{"\x1b", 0}, {"[B", 8}},
                     {Ext(80)},
                     InputDecoder::kSlowLinkDelayMs},
        SlowLinkCase{"SplitCsiWithALongGap",
                     true,
                     {{"\x1b[1;", 0}, {"5D", 90}},
                     {Ext(115)},
                     180},
        // The rest came after the wait: the Esc key has gone out, but the
        // arrow's rest types nothing, and the next wait covers the gap.
        SlowLinkCase{"RestAfterTheWait",
                     true,
                     {{"\x1b", 0}, {"", 0}, {"[A", 250}},
                     {"\x1b"},
                     500},
        SlowLinkCase{"LateMouseReport",
                     true,
                     {{"\x1b", 0}, {"", 0}, {"[<0;5;5M", 40}, {"x", 100}},
                     {"\x1b", "x"},
                     InputDecoder::kSlowLinkDelayMs},
        SlowLinkCase{"NeverLongerThanTheLimit",
                     true,
                     {{"\x1b", 0}, {"", 0}, {"OP", 4000}},
                     {"\x1b"},
                     InputDecoder::kMaxDelayMs},
        // Esc, then "[" typed by hand: both keys.
        SlowLinkCase{"TypedBracketAfterEsc",
                     true,
                     {{"\x1b", 0}, {"", 0}, {"[", 200}, {"A", 150}},
                     {"\x1b", "[", "A"},
                     10},
        // ESCDELAY set by hand: the wait stays, the late rest is typed.
        SlowLinkCase{
            "FixedByHand",
            false,
            {{"\x1b", 0}, {"[B", 8}, {"\x1b", 0}, {"", 0}, {"[A", 250}},
            {Ext(80), "\x1b", "[", "A"},
            10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputDecoderTest, EscFollowedByAKeyThatIsNoCharacterIsEscThenTheKey) {
  // ESC ESC is Esc twice (the second one after its wait).
  EXPECT_EQ(Describe(DecodeAll("\x1b\r")), Describe(Keys({"\x1b", "\r"})));
  EXPECT_EQ(Describe(DecodeAll("\x1b\x1b[A")),
            Describe(Keys({"\x1b", Ext(72)})));
  EXPECT_EQ(Describe(DecodeAll("\x1b\x1b", true)),
            Describe(Keys({"\x1b", "\x1b"})));
}

struct AltCase {
  const char* name;
  std::string after_esc;  // what the terminal sends behind the ESC
  std::vector<InputEvent> events;
};

class AltKeyTest : public ::testing::TestWithParam<AltCase> {};

// The Meta prefix of VTE, kitty and xterm (meta-sends-escape): ESC and a
// character in one read are Alt with that character, never the Esc key.
TEST_P(AltKeyTest, MetaPrefixIsAltWithTheCharacter) {
  EXPECT_EQ(Describe(DecodeAll("\x1b" + GetParam().after_esc)),
            Describe(GetParam().events));
}

INSTANTIATE_TEST_SUITE_P(
    Alt, AltKeyTest,
    ::testing::Values(AltCase{"AltQ", "q", Keys({Ext(16)})},
                      AltCase{"AltShiftE", "E", Keys({Ext(18)})},
                      AltCase{"AltL", "l", Keys({Ext(38)})},
                      AltCase{"AltM", "m", Keys({Ext(50)})},
                      AltCase{"Alt1", "1", Keys({Ext(120)})},
                      AltCase{"Alt0", "0", Keys({Ext(129)})},
                      AltCase{"AltMinus", "-", Keys({Ext(130)})},
                      AltCase{"AltEquals", "=", Keys({Ext(131)})},
                      // No such key on DOS: dropped, not Esc and a comma.
                      AltCase{"AltComma", ",", Keys({})},
                      AltCase{"AltSpace", " ", Keys({})},
                      AltCase{"AltXThenY", "xy", Keys({Ext(45), "y"})}),
    [](const ::testing::TestParamInfo<AltCase>& info) {
      return std::string(info.param.name);
    });

TEST(InputDecoderTest, AltCharacterInTheNextReadWithinTheEscDelay) {
  InputDecoder decoder(KeyTable::Builtin());
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.TakeEvents().empty());
  decoder.Feed("e");  // before the wait ran out
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Keys({Ext(18)})));
  // After the wait the Esc key stands alone and the letter is a letter.
  decoder.Feed("\x1b");
  decoder.Flush();
  decoder.Feed("e");
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Keys({"\x1b", "e"})));
}

TEST(InputDecoderTest, Utf8SplitAndBroken) {
  InputDecoder decoder(KeyTable::Builtin());
  decoder.Feed("\xe2\x96");
  EXPECT_TRUE(decoder.TakeEvents().empty());
  EXPECT_GE(decoder.PendingTimeoutMs(), 0);
  decoder.Feed("\x88");
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Keys({"\xdb"})));  // █
  // A lead byte followed by a plain character loses only itself.
  EXPECT_EQ(Describe(DecodeAll("\xc3"
                               "a")),
            Describe(Keys({"a"})));
  // An unfinished character at the wait's end is dropped.
  EXPECT_TRUE(DecodeAll("\xc3", true).empty());
}

TEST(InputDecoderTest, TypedTextRoundTripsThroughCp437) {
  // What the screen shows as UTF-8 comes back as the same CP437 codes.
  const std::string cp437 = "Größe: 5¼\" ±2° Ä Ü é ñ ░▒▓ ═╬"_cp;
  std::string typed;
  for (const InputEvent& e : DecodeAll(Cp437ToUtf8(cp437))) typed += e.key;
  EXPECT_EQ(typed, cp437);
}

TEST(InputDecoderTest, SgrMouseReports) {
  const std::vector<InputEvent> events = DecodeAll(
      "\x1b[<0;20;2M"               // left press at column 20, row 2
      "\x1b[<32;21;2M"              // drag
      "\x1b[<0;21;2m"               // left release
      "\x1b[<2;5;24M\x1b[<2;5;24m"  // right
      "\x1b[<1;80;25M"              // middle
      "\x1b[<64;3;3M\x1b[<65;3;4M"  // wheel up and down
      "\x1b[<80;3;3M"               // Ctrl+wheel up: still the wheel
      "\x1b[<66;3;3M\x1b[<64;3;3m"  // sideways, a release: nothing
      "\x1b[<16;7;8M"               // Ctrl+left press: still the left button
      "\x1b[<0;200;90M");           // outside the 80 x 25 screen: its edge
  EXPECT_EQ(Describe(events),
            Describe({InputEvent::Press(MouseButton::kLeft, 2, 20),
                      InputEvent::Move(2, 21),
                      InputEvent::Release(MouseButton::kLeft, 2, 21),
                      InputEvent::Press(MouseButton::kRight, 24, 5),
                      InputEvent::Release(MouseButton::kRight, 24, 5),
                      InputEvent::Press(MouseButton::kMiddle, 25, 80),
                      InputEvent::Wheel(-1, 3, 3), InputEvent::Wheel(1, 4, 3),
                      InputEvent::Wheel(-1, 3, 3),
                      InputEvent::Press(MouseButton::kLeft, 8, 7),
                      InputEvent::Press(MouseButton::kLeft, 25, 80)}));
  EXPECT_EQ(events[3].button, MouseButton::kRight);
  EXPECT_EQ(events[5].button, MouseButton::kMiddle);
}

TEST(InputDecoderTest, X10MouseReports) {
  auto report = [](int b, int col, int row) {
    return std::string("\x1b[M") + static_cast<char>(32 + b) +
           static_cast<char>(32 + col) + static_cast<char>(32 + row);
  };
  const std::vector<InputEvent> events = DecodeAll(
      report(2, 10, 3) + report(3, 11, 3) + report(96, 1, 1) + report(0, 1, 1) +
      report(3, 1, 1) + report(64, 4, 5) + report(65, 4, 6));
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0], InputEvent::Press(MouseButton::kRight, 3, 10));
  // X10 releases carry no button: it is the one pressed before.
  EXPECT_EQ(events[1], InputEvent::Release(MouseButton::kRight, 3, 11));
  EXPECT_EQ(events[2], InputEvent::Press(MouseButton::kLeft, 1, 1));
  EXPECT_EQ(events[3], InputEvent::Release(MouseButton::kLeft, 1, 1));
  // The wheel: no release follows, and none is taken for one.
  EXPECT_EQ(events[4], InputEvent::Wheel(-1, 5, 4));
  EXPECT_EQ(events[5], InputEvent::Wheel(1, 6, 4));
}

TEST(InputDecoderTest, TableEntriesOutsideCsiAndSs3) {
  // An old terminal whose terminfo gives F1 as ESC 1 (and one that is a
  // prefix of a longer key).
  KeyTable table = KeyTable::Builtin();
  table.Add(
      "\x1b"
      "1",
      Ext(59));
  table.Add(
      "\x1b"
      "2x",
      Ext(60));
  InputDecoder decoder(table);
  decoder.Feed(
      "\x1b"
      "1\x1b"
      "2");
  EXPECT_EQ(Describe(decoder.TakeEvents()), Describe(Keys({Ext(59)})));
  EXPECT_EQ(decoder.PendingTimeoutMs(), 100);
  decoder.Feed(
      "x\x1b"
      "3");
  // ESC 3, which the table does not know, is Alt+3.
  EXPECT_EQ(Describe(decoder.TakeEvents()),
            Describe(Keys({Ext(60), Ext(122)})));
}

TEST(InputDecoderTest, TerminfoSequencesJoinTheTable) {
  TerminfoFacts facts;
  facts.keys.emplace_back("\x1b[99~", Ext(134));
  InputDecoder decoder(KeyTableFor(facts));
  decoder.Feed("\x1b[99~\x1b[24~");
  EXPECT_EQ(Describe(decoder.TakeEvents()),
            Describe(Keys({Ext(134), Ext(134)})));
}

TEST(InputDecoderTest, ReadsTheKeysOfRealTerminfoEntries) {
  // The xterm and Linux console entries as installed on this machine.
  struct Expect {
    const char* term;
    std::string sequence;
    std::string raw;
  };
  for (const Expect& e : {Expect{"xterm-256color", "\x1b[1;5D", Ext(115)},
                          Expect{"xterm-256color", "\x1bOP", Ext(59)},
                          Expect{"linux", "\x1b[[A", Ext(59)},
                          Expect{"screen", "\x1b[1~", Ext(71)}}) {
    const TerminfoFacts facts = ReadTerminfo(-1, e.term);
    if (!facts.found) continue;  // entry not installed here
    bool seen = false;
    for (const auto& [sequence, raw] : facts.keys) {
      if (sequence == e.sequence && raw == e.raw) seen = true;
    }
    EXPECT_TRUE(seen) << e.term;
    if (std::string(e.term) == "xterm-256color") {
      EXPECT_GE(facts.colors, 8);
    }
  }
}

TEST(InputDecoderTest, EscDelayFromSetting) {
  struct Case {
    const char* value;
    int expected;
  };
  for (const Case& c : {Case{"25", 25}, Case{"0", 0}, Case{"", 10},
                        Case{"abc", 10}, Case{"-5", 10}, Case{"12x", 10}}) {
    EXPECT_EQ(EscDelayFromSetting(c.value, 10), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace ddz
