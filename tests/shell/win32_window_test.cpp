// The native window under Wine: its controls as the table draws them, embedding in a host window, the
// outcome file, and whole runs from the window, answered by an autopilot as a person would.
#include <windows.h>
// after windows.h
#include <htmlhelp.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/files.h"
#include "platform/locks.h"
#include "platform/user.h"
#include "runs/copies.h"
#include "runs/interface_language.h"
#include "shell/controls.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/dpi.h"
#include "shell/win32/forms.h"
#include "shell/win32/gradient_panel.h"
#include "shell/win32/help.h"
#include "shell/win32/message_box.h"
#include "shell/win32/modal.h"
#include "shell/win32/tcopias.h"
#include "shell/win32/text.h"
#include "shell/win32/tmform.h"
#include "shell/win32/tplantillas.h"
#include "shell/window_rules.h"
#include "tests/support/files.h"
#include "tests/support/school_with_copies.h"

namespace {

using namespace shell::win32;
using namespace testing_support;
namespace fs = std::filesystem;
namespace mw = shell::main_window;

const std::string kSample = std::string(TTI_SAMPLES_DIR) + "/centro.xml";

std::wstring classOf(HWND window) {
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, 64);
    return name;
}

// A window's text, in this process or another: WM_GETTEXT crosses processes, GetWindowTextW does not.
std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// A click that does not wait for what it starts: the run it starts may wait for this process's answers.
void click(HWND button) {
    ::PostMessageW(button, BM_CLICK, 0, 0);
}

// A control of the main window by its id (controls lie in the panels).
HWND control(HWND form, int id) {
    for (HWND child : descendants(form)) {
        if (::GetDlgCtrlID(child) == id) return child;
    }
    return nullptr;
}

void saveScreenshot(HWND window, const std::string& name) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Windows of another program (the converter in its host) repaint in their own time, and Wine hands
    // this program's painting to the screen when its thread looks at its messages.
    for (int i = 0; i < 10; ++i) {
        ::Sleep(50);
        MSG message;
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    RECT area;
    ::GetWindowRect(window, &area);
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    BITMAPINFOHEADER header{sizeof header, width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int stride = ((width * 3 + 3) / 4) * 4;
    std::string pixels(static_cast<std::size_t>(stride * height), '\0');
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file{0x4D42,
                          static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof header + pixels.size()), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof header};
    const fs::path folder = platform::pathFromUtf8(TTI_SCREENSHOT_DIR);
    fs::create_directories(folder);
    const int dpi = dpiOf(window);
    writeBytes(folder / (name + (dpi == 96 ? "" : "-" + std::to_string(dpi) + "dpi") + ".bmp"),
               std::string(reinterpret_cast<const char*>(&file), sizeof file) +
                   std::string(reinterpret_cast<const char*>(&header), sizeof header) + pixels);
}

// What the host's window received that a dialog would act on: commands and default-button queries.
std::vector<std::wstring>& hostLog() {
    static std::vector<std::wstring> log;
    return log;
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) hostLog().push_back(L"WM_COMMAND " + std::to_wstring(LOWORD(wParam)));
    if (message == DM_GETDEFID) hostLog().push_back(L"DM_GETDEFID");
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A window such as the timetable program's, for the converter to be embedded in.
HWND createHostWindow(const wchar_t* title) {
    registerWindowClass(::GetModuleHandleW(nullptr), L"TTIHost", hostProc);
    const int dpi = dpiOf(nullptr);
    return ::CreateWindowExW(0, L"TTIHost", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                             scaled(700, dpi), scaled(340, dpi), nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

// Lets the window do what it has queued (a close posted after a run), then forgets the program's end.
void pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Lets the window do what it has queued, as the program's message loop does: keys go to its forms first.
void pumpAsTheProgram() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT || isFormMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// A key pressed and released on the focused window of this thread (Shift held when told).
void press(WORD key, bool shift = false) {
    std::vector<INPUT> keys;
    auto add = [&](WORD k, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = k;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(input);
    };
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

// The control of a form that holds the focus: the control itself, or the box whose edit field has it.
HWND focusedControl(HWND form) {
    for (HWND window = ::GetFocus(); window; window = ::GetParent(window)) {
        if (::GetParent(window) && ::GetDlgCtrlID(window) >= 100 && ::GetDlgCtrlID(window) < 300 &&
            ::IsChild(form, window))
            return window;
    }
    return nullptr;
}

// Answers each window of a process (this one unless told) that comes up while a run waits: the open
// dialog, the chooser, the boxes.
struct Autopilot {
    DWORD process = ::GetCurrentProcessId();
    std::wstring fileToOpen;    // typed as the file name; empty: the open dialog is cancelled
    std::wstring folderToOpen;  // typed first, to go to that folder, when set
    std::wstring plantilla = L"PL1";
    std::string screenshots;  // a name to keep pictures of the windows under
    // Called with the chooser before it is answered, and with each box (true: leave the box unanswered).
    std::function<void(HWND)> inChooser;
    std::function<bool(HWND)> onBox;
    // Called once with the copies dialog, which is then closed unless it closed itself.
    std::function<void(HWND)> onCopies;
    bool answerYes = false;  // questions answered "&Si"
    std::vector<std::wstring> titles, messages, details;
    std::vector<std::wstring> fileTypes;  // the open dialog's, as it lists them
    std::vector<std::vector<std::wstring>> buttons;
    std::set<HWND> answered;

    static Autopilot*& current() {
        static Autopilot* pilot = nullptr;
        return pilot;
    }
    Autopilot() {
        current() = this;
        timer_ = ::SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) { current()->answer(); });
    }
    ~Autopilot() {
        ::KillTimer(nullptr, timer_);
        current() = nullptr;
    }

    void answer() {
        struct Search {
            DWORD process;
            std::vector<HWND> windows;
        } search{process, {}};
        ::EnumWindows(
            [](HWND window, LPARAM found) {
                auto* s = reinterpret_cast<Search*>(found);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                if (owner == s->process && ::IsWindowVisible(window) && ::IsWindowEnabled(window))
                    s->windows.push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        for (HWND window : search.windows) {
            if (!answered.insert(window).second) continue;
            const std::wstring kind = classOf(window);
            if (kind == L"#32770") {
                answerOpenDialog(window);
            } else if (kind == kChooserClass) {
                answerChooser(window);
            } else if (kind == L"TTIMessageBox") {
                answerBox(window);
            } else if (kind == kCopiesClass) {
                answerCopies(window);
            } else {
                answered.erase(window);
            }
            return;  // one window at a time: answering may have brought up the next
        }
    }

    void answerOpenDialog(HWND dialog) {
        titles.push_back(textOf(dialog));
        fileTypes.clear();  // the dialog's file type box (cmb1)
        HWND types = ::GetDlgItem(dialog, 0x470);
        for (int i = 0; types && i < ::SendMessageW(types, CB_GETCOUNT, 0, 0); ++i) {
            std::wstring type(static_cast<std::size_t>(::SendMessageW(types, CB_GETLBTEXTLEN, i, 0)) + 1,
                              L'\0');
            type.resize(static_cast<std::size_t>(
                ::SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(type.data()))));
            fileTypes.push_back(type);
        }
        if (fileToOpen.empty()) {
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (!folderToOpen.empty() && wentTo_ != dialog) {
            wentTo_ = dialog;
            typeFileName(dialog, folderToOpen);
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            answered.erase(dialog);  // the same dialog, now in the folder, is answered again
            titles.pop_back();
            return;
        }
        typeFileName(dialog, fileToOpen);
        keepPicture(dialog, "abrir");
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }

    static void typeFileName(HWND dialog, const std::wstring& name) {
        ::SetDlgItemTextW(dialog, 0x480, name.c_str());  // edt1, the file name
        ::SetDlgItemTextW(dialog, 0x47C, name.c_str());  // cmb13, where the dialog uses it
    }

    void keepPicture(HWND window, const std::string& name) const {
        if (screenshots.empty()) return;
        saveScreenshot(window, screenshots + "-" + name);
    }

    void answerChooser(HWND chooser) {
        keepPicture(chooser, "chooser");
        if (inChooser) inChooser(chooser);
        HWND box = control(chooser, kChooserTemplateBox);
        ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(plantilla.c_str()));
        ::SendMessageW(chooser, WM_COMMAND, MAKEWPARAM(kChooserTemplateBox, CBN_EDITCHANGE),
                       reinterpret_cast<LPARAM>(box));
        HWND continueButton = control(chooser, kChooserContinue);
        if (::IsWindowEnabled(continueButton)) {
            click(continueButton);
        } else {
            ::PostMessageW(chooser, WM_CLOSE, 0, 0);
        }
    }

    void answerBox(HWND box) {
        keepPicture(box, std::to_string(messages.size() + 1));
        titles.push_back(textOf(box));
        std::wstring text, more;
        std::vector<std::wstring> labels;
        HWND defaultButton = nullptr;
        for (HWND child : descendants(box)) {
            const std::wstring kind = classOf(child);
            if (kind == L"Static" || kind == L"STATIC") {
                if (!textOf(child).empty()) text = textOf(child);
            } else if (kind == L"Edit" || kind == L"EDIT") {
                more = textOf(child);
            } else if (kind == L"Button" || kind == L"BUTTON") {
                labels.push_back(textOf(child));
                if ((::GetWindowLongW(child, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) defaultButton = child;
            }
        }
        messages.push_back(text);
        details.push_back(more);
        buttons.push_back(labels);
        if (onBox && onBox(box)) return;
        if (answerYes && !labels.empty() && labels.front() == wide(text::tr(shell::words::kYes)))
            return click(control(box, 100));
        click(defaultButton);
    }

    // The action runs from a timer of its own: the boxes it brings up are answered by this one's, which
    // does not fire again inside its own callback.
    void answerCopies(HWND copies) {
        copies_ = copies;
        ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            Autopilot& pilot = *current();
            const auto action = std::move(pilot.onCopies);
            pilot.onCopies = nullptr;
            if (action) action(pilot.copies_);
            if (::IsWindow(pilot.copies_)) ::PostMessageW(pilot.copies_, WM_CLOSE, 0, 0);
        });
    }

private:
    UINT_PTR timer_;
    HWND wentTo_ = nullptr;  // the open dialog sent to folderToOpen
    HWND copies_ = nullptr;  // the copies dialog being answered
};

struct WindowFixture {
    TempDir dir;
    fs::path work = dir / "TTEMP";
    fs::path programFolder = dir / "programa";
    WindowFixture() {
        fs::create_directory(work);
        fs::create_directory(programFolder);
    }
    fs::path ini() const { return programFolder / "Tavelino.ini"; }
    HWND open(const std::vector<std::string>& arguments) const {
        return createMainWindow(arguments, work, programFolder);
    }
};

class NativeWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        registerPanelClass(instance);
        registerMessageBoxClass(instance);
        registerChooserClass(instance);
        registerCopiesClass(instance);
        registerMainClass(instance);
    }
    void TearDown() override { pump(); }
};

