/*
 * Turns typed decimal text into numbers and singles back into text through from_chars and
 * to_chars, which ignore the locale, so the decimal sign is the point both ways.
 */
#include "labels/label_numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace ddz {

double ReadNumber(std::string_view text) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') {
    negative = text[pos] == '-';
    ++pos;
  }
  // Only digits and one point reach from_chars, which would otherwise accept an exponent: "1e5"
  // reads as 1 and "1.2.3" as 1.2.
  std::string number;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  double value = 0;
  const std::string digits = "0" + number;  // "." alone reads as 0
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return negative ? -value : value;
}

std::string FormatSingle(float value) {
  if (value == 0) return " 0";  // also the negative zero
  std::array<char, 32> buffer{};
  std::string text;
  // 10.4 gives "1e+01", then "10", then "10.4", which reads back equal and ends the loop at
  // precision 3. If nothing matches, the seven-digit text stays.
  for (int precision = 1; precision <= 7; ++precision) {
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                   value, std::chars_format::general, precision)
                         .ptr;
    text.assign(buffer.data(), end);
    float back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (back == value) break;
  }
  // Few significant digits of a whole number ("1e+01" for 10) are still
  // written out in full below seven digits.
  if (text.find('e') != std::string::npos && std::fabs(value) >= 1 &&
      std::fabs(value) < 1e7F) {
    // An exponent here means the value is whole, so no decimals are lost: 1200 leaves the loop as
    // "1.2e+03" and is rewritten as "1200".
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                   value, std::chars_format::fixed, 0)
                         .ptr;
    text.assign(buffer.data(), end);
  }
  return std::signbit(value) ? text : " " + text;
}

}  // namespace ddz
