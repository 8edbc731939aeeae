// The print preview on a label list of 10 pages (continuous paper): the
// ESC/P reader alone, and the whole print command — finding the font,
// reading, drawing and encoding every page as PNG — which should take well
// under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "preview/escp_reader.h"
#include "preview/glyph_font.h"
#include "preview/page_geometry.h"
#include "preview/page_renderer.h"
#include "preview/png_writer.h"

namespace ddz::preview {
namespace {

constexpr int kPages = 10;
constexpr int kLinesPerPage = 72;

// A label list as the printout sends it: a heading with a double rule, then
// full lines of record fields, page after page.
std::string LabelListStream() {
  std::string bytes = "\r\n\r\n" + std::string(19, ' ') +
                      "Labelliste der Datei  * SPIELE.ETT *\r\n\r\n\r\n"
                      "DiskNr DiskBox   ProgrammName     Version   DiskName"
                      "          Kategorie\r\n" +
                      std::string(80, '\xCD') + "\r\n";
  int record = 1;
  for (int line = 7; line < kPages * kLinesPerPage; ++line, ++record) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "%-5d  %-3d       %-15s  %-6s    %-15s   %-15s\r\n", record,
                  record % 100, "Gr\x81nes Programm", "1.2a", "Spiele-Disk",
                  "Strategie \x84\x94");
    bytes += text;
  }
  return bytes;
}

void BM_ReadLabelList(benchmark::State& state) {
  const std::string bytes = LabelListStream();
  for (auto _ : state) {
    const escp::Document doc = escp::ReadEscp(bytes);
    if (doc.pages.size() != kPages) state.SkipWithError("wrong page count");
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadLabelList)->Unit(benchmark::kMillisecond);

void BM_PreviewTenPageLabelList(benchmark::State& state) {
  const std::string bytes = LabelListStream();
  std::FILE* sink = std::fopen("/dev/null", "wb");
  const PageGeometry geometry;
  for (auto _ : state) {
    GlyphFont font(FindMonospaceFont());
    if (!font.Ok()) {
      state.SkipWithError("no monospace font");
      break;
    }
    PageRenderer renderer(geometry, font);
    const escp::Document doc = escp::ReadEscp(bytes, geometry.Paper());
    for (const escp::Page& page : doc.pages) {
      std::string error;
      if (!WritePng(sink, renderer.Render(page), geometry.PixelsPerMetre(),
                    error)) {
        state.SkipWithError(error.c_str());
      }
    }
  }
  std::fclose(sink);
}
BENCHMARK(BM_PreviewTenPageLabelList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ddz::preview