// A form drawn at a DPI from the table's 96: its client area, and "&Salir" in its strip, scaled, with the
// font and glyph of that DPI.
void expectLaidOutAt(HWND form, int dpi) {
    RECT client, button;
    ::GetClientRect(form, &client);
    EXPECT_EQ(client.right, scaled(mw::kWidth, dpi));
    EXPECT_EQ(client.bottom, scaled(mw::kHeight, dpi));
    HWND close = control(form, kCloseButton);
    ::GetWindowRect(close, &button);
    ::MapWindowPoints(nullptr, ::GetParent(close), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.left, scaled(mw::BClose.x, dpi));
    EXPECT_EQ(button.top, scaled(mw::BClose.y, dpi));
    EXPECT_EQ(button.right - button.left, scaled(mw::BClose.width, dpi));
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(close, WM_GETFONT, 0, 0)), normalFont(dpi));
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(control(form, kExportTitle), WM_GETFONT, 0, 0)),
              boldFont(dpi));
    ICONINFO glyph{};
    ASSERT_TRUE(
        ::GetIconInfo(reinterpret_cast<HICON>(::SendMessageW(close, BM_GETIMAGE, IMAGE_ICON, 0)), &glyph));
    BITMAP picture{};
    ::GetObjectW(glyph.hbmColor, sizeof picture, &picture);
    EXPECT_EQ(picture.bmWidth, scaled(16, dpi));
    ::DeleteObject(glyph.hbmColor);
    ::DeleteObject(glyph.hbmMask);
}

TEST_F(NativeWindow, StandsAsTheTableDrawsIt) {
    WindowFixture f;
    HWND form = f.open({});
    EXPECT_EQ(windowText(form), wide(mw::kCaption));
    expectLaidOutAt(form, dpiOf(form));
    const std::pair<int, const shell::Control*> texts[] = {
        {kExportTitle, &mw::Label3}, {kLanguageLabel, &mw::Label9},   {kExportButton, &mw::BExportar},
        {kImportTitle, &mw::Label4}, {kImportButton, &mw::BImportar}, {kVersionLabel, &mw::Label1},
        {kHelpButton, &mw::Button1}, {kCloseButton, &mw::BClose}};
    for (const auto& [id, table] : texts) {
        EXPECT_EQ(windowText(control(form, id)), wide(table->text)) << table->name;
    }
    EXPECT_EQ(windowText(control(form, kLanguageBox)), L"VALENCIÁ");
    EXPECT_FALSE(::IsWindowVisible(control(form, kSessionList)));
    EXPECT_EQ(helpContextOf(control(form, kExportButton)), shell::kHelpButtons);
    EXPECT_EQ(helpContextOf(control(form, kLanguageLabel)), shell::kHelpWindow);
    saveScreenshot(form, "standalone");
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_FALSE(fs::exists(f.ini()));  // standalone: no outcome file
}

// The width a control's text takes in the control's font (mnemonic marks and a link's markup aside).
int textWidth(HWND window) {
    std::wstring text = windowText(window);
    std::erase(text, L'&');
    if (text.starts_with(L"<a>") && text.ends_with(L"</a>")) text = text.substr(3, text.size() - 7);
    HDC dc = ::GetDC(window);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size.cx;
}

// The language switch's link, and a click on its words.
std::wstring linkOf(std::wstring_view words) {
    return L"<a>" + std::wstring(words) + L"</a>";
}

void clickSwitch(HWND form) {
    HWND link = control(form, kLanguageSwitch);
    RECT area;
    ::GetClientRect(link, &area);
    const LPARAM onText = MAKELPARAM(4, area.bottom / 2);
    ::SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, onText);
    ::SendMessageW(link, WM_LBUTTONUP, 0, onText);
}

