// Character glyphs from a monospace outline font through FreeType, scaled to
// the printer's character cell and cached.
#ifndef DDZ_PREVIEW_GLYPH_FONT_H_
#define DDZ_PREVIEW_GLYPH_FONT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "os/files/host_fs.h"

namespace ddz::preview {

// A rendered glyph: coverage 0 to 255, placed relative to the pen position
// on the baseline (left to the right, top upwards).
struct GlyphBitmap {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;

  std::uint8_t At(int x, int y) const {
    return coverage[static_cast<std::size_t>(y) * width + x];
  }
};

// A character cell in pixels: the glyph's advance fills its width, the
// font's ascender and descender its height.
struct CellSize {
  int width_64 = 0;   // in 1/64 pixel
  int height_64 = 0;  // in 1/64 pixel
  bool italic = false;

  auto operator<=>(const CellSize&) const = default;
};

// The path of the DejaVu Sans Mono font file as fontconfig finds it (or of
// the monospace font fontconfig offers in its place); empty when there is
// none.
std::string FindMonospaceFont();

class GlyphFont {
 public:
  // Opens the font file; Ok() tells whether that worked.
  explicit GlyphFont(const std::string& path, HostFs& host = PosixHostFs());
  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  bool Ok() const;
  // The glyph of a Unicode character in a cell; an empty bitmap when the
  // font has none.
  const GlyphBitmap& Glyph(char32_t character, const CellSize& cell);
  // Where the baseline lies below the top of a cell, in pixels.
  int Baseline(const CellSize& cell) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  std::map<std::tuple<CellSize, char32_t>, GlyphBitmap> cache_;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_GLYPH_FONT_H_
