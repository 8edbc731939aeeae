/*
 * Turns a printer's status byte into one PrinterState, and that state into the run-time error to
 * raise.
 */
#include "os/printer/printer_status.h"

#include <linux/lp.h>

#include "os/runtime_error.h"

namespace ddz {

PrinterState DecodePrinterStatus(PrinterDeviceKind kind, int status) {
  if ((status & LP_POUTPA) != 0) return PrinterState::kPaperOut;
  if ((status & LP_PSELECD) == 0) return PrinterState::kOffline;
  if ((status & LP_PERRORP) == 0) return PrinterState::kError;
  // Only a parallel port can be busy: 18h (selected, no error) is kBusy for kParallel but kReady
  // for kUsb.
  if (kind == PrinterDeviceKind::kParallel && (status & LP_PBUSY) == 0) {
    return PrinterState::kBusy;
  }
  return PrinterState::kReady;
}

int ErrorNumberOfState(PrinterState state) {
  switch (state) {
    case PrinterState::kReady:
      return 0;
    case PrinterState::kBusy:
      return err::kDeviceTimeout;
    case PrinterState::kPaperOut:
      return err::kOutOfPaper;
    case PrinterState::kOffline:
    case PrinterState::kError:
      return err::kDeviceFault;
  }
  return err::kDeviceFault;
}

}  // namespace ddz