TEST_F(NativeWindow, TheLanguageSwitchSpeaksValencianAtOnceWithEveryTextInItsControlAndIsRemembered) {
    const fs::path settings = platform::userSettingsFolder();
    fs::remove_all(settings);
    WindowFixture f;
    HWND form = f.open({});
    EXPECT_EQ(windowText(control(form, kLanguageSwitch)), linkOf(L"Programa en valencià"));
    clickSwitch(form);

    EXPECT_EQ(runs::interfaceLanguage(), runs::InterfaceLanguage::Valencian);
    EXPECT_EQ(windowText(control(form, kLanguageSwitch)), linkOf(L"Programa en castellano"));
    EXPECT_EQ(windowText(form), L"Exportar i importar dades entre Tavelino i ITACA");
    const std::pair<int, const wchar_t*> texts[] = {{kExportTitle, L"Transformar dades d'ITACA a Tavelino "},
                                                    {kLanguageLabel, L"Prendre textos en:"},
                                                    {kExportButton, L"D'acord"},
                                                    {kImportTitle, L"Transformar dades de Tavelino a ITACA"},
                                                    {kImportButton, L"D'acord"},
                                                    {kHelpButton, L"F1 Ajuda"},
                                                    {kCopiesButton, L"&Còpies…"},
                                                    {kCloseButton, L"&Ix"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(windowText(control(form, id)), text) << id;
    EXPECT_EQ(windowText(control(form, kLanguageBox)),
              L"VALENCIÁ");  // the data language's box keeps its items
    // Nothing cut: each one-line text within its control, a button's with room for its glyph's side.
    for (int id : {kLanguageLabel, kVersionLabel, kLanguageSwitch, kExportButton, kImportButton, kHelpButton,
                   kCopiesButton, kCloseButton}) {
        const RECT place = placeInParent(control(form, id));
        EXPECT_LE(textWidth(control(form, id)), place.right - place.left) << id;
    }
    saveScreenshot(form, "standalone-va");
    ::SendMessageW(form, WM_CLOSE, 0, 0);

    // The next start speaks it, until the user switches back.
    EXPECT_EQ(runs::rememberedInterfaceLanguage(settings), runs::InterfaceLanguage::Valencian);
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
    shell::startInterfaceLanguage();
    HWND again = f.open({});
    EXPECT_EQ(windowText(control(again, kCloseButton)), L"&Ix");
    clickSwitch(again);
    EXPECT_EQ(windowText(control(again, kCloseButton)), L"&Salir");
    EXPECT_EQ(windowText(control(again, kLanguageSwitch)), linkOf(L"Programa en valencià"));
    EXPECT_EQ(runs::rememberedInterfaceLanguage(settings), runs::InterfaceLanguage::Spanish);
    ::SendMessageW(again, WM_CLOSE, 0, 0);
    fs::remove_all(settings);
}

TEST_F(NativeWindow, ASwitchThatCannotBeRememberedHoldsForTheRunAndSaysWhy) {
    const fs::path settings = platform::userSettingsFolder();
    fs::remove_all(settings);
    writeBytes(settings, "");  // a file where the folder should be
    WindowFixture f;
    HWND form = f.open({});
    Autopilot pilot;
    clickSwitch(form);
    pump();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_NE(pilot.messages[0].find(L"TransTavelinoItaca.ini"), std::wstring::npos);
    EXPECT_EQ(windowText(control(form, kCloseButton)), L"&Ix");
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    fs::remove_all(settings);
}

// Moved to a monitor of another DPI, the window lays itself out again at that DPI.
TEST_F(NativeWindow, FollowsItsWindowToAMonitorOfAnotherDpi) {
    WindowFixture f;
    HWND form = f.open({});
    const int first = dpiOf(form), other = first == 96 ? 144 : 96;
    RECT frame;
    ::GetWindowRect(form, &frame);
    // The frame Windows suggests, with a title bar of this monitor's (a message sent moves no window).
    const SIZE size = frameSize(scaled(mw::kWidth, other), scaled(mw::kHeight, other),
                                static_cast<DWORD>(::GetWindowLongW(form, GWL_STYLE)),
                                static_cast<DWORD>(::GetWindowLongW(form, GWL_EXSTYLE)), first);
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggested));
    expectLaidOutAt(form, other);
    ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(first, first), reinterpret_cast<LPARAM>(&frame));
    expectLaidOutAt(form, first);
    ::SendMessageW(form, WM_CLOSE, 0, 0);
}

// The panel shown fills the client width, its button at the right as in the window of both panels.
void expectFillsTheWidth(HWND form, int panelId, int buttonId) {
    RECT client, panel, button;
    ::GetClientRect(form, &client);
    ::GetWindowRect(control(form, panelId), &panel);
    ::GetWindowRect(control(form, buttonId), &button);
    EXPECT_EQ(panel.right - panel.left, client.right);
    POINT origin{0, 0};
    ::ClientToScreen(form, &origin);
    EXPECT_EQ(panel.left, origin.x);
    EXPECT_EQ(panel.right - button.right,
              scaled(mw::Draw3D2.width - (mw::BExportar.x + mw::BExportar.width), dpiOf(form)));
}

