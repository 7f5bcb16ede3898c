// The modal loop with its keys: modal windows over their owner, and Tab, Enter, Esc and mnemonics for the
// converter's own forms.
#pragma once

#include <windows.h>

#include <string_view>

namespace shell::win32 {

// A popup window of `windowClass` with a client area of `width` x `height` pixels, laid out at the
// owner's DPI, centred over `owner`; with a sizing border when `resizable`.
HWND createCentredPopup(HWND owner, const wchar_t* windowClass, std::string_view titleUtf8, int width,
                        int height, bool resizable = false);
// Runs a window as modal over `owner`: the owner is disabled until `window` is closed by closeModal.
void runModal(HWND owner, HWND window);
// Ends a modal window: its owner is enabled again before the window is destroyed.
void closeModal(HWND window);
// The button Enter presses when the focus is on no button (the main window has none).
void setDefaultButton(HWND form, HWND button);
// The message loop's handling of Tab, Enter, Esc and mnemonics ("&Salir") for the converter's own form
// or the modal window that is up; the host's window never sees them.
bool isFormMessage(MSG& message);

}  // namespace shell::win32
