// TCopias: the copies dialog as a native window, a thin view over runs/copies.h.
#pragma once

#include <windows.h>

#include <filesystem>

#include "runs/main_window_state.h"

namespace shell::win32 {

// Control ids of the copies dialog, for the window and its tests.
enum CopiesControl {
    kCopiesPanel = 260,
    kCopiesLabel,
    kCopiesList,
    kCopiesReportLabel,
    kCopiesReport,
    kCopiesRestore,
    kCopiesClose,
};

inline constexpr wchar_t kCopiesClass[] = L"TCopias";

void registerCopiesClass(HINSTANCE instance);
// Shows the dialog, modal over `owner`, until it is closed; whether a restore finished meanwhile.
bool runCopies(HWND owner, runs::MainWindowState& state, const std::filesystem::path& workFolder);

}  // namespace shell::win32
