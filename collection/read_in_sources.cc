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

// The name the progress lines show for a source.
std::string ShownName(const std::filesystem::path& source) {
  const std::filesystem::path normal = source.lexically_normal();
  std::string shown = normal.filename().string();
  if (shown.empty()) shown = normal.parent_path().filename().string();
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
      return "das Zeichen \xE2\x80\x9E" + Cp437ToUtf8(std::string(1, c)) +
             "\xE2\x80\x9C ist in einem Disk-Namen nicht erlaubt";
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
    const std::filesystem::path normal = source.lexically_normal();
    std::filesystem::path base = normal.filename();
    if (base.empty()) base = normal.parent_path().filename();
    name = fit(Cp437OrUnderscore(base.stem().string()));
  }
  return name.empty() ? std::string("DISK") : name;
}

int ReadInSources(const CommandContext& context, std::string_view catalogue,
                  const std::vector<std::string>& sources,
                  const std::optional<std::string>& name) {
  DosFiles& files = context.files;
  const std::string dos_catalogue = Utf8ToCp437(catalogue);
  files.Append(dos_catalogue, "");  // a new name becomes an empty file
  int total =
      static_cast<int>(ReadTextItems(files.ReadAll(dos_catalogue)).size());
  const std::size_t count = sources.size();
  auto go_on_from = [&](std::size_t index) {
    return "; weiter mit einem neuen Katalog ab " + ShownName(sources[index]) +
           " (Quelle " + std::to_string(index + 1) + " von " +
           std::to_string(count) + ")";
  };
  if (total >= kMaxFileEntries) {
    context.err << kMessagePrefix << "Die Datei " << catalogue << " ist voll ("
                << total << " Einträge), nichts eingelesen" << go_on_from(0)
                << ".\n";
    return kExitNothingOrStopped;
  }
  bool skipped = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::filesystem::path source(sources[i]);
    const std::string step = "[" + std::to_string(i + 1) + "/" +
                             std::to_string(count) + "] " + ShownName(source);
    DriveMap drives = files.Drives();
    drives.Map('A', files.WorkDir() / source);
    const DosFiles drive(files.WorkDir(), drives, files.mtools(), files.Host());
    std::optional<DosDirectory> root;
    try {
      root = drive.ListDirectory("A:\\");
    } catch (const RuntimeError& error) {
      context.err << step << ": " << context.describe(error)
                  << ", übersprungen\n";
      skipped = true;
      continue;
    }
    if (!root) {
      context.err << step << ": nicht bereit (kein lesbares Abbild, Gerät "
                  << "oder Verzeichnis), übersprungen\n";
      if (drive.mtools().TakeMissingNotice())
        context.err << kMessagePrefix
                    << "Abbilder und Diskettenlaufwerke brauchen das Paket "
                       "\"mtools\" (nicht installiert): sudo apt-get install "
                       "mtools\n";
      skipped = true;
      continue;
    }
    const std::string disk_name =
        name ? Utf8ToCp437(*name) : DiskNameOf(root->volume_label, source);
    const std::string listing = JoinCrLf(DirectoryListingLines(
        'A', root->entries, root->free_bytes, root->volume_label));
    DisketteEntries read;
    std::size_t on_diskette = 0;
    try {
      int alone = 0;
      on_diskette = EntriesOfListing(listing, disk_name, alone).entries.size();
      read = EntriesOfListing(listing, disk_name, total);
    } catch (const RuntimeError& error) {
      context.err << step << ": " << context.describe(error)
                  << " (zu viele Einträge für eine Diskette), übersprungen\n";
      skipped = true;
      continue;
    }
    try {
      if (!read.entries.empty())
        files.Append(dos_catalogue, CatalogueLines(read.entries));
    } catch (const RuntimeError& error) {
      context.err << step << ": " << context.describe(error) << "; "
                  << catalogue << " ist wie vor dieser Diskette"
                  << go_on_from(i) << ".\n";
      return kExitNothingOrStopped;
    }
    context.err << step << " -> " << Cp437ToUtf8(disk_name) << " ("
                << EntriesText(read.entries.size()) << ")\n";
    if (read.catalogue_full) {
      const bool whole = read.entries.size() == on_diskette;
      if (whole && i + 1 == count) break;
      context.err << kMessagePrefix << "Katalog " << catalogue << " voll ("
                  << kMaxFileEntries << " Einträge)";
      if (!whole) {
        context.err << ": " << ShownName(source) << " nur zum Teil eingelesen ("
                    << read.entries.size() << " von " << on_diskette
                    << (on_diskette == 1 ? " Eintrag" : " Einträgen") << ")"
                    << go_on_from(i) << ".\n";
      } else {
        context.err << go_on_from(i + 1) << ".\n";
      }
      return kExitNothingOrStopped;
    }
  }
  return skipped ? kExitNothingOrStopped : kExitDone;
}

}  // namespace ddz
