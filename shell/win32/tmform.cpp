#include "shell/win32/tmform.h"

#include "resource_ids.h"

#include <commctrl.h>

#include <optional>

#include "platform/error.h"
#include "platform/files.h"
#include "runs/main_window_state.h"
#include "shell/controls.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/dpi.h"
#include "shell/win32/embedding.h"
#include "shell/win32/forms.h"
#include "shell/win32/gradient_panel.h"
#include "shell/win32/help.h"
#include "shell/win32/message_box.h"
#include "shell/win32/table_controls.h"
#include "shell/win32/tcopias.h"
#include "shell/win32/text.h"
#include "shell/window_rules.h"
#include "text/translation.h"
#include "to_itaca/import_run.h"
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
    HWND Label3 = nullptr, Label4 = nullptr, Label9 = nullptr, ComboBoxValCast = nullptr, BExportar = nullptr,
         BImportar = nullptr, Label1 = nullptr, LinkIdioma = nullptr, ListBoxPlanti = nullptr,
         Button1 = nullptr, BCopias = nullptr, BClose = nullptr;
    bool refreshing = false;
    int handling = 0;             // click handlers under way (a run, with its boxes)
    bool windowGone = false;      // destroyed under a handler (with the host's window): deleted after it
    bool outcomeWritten = false;  // embedded: Tavelino.ini, once
};

