#include "ui/field_editor.h"

#include <array>
#include <bitset>

#include "os/cp437.h"
#include "ui/input.h"

namespace ddz {
namespace {

std::bitset<256> AllowedCharacters(const std::string& type,
                                   const std::string& excluded) {
  std::bitset<256> allowed;
  auto allow = [&](std::string_view chars) {
    for (char c : chars) allowed.set(static_cast<unsigned char>(c));
  };
  if (type == "A") {
    for (int code = 15; code <= 154; ++code) allowed.set(code);
    allowed.set(225);  // ß
  } else if (type == "N") {
    allow("1234567890.+-");
  } else if (type == "L") {
    allow("JjNn");
  }
  for (char c : excluded) allowed.reset(static_cast<unsigned char>(c));
  return allowed;
}

// The state of one edit: the field at (row, start) of width columns.
class FieldEdit {
 public:
  FieldEdit(Session& s, int row, int start, int width, std::string text)
      : s_(s), row_(row), start_(start), width_(width), text_(std::move(text)) {
    cursor_ = start_ + Length();
  }

  int Length() const { return static_cast<int>(text_.size()); }
  int Offset() const { return cursor_ - start_; }  // cursor within the text

  void Redraw() {
    Blank();
    s_.PrintAt(row_, start_, text_);
  }
  void Blank() { s_.PrintAt(row_, start_, std::string(width_, ' ')); }
  // Rewrites the text from the cursor on, with one blank after it.
  void RewriteTail() {
    s_.PrintAt(row_, cursor_, text_.substr(Offset()) + " ");
  }

  void Type(char c, bool insert) {
    if (Length() >= width_) return;
    s_.PrintAt(row_, cursor_, std::string(1, c));
    if (text_.empty() || Offset() >= Length()) {
      text_ += c;
    } else if (insert) {
      text_.insert(text_.begin() + Offset(), c);
      s_.PrintAt(row_, start_, text_);
    } else {
      text_[Offset()] = c;
    }
    ++cursor_;
  }

  void MoveTo(int column) {
    s_.screen.ShowCursor(false);
    cursor_ = column;
  }

  void Delete() {
    if (Offset() >= Length()) return;
    text_.erase(Offset(), 1);
    RewriteTail();
  }

  void Backspace() {
    if (text_.empty() || cursor_ <= start_) return;
    MoveTo(cursor_ - 1);
    text_.erase(Offset(), 1);
    RewriteTail();
  }

  void WordRight() {
    if (Offset() >= Length() || text_.find(' ') == std::string::npos) return;
    const auto blank = text_.find(' ', Offset());
    MoveTo(blank == std::string::npos ? start_
                                      : start_ + static_cast<int>(blank) + 1);
  }

  void WordLeft() {
    if (cursor_ <= start_ || text_.find(' ') == std::string::npos) return;
    int column = cursor_;
    do {
      --column;
    } while (column > start_ && text_[column - start_ - 1] != ' ');
    MoveTo(column);
  }

  void Erase() {
    text_.clear();
    Blank();
    MoveTo(start_);
  }

  int cursor() const { return cursor_; }
  int start() const { return start_; }
  int width() const { return width_; }
  const std::string& text() const { return text_; }

 private:
  Session& s_;
  int row_;
  int start_;
  int width_;
  std::string text_;
  int cursor_;
};

}  // namespace

void EditField(Session& s, int& row, int& column, const std::string& type,
               int& max_length, const std::string& initial,
               const std::string& excluded, std::string& result,
               std::string& exit_key) {
  if (max_length < 1 || max_length > 80) max_length = 80;
  if (type == "L") max_length = 1;
  if (row < 1 || row > 24) row = 0;
  if (column < 0 || column + max_length > 80) column = 1;
  if (column != 0) s.Locate(row == 0 ? s.screen.CursorRow() : row, column);
  const int field_row = s.screen.CursorRow();
  int field_col = s.screen.CursorCol();
  // A field at the cursor column must not run past column 80 either (it
  // would wrap onto the next row): it starts at column 1 like any other.
  if (field_col + max_length > 80) {
    field_col = 1;
    s.Locate(field_row, field_col);
  }

  const std::bitset<256> allowed = AllowedCharacters(type, excluded);
  std::string text = WithoutTrailingBlanks(initial);
  // A text longer than the field would overrun the screen; it is cut.
  if (static_cast<int>(text.size()) > max_length) text.resize(max_length);

  s.Color(s.pal.black, s.pal.white);
  FieldEdit field(s, field_row, field_col, max_length, text);
  field.Redraw();
  bool insert = false;

  for (bool editing = true; editing;) {
    if (field.cursor() >= field.start() &&
        field.cursor() <= field.start() + field.width()) {
      s.Locate(field_row, field.cursor());
      s.screen.SetCursorShape(7, 8);
      s.screen.ShowCursor(true);
      s.Color(s.pal.black, s.pal.white);
    }
    const std::string name = ReadKeyName(s);
    if (name.size() == 1) {
      if (!allowed.test(static_cast<unsigned char>(name[0]))) {
        s.machine.Beep();
      } else {
        field.Type(name[0], insert);
      }
      continue;
    }
    if (name == "ESC" || name == "F5" || name == "F10") {
      exit_key = name;
      editing = false;
    } else if (name == "CR") {
      s.Color(s.pal.yellow, s.pal.blue);
      s.PrintAt(field_row, field.start(), field.text());
      editing = false;
    } else if (name == "DOWN" || name == "PGDN" || name == "CTRL+HOME" ||
               name == "CTRL+END") {
      s.Color(s.pal.yellow, s.pal.blue);
      field.Blank();
      exit_key = "DOWN";
      editing = false;
    } else if (name == "UP" || name == "PGUP") {
      s.Color(s.pal.yellow, s.pal.blue);
      field.Blank();
      exit_key = key::kUp;
      editing = false;
    } else if (name == "LEFT") {
      if (!field.text().empty() && field.cursor() > field.start())
        field.MoveTo(field.cursor() - 1);
    } else if (name == "RIGHT") {
      if (field.Offset() < field.Length()) field.MoveTo(field.cursor() + 1);
    } else if (name == "HOME") {
      field.MoveTo(field.start());
    } else if (name == "END") {
      field.MoveTo(field.start() + field.Length());
    } else if (name == "INS") {
      insert = !insert;
      s.Color(7, 0);
      s.PrintAt(25, 70, insert ? "Einfg" : "     ");
    } else if (name == "DEL") {
      field.Delete();
    } else if (name == "BKSPACE") {
      field.Backspace();
    } else if (name == "CTRL+R") {
      field.WordRight();
    } else if (name == "CTRL+L") {
      field.WordLeft();
    } else if (name == "CTRL+Y") {
      field.Erase();
    }
  }
  s.screen.ShowCursor(false);
  field.Redraw();
  result = field.text();
}

void EntryFieldLayout(int& row, int& column, int& length, int field,
                      std::string& type) {
  struct Layout {
    int row, column, length;
  };
  static constexpr std::array<Layout, 12> kFields = {{
      {5, 23, 5},
      {5, 61, 3},
      {7, 23, 15},
      {7, 61, 6},
      {9, 23, 15},
      {9, 61, 15},
      {11, 23, 3},
      {11, 61, 3},
      {13, 37, 2},
      {16, 23, 15},
      {17, 23, 50},
      {18, 23, 50},
  }};
  if (field < 1 || field > 12) return;
  const Layout& layout = kFields[field - 1];
  row = layout.row;
  column = layout.column;
  length = layout.length;
  type = "A";
}

}  // namespace ddz
