// Code page 437, the character set of every text the program shows, stores
// and prints. Texts inside the program are CP437 bytes; source literals are
// UTF-8 and become CP437 through the _cp literal.
#ifndef DDZ_OS_CP437_H_
#define DDZ_OS_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace ddz {

// The Unicode character a CP437 code shows as on screen (code 0 is a blank,
// 01h-1Fh and 7Fh are their glyphs).
char32_t Cp437Glyph(std::uint8_t code);

// The CP437 code of a Unicode character, or -1 when CP437 has none.
// Code points below 80h map to themselves.
int Cp437FromCodepoint(char32_t cp);

// UTF-8 to CP437; characters CP437 lacks (and malformed bytes) are dropped.
std::string Utf8ToCp437(std::string_view utf8);

// CP437 to UTF-8 with the screen glyphs (for display and test messages).
std::string Cp437ToUtf8(std::string_view cp437);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

// A text without the blanks at its end (a stored field's fill, say).
std::string WithoutTrailingBlanks(std::string_view text);
// A text without the blanks at either end.
std::string Trimmed(std::string_view text);

// Capitals as the program understands them: only a-z change.
std::string ToUpperAZ(std::string_view text);
char ToUpperAZ(char c);

inline namespace literals {
// "Ändern"_cp is the CP437 text of a UTF-8 source literal.
inline std::string operator""_cp(const char* text, std::size_t length) {
  return Utf8ToCp437(std::string_view(text, length));
}
}  // namespace literals

}  // namespace ddz

#endif  // DDZ_OS_CP437_H_
