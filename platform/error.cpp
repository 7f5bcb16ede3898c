/*
 * Gives every message a path as its UTF-8 text, through utf8Of.
 */
#include "platform/error.h"

#include "platform/files.h"

namespace platform {

std::string shown(const std::filesystem::path& path) {
    return utf8Of(path);
}

}  // namespace platform
