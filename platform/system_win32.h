// What the Windows files of platform/ share: an open file as a HANDLE, and files opened as the program
// opens every file. Only the _win32 files of platform/ include it.
#pragma once

#include <windows.h>

#include "platform/system.h"

namespace platform::os {

inline HANDLE handle(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

// Opens a file sharing reading, writing and deleting (see files_win32.cpp); kNoFile when it cannot.
NativeFile openFile(const fs::path& path, DWORD access, DWORD disposition,
                    DWORD flags = FILE_ATTRIBUTE_NORMAL);

}  // namespace platform::os
