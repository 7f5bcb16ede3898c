#include "runs/centre_document_input.h"

#include <optional>

#include "platform/error.h"
#include "schema/centre_document.h"

using text::AnsiString;

namespace runs {

namespace centre = schema::centre;

void chooseCentreDocument(MainWindowState& state, Dialogs& dialogs) {
    if (auto chosen = dialogs.openCentreDocuments(); !chosen.empty()) state.centreDocuments = chosen;
}

void requireCentreDocument(const std::vector<std::filesystem::path>& paths, const AnsiString& message) {
    namespace fs = std::filesystem;
    if (paths.empty())
        throw platform::Refusal(message.toUtf8(), "No se ha elegido ningún documento de centro.");
    for (const fs::path& path : paths) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_regular_file(status)) continue;
        throw platform::Refusal(message.toUtf8(),
                                "\"" + platform::shown(path) + "\" " +
                                    (!fs::exists(status)        ? "no existe."
                                     : fs::is_directory(status) ? "es una carpeta, no un archivo."
                                                                : "no es un archivo normal."));
    }
}

xml::XmlDocument loadCentreDocument(const std::vector<std::filesystem::path>& paths,
                                    const std::vector<std::string_view>& requiredRootAttributes) {
    std::optional<xml::XmlDocument> loaded;
    try {
        loaded = xml::XmlDocument::loadAll(paths, centre::centro::codigo);
    } catch (const platform::Error& notXml) {
        throw platform::Refusal(notXml.what());
    }
    const std::vector<std::filesystem::path> files = loaded->files();
    const std::vector<xml::XmlElement> roots = loaded->roots();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string file =
            "El archivo \"" + platform::shown(files[i]) + "\" no es un documento de centro de ITACA: ";
        if (roots[i].name() != centre::centro::element) {
            throw platform::Refusal(file + "su elemento raíz es \"" + std::string(roots[i].name()) +
                                    "\" y no \"centro\"");
        }
        for (std::string_view attribute : requiredRootAttributes) {
            if (!roots[i].hasAttribute(attribute)) {
                throw platform::Refusal(file + "a su elemento raíz le falta el atributo \"" +
                                        std::string(attribute) + "\"");
            }
        }
    }
    return std::move(*loaded);
}

std::vector<std::string> filesRead(const xml::XmlDocument& document) {
    const std::vector<std::filesystem::path> files = document.files();
    const std::vector<bool> compressed = document.compressed();
    if (files.size() < 2 && !compressed.front()) return {};
    const std::vector<std::vector<std::string_view>> sections = document.sectionsOfEachFile();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string line =
            "\"" + platform::shown(files[i]) + "\"" + (compressed[i] ? " (comprimido con gzip)" : "") + ": ";
        if (sections[i].empty()) line += "ninguna sección con datos";
        for (std::size_t s = 0; s < sections[i].size(); ++s)
            line += (s ? ", " : "") + std::string(sections[i][s]);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace runs
