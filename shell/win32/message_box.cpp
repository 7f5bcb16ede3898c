/*
 * Builds and runs the program's modal message box. messageBox measures the text with the form font
 * to size the window, creates a centred popup and stores a Box from its own stack in the window's
 * user data. It then creates the icon, the text, the optional read-only details and the buttons,
 * and runs the modal loop. boxProc reads the Box back to record which button was pressed and ends
 * the box through closeModal. With details the box can be resized: layOut moves the details and
 * the buttons on WM_SIZE, and the size first laid out is the smallest allowed.
 */
#include "shell/win32/message_box.h"

#include <algorithm>

#include "shell/controls.h"
#include "shell/win32/dpi.h"
#include "shell/win32/forms.h"
#include "shell/win32/modal.h"
#include "shell/win32/text.h"
#include "text/translation.h"

namespace shell::win32 {
namespace {

constexpr wchar_t kBoxClass[] = L"TTIMessageBox";

// The report's view shows this many lines at most before it scrolls, until the box is enlarged.
constexpr int kReportLines = 20;

// pressed starts as the caller's cancel value (Box{cancel}) and changes only on a button click;
// answered tells a user's answer apart from the window being destroyed by anything else.
struct Box {
    int pressed;
    bool answered = false;
    // A box with details is resizable: they take what the box grows, the buttons keep to its corner.
    HWND details = nullptr;
    std::vector<HWND> buttons = {};
    SIZE smallest{0, 0};  // its frame as first laid out
    int margin = 0, buttonWidth = 0, buttonHeight = 0, gap = 0;
};

// The details keep their top, take the width inside the margins and reach down to one margin above
// the button row. The buttons stay right-aligned: with width 600, margin 16, two buttons 96 wide
// and gap 8, button 0 goes to 600-16-192-8 = 384 and button 1 to 600-16-96 = 488.
void layOut(const Box& box, int width, int height) {
    const int buttonsTop = height - box.margin - box.buttonHeight;
    const RECT details = placeInParent(box.details);
    ::MoveWindow(box.details, box.margin, details.top, width - 2 * box.margin,
                 buttonsTop - box.margin - details.top, TRUE);
    const int count = static_cast<int>(box.buttons.size());
    for (int i = 0; i < count; ++i) {
        ::MoveWindow(box.buttons[static_cast<std::size_t>(i)],
                     width - box.margin - (count - i) * box.buttonWidth - (count - i - 1) * box.gap,
                     buttonsTop, box.buttonWidth, box.buttonHeight, TRUE);
    }
}

LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stays null until messageBox stores the Box, so messages sent while the window is being
    // created go on without it.
    auto* box = reinterpret_cast<Box*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_COMMAND:
            // A button (ids from 100) answers with its number; Esc (IDCANCEL) with the box's cancel.
            if (box &&
                (LOWORD(wParam) == IDCANCEL || (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= 100))) {
                // Esc leaves pressed at the cancel value given to messageBox.
                if (LOWORD(wParam) != IDCANCEL) box->pressed = LOWORD(wParam) - 100;
                box->answered = true;
                closeModal(window);
            }
            return 0;
        case WM_CLOSE:
            // The close box counts as an answer, so it also returns the cancel value.
            if (box) box->answered = true;
            closeModal(window);
            return 0;
        case WM_SIZE:
            if (box && box->details) layOut(*box, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_GETMINMAXINFO:
            // Only a box with details is resizable; it cannot be made smaller than its first
            // frame.
            if (box && box->details)
                reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {box->smallest.cx, box->smallest.cy};
            return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void registerMessageBoxClass(HINSTANCE instance) {
    registerFormClass(instance, kBoxClass, boxProc);
}

int messageBox(HWND owner, std::string_view titleUtf8, const std::wstring& text, const std::wstring& details,
               BoxIcon icon, const std::vector<std::wstring>& buttons, int defaultButton, int cancel) {
    const int dpi = dpiOf(owner);
    const int margin = scaled(16, dpi), iconSize = icon == BoxIcon::None ? 0 : scaled(32, dpi),
              buttonWidth = scaled(96, dpi), buttonHeight = scaled(28, dpi), gap = scaled(8, dpi);
    const int textLeft = margin + (iconSize ? iconSize + margin : 0);

    // As wide as the longest line of the text needs, so that lines break only where the text breaks
    // them, within the screen; then the text's height at that width.
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, normalFont(dpi));
    RECT longest{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), -1, &longest, DT_CALCRECT | DT_NOPREFIX);
    const int widest = ::GetSystemMetrics(SM_CXSCREEN) - 2 * margin;
    // Example at 96 DPI with an icon: textLeft = 16+32+16 = 64, and a longest line of 300 pixels
    // gives 64+300+16 = 380, which is raised to 420. A line of 1200 pixels gives 1280, which is
    // capped at the screen width minus both margins.
    const int width =
        std::clamp<int>(textLeft + longest.right + margin, scaled(details.empty() ? 420 : 640, dpi), widest);
    // The second measurement breaks words at the chosen width and yields the text's height.
    RECT measured{0, 0, width - textLeft - margin, 0};
    ::DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The details as tall as their lines, up to kReportLines (their last line break ends the last line).
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // Example: "a\nb\n" has two line breaks and ends in one, so 2 lines; "a\nb" has one and does
    // not, so 1+1 = 2; the count is kept between 1 and kReportLines.
    const int detailLines = std::clamp(static_cast<int>(std::count(details.begin(), details.end(), L'\n')) +
                                           (!details.empty() && details.back() == L'\n' ? 0 : 1),
                                       1, kReportLines);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // The text area is never shorter than the icon beside it.
    const int textHeight = std::max<int>(measured.bottom, iconSize);
    const int detailsTop = margin + textHeight + margin,
              detailsHeight = details.empty()
                                  ? 0
                                  : detailLines * metrics.tmHeight + 2 * ::GetSystemMetrics(SM_CYEDGE) +
                                        ::GetSystemMetrics(SM_CYHSCROLL) + scaled(4, dpi);
    const int buttonsTop = detailsTop + (details.empty() ? 0 : detailsHeight + margin);
    const int height = buttonsTop + buttonHeight + margin;

