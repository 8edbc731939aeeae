/*
 * Edits one line of text in a fixed field of the screen and offers a list of placeholders to put
 * into it. LabelFieldEditor first brings position and length into range, then reads keys in a loop
 * and turns them into calls on a Line, which changes the text and repaints the field. F5 opens
 * ChoosePlaceholder on top and continues editing afterwards. On each way out, Esc included, result
 * receives the text as it stands, so the caller must judge by key whether to keep it.
 */
#include "labels/label_field_editor.h"

#include <algorithm>

#include "labels/label_notes.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// The twelve placeholders of the placeholder list, rows 5 to 16.
constexpr ListZone kPlaceholderItems{5, 16, 61, 74};

// Codes are those of code page 437, where the German umlauts lie between 129 and 154. They need
// the unsigned type to compare correctly. An unknown type accepts nothing.
bool Allowed(std::string_view type, unsigned char c) {
  if (type == "A") return (c >= 15 && c <= 154) || c == 225;  // 225: ß
  if (type == "N")
    return std::string_view("1234567890.+-").find(c) != std::string_view::npos;
  if (type == "L")
    return std::string_view("JjNn").find(c) != std::string_view::npos;
  return false;
}

// The blanks are as wide as " Einfg " and wipe it out. The colours set here stay in force, so the
// editor sets its own again before painting text.
void ShowInsertMode(Session& s, bool on, const LabelColours& e) {
  s.Color(e.c1, e.c3);
  s.PrintAt(25, 70, on ? " Einfg " : "       ");
}

// One edit of a field: the text and the cursor's offset within it.
struct Line {
  Session& s;
  int row;
  int start;
  // The most characters the field holds; text never grows beyond it.
  int length;
  std::string text;
  // Runs from 0 to Size(), where Size() is the place just behind the text.
  int offset = 0;

  int Size() const { return static_cast<int>(text.size()); }
  // Padding to the full length wipes whatever a longer text left in the field.
  void Show() const {
    std::string shown = text;
    shown.resize(static_cast<std::size_t>(length), ' ');
    s.PrintAt(row, start, shown);
  }
  // The added blank clears the cell that becomes free when a character is deleted. Behind a full
  // field it falls on the next cell, which a LabelBox keeps inside its frame.
  void ShowFrom(int from) const {
    s.PrintAt(row, start + from,
              text.substr(static_cast<std::size_t>(from)) + " ");
  }
  void Type(char c, bool insert) {
    // A full field takes no further character, in overwrite mode either, until one is deleted.
    if (Size() >= length || offset >= length) return;
    const auto at = static_cast<std::size_t>(offset);
    if (offset >= Size()) {
      text += c;
    } else if (insert) {
      text.insert(at, 1, c);
    } else {
      text[at] = c;
    }
    ShowFrom(offset);
    ++offset;
  }
  void Put(const std::string& placeholder) {
    // The sum is the largest size the text could reach, so whatever passes this test stays within
    // length.
    if (Size() + static_cast<int>(placeholder.size()) > length) return;
    // Overwrites from the cursor on and appends the rest: "*DN*" at offset 4 of "ABCDEF" replaces
    // two characters and gives "ABCD*DN*", with the cursor at 8.
    text.replace(static_cast<std::size_t>(offset),
                 std::min(placeholder.size(), text.size() - offset),
                 placeholder);
    offset += static_cast<int>(placeholder.size());
    Show();
  }
  void DeleteAt(int at) {
    // Makes Del behind the last character do nothing.
    if (at < 0 || at >= Size()) return;
    text.erase(static_cast<std::size_t>(at), 1);
    ShowFrom(at);
  }
  void WordRight() {
    if (offset >= Size() || text.find(' ') == std::string::npos) return;
    // Stops on the blank itself; with none ahead it returns to the start. In "AB CD" offset 0 goes
    // to 2, and offset 3 goes to 0.
    const auto blank = text.find(' ', static_cast<std::size_t>(offset));
    offset = blank == std::string::npos ? 0 : static_cast<int>(blank);
  }
  void WordLeft() {
    if (text.find(' ') == std::string::npos) return;
    // Offset 0 is handled apart because 0 - 1 as an unsigned position would search from the end of
    // the text. In "AB CD" offset 4 goes to 3, just behind the blank.
    const auto blank =
        offset == 0 ? std::string::npos
                    : text.rfind(' ', static_cast<std::size_t>(offset - 1));
    offset = blank == std::string::npos ? 0 : static_cast<int>(blank) + 1;
  }
};

}  // namespace

// The order is the order on the screen. The number of entries is also fixed in kPlaceholderItems,
// and in the items array and count of ChoosePlaceholder.
const std::array<Placeholder, 12>& Placeholders() {
  static const std::array<Placeholder, 12> placeholders = {{
      {" DISK.-Nr.      ", "DN"},
      {" DISK-BOX Nr.   ", "DB"},
      {" Programm-Name  ", " ProgrammName  "},
      {" Version        ", " Ver"},
      {" DISK-Name      ", " DISK-Name     "},
      {" Kategorie      ", " Kategorie     "},
      {" DISK gesammt   ", "Dg"},
      {" DISK #X von Y  ", "#X"},
      {" DISK-Typ.      ", " DTyp "},
      {" Kommentar  1   ", " Kommentar  1 "},
      {" Kommentar  2   ", " Kommentar  2  "},
      {" Kommentar  3   ", " Kommentar  3  "},
  }};
  return placeholders;
}

