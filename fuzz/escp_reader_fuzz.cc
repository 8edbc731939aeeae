// A printer stream, read as the print preview reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "preview/escp_reader.h"

// Parses the whole input as one document, then fetches the line text behind every run of every
// page; the results are dropped, so nothing is compared.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ddz::escp::Document document = ddz::escp::ReadEscp(bytes);
  for (const ddz::escp::Page& page : document.pages) {
    for (const ddz::escp::Run& run : page.runs)
      ddz::escp::LineText(page, run.line);
  }
  return 0;
}
