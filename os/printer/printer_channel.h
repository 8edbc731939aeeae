// The printer channel: where the program's printouts go on this machine.
// The environment variable DOROREDIDIZ_PRINTER names the destination:
//
//   /dev/usb/lp0, /dev/lp0   a printer device (USB or parallel port), whose
//                            status byte tells whether it is ready
//   any other path           a file the printouts are appended to (a named
//                            pipe or another device is written as it is)
//   |command                 a pipe to a command run by /bin/sh -c, started
//                            when a printout starts and closed when it ends
//                            (for instance "|lp -d QUEUE -o raw")
//
// Without the variable the printouts are appended to "LPT1.PRN" in the
// working directory. One printout is one job: the destination is opened by
// its first byte and closed by EndJob. Bytes go out unchanged; nothing is
// added to the stream.
#ifndef DDZ_OS_PRINTER_PRINTER_CHANNEL_H_
#define DDZ_OS_PRINTER_PRINTER_CHANNEL_H_

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/files/host_fs.h"
#include "os/printer/printer_port.h"
#include "os/process/process.h"
#include "os/settings.h"

namespace ddz {

// How long a destination may take no bytes before sending fails with a
// time-out (error 24).
inline constexpr std::chrono::milliseconds kPrinterTimeout{30000};

// A printer device or a file, by path. A file (a capture file) is written
// through host; a job that fails leaves it as it was before the job.
class PathPrinter : public PrinterPort {
 public:
  explicit PathPrinter(std::filesystem::path path,
                       std::chrono::milliseconds timeout = kPrinterTimeout,
                       HostFs& host = PosixHostFs());
  ~PathPrinter() override;
  PathPrinter(const PathPrinter&) = delete;
  PathPrinter& operator=(const PathPrinter&) = delete;

  // A device: its status byte says ready (a device without status: it can
  // be opened). A file: it can be opened for appending, or created.
  bool Ready() override;
  void Write(std::string_view bytes) override;
  void EndJob() override;
  void StopJob() override;
  // A file takes any amount at once; a device or a named pipe may not.
  std::size_t GatherLimit() override;

 private:
  enum class Kind { kMissingDevice, kFile, kParallel, kUsb, kStream };
  Kind KindNow() const;
  int OpenFor(Kind kind) const;
  // Appends bytes to the job's file; a failure cuts the file back to its
  // length before the job and throws.
  void AppendToFile(std::string_view bytes);
  // The state a status device reports through fd; ready for every other
  // kind of destination.
  int StalledError(Kind kind, int fd) const;

  std::filesystem::path path_;
  std::chrono::milliseconds timeout_;
  HostFs* host_;
  Kind job_kind_ = Kind::kFile;
  int fd_ = -1;
  std::uintmax_t job_start_ = 0;  // a file's length when the job began
};

// The directories a command name is looked for in when PATH is not set.
inline constexpr char kDefaultCommandPath[] = "/usr/bin:/bin";

// A pipe to a command run through /bin/sh -c, started through processes;
// its output is discarded.
class PipePrinter : public PrinterPort {
 public:
  // search_path: the program's PATH, which the shell looks the command up
  // in.
  explicit PipePrinter(std::string command,
                       std::chrono::milliseconds timeout = kPrinterTimeout,
                       std::string search_path = kDefaultCommandPath,
                       Processes& processes = HostProcesses());
  ~PipePrinter() override;
  PipePrinter(const PipePrinter&) = delete;
  PipePrinter& operator=(const PipePrinter&) = delete;

  // /bin/sh can be run and the command's first word is a shell built-in or
  // an executable file (a path, or a name found on PATH).
  bool Ready() override;
  void Write(std::string_view bytes) override;
  // Closes the pipe and waits (up to the time-out) for the command to end;
  // a command that fails is a device fault (25). One still running then is
  // a time-out (24): it is stopped, with the processes it started.
  void EndJob() override;
  // Closes the pipe; the command is collected by a later Ready or EndJob.
  void StopJob() override { Abandon(); }
  void SetLabelLines(int lines) override { label_lines_ = lines; }
  // A print command (a spooler) takes bytes as fast as they come, but one
  // that reads slowly holds the program for a block. A block is what the
  // pipe still has room for (less a margin), from 4 KB to 32 KB: a command
  // that keeps up gets few large writes, one that falls behind (a full
  // pipe) holds the program for no more than a 4 KB block.
  std::size_t GatherLimit() override;

 private:
  void Start();
  void Abandon();
  // Ends a command that overran the time-out (SIGTERM to its process
  // group, SIGKILL a second later).
  void StopCommand(std::unique_ptr<PipedProcess> command);
  void ReapFinished();

  std::string command_;
  std::chrono::milliseconds timeout_;
  std::string search_path_;
  Processes* processes_;
  std::unique_ptr<PipedProcess> running_;  // the job's command
  // Commands of earlier jobs not yet collected.
  std::vector<std::unique_ptr<PipedProcess>> still_running_;
  int label_lines_ = 0;
};

// The variable a print command of a label job finds its label height in.
inline constexpr char kLabelLinesVariable[] = "DOROREDIDIZ_LABEL_LINES";

// The first word of a shell command line that names what is run (variable
// assignments before it skipped, quotes removed); "" when there is none.
std::string CommandWord(std::string_view command);

// "|command" is a pipe (its command looked up in search_path), anything
// else a path (relative ones from work_dir), an empty setting the file
// "LPT1.PRN" in work_dir.
std::unique_ptr<PrinterPort> OpenPrinter(
    std::string_view setting, const std::filesystem::path& work_dir,
    std::chrono::milliseconds timeout = kPrinterTimeout,
    std::string_view search_path = kDefaultCommandPath);
// OpenPrinter with the settings' DOROREDIDIZ_PRINTER and PATH.
std::unique_ptr<PrinterPort> OpenPrinter(const Settings& settings,
                                         const std::filesystem::path& work_dir);

}  // namespace ddz

#endif  // DDZ_OS_PRINTER_PRINTER_CHANNEL_H_
