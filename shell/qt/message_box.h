// The program's message boxes: a title, a text, optional details, and buttons named in Spanish.
#pragma once

#include <QString>

class QWidget;

namespace shell::qt {

// A plain box with the application title and one button "Aceptar".
void informBox(QWidget* parent, const QString& text, const QString& details = {});
// A question with "&Si" and "&No" (Esc answers "No"): true for "Si".
bool questionBox(QWidget* parent, const QString& title, const QString& text, bool defaultsToNo);
// An error, with the application title and "Aceptar".
void errorBox(QWidget* parent, const QString& text);

}  // namespace shell::qt