std::string PlaceholderText(std::string_view name) {
  // Leading blanks belong to the placeholder: " DTyp " becomes "* DTyp*".
  return "*" + WithoutTrailingBlanks(name) + "*";
}

void LabelFieldEditor(Session& s, bool& insert_mode, int row, int column,
                      std::string_view type, int length,
                      std::string_view initial, std::string& result,
                      std::string& key, const LabelColours& e) {
  if (length < 1 || length > 80) length = 80;
  if (type == "L") length = 1;
  // Row 25 is left out; the insert mark stands there.
  if (row < 1 || row > 24) row = s.screen.CursorRow();
  if (column == 0) column = s.screen.CursorCol();
  // Needs the final length, so it comes last. With length 20, column 60 is kept and column 61
  // becomes 1.
  if (column < 0 || column + length > 80) column = 1;

  // Text taken from the screen comes padded with blanks; without them End goes to the last visible
  // character.
  std::string text = WithoutTrailingBlanks(initial);
  if (static_cast<int>(text.size()) > length) text.resize(length);
  Line line{s, row, column, length, std::move(text)};
  if (insert_mode) ShowInsertMode(s, true, e);
  s.Color(e.c2, e.c4);
  line.Show();

  for (bool editing = true; editing;) {
    s.Color(e.c2, e.c4);
    // Behind a full field there is no cell for the cursor, so it is hidden and parked on the last
    // one.
    const bool inside = line.offset < length;
    s.Locate(row, column + std::min(line.offset, length - 1));
    s.screen.SetCursorShape(7, 8);
    s.screen.ShowCursor(inside);
    const std::string name = ReadKeyName(s);
    // A name of one character is the typed character itself; the other keys have longer names.
    if (name.size() == 1) {
      if (Allowed(type, static_cast<unsigned char>(name[0]))) {
        line.Type(name[0], insert_mode);
      } else {
        s.machine.Beep();
      }
    } else if (name == "ESC" || name == "F3" || name == "F10") {
      key = name;
      editing = false;
    } else if (name == "F5") {
      // The loop goes on, so key still holds "F5" if Enter then ends a field with text.
      key = name;
      std::string chosen;
      ChoosePlaceholder(s, e, chosen);
      s.Color(e.c2, e.c4);
      if (!chosen.empty()) line.Put(PlaceholderText(chosen));
    } else if (name == "CR") {
      if (line.text.empty()) key = "DOWN";
      editing = false;
    } else if (name == "DOWN" || name == "PGDN" || name == "CTRL+HOME" ||
               name == "CTRL+END") {
      key = "DOWN";
      editing = false;
    } else if (name == "UP" || name == "PGUP") {
      key = key::kUp;
      editing = false;
    } else if (name == "LEFT") {
      line.offset = std::max(0, line.offset - 1);
    } else if (name == "RIGHT") {
      line.offset = std::min(line.Size(), line.offset + 1);
    } else if (name == "HOME") {
      line.offset = 0;
    } else if (name == "END") {
      line.offset = line.Size();
    } else if (name == "INS") {
      insert_mode = !insert_mode;
      ShowInsertMode(s, insert_mode, e);
    } else if (name == "DEL") {
      line.DeleteAt(line.offset);
    } else if (name == "BKSPACE") {
      // Steps back first, then deletes the character now under the cursor.
      if (line.offset > 0) line.DeleteAt(--line.offset);
    } else if (name == "CTRL+R") {
      line.WordRight();
    } else if (name == "CTRL+L") {
      line.WordLeft();
    } else if (name == "CTRL+Y") {
      line.text.clear();
      line.offset = 0;
      line.Show();
    }
  }
  s.screen.ShowCursor(false);
  s.Locate(row, column);
  result = line.text;
}

void ChoosePlaceholder(Session& s, const LabelColours& e, std::string& result) {
  // Rows 4 to 19, columns 58 to 79: the window with its shadow.
  KeptArea covered(s, 58, 4, 79, 19);
  s.Color(e.c2, e.c1);
  OpenWindow(s, 58, 4, 77, 18);
  std::array<std::string, 13> items;
  for (std::size_t i = 0; i < Placeholders().size(); ++i) {
    items[i + 1] = std::string(Placeholders()[i].entry);
  }
  // Emptied up front, so that leaving with Esc returns an empty text.
  result.clear();
  for (;;) {
    const auto [k, index, row, column] = PullDown(s, {.count = 12,
                                                      .items = items,
                                                      .row = 5,
                                                      .column = 60,
                                                      .fg = e.c3,
                                                      .bg = e.c1,
                                                      .highlight_fg = e.c2,
                                                      .highlight_bg = e.c4});
    if (k == key::kEsc) break;
    if (k == key::kEnter ||
        ItemOfClick(kPlaceholderItems, k, row, column) != 0) {
      // PullDown counts from 1, the array from 0. A click outside the list rows does not get here.
      result =
          std::string(Placeholders()[static_cast<std::size_t>(index - 1)].name);
      break;
    }
  }
  // Both ways out of the loop pass here, so the covered cells come back after Esc as well.
  covered.Restore();
}

}  // namespace ddz
