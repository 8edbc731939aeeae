#include "labels/printer_codes.h"

#include <array>
#include <vector>

namespace ddz {
namespace {

using namespace std::string_view_literals;

// The models differ only in double height, italics, outline and reset.
// clang-format off
constexpr std::array<PrinterModel, 7> kModels = {{
    {"NEC P20", " NEC P20            ",
     {"\x1B\x47"sv, "\x1B\x48"sv, "\x12"sv, "\x1B\x45"sv, "\x1B\x46"sv,
      "\x1B\x0E"sv, "\x1B\x78\x01"sv, "\x1B\x78\x00"sv, "\x0F"sv,
      "\x1C\x56\x01"sv, "\x1C\x56\x00"sv, "\x1B\x34"sv, "\x1B\x35"sv,
      "\x1B\x71\x03"sv, "\x1B\x71\x00"sv, "\x1C\x40"sv}},
    {"Epson", " Epson              ",
     {"\x1B\x47"sv, "\x1B\x48"sv, "\x12"sv, "\x1B\x45"sv, "\x1B\x46"sv,
      "\x1B\x0E"sv, "\x1B\x78\x01"sv, "\x1B\x78\x00"sv, "\x0F"sv,
      ""sv, ""sv, ""sv, ""sv,
      ""sv, ""sv, "\x1B\x40"sv}},
    {"Epson LQ-550", " Epson LQ - 550     ",
     {"\x1B\x47"sv, "\x1B\x48"sv, "\x12"sv, "\x1B\x45"sv, "\x1B\x46"sv,
      "\x1B\x0E"sv, "\x1B\x78\x01"sv, "\x1B\x78\x00"sv, "\x0F"sv,
      "\x1B\x77\x01"sv, "\x1B\x77\x00"sv, "\x1B\x34"sv, "\x1B\x35"sv,
      ""sv, ""sv, "\x1B\x40"sv}},
    {"Epson LQ 850/1050", " Epson LQ 850/1050  ",
     {"\x1B\x47"sv, "\x1B\x48"sv, "\x12"sv, "\x1B\x45"sv, "\x1B\x46"sv,
      "\x1B\x0E"sv, "\x1B\x78\x01"sv, "\x1B\x78\x00"sv, "\x0F"sv,
      "\x1C\x56\x01"sv, "\x1C\x56\x00"sv, "\x1B\x34"sv, "\x1B\x35"sv,
      "\x1B\x71\x03"sv, "\x1B\x71\x00"sv, "\x1C\x40"sv}},
    {"Citizen 120-D", " Citizen 120-D      ",
     {"\x1B\x47"sv, "\x1B\x48"sv, "\x12"sv, "\x1B\x45"sv, "\x1B\x46"sv,
      "\x1B\x0E"sv, "\x1B\x78\x01"sv, "\x1B\x78\x00"sv, "\x0F"sv,
      ""sv, ""sv, "\x1B\x34"sv, "\x1B\x35"sv,
      ""sv, ""sv, "\x1B\x40"sv}},
    {"ATIS VP 1814", " ATIS VP 1814       ",
     {"\x1B\x47"sv, "\x1B\x48"sv, "\x12"sv, "\x1B\x45"sv, "\x1B\x46"sv,
      "\x1B\x0E"sv, "\x1B\x78\x01"sv, "\x1B\x78\x00"sv, "\x0F"sv,
      ""sv, ""sv, "\x1B\x34"sv, "\x1B\x35"sv,
      ""sv, ""sv, "\x1B\x40"sv}},
    {"Sakata 1200 Plus", " Sakata 1200 Plus   ",
     {"\x1B\x47"sv, "\x1B\x48"sv, "\x12"sv, "\x1B\x45"sv, "\x1B\x46"sv,
      "\x1B\x0E"sv, "\x1B\x78\x01"sv, "\x1B\x78\x00"sv, "\x0F"sv,
      ""sv, ""sv, ""sv, ""sv,
      ""sv, ""sv, "\x1B\x40"sv}},
}};
// clang-format on

}  // namespace

std::span<const PrinterModel> PrinterModels() { return kModels; }

PrinterCodeSet SelectPrinterCodes(std::string_view model) {
  for (const PrinterModel& m : kModels)
    if (m.stored_name == model) return m.codes;
  return {};
}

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

std::optional<std::string> InstalledPrinterModel(const DosFiles& files) {
  if (!files.Exists(kPrinterFile)) return std::nullopt;
  const std::vector<std::string> lines = files.ReadLines(kPrinterFile);
  return lines.empty() ? std::string{} : lines.back();
}

void StorePrinterModel(DosFiles& files, std::string_view model) {
  files.WriteAll(kPrinterFile, std::string(model) + "\r\n");
}

}  // namespace ddz
