// The program's settings: the environment variables it reads, taken once
// when it starts and handed to whatever needs them, so that nothing below
// reads the environment itself and a test gives a snapshot of its own.
// The table of names is the one list of variables the program reads; the
// user's settings among them are the ones --help, the README and the manual
// page describe.
#ifndef DDZ_OS_SETTINGS_H_
#define DDZ_OS_SETTINGS_H_

#include <optional>
#include <string>
#include <string_view>

namespace ddz {

struct Settings {
  // Each value is nothing when the variable is not set.
  std::optional<std::string> drive_a;       // DOROREDIDIZ_DRIVE_A
  std::optional<std::string> drive_b;       // DOROREDIDIZ_DRIVE_B
  std::optional<std::string> drive_a_size;  // DOROREDIDIZ_DRIVE_A_SIZE
  std::optional<std::string> drive_b_size;  // DOROREDIDIZ_DRIVE_B_SIZE
  std::optional<std::string> drive_c;       // DOROREDIDIZ_DRIVE_C
  std::optional<std::string> printer;       // DOROREDIDIZ_PRINTER
  std::optional<std::string> no_color;      // NO_COLOR
  std::optional<std::string> colors;        // DOROREDIDIZ_COLORS
  std::optional<std::string> esc_delay;     // ESCDELAY
  // What the host says about itself, read as every program reads it.
  std::optional<std::string> term;           // TERM
  std::optional<std::string> colorterm;      // COLORTERM
  std::optional<std::string> xterm_version;  // XTERM_VERSION
  std::optional<std::string> path;           // PATH
  std::optional<std::string> tmpdir;         // TMPDIR
  std::optional<std::string> tmp;            // TMP
  std::optional<std::string> temp;           // TEMP
  std::optional<std::string> tempdir;        // TEMPDIR

  // The snapshot of an environment ("NAME=value" entries ending with a null
  // pointer, as environ); the first entry of a name counts, as for getenv.
  static Settings FromEnvironment(const char* const* environment);
};

// A variable's name and where the snapshot keeps it.
struct SettingName {
  std::string_view name;
  std::optional<std::string> Settings::*value;
  // A setting of the user, described in --help, the README and the manual
  // page; the others are the host's own.
  bool users = true;
};

inline constexpr SettingName kSettingNames[] = {
    {"DOROREDIDIZ_DRIVE_A", &Settings::drive_a},
    {"DOROREDIDIZ_DRIVE_B", &Settings::drive_b},
    {"DOROREDIDIZ_DRIVE_A_SIZE", &Settings::drive_a_size},
    {"DOROREDIDIZ_DRIVE_B_SIZE", &Settings::drive_b_size},
    {"DOROREDIDIZ_DRIVE_C", &Settings::drive_c},
    {"DOROREDIDIZ_PRINTER", &Settings::printer},
    {"NO_COLOR", &Settings::no_color},
    {"DOROREDIDIZ_COLORS", &Settings::colors},
    {"ESCDELAY", &Settings::esc_delay},
    {"TERM", &Settings::term, false},
    {"COLORTERM", &Settings::colorterm, false},
    {"XTERM_VERSION", &Settings::xterm_version, false},
    {"PATH", &Settings::path, false},
    {"TMPDIR", &Settings::tmpdir, false},
    {"TMP", &Settings::tmp, false},
    {"TEMP", &Settings::temp, false},
    {"TEMPDIR", &Settings::tempdir, false},
};

// The value, or "" when the variable is not set.
inline std::string_view ValueOrEmpty(const std::optional<std::string>& value) {
  return value ? std::string_view(*value) : std::string_view();
}

}  // namespace ddz

#endif  // DDZ_OS_SETTINGS_H_
