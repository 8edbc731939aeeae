/*
 * Turns gLabels XML files into a list of label sheets and looks sheets up or describes them by
 * name. LoadTemplates gathers the paper sizes first, because ReadTemplate resolves paper names
 * with them, then reads the package's files in sorted order and the user's file last. FindTemplate
 * searches from the back, so this order decides which of two equal names wins. An unusable
 * template or layout is dropped on its own and does not fail its file. All lengths become points
 * as they are read, and strings are copied out, so nothing refers to the XML document afterwards.
 */
#include "preview/label_templates.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "os/cp437.h"
#include "preview/host_output.h"
#include "preview/point_box.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

// The type is checked first because child lists also hold the text and comments between elements.
bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// An attribute's text; nullopt when the element has none.
std::optional<std::string> Attribute(xmlNode* node, const char* name) {
  // xmlGetProp returns an allocated copy, which has to be released with xmlFree once the text is
  // taken over.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// A missing attribute and an unreadable length give the same nullopt; callers put 0 in its place
// or skip the entry.
std::optional<double> LengthAttribute(xmlNode* node, const char* name) {
  const auto text = Attribute(node, name);
  if (!text) return std::nullopt;
  return ParseLength(*text);
}

struct XmlDocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Parses without touching the network and without libxml2's own messages
// on standard error: the caller says what went wrong.
XmlDoc Parse(HostFs& host, const std::string& path, std::string& error) {
  std::string bytes;
  // xmlReadMemory takes the size as an int, so a larger file is refused before the cast below.
  if (ReadWholeFile(host, path, bytes) != 0 ||
      bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "Vorlagendatei " + path + " kann nicht gelesen werden";
    return nullptr;
  }
  // libxml2 keeps its last error between calls; clearing it ensures that a line number reported
  // below belongs to this file.
  xmlResetLastError();
  XmlDoc doc(xmlReadMemory(
      bytes.data(), static_cast<int>(bytes.size()), path.c_str(), nullptr,
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr) {
    const xmlError* last = xmlGetLastError();
    error = "Vorlagendatei " + path +
            (last != nullptr && last->line > 0
                 ? " ist fehlerhaft (Zeile " + std::to_string(last->line) + ")"
                 : " kann nicht gelesen werden");
  }
  return doc;
}

// A template of a rectangular label; nullopt for other shapes and for
// templates that lack a size.
std::optional<LabelTemplate> ReadTemplate(
    xmlNode* node, const std::vector<PaperSize>& papers) {
  LabelTemplate label;
  label.brand = Attribute(node, "brand").value_or("");
  label.part = Attribute(node, "part").value_or("");
  label.description =
      Attribute(node, "_description")
          .value_or(Attribute(node, "description").value_or(""));
  label.paper = Attribute(node, "size").value_or("");
  // Name() is made of both parts and is what FindTemplate compares, so a template lacking either
  // is dropped.
  if (label.brand.empty() || label.part.empty()) return std::nullopt;
  const auto paper =
      std::find_if(papers.begin(), papers.end(),
                   [&](const PaperSize& p) { return p.id == label.paper; });
  // A known paper name takes precedence over the element's own width and height, which serve for
  // names not in the list.
  if (paper != papers.end()) {
    label.page_width = paper->width;
    label.page_height = paper->height;
  } else {
    label.page_width = LengthAttribute(node, "width").value_or(0);
    label.page_height = LengthAttribute(node, "height").value_or(0);
  }
  if (label.page_width <= 0 || label.page_height <= 0) return std::nullopt;
  xmlNode* shape = nullptr;
  // The first child whose name starts with "Label-" settles the shape; if it is not a rectangle,
  // the template is rejected without looking further.
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE &&
        xmlStrncmp(child->name, reinterpret_cast<const xmlChar*>("Label-"),
                   6) == 0) {
      shape = child;
      break;
    }
  }
  if (shape == nullptr || !Named(shape, "Label-rectangle")) return std::nullopt;
  label.label_width = LengthAttribute(shape, "width").value_or(0);
  label.label_height = LengthAttribute(shape, "height").value_or(0);
  if (label.label_width <= 0 || label.label_height <= 0) return std::nullopt;
  for (xmlNode* child = shape->children; child != nullptr;
       child = child->next) {
    if (Named(child, "Markup-margin")) {
      // A missing, unreadable or negative margin becomes 0; if there are several, the last one
      // counts.
      label.margin = std::max(0.0, LengthAttribute(child, "size").value_or(0));
    } else if (Named(child, "Layout")) {
      TemplateLayout layout;
      const auto nx = Attribute(child, "nx");
      const auto ny = Attribute(child, "ny");
      // A missing count means 1, but text that is no number becomes 0 in atoi and fails the range
      // check below.
      layout.nx = nx ? std::atoi(nx->c_str()) : 1;
      layout.ny = ny ? std::atoi(ny->c_str()) : 1;
      layout.x0 = LengthAttribute(child, "x0").value_or(0);
      layout.y0 = LengthAttribute(child, "y0").value_or(0);
      layout.dx = LengthAttribute(child, "dx").value_or(0);
      layout.dy = LengthAttribute(child, "dy").value_or(0);
      // Only this layout is skipped; the template survives as long as one layout is left.
      if (layout.nx < 1 || layout.ny < 1 || layout.nx > 1000 ||
          layout.ny > 1000) {
        continue;
      }
      label.layouts.push_back(layout);
    }
  }
  if (label.layouts.empty()) return std::nullopt;
  return label;
}

}  // namespace

