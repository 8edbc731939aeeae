/*
 * Locates a monospace font file, loads it into memory and renders its characters as coverage
 * bitmaps stretched to a given cell. The constructor ends either with an open face and its metrics
 * or with a null face, and that null is what Ok() tests. Without a face Baseline() gives 0 and
 * Glyph() an empty bitmap. Glyph() sets the size and slant of the one shared face anew on each
 * cache miss, so nothing may rely on settings from an earlier call.
 */
#include "preview/glyph_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "preview/host_output.h"

namespace ddz::preview {

std::string FindMonospaceFont() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return {};
  std::string path;
  FcPattern* pattern =
      FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  if (pattern != nullptr) {
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    // FcFontMatch expects a pattern to which the configuration's rules and then the defaults have
    // been applied.
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match != nullptr &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to match, so it is copied before match is destroyed.
      path = reinterpret_cast<const char*>(file);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return path;
}

struct GlyphFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string bytes;  // the font file, which the face reads from
  // Font units of the advance, the ascender and the whole line.
  double advance = 0;
  double ascender = 0;
  double line = 0;

  ~Face() {
    // The face goes first: FT_Done_FreeType also frees the library's faces. The bytes outlive
    // both, as members are destroyed after this body.
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

GlyphFont::GlyphFont(const std::string& path, HostFs& host) : face_(new Face) {
  if (FT_Init_FreeType(&face_->library) != 0) return;
  if (path.empty() || ReadWholeFile(host, path, face_->bytes) != 0 ||
      FT_New_Memory_Face(
          face_->library, reinterpret_cast<const FT_Byte*>(face_->bytes.data()),
          static_cast<FT_Long>(face_->bytes.size()), 0, &face_->face) != 0) {
    face_->face = nullptr;
    return;
  }
  FT_Face face = face_->face;
  face_->ascender = face->ascender;
  // The descender is negative below the baseline: 1900 - (-500) gives a line of 2400.
  face_->line = face->ascender - face->descender;
  face_->advance = face->max_advance_width;
  // Unscaled loading gives the advance in font units, like the other metrics; the maximum advance
  // is only the fallback.
  if (FT_Load_Char(face, 'M', FT_LOAD_NO_SCALE) == 0) {
    face_->advance = static_cast<double>(face->glyph->advance.x);
  }
  // Both values are divisors later, so a font without them counts as not opened.
  if (face_->advance <= 0 || face_->line <= 0) {
    FT_Done_Face(face);
    face_->face = nullptr;
  }
}

GlyphFont::~GlyphFont() = default;

bool GlyphFont::Ok() const { return face_->face != nullptr; }

int GlyphFont::Baseline(const CellSize& cell) const {
  if (!Ok()) return 0;
  return static_cast<int>(
      std::lround(cell.height_64 / 64.0 * face_->ascender / face_->line));
}

const GlyphBitmap& GlyphFont::Glyph(char32_t character, const CellSize& cell) {
  const auto key = std::make_tuple(cell, character);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  // The entry is made before rendering, so a failure is cached as an empty glyph and not tried
  // again. Map references survive later insertions.
  GlyphBitmap& glyph = cache_[key];
  if (!Ok()) return glyph;

  FT_Face face = face_->face;
  const double em = face->units_per_EM;
  // The em square that makes the advance fill the cell's width and the
  // ascender and descender its height.
  const auto em_width =
      static_cast<FT_F26Dot6>(std::lround(cell.width_64 * em / face_->advance));
  const auto em_height =
      static_cast<FT_F26Dot6>(std::lround(cell.height_64 * em / face_->line));
  if (em_width <= 0 || em_height <= 0 ||
      FT_Set_Char_Size(face, em_width, em_height, 72, 72) != 0) {
    return glyph;
  }
  // Italics as the printer slants them: about 12 degrees to the right.
  FT_Matrix slant = {0x10000, cell.italic ? 0x3800 : 0, 0, 0x10000};
  FT_Set_Transform(face, &slant, nullptr);
  const FT_UInt index = FT_Get_Char_Index(face, character);
  // Index 0 is the font's missing-glyph shape, which is not drawn.
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return glyph;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  for (int y = 0; y < glyph.rows; ++y) {
    // Rows in the FreeType bitmap may be padded to the pitch, while coverage is packed to the
    // width.
    const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
    std::copy(
        row, row + glyph.width,
        glyph.coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph.width);
  }
  return glyph;
}

}  // namespace ddz::preview
