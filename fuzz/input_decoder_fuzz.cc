// The bytes a terminal sends, arriving in pieces as reads deliver them:
// the first byte of the input sets the piece length, and every few pieces
// the wait for the rest of a sequence runs out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "os/terminal/input_decoder.h"
#include "os/terminal/key_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  ddz::InputDecoder decoder(ddz::KeyTable::Builtin());
  int pieces = 0;
  for (std::size_t pos = 0; pos < bytes.size(); pos += piece) {
    decoder.Feed(bytes.substr(pos, std::min(piece, bytes.size() - pos)));
    if (++pieces % 3 == 0 && decoder.PendingTimeoutMs() >= 0) decoder.Flush();
    decoder.TakeEvents();
  }
  decoder.Flush();
  decoder.TakeEvents();
  return 0;
}
