#include "ui/key_bar.h"

#include <cassert>
#include <string>

#include "os/cp437.h"

namespace ddz {
namespace {

struct Colour {
  int fg, bg;
};

// The colours of one bar; they are fixed colour numbers per display mode.
struct BarColours {
  Colour key, text, title, save;
};

BarColours BarScheme(const Session& s) {
  if (s.IsMonochrome()) return {{7, 0}, {15, 0}, {0, 15}, {15, 0}};
  return {{7, 1}, {15, 1}, {0, 2}, {14, 1}};
}

BarColours ListScheme(const Session& s) {
  if (s.IsMonochrome()) return {{15, 0}, {15, 0}, {15, 0}, {15, 0}};
  return {{12, 3}, {15, 3}, {15, 3}, {15, 3}};
}

void Use(Session& s, Colour colour) { s.Color(colour.fg, colour.bg); }

// A key caption in the key colour, then its text, which ends the line.
void Hint(Session& s, const BarColours& c, int row, int col,
          std::string_view caption, std::string_view text) {
  Use(s, c.key);
  s.PrintAt(row, col, caption);
  Use(s, c.text);
  s.PrintLine(text);
}

void BlankRows(Session& s, const BarColours& c, int first_row, int last_row,
               int first_col, int last_col) {
  Use(s, c.key);
  const std::string blanks(last_col - first_col + 1, ' ');
  for (int row = first_row; row <= last_row; ++row) {
    s.PrintAt(row, first_col, blanks);
  }
}

void Title(Session& s, const BarColours& c, int row, int col,
           std::string_view title) {
  Use(s, c.title);
  s.PrintAt(row, col, title);
}

}  // namespace

void ShowKeyBar(Session& s, std::string_view context) {
  if (context == "SuchAend") {
    const BarColours c = BarScheme(s);
    BlankRows(s, c, 21, 22, 4, 75);
    Hint(s, c, 21, 4, "<DOWN>", " Vorwärts"_cp);
    Hint(s, c, 22, 4, "< UP >", "  Zurück"_cp);
    Hint(s, c, 21, 61, "< F5 >", " Ändern "_cp);
    Hint(s, c, 22, 61, "< F4 >", " Suchen ");
    Hint(s, c, 21, 23, "< ESC >", " Beenden");
    Hint(s, c, 21, 43, "< F3 >", " Löschen "_cp);
    Use(s, c.key);
  } else if (context == "Suchen") {
    const BarColours c = BarScheme(s);
    Title(s, c, 21, 32, "  S U C H E N  ");
    Hint(s, c, 21, 5, "< DOWN >", "  Vorwärts"_cp);
    Hint(s, c, 22, 5, "<  UP  >", "   Zurück"_cp);
    Hint(s, c, 21, 55, "<  ESC  >", "   Beenden");
  } else if (context == "Ändern"_cp) {
    const BarColours c = BarScheme(s);
    BlankRows(s, c, 21, 22, 4, 75);
    Title(s, c, 21, 34, "  Ä N D E R N  "_cp);
    Hint(s, c, 21, 5, "< DOWN >", "  Vorwärts"_cp);
    Hint(s, c, 22, 5, "<  UP  >", "   Zurück"_cp);
    Hint(s, c, 21, 60, "< ESC >", "  Beenden");
    BarColours save = c;
    save.text = c.save;
    Hint(s, save, 22, 60, "< F10 >", "  Sichern");
  } else if (context == "MEingabe") {
    const BarColours c = BarScheme(s);
    Hint(s, c, 22, 5, "< ESC >", " Abbruch");
    Hint(s, c, 22, 55, "< F5 >", "  Feld kopieren");
    Hint(s, c, 21, 55, "< UP >", "  Feld zurück"_cp);
  } else if (context == "Listen") {
    const BarColours c = BarScheme(s);
    BlankRows(s, c, 22, 23, 1, 79);
    Hint(s, c, 22, 5, "< DOWN >", "  Vorwärts"_cp);
    Hint(s, c, 22, 60, "<  UP  >", "   Zurück"_cp);
    Hint(s, c, 23, 32, "< ESC >", "  Beenden");
  } else if (context == "AusListe") {
    const BarColours c = ListScheme(s);
    Hint(s, c, 17, 14, "< DOWN >", "  Fenster vorwärts  "_cp);
    Hint(s, c, 17, 45, "<  UP  >", "  Fenster zurück  "_cp);
    Hint(s, c, 18, 45, "< ESC >", "  Beenden  ");
    Hint(s, c, 18, 14, "<  F2  >", "  Liste Drucken  ");
  } else if (context == "SuchListe") {
    const BarColours c = ListScheme(s);
    Hint(s, c, 19, 14, "< DOWN >", "  Fenster vorwärts  "_cp);
    Hint(s, c, 19, 45, "<  UP  >", "  Fenster zurück  "_cp);
    Hint(s, c, 20, 59, "< ESC >", "  Beenden  ");
    Hint(s, c, 20, 32, "<  F3  >", "  Liste Löschen "_cp);
    Hint(s, c, 20, 4, "<  F2  >", "  Liste Drucken  ");
  } else {
    // Every caller names a context of its own screen: another name is a
    // slip in the program, which a debug build stops at; a release build
    // draws no bar.
    assert(false && "ShowKeyBar: unknown context");
  }
}

void Delay(Session& s, double seconds) {
  constexpr double kDay = 86400.0;
  Clock& clock = s.machine.clock();
  double last = clock.TimeOfDay();
  double waited = 0;
  while (waited < seconds) {
    s.machine.Sleep(seconds - waited);
    const double now = clock.TimeOfDay();
    double step = now - last;
    // The time of day starts again at 0 after midnight; a small step back
    // (the clock being set) counts as no time rather than as a whole day.
    if (step < -kDay / 2) step += kDay;
    if (step < 0) step = 0;
    waited += step;
    last = now;
  }
}

}  // namespace ddz
