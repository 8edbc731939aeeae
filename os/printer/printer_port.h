// The first parallel printer as the program sees it: a byte stream, a ready
// state, and print jobs (one command's print run is one job).
#ifndef DDZ_OS_PRINTER_PRINTER_PORT_H_
#define DDZ_OS_PRINTER_PRINTER_PORT_H_

#include <cstddef>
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
  // The user stopped the printout: the job ends at once. What was sent
  // stays sent; the destination is not waited for (a print command drains
  // on its own) and nothing is reported. Never throws.
  virtual void StopJob() = 0;
  // The job about to start prints labels of this many printer lines each;
  // a print command gets them as DOROREDIDIZ_LABEL_LINES. Every job ends
  // without it, so the next job has none unless it is set again.
  virtual void SetLabelLines(int /*lines*/) {}
  // Sends what the port has gathered of the job so far (a port that passes
  // bytes on at once has nothing to send); failures throw as from Write.
  virtual void Flush() {}
  // How many bytes of a job may gather in front of this destination before
  // they go out; asked at the start of a job and after each block sent. 0, for
  // a destination that may keep the program waiting (a printer device): bytes
  // go out as they come, so that the keyboard is looked at between lines
  // however slowly the printer takes them.
  virtual std::size_t GatherLimit() { return 0; }

  // Whether the printer line behind the last unframed label line is still
  // open: no CR LF has been sent behind it yet. It lasts from one label job
  // to the next for the whole run; every other printout ends that line (a
  // PrintJob of kind kPrintout clears it as it sends its first bytes).
  bool& label_line_open() { return label_line_open_; }

 private:
  bool label_line_open_ = false;
};

}  // namespace ddz

#endif  // DDZ_OS_PRINTER_PRINTER_PORT_H_
