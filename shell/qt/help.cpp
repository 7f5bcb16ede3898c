/*
 * Stores help context numbers as a dynamic property on widgets and looks them up through the
 * parent chain. F1 takes the focused widget's context and passes it to openHelp, which starts xchm
 * detached on the help file. openHelp returns a message rather than throwing, and showHelp shows
 * that message in a box.
 */
#include "shell/qt/help.h"

#include <QFileInfo>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>

#include "shell/controls.h"
#include "shell/qt/message_box.h"
#include "shell/qt/text.h"
#include "shell/window_rules.h"
#include "text/translation.h"

namespace shell::qt {

void setHelpContext(QWidget* widget, int context) {
    widget->setProperty(kHelpContext, context);
}

int helpContextOf(const QWidget* widget) {
    // The nearest widget or ancestor that has the property wins. If none has it, the result is 0,
    // which opens the contents page.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant context = widget->property(kHelpContext);
        if (context.isValid()) return context.toInt();
    }
    return 0;
}

QString openHelp(int context) {
    const std::filesystem::path helpPath = helpFile();
    const QString file = toQt(helpPath);
    // A missing help file is reported before any search for the viewer.
    if (!QFileInfo::exists(file)) return qtText(helpFileMissing(helpPath));
    const QString viewer = QStandardPaths::findExecutable("xchm");
    const QStringList args =
        context ? QStringList{QString("-c"), QString::number(context), file} : QStringList{file};
    if (viewer.isEmpty()) return qtText(helpViewerMissing(helpPath));
    if (!QProcess::startDetached(viewer, args))
        return qtText(text::tr("No se puede abrir el visor de ayuda \"%1\".", {viewer.toStdString()}));
    return QString();
}

void showHelp(QWidget* parent, int context) {
    const QString problem = openHelp(context);
    if (!problem.isEmpty()) informBox(parent, problem);
}

void installHelpKey(QWidget* window) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    QObject::connect(key, &QShortcut::activated, window, [window] {
        QWidget* focused = window->focusWidget();
        showHelp(window, helpContextOf(focused ? focused : window));
    });
}

}  // namespace shell::qt
