// The Dialogs seam in the native window: the open dialog, the program's own boxes, the chooser window,
// the wait cursor; and the help file opened with HtmlHelp.
#pragma once

#include <windows.h>

#include <filesystem>

#include "runs/dialogs.h"
#include "runs/main_window_state.h"

namespace shell::win32 {

// A plain box with the application title and "Aceptar".
void informBox(HWND owner, const std::wstring& text, const std::wstring& details = {});

// Opens ITACA.chm at a help context (0: its contents), or says what is missing.
void showHelp(HWND owner, int context);
// WM_HELP: the help at the context of the control it names.
void showHelpFor(HWND window, LPARAM helpInfo);
// The help context of a control: its own, or the nearest of the windows it lies in.
int helpContextOf(HWND control);

class Win32Dialogs : public runs::Dialogs {
public:
    explicit Win32Dialogs(const runs::MainWindowState& state) : state_(state) {}
    void setOwner(HWND owner) { owner_ = owner; }
    // Embedded: the host's window, whose end ends the converter.
    void setHost(HWND host) { host_ = host; }
    bool windowGone() const;
    bool isBusy() const { return busy_; }

    std::optional<std::filesystem::path> openCentreDocument() override;
    void inform(const runs::AnsiString& text) override;
    void informWithDetails(const runs::AnsiString& text, const std::string& details) override;
    bool confirm(runs::Question question, const runs::AnsiString& text) override;
    bool chooseTemplate(runs::TemplateChooser& chooser) override;
    void busy(bool on) override;
    void warn(const runs::AnsiString&) override {}
    void fail(const std::string& message) override;

private:
    HWND owner_ = nullptr;
    HWND host_ = nullptr;
    const runs::MainWindowState& state_;
    bool busy_ = false;
};

}  // namespace shell::win32
