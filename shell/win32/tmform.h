// TMForm: the main window as a native window: the two directions, the language choice, help, and the
// outcome for the host program when it runs embedded.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shell::win32 {

// Control ids of the main window, for the window and its tests.
enum MainControl {
    kExportPanel = 100,
    kImportPanel,
    kStripPanel,
    kExportTitle,
    kLanguageLabel,
    kLanguageBox,
    kExportButton,
    kImportTitle,
    kImportButton,
    kVersionLabel,
    kSessionList,
    kHelpButton,
    kCloseButton,
    kCopiesButton,
    kLanguageSwitch,
};

inline constexpr wchar_t kMainClass[] = L"TMForm";

void registerMainClass(HINSTANCE instance);
// Creates the window for the command line after the program's name (see StartMode), shown, embedded in
// its host when the host's handle names a window. The program ends when it is destroyed.
HWND createMainWindow(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder,
                      const std::filesystem::path& programFolder);

}  // namespace shell::win32
