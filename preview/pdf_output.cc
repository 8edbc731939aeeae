/*
 * Builds a job's PDF whole in memory, from plain pages or from labels placed on sheet cells, then
 * passes the bytes to an open stream, a replaced file or the standard input of lp. MakePdf comes
 * first on each of these paths, and nothing is sent on unless it leaves the error string empty.
 * Sizes in inches and millimetres are turned into points on the way to PdfDocument.
 */
#include "preview/pdf_output.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "preview/host_output.h"
#include "preview/pdf_document.h"
#include "preview/sheet_layout.h"

extern char** environ;

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

void DrawPlainPages(PdfDocument& pdf, const PdfJob& job) {
  const PageGeometry& paper = job.geometry;
  for (const escp::Page& page : *job.pages) {
    pdf.BeginPage(paper.paper_width * kPointsPerInch,
                  paper.paper_height * kPointsPerInch);
    pdf.Draw({.page = &page,
              .first_line = 0,
              .end_line = paper.lines_per_page,
              .left = paper.LeftMargin() * kPointsPerInch,
              .top = 0});
  }
}

// The labels on their cells, sheet after sheet; the number of labels
// clipped, or -1 with `error` set when the sheet cannot take them.
int DrawSheets(PdfDocument& pdf, const PdfJob& job, std::string& error) {
  const LabelTemplate& sheet = *job.sheet;
  const std::vector<PointBox> cells = SheetCells(sheet);
  const SheetOptions& options = job.sheet_options;
  // Checked before a page is begun. With 24 cells a skip of 23 still leaves the last one, while 24
  // is refused.
  if (options.skip >= static_cast<int>(cells.size())) {
    error = "--skip " + std::to_string(options.skip) + ": der Bogen " +
            sheet.Name() + " hat nur " + std::to_string(cells.size()) +
            " Felder";
    return -1;
  }
  const std::vector<LabelSlice> labels =
      SliceLabels(*job.pages, job.label_lines);
  // Kept in the order of labels, because places[i] is later drawn with the lines of labels[i].
  std::vector<LabelExtent> extents;
  for (const LabelSlice& label : labels) extents.push_back(ExtentOf(label));
  const std::vector<LabelPlace> places =
      LayOutSheet(sheet, extents,
                  {.skip = options.skip,
                   .offset_x = options.offset_x * kPointsPerMm,
                   .offset_y = options.offset_y * kPointsPerMm});
  auto begin_sheet = [&]() {
    pdf.BeginPage(sheet.page_width, sheet.page_height);
    if (!options.outline) return;
    for (const PointBox& cell : cells) {
      // Shifted by the same offsets that LayOutSheet gets, so the frames move with the labels.
      pdf.Outline({cell.x + options.offset_x * kPointsPerMm,
                   cell.y + options.offset_y * kPointsPerMm, cell.width,
                   cell.height});
    }
  };
  int clipped = 0;
  int open_sheet = -1;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const LabelPlace& place = places[i];
    // Starting from -1, a first label on sheet 0 begins one page; going from sheet 0 to 2 begins
    // two, leaving sheet 1 without labels. Sheet numbers must not fall along places, since a
    // finished page cannot be drawn on again.
    for (; open_sheet < place.sheet; ++open_sheet) begin_sheet();
    pdf.Draw({.page = labels[i].page,
              .first_line = labels[i].first_line,
              .end_line = labels[i].end_line,
              .left = place.text_left,
              .top = place.text_top},
             &place.cell);
    if (place.clipped) ++clipped;
  }
  return clipped;
}

// The job's PDF into out; the error and its status when the job cannot be
// laid out.
PdfResult MakePdf(const PdfJob& job, std::string& out) {
  PdfResult result;
  PdfDocument pdf(out);
  if (job.sheet != nullptr) {
    result.clipped = DrawSheets(pdf, job, result.error);
    // The -1 is only a signal and is put back to 0, so callers see a real count. Destroying pdf
    // can still append to out, which must therefore outlive it and holds nothing usable after an
    // error.
    if (result.clipped < 0) {
      result.clipped = 0;
      result.status = 2;
      return result;
    }
  } else {
    DrawPlainPages(pdf, job);
  }
  if (!pdf.Finish(result.error)) {
    // Callers test the error string and not the status, so a failure must not leave it empty.
    if (result.error.empty()) result.error = "Schreibfehler";
    result.status = 1;
  }
  return result;
}

