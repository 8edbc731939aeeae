/*
 * Turns the terminfo entry of a terminal type into plain facts. ReadTerminfo loads the entry
 * through ncurses, takes the colours, flags and key sequences from it and frees it again;
 * KeyTableFor then adds those keys to the built-in table. The cursor moves, el and rep count only
 * when their value equals the ANSI form byte for byte. The tiget calls read ncurses' global
 * current terminal, so StringCapability may be called only between setupterm and del_curterm.
 */
#include "os/terminal/terminfo.h"

#include <term.h>

#include <string_view>

#include "os/input_events.h"

namespace ddz {
namespace {

struct Capability {
  const char* name;
  int scan;
};

// kf1 to kf10 count up from scan::kF1, so kf10 is kF1 + 9; kf11 and kf12 take constants of their
// own.
constexpr Capability kKeyCapabilities[] = {
    {"kcuu1", scan::kUp},        {"kcud1", scan::kDown},
    {"kcub1", scan::kLeft},      {"kcuf1", scan::kRight},
    {"khome", scan::kHome},      {"kend", scan::kEnd},
    {"kpp", scan::kPgUp},        {"knp", scan::kPgDn},
    {"kich1", scan::kIns},       {"kdch1", scan::kDel},
    {"kf1", scan::kF1},          {"kf2", scan::kF1 + 1},
    {"kf3", scan::kF1 + 2},      {"kf4", scan::kF1 + 3},
    {"kf5", scan::kF1 + 4},      {"kf6", scan::kF1 + 5},
    {"kf7", scan::kF1 + 6},      {"kf8", scan::kF1 + 7},
    {"kf9", scan::kF1 + 8},      {"kf10", scan::kF1 + 9},
    {"kf11", scan::kF11},        {"kf12", scan::kF12},
    {"kcbt", scan::kShiftTab},   {"kLFT5", scan::kCtrlLeft},
    {"kRIT5", scan::kCtrlRight}, {"kHOM5", scan::kCtrlHome},
    {"kEND5", scan::kCtrlEnd},
};

// tigetstr takes a non-const name in older ncurses.
const char* StringCapability(const char* name) {
  std::string copy(name);
  const char* value = tigetstr(copy.data());
  // tigetstr gives -1 for a name that is no string capability and null for one the entry lacks;
  // both become null, so callers need one test.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return nullptr;
  }
  // Points into the loaded entry: copy it before del_curterm.
  return value;
}

bool Is(const char* value, std::string_view form) {
  return value != nullptr && std::string_view(value) == form;
}

}  // namespace

CursorMoves MovesOf(const char* cuf, const char* cuf1, const char* hpa,
                    const char* cr, const char* cud1) {
  CursorMoves moves;
  moves.right = Is(cuf, "\x1b[%p1%dC");
  moves.right1 = Is(cuf1, "\x1b[C");
  // %i counts columns from 1: column 9 counted from 0 is sent as ESC [ 10 G.
  moves.column = Is(hpa, "\x1b[%i%p1%dG");
  moves.cr_lf = Is(cr, "\r") && Is(cud1, "\n");
  return moves;
}

TerminfoFacts ReadTerminfo(int fd, std::string_view term) {
  TerminfoFacts facts;
  if (term.empty()) return facts;
  const std::string name(term);
  int error = 0;
  // With an error pointer setupterm reports instead of printing and exiting.
  if (setupterm(name.c_str(), fd, &error) != 0) return facts;
  facts.found = true;
  std::string colors = "colors";
  facts.colors = tigetnum(colors.data());
  std::string bce = "bce";
  const char* el = StringCapability("el");
  const char* rep = StringCapability("rep");
  facts.erase_line = el != nullptr && std::string_view(el) == "\x1b[K" &&
                     tigetflag(bce.data()) > 0;
  // The character itself is printed once, so one is taken from the count: five x are "x" and ESC [
  // 4 b.
  facts.repeat =
      rep != nullptr && std::string_view(rep) == "%p1%c\x1b[%p2%{1}%-%db";
  std::string rgb = "RGB";
  std::string tc = "Tc";
  // "RGB" is a flag in most entries and a number in a few.
  facts.rgb = tigetflag(rgb.data()) > 0 || tigetnum(rgb.data()) > 0 ||
              tigetflag(tc.data()) > 0 ||
              StringCapability("setrgbf") != nullptr;
  facts.moves = MovesOf(StringCapability("cuf"), StringCapability("cuf1"),
                        StringCapability("hpa"), StringCapability("cr"),
                        StringCapability("cud1"));
  for (const Capability& cap : kKeyCapabilities) {
    const char* value = StringCapability(cap.name);
    // Only escape sequences: a key that sends a plain control character
    // (some entries give kdch1 as DEL) keeps that character's meaning.
    if (value == nullptr || value[0] != '\x1b' || value[1] == '\0') continue;
    facts.keys.emplace_back(value, ExtendedKey(cap.scan));
  }
  // The keys were copied into strings above, so nothing in facts points into the freed entry.
  del_curterm(cur_term);
  return facts;
}

KeyTable KeyTableFor(const TerminfoFacts& facts) {
  KeyTable table = KeyTable::Builtin();
  for (const auto& [sequence, raw] : facts.keys) table.Add(sequence, raw);
  return table;
}

}  // namespace ddz
