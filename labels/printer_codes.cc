/*
 * Keeps the control codes of the known printers and the name of the installed one.
 * InstalledPrinterModel reads the stored name, SelectPrinterCodes turns it into a code set, and
 * StyleCode picks from that set the code of one stored print style. The table is built at compile
 * time by CodeSet, which joins the codes common to the models with the few that differ. A code
 * that a model lacks is an empty string, not an error.
 */
#include "labels/printer_codes.h"

#include <array>
#include <utility>
#include <vector>

namespace ddz {
namespace {

using namespace std::string_view_literals;

// What a model adds to the codes every model shares: its double height,
// italics, outline-with-shadow and reset, each pair empty where the model
// has no such code.
struct ModelCodes {
  std::pair<std::string_view, std::string_view> double_height;
  std::pair<std::string_view, std::string_view> italic;
  std::pair<std::string_view, std::string_view> outline_shadow;
  std::string_view reset;
};

constexpr std::pair kNone{""sv, ""sv};
// The sv suffix keeps each literal's full length. The off code ends in a zero byte, at which a
// plain C string would stop, leaving 2 bytes of 3.
constexpr std::pair kFsDoubleHeight{"\x1C\x56\x01"sv, "\x1C\x56\x00"sv};
constexpr std::pair kEscDoubleHeight{"\x1B\x77\x01"sv, "\x1B\x77\x00"sv};
constexpr std::pair kItalic{"\x1B\x34"sv, "\x1B\x35"sv};
constexpr std::pair kOutlineShadow{"\x1B\x71\x03"sv, "\x1B\x71\x00"sv};
constexpr std::string_view kEscReset = "\x1B\x40"sv;
constexpr std::string_view kFsReset = "\x1C\x40"sv;

// Double strike, condensed off, emphasized, double width, NLQ and draft,
// condensed on: the same for every model.
constexpr PrinterCodeSet CodeSet(const ModelCodes& model) {
  // Double width has no off code in the set, because ESC SO widens only the line it is sent in.
  return {.double_strike_on = "\x1B\x47"sv,
          .double_strike_off = "\x1B\x48"sv,
          .condensed_off = "\x12"sv,
          .emphasized_on = "\x1B\x45"sv,
          .emphasized_off = "\x1B\x46"sv,
          .double_width_on = "\x1B\x0E"sv,
          .nlq_on = "\x1B\x78\x01"sv,
          .draft_on = "\x1B\x78\x00"sv,
          .condensed_on = "\x0F"sv,
          .double_height_on = model.double_height.first,
          .double_height_off = model.double_height.second,
          .italic_on = model.italic.first,
          .italic_off = model.italic.second,
          .outline_shadow_on = model.outline_shadow.first,
          .outline_shadow_off = model.outline_shadow.second,
          .printer_reset = model.reset};
}

// clang-format off
constexpr std::array<PrinterModel, 7> kModels = {{
    {"NEC P20",           " NEC P20            ",
     CodeSet({kFsDoubleHeight,  kItalic, kOutlineShadow, kFsReset})},
    {"Epson",             " Epson              ",
     CodeSet({kNone,            kNone,   kNone,          kEscReset})},
    {"Epson LQ-550",      " Epson LQ - 550     ",
     CodeSet({kEscDoubleHeight, kItalic, kNone,          kEscReset})},
    {"Epson LQ 850/1050", " Epson LQ 850/1050  ",
     CodeSet({kFsDoubleHeight,  kItalic, kOutlineShadow, kFsReset})},
    {"Citizen 120-D",     " Citizen 120-D      ",
     CodeSet({kNone,            kItalic, kNone,          kEscReset})},
    {"ATIS VP 1814",      " ATIS VP 1814       ",
     CodeSet({kNone,            kItalic, kNone,          kEscReset})},
    {"Sakata 1200 Plus",  " Sakata 1200 Plus   ",
     CodeSet({kNone,            kNone,   kNone,          kEscReset})},
}};
// clang-format on

}  // namespace

std::span<const PrinterModel> PrinterModels() { return kModels; }

// The match is exact and uses the stored name, not the menu caption: "Epson LQ-550" is found,
// "Epson LQ - 550" is not. An unknown or empty name gives a set without codes.
PrinterCodeSet SelectPrinterCodes(std::string_view model) {
  for (const PrinterModel& m : kModels)
    if (m.stored_name == model) return m.codes;
  return {};
}

// An empty result can mean an unknown style, no style, or one the model lacks, such as "Kur$" on
// the plain "Epson". "Normal$" does send a code, the one that ends condensed print.
std::string_view StyleCode(const PrinterCodeSet& codes,
                           std::string_view style_name) {
  if (style_name == "Fett$") return codes.double_strike_on;
  if (style_name == "Normal$") return codes.condensed_off;
  if (style_name == "DBreit$") return codes.double_width_on;
  if (style_name == "Schmal$") return codes.condensed_on;
  if (style_name == "Kur$") return codes.italic_on;
  if (style_name == "DHoch$") return codes.double_height_on;
  if (style_name == "Schatten$") return codes.emphasized_on;
  if (style_name == "OutSchatt$") return codes.outline_shadow_on;
  return {};
}

// No value means that the file is missing, which PrepareRun in print_labels.cc reports as an
// error. An empty file gives an empty name instead, and printing goes on without codes.
std::optional<std::string> InstalledPrinterModel(const DosFiles& files) {
  if (!files.Exists(kPrinterFile)) return std::nullopt;
  const std::vector<std::string> lines = files.ReadLines(kPrinterFile);
  return lines.empty() ? std::string{} : lines.back();
}

// The name is not checked here, so callers must pass a stored name from the table for
// SelectPrinterCodes to find it again.
void StorePrinterModel(DosFiles& files, std::string_view model) {
  files.WriteAll(kPrinterFile, std::string(model) + "\r\n");
}

}  // namespace ddz