TEST_F(NativeWindow, EmbeddedItBecomesTheHostsChildAndShowsOnlyItsPanel) {
    WindowFixture f;
    HWND host = createHostWindow(L"anfitrión");
    wchar_t handle[32];
    ::swprintf(handle, 32, L"%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
    HWND form = f.open({"exportar", platform::utf8Of(fs::path(handle))});
    EXPECT_EQ(::GetParent(form), host);
    EXPECT_TRUE(::IsChild(host, form));
    EXPECT_TRUE(::IsWindowVisible(control(form, kExportPanel)));
    EXPECT_FALSE(::IsWindowVisible(control(form, kImportPanel)));
    EXPECT_TRUE(::IsWindowVisible(control(form, kStripPanel)));
    expectFillsTheWidth(form, kExportPanel, kExportButton);
    saveScreenshot(host, "embedded-exportar");
    ::SendMessageW(control(form, kCloseButton), BM_CLICK, 0, 0);  // "&Salir"
    EXPECT_FALSE(::IsWindow(form));
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=0\r\n");
    ::DestroyWindow(host);

    // A handle that names no window: still embedded mode, as a top-level window.
    WindowFixture g;
    HWND alone = g.open({"importar", "7FFFFFF0"});
    EXPECT_EQ(::GetParent(alone), nullptr);
    EXPECT_FALSE(::IsWindowVisible(control(alone, kExportPanel)));
    expectFillsTheWidth(alone, kImportPanel, kImportButton);
    saveScreenshot(alone, "embedded-importar-alone");
    ::SendMessageW(alone, WM_CLOSE, 0, 0);
    EXPECT_EQ(readBytes(g.ini()), "[Transformadores]\r\nTransformado=0\r\n");
}

TEST_F(NativeWindow, ACancelledOpenDialogInEmbeddedModeWritesMinusOneAndCloses) {
    WindowFixture f;
    HWND form = f.open({"exportar", "7FFFFFF0"});
    Autopilot pilot;
    ::SendMessageW(control(form, kExportButton), BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(pilot.titles.front(), L"Archivo XML");
    EXPECT_EQ(pilot.fileTypes, (std::vector<std::wstring>{L"*.xml", L"Documentos comprimidos (*.xml.gz)"}));
    EXPECT_EQ(pilot.messages, (std::vector<std::wstring>{L"No existe archivo"}));
    EXPECT_FALSE(::IsWindow(form));
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=-1\r\n");
}

TEST_F(NativeWindow, AnEmbeddedRunThatFinishesWritesOneAndClosesTheWindow) {
    WindowFixture f;
    fs::copy_file(platform::pathFromUtf8(kSample), f.dir / "centro.xml");
    HWND form = f.open({"exportar", "7FFFFFF0"});
    Autopilot pilot;
    pilot.fileToOpen = (f.dir / "centro.xml").wstring();
    pilot.plantilla = L"PL2";
    ::SendMessageW(control(form, kExportButton), BM_CLICK, 0, 0);
    pump();
    ASSERT_FALSE(pilot.messages.empty());
    EXPECT_EQ(pilot.messages.back(), L"Proceso finalizado");
    EXPECT_FALSE(::IsWindow(form));
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=1\r\n");
    EXPECT_TRUE(fs::exists(f.work / "DIASHORAST.DBF"));
}

// Several files of one school picked at once, typed as the dialog takes them, in any order: read as one
// document in the order of their names, in both directions.
TEST_F(NativeWindow, SeveralFilesPickedAtOnceAreReadAsOneDocument) {
    WindowFixture f;
    const std::vector<fs::path> parts = splitCentreDocument(platform::pathFromUtf8(kSample), f.dir.path(), 5);
    ASSERT_EQ(parts.size(), 3u);
    fs::copy_file(platform::pathFromUtf8(TTI_SAMPLES_DIR) / "SOLUC.DBF", f.work / "SOLUC.DBF");
    for (const int button : {kExportButton, kImportButton}) {
        SCOPED_TRACE(button);
        HWND form = f.open({});  // a finished run leaves the window's buttons disabled
        Autopilot pilot;
        pilot.folderToOpen = f.dir.path().wstring();
        pilot.fileToOpen = L"\"parte3.xml\" \"parte1.xml\" \"parte2.xml\"";
        pilot.screenshots = button == kExportButton ? "varios-archivos" : "";
        ::SendMessageW(control(form, button), BM_CLICK, 0, 0);
        pump();
        ASSERT_FALSE(pilot.messages.empty());
        ASSERT_EQ(pilot.messages.back(), L"Proceso finalizado");
        const std::wstring report = pilot.details.back();
        const std::wstring firstLine = L"Documento de centro leído de 3 archivos, en este orden:\r\n  \"" +
                                       parts[0].wstring() + L"\": plantillas_horario";
        EXPECT_NE(report.find(firstLine), std::wstring::npos) << report;
        ::SendMessageW(form, WM_CLOSE, 0, 0);
        pump();
    }
    EXPECT_TRUE(fs::exists(f.dir / "ResultadoTavelinoparte1.xml"));
}

// Tab and Shift+Tab go round the converter's controls; Esc leaves the main window open; Enter presses
// the focused button and does nothing in the language box.
TEST_F(NativeWindow, KeysMoveAndPressWithinTheWindowAndEscDoesNotCloseIt) {
    WindowFixture f;
    HWND form = f.open({});
    ::SetForegroundWindow(form);
    ::SetFocus(control(form, kLanguageBox));
    pumpAsTheProgram();
    ASSERT_EQ(focusedControl(form), control(form, kLanguageBox));
    const std::pair<WORD, bool> keys[] = {{VK_TAB, false}, {VK_TAB, false}, {VK_TAB, true}};
    const int expected[] = {kExportButton, kImportButton, kExportButton};
    for (std::size_t i = 0; i < 3; ++i) {
        press(keys[i].first, keys[i].second);
        pumpAsTheProgram();
        EXPECT_EQ(focusedControl(form), control(form, expected[i])) << i;
    }
    for (WORD key : {VK_ESCAPE, VK_RETURN}) {
        ::SetFocus(control(form, kLanguageBox));
        Autopilot pilot;
        press(key);
        pumpAsTheProgram();
        EXPECT_TRUE(::IsWindow(form)) << key;
        EXPECT_TRUE(pilot.titles.empty()) << key;  // no open dialog, no box
    }
    // Enter on a focused "Aceptar" starts its run: the converter's own open dialog.
    ::SetFocus(control(form, kExportButton));
    Autopilot pilot;
    press(VK_RETURN);
    pumpAsTheProgram();
    ASSERT_FALSE(pilot.titles.empty());
    EXPECT_EQ(pilot.titles.front(), L"Archivo XML");
    EXPECT_EQ(pilot.messages, (std::vector<std::wstring>{L"No existe archivo"}));
    EXPECT_TRUE(::IsWindow(form));  // standalone, the window stays
    ::SendMessageW(form, WM_CLOSE, 0, 0);
}

// The chooser read back as the user types and picks: what it shows, its note and "Continuar".
TEST_F(NativeWindow, TheChooserShowsWhatItsBoxNames) {
    WindowFixture f;
    fs::copy_file(platform::pathFromUtf8(kSample), f.dir / "centro.xml");
    HWND form = f.open({});
    struct Seen {
        std::wstring description, turn, note;
        int sessions;
        bool canContinue;
    };
    std::vector<Seen> seen;
    Autopilot pilot;
    pilot.fileToOpen = (f.dir / "centro.xml").wstring();
    pilot.inChooser = [&](HWND chooser) {
        auto type = [&](int box, const wchar_t* text) {
            HWND window = control(chooser, box);
            ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
            ::SendMessageW(chooser, WM_COMMAND, MAKEWPARAM(box, CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(window));
            seen.push_back(
                {windowText(control(chooser, kChooserDescription)),
                 windowText(control(chooser, kChooserTurn)), windowText(control(chooser, kChooserNote)),
                 static_cast<int>(::SendMessageW(control(chooser, kChooserSessions), LB_GETCOUNT, 0, 0)),
                 ::IsWindowEnabled(control(chooser, kChooserContinue)) != FALSE});
        };
        type(kChooserTemplateBox, L"PL2");
        type(kChooserTemplateBox, L"PL9");
        type(kChooserTemplateBox, L" PL2 ");
        type(kChooserLanguageBox, L"CASTELLANO");
        // A pick from the list: the box tells before its edit field shows the item.
        HWND box = control(chooser, kChooserTemplateBox);
        ::SendMessageW(box, CB_SETCURSEL, 0, 0);
        ::SendMessageW(chooser, WM_COMMAND, MAKEWPARAM(kChooserTemplateBox, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box));
        seen.push_back(
            {windowText(control(chooser, kChooserDescription)), windowText(control(chooser, kChooserTurn)),
             windowText(control(chooser, kChooserNote)),
             static_cast<int>(::SendMessageW(control(chooser, kChooserSessions), LB_GETCOUNT, 0, 0)),
             ::IsWindowEnabled(control(chooser, kChooserContinue)) != FALSE});
    };
    pilot.plantilla = L"PL9";  // then closed: the run is called off, nothing is written
    ::SendMessageW(control(form, kExportButton), BM_CLICK, 0, 0);
    ASSERT_EQ(seen.size(), 5u);
    const std::wstring note = L"Escriba o elija una de las plantillas del documento de centro.";
    EXPECT_EQ(seen[0].description, L"Horari de vesprada");
    EXPECT_EQ(seen[0].turn, L"T");
    EXPECT_EQ(seen[0].sessions, 3);
    EXPECT_TRUE(seen[0].note.empty());
    EXPECT_TRUE(seen[0].canContinue);
    EXPECT_EQ(seen[1].description, L"-");
    EXPECT_EQ(seen[1].turn, L"-");
    EXPECT_EQ(seen[1].sessions, 0);
    EXPECT_EQ(seen[1].note, note);
    EXPECT_FALSE(seen[1].canContinue);
    EXPECT_EQ(seen[2].description, L"Horari de vesprada");  // blanks around the code do not matter
    EXPECT_TRUE(seen[2].canContinue);
    EXPECT_EQ(seen[3].description, L"Horario de tarde");
    EXPECT_EQ(seen[4].turn, L"M");  // PL1, picked
    EXPECT_TRUE(seen[4].canContinue);
    EXPECT_TRUE(snapshot(f.work).empty());
    ::SendMessageW(form, WM_CLOSE, 0, 0);
}

// "F1 Ayuda" without ITACA.chm beside the program says so, naming the file.
// The lines the report's view of a box shows at once.
int reportLinesShown(HWND box) {
    for (HWND child : descendants(box)) {
        if (classOf(child) != L"Edit" && classOf(child) != L"EDIT") continue;
        RECT area;
        ::GetClientRect(child, &area);
        HDC dc = ::GetDC(child);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(child, dc);
        return area.bottom / metrics.tmHeight;
    }
    return 0;
}

TEST_F(NativeWindow, TheReportBoxShowsTwentyLinesOfALongReportAndGrowsWithTheBox) {
    std::wstring longReport, shortReport = L"una\ndos\ntres\n";
    for (int i = 1; i <= 40; ++i) longReport += L"línea " + std::to_wstring(i) + L"\n";
    Autopilot pilot;
    std::vector<int> shown;
    pilot.onBox = [&](HWND box) {
        shown.push_back(reportLinesShown(box));
        EXPECT_TRUE(::GetWindowLongW(box, GWL_STYLE) & WS_THICKFRAME);  // the user can enlarge it
        if (shown.size() == 1) {
            RECT frame;
            ::GetWindowRect(box, &frame);
            ::SetWindowPos(box, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + 200,
                           SWP_NOMOVE | SWP_NOZORDER);
            shown.push_back(reportLinesShown(box));
        }
        return false;
    };
    informBox(nullptr, L"Proceso finalizado", longReport);
    informBox(nullptr, L"Proceso finalizado", shortReport);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_GE(shown[0], 20);
    EXPECT_GT(shown[1], shown[0] + 5);  // enlarged, the view takes what the box grew
    EXPECT_GE(shown[2], 3);
    EXPECT_LE(shown[2], 5);  // a short report: no needless height
}

TEST_F(NativeWindow, HelpWithoutItsFileSaysWhichFileIsMissing) {
    WindowFixture f;
    shell::setHelpFolder(f.programFolder);
    HWND form = f.open({});
    Autopilot pilot;
    ::SendMessageW(control(form, kHelpButton), BM_CLICK, 0, 0);
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_EQ(pilot.titles[0], L"TransTavelinoItaca");
    EXPECT_EQ(pilot.messages[0],
              L"No se encuentra el archivo de ayuda \"" + (f.programFolder / "ITACA.chm").wstring() + L"\".");
    ::SendMessageW(form, WM_CLOSE, 0, 0);
}

// The help contexts the help was asked at (0: its contents), instead of opening it.
// What the help viewer was asked: the file, and the context (0: the contents).
std::vector<std::pair<std::wstring, DWORD_PTR>>& helpAsked() {
    static std::vector<std::pair<std::wstring, DWORD_PTR>> asked;
    return asked;
}

HWND WINAPI recordHelp(HWND caller, const wchar_t* file, UINT command, DWORD_PTR data) {
    helpAsked().emplace_back(fs::path(file).filename().wstring(), command == HH_HELP_CONTEXT ? data : 0);
    return caller;
}

// F1 opens the help at the focused control's context, "F1 Ayuda" at its contents: the help of the
// interface language, the Spanish one when the Valencian one is missing.
TEST_F(NativeWindow, F1OpensTheHelpAtTheFocusedControlsContext) {
    WindowFixture f;
    shell::setHelpFolder(f.programFolder);
    writeBytes(f.programFolder / "ITACA.chm", "ayuda");
    setHelpViewer(recordHelp);
    const std::pair<runs::InterfaceLanguage, const wchar_t*> cases[] = {
        {runs::InterfaceLanguage::Spanish, L"ITACA.chm"},
        {runs::InterfaceLanguage::Valencian, L"ITACA.chm"},     // no ITACA-va.chm yet
        {runs::InterfaceLanguage::Valencian, L"ITACA-va.chm"},  // and now with it
    };
    for (const auto& [language, file] : cases) {
        if (fs::path(file) == L"ITACA-va.chm") writeBytes(f.programFolder / "ITACA-va.chm", "ajuda");
        runs::useInterfaceLanguage(language);
        helpAsked().clear();
        HWND form = f.open({});
        ::SetForegroundWindow(form);
        for (int id : {kLanguageBox, kExportButton, kCloseButton}) {
            ::SetFocus(control(form, id));
            pumpAsTheProgram();
            press(VK_F1);
            pumpAsTheProgram();
        }
        ::SendMessageW(control(form, kHelpButton), BM_CLICK, 0, 0);
        EXPECT_EQ(helpAsked(), (std::vector<std::pair<std::wstring, DWORD_PTR>>{{file, shell::kHelpWindow},
                                                                                {file, shell::kHelpButtons},
                                                                                {file, shell::kHelpButtons},
                                                                                {file, 0}}))
            << platform::utf8Of(fs::path(file));
        ::SendMessageW(form, WM_CLOSE, 0, 0);
        pump();
    }
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
    setHelpViewer(::HtmlHelpW);
}

// An outcome file that cannot be written: the window says which file and closes all the same.
TEST_F(NativeWindow, AnOutcomeFileThatCannotBeWrittenIsNamedAndTheWindowStillCloses) {
    WindowFixture f;
    fs::create_directory(f.ini());  // a folder where the file should be
    HWND form = f.open({"importar", "7FFFFFF0"});
    Autopilot pilot;
    ::SendMessageW(control(form, kCloseButton), BM_CLICK, 0, 0);
    pump();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_NE(pilot.messages[0].find(L"\"" + f.ini().wstring() + L"\""), std::wstring::npos)
        << platform::utf8Of(fs::path(pilot.messages[0]));
    EXPECT_FALSE(::IsWindow(form));
}

// The timetable program's side: a window of this process starts the converter as a program of its own
// with the window's handle, lets the user work in it, and reads Tavelino.ini beside it when it ends.
class Host {
public:
    Host() {
        window_ = createHostWindow(L"Programa de horarios");
        fs::create_directory(program_);
        fs::copy_file(platform::pathFromUtf8(TTI_WINDOW_BINARY), program_ / "TransTavelinoItaca.exe");
    }
    ~Host() { ::DestroyWindow(window_); }
    fs::path ini() const { return program_ / "Tavelino.ini"; }
    HWND window() const { return window_; }

    // Starts the converter with `mode` and this window's handle; its window once it is embedded.
    HWND start(const std::wstring& mode) {
        wchar_t handle[32];
        ::swprintf(handle, 32, L"%llX",
                   static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window_)));
        std::wstring line =
            L"\"" + (program_ / "TransTavelinoItaca.exe").wstring() + L"\" " + mode + L" " + handle;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &started))
            return nullptr;
        ::CloseHandle(started.hThread);
        process_ = started.hProcess;
        processId_ = started.dwProcessId;
        HWND form = nullptr;
        for (int i = 0; i < 600 && !form; ++i) {  // up to a minute
            waitFor(100);
            form = ::FindWindowExW(window_, nullptr, kMainClass, nullptr);
        }
        for (const DWORD until = ::GetTickCount() + 1000; ::GetTickCount() < until;)
            waitFor(100);  // it paints
        return form;
    }
    DWORD processId() const { return processId_; }
    // Lets the converter work for `ms`, serving this window meanwhile.
    void serve(DWORD ms) {
        for (const DWORD until = ::GetTickCount() + ms; ::GetTickCount() < until;) waitFor(50);
    }

    // Serves this window (and the autopilot's timer) until the converter ends; false after two minutes.
    bool waitForEnd() {
        for (int i = 0; i < 1200; ++i) {
            if (!waitFor(100)) continue;
            ::CloseHandle(process_);
            process_ = nullptr;
            return true;
        }
        ::TerminateProcess(process_, 1);
        ::CloseHandle(process_);
        process_ = nullptr;
        return false;
    }

