// The program's numbered run-time errors. Operations return no error codes:
// a failing file, device or index operation throws one of these, and the
// one error handler shows it and resumes at the main screen.
#ifndef DDZ_OS_RUNTIME_ERROR_H_
#define DDZ_OS_RUNTIME_ERROR_H_

#include <stdexcept>
#include <string>

namespace ddz {

namespace err {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace err

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number, const std::string& detail = {});
  int number() const { return number_; }

 private:
  int number_;
};

// The run-time error for an errno value of a failed file or device call.
int ErrorNumberFromErrno(int errno_value);
[[noreturn]] void ThrowErrno(int errno_value, const std::string& detail = {});

// Ends the program from anywhere (the quit dialog); main restores the
// terminal and exits with the code.
struct ProgramExit {
  int code = 0;
  // The terminal has gone (its window was closed, the line hung up): nobody
  // can see or type any more, and the run ends as Quit ends it.
  bool terminal_lost = false;
};

// The exit code of a run whose terminal hung up: 128 + SIGHUP, as a shell
// reports a program that the hang-up ended.
inline constexpr int kHangUpExitCode = 129;

}  // namespace ddz

#endif  // DDZ_OS_RUNTIME_ERROR_H_
