// The user's settings folder and languages on Linux.
#include <cstdlib>

#include "platform/user.h"

namespace platform {
namespace {

std::optional<std::string> setting(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable is nullopt, while a set but empty one stays an empty string, which
    // gettextLanguages treats as unset.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::filesystem::path userSettingsFolder() {
    const auto configuration = setting("XDG_CONFIG_HOME");
    if (configuration && !configuration->empty() && configuration->front() == '/') {
        return std::filesystem::path(*configuration) / "TransTavelinoItaca";
    }
    const auto home = setting("HOME");
    // With no usable HOME either, the empty path tells the caller that there is no settings
    // folder.
    if (!home || home->empty()) return {};
    return std::filesystem::path(*home) / ".config" / "TransTavelinoItaca";
}

std::vector<std::string> systemLanguages() {
    return gettextLanguages(setting("LANGUAGE"), setting("LC_ALL"), setting("LC_MESSAGES"), setting("LANG"));
}

}  // namespace platform
