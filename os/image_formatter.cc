/*
 * Formats the diskette behind an image drive and reports on the console in German.
 * FormatImageDrive settles a capacity, compares it with the size of the device, announces it, runs
 * the format and ends in Finish, which waits for a key. Once the drive has proved to be an image
 * drive the result is true even after a failure, so true means handled, not formatted. Literals
 * with letters beyond ASCII carry _cp; the plain ones do without.
 */
#include "os/image_formatter.h"

#include <charconv>
#include <string_view>

#include "os/console.h"
#include "os/cp437.h"
#include "os/drives/image_drive.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

// "1,44 MB", "360 KB".
std::string CapacityText(int kb) {
  // The MB figures are the customary names, not quotients: 1440 / 1024 would give about 1,41.
  switch (kb) {
    case 1200:
      return "1,2 MB";
    case 1440:
      return "1,44 MB";
    case 2880:
      return "2,88 MB";
    default:
      return std::to_string(kb) + " KB";
  }
}

// 1457664 as "1.457.664".
std::string Grouped(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so that a dot put in does not shift the places still to come: 1457664
  // gets one at 4, then one at 1. Stopping before 0 keeps 360 from becoming .360.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ".");
  return digits;
}

std::string FailureText(int error, char drive, bool device) {
  const std::string letter(1, drive);
  switch (error) {
    case err::kPermissionDenied:
      return "Die Diskette in Laufwerk " + letter +
             ": ist schreibgeschützt.\nFormatieren abgebrochen."_cp;
    case err::kDiskFull:
      return "Kein Platz für das Diskettenabbild von Laufwerk "_cp + letter +
             ":.\nFormatieren abgebrochen.";
    default:
      // An image file keeps its old contents; a diskette in a drive is
      // formatted in place and may be half overwritten.
      return "Laufwerk " + letter + ": ist nicht bereit.\n" +
             (device ? "Der bisherige Inhalt der Diskette kann verloren "
                       "sein.\n"
                     : "") +
             "Formatieren abgebrochen.";
  }
}

void Finish(Machine& machine, const std::string& text) {
  ConsoleWrite(machine.screen(), text + "\nWeiter mit einer Taste");
  // With no key buffered, WaitForKey presents the screen before it blocks, so the text appears
  // without a ShowScreen here.
  machine.WaitForKey();
}

}  // namespace

std::optional<int> CapacityFromSetting(std::string_view value) {
  if (value.empty()) return 1440;
  int kb = 0;
  const auto [end, ec] =
      std::from_chars(value.data(), value.data() + value.size(), kb);
  // The number must fill the whole text, so "1440 KB" is refused. A negative one turns huge in the
  // cast and is no diskette size either.
  if (ec != std::errc{} || end != value.data() + value.size() ||
      !IsDiskSizeKb(static_cast<std::uintmax_t>(kb))) {
    return std::nullopt;
  }
  return kb;
}

std::string MtoolsMissingNotice(char drive) {
  return "Laufwerk " + std::string(1, drive) +
         ": braucht das Paket \"mtools\" (nicht installiert).\n"
         "Installieren mit: sudo apt-get install mtools";
}

bool FormatImageDrive(Machine& machine, char drive, bool is_360) {
  const std::optional<std::filesystem::path> root =
      machine.files().Drives().Root(drive);
  HostFs& host = machine.files().Host();
  if (!root || !IsImageDrivePath(*root, host)) return false;
  const ImageDrive image(machine.files().mtools(), *root, host);

  const std::string variable =
      std::string("DOROREDIDIZ_DRIVE_") + drive + "_SIZE";
  std::optional<int> capacity = 360;
  if (!is_360) capacity = image.PresentCapacityKb();
  if (!capacity)
    capacity = CapacityFromSetting(machine.files().Drives().FormatSize(drive));
  // Reached only when the setting holds text that is no standard size, since an empty one has
  // already given 1440.
  if (!capacity) {
    Finish(machine, variable +
                        " nennt keine Diskettengröße (160, 180, 320, "_cp
                        "360, 720, 1200, 1440 oder 2880 KB).\n"
                        "Formatieren abgebrochen.");
    return true;
  }

  // A diskette smaller than the size asked for would get a file system
  // that runs past its end.
  if (const auto bytes = image.DeviceBytes();
      bytes && *bytes < static_cast<std::uintmax_t>(*capacity) * 1024) {
    // A device of 368640 bytes asked to take 1440 KB (1474560 bytes) ends here, reported as 360 KB
    // against 1,44 MB.
    Finish(machine, "Die Diskette in Laufwerk " + std::string(1, drive) +
                        ": faßt nur "_cp + std::to_string(*bytes / 1024) +
                        " KB, weniger als " + CapacityText(*capacity) +
                        ".\nFormatieren abgebrochen.");
    return true;
  }

  // The announcement is on the terminal before the work starts.
  ConsoleWrite(machine.screen(), "Formatierung von " + CapacityText(*capacity) +
                                     " in Laufwerk " + std::string(1, drive) +
                                     ":\n");
  machine.ShowScreen();
  const int error = image.Format(*capacity);
  if (error != 0) {
    // Asked only after a failed format; the notice about the package then replaces the text for
    // the error number.
    Finish(machine, machine.files().mtools().TakeMissingNotice()
                        ? MtoolsMissingNotice(drive)
                        : FailureText(error, drive, image.IsDevice()));
    return true;
  }
  const std::optional<DosDirectory> fresh = image.List({});
  std::string done = "Formatieren beendet.\n";
  // Without a listing the format still counts as done, and only the line with the free bytes is
  // left out.
  if (fresh) {
    done += "\n" + std::string(4, ' ') + Grouped(fresh->free_bytes) +
            " Byte auf dem Datenträger verfügbar"_cp;
  }
  Finish(machine, done);
  return true;
}

}  // namespace ddz
