/*
 * Converts text between CP437 bytes and Unicode, and offers small text helpers that work on such
 * bytes. Cp437Glyph reads the two glyph arrays directly; the way back goes through a hash map
 * built from the same arrays, so both directions agree on the codes they share. Utf8ToCp437
 * decodes one code point at a time and looks it up, while Cp437ToUtf8 chains Cp437Glyph and
 * AppendUtf8. Code 0 does not survive a round trip: it shows as a blank and returns as 20h.
 */
#include "os/cp437.h"

#include <array>
#include <unordered_map>

namespace ddz {
namespace {

// clang-format off
// Glyphs of codes 00h-1Fh (code 0 shows as a blank), one CP437 row a line.
constexpr char32_t kLow[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

// Codes 80h-FFh.
constexpr char32_t kHigh[128] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};
// clang-format on

const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  // Built on the first call and kept for the whole run: it is never deleted, so no destructor
  // order at exit can pull it away.
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, std::uint8_t>;
    // Code 0 is left out because its glyph is the blank, which belongs to 20h.
    for (int i = 1; i < 32; ++i) (*map)[kLow[i]] = static_cast<std::uint8_t>(i);
    (*map)[U'⌂'] = 0x7F;
    for (int i = 0; i < 128; ++i) {
      (*map)[kHigh[i]] = static_cast<std::uint8_t>(0x80 + i);
    }
    (*map)[U'β'] = 0xE1;  // the usual stand-in for ß
    (*map)[U'Ω'] = 0xEA;
    return map;
  }();
  return *table;
}

}  // namespace

char32_t Cp437Glyph(std::uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 0x7F) return U'⌂';
  if (code < 0x80) return code;
  return kHigh[code - 0x80];
}

int Cp437FromCodepoint(char32_t cp) {
  // Control codes thus stay as they are: U+0007 gives 7, and the bullet glyph gives 7 too, by way
  // of the table.
  if (cp < 0x80) return static_cast<int>(cp);
  const auto& table = ReverseTable();
  auto it = table.find(cp);
  return it == table.end() ? -1 : it->second;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For ü, U+00FC, this gives C3h and the next line BCh.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  // Enough for the whole output, as a code point takes at least one byte and yields at most one.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    auto byte = static_cast<unsigned char>(utf8[i++]);
    char32_t cp = byte;
    std::size_t extra = 0;
    if (byte >= 0xF0 && byte < 0xF8) {
      cp = byte & 0x07;
      extra = 3;
    } else if (byte >= 0xE0) {
      cp = byte & 0x0F;
      extra = 2;
    } else if (byte >= 0xC0) {
      cp = byte & 0x1F;
      extra = 1;
    } else if (byte >= 0x80) {
      continue;  // a stray continuation byte
    }
    bool whole = true;
    for (std::size_t k = 0; k < extra; ++k) {
      if (i >= utf8.size() ||
          (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
        // The byte that broke the sequence is not consumed, so C3h 41h loses the C3h and keeps the
        // A.
        whole = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    }
    if (!whole) continue;
    int code = Cp437FromCodepoint(cp);
    if (code >= 0) out += static_cast<char>(code);
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char c : cp437)
    AppendUtf8(out, Cp437Glyph(static_cast<std::uint8_t>(c)));
  return out;
}

// Umlauts and other codes above 7Fh stay unchanged, and no locale is consulted.
char ToUpperAZ(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string ToUpperAZ(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpperAZ(c);
  return out;
}

std::string WithoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{}
                                                    : text.substr(0, last + 1));
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // Must be tested before the subtraction below: for a text of blanks alone both searches find
  // nothing.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace ddz
