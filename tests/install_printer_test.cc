/*
 * Runs the printer dialog with scripted keys and clicks, checking what it draws and what it leaves
 * in PRNST.INI, and then checks the control strings that SelectPrinterCodes gives for a model
 * name. The name links the two halves: the spellings the dialog stores are the ones that select a
 * code set, while the list on the screen may spell a model differently. Tests that inspect a
 * screen half-way supply too few keys, so InstallPrinter ends in ScriptExhausted with that screen
 * still drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labels/label_printing.h"
#include "labels/printer_codes.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

class InstallPrinterTest : public ScreenTest {
 protected:
  // gtest builds a new fixture object for each test, so this call is made afresh before every test
  // body.
  InstallPrinterTest() { SaveRestoreScreen(s(), 1); }
};

TEST_F(InstallPrinterTest, WithoutPrinterFileTheInstalledModelIsKeiner) {
  EXPECT_THROW(InstallPrinter(s()), ScriptExhausted);
  EXPECT_EQ(Text(6, 27, 19), "Drucker Instalation");
  EXPECT_EQ(Text(9, 22, 26), "Installierter Drucker ist ");
  EXPECT_EQ(Text(10, 22, 8), "  keiner");
  EXPECT_TRUE(ColoursAre(10, 22, 8, s().pal.yellow, s().pal.blue));
  EXPECT_EQ(Text(12, 27, 20), " NEC P20            ");
  // The first entry, on row 12, starts out highlighted in black on white; the seventh, on row 18,
  // shows the plain colours.
  EXPECT_TRUE(ColoursAre(12, 27, 20, s().pal.black, s().pal.white));
  EXPECT_EQ(Text(18, 27, 20), " Sakata 1200 Plus   ");
  EXPECT_TRUE(ColoursAre(18, 27, 20, s().pal.white, s().pal.blue));
  EXPECT_EQ(Text(20, 26, 21), "Abbrechen mit < ESC >");
}

TEST_F(InstallPrinterTest, TheLastLineOfThePrinterFileIsTheInstalledModel) {
  WriteFile("PRNST.INI", "Epson\r\nNEC P20\r\n");
  EXPECT_THROW(InstallPrinter(s()), ScriptExhausted);
  EXPECT_EQ(Text(10, 22, 9), "  NEC P20");
}

// Each list entry n stores its model's name, whatever was installed.
TEST_F(InstallPrinterTest, EachListEntryStoresItsModelName) {
  const std::vector<std::string> stored = {
      "NEC P20",       "Epson",        "Epson LQ-550",    "Epson LQ 850/1050",
      "Citizen 120-D", "ATIS VP 1814", "Sakata 1200 Plus"};
  for (std::size_t n = 0; n < stored.size(); ++n) {
    SCOPED_TRACE(stored[n]);
    // Written anew in each round, since the round before has replaced it. The file must end up
    // holding the chosen name alone, not the old line with the new one behind it.
    WriteFile("PRNST.INI", "Epson\r\n");
    // Entry n is n steps below the first: for n = 2 the keys are DOWN, DOWN, CR and then x to
    // confirm, which stores "Epson LQ-550".
    for (std::size_t i = 0; i < n; ++i) Keys({"DOWN"});
    Keys({"CR", "x"});
    InstallPrinter(s());
    EXPECT_EQ(ReadFile("PRNST.INI"), stored[n] + "\r\n");
  }
}

TEST_F(InstallPrinterTest, TheConfirmationNamesTheModelAsStored) {
  // Two steps down is the third entry. No key follows CR, so the call stops at the confirmation,
  // which shows the name without the list's spaces around the hyphen.
  Keys({"DOWN", "DOWN", "CR"});
  EXPECT_THROW(InstallPrinter(s()), ScriptExhausted);
  EXPECT_EQ(Text(9, 27, 19), "Drucker Instalation");
  EXPECT_EQ(Text(12, 22, 35), "Ausgewählter Drucker : Epson LQ-550");
  EXPECT_TRUE(ColoursAre(12, 22, 35, s().pal.white, s().pal.blue));
  EXPECT_EQ(Text(13, 22, 30), "Speichern mit beliebiger Taste");
  EXPECT_EQ(Text(14, 22, 18), "Abruch mit < ESC >");
}

TEST_F(InstallPrinterTest, AClickOnAListEntryChoosesIt) {
  // The list begins on row 12, so row 14 is the third entry. The click also does the work of
  // Enter, which leaves just the confirming key to script.
  Click(14, 30);  // " Epson LQ - 550     "
  Keys({"x"});
  InstallPrinter(s());
  EXPECT_EQ(ReadFile("PRNST.INI"), "Epson LQ-550\r\n");
}

TEST_F(InstallPrinterTest, EscapeLeavesThePrinterFileAsItWas) {
  struct Case {
    const char* name;
    bool choose_first;  // Enter on the first entry before leaving
    int click_row;      // 0: the Esc key, else a click on "< ESC >"
    int click_column;
  };
  // The clicks land on the E of "< ESC >". In the list the text starts at column 26 and "Abbrechen
  // mit " takes 14 cells, so the bracket is at 40 and the E at 42; at the confirmation it is 22 +
  // 11 = 33 and 35.
  const Case cases[] = {
      {"Esc in the list", false, 0, 0},
      {"click on < ESC > of the list", false, 20, 42},
      {"Esc at the confirmation", true, 0, 0},
      {"click on < ESC > of the confirmation", true, 14, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("PRNST.INI", "Epson\r\n");
    if (c.choose_first) Keys({"CR"});
    if (c.click_row == 0) {
      Keys({"ESC"});
    } else {
      Click(c.click_row, c.click_column);
    }
    InstallPrinter(s());
    EXPECT_EQ(ReadFile("PRNST.INI"), "Epson\r\n");
  }
  // With no printer file to begin with, leaving the dialog must not create one.
  std::filesystem::remove(WorkPath("PRNST.INI"));
  Keys({"ESC"});
  InstallPrinter(s());
  EXPECT_FALSE(FileExists("PRNST.INI"));
}

// The strings in which the seven models differ, and the shared ones.
struct ModelCase {
  // An empty string means the model has no code for that style. The views may be kept because they
  // point at string literals, which last as long as the program.
  const char* model;
  std::string_view double_height_on, double_height_off, italic_on, italic_off,
      outline_on, outline_off, reset;
};

class PrinterCodesTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(PrinterCodesTest, TheModelsCodeSet) {
  using namespace std::string_view_literals;
  const ModelCase& c = GetParam();
  const PrinterCodeSet codes = SelectPrinterCodes(c.model);
  EXPECT_EQ(codes.double_height_on, c.double_height_on);
  EXPECT_EQ(codes.double_height_off, c.double_height_off);
  EXPECT_EQ(codes.italic_on, c.italic_on);
  EXPECT_EQ(codes.italic_off, c.italic_off);
  EXPECT_EQ(codes.outline_shadow_on, c.outline_on);
  EXPECT_EQ(codes.outline_shadow_off, c.outline_off);
  EXPECT_EQ(codes.printer_reset, c.reset);
  EXPECT_EQ(codes.double_strike_on, "\x1B\x47"sv);
  EXPECT_EQ(codes.double_strike_off, "\x1B\x48"sv);
  EXPECT_EQ(codes.condensed_off, "\x12"sv);
  EXPECT_EQ(codes.emphasized_on, "\x1B\x45"sv);
  EXPECT_EQ(codes.emphasized_off, "\x1B\x46"sv);
  EXPECT_EQ(codes.double_width_on, "\x1B\x0E"sv);
  EXPECT_EQ(codes.nlq_on, "\x1B\x78\x01"sv);
  // The sv suffix matters: this string ends in a zero byte, which a comparison with a plain
  // literal would lose.
  EXPECT_EQ(codes.draft_on, "\x1B\x78\x00"sv);
  EXPECT_EQ(codes.condensed_on, "\x0F"sv);
  // The style names select from the same set.
  EXPECT_EQ(StyleCode(codes, "Kur$"), c.italic_on);
  EXPECT_EQ(StyleCode(codes, "DHoch$"), c.double_height_on);
  EXPECT_EQ(StyleCode(codes, "OutSchatt$"), c.outline_on);
}

using namespace std::string_view_literals;
// NEC P20 and Epson LQ 850/1050 expect identical strings, and their reset starts with 1C where the
// other five have 1B.
INSTANTIATE_TEST_SUITE_P(
    AllSevenModels, PrinterCodesTest,
    ::testing::Values(
        ModelCase{"NEC P20", "\x1C\x56\x01"sv, "\x1C\x56\x00"sv, "\x1B\x34"sv,
                  "\x1B\x35"sv, "\x1B\x71\x03"sv, "\x1B\x71\x00"sv,
                  "\x1C\x40"sv},
        ModelCase{"Epson", "", "", "", "", "", "", "\x1B\x40"sv},
        ModelCase{"Epson LQ-550", "\x1B\x77\x01"sv, "\x1B\x77\x00"sv,
                  "\x1B\x34"sv, "\x1B\x35"sv, "", "", "\x1B\x40"sv},
        ModelCase{"Epson LQ 850/1050", "\x1C\x56\x01"sv, "\x1C\x56\x00"sv,
                  "\x1B\x34"sv, "\x1B\x35"sv, "\x1B\x71\x03"sv,
                  "\x1B\x71\x00"sv, "\x1C\x40"sv},
        ModelCase{"Citizen 120-D", "", "", "\x1B\x34"sv, "\x1B\x35"sv, "", "",
                  "\x1B\x40"sv},
        ModelCase{"ATIS VP 1814", "", "", "\x1B\x34"sv, "\x1B\x35"sv, "", "",
                  "\x1B\x40"sv},
        ModelCase{"Sakata 1200 Plus", "", "", "", "", "", "", "\x1B\x40"sv}),
    [](const ::testing::TestParamInfo<ModelCase>& info) {
      // gtest wants test names of letters, digits and underscores, unique within the suite, so
      // "Epson LQ 850/1050" becomes EpsonLQ8501050.
      std::string name;
      for (char c : std::string_view(info.param.model))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name;
    });

TEST(PrinterCodes, AnUnknownModelSendsNothing) {
  // This is the spelling shown in the dialog's list. It selects nothing, so a caller must pass the
  // stored spelling, "Epson LQ-550".
  EXPECT_EQ(SelectPrinterCodes("Epson LQ - 550"), PrinterCodeSet{});
  EXPECT_EQ(SelectPrinterCodes(""), PrinterCodeSet{});
}

TEST(PrinterCodes, StyleNamesSelectTheirStrings) {
  const PrinterCodeSet codes = SelectPrinterCodes("NEC P20");
  EXPECT_EQ(StyleCode(codes, "Fett$"), codes.double_strike_on);
  EXPECT_EQ(StyleCode(codes, "Normal$"), codes.condensed_off);
  EXPECT_EQ(StyleCode(codes, "DBreit$"), codes.double_width_on);
  EXPECT_EQ(StyleCode(codes, "Schmal$"), codes.condensed_on);
  // Schatten$ selects the emphasized string; the outline and shadow one belongs to OutSchatt$.
  EXPECT_EQ(StyleCode(codes, "Schatten$"), codes.emphasized_on);
  EXPECT_EQ(StyleCode(codes, ""), "");
  // Names match exactly, including case and the closing $, and a name that doesn't match gives an
  // empty string rather than an error.
  EXPECT_EQ(StyleCode(codes, "fett$"), "");
  EXPECT_EQ(StyleCode(codes, "Fett"), "");
}

}  // namespace
}  // namespace ddz
