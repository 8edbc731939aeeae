// The help viewer as the subsystems' screens receive it: the application
// owns the help texts and hands its viewer to the commands that offer help.
#ifndef DDZ_UI_HELP_VIEWER_H_
#define DDZ_UI_HELP_VIEWER_H_

#include <string>

#include "ui/session.h"

namespace ddz {

// Shows the help of a context: text colour, background, frame colour.
using HelpViewer = void (*)(Session& s, const std::string& context, int text_fg,
                            int bg, int frame_fg);

}  // namespace ddz

#endif  // DDZ_UI_HELP_VIEWER_H_
