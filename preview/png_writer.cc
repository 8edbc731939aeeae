#include "preview/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace ddz::preview {
namespace {

struct PngFailure {
  std::jmp_buf jump;
  const char* message = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  failure->message = message;
  std::longjmp(failure->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The libpng calls alone: nothing here needs destroying when libpng jumps
// back out of them.
// set_output gives libpng where the bytes go.
bool WriteRows(png_structp png, png_infop info,
               void (*set_output)(png_structp, void*), void* output,
               const PageImage& image, png_bytepp rows, int pixels_per_metre,
               PngFailure& failure) {
  if (setjmp(failure.jump) != 0) return false;
  set_output(png, output);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, static_cast<png_uint_32>(pixels_per_metre),
               static_cast<png_uint_32>(pixels_per_metre),
               PNG_RESOLUTION_METER);
  // Pages are mostly bare paper: no filtering and fast compression keep
  // them small and quick enough for a print command.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  // Paper is white: libpng turns the ink into grey levels row by row, so
  // the page needs no second buffer.
  png_set_invert_mono(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

void ToFile(png_structp png, void* file) {
  png_init_io(png, static_cast<std::FILE*>(file));
}

void AppendBytes(png_structp png, png_bytep data, std::size_t length) {
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    // No exception may pass through libpng's C frames.
    png_error(png, "kein Speicher");
  }
}

void FlushNothing(png_structp) {}

void ToString(png_structp png, void* bytes) {
  png_set_write_fn(png, bytes, AppendBytes, FlushNothing);
}

// The image encoded to output by way of set_output; false with the reason
// in `error` (libpng's, or "Schreibfehler" when failed_output says the
// output failed).
bool Encode(void (*set_output)(png_structp, void*), void* output,
            const std::function<bool()>& failed_output, const PageImage& image,
            int pixels_per_metre, std::string& error) {
  // libpng takes the rows as writable but only reads them: its
  // transformations work on a row copy of its own.
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  auto* ink = const_cast<png_bytep>(image.ink.data());
  for (int y = 0; y < image.height; ++y) {
    rows[static_cast<std::size_t>(y)] =
        ink + static_cast<std::size_t>(y) * image.width;
  }
  PngFailure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure,
                                            OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool set_up = info != nullptr;
  const bool ok = set_up && WriteRows(png, info, set_output, output, image,
                                      rows.data(), pixels_per_metre, failure);
  // The reason is taken before libpng's memory (which may hold the message)
  // is freed.
  if (!set_up) {
    error = "kein Speicher für libpng";
  } else if (!ok) {
    error = failed_output() ? "Schreibfehler" : failure.message;
  }
  if (png != nullptr) png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace

bool WritePng(std::FILE* file, const PageImage& image, int pixels_per_metre,
              std::string& error) {
  bool ok = Encode(
      ToFile, file, [file] { return std::ferror(file) != 0; }, image,
      pixels_per_metre, error);
  if (ok && std::fflush(file) != 0) {
    ok = false;
    error = "Schreibfehler";
  }
  return ok;
}

bool EncodePng(const PageImage& image, int pixels_per_metre, std::string& bytes,
               std::string& error) {
  bytes.clear();
  return Encode(
      ToString, &bytes, [] { return false; }, image, pixels_per_metre, error);
}

}  // namespace ddz::preview
