// The terminal modes the program changes, and how they are put back: the
// terminal is asked first (DECRQM for each mode, DECRQSS for the cursor
// style, XTVERSION for its name, then DA1, which every terminal answers, to
// know that no more answers come), and each mode is restored to what the
// terminal said it was. A terminal that does not answer DECRQM gets
// XTSAVE/XTRESTORE if it is xterm, otherwise the modes' usual settings;
// modes a terminal says it does not have are left alone, and xterm's
// meta-sends-escape (1036) goes only to terminals that take it.
#ifndef DDZ_OS_TERMINAL_MODE_QUERY_H_
#define DDZ_OS_TERMINAL_MODE_QUERY_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ddz {

// What the terminal answered.
struct ModeReplies {
  std::map<int, int> modes;         // DECRPM: mode and its state 0-4
  std::optional<int> cursor_style;  // DECSCUSR value in force
  std::string version;              // XTVERSION text, "XTerm(388)"
  bool complete = false;            // the DA1 answer came
};

// The questions, all in one write.
std::string ModeQuestions(bool cursor_style);

// Takes the answers out of bytes read from the terminal; everything else
// (keys typed meanwhile) is appended to typed. An unfinished answer at the
// end stays in bytes.
void TakeReplies(std::string& bytes, ModeReplies& replies, std::string& typed);

// Asks the terminal on fd (already in raw mode) and waits for the answers
// at most timeout_ms.
ModeReplies AskTerminal(int fd, bool cursor_style, int timeout_ms,
                        std::string& typed);
// The same in two steps, so that other work can be done while the terminal
// answers: AskQuestions sends them (false when they could not be sent),
// AwaitAnswers waits for the answers at most timeout_ms from its call.
bool AskQuestions(int fd, bool cursor_style);
ModeReplies AwaitAnswers(int fd, int timeout_ms, std::string& typed);

struct ModePlan {
  std::string enter;    // the program's modes, after saving where it can
  std::string restore;  // the terminal's own modes again
};

// cursor_styles: the terminal takes DECSCUSR; xterm_by_name: the
// environment says it is xterm (XTERM_VERSION), for a terminal that did
// not answer XTVERSION.
ModePlan PlanModes(const ModeReplies& replies, bool cursor_styles,
                   bool xterm_by_name);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_MODE_QUERY_H_
