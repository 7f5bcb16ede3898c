/*
 * Opens the help file at the help context of a control or form, through a viewer function that
 * tests can replace, and says in a box when the file or the viewer is missing.
 */
#include "shell/win32/help.h"

// after windows.h
#include <htmlhelp.h>

#include <filesystem>

#include "platform/files.h"
#include "shell/win32/message_box.h"
#include "shell/win32/text.h"
#include "shell/window_rules.h"

namespace shell::win32 {
namespace {

HelpViewer helpViewer = ::HtmlHelpW;

}  // namespace

void setHelpViewer(HelpViewer viewer) {
    helpViewer = viewer;
}

int helpContextOf(HWND control) {
    // The first non-zero context up the parent chain wins; none gives 0, the file's contents.
    for (HWND window = control; window; window = ::GetParent(window)) {
        if (const DWORD context = ::GetWindowContextHelpId(window)) return static_cast<int>(context);
    }
    return 0;
}

void showHelp(HWND owner, int context) {
    const std::filesystem::path file = helpFile();
    if (!platform::isPresent(file)) {
        informBox(owner, wide(helpFileMissing(file)));
        return;
    }
    const HWND viewer =
        context ? helpViewer(owner, file.c_str(), HH_HELP_CONTEXT, static_cast<DWORD_PTR>(context))
                : helpViewer(owner, file.c_str(), HH_DISPLAY_TOPIC, 0);
    // A null window from the viewer means it opened nothing.
    if (!viewer) informBox(owner, wide(helpViewerMissing(file)));
}

void showHelpFor(HWND window, LPARAM helpInfo) {
    showHelp(window, helpContextOf(static_cast<HWND>(reinterpret_cast<HELPINFO*>(helpInfo)->hItemHandle)));
}

}  // namespace shell::win32
