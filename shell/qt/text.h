// Windows-1252 <-> QString, through the program's own code page table (Qt's own conversion turns
// unencodable characters into 0x1A instead of "?").
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <string_view>

#include "text/text.h"

namespace shell::qt {

// A text of the program's own (UTF-8 source), such as the controls' captions.
inline QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline QString toQt(const text::AnsiString& text) {
    return QString::fromStdString(text.toUtf8());
}
inline text::AnsiString fromQt(const QString& text) {
    return text::AnsiString::fromUtf8(text.toStdString());
}
inline QString toQt(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}
std::filesystem::path pathFromQt(const QString& path);

}  // namespace shell::qt
