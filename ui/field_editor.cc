/*
 * Edits one line of text in place on the screen and supplies the positions of the label form's
 * fields. EditField first fits the arguments to the screen, then loops: it places the cursor,
 * reads a key name, and either types an allowed character or runs the action kFieldKeys gives for
 * the name. FieldEdit holds the text and the cursor column and prints each change at once, so
 * screen and text stay in step. Leaving the loop redraws the field and hands the text back.
 */
#include "ui/field_editor.h"

#include <array>
#include <bitset>
#include <string_view>
#include <utility>

#include "os/cp437.h"
#include "records/label_record.h"
#include "ui/input.h"

namespace ddz {
namespace {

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
    // Erasing shortens the text by one, and the added blank wipes the old last character: ABCD
    // less B prints CD and a blank where BCD stood.
    s_.PrintAt(row_, cursor_, text_.substr(Offset()) + " ");
  }

  void Type(char c, bool insert) {
    // A full field takes nothing more, in overwrite mode too, so the text cannot grow past width_.
    if (Length() >= width_) return;
    s_.PrintAt(row_, cursor_, std::string(1, c));
    if (text_.empty() || Offset() >= Length()) {
      text_ += c;
    } else if (insert) {
      text_.insert(text_.begin() + Offset(), c);
      // The characters behind the insertion have moved right, so the single character printed
      // above is not enough.
      s_.PrintAt(row_, start_, text_);
    } else {
      text_[Offset()] = c;
    }
    ++cursor_;
  }

  void MoveTo(int column) {
    // Hidden until the loop in EditField has placed it at the new column.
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
    // Without a blank ahead the move wraps to the start. In AB CD at column 10, the first step
    // goes to 13 and the next back to 10.
    const auto blank = text_.find(' ', Offset());
    MoveTo(blank == std::string::npos ? start_
                                      : start_ + static_cast<int>(blank) + 1);
  }

  void WordLeft() {
    if (cursor_ <= start_ || text_.find(' ') == std::string::npos) return;
    int column = cursor_;
    // Stepping before testing lets a cursor on a word's first letter reach the word before. In AB
    // CD at column 10, it goes from 15 to 13, then to 10.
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
  // A screen column, not an index; it stays between start_ and start_ + Length().
  int cursor_;
};

// What each key does in a field; other keys do nothing.
enum class FieldAction {
  kNone,
  kLeave,      // ends the edit with the key as the exit key
  kAccept,     // ends it, the text shown in the form's colours
  kLeaveDown,  // ends it towards the next field ("DOWN")
  kLeaveUp,    // ends it towards the previous field
  kLeft,
  kRight,
  kHome,
  kEnd,
  kInsert,  // switches insert mode
  kDelete,
  kBackspace,
  kWordRight,
  kWordLeft,
  kErase,
};

// Names missing here, such as TAB, do nothing in a field. One-character names never get this far,
// as EditField handles them first.
constexpr std::array<std::pair<std::string_view, FieldAction>, 20> kFieldKeys =
    {{
        {"ESC", FieldAction::kLeave},
        {"F5", FieldAction::kLeave},
        {"F10", FieldAction::kLeave},
        {"CR", FieldAction::kAccept},
        {"DOWN", FieldAction::kLeaveDown},
        {"PGDN", FieldAction::kLeaveDown},
        {"CTRL+HOME", FieldAction::kLeaveDown},
        {"CTRL+END", FieldAction::kLeaveDown},
        {"UP", FieldAction::kLeaveUp},
        {"PGUP", FieldAction::kLeaveUp},
        {"LEFT", FieldAction::kLeft},
        {"RIGHT", FieldAction::kRight},
        {"HOME", FieldAction::kHome},
        {"END", FieldAction::kEnd},
        {"INS", FieldAction::kInsert},
        {"DEL", FieldAction::kDelete},
        {"BKSPACE", FieldAction::kBackspace},
        {"CTRL+R", FieldAction::kWordRight},
        {"CTRL+L", FieldAction::kWordLeft},
        {"CTRL+Y", FieldAction::kErase},
    }};

FieldAction ActionOfKey(std::string_view name) {
  for (const auto& [key_name, action] : kFieldKeys)
    if (key_name == name) return action;
  return FieldAction::kNone;
}

}  // namespace

