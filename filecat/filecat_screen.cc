#include "filecat/filecat_screen.h"

#include "ui/screen_primitives.h"
#include "ui/select_catalogue.h"

namespace ddz {

std::string ChooseFileCatalogue(Session& s, int offer_new) {
  std::string name;
  SelectCatalogueFile(s, name, "KAT", offer_new);
  return name;
}

void NoticeWindow(Session& s, int frame_fg, int bg, int left, int top,
                  int right, int bottom) {
  s.Color(frame_fg, bg);
  OpenWindow(s, left, top, right, bottom);
}

}  // namespace ddz
