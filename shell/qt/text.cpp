/*
 * Turns a QString into a filesystem path through QFile::encodeName, the reverse of toQt's
 * decodeName.
 */
#include "shell/qt/text.h"

#include <QFile>

namespace shell::qt {

std::filesystem::path pathFromQt(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace shell::qt