std::bitset<256> AllowedCharacters(const std::string& type,
                                   const std::string& excluded) {
  std::bitset<256> allowed;
  auto allow = [&](std::string_view chars) {
    // The cast matters where char is signed: CP437 codes above 127 would otherwise turn into huge
    // bit positions and set() would throw.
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
  // Removed last, so an exclusion wins over the type. An unknown type allows nothing.
  for (char c : excluded) allowed.reset(static_cast<unsigned char>(c));
  return allowed;
}

void EditField(Session& s, int& row, int& column, const std::string& type,
               int& max_length, const std::string& initial,
               const std::string& excluded, std::string& result,
               std::string& exit_key) {
  // These corrections are written to the caller's variables. Row 0 means the cursor's row, and
  // column 0 means the field starts where the cursor stands, whatever row says.
  if (max_length < 1 || max_length > 80) max_length = 80;
  if (type == "L") max_length = 1;
  if (row < 1 || row > 24) row = 0;
  // Column 60 with length 30 would run past 80, so it becomes 1.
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
      // Repeated on each pass because printing moves the cursor and the insert display changes the
      // colours that Type prints in.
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
    const FieldAction action = ActionOfKey(name);
    switch (action) {
      case FieldAction::kNone:
        break;
      case FieldAction::kLeave:
        exit_key = name;
        editing = false;
        break;
      case FieldAction::kAccept:
        // Set before the loop ends, because the closing Redraw prints in the current colours.
        s.Color(s.pal.yellow, s.pal.blue);
        s.PrintAt(field_row, field.start(), field.text());
        editing = false;
        break;
      case FieldAction::kLeaveDown:
      case FieldAction::kLeaveUp:
        s.Color(s.pal.yellow, s.pal.blue);
        field.Blank();
        // PgDn, Ctrl+Home and Ctrl+End are reported like Down, and PgUp like Up, so the caller
        // cannot tell them apart.
        exit_key = action == FieldAction::kLeaveDown ? "DOWN" : key::kUp;
        editing = false;
        break;
      case FieldAction::kLeft:
        if (!field.text().empty() && field.cursor() > field.start())
          field.MoveTo(field.cursor() - 1);
        break;
      case FieldAction::kRight:
        if (field.Offset() < field.Length()) field.MoveTo(field.cursor() + 1);
        break;
      case FieldAction::kHome:
        field.MoveTo(field.start());
        break;
      case FieldAction::kEnd:
        field.MoveTo(field.start() + field.Length());
        break;
      case FieldAction::kInsert:
        insert = !insert;
        s.Color(7, 0);
        s.PrintAt(25, 70, insert ? "Einfg" : "     ");
        break;
      case FieldAction::kDelete:
        field.Delete();
        break;
      case FieldAction::kBackspace:
        field.Backspace();
        break;
      case FieldAction::kWordRight:
        field.WordRight();
        break;
      case FieldAction::kWordLeft:
        field.WordLeft();
        break;
      case FieldAction::kErase:
        field.Erase();
        break;
    }
  }
  s.screen.ShowCursor(false);
  // After Esc, F5 and F10 this prints black on white, after the other exits yellow on blue.
  field.Redraw();
  result = field.text();
}

void EntryFieldLayout(int& row, int& column, int& length, int field,
                      std::string& type) {
  // Where each field stands on the entry form; its length is the field's
  // width in the record.
  struct Place {
    int row, column;
  };
  static constexpr std::array<Place, kLabelFieldCount> kPlaces = {{
      {5, 23},
      {5, 61},
      {7, 23},
      {7, 61},
      {9, 23},
      {9, 61},
      {11, 23},
      {11, 61},
      {13, 37},
      {16, 23},
      {17, 23},
      {18, 23},
  }};
  // Guards the table index; FormFieldOf relies on the arguments staying untouched.
  if (field < 1 || field > kLabelFieldCount) return;
  const Place& place = kPlaces[field - 1];
  row = place.row;
  column = place.column;
  length = LabelFieldOf(field).width;
  type = "A";
}

}  // namespace ddz
