// The dot-matrix printer models label printing knows, the control strings
// of each, and the installed model kept in "PRNST.INI".
#ifndef DDZ_LABELS_PRINTER_CODES_H_
#define DDZ_LABELS_PRINTER_CODES_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "labels/definition_files.h"
#include "os/files/dos_files.h"

namespace ddz {

// The sixteen control strings of one printer model; an empty string is
// sent as nothing.
struct PrinterCodeSet {
  std::string_view double_strike_on;
  std::string_view double_strike_off;
  std::string_view condensed_off;
  std::string_view emphasized_on;
  std::string_view emphasized_off;
  std::string_view double_width_on;
  std::string_view nlq_on;
  std::string_view draft_on;
  std::string_view condensed_on;
  std::string_view double_height_on;
  std::string_view double_height_off;
  std::string_view italic_on;
  std::string_view italic_off;
  std::string_view outline_shadow_on;
  std::string_view outline_shadow_off;
  std::string_view printer_reset;

  bool operator==(const PrinterCodeSet&) const = default;
};

struct PrinterModel {
  std::string_view stored_name;  // as written to the printer file
  std::string_view list_entry;   // as the installation list shows it
  PrinterCodeSet codes;
};

// The seven models in the order of the installation list.
std::span<const PrinterModel> PrinterModels();

// The code set of the model stored under this name; a name that is none of
// the seven gives a set of empty strings.
PrinterCodeSet SelectPrinterCodes(std::string_view model);

// The control string a text style name of the print defaults ("Fett$",
// "DBreit$", ...) selects; any other name selects nothing.
std::string_view StyleCode(const PrinterCodeSet& codes,
                           std::string_view style_name);

// The installed model: the last line of the printer file ("" for an empty
// file), or nothing when there is no printer file.
std::optional<std::string> InstalledPrinterModel(const DosFiles& files);

// The printer file written anew with the model as its only line.
void StorePrinterModel(DosFiles& files, std::string_view model);

}  // namespace ddz

#endif  // DDZ_LABELS_PRINTER_CODES_H_
