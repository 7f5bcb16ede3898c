// Wine's view of "C:\TTEMP", the same on every system (the tests ask it on Windows too).
#include "platform/work_folder.h"

#include <system_error>

#include "platform/files.h"

namespace platform {

std::filesystem::path wineWorkFolder(const std::optional<std::string>& winePrefix, const fs::path& home) {
    const fs::path prefix = winePrefix && !winePrefix->empty() ? fs::path(*winePrefix) : home / ".wine";
    const fs::path devices = prefix / "dosdevices";
    std::error_code ec;
    fs::path drive = prefix / "drive_c";
    const fs::path link = fs::read_symlink(devices / "c:", ec);
    if (!ec) drive = link.is_absolute() ? link : devices / link;
    return findCaseInsensitive(drive, "TTEMP").value_or(drive / "TTEMP");
}

}  // namespace platform