private:
    // Pumps messages for up to `ms`; true when the converter has ended.
    bool waitFor(DWORD ms) {
        const DWORD woke =
            process_ ? ::MsgWaitForMultipleObjects(1, &process_, FALSE, ms, QS_ALLINPUT) : WAIT_TIMEOUT;
        pump();
        return woke == WAIT_OBJECT_0;
    }

    TempDir dir_;
    fs::path program_ = dir_ / "programa";
    HWND window_;
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

TEST_F(NativeWindow, TheTimetableProgramRunsTheConverterInsideItsWindow) {
    Host host;
    TempDir documents;
    fs::copy_file(platform::pathFromUtf8(kSample), documents / "centro.xml");
    const fs::path work = L"C:\\TTEMP";  // where the converter works on Windows
    fs::remove_all(work);
    fs::create_directory(work);

    struct Case {
        const wchar_t* mode;
        bool openDocument;  // or cancel the open dialog
        int button;
        const char* outcome;
    } cases[] = {
        {L"exportar", true, kExportButton, "1"},
        {L"importar", true, kImportButton, "1"},
        {L"exportar", false, kExportButton, "-1"},
        {L"importar", false, kCloseButton, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::utf8Of(fs::path(c.mode)) + " -> " + c.outcome);
        if (std::wstring(c.mode) == L"importar")
            fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", work / "SOLUC.DBF",
                          fs::copy_options::overwrite_existing);
        HWND form = host.start(c.mode);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(::GetParent(form), host.window());
        EXPECT_TRUE(::IsChild(host.window(), form));
        EXPECT_EQ(::IsWindowVisible(control(form, kExportPanel)), std::wstring(c.mode) == L"exportar");
        EXPECT_EQ(::IsWindowVisible(control(form, kImportPanel)), std::wstring(c.mode) == L"importar");
        Autopilot pilot;
        pilot.process = host.processId();
        if (c.openDocument) pilot.fileToOpen = (documents / "centro.xml").wstring();
        // (Wine does not paint a window inside another program's window, so the host itself is not
        // pictured: the embedded look is in embedded-exportar.)
        if (c.button == kExportButton && c.openDocument) pilot.screenshots = "embedded-run";
        click(control(form, c.button));
        ASSERT_TRUE(host.waitForEnd());
        if (c.openDocument) {
            ASSERT_FALSE(pilot.messages.empty());
            EXPECT_EQ(pilot.messages.back(), L"Proceso finalizado");
        }
        EXPECT_EQ(readBytes(host.ini()),
                  std::string("[Transformadores]\r\nTransformado=") + c.outcome + "\r\n");
    }
    EXPECT_TRUE(fs::exists(work / "PROFT.DBF"));
    EXPECT_TRUE(fs::exists(documents / "ResultadoTavelinocentro.xml"));
    fs::remove_all(work);
}

