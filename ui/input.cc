#include "ui/input.h"

#include <array>
#include <utility>

namespace ddz {
namespace key {

std::string Extended(int scan) { return ExtendedKey(scan); }

std::string F(int n) { return ExtendedKey(n <= 10 ? 58 + n : 122 + n); }

}  // namespace key

namespace {

// Extended keys by scan code.
constexpr std::array<std::pair<int, const char*>, 27> kExtendedNames = {{
    {15, "SHTAB"},      {75, "LEFT"},    {77, "RIGHT"},   {72, "UP"},
    {80, "DOWN"},       {71, "HOME"},    {79, "END"},     {73, "PGUP"},
    {81, "PGDN"},       {82, "INS"},     {83, "DEL"},     {59, "F1"},
    {60, "F2"},         {61, "F3"},      {62, "F4"},      {63, "F5"},
    {64, "F6"},         {65, "F7"},      {66, "F8"},      {67, "F9"},
    {68, "F10"},        {115, "CTRL+L"}, {116, "CTRL+R"}, {117, "CTRL+END"},
    {119, "CTRL+HOME"}, {133, "F11"},    {134, "F12"},
}};

constexpr std::array<std::pair<int, const char*>, 6> kControlNames = {{
    {8, "BKSPACE"},
    {9, "TAB"},
    {13, "CR"},
    {20, "CTRL+T"},
    {25, "CTRL+Y"},
    {27, "ESC"},
}};

void WaitForAnyInput(Session& s) { s.machine.WaitForInput(); }

}  // namespace

std::string KeyName(std::string_view raw) {
  if (raw.size() == 2 && raw[0] == '\0') {
    const int scan = static_cast<unsigned char>(raw[1]);
    for (const auto& [code, name] : kExtendedNames) {
      if (code == scan) return name;
    }
    return {};
  }
  if (raw.size() != 1) return {};
  const int code = static_cast<unsigned char>(raw[0]);
  for (const auto& [control, name] : kControlNames) {
    if (control == code) return name;
  }
  if (code >= 15 && code <= 254) return std::string(raw);
  return {};
}

std::string RawKeyOfName(std::string_view name) {
  for (const auto& [scan, key_name] : kExtendedNames) {
    if (name == key_name) return ExtendedKey(scan);
  }
  for (const auto& [code, key_name] : kControlNames) {
    if (name == key_name) return std::string(1, static_cast<char>(code));
  }
  return std::string(name);
}

void MouseCursor(Session& s, int on) {
  s.machine.mouse().SetPointerVisible(on != 0);
}

void PollMouseButtons(Session& s, std::string& key, int& row, int& column) {
  const MouseDriver& mouse = s.machine.mouse();
  const int status = mouse.ButtonStatus();
  if (status & 1) key = key::kMouseLeft;
  if (status & 2) key = key::kMouseRight;
  if (status & 4) key = key::kMouseMiddle;
  if (status != 0) {
    row = static_cast<int>(RoundHalfEven(mouse.Y() / 8.0)) + 1;
    column = static_cast<int>(RoundHalfEven(mouse.X() / 8.0)) + 1;
  }
}

namespace {

// GetInput, with or without the wheel as Up and Down.
void ReadInput(Session& s, std::string& key, int& row, int& column,
               bool wheel) {
  row = s.screen.CursorRow();
  column = s.screen.CursorCol();
  key.clear();
  MouseDriver& mouse = s.machine.mouse();
  while (key.empty()) {
    MouseCursor(s, 1);
    key = s.machine.keys().Pop().value_or(std::string{});
    if (key == key::kCtrlB) key.clear();
    if (key.empty()) PollMouseButtons(s, key, row, column);
    // Keys typed before a notch are in the buffer by now, those typed
    // after it not yet: taken here, the notch keeps its place among them.
    if (key.empty() && wheel) {
      const int notch = mouse.TakeWheelNotch();
      if (notch != 0) key = notch < 0 ? key::kUp : key::kDown;
    }
    if (!wheel) mouse.DropWheel();
    // Wait only when nothing is left to take: after a discarded Ctrl+B the
    // buffer may still hold keys that arrived together with it.
    if (key.empty() && s.machine.keys().Empty()) WaitForAnyInput(s);
  }
  if (key.starts_with("Maus")) {
    // Releases counted before this press belong to earlier clicks.
    for (MouseButton b :
         {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle}) {
      mouse.TakeReleaseCount(b);
    }
    for (;;) {
      if (mouse.TakeReleaseCount(MouseButton::kLeft) > 0) {
        key = key::kMouseLeft;
      } else if (mouse.TakeReleaseCount(MouseButton::kRight) > 0) {
        key = key::kMouseRight;
      } else if (mouse.TakeReleaseCount(MouseButton::kMiddle) > 0) {
        key = key::kMouseMiddle;
      } else {
        WaitForAnyInput(s);
        continue;
      }
      break;
    }
    PollMouseButtons(s, key, row, column);
    row = mouse.Y() / 8 + 1;
    column = mouse.X() / 8 + 1;
    // A notch while the button was held belongs to no key.
    mouse.DropWheel();
  }
  MouseCursor(s, 0);
  s.Locate(row, column);
}

}  // namespace

void GetInput(Session& s, std::string& key, int& row, int& column) {
  ReadInput(s, key, row, column, /*wheel=*/false);
}

void GetListInput(Session& s, std::string& key, int& row, int& column) {
  ReadInput(s, key, row, column, /*wheel=*/true);
}

std::string ReadKeyName(Session& s) {
  for (;;) {
    auto raw = s.machine.keys().Pop();
    if (!raw) {
      WaitForAnyInput(s);
      s.machine.mouse().DropWheel();
      continue;
    }
    std::string name = KeyName(*raw);
    if (!name.empty()) return name;
  }
}

void WaitKey(Session& s, std::string& key) {
  s.Locate(1, 1);
  s.screen.ShowCursor(false);
  key = s.machine.WaitForKey();
}

}  // namespace ddz
