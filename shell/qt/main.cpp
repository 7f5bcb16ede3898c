// TransTavelinoItaca: the window, standalone or embedded in the timetable program's window.
#include <QApplication>
#include <cstdio>
#include <exception>

#include "platform/work_folder.h"
#include "shell/qt/dialogs.h"
#include "shell/qt/text.h"
#include "shell/qt/tmform.h"
#include "shell/window_rules.h"
#include "text/translation.h"

namespace {

bool embedded(int argc) {
    return argc == 3;
}

// Whether Qt can reach a display at all; without one it would abort before the window exists.
bool canShowAWindow() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The host waits for the outcome file: with no window to show, the run is reported as not done.
int reportNoWindow() {
    std::fprintf(
        stderr, "%s\n",
        text::tr("TransTavelinoItaca: no hay pantalla en la que mostrar la ventana (DISPLAY vacío)").c_str());
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return 1;
    try {
        shell::writeOutcome(program.parent_path(), -1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(Q_OS_LINUX)
    if (embedded(argc) && !canShowAWindow()) return reportNoWindow();
    // Embedded mode names an X11 window: a Wayland session would otherwise be tried first.
    if (embedded(argc) && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::qt::qtText(shell::kApplicationTitle));
    shell::startInterfaceLanguage();
    shell::qt::useQtTranslations();

    const std::filesystem::path workFolder = platform::defaultWorkFolder();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const std::filesystem::path programFolder = shell::qt::pathFromQt(QApplication::applicationDirPath());
    shell::setHelpFolder(programFolder);
    shell::qt::TMForm window(arguments, workFolder, programFolder);
    QObject::connect(&window, &shell::qt::TMForm::closed, &app, [] { QApplication::exit(0); });
    window.show();
    return app.exec();
}
