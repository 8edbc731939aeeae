#include "preview/pdf_output.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>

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
  if (options.skip >= static_cast<int>(cells.size())) {
    error = "--skip " + std::to_string(options.skip) + ": der Bogen " +
            sheet.Name() + " hat nur " + std::to_string(cells.size()) +
            " Felder";
    return -1;
  }
  const std::vector<LabelSlice> labels =
      SliceLabels(*job.pages, job.label_lines);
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
      pdf.Outline({cell.x + options.offset_x * kPointsPerMm,
                   cell.y + options.offset_y * kPointsPerMm, cell.width,
                   cell.height});
    }
  };
  int clipped = 0;
  int open_sheet = -1;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const LabelPlace& place = places[i];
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

}  // namespace

PdfResult WritePdf(std::FILE* file, const PdfJob& job) {
  PdfResult result;
  PdfDocument pdf(file);
  if (job.sheet != nullptr) {
    result.clipped = DrawSheets(pdf, job, result.error);
    if (result.clipped < 0) {
      result.clipped = 0;
      result.status = 2;
      return result;
    }
  } else {
    DrawPlainPages(pdf, job);
  }
  if (!pdf.Finish(result.error) || std::fflush(file) != 0 ||
      std::ferror(file) != 0) {
    if (result.error.empty()) result.error = "Schreibfehler";
    result.status = 1;
  }
  return result;
}

PdfResult WritePdf(const std::string& path, const PdfJob& job) {
  if (path == "-") return WritePdf(stdout, job);
  const fs::path target(path);
  const fs::path directory =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (directory / ".pdf-XXXXXX").string();
  const int fd = mkstemp(temp.data());
  std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    if (fd >= 0) {
      close(fd);
      unlink(temp.c_str());
    }
    return {.error = path + " kann nicht angelegt werden", .status = 1};
  }
  // Readable like any file the user makes (mkstemp makes it private).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  PdfResult result = WritePdf(file, job);
  if (std::fclose(file) != 0 && result.error.empty()) {
    result = {.error = "Schreibfehler in " + path, .status = 1};
  }
  if (result.error.empty() && std::rename(temp.c_str(), path.c_str()) != 0) {
    result = {.error = path + " kann nicht angelegt werden", .status = 1};
  }
  if (!result.error.empty()) unlink(temp.c_str());
  return result;
}

PdfResult PrintPdfWithLp(const PdfJob& job) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    return {.error = "lp kann nicht gestartet werden", .status = 1};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  char lp[] = "lp";
  char* argv[] = {lp, nullptr};
  pid_t pid = -1;
  const int spawned =
      posix_spawnp(&pid, "lp", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    return {.error = spawned == ENOENT ? "lp nicht gefunden (Paket cups-client)"
                                       : "lp kann nicht gestartet werden",
            .status = 1};
  }
  // An lp that ends early makes the write fail, not the preview die.
  std::signal(SIGPIPE, SIG_IGN);
  std::FILE* file = fdopen(fds[1], "wb");
  PdfResult result;
  if (file == nullptr) {
    ::close(fds[1]);
    result = {.error = "lp kann nicht gestartet werden", .status = 1};
  } else {
    result = WritePdf(file, job);
    std::fclose(file);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (result.error.empty() &&
      (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
    result = {.error = "lp hat den Druck nicht angenommen", .status = 1};
  }
  return result;
}

}  // namespace ddz::preview
