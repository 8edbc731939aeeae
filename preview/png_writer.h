// Page images as PNG files: 8-bit grey, black ink on white paper, with the
// resolution recorded (pHYs) so that printing at 100 % gives true size.
#ifndef DDZ_PREVIEW_PNG_WRITER_H_
#define DDZ_PREVIEW_PNG_WRITER_H_

#include <cstdio>
#include <string>

#include "preview/page_image.h"

namespace ddz::preview {

// Writes the image to an open file; false (with a reason in `error`) when
// libpng or the file fails.
bool WritePng(std::FILE* file, const PageImage& image, int pixels_per_metre,
              std::string& error);
// The same PNG file's bytes into `bytes`.
bool EncodePng(const PageImage& image, int pixels_per_metre, std::string& bytes,
               std::string& error);

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PNG_WRITER_H_
