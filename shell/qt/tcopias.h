// The copies dialog's window: a thin view over runs/copies.h, holding no rules of its own.
#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

#include "runs/copies.h"
#include "runs/main_window_state.h"
#include "shell/qt/dialogs.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace shell::qt {

class TCopias : public QDialog {
    Q_OBJECT
public:
    TCopias(runs::MainWindowState& state, std::filesystem::path workFolder, QWidget* parent);
    // Whether a restore finished while the dialog was up.
    bool restored() const { return restored_; }

private:
    void showCopies();
    void ListBoxCopiasChange();
    void BRestaurarClick();

    runs::MainWindowState& state_;
    std::filesystem::path workFolder_;
    QtDialogs dialogs_;
    std::vector<runs::BackupCopy> copies_;
    bool restored_ = false;
    QListWidget* ListBoxCopias;
    QPlainTextEdit* MemoInforme;
    QPushButton* BRestaurar;
    QPushButton* BCerrar;
};

}  // namespace shell::qt
