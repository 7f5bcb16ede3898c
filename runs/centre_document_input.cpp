/*
 * Gathers and checks the centre documents a run reads: the choice made in a dialog, a check that
 * each chosen path is a regular file, loading them all as one XML document with checks on each
 * file's root, and lines telling what was read from each file. Problems the user can correct are
 * thrown as platform::Refusal, with a sentence naming the file.
 */
#include "runs/centre_document_input.h"

#include <optional>

#include "platform/error.h"
#include "schema/centre_document.h"
#include "text/translation.h"

using text::AnsiString;

namespace runs {

namespace centre = schema::centre;

void chooseCentreDocument(MainWindowState& state, Dialogs& dialogs) {
    // A cancelled or empty choice keeps the documents chosen before.
    if (auto chosen = dialogs.openCentreDocuments(); !chosen.empty()) state.centreDocuments = chosen;
}

void requireCentreDocument(const std::vector<std::filesystem::path>& paths, const AnsiString& message) {
    namespace fs = std::filesystem;
    if (paths.empty())
        throw platform::Refusal(message.toUtf8(), text::tr("No se ha elegido ningún documento de centro."));
    for (const fs::path& path : paths) {
        // With an error code status never throws; a path that cannot be examined reads as not
        // existing, and a link is followed, so a link to a regular file passes.
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_regular_file(status)) continue;
        const std::string shown = platform::shown(path);
        throw platform::Refusal(message.toUtf8(),
                                !fs::exists(status) ? text::tr("\"%1\" no existe.", {shown})
                                : fs::is_directory(status)
                                    ? text::tr("\"%1\" es una carpeta, no un archivo.", {shown})
                                    : text::tr("\"%1\" no es un archivo normal.", {shown}));
    }
}

xml::XmlDocument loadCentreDocument(const std::vector<std::filesystem::path>& paths,
                                    const std::vector<std::string_view>& requiredRootAttributes) {
    std::optional<xml::XmlDocument> loaded;
    try {
        // Every path is read; a file that fails to load becomes a Refusal carrying the same
        // message.
        loaded = xml::XmlDocument::loadAll(paths, centre::centro::codigo);
    } catch (const platform::Error& notXml) {
        throw platform::Refusal(notXml.what());
    }
    const std::vector<std::filesystem::path> files = loaded->files();
    const std::vector<xml::XmlElement> roots = loaded->roots();
    // roots[i] is read as the root of files[i], so each check names the file it failed on.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string file = platform::shown(files[i]);
        if (roots[i].name() != centre::centro::element) {
            throw platform::Refusal(
                text::tr("El archivo \"%1\" no es un documento de centro de ITACA: su elemento "
                         "raíz es \"%2\" y no \"centro\"",
                         {file, roots[i].name()}));
        }
        // Every required attribute is checked on each root; the first one missing stops the load.
        for (std::string_view attribute : requiredRootAttributes) {
            if (!roots[i].hasAttribute(attribute)) {
                throw platform::Refusal(
                    text::tr("El archivo \"%1\" no es un documento de centro de ITACA: a su "
                             "elemento raíz le falta el atributo \"%2\"",
                             {file, attribute}));
            }
        }
    }
    return std::move(*loaded);
}

std::vector<std::string> filesRead(const xml::XmlDocument& document) {
    const std::vector<std::filesystem::path> files = document.files();
    const std::vector<bool> compressed = document.compressed();
    // A single uncompressed file yields no lines; with two or more files, or a compressed one,
    // each file gets its own line.
    if (files.size() < 2 && !compressed.front()) return {};
    const std::vector<std::vector<std::string_view>> sections = document.sectionsOfEachFile();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string list;
        // Section names are joined with commas, so "a" and "b" give "a, b"; a file with none says
        // so instead.
        for (std::size_t s = 0; s < sections[i].size(); ++s)
            list += (s ? ", " : "") + std::string(sections[i][s]);
        if (list.empty()) list = text::tr("ninguna sección con datos");
        const std::string shown = platform::shown(files[i]);
        lines.push_back(compressed[i] ? text::tr("\"%1\" (comprimido con gzip): %2", {shown, list})
                                      : text::tr("\"%1\": %2", {shown, list}));
    }
    return lines;
}

}  // namespace runs
