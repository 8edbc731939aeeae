/*
 * Cuts a printer stream into lines and tokens and compares two streams for the tests. ReadEscP
 * takes the line ends itself and leaves the rest to NextToken, which removes one token from the
 * front of the view at each call until nothing is left. StreamIs decides on the raw bytes alone;
 * the tokens serve to find and show the place where two streams part.
 */
#include "support/escp_reader.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "os/cp437.h"

namespace ddz {
namespace {

// The views are built with the sv suffix because some codes end in a zero byte: "\x1B\x78\x00"sv
// has three bytes, while a view made from the plain literal would stop after two.
struct NamedCode {
  std::string_view bytes;
  std::string_view name;
};

using namespace std::string_view_literals;

// Codes of two or three bytes; ESC "D" (tab stops) is read apart.
constexpr NamedCode kCodes[] = {
    {"\x1B\x47"sv, "DoubleStrikeOn"},
    {"\x1B\x48"sv, "DoubleStrikeOff"},
    {"\x1B\x45"sv, "EmphasizedOn"},
    {"\x1B\x46"sv, "EmphasizedOff"},
    {"\x1B\x0E"sv, "DoubleWidthOn"},
    {"\x1B\x34"sv, "ItalicOn"},
    {"\x1B\x35"sv, "ItalicOff"},
    {"\x1B\x40"sv, "Reset ESC @"},
    {"\x1C\x40"sv, "Reset FS @"},
    {"\x1B\x78\x01"sv, "NLQ"},
    {"\x1B\x78\x00"sv, "Draft"},
    {"\x1B\x77\x01"sv, "DoubleHeightOn ESC w"},
    {"\x1B\x77\x00"sv, "DoubleHeightOff ESC w"},
    {"\x1C\x56\x01"sv, "DoubleHeightOn FS V"},
    {"\x1C\x56\x00"sv, "DoubleHeightOff FS V"},
    {"\x1B\x71\x03"sv, "OutlineShadowOn"},
    {"\x1B\x71\x00"sv, "OutlineShadowOff"},
    {"\x12"sv, "CondensedOff"},
    {"\x0F"sv, "CondensedOn"},
    {"\x14"sv, "DC4"},
    {"\x09"sv, "HT"},
};

// Bytes from 0x80 up count as text too, as code page 437 has letters and frame characters there.
bool IsText(unsigned char c) { return c >= 0x20 && c != 0x7F; }

std::string Hex(unsigned char c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X", c);
  return buffer;
}

// The token at the start of rest; rest moves behind it.
EscPToken NextToken(std::string_view& rest) {
  // The bytes are copied before the view moves on. Callers build shown from rest as well, which
  // works because arguments are evaluated before the call changes it.
  const auto take = [&rest](std::size_t n, std::string shown) {
    EscPToken token{std::string(rest.substr(0, n)), std::move(shown)};
    rest.remove_prefix(n);
    return token;
  };
  if (IsText(static_cast<unsigned char>(rest[0]))) {
    std::size_t n = 0;
    while (n < rest.size() && IsText(static_cast<unsigned char>(rest[n]))) ++n;
    return take(n, "\"" + Cp437ToUtf8(rest.substr(0, n)) + "\"");
  }
  if (rest.starts_with("\x1B\x44")) {
    // The list of tab stops has no fixed length and ends at a zero byte: 1B 44 08 10 00 becomes
    // [TabStops 8 16]. Without that zero the ESC is shown as [1B] and the D begins a piece of
    // text.
    const std::size_t end = rest.find('\0', 2);
    if (end != std::string_view::npos) {
      std::string shown = "[TabStops";
      for (std::size_t i = 2; i < end; ++i)
        shown += " " + std::to_string(static_cast<unsigned char>(rest[i]));
      return take(end + 1, shown + "]");
    }
  }
  // No code in the table is the beginning of another, so the order does not matter; a longer code
  // that starts with a listed one would have to stand before it.
  for (const NamedCode& code : kCodes)
    if (rest.starts_with(code.bytes))
      return take(code.bytes.size(), "[" + std::string(code.name) + "]");
  return take(1, "[" + Hex(static_cast<unsigned char>(rest[0])) + "]");
}

}  // namespace

std::vector<EscPLine> ReadEscP(std::string_view bytes) {
  std::vector<EscPLine> lines(1);
  while (!bytes.empty()) {
    // Tested only between tokens, so the values 13 and 10 inside a list of tab stops do not end
    // the line. A CR or LF on its own becomes [0D] or [0A].
    if (bytes.starts_with("\r\n")) {
      bytes.remove_prefix(2);
      lines.emplace_back();
      continue;
    }
    lines.back().push_back(NextToken(bytes));
  }
  return lines;
}

std::string ShowEscPLine(const EscPLine& line) {
  std::string shown;
  for (const EscPToken& token : line) shown += token.shown;
  return shown;
}

std::vector<std::string> ShowEscP(std::string_view bytes) {
  std::vector<std::string> shown;
  for (const EscPLine& line : ReadEscP(bytes))
    shown.push_back(ShowEscPLine(line));
  return shown;
}

::testing::AssertionResult StreamIs(std::string_view actual,
                                    std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::vector<EscPLine> a = ReadEscP(actual);
  const std::vector<EscPLine> e = ReadEscP(expected);
  std::ostringstream message;
  message << "the streams differ (" << a.size() << " lines printed, "
          << e.size() << " expected)\n";
  const std::size_t lines = std::max(a.size(), e.size());
  for (std::size_t i = 0; i < lines; ++i) {
    // Takes the place of a line that one stream lacks, so that the longer stream is read to its
    // end.
    const EscPLine none;
    const EscPLine& al = i < a.size() ? a[i] : none;
    const EscPLine& el = i < e.size() ? e[i] : none;
    std::size_t t = 0;
    while (t < al.size() && t < el.size() && al[t].bytes == el[t].bytes) ++t;
    if (t == al.size() && t == el.size() && i < a.size() && i < e.size())
      continue;
    message << "first difference in line " << i + 1 << ", token " << t + 1
            << ": " << (t < al.size() ? al[t].shown : "(nothing)")
            << " printed, " << (t < el.size() ? el[t].shown : "(nothing)")
            << " expected\n  printed:  " << ShowEscPLine(al)
            << "\n  expected: " << ShowEscPLine(el);
    break;
  }
  return ::testing::AssertionFailure() << message.str();
}

}  // namespace ddz
