// TPlantillas: the template chooser as a native window, bound to the chooser's model.
#pragma once

#include <windows.h>

#include "runs/template_chooser.h"

namespace shell::win32 {

// Control ids of the chooser, for the window and its tests.
enum ChooserControl {
    kChooserPanel = 200,
    kChooserLanguageLabel,
    kChooserLanguageBox,
    kChooserPrompt,
    kChooserTemplateBox,
    kChooserNote,
    kChooserScheduleLabel,
    kChooserDescription,
    kChooserTurnLabel,
    kChooserTurn,
    kChooserHoursLabel,
    kChooserSessions,
    kChooserContinue,
};

inline constexpr wchar_t kChooserClass[] = L"TPlantillas";

void registerChooserClass(HINSTANCE instance);
// Shows the chooser, modal over `owner`, until it is confirmed or closed.
void runChooser(HWND owner, runs::TemplateChooser& model);

}  // namespace shell::win32
