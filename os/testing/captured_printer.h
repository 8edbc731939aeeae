// A printer that keeps what it is sent, for tests and benchmarks.
#ifndef DDZ_OS_TESTING_CAPTURED_PRINTER_H_
#define DDZ_OS_TESTING_CAPTURED_PRINTER_H_

#include <string>
#include <string_view>

#include "os/printer/printer_port.h"

namespace ddz {

class CapturedPrinter : public PrinterPort {
 public:
  bool Ready() override { return ready; }
  void Write(std::string_view bytes) override;
  void EndJob() override;
  void StopJob() override { ++jobs_stopped; }
  void SetLabelLines(int lines) override { label_lines = lines; }
  std::size_t GatherLimit() override { return gather_limit; }

  bool ready = true;
  int fail_with_error = 0;      // not 0: Write throws this run-time error
  int fail_end_with_error = 0;  // not 0: EndJob throws this one
  std::string bytes;
  int jobs_ended = 0;
  int jobs_stopped = 0;
  int label_lines = 0;  // the last label height a job was given
  // Bytes that may gather in front of it (0: each write arrives at once).
  std::size_t gather_limit = 0;
};

}  // namespace ddz

#endif  // DDZ_OS_TESTING_CAPTURED_PRINTER_H_
