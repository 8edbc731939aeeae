/*
 * Paints the framed message windows of the file-catalogue screens and asks for a catalogue name.
 * DrawNotice puts down the window, then the heading, then the lines. ShowNotice sends that picture
 * to the terminal and returns at once, while NoticeUntilKey waits and hands back the key, so a
 * caller can tell Esc from consent.
 */
#include "filecat/filecat_screen.h"

#include "ui/input.h"
#include "ui/screen_primitives.h"
#include "ui/select_catalogue.h"

namespace ddz {
namespace {

void DrawNotice(Session& s, const NoticeColours& colours, const Box& box,
                const TextAt& heading, const std::vector<TextAt>& lines) {
  ScreenWindow(s, colours.frame, colours.bg, box.left, box.top, box.right,
               box.bottom);
  // Callers without a heading pass {} and may leave its colour at 0, as neither is used then.
  if (!heading.text.empty()) {
    s.Color(colours.heading, colours.bg);
    s.PrintAt(heading.row, heading.column, heading.text);
  }
  s.Color(colours.text, colours.bg);
  for (const TextAt& line : lines) s.PrintAt(line.row, line.column, line.text);
}

}  // namespace

std::string ChooseFileCatalogue(Session& s, int offer_new) {
  std::string name;
  SelectCatalogueFile(s, name, "KAT", offer_new);
  return name;
}

void ShowNotice(Session& s, const NoticeColours& colours, const Box& box,
                const TextAt& heading, const std::vector<TextAt>& lines) {
  DrawNotice(s, colours, box, heading, lines);
  s.machine.ShowScreen();
}

std::string NoticeUntilKey(Session& s, const NoticeColours& colours,
                           const Box& box, const TextAt& heading,
                           const std::vector<TextAt>& lines) {
  DrawNotice(s, colours, box, heading, lines);
  std::string key;
  WaitKey(s, key);
  return key;
}

void ScreenWindow(Session& s, int frame_fg, int bg, int left, int top,
                  int right, int bottom) {
  s.Color(frame_fg, bg);
  OpenWindow(s, left, top, right, bottom);
}

}  // namespace ddz
