// The formatter of the command interpreter for a drive that is a diskette
// image or a floppy device: it makes a fresh FAT12 file system there and
// tells the user on the console how it went.
#ifndef DDZ_OS_IMAGE_FORMATTER_H_
#define DDZ_OS_IMAGE_FORMATTER_H_

#include <optional>
#include <string>
#include <string_view>

#include "os/machine.h"

namespace ddz {

// Formats drive (a capital letter) when it is an image drive and returns
// true; false, doing nothing, for any other drive. is_360 ("/4") formats
// 360 KB; otherwise the drive's own capacity: the image's present size
// when it is a standard diskette size, else the drive's format size
// (DOROREDIDIZ_DRIVE_A_SIZE or _B_SIZE) in KB, else 1440. The formatter's lines
// appear at the cursor and it waits for a key at the end.
bool FormatImageDrive(Machine& machine, char drive, bool is_360);

// The capacity in KB that the size setting's text gives: nothing when it
// is not one of the standard diskette sizes; 1440 when there is no text.
std::optional<int> CapacityFromSetting(std::string_view text);

// The message naming the package to install when mtools is missing.
std::string MtoolsMissingNotice(char drive);

}  // namespace ddz

#endif  // DDZ_OS_IMAGE_FORMATTER_H_
