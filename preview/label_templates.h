// Label sheets as the gLabels template files describe them (the files of
// the glabels-data package, or one of the user's own in their format):
// read with libxml2, rectangular labels only, lengths in points.
#ifndef DDZ_PREVIEW_LABEL_TEMPLATES_H_
#define DDZ_PREVIEW_LABEL_TEMPLATES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/files/host_fs.h"

namespace ddz::preview {

// Where the package keeps its template files.
inline constexpr char kTemplateDirectory[] =
    "/usr/share/libglabels-3.0/templates";
inline constexpr char kTemplatePackage[] = "glabels-data";

// nx × ny labels, the first with its top-left corner at (x0, y0), the
// others dx and dy apart.
struct TemplateLayout {
  int nx = 1;
  int ny = 1;
  double x0 = 0;
  double y0 = 0;
  double dx = 0;
  double dy = 0;

  bool operator==(const TemplateLayout&) const = default;
};

struct LabelTemplate {
  std::string brand;
  std::string part;
  std::string description;
  std::string paper;  // the paper's name: "A4", "US-Letter", "Other"
  double page_width = 0;
  double page_height = 0;
  double label_width = 0;
  double label_height = 0;
  double margin = 0;  // where the text starts, in from the label's corner
  std::vector<TemplateLayout> layouts;

  std::string Name() const { return brand + " " + part; }
};

struct PaperSize {
  std::string id;
  double width = 0;
  double height = 0;
};

// A length as the files write it: a number with mm, cm, in or pt behind it,
// or points without a unit.
std::optional<double> ParseLength(std::string_view text);

// The paper sizes the templates name; those of a paper-sizes.xml file are
// added to the usual ones when the file is there.
std::vector<PaperSize> PaperSizes(const std::string& paper_sizes_file,
                                  HostFs& host = PosixHostFs());

// The rectangular templates of one file added to `templates` (a template
// that names another of the same brand as its equivalent is a copy of it
// under its own part number); false with a reason in `error` when the file
// cannot be read or is not a template file.
bool ReadTemplateFile(const std::string& path,
                      const std::vector<PaperSize>& papers,
                      std::vector<LabelTemplate>& templates, std::string& error,
                      HostFs& host = PosixHostFs());

// The package's templates (when the directory exists) and the user's file
// (when one is named); false with a German reason in `error` when the
// user's file cannot be read, or when there is neither that nor the
// package (the reason then names the package to install).
bool LoadTemplates(const std::string& directory, const std::string& user_file,
                   std::vector<LabelTemplate>& templates, std::string& error,
                   HostFs& host = PosixHostFs());

// The template named "brand part", letter case aside; nullptr when there is
// none.
const LabelTemplate* FindTemplate(const std::vector<LabelTemplate>& templates,
                                  std::string_view name);

// One line of the list of templates: brand and part, page size, label size,
// columns × rows, description.
std::string DescribeTemplate(const LabelTemplate& label);

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_LABEL_TEMPLATES_H_
