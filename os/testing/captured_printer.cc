/*
 * Collects printer output in memory; a set error is thrown before the data is kept.
 */
#include "os/testing/captured_printer.h"

#include "os/printer/printer_port.h"
#include "os/runtime_error.h"

namespace ddz {

void CapturedPrinter::Write(std::string_view data) {
  if (fail_with_error != 0) throw RuntimeError(fail_with_error, "printer");
  bytes.append(data);
}

void CapturedPrinter::EndJob() {
  // Counted before the throw, so failed ends count too.
  ++jobs_ended;
  if (fail_end_with_error != 0) {
    throw RuntimeError(fail_end_with_error, "printer");
  }
}

}  // namespace ddz
