// dororedidiz-preview: a printout of DOROREDIDIZ as pictures of the paper.
// Reads the ESC/P stream from a file or standard input and writes one PNG
// at true size per page, or one PDF of all pages, or the labels of a label
// job onto the cells of a label sheet.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "preview/escp_reader.h"
#include "preview/glyph_font.h"
#include "preview/host_output.h"
#include "preview/label_templates.h"
#include "preview/options.h"
#include "preview/page_files.h"
#include "preview/page_renderer.h"
#include "preview/pdf_output.h"
#include "preview/printer_state_file.h"

namespace {

using namespace ddz::preview;

constexpr char kProgram[] = "dororedidiz-preview";
// Wrong use (options, sheets, templates): the print job itself is not at
// fault. Failing to write the pages is 1.
constexpr int kUsageError = 2;
constexpr int kWriteError = 1;

// The whole stream of the file (read through the file seam), or of
// standard input for "-"; false when it cannot be opened or a read fails
// (a directory, a device error).
bool ReadInput(const std::string& name, std::string& bytes) {
  if (name != "-") return ReadWholeFile(ddz::PosixHostFs(), name, bytes) == 0;
  std::vector<char> buffer(1 << 16);
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0) {
    bytes.append(buffer.data(), n);
  }
  return std::ferror(stdin) == 0;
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

int Fail(const std::string& message, int status) {
  std::cerr << kProgram << ": " << message << "\n";
  return status;
}

const char* Environment(const char* name) { return std::getenv(name); }

// The templates of the package and the user's file; an exit status when
// there are none to use.
int LoadSheets(const Options& options, std::vector<LabelTemplate>& templates) {
  std::string error;
  if (!LoadTemplates(kTemplateDirectory, options.templates, templates, error)) {
    return Fail(error, kUsageError);
  }
  return 0;
}

int ListSheets(const Options& options) {
  std::vector<LabelTemplate> templates;
  if (const int status = LoadSheets(options, templates)) return status;
  for (const LabelTemplate& sheet : templates) {
    std::cout << DescribeTemplate(sheet) << "\n";
  }
  return 0;
}

int WritePngPages(const Options& options, const ddz::escp::Document& doc) {
  const PageGeometry& geometry = options.geometry;
  GlyphFont font(FindMonospaceFont());
  if (!font.Ok()) {
    return Fail(
        "keine Schrift gefunden (DejaVu Sans Mono, Paket fonts-dejavu-core)",
        kWriteError);
  }
  std::string error;
  PageFiles files(options.output);
  if (!files.Open(error)) return Fail(error, kWriteError);
  PageRenderer renderer(geometry, font);
  PageImage image;
  for (const ddz::escp::Page& page : doc.pages) {
    renderer.Render(page, image);
    const std::string path =
        files.Write(image, geometry.PixelsPerMetre(), error);
    if (path.empty()) return Fail(error, kWriteError);
    std::cout << path << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const OptionEnvironment environment{
      .paper = Environment("DOROREDIDIZ_PAPER"),
      .label_lines = Environment("DOROREDIDIZ_LABEL_LINES")};
  const auto options = ParseOptions(
      std::vector<std::string>(argv + 1, argv + argc), error, environment);
  if (!options) {
    return Fail(error + " (Hilfe: " + kProgram + " --help)", kUsageError);
  }
  if (options->help) {
    std::cout << kUsage;
    return 0;
  }
  if (options->version) {
    std::cout << kProgram << " 2.00a\n";
    return 0;
  }
  if (options->list_sheets) return ListSheets(*options);

  // The sheet is looked up before the job is read: a wrong name is known
  // at once.
  std::vector<LabelTemplate> templates;
  const LabelTemplate* sheet = nullptr;
  if (options->sheet) {
    if (options->pdf.empty() && !options->lp) {
      return Fail("--sheet schreibt ein PDF: --pdf DATEI oder --lp fehlt",
                  kUsageError);
    }
    if (const int status = LoadSheets(*options, templates)) return status;
    sheet = FindTemplate(templates, options->sheet->name);
    if (sheet == nullptr) {
      return Fail("unbekannter Etikettenbogen \"" + options->sheet->name +
                      "\" (die Liste: " + kProgram + " --sheets)",
                  kUsageError);
    }
    if (!options->label_lines && options->input != "-") {
      return Fail(
          "--sheet braucht die Zeilen je Etikett: --label-lines N "
          "(ein Etikettendruck des Programms setzt DOROREDIDIZ_LABEL_LINES)",
          kUsageError);
    }
  }

  if (options->input == "-" && isatty(STDIN_FILENO) == 1) {
    std::cerr << kProgram
              << ": liest den Druckerdatenstrom von der Tastatur (Ende mit "
                 "Strg+D)\n";
  }
  std::string bytes;
  if (!ReadInput(options->input, bytes)) {
    return Fail(options->input + " kann nicht gelesen werden", kWriteError);
  }
  const bool labels = sheet != nullptr && options->label_lines.has_value();
  const PageGeometry& geometry = options->geometry;
  ddz::escp::PaperSetup paper = geometry.Paper();
  // On a sheet the labels are counted down the whole job: no page ends.
  if (labels) paper.lines_per_page = kSheetStreamLines;
  const std::string state_path =
      StateFilePath(options->output, options->lp ? "-" : options->pdf,
                    Environment("XDG_STATE_HOME"), Environment("HOME"));
  ddz::escp::PrinterState state = LoadPrinterState(state_path);
  // A label job's first label starts at the left end of its line: a job
  // that the program starts afresh (after a restart it knows of no open
  // line) must not go on at the column an earlier job left the head in.
  if (labels) state.x = 0;
  const ddz::escp::Document doc = ddz::escp::ReadEscp(bytes, paper, state);
  SavePrinterState(state_path, state);
  ReportSkipped(doc);
  if (doc.pages.empty()) return 0;
  if (sheet != nullptr && !labels) {
    std::cerr << kProgram
              << ": kein Etikettendruck (DOROREDIDIZ_LABEL_LINES fehlt): "
                 "gewöhnliche Seiten statt des Bogens\n";
  }

  if (options->pdf.empty() && !options->lp) {
    return WritePngPages(*options, doc);
  }
  PdfJob job;
  job.pages = &doc.pages;
  job.geometry = geometry;
  if (labels) {
    job.sheet = sheet;
    job.sheet_options = *options->sheet;
    job.label_lines = *options->label_lines;
  }
  const PdfResult result =
      options->lp ? PrintPdfWithLp(job) : WritePdf(options->pdf, job);
  if (!result.error.empty()) return Fail(result.error, result.status);
  if (result.clipped > 0) {
    std::cerr << kProgram << ": " << result.clipped
              << (result.clipped == 1
                      ? " Etikett ragt über sein Feld hinaus und ist "
                        "abgeschnitten\n"
                      : " Etiketten ragen über ihr Feld hinaus und sind "
                        "abgeschnitten\n");
  }
  if (!options->lp && options->pdf != "-") std::cout << options->pdf << "\n";
  return 0;
}
