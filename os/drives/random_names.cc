/*
 * Builds random names from a generator seeded afresh on each call.
 */
#include "os/drives/random_names.h"

#include <random>

namespace ddz {

std::string RandomLetters(int count) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 pick(seed());
  // sizeof counts the closing null and the upper bound is inclusive: 63 - 2 = 61, the last
  // character's index.
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::string letters;
  for (int i = 0; i < count; ++i) letters += kLetters[letter(pick)];
  return letters;
}

}  // namespace ddz
