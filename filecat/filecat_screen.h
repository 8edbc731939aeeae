// Pieces the file-catalogue screens share.
#ifndef DDZ_FILECAT_FILECAT_SCREEN_H_
#define DDZ_FILECAT_FILECAT_SCREEN_H_

#include <string>

#include "ui/session.h"

namespace ddz {

// The file-catalogue file the user chooses (offer_new 1 offers a new one),
// or "" when the user cancels or gives no name.
std::string ChooseFileCatalogue(Session& s, int offer_new);

// The window of a notice: a frame in frame_fg on bg.
void NoticeWindow(Session& s, int frame_fg, int bg, int left, int top,
                  int right, int bottom);

}  // namespace ddz

#endif  // DDZ_FILECAT_FILECAT_SCREEN_H_
