// What mtools prints: an mdir listing and the messages of failed commands.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "os/drives/mtools_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ddz::ParseMdirListing(bytes);
  ddz::ErrorOfMtoolsMessage(bytes);
  return 0;
}
