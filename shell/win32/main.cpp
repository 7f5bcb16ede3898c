// TransTavelinoItaca: the window, standalone or embedded in the timetable program's window (Windows).
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/work_folder.h"
#include "shell/win32/gradient_panel.h"
#include "shell/win32/message_box.h"
#include "shell/win32/modal.h"
#include "shell/win32/tcopias.h"
#include "shell/win32/tmform.h"
#include "shell/win32/tplantillas.h"
#include "shell/window_rules.h"

namespace {

// Doubles the buffer until GetModuleFileNameW returns fewer characters than the buffer holds,
// since a full buffer means the path was cut short. A 300-character path first fills all 260, then
// fits in 520.
std::filesystem::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

// Every window class is registered and the help folder and interface language are set before the
// main window is created, so its build and its texts find them ready.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    shell::win32::registerPanelClass(instance);
    shell::win32::registerMessageBoxClass(instance);
    shell::win32::registerChooserClass(instance);
    shell::win32::registerCopiesClass(instance);
    shell::win32::registerMainClass(instance);
    shell::setHelpFolder(programFolder());
    shell::startInterfaceLanguage();
    shell::win32::createMainWindow(platform::utf8Arguments(0, nullptr), platform::defaultWorkFolder(),
                                   programFolder());
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Form messages (Tab, Enter, Esc, mnemonics) are handled by the form and are neither
        // translated nor dispatched.
        if (shell::win32::isFormMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
