// One printout sent through the printer channel, from its first byte to the
// end of its job.
#ifndef DDZ_OS_PRINTER_PRINT_JOB_H_
#define DDZ_OS_PRINTER_PRINT_JOB_H_

#include <string_view>

#include "os/printer/printer_port.h"

namespace ddz {

class PrintJob {
 public:
  // A printout of its own (a list, an envelope insert), or one run of label
  // printing, which leaves the last label's line open for the next one.
  enum class Kind { kPrintout, kLabels };

  explicit PrintJob(PrinterPort& printer, Kind kind = Kind::kPrintout)
      : printer_(printer), kind_(kind) {}
  // A job left without Finish (an error is on its way to the handler) is
  // ended quietly: the first failure is the one reported.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void Write(std::string_view bytes);
  // A label job: the print command it starts learns the printer lines from
  // one label's first line to the next one's (before the first Write).
  void SetLabelLines(int lines) { printer_.SetLabelLines(lines); }
  // The text and its CR LF.
  void Line(std::string_view text = {});
  // Ends the job; a failure at its end (a print command that failed, a
  // printer that did not take the last bytes) is thrown like any other.
  void Finish();
  // The user stopped the printout: what the port has gathered goes out (a
  // failure in sending it is thrown), and the job ends at once, without
  // waiting for the destination to take the rest.
  void Stop();

 private:
  PrinterPort& printer_;
  const Kind kind_;
  bool finished_ = false;
};

}  // namespace ddz

#endif  // DDZ_OS_PRINTER_PRINT_JOB_H_
