// The Dialogs seam in the native window: the open dialog, the program's own boxes, the chooser window,
// the wait cursor.
#pragma once

#include <windows.h>

#include <filesystem>

#include "runs/dialogs.h"
#include "runs/main_window_state.h"

namespace shell::win32 {

class Win32Dialogs : public runs::Dialogs {
public:
    explicit Win32Dialogs(const runs::MainWindowState& state) : state_(state) {}
    void setOwner(HWND owner) { owner_ = owner; }
    // Embedded: the host's window, whose end ends the converter.
    void setHost(HWND host) { host_ = host; }
    bool windowGone() const;
    // WM_SETCURSOR of a form while a run is busy: the hourglass. True when it set it.
    bool showBusyCursor() const;

    std::vector<std::filesystem::path> openCentreDocuments() override;
    void inform(const text::AnsiString& text) override;
    void informWithDetails(const text::AnsiString& text, const std::string& details) override;
    bool confirm(runs::Question question, const text::AnsiString& text) override;
    bool chooseTemplate(runs::TemplateChooser& chooser) override;
    void busy(bool on) override;
    void warn(const text::AnsiString&) override {}
    void fail(const std::string& message) override;

private:
    HWND owner_ = nullptr;
    HWND host_ = nullptr;
    const runs::MainWindowState& state_;
    bool busy_ = false;
};

}  // namespace shell::win32
