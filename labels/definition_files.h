// The label definition files of one run: the label sizes ("Labdefli.dat",
// 36-byte records), the content lines ("LabInh1.DAT") and the print
// defaults ("DruckDef.DAT"), both text files of "label name/value" lines.
// Every start writes the built-in label "Standart1" into them; quitting
// deletes them. Names are DOS names; failures are the program's numbered
// run-time errors.
#ifndef DDZ_LABELS_DEFINITION_FILES_H_
#define DDZ_LABELS_DEFINITION_FILES_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "os/files/dos_files.h"

namespace ddz {

inline constexpr std::string_view kLabelSizeFile = "Labdefli.dat";
inline constexpr std::string_view kLabelContentFile = "LabInh1.DAT";
inline constexpr std::string_view kPrintDefaultsFile = "DruckDef.DAT";
inline constexpr std::string_view kPrinterFile = "PRNST.INI";
// The temporary files the three definition files are rewritten through.
inline constexpr std::string_view kLabelSizeTemp = "Lllll.INT";
inline constexpr std::string_view kLabelContentTemp = "Labinh1.INT";
inline constexpr std::string_view kPrintDefaultsTemp = "DruckDef.INT";

inline constexpr std::string_view kBuiltInLabelName = "Standart1";

// One record of the size file: the name (20 characters, blank-filled) and
// the sizes in centimetres, stored as little-endian IEEE singles.
struct LabelSizeRecord {
  static constexpr std::size_t kBytes = 36;
  static constexpr std::size_t kNameWidth = 20;

  std::string name = std::string(kNameWidth, ' ');
  float length = 0;  // horizontal extent, printed as columns
  float width = 0;   // vertical extent, printed as lines
  float left_margin = 0;
  float right_margin = 0;

  // The name without its trailing blanks: the key of the label's lines.
  std::string Name() const;
  // The 36 bytes of the record (the name cut or filled to 20 characters).
  std::string ToBytes() const;
  // A record from up to 36 bytes; missing bytes count as zero bytes.
  static LabelSizeRecord FromBytes(std::string_view bytes);
};

// A label's name as stored: cut or filled with blanks to 20 characters.
std::string StoredLabelName(std::string_view name);

// The built-in label (any letter case) can be shown but not changed.
bool IsProtectedLabel(std::string_view name);

// LabelTable: entry n (from 1) is element n - 1 and holds record n of the
// size file. It has room for 30 entries.
using LabelTable = std::vector<LabelSizeRecord>;
inline constexpr int kLabelTableSize = 30;

// Why a name may not be given to entry n (from 1; a number behind the table
// for a new label): a "/" would make its lines those of another label, and
// a name another entry has (letters a to z in either case, trailing blanks
// aside) would share that label's lines.
enum class LabelNameFault { kNone, kSlash, kTaken };
LabelNameFault CheckLabelName(const LabelTable& table, int n,
                              std::string_view name);

// The number of records of a size file of length bytes: length / 36 to the
// nearest whole number, halves to even (72 and 90 bytes both count 2).
int LabelRecordCount(std::uintmax_t length);

// Fills table with the records of the size file (created empty when
// absent), at most 30, and names with their stored 20-character names;
// returns the record count.
int LoadLabelTable(DosFiles& files, LabelTable& table,
                   std::vector<std::string>& names);
// Writes record n (from 1) of the size file, replacing the file through
// "Lllll.INT"; n behind the end appends.
void WriteLabelRecord(DosFiles& files, int n, const LabelSizeRecord& record);
// Replaces the size file by the table's entries as records 1, 2, ...
// (through "Lllll.INT").
void RewriteLabelSizes(DosFiles& files, const LabelTable& table);
// Removes record n (from 1) of the size file; the later records move up.
// Records beyond the table's 30 entries stay too.
void DeleteLabelRecord(DosFiles& files, int n);

// Whether a definition-file line belongs to the label: what stands before
// its first "/" is the name (trailing blanks removed), exactly. Label names
// hold no "/" (see LabelNameFault).
bool BelongsToLabel(std::string_view line, std::string_view label);
// "name/value", the name without its trailing blanks.
std::string LabelLine(std::string_view label, std::string_view value);

// The values of the label's lines of a text definition file, in file
// order: what follows the name and its "/" (which may hold "/" itself or
// be empty). A missing file has no lines.
std::vector<std::string> ReadLabelLines(const DosFiles& files,
                                        std::string_view file,
                                        std::string_view label);
// The lines of a text definition file with the label's values replaced in
// turn by values: a line of the label beyond the last value gets an empty
// value, and values beyond the label's lines follow its last line (for a
// label without lines, the end of the file).
std::vector<std::string> ReplaceLabelLines(
    const std::vector<std::string>& file_lines, std::string_view label,
    const std::vector<std::string>& values);
// Rewrites file through temp_file with the lines of old_name given to
// new_name; lines new_name had before (left by a run that did not quit)
// are dropped, so that the label keeps exactly its own lines.
void RenameLabelLines(DosFiles& files, std::string_view file,
                      std::string_view temp_file, std::string_view old_name,
                      std::string_view new_name);
// Rewrites file through temp_file with every line but the label's.
void RewriteWithoutLabel(DosFiles& files, std::string_view file,
                         std::string_view temp_file, std::string_view label);

// Type styles of content lines 1 to 20, two slots each; a slot never
// chosen is empty. Style names are those stored in the print defaults
// ("Normal$", "Fett$", ...).
inline constexpr int kStyledLines = 20;
struct LineStyleTable {
  std::array<std::array<std::string, 2>, kStyledLines> styles;

  // The style of slot 1 or 2 of content line 1 to 20; other numbers give
  // (and take) nothing.
  std::string Style(int line, int slot) const;
  void SetStyle(int line, int slot, std::string style);
  void Clear();
  // Empties the table, then fills it from style values in file order:
  // slot 1 of line 1, slot 2 of line 1, slot 1 of line 2, ... Values for
  // lines beyond 20 are not kept.
  void Fill(const std::vector<std::string>& values);
};

// A label's print defaults as stored: value 1 the merge catalogue's base
// name, value 2 the spacing between labels, then the two style names of
// each content line in turn.
struct PrintDefaults {
  bool found = false;  // the file held any line of the label
  std::string merge_file;
  std::string spacing;
  std::vector<std::string> styles;  // values 3 onwards
};
PrintDefaults ReadPrintDefaults(const DosFiles& files, std::string_view label);

// Writes the built-in label "Standart1" (10.4 x 4.4 cm, no margins, eight
// content lines, merge catalogue "Testrun", spacing 1 and sixteen styles)
// into the definition files. Files left over from a run that did not quit
// keep their other labels; an earlier copy of the built-in label is
// replaced, so that it never has its lines twice.
void WriteBuiltInLabel(DosFiles& files);

// The built-in label's content and print-default values, in file order.
const std::vector<std::string>& BuiltInContentLines();
const std::vector<std::string>& BuiltInPrintDefaults();

}  // namespace ddz

#endif  // DDZ_LABELS_DEFINITION_FILES_H_
