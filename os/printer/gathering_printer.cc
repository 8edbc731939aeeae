#include "os/printer/gathering_printer.h"

#include <utility>

namespace ddz {

void GatheringPrinter::Write(std::string_view bytes) {
  if (!in_job_) {
    limit_ = destination_.GatherLimit();
    in_job_ = true;
  }
  if (limit_ == 0) {
    destination_.Write(bytes);
    return;
  }
  pending_ += bytes;
  if (pending_.size() >= limit_) {
    Flush();
    // A pipe's room changes as its command reads: the next block's size.
    limit_ = destination_.GatherLimit();
  }
}

void GatheringPrinter::Flush() {
  if (pending_.empty()) return;
  // Taken out before the send, so that after a failure the same bytes are
  // not offered again; the buffer's room is kept for the next block.
  std::string block;
  block.swap(pending_);
  try {
    destination_.Write(block);
  } catch (...) {
    block.clear();
    pending_.swap(block);
    throw;
  }
  block.clear();
  pending_.swap(block);
}

void GatheringPrinter::EndJob() {
  in_job_ = false;
  try {
    Flush();
  } catch (...) {
    try {
      destination_.EndJob();
    } catch (...) {
      // The failure of the send is reported, not a later one.
    }
    throw;
  }
  destination_.EndJob();
}

void GatheringPrinter::StopJob() {
  in_job_ = false;
  try {
    Flush();
  } catch (...) {
    // A stopped printout reports nothing; the job ends all the same.
  }
  destination_.StopJob();
}

}  // namespace ddz
