#include "preview/options.h"

#include <charconv>
#include <cmath>

namespace ddz::preview {
namespace {

// A decimal number with a point or a comma.
std::optional<double> ParseDecimal(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> ParseWhole(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

const char kUsage[] =
    "Aufruf: dororedidiz-preview [OPTIONEN] [DATEI]\n"
    "Zeigt einen Ausdruck von DOROREDIDIZ (Epson ESC/P) als Bilder des "
    "Papiers:\n"
    "liest DATEI (ohne DATEI oder mit \"-\" die Standardeingabe) und "
    "schreibt jede\n"
    "Seite als PNG in Originalgröße: VERZ/page-001.png, page-002.png, ...\n"
    "Jeder Aufruf zählt nach der höchsten vorhandenen Seite weiter.\n"
    "\n"
    "  -o, --output VERZ  Verzeichnis der Seiten (wird angelegt; Vorgabe: .)\n"
    "      --a4           A4-Einzelblätter (8,27 x 11,69 Zoll, 70 Zeilen)\n"
    "      --width ZOLL   Papierbreite in Zoll (Vorgabe 8,5)\n"
    "      --lines N      Zeilen je Seite, 6 je Zoll\n"
    "                     (Vorgabe 72: 12 Zoll Endlospapier)\n"
    "      --dpi N        Auflösung der Bilder (Vorgabe 180)\n"
    "  -h, --help         diese Hilfe\n"
    "      --version      die Version\n"
    "\n"
    "Als Drucker: DOROREDIDIZ_PRINTER='|dororedidiz-preview -o ~/ausdrucke'\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    std::string& error) {
  Options options;
  bool a4 = false;
  std::optional<double> width;
  std::optional<int> lines;
  bool input_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = "Option " + arg + " braucht einen Wert";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "-o" || arg == "--output") {
      const std::string* dir = value();
      if (dir == nullptr) return std::nullopt;
      options.output = *dir;
    } else if (arg == "--a4") {
      a4 = true;
    } else if (arg == "--width") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      const auto inches = ParseDecimal(*text);
      if (!inches || *inches < 1 || *inches > 20) {
        error = "Papierbreite von 1 bis 20 Zoll, nicht " + *text;
        return std::nullopt;
      }
      width = *inches;
    } else if (arg == "--lines") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      const auto given = ParseWhole(*text);
      if (!given || *given < 1 || *given > 200) {
        error = "Zeilen je Seite von 1 bis 200, nicht " + *text;
        return std::nullopt;
      }
      lines = *given;
    } else if (arg == "--dpi") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      const auto dpi = ParseWhole(*text);
      if (!dpi || *dpi < 36 || *dpi > 720) {
        error = "Auflösung von 36 bis 720 dpi, nicht " + *text;
        return std::nullopt;
      }
      options.geometry.dpi = *dpi;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unbekannte Option " + arg;
      return std::nullopt;
    } else if (input_given) {
      error = "nur eine Eingabedatei, nicht auch " + arg;
      return std::nullopt;
    } else {
      options.input = arg;
      input_given = true;
    }
  }
  // A4 sheets are 11.69 in long whatever their lines; continuous paper is as
  // long as its lines.
  PageGeometry& geometry = options.geometry;
  const PageGeometry paper = a4 ? PageGeometry::A4() : PageGeometry{};
  geometry.paper_width = width.value_or(paper.paper_width);
  geometry.lines_per_page = lines.value_or(paper.lines_per_page);
  geometry.paper_height =
      a4 ? paper.paper_height
         : static_cast<double>(geometry.lines_per_page) / escp::kLinesPerInch;
  return options;
}

}  // namespace ddz::preview
