// Windows with frames and shadows, frames, and copies of the screen to and
// from memory and the screen image file.
#ifndef DDZ_UI_SCREEN_PRIMITIVES_H_
#define DDZ_UI_SCREEN_PRIMITIVES_H_

#include <string>
#include <vector>

#include "ui/session.h"

namespace ddz {

// A framed (style 1) window with a shadow; leaves the shadow colours current.
void OpenWindow(Session& s, int left, int top, int right, int bottom);
// A frameless box with a shadow; leaves the shadow colours current.
void OpenBox(Session& s, int left, int top, int right, int bottom);
// A frame of style 1 to 5 in the current colours; any other style writes
// code 0 into every frame cell.
void DrawFrame(Session& s, int left, int top, int right, int bottom, int style);

// Flag not 0 saves rows 1 to 24 into the session's one buffer; 0 restores.
void SaveRestoreScreen(Session& s, int flag);
// Linear copies of height runs of width cells from zero-based (col, row).
void CopyScreenToBuffer(Session& s, int col, int row, int width, int height,
                        std::vector<Cell>& buffer);
void CopyBufferToScreen(Session& s, int col, int row, int width, int height,
                        const std::vector<Cell>& buffer);

// B000h on a monochrome adapter, B800h otherwise.
int VideoSegment(const Session& s);
// The screen image file base name + "." + number (an empty name is "Bild");
// the name argument receives the file name.
void SaveScreenToFile(Session& s, std::string& name, int number);
void LoadScreenFromFile(Session& s, std::string& name, int number);

}  // namespace ddz

#endif  // DDZ_UI_SCREEN_PRIMITIVES_H_
