// Where the work folder is when nobody names another: "C:\TTEMP" as the system, or a Windows program
// under Wine, sees it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The default work folder: on Windows "C:\TTEMP"; elsewhere the folder a Windows program under Wine sees
// as "C:\TTEMP" (wineWorkFolder), from the settings WINEPREFIX and HOME. Only the programs' main functions
// ask: everything below them receives the folder as a value.
std::filesystem::path defaultWorkFolder();

// "C:\TTEMP" as Wine sees it: the target of `<prefix>/dosdevices/c:` (normally `<prefix>/drive_c`), then
// TTEMP in any letter case. `winePrefix` is the WINEPREFIX setting when there is one; the prefix is
// `<home>/.wine` otherwise.
std::filesystem::path wineWorkFolder(const std::optional<std::string>& winePrefix,
                                     const std::filesystem::path& home);

}  // namespace platform
