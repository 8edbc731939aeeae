// dororedidiz-preview: a printout of DOROREDIDIZ as pictures of the paper.
// Reads the ESC/P stream from a file or standard input and writes one PNG
// at true size per page.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "preview/escp_reader.h"
#include "preview/glyph_font.h"
#include "preview/options.h"
#include "preview/page_files.h"
#include "preview/page_renderer.h"

namespace {

constexpr char kProgram[] = "dororedidiz-preview";

// The whole stream of the file, or of standard input for "-"; false when
// it cannot be opened or a read fails (a directory, a device error).
bool ReadInput(const std::string& name, std::string& bytes) {
  std::FILE* file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<char> buffer(1 << 16);
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
    bytes.append(buffer.data(), n);
  }
  const bool ok = std::ferror(file) == 0;
  if (file != stdin) std::fclose(file);
  return ok;
}

// One line on standard error for all codes the reader skipped.
void ReportSkipped(const ddz::escp::Document& doc) {
  if (doc.skipped.empty()) return;
  std::string list;
  for (const ddz::escp::SkippedCode& code : doc.skipped) {
    if (!list.empty()) list += ", ";
    list += code.name;
    if (code.count > 1) list += " (" + std::to_string(code.count) + "x)";
  }
  const auto total = doc.SkippedTotal();
  std::cerr << kProgram << ": " << total
            << (total == 1 ? " unbekannter Steuercode übersprungen: "
                           : " unbekannte Steuercodes übersprungen: ")
            << list << "\n";
}

int Fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ddz::preview;
  std::string error;
  const auto options =
      ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    return Fail(error + " (Hilfe: " + kProgram + " --help)");
  }
  if (options->help) {
    std::cout << kUsage;
    return 0;
  }
  if (options->version) {
    std::cout << kProgram << " 2.00a\n";
    return 0;
  }

  if (options->input == "-" && isatty(STDIN_FILENO) == 1) {
    std::cerr << kProgram
              << ": liest den Druckerdatenstrom von der Tastatur (Ende mit "
                 "Strg+D)\n";
  }
  std::string bytes;
  if (!ReadInput(options->input, bytes)) {
    return Fail(options->input + " kann nicht gelesen werden");
  }
  const PageGeometry& geometry = options->geometry;
  const ddz::escp::Document doc = ddz::escp::ReadEscp(bytes, geometry.Paper());
  ReportSkipped(doc);
  if (doc.pages.empty()) return 0;

  GlyphFont font(FindMonospaceFont());
  if (!font.Ok()) {
    return Fail(
        "keine Schrift gefunden (DejaVu Sans Mono, Paket fonts-dejavu-core)");
  }
  PageFiles files(options->output);
  if (!files.Open(error)) return Fail(error);
  PageRenderer renderer(geometry, font);
  for (const ddz::escp::Page& page : doc.pages) {
    const std::string path =
        files.Write(renderer.Render(page), geometry.PixelsPerMetre(), error);
    if (path.empty()) return Fail(error);
    std::cout << path << "\n";
  }
  return 0;
}
