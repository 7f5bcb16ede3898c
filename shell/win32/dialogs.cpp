#include "shell/win32/dialogs.h"

// after windows.h
#include <commdlg.h>

#include "platform/error.h"
#include "platform/files.h"
#include "runs/messages.h"
#include "runs/run_frame.h"
#include "shell/controls.h"
#include "shell/win32/message_box.h"
#include "shell/win32/text.h"
#include "shell/win32/tplantillas.h"
#include "shell/window_rules.h"
#include "text/translation.h"

namespace shell::win32 {

namespace {

// What an Explorer open dialog that takes several files leaves in its buffer: the whole path of one file,
// or the folder and then each name, every one ended by a null and the list by another.
std::vector<std::filesystem::path> filesIn(const wchar_t* buffer) {
    std::vector<std::wstring> parts;
    for (const wchar_t* part = buffer; *part; part += parts.back().size() + 1) parts.emplace_back(part);
    if (parts.size() < 2) return {parts.begin(), parts.end()};
    const std::filesystem::path folder = parts.front();
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(folder / parts[i]);
    return files;
}

}  // namespace

std::vector<std::filesystem::path> Win32Dialogs::openCentreDocuments() {
    std::vector<wchar_t> chosen(32 * 1024, L'\0');  // room for many names picked at once
    const std::wstring folder = state_.centreDocuments.empty()
                                    ? std::wstring()
                                    : state_.centreDocuments.front().parent_path().wstring();
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    const std::wstring filter = L"*.xml" + std::wstring(1, L'\0') + L"*.xml" + std::wstring(1, L'\0') +
                                wide(text::tr(words::kCompressedFilter)) + L" (*.xml.gz)" +
                                std::wstring(1, L'\0') + L"*.xml.gz" + std::wstring(2, L'\0');
    const std::wstring title = wide(text::tr(words::kOpenTitle));
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"xml";
    dialog.Flags =
        OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ALLOWMULTISELECT;
    if (!::GetOpenFileNameW(&dialog)) return {};
    return inNameOrder(filesIn(chosen.data()));
}

// The window is gone when the host's window went (taking it, or leaving it orphaned) during a run: nobody is
// there to answer, and the run is called off before anything is written.
bool Win32Dialogs::windowGone() const {
    return !::IsWindow(owner_) || (host_ && !::IsWindow(host_));
}

void Win32Dialogs::inform(const text::AnsiString& text) {
    if (!windowGone()) informBox(owner_, wide(text));
}

void Win32Dialogs::informWithDetails(const text::AnsiString& text, const std::string& details) {
    if (!windowGone()) informBox(owner_, wide(text), wide(details));
}

bool Win32Dialogs::confirm(runs::Question question, const text::AnsiString& text) {
    const int no = 1;
    const int answer = windowGone() ? kBoxTakenAway
                                    : messageBox(owner_, runs::messages::confirmTitle().toUtf8(), wide(text),
                                                 {}, BoxIcon::Question,
                                                 {wide(text::tr(words::kYes)), wide(text::tr(words::kNo))},
                                                 runs::defaultsToNo(question) ? no : 0, no);
    if (answer == kBoxTakenAway || windowGone()) throw runs::calledOff();
    return answer == 0;
}

bool Win32Dialogs::chooseTemplate(runs::TemplateChooser& chooser) {
    if (!windowGone()) runChooser(owner_, chooser);
    // "Continuar" is only enabled for a template of the document; closed on any other, the run is off.
    return !windowGone() && chooser.templateIsKnown();
}

void Win32Dialogs::busy(bool on) {
    busy_ = on;
    ::SetCursor(::LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

void Win32Dialogs::fail(const std::string& message) {
    if (windowGone()) return;
    messageBox(owner_, kApplicationTitle, wide(message), {}, BoxIcon::Error, {wide(text::tr(words::kOk))}, 0,
               0);
}

bool Win32Dialogs::showBusyCursor() const {
    if (!busy_) return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    return true;
}

}  // namespace shell::win32
