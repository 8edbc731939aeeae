// The note a utility screen shows when a drive it worked on is a diskette
// image but mtools, which reads and writes images, is not installed.
#ifndef DDZ_UTILITIES_MTOOLS_NOTICE_H_
#define DDZ_UTILITIES_MTOOLS_NOTICE_H_

#include <string_view>

#include "ui/session.h"

namespace ddz {

// Starts a screen that may work on image drives: a missing mtools found
// from now on is told in it.
void StartDriveScreen(Session& s);

// When an mtools command was not found since the screen started and the
// screen has not said so yet: a Yellow-on-Red window names the package for
// the drive of name ("A:..." or "A:"; C without a drive), waits for a key,
// and true is returned.
bool TellMissingMtools(Session& s, std::string_view name);

}  // namespace ddz

#endif  // DDZ_UTILITIES_MTOOLS_NOTICE_H_
