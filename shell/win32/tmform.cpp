#include "shell/win32/tmform.h"

#include "formats/error.h"
#include "formats/files.h"
#include "runs/main_window_state.h"
#include "shell/controls.h"
#include "shell/win32/ui.h"
#include "shell/win32/win32_dialogs.h"
#include "shell/window_rules.h"
#include "to_itaca/timetable_export_run.h"
#include "to_timetable/conversion_run.h"

namespace shell::win32 {
namespace {

namespace mw = main_window;

struct Form {
    runs::MainWindowState state;
    Win32Dialogs dialogs{state};
    std::filesystem::path workFolder, programFolder;
    HWND window = nullptr;
    HWND Draw3D1 = nullptr, Draw3D2 = nullptr, Draw3D3 = nullptr;
    HWND ComboBoxValCast = nullptr, BExportar = nullptr, BImportar = nullptr, Label1 = nullptr,
         ListBoxPlanti = nullptr;
    bool refreshing = false;
};

Form* formOf(HWND window) {
    return reinterpret_cast<Form*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void build(Form& f) {
    f.Draw3D2 = createPanel(f.window, mw::Draw3D2, mw::kExportColours, kExportPanel);
    f.Draw3D3 = createPanel(f.window, mw::Draw3D3, mw::kImportColours, kImportPanel);
    f.Draw3D1 = createPanel(f.window, mw::Draw3D1, mw::kStripColours, kStripPanel);
    const DWORD label = SS_LEFT | SS_NOPREFIX;

    useFont(createControl(f.Draw3D2, mw::Label3, L"STATIC", label, kExportTitle), boldFont());
    createControl(f.Draw3D2, mw::Label9, L"STATIC", label, kLanguageLabel);
    f.ComboBoxValCast = createControl(f.Draw3D2, mw::ComboBoxValCast, L"COMBOBOX",
                                      CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP | WS_VSCROLL, kLanguageBox);
    fillCombo(f.ComboBoxValCast, {formats::literals::kValencia, formats::literals::kCastellano});
    ::SetWindowTextW(f.ComboBoxValCast, wide(f.state.languageChoice).c_str());
    f.BExportar =
        createControl(f.Draw3D2, mw::BExportar, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kExportButton);

    useFont(createControl(f.Draw3D3, mw::Label4, L"STATIC", label, kImportTitle), boldFont());
    f.BImportar =
        createControl(f.Draw3D3, mw::BImportar, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kImportButton);

    f.Label1 = createControl(f.Draw3D1, mw::Label1, L"STATIC", label, kVersionLabel);
    useFont(f.Label1, boldFont());
    f.ListBoxPlanti = createControl(f.Draw3D1, mw::ListBoxPlanti, L"LISTBOX", WS_BORDER, kSessionList);
    ::ShowWindow(f.ListBoxPlanti, SW_HIDE);
    createControl(f.Draw3D1, mw::Button1, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kHelpButton);
    createControl(f.Draw3D1, mw::BClose, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kCloseButton);
}

// A handle the timetable program passed: the window becomes its child at (0,0), without a frame.
bool embedInto(HWND window, std::uint64_t host) {
    HWND parent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(host));
    if (!::IsWindow(parent)) return false;
    ::SetWindowLongPtrW(window, GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
    ::SetParent(window, parent);
    ::SetWindowPos(window, nullptr, 0, 0, mw::kWidth, mw::kHeight, SWP_NOZORDER | SWP_FRAMECHANGED);
    return true;
}

void FormCreate(Form& f, const std::vector<std::string>& arguments) {
    f.state.resultFlag = 0;
    const StartMode mode = startModeOf(arguments);
    if (!mode.embedded) return;
    f.state.embedded = true;
    if (mode.host) embedInto(f.window, *mode.host);
    ::ShowWindow(f.Draw3D2, mode.showExport ? SW_SHOW : SW_HIDE);
    ::ShowWindow(f.Draw3D3, mode.showImport ? SW_SHOW : SW_HIDE);
}

// What the window does after a run: shows the state the run left and closes in embedded mode.
void afterRun(Form& f, runs::RunOutcome outcome) {
    f.refreshing = true;
    ::SetWindowTextW(f.ComboBoxValCast, wide(f.state.languageChoice).c_str());
    f.refreshing = false;
    ::SendMessageW(f.ListBoxPlanti, LB_RESETCONTENT, 0, 0);
    for (const auto& entry : f.state.sessionList) {
        ::SendMessageW(f.ListBoxPlanti, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(entry).c_str()));
    }
    ::EnableWindow(f.BExportar, f.state.directionButtonsEnabled);
    ::EnableWindow(f.BImportar, f.state.directionButtonsEnabled);
    if (f.state.embedded && outcome != runs::RunOutcome::Failed) ::PostMessageW(f.window, WM_CLOSE, 0, 0);
}

// The run's handlers are where exceptions stop: none may cross into the window procedure's caller.
template <typename Run>
void guarded(Form& f, Run run) {
    try {
        afterRun(f, run());
    } catch (const std::exception& e) {
        f.dialogs.busy(false);
        f.dialogs.fail(e.what());
    } catch (...) {
        f.dialogs.busy(false);
        f.dialogs.fail("Error inesperado");
    }
}

void BExportarClick(Form& f) {
    guarded(f, [&] { return to_timetable::runConversion(f.state, f.dialogs, f.workFolder).outcome; });
}

void BImportarClick(Form& f) {
    guarded(f, [&] { return to_itaca::runTimetableExport(f.state, f.dialogs, f.workFolder).outcome; });
}

void FormClose(Form& f) {
    if (!f.state.embedded) return;
    const std::filesystem::path ini = f.programFolder / formats::pathFromUtf8(kOutcomeFile);
    const std::wstring flag = std::to_wstring(f.state.resultFlag);
    if (!::WritePrivateProfileStringW(wide(kOutcomeSection).c_str(), wide(kOutcomeKey).c_str(), flag.c_str(),
                                      ini.c_str())) {
        // The window closes all the same: the host must never be left waiting.
        informBox(f.window, L"No se puede escribir el resultado en \"" + wide(formats::shown(ini)) + L"\".");
    }
}

LRESULT CALLBACK mainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Form* f = formOf(window);
    switch (message) {
        case WM_COMMAND:
            if (!f) break;
            switch (LOWORD(wParam)) {
                case kExportButton:
                    BExportarClick(*f);
                    return 0;
                case kImportButton:
                    BImportarClick(*f);
                    return 0;
                case kHelpButton:
                    showHelp(window, 0);
                    return 0;
                case kCloseButton:
                case IDCANCEL:
                    ::SendMessageW(window, WM_CLOSE, 0, 0);
                    return 0;
                case kLanguageBox:
                    if (!f->refreshing &&
                        (HIWORD(wParam) == CBN_EDITCHANGE || HIWORD(wParam) == CBN_SELCHANGE)) {
                        f->state.languageChoice =
                            ansi(comboText(f->ComboBoxValCast, HIWORD(wParam) == CBN_SELCHANGE));
                    }
                    return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
            return labelColours(
                reinterpret_cast<HDC>(wParam),
                f && reinterpret_cast<HWND>(lParam) == f->Label1 ? &mw::kVersionColour : nullptr);
        case WM_SETCURSOR:
            if (f && f->dialogs.isBusy()) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_HELP:
            showHelpFor(window, lParam);
            return TRUE;
        case WM_CLOSE:
            if (f) FormClose(*f);
            ::DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            delete f;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void registerMainClass(HINSTANCE instance) {
    registerWindowClass(instance, kMainClass, mainProc);
}

HWND createMainWindow(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder,
                      const std::filesystem::path& programFolder) {
    auto* created = new Form;  // deleted with its window (WM_NCDESTROY)
    Form& form = *created;
    form.workFolder = workFolder;
    form.programFolder = programFolder;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, mw::kWidth, mw::kHeight};
    ::AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    form.window =
        ::CreateWindowExW(WS_EX_CONTROLPARENT, kMainClass, wide(mw::kCaption).c_str(), style, CW_USEDEFAULT,
                          CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                          ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowContextHelpId(form.window, mw::kHelpContext);
    form.dialogs.setOwner(form.window);
    build(form);
    ::SetWindowLongPtrW(form.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
    FormCreate(form, arguments);
    ::ShowWindow(form.window, SW_SHOW);
    return form.window;
}

}  // namespace shell::win32
