// The first parallel printer as the program sees it: a byte stream, a ready
// state, and print jobs (one command's print run is one job).
#ifndef DDZ_OS_PRINTER_PORT_H_
#define DDZ_OS_PRINTER_PORT_H_

#include <string>
#include <string_view>

namespace ddz {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Whether the printer would take bytes now; never throws.
  virtual bool Ready() = 0;
  // Sends bytes unchanged and in order; failures throw run-time errors
  // (25 device fault, 24 time-out, 27 paper out). Starts a job if none runs.
  virtual void Write(std::string_view bytes) = 0;
  // Ends the current job (closes a pipe, flushes a file); harmless when no
  // job runs.
  virtual void EndJob() = 0;
};

// A printer that keeps what it is sent, for tests and as the capture of a
// headless run.
class CapturedPrinter : public PrinterPort {
 public:
  bool Ready() override { return ready; }
  void Write(std::string_view bytes) override;
  void EndJob() override;

  bool ready = true;
  int fail_with_error = 0;  // not 0: Write throws this run-time error
  int fail_end_with_error = 0;  // not 0: EndJob throws this one
  std::string bytes;
  int jobs_ended = 0;
};

}  // namespace ddz

#endif  // DDZ_OS_PRINTER_PORT_H_
