/*
 * Copies the variables listed in kSettingNames from an environment block into a Settings and
 * ignores all other entries.
 */
#include "os/settings.h"

namespace ddz {

Settings Settings::FromEnvironment(const char* const* environment) {
  Settings settings;
  if (environment == nullptr) return settings;
  for (const char* const* entry = environment; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = text.substr(0, equals);
    for (const SettingName& setting : kSettingNames) {
      std::optional<std::string>& value = settings.*setting.value;
      // An empty value, as in "NO_COLOR=", still counts as set and blocks later duplicates.
      if (setting.name == name && !value) value = text.substr(equals + 1);
    }
  }
  return settings;
}

}  // namespace ddz
