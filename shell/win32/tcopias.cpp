/*
 * Runs the backup-copies dialog as a modal window. runCopies keeps a Copies on its stack, creates
 * a centred popup, builds the controls on a panel and only then stores the Copies in the window's
 * user data. showCopies loads the copies from the work folder into the list, whose rows share
 * indices with Copies::copies. Selecting a row updates the report and whether restore is enabled.
 * BRestaurarClick restores through runs::restoreCopy and sets restored, which runCopies returns.
 */
#include "shell/win32/tcopias.h"

#include <algorithm>
#include <vector>

#include "runs/copies.h"
#include "shell/controls.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/dpi.h"
#include "shell/win32/forms.h"
#include "shell/win32/gradient_panel.h"
#include "shell/win32/help.h"
#include "shell/win32/modal.h"
#include "shell/win32/table_controls.h"
#include "shell/win32/text.h"
#include "text/translation.h"

namespace shell::win32 {
namespace {

namespace kw = copies_window;

// When copies is empty the list still holds one informational row, so a list index is used only
// while copies is non-empty.
struct Copies {
    runs::MainWindowState& state;
    std::filesystem::path workFolder;
    // Built from state; runCopies later makes the dialog window the owner of its boxes.
    Win32Dialogs dialogs{state};
    std::vector<runs::BackupCopy> copies = {};
    bool restored = false;
    HWND window = nullptr, list = nullptr, report = nullptr, restore = nullptr;
};

Copies* copiesOf(HWND window) {
    return reinterpret_cast<Copies*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Line breaks as the edit control shows them.
std::wstring editText(const std::string& utf8) {
    std::wstring lines;
    for (wchar_t c : wide(utf8)) lines += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    return lines;
}

// The list scrolls sideways as far as its longest row.
void fitListWidth(HWND list) {
    // Rows are measured in the list's own font, so the extent matches what it draws.
    HDC dc = ::GetDC(list);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring row(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        row.resize(static_cast<std::size_t>(
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()))));
        SIZE size{};
        ::GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(row.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(list, dc);
    ::SendMessageW(list, LB_SETHORIZONTALEXTENT, widest + scaled(8, dpiOf(list)), 0);
}

void ListBoxCopiasChange(Copies& c) {
    const auto row = static_cast<int>(::SendMessageW(c.list, LB_GETCURSEL, 0, 0));
    // The placeholder row shown for no copies is row 0 but has no copy behind it, hence the empty
    // check.
    const runs::BackupCopy* copy =
        c.copies.empty() || row == LB_ERR ? nullptr : &c.copies[static_cast<std::size_t>(row)];
    ::SetWindowTextW(c.report, copy ? editText(runs::copyReport(*copy)).c_str() : L"");
    ::EnableWindow(c.restore, copy && copy->problem.empty());
}

// The list read anew, the newest copy selected.
void showCopies(Copies& c) {
    c.copies = runs::backupCopies(c.workFolder);
    ::SendMessageW(c.list, LB_RESETCONTENT, 0, 0);
    for (const runs::BackupCopy& copy : c.copies) {
        ::SendMessageW(c.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(copy.row()).c_str()));
    }
    if (c.copies.empty()) {
        ::SendMessageW(c.list, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(wide(runs::noCopiesText(c.workFolder)).c_str()));
    } else {
        ::SendMessageW(c.list, LB_SETCURSEL, 0, 0);
    }
    fitListWidth(c.list);
    // Report and restore button follow the selection that was just set.
    ListBoxCopiasChange(c);
}

// The restore's questions, boxes and errors stop here: none may cross into the window procedure's caller.
void BRestaurarClick(Copies& c) {
    const auto row = static_cast<int>(::SendMessageW(c.list, LB_GETCURSEL, 0, 0));
    // Repeats the button's own conditions, so a command that reaches here any other way does
    // nothing for the placeholder row or a copy with a problem.
    if (c.copies.empty() || row == LB_ERR || !::IsWindowEnabled(c.restore)) return;
    try {
        const runs::RunReport report =
            runs::restoreCopy(c.state, c.dialogs, c.workFolder, c.copies[static_cast<std::size_t>(row)]);
        // A restore that did not finish leaves restored false and the list as it was.
        if (report.outcome != runs::RunOutcome::Finished) return;
    } catch (const std::exception& e) {
        // The busy state is cleared before the failure is shown.
        c.dialogs.busy(false);
        c.dialogs.fail(e.what());
        return;
    }
    c.restored = true;
    // Embedded, a finished restore ends the converter as a finished run does: the host reloads its tables.
    if (c.state.embedded) return closeModal(c.window);
    // Standalone, the list is read again, so it shows the folder as the restore left it.
    showCopies(c);
}

void build(Copies& c) {
    // All the controls are children of this panel, not of the dialog window.
    HWND panel = createPanel(c.window, kw::Draw3D5, kw::kColours, kCopiesPanel);
    const DWORD label = SS_LEFT | SS_NOPREFIX;
    createControl(panel, kw::LabelCopias, L"STATIC", label, kCopiesLabel);
    c.list = createControl(
        panel, kw::ListBoxCopias, L"LISTBOX",
        WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, kCopiesList);
    createControl(panel, kw::LabelInforme, L"STATIC", label, kCopiesReportLabel);
    c.report = createControl(panel, kw::MemoInforme, L"EDIT",
                             WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                             kCopiesReport);
    c.restore =
        createControl(panel, kw::BRestaurar, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, kCopiesRestore);
    createControl(panel, kw::BCerrar, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kCopiesClose);
    setDefaultButton(c.window, c.restore);  // Enter restores the selected copy, after the question
    showCopies(c);
}

LRESULT CALLBACK copiesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Copies* c = copiesOf(window);
    switch (message) {
        case WM_COMMAND:
            // Null while build creates the controls, because the user data is set only afterwards.
            if (!c) break;
            if (LOWORD(wParam) == kCopiesRestore) {
                BRestaurarClick(*c);
            } else if (LOWORD(wParam) == kCopiesClose || LOWORD(wParam) == IDCANCEL) {
                closeModal(window);
            } else if (LOWORD(wParam) == kCopiesList && HIWORD(wParam) == LBN_SELCHANGE) {
                ListBoxCopiasChange(*c);
            }
            return 0;
        case WM_CTLCOLORSTATIC:
            // The report reads as a page, white, although the user cannot change it.
            if (c && reinterpret_cast<HWND>(lParam) == c->report) {
                ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOW));
                // The read-only edit asks as a static control; returning the window brush paints
                // it white.
                return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
            }
            // Every other static control gets the forms' label colours.
            return labelColours(reinterpret_cast<HDC>(wParam));
        case WM_SETCURSOR:
            // While a run is busy, the dialogs' busy cursor replaces the default one.
            if (c && c->dialogs.showBusyCursor()) return TRUE;
            break;
        case WM_HELP:
            showHelpFor(window, lParam);
            return TRUE;
        case WM_CLOSE:
            closeModal(window);
            return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void registerCopiesClass(HINSTANCE instance) {
    registerFormClass(instance, kCopiesClass, copiesProc);
}

bool runCopies(HWND owner, runs::MainWindowState& state, const std::filesystem::path& workFolder) {
    Copies c{state, workFolder};
    const int dpi = dpiOf(owner);
    c.window = createCentredPopup(owner, kCopiesClass, text::tr(kw::kCaption), scaled(kw::kWidth, dpi),
                                  scaled(kw::kHeight, dpi));
    ::SetWindowContextHelpId(c.window, kw::kHelpContext);
    c.dialogs.setOwner(c.window);
    build(c);
    ::SetWindowLongPtrW(c.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
    ::SetFocus(c.list);
    runModal(owner, c.window);
    // True only when a restore finished while the dialog was open.
    return c.restored;
}

}  // namespace shell::win32
