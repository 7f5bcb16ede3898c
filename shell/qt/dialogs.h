// The Dialogs seam in the window: Qt's open dialog, the program's message boxes, the chooser window and
// the cursor.
#pragma once

#include <QString>

#include "runs/dialogs.h"
#include "runs/main_window_state.h"
#include "shell/controls.h"

class QApplication;
class QTranslator;
class QWidget;

namespace shell::qt {

// Qt's own texts (the open dialog, "Mostrar detalles...") in the interface language, from Qt's Spanish or
// Catalan translations; called again when the language changes.
void useQtTranslations();

class QtDialogs : public runs::Dialogs {
public:
    QtDialogs(QWidget* parent, const runs::MainWindowState& state) : parent_(parent), state_(state) {}

    std::vector<std::filesystem::path> openCentreDocuments() override;
    void inform(const text::AnsiString& text) override;
    void informWithDetails(const text::AnsiString& text, const std::string& details) override;
    bool confirm(runs::Question question, const text::AnsiString& text) override;
    bool chooseTemplate(runs::TemplateChooser& chooser) override;
    void busy(bool on) override;
    void warn(const text::AnsiString&) override {}
    void fail(const std::string& message) override;

private:
    QWidget* parent_;
    const runs::MainWindowState& state_;
    bool busy_ = false;
};

}  // namespace shell::qt
