/*
 * Turns the command line and two environment settings into one Options value, or into nullopt with
 * a German message. ParseOptions reads the environment first and then the arguments from left to
 * right, so --a4 and --label-lines replace what the environment set, and a repeated option
 * replaces its earlier value. Settings that depend on each other wait in local variables and are
 * settled after the loop, which lets the options come in any order. The small parsers accept a
 * number only when it is the whole text.
 */
#include "preview/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "os/cp437.h"

namespace ddz::preview {
namespace {

// A decimal number with a point or a comma.
std::optional<double> ParseDecimal(std::string text) {
  // The text is a copy, so it can be changed in place. from_chars knows only the point, whatever
  // the locale: "8,27" becomes 8.27, while "1,234.5" ends up with two points and is refused.
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so the test of ptr refuses "8.5in". It
  // does read "inf" and "nan"; a NaN must not get out, because comparisons with it are false and
  // it would pass the range checks of the callers.
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// "12x" stops short of the end and 99999999999 does not fit an int, so both give nullopt. A minus
// sign is read, which leaves negative numbers to the caller's lower bound.
std::optional<int> ParseWhole(const std::string& text) {
  if (text.empty() || text[0] == '+') return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// "3,5" or "3.5,-1": two decimal numbers with a comma between them (and
// decimal commas written as points then).
std::optional<std::pair<double, double>> ParsePair(const std::string& text) {
  const std::size_t comma = text.find(',');
  // With a second comma it is unclear which one separates the numbers, so "3,5,1" is refused;
  // decimals in a pair need the point.
  if (comma == std::string::npos ||
      text.find(',', comma + 1) != std::string::npos) {
    return std::nullopt;
  }
  const auto x = ParseDecimal(text.substr(0, comma));
  const auto y = ParseDecimal(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

// A whole number from `low` to `high`; nullopt with "WHAT von LOW bis HIGH
// UNIT, nicht TEXT" in `error` otherwise.
std::optional<int> WholeIn(const std::string& text, int low, int high,
                           const std::string& what, const std::string& unit,
                           std::string& error) {
  const auto value = ParseWhole(text);
  if (!value || *value < low || *value > high) {
    // `unit` brings its own leading space, as in "--skip von 0 bis 10000 Felder, nicht -1".
    // `error` stays untouched when the number is good.
    error = what + " von " + std::to_string(low) + " bis " +
            std::to_string(high) + unit + ", nicht " + text;
    return std::nullopt;
  }
  return value;
}

// The environment variable and --label-lines both come through here and so keep the same limits;
// `what` tells the user which of them was wrong.
std::optional<int> ParseLabelLines(const std::string& text,
                                   const std::string& what,
                                   std::string& error) {
  return WholeIn(text, 1, 1000, what + ": Zeilen je Etikett", "", error);
}

}  // namespace

// A const array at namespace scope is local to its source file by default; the extern declaration
// in the header makes this one visible to others. The defaults named in the text repeat those of
// Options and PageGeometry and must change with them.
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
    "      --pdf DATEI    alle Seiten als ein PDF (\"-\": Standardausgabe)\n"
    "      --lp           das PDF mit lp drucken (CUPS; nichts bei leerem "
    "Auftrag)\n"
    "      --a4           A4-Einzelblätter (8,27 x 11,69 Zoll, 70 Zeilen)\n"
    "      --width ZOLL   Papierbreite in Zoll (Vorgabe 8,5)\n"
    "      --lines N      Zeilen je Seite, 6 je Zoll\n"
    "                     (Vorgabe 72: 12 Zoll Endlospapier)\n"
    "      --dpi N        Auflösung der Bilder (Vorgabe 180)\n"
    "\n"
    "Etikettenbogen (gLabels-Vorlagen, Paket glabels-data):\n"
    "      --sheet NAME   je Etikett ein Feld des Bogens, z. B. \"Avery "
    "7664\"\n"
    "      --sheets       die Bogen mit rechteckigen Etiketten auflisten\n"
    "      --templates DATEI  eine eigene Vorlagendatei dazu\n"
    "      --label-lines N  Druckerzeilen von einem Etikett zum nächsten\n"
    "                     (Vorgabe: DOROREDIDIZ_LABEL_LINES, vom Programm "
    "gesetzt)\n"
    "      --offset X,Y   alles um X mm nach rechts, Y mm nach unten\n"
    "      --outline      die Umrisse der Felder zeichnen (Probedruck)\n"
    "      --skip N       die ersten N Felder frei lassen\n"
    "\n"
    "  -h, --help         diese Hilfe\n"
    "      --version      die Version\n"
    "\n"
    "Umgebungsvariablen:\n"
    "  DOROREDIDIZ_PAPER        a4 oder letter: Einzelblätter statt "
    "Endlospapier\n"
    "  DOROREDIDIZ_LABEL_LINES  Zeilen je Etikett eines Etikettendrucks\n"
    "\n"
    "Als Drucker: DOROREDIDIZ_PRINTER='|dororedidiz-preview -o ~/ausdrucke'\n"
    "Auf einen Bogen: DOROREDIDIZ_PRINTER='|dororedidiz-preview --lp "
    "--sheet \"Avery 7664\"'\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args,
                                    std::string& error,
                                    const OptionEnvironment& environment) {
  Options options;
  // Has a value only for single sheets. That decides after the loop whether the paper height is
  // fixed or follows from the lines.
  std::optional<PageGeometry> sheets;
  // An empty variable counts as unset. A wrong one ends the parse before the first argument is
  // read.
  if (environment.paper != nullptr && *environment.paper != '\0') {
    const std::string paper = ToUpperAZ(std::string_view(environment.paper));
    if (paper == "A4") {
      sheets = PageGeometry::A4();
    } else if (paper == "LETTER") {
      sheets = PageGeometry::Letter();
    } else {
      error = std::string("DOROREDIDIZ_PAPER: a4 oder letter, nicht ") +
              environment.paper;
      return std::nullopt;
    }
  }
  if (environment.label_lines != nullptr && *environment.label_lines != '\0') {
    options.label_lines = ParseLabelLines(environment.label_lines,
                                          "DOROREDIDIZ_LABEL_LINES", error);
    if (!options.label_lines) return std::nullopt;
  }
  std::optional<double> width;
  std::optional<int> lines;
  // options.input is "-" from the start, so it cannot tell whether a file was named.
  bool input_given = false;
  SheetOptions sheet;
  bool sheet_given = false;
  bool sheet_details = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like, so "--offset -3,2" and "--pdf -" work.
    // Moving `i` on keeps the loop from reading the value as an option; `arg` still refers to the
    // option itself and can be used in messages afterwards.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = "Option " + arg + " braucht einen Wert";
        return nullptr;
      }
      return &args[++i];
    };
    // The loop goes on after --help and --version, so a wrong argument behind them still gives
    // nullopt.
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "-o" || arg == "--output") {
      const std::string* dir = value();
      if (dir == nullptr) return std::nullopt;
      options.output = *dir;
    } else if (arg == "--pdf") {
      const std::string* file = value();
      if (file == nullptr) return std::nullopt;
      // An empty options.pdf means that no PDF was asked for, so an empty name cannot be stored as
      // a file.
      if (file->empty()) {
        error = "--pdf braucht einen Dateinamen";
        return std::nullopt;
      }
      options.pdf = *file;
    } else if (arg == "--lp") {
      options.lp = true;
    } else if (arg == "--a4") {
      sheets = PageGeometry::A4();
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
      lines = WholeIn(*text, 1, 200, "Zeilen je Seite", "", error);
      if (!lines) return std::nullopt;
    } else if (arg == "--dpi") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      const auto dpi = WholeIn(*text, 36, 720, "Auflösung", " dpi", error);
      if (!dpi) return std::nullopt;
      options.geometry.dpi = *dpi;
    } else if (arg == "--sheet") {
      const std::string* name = value();
      if (name == nullptr) return std::nullopt;
      sheet.name = *name;
      sheet_given = true;
    } else if (arg == "--sheets") {
      options.list_sheets = true;
    } else if (arg == "--templates") {
      const std::string* file = value();
      if (file == nullptr) return std::nullopt;
      options.templates = *file;
    } else if (arg == "--label-lines") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      options.label_lines = ParseLabelLines(*text, arg, error);
      if (!options.label_lines) return std::nullopt;
    } else if (arg == "--offset") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      const auto offset = ParsePair(*text);
      if (!offset || std::abs(offset->first) > 100 ||
          std::abs(offset->second) > 100) {
        error = "--offset X,Y in mm (je -100 bis 100), nicht " + *text;
        return std::nullopt;
      }
      sheet.offset_x = offset->first;
      sheet.offset_y = offset->second;
      sheet_details = true;
    } else if (arg == "--outline") {
      sheet.outline = true;
      sheet_details = true;
    } else if (arg == "--skip") {
      const std::string* text = value();
      if (text == nullptr) return std::nullopt;
      const auto skip = WholeIn(*text, 0, 10000, arg, " Felder", error);
      if (!skip) return std::nullopt;
      sheet.skip = *skip;
      // A lone "-" is not an option but standard input, and falls through to the input file.
      sheet_details = true;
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
  // Checked only now because --sheet may follow its details: "--skip 3 --sheet NAME" is valid.
  if (sheet_details && !sheet_given) {
    error = "--offset, --outline und --skip gelten nur mit --sheet";
    return std::nullopt;
  }
  if (sheet_given) options.sheet = sheet;
  if (options.lp && !options.pdf.empty()) {
    error = "--lp oder --pdf, nicht beides";
    return std::nullopt;
  }
  // Single sheets are as long as they are whatever their lines, and the
  // lines must fit on them; continuous paper is as long as its lines.
  PageGeometry& geometry = options.geometry;
  // Only width, height and lines are taken over from the paper. Its dpi is left out, since
  // options.geometry already holds the default or the value of --dpi.
  const PageGeometry paper = sheets.value_or(PageGeometry{});
  geometry.paper_width = width.value_or(paper.paper_width);
  geometry.lines_per_page = lines.value_or(paper.lines_per_page);
  if (sheets) {
    geometry.paper_height = paper.paper_height;
    if (geometry.lines_per_page > paper.lines_per_page) {
      error = "auf ein Blatt passen höchstens " +
              std::to_string(paper.lines_per_page) + " Zeilen, nicht " +
              std::to_string(geometry.lines_per_page);
      return std::nullopt;
    }
  } else {
    // The division is done in double and keeps fractions: at 6 lines to the inch, 72 lines make 12
    // inches and 70 about 11.67.
    geometry.paper_height =
        static_cast<double>(geometry.lines_per_page) / escp::kLinesPerInch;
  }
  return options;
}

}  // namespace ddz::preview