// Keys pressed in the embedded converter stay in it: the host's window receives no command, Tab goes round
// the converter's controls, Esc and Enter in the language box do nothing; "&Salir" then writes 0. If the
// host's window goes during a run, the run is called off, the converter ends and Tavelino.ini says -1.
TEST_F(NativeWindow, TheTimetableProgramNeverSeesTheConvertersKeysNorOutlivesItsRun) {
    const fs::path work = L"C:\\TTEMP";
    fs::remove_all(work);
    fs::create_directory(work);
    {
        Host host;
        HWND form = host.start(L"exportar");
        ASSERT_NE(form, nullptr);
        const DWORD converter = ::GetWindowThreadProcessId(form, nullptr);
        ASSERT_TRUE(::AttachThreadInput(::GetCurrentThreadId(), converter, TRUE));
        ::SetForegroundWindow(host.window());
        ::SetFocus(control(form, kLanguageBox));
        host.serve(300);
        ASSERT_EQ(focusedControl(form), control(form, kLanguageBox));
        hostLog().clear();
        const std::pair<WORD, bool> keys[] = {
            {VK_TAB, false}, {VK_TAB, true}, {VK_ESCAPE, false}, {VK_RETURN, false}};
        const int focusAfter[] = {kExportButton, kLanguageBox, kLanguageBox, kLanguageBox};
        for (std::size_t i = 0; i < 4; ++i) {
            press(keys[i].first, keys[i].second);
            host.serve(400);
            EXPECT_EQ(focusedControl(form), control(form, focusAfter[i])) << i;
        }
        EXPECT_EQ(hostLog(), std::vector<std::wstring>{});
        EXPECT_TRUE(::IsWindow(form));
        ::AttachThreadInput(::GetCurrentThreadId(), converter, FALSE);
        click(control(form, kCloseButton));
        ASSERT_TRUE(host.waitForEnd());
        EXPECT_EQ(readBytes(host.ini()), "[Transformadores]\r\nTransformado=0\r\n");
    }
    {
        Host host;
        TempDir documents;
        fs::copy_file(platform::pathFromUtf8(kSample), documents / "centro.xml");
        HWND form = host.start(L"exportar");
        ASSERT_NE(form, nullptr);
        Autopilot pilot;
        pilot.process = host.processId();
        pilot.fileToOpen = (documents / "centro.xml").wstring();
        pilot.onBox = [&](HWND) {  // the several-templates question: the host's window goes instead
            ::DestroyWindow(host.window());
            return true;
        };
        click(control(form, kExportButton));
        ASSERT_TRUE(host.waitForEnd());
        EXPECT_EQ(pilot.titles.back(), L"Confirmación");
        EXPECT_EQ(readBytes(host.ini()), "[Transformadores]\r\nTransformado=-1\r\n");
        EXPECT_TRUE(snapshot(work).empty());
    }
    fs::remove_all(work);
}

// Both programs carry what Windows shows of a program: the manifest, the project's icon, the version.
// The rows of a list box.
std::vector<std::wstring> listRows(HWND list) {
    std::vector<std::wstring> rows;
    const auto count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring row(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        row.resize(static_cast<std::size_t>(
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()))));
        rows.push_back(row);
    }
    return rows;
}

