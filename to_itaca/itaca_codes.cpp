/*
 * Gathers, for each kind of code, every code the centre document uses, so that a value a workspace
 * field cut short can be given back whole. ItacaCodes fills each kind from element attributes.
 * Restoring a value first looks for an exact match. Failing that, it looks in a map of the codes
 * longer than the field, keyed by their cut form; that map is built the first time each width is
 * asked for and is then reused.
 */
#include "to_itaca/itaca_codes.h"

#include "dbase/dbf.h"
#include "schema/centre_document.h"
#include "schema/workspace_tables.h"

using text::AnsiString;

namespace to_itaca {
namespace {

namespace centre = schema::centre;

void addAll(CodesOfAKind& kind, const xml::XmlDocument& document, std::string_view path,
            std::string_view attribute) {
    // Each element the path selects adds its attribute; add drops empty values.
    for (const auto& element : document.select(path)) kind.add(element.attribute(attribute));
}

}  // namespace

void CodesOfAKind::add(const AnsiString& code) {
    if (!code.empty()) codes_.insert(code.bytes());
}

const CodesOfAKind::CutCodes& CodesOfAKind::longerThan(std::size_t width) const {
    // try_emplace inserts only on a width's first request, so the scan below runs once per width.
    auto [it, inserted] = longerThan_.try_emplace(width);
    if (inserted) {
        for (const std::string& code : codes_) {
            // Only a code longer than the field can have been cut; it is filed under the text
            // dbase would store at that width.
            if (code.size() > width)
                it->second[dbase::textAsStored(AnsiString(code), width).bytes()].push_back(code);
        }
    }
    return it->second;
}

AnsiString CodesOfAKind::restore(const AnsiString& stored, std::size_t width) const {
    // An empty value, or one that is already a whole code, needs no restoring.
    if (stored.empty() || codes_.count(stored.bytes())) return stored;
    const CutCodes& cut = longerThan(width);
    const auto it = cut.find(stored.bytes());
    // Two codes that read back the same: which one is meant is not known, so the value stays.
    if (it == cut.end() || it->second.size() != 1) return stored;
    return AnsiString(it->second.front());
}

ItacaCodes::ItacaCodes(const xml::XmlDocument& centre) {
    addAll(groups, centre, centre::grupo::path, centre::grupo::codigo);
    addAll(courses, centre, centre::curso::path, centre::curso::codigo);
    // A kind takes codes from every element that names them, so a course named only in curso_grupo
    // still counts.
    addAll(courses, centre, centre::curso_grupo::path, centre::curso_grupo::curso);
    addAll(teachings, centre, centre::ensenanza::path, centre::ensenanza::ensenanza);
    addAll(teachings, centre, centre::grupo::path, centre::grupo::ensenanza);
    addAll(teachings, centre, centre::docente::path, centre::docente::ensenanza);
    addAll(contents, centre, centre::contenido::path, centre::contenido::codigo);
    addAll(rooms, centre, centre::aula::path, centre::aula::codigo);
    addAll(occupations, centre, centre::ocupacion::path, centre::ocupacion::codigo);
    addAll(teachers, centre, centre::docente::path, centre::docente::documento);
}

}  // namespace to_itaca
