// The user's own: the folder where the program keeps what it remembers for this user, and the languages
// the user's system asks for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The program's folder among the user's settings: on Linux $XDG_CONFIG_HOME (when absolute) or
// ~/.config, then TransTavelinoItaca; on Windows the user's application data (%APPDATA%), then
// TransTavelinoItaca. Empty when the system names no such place. Never the program's own folder, which
// may be read-only.
std::filesystem::path userSettingsFolder();

// The languages the user's system asks for, most wanted first, as the system names them: on Linux the
// settings gettext reads (gettextLanguages); on Windows the user's interface languages ("ca-ES-valencia").
std::vector<std::string> systemLanguages();

// gettext's rule over its settings, each as set (nullopt or empty: unset): the message locale is the
// first of LC_ALL, LC_MESSAGES and LANG that is set; LANGUAGE's list, separated by colons, comes before it
// unless that locale is C or POSIX, which ignores LANGUAGE.
std::vector<std::string> gettextLanguages(const std::optional<std::string>& language,
                                          const std::optional<std::string>& lcAll,
                                          const std::optional<std::string>& lcMessages,
                                          const std::optional<std::string>& lang);

}  // namespace platform
