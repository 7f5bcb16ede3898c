/*
 * Shows the template chooser as a modal popup bound to a runs::TemplateChooser model. runChooser
 * creates the centred popup, build lays out the controls on a panel and fills the combo boxes, and
 * then the Chooser record is attached to the window so that chooserProc can reach it. Each edit or
 * pick in either combo box pushes both boxes' text into the model, and showModel then rewrites
 * every field from the model.
 */
#include "shell/win32/tplantillas.h"

#include "resource_ids.h"

#include <algorithm>

#include "shell/controls.h"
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

namespace cw = chooser_window;

struct Chooser {
    runs::TemplateChooser& model;
    HWND window = nullptr;
    HWND languageBox = nullptr, templateBox = nullptr, note = nullptr, description = nullptr, turn = nullptr,
         sessions = nullptr, continueButton = nullptr;
    // Made with the record and returned for the template box's edit field; runChooser deletes it
    // once the modal loop has ended.
    HBRUSH templateBrush = ::CreateSolidBrush(colourRef(cw::kTemplateBoxColour));
    // Set while showModel writes into the boxes, so that the notifications those writes may raise
    // do not feed back into the model.
    bool refreshing = false;
};

Chooser* chooserOf(HWND window) {
    return reinterpret_cast<Chooser*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Leaves a box alone when its text already matches, so the text the user is typing is not replaced
// by an equal copy.
void setBoxText(HWND box, const text::AnsiString& text) {
    if (ansi(windowText(box)) != text) ::SetWindowTextW(box, wide(text).c_str());
}

void showModel(Chooser& c) {
    c.refreshing = true;
    setBoxText(c.templateBox, c.model.templateText());
    setBoxText(c.languageBox, c.model.languageText());
    setText(c.description, c.model.description());
    setText(c.turn, c.model.turn());
    setText(c.note, c.model.templateNote());
    ::EnableWindow(c.continueButton, c.model.templateIsKnown());
    ::SendMessageW(c.sessions, LB_RESETCONTENT, 0, 0);
    for (const auto& entry : c.model.sessions()) {
        ::SendMessageW(c.sessions, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(entry).c_str()));
    }
    c.refreshing = false;
}

// Both boxes end here: the model refreshes from what the user typed or picked.
void ComboBoxPlantillaChange(Chooser& c, HWND changed, bool picked) {
    if (c.refreshing) return;
    // On a pick (CBN_SELCHANGE) the edit field does not yet hold the new item, so the picked box
    // is read from its list selection. The other box, or a box being typed in, is read from its
    // edit text.
    c.model.setLanguageText(ansi(comboText(c.languageBox, picked && changed == c.languageBox)));
    c.model.setTemplateText(ansi(comboText(c.templateBox, picked && changed == c.templateBox)));
    showModel(c);
}

void build(Chooser& c) {
    HWND panel = createPanel(c.window, cw::Draw3D4, cw::kColours, kChooserPanel);
    auto label = [&](const Control& control, int id) {
        return createControl(panel, control, L"STATIC", SS_LEFT | SS_NOPREFIX, id);
    };
    HWND languageLabel = label(cw::Label9, kChooserLanguageLabel);
    setText(languageLabel, c.model.languageCaption());
    c.languageBox =
        createControl(panel, cw::ComboBoxValCast, L"COMBOBOX",
                      CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP | WS_VSCROLL, kChooserLanguageBox);
    fillCombo(c.languageBox, runs::TemplateChooser::languageItems());
    // A hidden language box is still filled, and its text still goes to the model on every change.
    if (!c.model.languageBoxVisible()) ::ShowWindow(c.languageBox, SW_HIDE);
    HWND prompt = label(cw::LabelPlantillas, kChooserPrompt);
    setText(prompt, c.model.prompt());
    c.templateBox =
        createControl(panel, cw::ComboBoxPlantilla, L"COMBOBOX",
                      CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP | WS_VSCROLL, kChooserTemplateBox);
    fillCombo(c.templateBox, c.model.templateItems());
    c.note = label(cw::LabelAviso, kChooserNote);
    label(cw::Label3, kChooserScheduleLabel);
    c.description = label(cw::LabelNombre, kChooserDescription);
    label(cw::Label2, kChooserTurnLabel);
    c.turn = label(cw::LabelTurno, kChooserTurn);
    label(cw::Label1, kChooserHoursLabel);
    c.sessions =
        createControl(panel, cw::ListBox1, L"LISTBOX",
                      WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, kChooserSessions, 0);
    c.continueButton =
        createControl(panel, cw::BitBtnContinuar, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, kChooserContinue);
    // Enter clicks this button when focus is not on another push button.
    setDefaultButton(c.window, c.continueButton);
    setGlyph(c.continueButton, TTI_ICON_CHECK);
    showModel(c);
}

LRESULT CALLBACK chooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Chooser* c = chooserOf(window);
    switch (message) {
        case WM_COMMAND:
            if (!c) break;
            if (LOWORD(wParam) == kChooserContinue) {
                // Enter reaches this through the default button only while it is enabled; a direct
                // command is still checked against the model.
                if (c->model.templateIsKnown()) closeModal(window);
            } else if (LOWORD(wParam) == IDCANCEL) {
                closeModal(window);
            } else if (HIWORD(wParam) == CBN_EDITCHANGE || HIWORD(wParam) == CBN_SELCHANGE) {
                ComboBoxPlantillaChange(*c, reinterpret_cast<HWND>(lParam), HIWORD(wParam) == CBN_SELCHANGE);
            }
            return 0;
        case WM_CTLCOLOREDIT:
            // The edit field inside the template box is yellow.
            if (c && ::GetParent(reinterpret_cast<HWND>(lParam)) == c->templateBox) {
                ::SetBkColor(reinterpret_cast<HDC>(wParam), colourRef(cw::kTemplateBoxColour));
                return reinterpret_cast<LRESULT>(c->templateBrush);
            }
            break;
        case WM_CTLCOLORSTATIC:
            // Only the note label gets its own colours; every other static label is passed
            // nullptr.
            return labelColours(reinterpret_cast<HDC>(wParam),
                                c && reinterpret_cast<HWND>(lParam) == c->note ? &cw::kNoteColour : nullptr);
        case WM_HELP:
            showHelpFor(window, lParam);
            return TRUE;
        case WM_CLOSE:
            // The close box goes through closeModal, so the owner is re-enabled before the window
            // is destroyed.
            closeModal(window);
            return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void registerChooserClass(HINSTANCE instance) {
    registerFormClass(instance, kChooserClass, chooserProc);
}

void runChooser(HWND owner, runs::TemplateChooser& model) {
    // The record lives on this stack frame, which is sound only because runModal blocks until the
    // window is gone.
    Chooser c{model};
    const int dpi = dpiOf(owner);
    c.window = createCentredPopup(owner, kChooserClass, text::tr(cw::kCaption), scaled(cw::kWidth, dpi),
                                  scaled(cw::kHeight, dpi));
    ::SetWindowContextHelpId(c.window, cw::kHelpContext);
    // The record is attached only after build, so chooserProc receives null while the controls are
    // being made; every case that uses c checks it first.
    build(c);
    ::SetWindowLongPtrW(c.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
    ::SetFocus(c.templateBox);
    // Blocks until closeModal destroys the window or the program is ending.
    runModal(owner, c.window);
    ::DeleteObject(c.templateBrush);
}

}  // namespace shell::win32
