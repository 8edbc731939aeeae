// The print preview on a label list of 10 pages (continuous paper): the
// ESC/P reader alone, and the whole print command — finding the font,
// reading, drawing and encoding every page as PNG — which should take well
// under a second.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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

// libpng alone on grey pixels of a page, with the settings the preview
// uses: the bound of what encoding a page can cost.
void EncodeWithLibpng(std::FILE* sink, const std::vector<png_byte>& grey,
                      int width, int height) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return;
  }
  png_init_io(png, sink);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, grey.data() + static_cast<std::size_t>(y) * width);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

// The whole preview of a page (reading, drawing, encoding) next to libpng
// alone encoding the same pixels, both timed in the same run; "ratio" is
// the preview's time over libpng's (the goal: at most 1.2).
void BM_PreviewAgainstLibpng(benchmark::State& state) {
  const std::string bytes = LabelListStream();
  std::FILE* sink = std::fopen("/dev/null", "wb");
  const PageGeometry geometry;
  GlyphFont font(FindMonospaceFont());
  if (!font.Ok()) {
    state.SkipWithError("no monospace font");
    std::fclose(sink);
    return;
  }
  // The pixels libpng gets: the preview's pages as grey levels.
  std::vector<std::vector<png_byte>> greys;
  {
    PageRenderer renderer(geometry, font);
    for (const escp::Page& page :
         escp::ReadEscp(bytes, geometry.Paper()).pages) {
      const PageImage image = renderer.Render(page);
      std::vector<png_byte>& grey = greys.emplace_back(image.ink.size());
      for (std::size_t i = 0; i < grey.size(); ++i) {
        grey[i] = static_cast<png_byte>(255 - image.ink[i]);
      }
    }
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration preview{};
  Clock::duration libpng{};
  PageRenderer renderer(geometry, font);
  PageImage image;
  for (auto _ : state) {
    const auto start = Clock::now();
    const escp::Document doc = escp::ReadEscp(bytes, geometry.Paper());
    for (const escp::Page& page : doc.pages) {
      renderer.Render(page, image);
      std::string error;
      if (!WritePng(sink, image, geometry.PixelsPerMetre(), error)) {
        state.SkipWithError(error.c_str());
      }
    }
    const auto middle = Clock::now();
    for (const std::vector<png_byte>& grey : greys) {
      EncodeWithLibpng(sink, grey, geometry.WidthPixels(),
                       geometry.HeightPixels());
    }
    libpng += Clock::now() - middle;
    preview += middle - start;
  }
  std::fclose(sink);
  const double pages =
      static_cast<double>(state.iterations()) * static_cast<double>(kPages);
  const double preview_s = std::chrono::duration<double>(preview).count();
  const double libpng_s = std::chrono::duration<double>(libpng).count();
  if (preview_s > 0 && libpng_s > 0) {
    state.counters["preview_pages_per_s"] = pages / preview_s;
    state.counters["libpng_pages_per_s"] = pages / libpng_s;
    state.counters["ratio"] = preview_s / libpng_s;
  }
}
BENCHMARK(BM_PreviewAgainstLibpng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ddz::preview