Form* formOf(HWND window) {
    return reinterpret_cast<Form*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void build(Form& f) {
    f.Draw3D2 = createPanel(f.window, mw::Draw3D2, mw::kExportColours, kExportPanel);
    f.Draw3D3 = createPanel(f.window, mw::Draw3D3, mw::kImportColours, kImportPanel);
    f.Draw3D1 = createPanel(f.window, mw::Draw3D1, mw::kStripColours, kStripPanel);
    const DWORD label = SS_LEFT | SS_NOPREFIX;

    f.Label3 = createControl(f.Draw3D2, mw::Label3, L"STATIC", label, kExportTitle);
    useBoldFont(f.Label3);
    f.Label9 = createControl(f.Draw3D2, mw::Label9, L"STATIC", label, kLanguageLabel);
    f.ComboBoxValCast = createControl(f.Draw3D2, mw::ComboBoxValCast, L"COMBOBOX",
                                      CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP | WS_VSCROLL, kLanguageBox);
    fillCombo(f.ComboBoxValCast, {schema::literals::kValencia, schema::literals::kCastellano});
    ::SetWindowTextW(f.ComboBoxValCast, wide(f.state.languageChoice).c_str());
    f.BExportar =
        createControl(f.Draw3D2, mw::BExportar, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kExportButton);

    f.Label4 = createControl(f.Draw3D3, mw::Label4, L"STATIC", label, kImportTitle);
    useBoldFont(f.Label4);
    f.BImportar =
        createControl(f.Draw3D3, mw::BImportar, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kImportButton);

    f.Label1 = createControl(f.Draw3D1, mw::Label1, L"STATIC", label, kVersionLabel);
    useBoldFont(f.Label1);
    f.LinkIdioma = createControl(f.Draw3D1, mw::LinkIdioma, WC_LINK, WS_TABSTOP, kLanguageSwitch);
    f.ListBoxPlanti = createControl(f.Draw3D1, mw::ListBoxPlanti, L"LISTBOX", WS_BORDER, kSessionList);
    ::ShowWindow(f.ListBoxPlanti, SW_HIDE);
    f.Button1 = createControl(f.Draw3D1, mw::Button1, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kHelpButton);
    f.BCopias = createControl(f.Draw3D1, mw::BCopias, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kCopiesButton);
    f.BClose = createControl(f.Draw3D1, mw::BClose, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kCloseButton);
    setGlyph(f.BClose, TTI_ICON_CLOSE);
    setGlyph(f.BExportar, TTI_ICON_CHECK);
    setGlyph(f.BImportar, TTI_ICON_CHECK);
}

// The window's texts in the interface language.
void retranslate(Form& f) {
    ::SetWindowTextW(f.window, wide(text::tr(mw::kCaption)).c_str());
    const std::pair<HWND, const Control&> texts[] = {{f.Label3, mw::Label3},       {f.Label9, mw::Label9},
                                                     {f.BExportar, mw::BExportar}, {f.Label4, mw::Label4},
                                                     {f.BImportar, mw::BImportar}, {f.Button1, mw::Button1},
                                                     {f.BCopias, mw::BCopias},     {f.BClose, mw::BClose}};
    for (const auto& [window, control] : texts)
        ::SetWindowTextW(window, wide(text::tr(control.text)).c_str());
    ::SetWindowTextW(f.LinkIdioma, (L"<a>" + wide(languageSwitchText()) + L"</a>").c_str());
}

// Embedded, the window looks once a second whether the host's window is still there, and ends with it.
constexpr UINT_PTR kHostWatch = 1;

// A handle the timetable program passed: the window becomes its child, and the boxes the host's.
void embedIn(Form& f, std::uint64_t host) {
    if (!embedInto(f.window, host)) return;
    ::SetTimer(f.window, kHostWatch, 1000, nullptr);
    f.dialogs.setHost(::GetParent(f.window));
}

// Embedded, the one panel shown fills the window's width, as in the Qt window: its title widens and its
// button keeps its distance from the right edge.
void fillWidth(HWND panel, HWND title, HWND button) {
    RECT client, area;
    ::GetClientRect(::GetParent(panel), &client);
    ::GetClientRect(panel, &area);
    const int grown = client.right - area.right;
    stretchPanel(panel, client.right);
    moveBy(title, 0, grown);
    moveBy(button, grown, 0);
}

void FormCreate(Form& f, const std::vector<std::string>& arguments) {
    f.state.resultFlag = 0;
    const StartMode mode = startModeOf(arguments);
    if (!mode.embedded) return;
    f.state.embedded = true;
    if (mode.host) embedIn(f, *mode.host);
    ::ShowWindow(f.Draw3D2, mode.showExport ? SW_SHOW : SW_HIDE);
    ::ShowWindow(f.Draw3D3, mode.showImport ? SW_SHOW : SW_HIDE);
    if (mode.showExport != mode.showImport) {
        if (mode.showExport) fillWidth(f.Draw3D2, f.Label3, f.BExportar);
        if (mode.showImport) fillWidth(f.Draw3D3, f.Label4, f.BImportar);
    }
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

// Embedded, the host reads the outcome when the converter ends: written once, when the window closes or,
// when the host's window took it away, once nothing of it runs any more.
void writeOutcomeOnce(Form& f, bool sayWhenItFails) {
    if (!f.state.embedded || f.outcomeWritten) return;
    f.outcomeWritten = true;
    try {
        writeOutcome(f.programFolder, f.state.resultFlag);
    } catch (const platform::Error& e) {
        // The window closes all the same: the host must never be left waiting.
        if (sayWhenItFails) informBox(f.window, wide(std::string_view(e.what())));
    }
}

void forget(Form& f) {
    writeOutcomeOnce(f, false);
    delete &f;
}

// The run's handlers are where exceptions stop: none may cross into the window procedure's caller. The
// form outlives its window while a handler runs.
template <typename Run>
void guarded(Form& f, Run run) {
    ++f.handling;
    try {
        const std::optional<runs::RunOutcome> outcome = run();  // none: nothing ran
        if (!f.windowGone && outcome) afterRun(f, *outcome);
    } catch (const std::exception& e) {
        f.dialogs.busy(false);
        f.dialogs.fail(e.what());
    } catch (...) {
        f.dialogs.busy(false);
        f.dialogs.fail(text::tr(words::kUnexpectedError));
    }
    if (--f.handling == 0 && f.windowGone) forget(f);
}

void BExportarClick(Form& f) {
    guarded(f, [&] { return to_timetable::runConversion(f.state, f.dialogs, f.workFolder).outcome; });
}

void BImportarClick(Form& f) {
    guarded(f, [&] { return to_itaca::runImport(f.state, f.dialogs, f.workFolder).outcome; });
}

void BCopiasClick(Form& f) {
    guarded(f, [&]() -> std::optional<runs::RunOutcome> {
        if (runCopies(f.window, f.state, f.workFolder)) return runs::RunOutcome::Finished;
        return std::nullopt;
    });
}

void LinkIdiomaClick(Form& f) {
    guarded(f, [&]() -> std::optional<runs::RunOutcome> {
        std::string unkept;  // the switch holds all the same: only remembering it failed
        try {
            switchInterfaceLanguage();
        } catch (const std::exception& e) {
            unkept = e.what();
        }
        retranslate(f);
        if (!unkept.empty()) f.dialogs.fail(unkept);
        return std::nullopt;
    });
}

void FormClose(Form& f) {
    writeOutcomeOnce(f, true);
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
                case kCopiesButton:
                    BCopiasClick(*f);
                    return 0;
                case kCloseButton:
                    ::SendMessageW(window, WM_CLOSE, 0, 0);
                    return 0;
                case IDCANCEL:  // Esc: the main window closes by "&Salir", its close box or a run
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
        case WM_NOTIFY: {
            const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
            if (f && notice->idFrom == kLanguageSwitch &&
                (notice->code == NM_CLICK || notice->code == NM_RETURN)) {
                LinkIdiomaClick(*f);
                return 0;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
            return labelColours(
                reinterpret_cast<HDC>(wParam),
                f && reinterpret_cast<HWND>(lParam) == f->Label1 ? &mw::kVersionColour : nullptr);
        case WM_SETCURSOR:
            if (f && f->dialogs.showBusyCursor()) return TRUE;
            break;
        case WM_HELP:
            showHelpFor(window, lParam);
            return TRUE;
        case WM_DPICHANGED_AFTERPARENT:  // embedded: the host's window moved to another monitor
            followDpi(window, dpiOf(window));
            return 0;
        case WM_TIMER:
            if (wParam == kHostWatch && f && !f->handling && f->dialogs.windowGone()) ::DestroyWindow(window);
            return 0;
        case WM_CLOSE:
            if (f) FormClose(*f);
            ::DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            if (f && f->handling) {
                f->windowGone = true;
            } else if (f) {
                forget(*f);
            }
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void registerMainClass(HINSTANCE instance) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LINK_CLASS};  // the language switch
    ::InitCommonControlsEx(&controls);
    registerFormClass(instance, kMainClass, mainProc);
}

HWND createMainWindow(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder,
                      const std::filesystem::path& programFolder) {
    auto* created = new Form;  // deleted with its window (WM_NCDESTROY)
    Form& form = *created;
    form.workFolder = workFolder;
    form.programFolder = programFolder;
    // A fixed dialog frame: a close box, no minimise or maximise box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const int dpi = dpiOf(nullptr);  // a new window opens on the main monitor
    const SIZE frame = frameSize(scaled(mw::kWidth, dpi), scaled(mw::kHeight, dpi), style, exStyle, dpi);
    form.window = ::CreateWindowExW(exStyle, kMainClass, wide(text::tr(mw::kCaption)).c_str(), style,
                                    CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowContextHelpId(form.window, mw::kHelpContext);
    form.dialogs.setOwner(form.window);
    build(form);
    retranslate(form);
    ::SetWindowLongPtrW(form.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&form));
    FormCreate(form, arguments);
    ::ShowWindow(form.window, SW_SHOW);
    return form.window;
}

}  // namespace shell::win32
