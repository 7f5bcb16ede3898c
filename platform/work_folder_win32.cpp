// The default work folder on Windows.
#include "platform/work_folder.h"

namespace platform {

std::filesystem::path defaultWorkFolder() {
    return std::filesystem::path(L"C:\\TTEMP");
}

}  // namespace platform
