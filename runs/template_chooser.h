// The template chooser's behaviour, without widgets: the window's TPlantillas, the batch tool and the
// tests all drive this model by setting its two box texts.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "dbase/dbf.h"
#include "text/text.h"
#include "workfolder/workspace.h"
#include "xml/xml.h"

namespace runs {

enum class ChooserMode {
    Normal,  // opened by the conversion run
    Export,  // opened by importar: preselects the template of the existing DIASHORAST
};

class TemplateChooser {
public:
    explicit TemplateChooser(ChooserMode mode);

    // FormActivate. Everything that can fail happens here, before the chooser is shown: in export mode
    // DIASHORAST is opened (and held until finish()) to preselect its template. The chooser reads the
    // run's centre document, which must outlive it, and refreshes.
    void activate(const xml::XmlDocument& centreDocument, const text::AnsiString& mainWindowLanguage,
                  const workfolder::Workspace* workspace);

    ChooserMode mode() const { return mode_; }
    // The caption beside the language box (Label9) and the prompt above the template box
    // (LabelPlantillas).
    text::AnsiString languageCaption() const;
    text::AnsiString prompt() const;
    bool languageBoxVisible() const { return mode_ == ChooserMode::Normal; }
    const std::vector<text::AnsiString>& templateItems() const { return templateItems_; }
    static const std::vector<text::AnsiString>& languageItems();

    // The two editable boxes. Every change of either runs the refresh.
    const text::AnsiString& templateText() const { return templateText_; }
    const text::AnsiString& languageText() const { return languageText_; }
    void setTemplateText(const text::AnsiString& text);
    void setLanguageText(const text::AnsiString& text);

    // What the template box names: its description (LabelNombre), its turn (LabelTurno) and its Monday
    // sessions as session list entries (ListBox1).
    const text::AnsiString& description() const { return description_; }
    const text::AnsiString& turn() const { return turn_; }
    const std::vector<text::AnsiString>& sessions() const { return sessions_; }
    // Whether the template box names a template of the document (its text trimmed). Only then may the
    // chooser be confirmed; the note under the box says so otherwise (empty while it does).
    bool templateIsKnown() const;
    text::AnsiString templateNote() const;
    // Export mode: the template of the existing DIASHORAST; empty when the grid has no rows.
    const text::AnsiString& gridTemplate() const { return gridTemplate_; }

    // "Continuar" and the close box alike: stores the results and, in export mode, closes DIASHORAST.
    void finish();
    const text::AnsiString& chosenCode() const { return chosenCode_; }
    const text::AnsiString& chosenTurn() const { return chosenTurn_; }

private:
    void refresh();

    ChooserMode mode_;
    // The centre document's templates and sessions, selected once at activation.
    std::vector<xml::XmlElement> templates_;
    std::vector<xml::XmlElement> sessionElements_;
    std::optional<dbase::DbfTable> grid_;
    std::vector<text::AnsiString> templateItems_;
    text::AnsiString templateText_;
    text::AnsiString languageText_;
    text::AnsiString description_;
    text::AnsiString turn_;
    std::vector<text::AnsiString> sessions_;
    text::AnsiString chosenCode_;
    text::AnsiString chosenTurn_;
    text::AnsiString gridTemplate_;
};

// A session list entry: the order right-aligned in two positions (cut to three characters), " de ", the
// start time, " a ", the end time.
text::AnsiString sessionEntry(const text::AnsiString& order, const text::AnsiString& from,
                              const text::AnsiString& to);

}  // namespace runs