// Writes all bytes into the pipe to lp, waiting whenever it is full: 0 or
// the errno of the failure.
int SendToPipe(PipedProcess& lp, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t done = 0;
    const int error = lp.Write(bytes, done);
    if (error == EINTR) continue;
    // A full pipe and a write that took nothing both wait for room and then try again. An hour
    // without room is no failure, it just leads to another try.
    if (error == EAGAIN || error == EWOULDBLOCK || (error == 0 && done == 0)) {
      short revents = 0;
      if (lp.PollWritable(std::chrono::hours(1), revents) < 0 &&
          errno != EINTR) {
        return errno;
      }
      continue;
    }
    if (error != 0) return error;
    // A write may take only part: of 100000 bytes with 65536 taken, the last 34464 go round again.
    bytes.remove_prefix(done);
  }
  return 0;
}

std::vector<std::string> ThisEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    environment.emplace_back(*entry);
  return environment;
}

}  // namespace

PdfResult WritePdf(std::FILE* file, const PdfJob& job) {
  std::string bytes;
  PdfResult result = MakePdf(job, bytes);
  if (!result.error.empty()) return result;
  // fwrite may only fill the stream's buffer, so a full disk can first show at the flush. The
  // caller keeps the file open, so no close here would report it.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fflush(file) != 0 || std::ferror(file) != 0) {
    result.error = "Schreibfehler";
    result.status = 1;
  }
  return result;
}

PdfResult WritePdf(const std::string& path, const PdfJob& job, HostFs& host) {
  if (path == "-") return WritePdf(stdout, job);
  std::string bytes;
  PdfResult result = MakePdf(job, bytes);
  if (!result.error.empty()) return result;
  // Readable like any file the user makes.
  const Written replaced = ReplaceFile(host, path, ".pdf-", 0666, bytes);
  // The result of MakePdf goes back as it is, with its count of clipped labels.
  if (replaced.error == 0) return result;
  result.status = 1;
  result.error = replaced.failed == Written::Step::kWrite
                     ? "Schreibfehler in " + path
                     : path + " kann nicht angelegt werden";
  return result;
}

PdfResult PrintPdfWithLp(const PdfJob& job, Processes& processes) {
  // Nothing goes to the printer for a job that cannot be laid out.
  std::string bytes;
  PdfResult result = MakePdf(job, bytes);
  if (!result.error.empty()) return result;
  std::unique_ptr<PipedProcess> lp;
  const int started =
      processes.StartPiped({"lp"}, ThisEnvironment(), /*quiet=*/false,
                           /*own_group=*/false, lp);
  if (started != 0) {
    return {.error = started == ENOENT ? "lp nicht gefunden (Paket cups-client)"
                                       : "lp kann nicht gestartet werden",
            .status = 1};
  }
  // An lp that ends early makes the write fail, not the preview die.
  std::signal(SIGPIPE, SIG_IGN);
  // A failed write does not return here: lp is running and still has to be given its end of input
  // and waited for.
  if (SendToPipe(*lp, bytes) != 0) {
    result = {.error = "Schreibfehler", .status = 1};
  }
  // lp reads its input to the end, so waiting before this close could last forever.
  lp->CloseInput();
  int exit_code = 0;
  while (!lp->WaitForEnd(std::chrono::hours(1), exit_code)) {
  }
  // A write error is kept over lp's exit status, as it came first.
  if (result.error.empty() && exit_code != 0) {
    result = {.error = "lp hat den Druck nicht angenommen", .status = 1};
  }
  return result;
}

}  // namespace ddz::preview
