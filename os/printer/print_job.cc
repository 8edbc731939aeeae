/*
 * Passes one printout's bytes to the port and ends its job through Finish, Stop or, failing both,
 * the destructor.
 */
#include "os/printer/print_job.h"

namespace ddz {

PrintJob::~PrintJob() {
  if (finished_) return;
  try {
    printer_.EndJob();
  } catch (...) {
    // Only reached on the way out after another error.
  }
}

void PrintJob::Write(std::string_view bytes) {
  if (kind_ == Kind::kPrintout && !bytes.empty()) {
    printer_.label_line_open() = false;
  }
  printer_.Write(bytes);
}

void PrintJob::Line(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void PrintJob::Stop() {
  // Set before anything can throw, so that the destructor does not end the job again.
  finished_ = true;
  try {
    printer_.Flush();
  } catch (...) {
    printer_.StopJob();
    throw;
  }
  printer_.StopJob();
}

void PrintJob::Finish() {
  finished_ = true;
  printer_.EndJob();
}

}  // namespace ddz