std::optional<double> ParseLength(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  const auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which the finite check turns away. It reads a decimal
  // point whatever the locale, and skips no leading blanks, hence the trimming above.
  if (ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
  // Whatever follows the number must be exactly a unit: "8.5in" gives 8.5 * 72 = 612, while
  // "8.5ft" gives nullopt.
  const std::string unit(ptr, text.data() + text.size());
  if (unit.empty() || unit == "pt") return value;
  if (unit == "mm") return value * kPointsPerMm;
  if (unit == "cm") return value * 10 * kPointsPerMm;
  if (unit == "in") return value * 72;
  return std::nullopt;
}

std::vector<PaperSize> PaperSizes(const std::string& paper_sizes_file,
                                  HostFs& host) {
  // These sizes are the fallback whenever the file is missing, is no plain file or does not parse;
  // the parse error is dropped.
  std::vector<PaperSize> papers = {
      {"A4", 210 * kPointsPerMm, 297 * kPointsPerMm},
      {"A5", 148 * kPointsPerMm, 210 * kPointsPerMm},
      {"US-Letter", 8.5 * 72, 11 * 72},
      {"US-Legal", 8.5 * 72, 14 * 72},
  };
  HostStat info;
  if (host.Stat(paper_sizes_file, info) != 0 ||
      info.type != HostStat::Type::kFile) {
    return papers;
  }
  std::string error;
  const XmlDoc doc = Parse(host, paper_sizes_file, error);
  if (doc == nullptr) return papers;
  for (xmlNode* node = xmlDocGetRootElement(doc.get())->children;
       node != nullptr; node = node->next) {
    if (!Named(node, "Paper-size")) continue;
    const auto id = Attribute(node, "id");
    const auto width = LengthAttribute(node, "width");
    const auto height = LengthAttribute(node, "height");
    if (!id || !width || !height || *width <= 0 || *height <= 0) continue;
    // The file's entry replaces one with the same id, so ids stay unique and the search in
    // ReadTemplate finds the file's size. Incomplete entries were skipped above and leave the
    // built-in size in place.
    std::erase_if(papers, [&](const PaperSize& p) { return p.id == *id; });
    papers.push_back({*id, *width, *height});
  }
  return papers;
}

bool ReadTemplateFile(const std::string& path,
                      const std::vector<PaperSize>& papers,
                      std::vector<LabelTemplate>& templates, std::string& error,
                      HostFs& host) {
  const XmlDoc doc = Parse(host, path, error);
  if (doc == nullptr) return false;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || !Named(root, "Glabels-templates")) {
    error = "Vorlagendatei " + path + " ist keine gLabels-Vorlagendatei";
    return false;
  }
  struct Equivalent {
    std::string brand;
    std::string part;
    std::string of;
  };
  // Equivalents wait until the whole file is read, since one may stand before the template it
  // refers to.
  std::vector<Equivalent> equivalents;
  for (xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!Named(node, "Template")) continue;
    if (const auto of = Attribute(node, "equiv")) {
      equivalents.push_back({Attribute(node, "brand").value_or(""),
                             Attribute(node, "part").value_or(""), *of});
    } else if (auto label = ReadTemplate(node, papers)) {
      templates.push_back(std::move(*label));
    }
  }
  // Resolved in file order against all templates so far, including those of earlier files and
  // copies just added. An equivalent of a copy therefore works if that copy was added before it.
  // One whose original is not found is left out.
  for (const Equivalent& equivalent : equivalents) {
    const auto original = std::find_if(
        templates.begin(), templates.end(), [&](const LabelTemplate& t) {
          return t.brand == equivalent.brand && t.part == equivalent.of;
        });
    if (original == templates.end() || equivalent.part.empty()) continue;
    // The copy is complete before push_back, which may reallocate the vector and invalidate the
    // iterator.
    LabelTemplate copy = *original;
    copy.part = equivalent.part;
    templates.push_back(std::move(copy));
  }
  return true;
}

