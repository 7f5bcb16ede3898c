#include "runs/centre_document_input.h"

#include <optional>

#include "platform/error.h"
#include "schema/centre_document.h"

namespace runs {

namespace centre = formats::centre;

void chooseCentreDocument(MainWindowState& state, Dialogs& dialogs) {
    if (auto chosen = dialogs.openCentreDocument()) state.centreDocumentPath = *chosen;
}

void requireCentreDocument(const std::filesystem::path& path, const AnsiString& message) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_regular_file(status)) return;
    std::string reason = "No se ha elegido ningún documento de centro.";
    if (!path.empty()) {
        reason = "\"" + formats::shown(path) + "\" " +
                 (!fs::exists(status)        ? "no existe."
                  : fs::is_directory(status) ? "es una carpeta, no un archivo."
                                             : "no es un archivo normal.");
    }
    throw formats::Refusal(message.toUtf8(), reason);
}

formats::XmlDocument loadCentreDocument(const std::filesystem::path& path,
                                        const std::vector<std::string_view>& requiredRootAttributes) {
    std::optional<formats::XmlDocument> loaded;
    try {
        loaded = formats::XmlDocument::load(path);
    } catch (const formats::Error& notXml) {
        throw formats::Refusal(notXml.what());
    }
    formats::XmlDocument& document = *loaded;
    const formats::XmlElement root = document.root();
    const std::string file =
        "El archivo \"" + formats::shown(path) + "\" no es un documento de centro de ITACA: ";
    if (root.name() != centre::centro::element) {
        throw formats::Refusal(file + "su elemento raíz es \"" + std::string(root.name()) +
                               "\" y no \"centro\"");
    }
    for (std::string_view attribute : requiredRootAttributes) {
        if (!root.hasAttribute(attribute)) {
            throw formats::Refusal(file + "a su elemento raíz le falta el atributo \"" +
                                   std::string(attribute) + "\"");
        }
    }
    return std::move(*loaded);
}

}  // namespace runs
