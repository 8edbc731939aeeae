// The command line of dororedidiz-preview.
#ifndef DDZ_PREVIEW_OPTIONS_H_
#define DDZ_PREVIEW_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "preview/page_geometry.h"

namespace ddz::preview {

// How a label sheet is filled (--sheet and the options that go with it).
struct SheetOptions {
  std::string name;      // brand and part, e.g. "Avery 7664"
  double offset_x = 0;   // mm to the right
  double offset_y = 0;   // mm down
  bool outline = false;  // draw the cell outlines
  int skip = 0;          // cells of the first sheet left empty
};

struct Options {
  PageGeometry geometry;
  std::string input = "-";  // a file, or "-" for standard input
  std::string output = ".";
  std::string pdf;  // not empty: one PDF to this file ("-": standard output)
  bool lp = false;  // the PDF to the CUPS command lp
  std::optional<SheetOptions> sheet;
  bool list_sheets = false;
  std::string templates;  // a template file of the user's own
  // Printer lines from one label's first line to the next one's.
  std::optional<int> label_lines;
  bool help = false;
  bool version = false;
};

// The settings of the environment the options start from.
struct OptionEnvironment {
  const char* paper = nullptr;        // DOROREDIDIZ_PAPER
  const char* label_lines = nullptr;  // DOROREDIDIZ_LABEL_LINES
};

// The options of the arguments (without the program name); nullopt with a
// German message in `error` when they are wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    std::string& error,
                                    const OptionEnvironment& environment = {});

extern const char kUsage[];

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_OPTIONS_H_
