/*
 * Models the timetable template chooser. activate loads the centre document's templates and
 * sessions once, and in export mode the template of the existing DIASHORAST grid. Each box setter
 * reruns refresh, which recomputes the description, turn and Monday session list for the trimmed
 * template code. finish records the trimmed code and its turn and closes the grid, so activate
 * must come first and finish before the chosen values are read.
 */
#include "runs/template_chooser.h"

#include <algorithm>

#include "runs/messages.h"
#include "schema/centre_document.h"
#include "schema/literals.h"
#include "schema/workspace_tables.h"

using text::AnsiString;

namespace runs {

using namespace schema::fields;  // the tables and their fields: asigt::CPROF
namespace {

namespace centre = schema::centre;
namespace literals = schema::literals;

// Shown as the description and turn until the box names a known template.
const AnsiString kNone = AnsiString("-");
const AnsiString kMonday = AnsiString("L");

}  // namespace

AnsiString sessionEntry(const AnsiString& order, const AnsiString& from, const AnsiString& to) {
    // The order is cut to three characters, and a one-character order gets a leading blank: "3"
    // with 08:00 and 08:55 gives " 3 de 08:00 a 08:55".
    AnsiString number = order.substr(0, 3);
    if (number.size() == 1) number = AnsiString(" ") + number;
    return number + AnsiString(" de ") + from + AnsiString(" a ") + to;
}

TemplateChooser::TemplateChooser(ChooserMode mode) : mode_(mode), description_(kNone), turn_(kNone) {}

AnsiString TemplateChooser::languageCaption() const {
    return mode_ == ChooserMode::Export ? messages::exportCaption() : messages::languageCaption();
}

AnsiString TemplateChooser::prompt() const {
    return mode_ == ChooserMode::Export ? messages::exportPrompt() : messages::prompt();
}

const std::vector<AnsiString>& TemplateChooser::languageItems() {
    static const std::vector<AnsiString> items = {literals::kValencia, literals::kCastellano};
    return items;
}

void TemplateChooser::activate(const xml::XmlDocument& centreDocument, const AnsiString& mainWindowLanguage,
                               const workfolder::Workspace* workspace) {
    if (mode_ == ChooserMode::Export) {
        // Export mode needs a non-null workspace; the grid stays open until finish. An empty grid
        // leaves the preselected code empty.
        grid_ = workspace->open(schema::tables::DIASHORAST().name);
        const dbase::RecNo first = grid_->firstRow();
        gridTemplate_ = first ? grid_->text(first, diashorast::PLANTILLA) : AnsiString();
        chosenCode_ = gridTemplate_;
    }
    languageText_ = mainWindowLanguage;
    templates_ = centreDocument.select(centre::plantilla_horario::path);
    sessionElements_ = centreDocument.select(centre::sesion_horario::path);
    // Template codes are listed in document order, as the attribute holds them.
    for (const auto& t : templates_) templateItems_.push_back(t.attribute(centre::plantilla_horario::codigo));
    if (mode_ == ChooserMode::Export) {
        templateText_ = chosenCode_;
    } else if (!templateItems_.empty()) {
        templateText_ = templateItems_.front();
    }
    refresh();
}

void TemplateChooser::setTemplateText(const AnsiString& text) {
    templateText_ = text;
    refresh();
}

void TemplateChooser::setLanguageText(const AnsiString& text) {
    languageText_ = text;
    refresh();
}

// The key is the template box's text trimmed, as the chosen code is: what the chooser shows is what
// the run uses, blanks typed around the code or not.
void TemplateChooser::refresh() {
    const AnsiString key = text::trimControl(templateText_);
    description_ = kNone;
    turn_ = kNone;
    // There is no break, so when several templates share the code, the last one's description and
    // turn win. Any language text other than the Valencian literal picks the Castilian
    // description.
    for (const auto& t : templates_) {
        if (t.attribute(centre::plantilla_horario::codigo) != key) continue;
        description_ =
            t.attribute(languageText_ == literals::kValencia ? centre::plantilla_horario::descripcion_val
                                                             : centre::plantilla_horario::descripcion_cas);
        turn_ = t.attribute(centre::plantilla_horario::turno);
    }
    sessions_.clear();
    for (const auto& s : sessionElements_) {
        if (s.attribute(centre::sesion_horario::plantilla) != key) continue;
        // Only the template's sessions whose day is "L" are listed.
        if (s.attribute(centre::sesion_horario::dia_semana) != kMonday) continue;
        sessions_.push_back(sessionEntry(s.attribute(centre::sesion_horario::sesion_orden),
                                         s.attribute(centre::sesion_horario::hora_desde),
                                         s.attribute(centre::sesion_horario::hora_hasta)));
    }
    // Ascending text order: a blank sorts before any digit, so orders 1 to 99 come in numeric order.
    std::stable_sort(sessions_.begin(), sessions_.end());
}

bool TemplateChooser::templateIsKnown() const {
    const AnsiString code = text::trimControl(templateText_);
    return std::find(templateItems_.begin(), templateItems_.end(), code) != templateItems_.end();
}

AnsiString TemplateChooser::templateNote() const {
    return templateIsKnown() ? AnsiString() : messages::unknownTemplateNote();
}

void TemplateChooser::finish() {
    if (grid_) {
        // The table is moved out and grid_ is reset before closing, so grid_ is empty afterwards
        // even if close throws.
        dbase::DbfTable grid = std::move(*grid_);
        grid_.reset();
        grid.close();
    }
    // The chosen turn is the one refresh last found: "-" when the code matched no template.
    chosenCode_ = text::trimControl(templateText_);
    chosenTurn_ = turn_;
}

}  // namespace runs
