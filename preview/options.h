// The command line of dororedidiz-preview.
#ifndef DDZ_PREVIEW_OPTIONS_H_
#define DDZ_PREVIEW_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "preview/page_geometry.h"

namespace ddz::preview {

struct Options {
  PageGeometry geometry;
  std::string input = "-";  // a file, or "-" for standard input
  std::string output = ".";
  bool help = false;
  bool version = false;
};

// The options of the arguments (without the program name); nullopt with a
// German message in `error` when they are wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    std::string& error);

extern const char kUsage[];

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_OPTIONS_H_
