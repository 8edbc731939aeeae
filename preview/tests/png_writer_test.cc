#include "preview/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace ddz::preview {
namespace {

// A page whose ink does not compress, so that its PNG is far larger than
// any stdio buffer and the writes reach the file while libpng works.
PageImage Noise(int width, int height) {
  PageImage image(width, height);
  std::uint32_t state = 12345;
  for (std::uint8_t& cell : image.ink) {
    state = state * 1103515245 + 12345;
    cell = static_cast<std::uint8_t>(state >> 24);
  }
  return image;
}

TEST(PngWriterTest, AFullDiskIsAWriteErrorNotAMemoryShortage) {
  std::FILE* file = std::fopen("/dev/full", "wb");
  if (file == nullptr) GTEST_SKIP() << "no /dev/full here";
  std::string error;
  EXPECT_FALSE(WritePng(file, Noise(600, 600), 7087, error));
  std::fclose(file);
  EXPECT_EQ(error, "Schreibfehler");
}

}  // namespace
}  // namespace ddz::preview
