// The program's message boxes: a title, a text, optional details, and buttons named in Spanish.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace shell::qt {

// The box of a text with a report under it (the end of a run, the reason of a refusal): the report in a
// view of its own, selectable and copyable, as tall as its lines up to twenty and taller as the user
// enlarges the box; "Aceptar".
class ReportBox : public QDialog {
    Q_OBJECT
public:
    ReportBox(QWidget* parent, const QString& text, const QString& report);
    QString text() const;
    QPlainTextEdit* view() const { return view_; }

private:
    QLabel* label_;
    QPlainTextEdit* view_;
};

// A plain box with the application title and one button "Aceptar"; with details, a ReportBox.
void informBox(QWidget* parent, const QString& text, const QString& details = {});
// A question with "&Si" and "&No" (Esc answers "No"): true for "Si".
bool questionBox(QWidget* parent, const QString& title, const QString& text, bool defaultsToNo);
// An error, with the application title and "Aceptar".
void errorBox(QWidget* parent, const QString& text);

}  // namespace shell::qt
