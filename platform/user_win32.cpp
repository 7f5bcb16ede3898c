// The user's settings folder and languages on Windows.
#include <windows.h>

#include <shlobj.h>

#include "platform/files.h"
#include "platform/user.h"

namespace platform {

std::filesystem::path userSettingsFolder() {
    PWSTR appData = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &appData))) {
        folder = std::filesystem::path(appData) / L"TransTavelinoItaca";
    }
    ::CoTaskMemFree(appData);
    return folder;
}

// The user's interface languages as names ("ca-ES-valencia", "es-ES"), a list the system ends with an
// empty name.
std::vector<std::string> systemLanguages() {
    ULONG count = 0, size = 0;
    std::vector<std::string> languages;
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return languages;
    std::wstring names(size, L'\0');
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) return languages;
    for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
        const std::size_t end = names.find(L'\0', start);
        languages.push_back(utf8Of(std::filesystem::path(names.substr(start, end - start))));
        start = end + 1;
    }
    return languages;
}

}  // namespace platform
