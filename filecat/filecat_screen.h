// Pieces the file-catalogue screens share.
#ifndef DDZ_FILECAT_FILECAT_SCREEN_H_
#define DDZ_FILECAT_FILECAT_SCREEN_H_

#include <string>
#include <vector>

#include "ui/session.h"

namespace ddz {

// The file-catalogue file the user chooses (offer_new 1 offers a new one),
// or "" when the user cancels or gives no name.
std::string ChooseFileCatalogue(Session& s, int offer_new);

struct TextAt {
  int row = 0;
  int column = 0;
  std::string text;
};

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A window of messages: its frame in frame on bg, a heading (such as
// "  ACHTUNG  ", none when its text is empty) in heading and the lines in
// text.
struct NoticeColours {
  int frame = 0, bg = 0, heading = 0, text = 0;
};

// Draws the notice and puts it on the terminal at once, before the work
// it announces starts.
void ShowNotice(Session& s, const NoticeColours& colours, const Box& box,
                const TextAt& heading, const std::vector<TextAt>& lines);
// Draws the notice and waits for a key, which it returns.
std::string NoticeUntilKey(Session& s, const NoticeColours& colours,
                           const Box& box, const TextAt& heading,
                           const std::vector<TextAt>& lines);

// The window of a screen: a frame in frame_fg on bg.
void ScreenWindow(Session& s, int frame_fg, int bg, int left, int top,
                  int right, int bottom);

}  // namespace ddz

#endif  // DDZ_FILECAT_FILECAT_SCREEN_H_
