// What the status byte of a printer device says. Parallel printers (/dev/lp*)
// and USB printers (/dev/usb/lp*) both answer the LPGETSTATUS request with
// one byte: paper out 20h, selected 10h, no error 08h (active low error
// line); a parallel port adds "not busy" in bit 7 (80h). A USB printer has
// no busy bit: the driver queues what it is sent.
#ifndef DDZ_OS_PRINTER_PRINTER_STATUS_H_
#define DDZ_OS_PRINTER_PRINTER_STATUS_H_

namespace ddz {

enum class PrinterDeviceKind { kParallel, kUsb };

enum class PrinterState { kReady, kBusy, kPaperOut, kOffline, kError };

// Paper out wins over off-line, off-line over an error, an error over busy.
PrinterState DecodePrinterStatus(PrinterDeviceKind kind, int status);

// The run-time error of a printer that stays in this state while bytes are
// to be sent: paper out 27, off-line or an error 25 (device fault), busy 24
// (time-out, once the waiting time has passed); 0 when ready.
int ErrorNumberOfState(PrinterState state);

}  // namespace ddz

#endif  // DDZ_OS_PRINTER_PRINTER_STATUS_H_
