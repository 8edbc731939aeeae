#include "collection/read_in_sources.h"

#include <bitset>

#include "filecat/diskette_entries.h"
#include "filecat/file_entries.h"
#include "os/cp437.h"
#include "os/dir_listing.h"
#include "os/files/text_items.h"
#include "ui/field_editor.h"

namespace ddz {
namespace {

// What the disk-name field of the read-in screen accepts: its field type,
// without the comma and the quote that would split the entry.
const std::bitset<256>& DiskNameCharacters() {
  static const std::bitset<256> allowed = AllowedCharacters("A", ",\"");
  return allowed;
}

bool Allowed(char c) {
  return DiskNameCharacters().test(static_cast<unsigned char>(c));
}

// The CP437 text of a host name, a character CP437 lacks (or a malformed
// byte) given as "_".
std::string Cp437OrUnderscore(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    length = std::min(length, utf8.size() - i);
    const std::string one = Utf8ToCp437(utf8.substr(i, length));
    out += one.size() == 1 ? one : "_";
    i += length;
  }
  return out;
}

// The last name of a source's path ("disks/A.img", "BOX01/"); empty for
// one without ("/").
std::filesystem::path LastName(const std::filesystem::path& source) {
  const std::filesystem::path normal = source.lexically_normal();
  std::filesystem::path last = normal.filename();
  if (last.empty()) last = normal.parent_path().filename();
  return last;
}

// The name the progress lines show for a source.
std::string ShownName(const std::filesystem::path& source) {
  const std::string shown = LastName(source).string();
  return shown.empty() ? source.string() : shown;
}

std::string EntriesText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " Eintrag" : " Einträge");
}

}  // namespace

std::string DiskNameProblem(std::string_view name) {
  const std::string cp437 = Utf8ToCp437(name);
  if (name.empty()) return "der Disk-Name ist leer";
  if (Cp437ToUtf8(cp437) != name)
    return "der Disk-Name hat Zeichen, die Codepage 437 nicht kennt";
  if (cp437.size() > kDiskNameLength)
    return "der Disk-Name ist länger als 8 Zeichen";
  if (cp437.front() == ' ')
    return "der Disk-Name beginnt mit einem Leerzeichen";
  for (char c : cp437) {
    if (!Allowed(c)) {
      return "das Zeichen " + InGermanQuotes(Cp437ToUtf8(std::string(1, c))) +
             " ist in einem Disk-Namen nicht erlaubt";
    }
  }
  return {};
}

std::string DiskNameOf(std::string_view volume_label,
                       const std::filesystem::path& source) {
  auto fit = [](std::string text) {
    text = ToUpperAZ(Trimmed(text));
    for (char& c : text) {
      if (!Allowed(c)) c = '_';
    }
    if (text.size() > kDiskNameLength) text.resize(kDiskNameLength);
    return WithoutTrailingBlanks(text);
  };
  std::string name = fit(std::string(volume_label));
  if (name.empty()) {
    name = fit(Cp437OrUnderscore(LastName(source).stem().string()));
  }
  return name.empty() ? std::string("DISK") : name;
}

namespace {

// How long diskettes read one after another may wait to be written
// together: long enough that a folder of images is not held up by flushing
// the catalogue to disk after every one of them, short enough that a real
// drive, slower than this per diskette, writes each on its own.
constexpr double kBatchSeconds = 0.5;

// One run of --read-in. The entries of each diskette are appended whole;
// diskettes read within kBatchSeconds of the first not yet written share
// one append. Their progress lines are printed once they are stored, so a
// line always tells of entries that are in the catalogue.
class ReadInRun {
 public:
  ReadInRun(const CommandContext& context, std::string_view catalogue,
            const std::vector<std::string>& sources,
            const std::optional<std::string>& name)
      : context_(context),
        files_(context.files),
        catalogue_(catalogue),
        dos_catalogue_(Utf8ToCp437(catalogue)),
        sources_(sources),
        name_(name) {}

  int Run();

 private:
  enum class Step { kNext, kStop };

  Step ReadSource(std::size_t i);
  // Appends what is pending and prints its lines; false (reported) when the
  // append failed, the catalogue then being as before the first of them.
  bool Write();
  void Note(std::string line) { lines_.push_back(std::move(line)); }
  std::string StepText(std::size_t i) const {
    return "[" + std::to_string(i + 1) + "/" + std::to_string(sources_.size()) +
           "] " + ShownName(sources_[i]);
  }
  std::string GoOnFrom(std::size_t i) const {
    return "; weiter mit einem neuen Katalog ab " + ShownName(sources_[i]) +
           " (Quelle " + std::to_string(i + 1) + " von " +
           std::to_string(sources_.size()) + ")";
  }
  double Now() const { return context_.clock.TimeOfDay(); }