bool LoadTemplates(const std::string& directory, const std::string& user_file,
                   std::vector<LabelTemplate>& templates, std::string& error,
                   HostFs& host) {
  const fs::path dir(directory);
  const std::vector<PaperSize> papers =
      PaperSizes((dir / "paper-sizes.xml").string(), host);
  std::vector<std::string> files;
  std::vector<HostDirItem> items;
  host.ListNames(dir, items);  // a package that is not there has none
  for (const HostDirItem& item : items) {
    const std::string& name = item.name;
    // The suffix has 14 characters and something must precede it: "a-templates.xml" is taken,
    // "paper-sizes.xml" is not.
    if (name.size() > 14 &&
        name.compare(name.size() - 14, 14, "-templates.xml") == 0) {
      files.push_back((dir / name).string());
    }
  }
  // Directory order is not fixed; sorting keeps the list, and the choice between equal names, the
  // same on every run.
  std::sort(files.begin(), files.end());
  // A missing package is an error only when the user names no file either.
  if (files.empty() && user_file.empty()) {
    error = "keine Etikettenvorlagen in " + directory + ": bitte das Paket " +
            kTemplatePackage + " installieren";
    return false;
  }
  for (const std::string& file : files) {
    // A damaged file of the package takes no part; the others serve.
    std::string ignored;
    ReadTemplateFile(file, papers, templates, ignored, host);
  }
  // Unlike a package file, a user's file that fails ends the load with its reason in error; the
  // package's templates are already in the list by then.
  if (!user_file.empty() &&
      !ReadTemplateFile(user_file, papers, templates, error, host)) {
    return false;
  }
  return true;
}

const LabelTemplate* FindTemplate(const std::vector<LabelTemplate>& templates,
                                  std::string_view name) {
  const std::string wanted = ToUpperAZ(name);
  // The user's own file comes last and is preferred.
  for (auto it = templates.rbegin(); it != templates.rend(); ++it) {
    // Both sides are folded alike. The pointer refers into the caller's vector and holds only
    // until that vector changes.
    if (ToUpperAZ(it->Name()) == wanted) return &*it;
  }
  return nullptr;
}

std::string DescribeTemplate(const LabelTemplate& label) {
  // Rounds to a tenth of a millimetre and writes a decimal comma; "%g" drops trailing zeros, so
  // 38.12 mm becomes "38,1" and 210.04 mm "210".
  auto mm = [](double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%g",
                  std::round(points / kPointsPerMm * 10) / 10);
    std::string out = text;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
  };
  // A sheet with several layouts lists them in order, such as "2 x 7 + 1 x 3".
  std::string cells;
  for (const TemplateLayout& layout : label.layouts) {
    if (!cells.empty()) cells += " + ";
    cells += std::to_string(layout.nx) + " x " + std::to_string(layout.ny);
  }
  // "Other" or no name says nothing about the size, so the page's measurements are shown instead.
  const std::string paper =
      label.paper == "Other" || label.paper.empty()
          ? mm(label.page_width) + " x " + mm(label.page_height) + " mm"
          : label.paper;
  // Tabs separate the five fields, because names and descriptions may contain blanks.
  return label.Name() + "\t" + paper + "\t" + mm(label.label_width) + " x " +
         mm(label.label_height) + " mm\t" + cells + "\t" + label.description;
}

}  // namespace ddz::preview
