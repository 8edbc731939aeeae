// A job as one PDF: its pages on the paper, or its labels on the cells of a
// label sheet, written whole to a file (or to standard output).
#ifndef DDZ_PREVIEW_PDF_OUTPUT_H_
#define DDZ_PREVIEW_PDF_OUTPUT_H_

#include <cstdio>
#include <string>
#include <vector>

#include "os/files/host_fs.h"
#include "os/process/process.h"
#include "preview/escp_reader.h"
#include "preview/label_templates.h"
#include "preview/options.h"
#include "preview/page_geometry.h"

namespace ddz::preview {

// The lines of a page when a label job is read for a sheet: the whole job
// is one strip of paper.
inline constexpr int kSheetStreamLines = 1 << 24;

struct PdfJob {
  const std::vector<escp::Page>* pages = nullptr;
  PageGeometry geometry;  // the paper of plain pages
  // With a sheet, its labels of `label_lines` lines go one to a cell.
  const LabelTemplate* sheet = nullptr;
  SheetOptions sheet_options;
  int label_lines = 0;
};

struct PdfResult {
  std::string error;  // empty when the PDF is written
  int status = 0;     // the exit status that goes with the error
  int clipped = 0;    // labels that reach past their cell
};

// "-" writes to standard output; a file appears whole or not at all
// (written through host).
PdfResult WritePdf(const std::string& path, const PdfJob& job,
                   HostFs& host = PosixHostFs());
// Into an open file, which stays open.
PdfResult WritePdf(std::FILE* file, const PdfJob& job);
// To the standard input of the CUPS command lp (found on PATH, run without
// a shell, started through processes); its failure is the job's.
PdfResult PrintPdfWithLp(const PdfJob& job,
                         Processes& processes = HostProcesses());

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PDF_OUTPUT_H_