    // The popup gets a sizing border only when there are details.
    HWND window = createCentredPopup(owner, kBoxClass, titleUtf8, width, height, !details.empty());
    Box box{cancel};
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
    auto child = [&](const wchar_t* windowClass, const std::wstring& caption, DWORD childStyle, int x, int y,
                     int w, int h, int id) {
        HWND control = ::CreateWindowExW(
            0, windowClass, caption.c_str(), WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont(dpi)), FALSE);
        return control;
    };
    if (iconSize) {
        HWND picture = child(L"STATIC", L"", SS_ICON, margin, margin, iconSize, iconSize, 0);
        ::SendMessageW(picture, STM_SETICON,
                       reinterpret_cast<WPARAM>(
                           ::LoadImageW(nullptr, icon == BoxIcon::Question ? IDI_QUESTION : IDI_ERROR,
                                        IMAGE_ICON, iconSize, iconSize, LR_SHARED)),
                       0);
    }
    child(L"STATIC", text, SS_LEFT | SS_NOPREFIX, textLeft, margin, width - textLeft - margin, textHeight, 0);
    if (!details.empty()) {
        std::wstring lines;
        // The edit control breaks lines only at "\r\n", so each bare line break is widened.
        for (wchar_t c : details) lines += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
        box.details = child(L"EDIT", lines,
                            WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                                ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                            margin, detailsTop, width - 2 * margin, detailsHeight, 0);
    }
    const int count = static_cast<int>(buttons.size());
    HWND focus = nullptr;
    for (int i = 0; i < count; ++i) {
        // This is the same placement as in layOut, so a later resize starts from where the buttons
        // already are.
        const int x = width - margin - (count - i) * buttonWidth - (count - i - 1) * gap;
        HWND button = child(L"BUTTON", buttons[static_cast<std::size_t>(i)],
                            WS_TABSTOP | (i == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
                            buttonsTop, buttonWidth, buttonHeight, 100 + i);
        box.buttons.push_back(button);
        if (i == defaultButton) {
            focus = button;
            // Enter presses this button when the focus is on no button.
            setDefaultButton(window, button);
        }
    }
    RECT frame;
    ::GetWindowRect(window, &frame);
    // The window rectangle includes the frame, which is what WM_GETMINMAXINFO's minimum track size
    // expects.
    box.smallest = {frame.right - frame.left, frame.bottom - frame.top};
    // layOut reads these values; they are the ones used for the first layout.
    box.margin = margin, box.buttonWidth = buttonWidth, box.buttonHeight = buttonHeight, box.gap = gap;
    ::ShowWindow(window, SW_SHOW);
    if (focus) ::SetFocus(focus);
    runModal(owner, window);
    // A box destroyed without an answer (answered still false) reports kBoxTakenAway.
    return box.answered ? box.pressed : kBoxTakenAway;
}

void informBox(HWND owner, const std::wstring& text, const std::wstring& details) {
    // One button that is both the default and the cancel, so every way of closing the box returns
    // 0.
    messageBox(owner, kApplicationTitle, text, details, BoxIcon::None, {wide(text::tr(words::kOk))}, 0, 0);
}

}  // namespace shell::win32
