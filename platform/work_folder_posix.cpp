// The default work folder on Linux: where a Windows program under Wine sees "C:\TTEMP".
#include <cstdlib>

#include "platform/work_folder.h"

namespace platform {

std::filesystem::path defaultWorkFolder() {
    const char* prefix = std::getenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    return wineWorkFolder(prefix ? std::optional<std::string>(prefix) : std::nullopt,
                          home ? std::filesystem::path(home) : std::filesystem::path());
}

}  // namespace platform
