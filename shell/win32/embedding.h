// Embedding the main window in the host window whose handle the timetable program passes.
#pragma once

#include <windows.h>

#include <cstdint>

namespace shell::win32 {

// Makes `window` a frameless child of the host at (0,0), at the host's DPI. False when the handle names
// no window; the window then stays a top-level window.
bool embedInto(HWND window, std::uint64_t host);

}  // namespace shell::win32