void selectRow(HWND copies, int row) {
    HWND list = control(copies, kCopiesList);
    ::SendMessageW(list, LB_SETCURSEL, row, 0);
    ::SendMessageW(copies, WM_COMMAND, MAKEWPARAM(kCopiesList, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

// "Restaurar", and whatever it brings up answered, before the dialog goes on.
// (As the button tells its form: BM_CLICK needs the dialog active, which a window without a window
// manager may not be.)
void restoreSelected(HWND copies) {
    ::SendMessageW(copies, WM_COMMAND, MAKEWPARAM(kCopiesRestore, BN_CLICKED),
                   reinterpret_cast<LPARAM>(control(copies, kCopiesRestore)));
}

TEST_F(NativeWindow, TheCopiesButtonStandsInTheStripAfterHelp) {
    WindowFixture f;
    HWND form = f.open({});
    const int dpi = dpiOf(form);
    HWND copias = control(form, kCopiesButton);
    EXPECT_EQ(windowText(copias), L"&Copias…");
    EXPECT_EQ(::GetParent(copias), control(form, kStripPanel));
    const RECT place = placeInParent(copias);
    EXPECT_EQ(place.left, scaled(mw::BCopias.x, dpi));
    EXPECT_EQ(place.top, scaled(mw::BCopias.y, dpi));
    EXPECT_EQ(place.right - place.left, scaled(mw::BCopias.width, dpi));
    EXPECT_LT(placeInParent(control(form, kVersionLabel)).right, place.left);
    EXPECT_LT(place.right, placeInParent(control(form, kHelpButton)).left);
    EXPECT_EQ(::GetWindow(control(form, kHelpButton), GW_HWNDNEXT), copias);  // the tab order
    EXPECT_EQ(::GetWindow(copias, GW_HWNDNEXT), control(form, kCloseButton));
    EXPECT_EQ(helpContextOf(copias), shell::kHelpCopies);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(copias, WM_GETFONT, 0, 0)), normalFont(dpi));
    for (int other : {kExportButton, kImportButton, kHelpButton, kCloseButton}) {  // no mnemonic clashes
        const std::wstring text = windowText(control(form, other));
        EXPECT_EQ(text.find(L"&C"), std::wstring::npos);
        EXPECT_EQ(text.find(L"&c"), std::wstring::npos);
    }
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    for (const char* mode : {"exportar", "importar"}) {
        WindowFixture g;
        HWND embedded = g.open({mode, "7FFFFFF0"});
        EXPECT_TRUE(::IsWindowVisible(control(embedded, kCopiesButton))) << mode;
        ::SendMessageW(embedded, WM_CLOSE, 0, 0);
    }
}

TEST_F(NativeWindow, TheCopiesDialogListsTheCopiesAndRestoresAfterTheQuestion) {
    WindowFixture f;
    HWND empty = f.open({});
    Autopilot pilot;
    pilot.onCopies = [&](HWND copies) {
        EXPECT_EQ(windowText(copies), L"Copias de seguridad");
        EXPECT_EQ(listRows(control(copies, kCopiesList)),
                  (std::vector<std::wstring>{wide(runs::noCopiesText(f.work))}));
        EXPECT_FALSE(::IsWindowEnabled(control(copies, kCopiesRestore)));
        saveScreenshot(copies, "copias-ninguna");
    };
    ::SendMessageW(control(empty, kCopiesButton), BM_CLICK, 0, 0);
    pump();
    EXPECT_TRUE(pilot.messages.empty());
    ::SendMessageW(empty, WM_CLOSE, 0, 0);
    pump();  // the program's end that closing it posted

    SchoolWithCopies school;
    fs::create_directories(school.work / "CopiasTransTavelinoItaca" / "2099-01-01_00-00-00-exportar");
    HWND form = createMainWindow({}, school.work, f.programFolder);
    const auto before = snapshot(school.work);
    const auto expected = runs::backupCopies(school.work);
    pilot.screenshots = "copias-restaurar";
    pilot.onCopies = [&](HWND copies) {
        HWND list = control(copies, kCopiesList);
        HWND restore = control(copies, kCopiesRestore);
        const std::vector<std::wstring> rows = listRows(list);
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(rows[row], wide(expected[row].row()));
        EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 0);  // the newest, here the incomplete one
        EXPECT_FALSE(::IsWindowEnabled(restore));
        selectRow(copies, 1);
        EXPECT_TRUE(::IsWindowEnabled(restore));
        std::wstring report;
        for (wchar_t c : wide(runs::copyReport(expected[1])))
            report += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
        EXPECT_EQ(windowText(control(copies, kCopiesReport)), report);
        EXPECT_EQ(::GetWindowLongW(restore, GWL_STYLE) & 0x0F,
                  BS_DEFPUSHBUTTON);  // Enter, after the question
        saveScreenshot(copies, "copias");
        restoreSelected(copies);  // "&No"
    };
    ::SendMessageW(control(form, kCopiesButton), BM_CLICK, 0, 0);
    pump();
    ASSERT_EQ(pilot.messages.size(), 1u);
    EXPECT_EQ(pilot.titles[0], L"Confirmación");
    EXPECT_EQ(pilot.messages[0].rfind(
                  wide("Se va a restaurar la copia del " + expected[1].when + " (De Tavelino a ITACA)."), 0),
              0u);
    EXPECT_NE(pilot.messages[0].find(L"  DIASHORAST: 42 filas -> 42 filas"), std::wstring::npos);
    EXPECT_EQ(snapshot(school.work), before);

    {  // a table another program holds: its message, and nothing changes
        platform::FileLock held(school.work / "DIASHORAST.DBF", platform::FileLock::For::Replacing);
        pilot.onCopies = [](HWND copies) {
            selectRow(copies, 1);
            restoreSelected(copies);
        };
        ::SendMessageW(control(form, kCopiesButton), BM_CLICK, 0, 0);
        pump();
        ASSERT_EQ(pilot.messages.size(), 2u);
        EXPECT_NE(pilot.messages[1].find(L"otro programa"), std::wstring::npos)
            << platform::utf8Of(pilot.messages[1]);
        EXPECT_EQ(snapshot(school.work), before);
    }

    pilot.answerYes = true;
    pilot.onCopies = [&](HWND copies) {
        selectRow(copies, 1);
        restoreSelected(copies);
        const std::vector<std::wstring> rows = listRows(control(copies, kCopiesList));
        ASSERT_EQ(rows.size(), 4u);  // the restore kept a copy of its own, now the newest but for 2099's
        EXPECT_NE(rows[1].find(L"Restauración"), std::wstring::npos);
        saveScreenshot(copies, "copias-restaurada");
    };
    ::SendMessageW(control(form, kCopiesButton), BM_CLICK, 0, 0);
    pump();
    ASSERT_EQ(pilot.messages.size(), 4u);
    EXPECT_EQ(pilot.messages[3], L"Proceso finalizado");
    EXPECT_EQ(pilot.details[3].rfind(L"TransTavelinoItaca: restaurar", 0), 0u);
    EXPECT_EQ(readBytes(school.work / "DIASHORAST.DBF"), readBytes(expected[1].folder / "DIASHORAST.DBF"));
    EXPECT_FALSE(::IsWindowEnabled(control(form, kExportButton)));
    EXPECT_TRUE(::IsWindow(form));
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    EXPECT_FALSE(fs::exists(f.ini()));
}

TEST_F(NativeWindow, AFinishedRestoreInEmbeddedModeWritesOneAndClosesTheWindow) {
    WindowFixture f;
    SchoolWithCopies school;
    HWND form = createMainWindow({"importar", "7FFFFFF0"}, school.work, f.programFolder);
    Autopilot pilot;
    pilot.answerYes = true;
    pilot.onCopies = restoreSelected;
    ::SendMessageW(control(form, kCopiesButton), BM_CLICK, 0, 0);
    pump();
    ASSERT_EQ(pilot.messages.size(), 2u);
    EXPECT_EQ(pilot.messages[1], L"Proceso finalizado");
    EXPECT_FALSE(::IsWindow(form));
    EXPECT_EQ(readBytes(f.ini()), "[Transformadores]\r\nTransformado=1\r\n");
}

