// A printer port in front of another that gathers the bytes of a printout
// and passes them on in large blocks, so that a printout of thousands of
// labels costs a few writes rather than one per printed line. The bytes and
// their order stay the same. Whoever drives it sends what has gathered
// (Flush) before anything that waits for the user or may stop the printout
// on a key, so that the printer has every line sent before that moment.
// How much gathers is the destination's GatherLimit, asked at the start of
// each job and after each block it sent.
#ifndef DDZ_OS_PRINTER_GATHERING_PRINTER_H_
#define DDZ_OS_PRINTER_GATHERING_PRINTER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "os/printer/printer_port.h"

namespace ddz {

class GatheringPrinter : public PrinterPort {
 public:
  explicit GatheringPrinter(PrinterPort& destination)
      : destination_(destination) {}

  bool Ready() override { return destination_.Ready(); }
  void SetLabelLines(int lines) override { destination_.SetLabelLines(lines); }
  void Write(std::string_view bytes) override;
  // The gathered bytes go out first; a failure in sending them still ends
  // the job, and the send's failure is the one thrown.
  void EndJob() override;
  // The gathered bytes go out first (they were printed before the stop);
  // never throws (PrintJob::Stop flushes first, so that a failure in
  // sending them is still reported).
  void StopJob() override;

  // Sends the bytes gathered so far. A failure is thrown as the
  // destination's Write throws it; the bytes it concerned are dropped, as
  // an unbuffered send would have dropped them.
  void Flush() override;
  bool HasGathered() const { return !pending_.empty(); }

 private:
  PrinterPort& destination_;
  std::string pending_;
  bool in_job_ = false;
  std::size_t limit_ = 0;
};

}  // namespace ddz

#endif  // DDZ_OS_PRINTER_GATHERING_PRINTER_H_