  const CommandContext& context_;
  DosFiles& files_;
  std::string catalogue_;      // UTF-8, for messages
  std::string dos_catalogue_;  // CP437
  const std::vector<std::string>& sources_;
  const std::optional<std::string>& name_;
  int total_ = 0;
  bool skipped_ = false;
  // Not yet written: the entries, the lines to print after them, the
  // first source among them and when it was read.
  std::string pending_;
  std::vector<std::string> lines_;
  std::size_t pending_from_ = 0;
  double pending_since_ = 0;
};

int ReadInRun::Run() {
  files_.Append(dos_catalogue_, "");  // a new name becomes an empty file
  total_ =
      static_cast<int>(ReadTextItems(files_.ReadAll(dos_catalogue_)).size());
  if (total_ >= kMaxFileEntries) {
    context_.err << kMessagePrefix << "Die Datei " << catalogue_
                 << " ist voll (" << total_ << " Einträge), nichts eingelesen"
                 << GoOnFrom(0) << ".\n";
    return kExitNothingOrStopped;
  }
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (pending_.empty()) {
      pending_from_ = i;
      pending_since_ = Now();
    }
    const Step step = ReadSource(i);
    const double waited = Now() - pending_since_;
    // (A run past midnight counts as waited long enough.)
    const bool due = waited >= kBatchSeconds || waited < 0;
    if (step == Step::kStop || due || i + 1 == sources_.size()) {
      if (!Write()) return kExitNothingOrStopped;
    }
    if (step == Step::kStop) return kExitNothingOrStopped;
  }
  return skipped_ ? kExitNothingOrStopped : kExitDone;
}

ReadInRun::Step ReadInRun::ReadSource(std::size_t i) {
  const std::filesystem::path source(sources_[i]);
  const std::string step = StepText(i);
  DriveMap drives = files_.Drives();
  drives.Map('A', files_.WorkDir() / source);
  const DosFiles drive(files_.WorkDir(), drives, files_.mtools(),
                       files_.Host());
  std::optional<DosDirectory> root;
  try {
    root = drive.ListDirectory("A:\\");
  } catch (const RuntimeError& error) {
    Note(step + ": " + context_.describe(error) + ", übersprungen");
    skipped_ = true;
    return Step::kNext;
  }
  if (!root) {
    Note(step +
         ": nicht bereit (kein lesbares Abbild, Gerät oder Verzeichnis), "
         "übersprungen");
    if (drive.mtools().TakeMissingNotice()) {
      Note(std::string(kMessagePrefix) +
           "Abbilder und Diskettenlaufwerke brauchen das Paket \"mtools\" "
           "(nicht installiert): sudo apt-get install mtools");
    }
    skipped_ = true;
    return Step::kNext;
  }
  const std::string disk_name =
      name_ ? Utf8ToCp437(*name_) : DiskNameOf(root->volume_label, source);
  const std::string listing = JoinCrLf(DirectoryListingLines(
      'A', root->entries, root->free_bytes, root->volume_label));
  DisketteEntries read;
  std::size_t on_diskette = 0;
  try {
    int alone = 0;
    on_diskette = EntriesOfListing(listing, disk_name, alone).entries.size();
    read = EntriesOfListing(listing, disk_name, total_);
  } catch (const RuntimeError& error) {
    Note(step + ": " + context_.describe(error) +
         " (zu viele Einträge für eine Diskette), übersprungen");
    skipped_ = true;
    return Step::kNext;
  }
  pending_ += CatalogueLines(read.entries);
  Note(step + " -> " + Cp437ToUtf8(disk_name) + " (" +
       EntriesText(read.entries.size()) + ")");
  if (!read.catalogue_full) return Step::kNext;
  const bool whole = read.entries.size() == on_diskette;
  if (whole && i + 1 == sources_.size()) return Step::kNext;
  std::string full = std::string(kMessagePrefix) + "Katalog " + catalogue_ +
                     " voll (" + std::to_string(kMaxFileEntries) + " Einträge)";
  if (!whole) {
    full += ": " + ShownName(source) + " nur zum Teil eingelesen (" +
            std::to_string(read.entries.size()) + " von " +
            std::to_string(on_diskette) +
            (on_diskette == 1 ? " Eintrag" : " Einträgen") + ")" + GoOnFrom(i) +
            ".";
  } else {
    full += GoOnFrom(i + 1) + ".";
  }
  Note(full);
  return Step::kStop;
}

bool ReadInRun::Write() {
  try {
    if (!pending_.empty()) files_.AppendLines(dos_catalogue_, pending_);
  } catch (const RuntimeError& error) {
    context_.err << kMessagePrefix << context_.describe(error) << "; "
                 << catalogue_ << " ist, wie es vor "
                 << ShownName(sources_[pending_from_])
                 << " war, nichts ab dort eingelesen" << GoOnFrom(pending_from_)
                 << ".\n";
    return false;
  }
  for (const std::string& line : lines_) context_.err << line << '\n';
  context_.err.flush();
  pending_.clear();
  lines_.clear();
  return true;
}

}  // namespace

int ReadInSources(const CommandContext& context, std::string_view catalogue,
                  const std::vector<std::string>& sources,
                  const std::optional<std::string>& name) {
  return ReadInRun(context, catalogue, sources, name).Run();
}

}  // namespace ddz