TEST_F(NativeWindow, BothProgramsCarryTheirManifestIconAndVersion) {
    for (const char* program : {TTI_WINDOW_BINARY, TTI_BATCH_BINARY}) {
        SCOPED_TRACE(program);
        const std::wstring path = platform::pathFromUtf8(program).wstring();
        HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr);
        auto resource = [&](LPCWSTR type, int id) {
            HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), type);
            if (!found) return std::string();
            return std::string(static_cast<const char*>(::LockResource(::LoadResource(module, found))),
                               ::SizeofResource(module, found));
        };
        const std::string manifest = resource(RT_MANIFEST, 1);
        for (const char* part : {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"", "asInvoker",
                                 ">PerMonitorV2", ">true/pm<", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
            EXPECT_NE(manifest.find(part), std::string::npos) << part;
        const std::string icons = resource(RT_GROUP_ICON, 1);
        ASSERT_GE(icons.size(), 6u);
        EXPECT_EQ(icons[4] | (icons[5] << 8), 7);  // 16 to 256 pixels
        ::FreeLibrary(module);

        DWORD ignored = 0;
        std::string version(::GetFileVersionInfoSizeW(path.c_str(), &ignored), '\0');
        ASSERT_TRUE(
            ::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
        auto value = [&](const wchar_t* name) {
            wchar_t* text = nullptr;
            UINT length = 0;
            const std::wstring key = std::wstring(L"\\StringFileInfo\\0C0A04B0\\") + name;
            if (!::VerQueryValueW(version.data(), key.c_str(), reinterpret_cast<void**>(&text), &length))
                return std::wstring();
            return std::wstring(text);
        };
        EXPECT_EQ(value(L"ProductVersion"), wide(std::string_view(TTI_VERSION)));
        EXPECT_EQ(value(L"CompanyName"), L"Los desarrolladores de TransTavelinoItaca");
        EXPECT_EQ(value(L"FileDescription").rfind(L"TransTavelinoItaca: conversor", 0), 0u);
    }
}

// Both runs and the copies in Valencian, every box read back, with the pictures the Valencian help shows
// ("<name>-va"): the same steps as the Spanish ones above and below.
TEST_F(NativeWindow, BothRunsAndTheCopiesSpeakValencianInEveryBox) {
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Valencian);
    WindowFixture f;
    HWND host = createHostWindow(L"anfitrió");
    wchar_t handle[32];
    ::swprintf(handle, 32, L"%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
    HWND embedded = f.open({"exportar", platform::utf8Of(fs::path(handle))});
    saveScreenshot(host, "embedded-exportar-va");
    ::SendMessageW(embedded, WM_CLOSE, 0, 0);
    ::DestroyWindow(host);
    pump();

    fs::copy_file(platform::pathFromUtf8(kSample), f.dir / "centro.xml");
    HWND form = f.open({});
    {
        Autopilot pilot;
        pilot.fileToOpen = (f.dir / "centro.xml").wstring();
        pilot.screenshots = "exportar-va";
        pilot.inChooser = [](HWND chooser) {
            EXPECT_EQ(windowText(chooser), L"Plantilles horàries");
            EXPECT_EQ(windowText(control(chooser, kChooserContinue)), L"Continua");
        };
        ::SendMessageW(control(form, kExportButton), BM_CLICK, 0, 0);
        ASSERT_EQ(pilot.messages.size(), 2u);
        EXPECT_EQ(pilot.titles,
                  (std::vector<std::wstring>{L"Fitxer XML", L"Confirmació", L"TransTavelinoItaca"}));
        EXPECT_EQ(pilot.fileTypes.back(), L"Documents comprimits (*.xml.gz)");
        EXPECT_NE(pilot.messages[0].find(L"RECOMANEM IMPORTAR NOMÉS"), std::wstring::npos);
        EXPECT_EQ(pilot.buttons[0], (std::vector<std::wstring>{L"&Sí", L"&No"}));
        EXPECT_EQ(pilot.messages[1], L"Procés finalitzat");
        EXPECT_EQ(pilot.buttons[1], (std::vector<std::wstring>{L"D'acord"}));
        EXPECT_NE(pilot.details[1].find(L"DIASHORAST: 42 files"), std::wstring::npos);
    }
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    pump();

    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    form = f.open({});
    {
        Autopilot pilot;
        pilot.fileToOpen = (f.dir / "centro.xml").wstring();
        pilot.screenshots = "importar-va";
        pilot.inChooser = [](HWND chooser) {
            EXPECT_EQ(windowText(control(chooser, kChooserLanguageLabel)), L"EXPORTACIÓ A ITACA");
        };
        ::SendMessageW(control(form, kImportButton), BM_CLICK, 0, 0);
        ASSERT_EQ(pilot.messages.size(), 2u);
        EXPECT_EQ(pilot.messages[0],
                  L"Haureu d'obrir el fitxer XML d'ITACA\r\ndes del qual vau fer la importació a Tavelino");
        EXPECT_EQ(pilot.messages[1], L"Procés finalitzat");
        EXPECT_NE(pilot.details[1].find(L"Document d'importació"), std::wstring::npos);
    }
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    pump();

    SchoolWithCopies school;
    form = createMainWindow({}, school.work, f.programFolder);
    {
        Autopilot pilot;
        pilot.screenshots = "copias-restaurar-va";
        pilot.onCopies = [&](HWND copies) {
            EXPECT_EQ(windowText(copies), L"Còpies de seguretat");
            EXPECT_EQ(windowText(control(copies, kCopiesRestore)), L"&Restaura");
            EXPECT_EQ(windowText(control(copies, kCopiesClose)), L"&Tanca");
            EXPECT_NE(listRows(control(copies, kCopiesList))[0].find(L"De Tavelino a ITACA"),
                      std::wstring::npos);
            saveScreenshot(copies, "copias-va");
            restoreSelected(copies);  // "&No"
        };
        ::SendMessageW(control(form, kCopiesButton), BM_CLICK, 0, 0);
        pump();
        ASSERT_EQ(pilot.messages.size(), 1u);
        EXPECT_EQ(pilot.titles[0], L"Confirmació");
        EXPECT_EQ(pilot.messages[0].rfind(L"Es restaurarà la còpia del ", 0), 0u)
            << platform::utf8Of(pilot.messages[0]);
    }
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    pump();
    runs::useInterfaceLanguage(runs::InterfaceLanguage::Spanish);
}

// Both directions from the window on the sample school write what the batch tool writes.
TEST_F(NativeWindow, BothDirectionsFromTheWindowWriteWhatTheBatchToolWrites) {
    WindowFixture f;
    fs::copy_file(platform::pathFromUtf8(kSample), f.dir / "centro.xml");
    HWND form = f.open({});
    {
        Autopilot pilot;
        pilot.fileToOpen = (f.dir / "centro.xml").wstring();
        pilot.screenshots = "exportar";
        ::SendMessageW(control(form, kExportButton), BM_CLICK, 0, 0);
        ASSERT_FALSE(pilot.messages.empty());
        EXPECT_EQ(pilot.titles[1], L"Confirmación");  // the several-templates question, after the open dialog
        EXPECT_EQ(pilot.buttons[0], (std::vector<std::wstring>{L"&Si", L"&No"}));
        EXPECT_EQ(pilot.messages.back(), L"Proceso finalizado");
        EXPECT_EQ(pilot.buttons.back(), (std::vector<std::wstring>{L"Aceptar"}));
        EXPECT_NE(pilot.details.back().find(L"DIASHORAST: 42 filas"), std::wstring::npos);
    }
    EXPECT_FALSE(::IsWindowEnabled(control(form, kExportButton)));
    ::SendMessageW(form, WM_CLOSE, 0, 0);
    pump();

    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", f.work / "SOLUC.DBF");
    form = f.open({});
    {
        Autopilot pilot;
        pilot.fileToOpen = (f.dir / "centro.xml").wstring();
        pilot.screenshots = "importar";
        ::SendMessageW(control(form, kImportButton), BM_CLICK, 0, 0);
        ASSERT_FALSE(pilot.messages.empty());
        EXPECT_EQ(pilot.messages.back(), L"Proceso finalizado");
        EXPECT_NE(pilot.details.back().find(L"Documento de importación"), std::wstring::npos);
    }
    ::SendMessageW(form, WM_CLOSE, 0, 0);

    // The batch tool on the same inputs.
    const fs::path batchWork = f.dir / "TTEMP-batch";
    fs::create_directory(batchWork);
    fs::copy_file(platform::pathFromUtf8(kSample), f.dir / "centro2.xml");
    const std::string batch = shellQuoted(std::string(TTI_BATCH_BINARY));
    ASSERT_EQ(runCommand(batch + " exportar " + shellQuoted(f.dir / "centro2.xml") + " --work-dir " +
                         shellQuoted(batchWork) + " --plantilla PL1 --todas-plantillas >NUL 2>NUL"),
              0);
    fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", batchWork / "SOLUC.DBF");
    ASSERT_EQ(runCommand(batch + " importar " + shellQuoted(f.dir / "centro2.xml") + " --work-dir " +
                         shellQuoted(batchWork) + " >NUL 2>NUL"),
              0);
    for (const char* table : {"ASIGNOMT", "PROFT", "AULAT", "CURSOST", "GRUPOST", "ASIGT", "DIASHORAST"}) {
        const std::string name = std::string(table) + ".DBF";
        EXPECT_EQ(readBytes(f.work / name), readBytes(batchWork / name)) << name;
    }
    auto withoutDate = [](std::string xml) {
        const std::size_t at = xml.find("fecha_exportacion=\"");
        return at == std::string::npos ? xml : xml.erase(at, xml.find('"', at + 19) - at);
    };
    EXPECT_EQ(withoutDate(readBytes(f.dir / "ResultadoTavelinocentro.xml")),
              withoutDate(readBytes(f.dir / "ResultadoTavelinocentro2.xml")));
}

}  // namespace
