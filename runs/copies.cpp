/*
 * Builds the copies list from the work folder's run folders, reading each folder's backup list to
 * say what the copy keeps or why it cannot be restored. restoreCopy restores one copy in two
 * passes. First it runs runRestore as a dry run on a copy of the state, through TrialDialogs,
 * which passes everything on but the dry run's end box and its warnings. Only a dry run that
 * finishes leads to the question, which lists the changes it found. Only a "Si" then runs the real
 * restore on the real state.
 */
#include "runs/copies.h"

#include "platform/error.h"
#include "platform/files.h"
#include "runs/messages.h"
#include "runs/restore_run.h"
#include "text/translation.h"
#include "workfolder/backups.h"
#include "workfolder/workspace.h"

namespace runs {
namespace {

namespace fs = std::filesystem;

// "2026-12-13_09-48-54-exportar-2" -> "13/12/2026 09:48:54".
std::string whenOf(const std::string& name) {
    // Names shorter than the 19-character stamp are shown as they stand; longer ones are cut at
    // fixed offsets: year 0–3, month 5–6, day 8–9, then hours, minutes and seconds at 11, 14 and
    // 17.
    if (name.size() < 19) return name;
    return name.substr(8, 2) + "/" + name.substr(5, 2) + "/" + name.substr(0, 4) + " " + name.substr(11, 2) +
           ":" + name.substr(14, 2) + ":" + name.substr(17, 2);
}

// The run that made a copy, from the word after its stamp.
std::string madeByOf(const std::string& name) {
    // The run word starts at 20, after the stamp and its dash. Prefix matching keeps a suffix such
    // as "-2" from mattering, and an unknown word is shown as it is.
    const std::string run = name.size() > 20 ? name.substr(20) : "";
    if (run.rfind("exportar", 0) == 0) return text::tr("De ITACA a Tavelino");
    if (run.rfind("importar", 0) == 0) return text::tr("De Tavelino a ITACA");
    if (run.rfind("restaurar", 0) == 0) return text::tr("Restauración");
    return run;
}

// The tables (without ".DBF") and the document a copy keeps.
std::string keptFiles(const std::vector<workfolder::BackupEntry>& entries) {
    std::string kept;
    for (const workfolder::BackupEntry& entry : entries) {
        // An entry that was not replaced has no file in the copy (a restore removes its target
        // instead), so it is not listed as kept.
        if (!entry.replaced) continue;
        std::string name = platform::utf8Of(entry.where.filename());
        // The extension is compared in lower case, so ".DBF" and ".dbf" both go; a name that is
        // exactly ".dbf" keeps it.
        if (name.size() > 4 && text::asciiLower(name.substr(name.size() - 4)) == ".dbf")
            name.resize(name.size() - 4);
        kept += (kept.empty() ? "" : ", ") + name;
    }
    return kept.empty() ? text::tr("ninguna tabla: las que se crearon se quitarían") : kept;
}

// Passes everything on to the window's dialogs but the dry run's own end and its notes: the user sees a
// refusal or an error of the dry run, and then the question.
class TrialDialogs : public Dialogs {
public:
    explicit TrialDialogs(Dialogs& shown) : shown_(shown) {}
    std::vector<fs::path> openCentreDocuments() override { return shown_.openCentreDocuments(); }
    void inform(const text::AnsiString& text) override { shown_.inform(text); }
    void informWithDetails(const text::AnsiString& text, const std::string& details) override {
        // The comparison is by text, so only the dry run's own end box is dropped; any other box
        // with details still reaches the window.
        if (text != messages::dryRunFinished()) shown_.informWithDetails(text, details);
    }
    bool confirm(Question question, const text::AnsiString& text) override {
        return shown_.confirm(question, text);
    }
    bool chooseTemplate(TemplateChooser& chooser) override { return shown_.chooseTemplate(chooser); }
    void busy(bool on) override { shown_.busy(on); }
    void warn(const text::AnsiString&) override {}  // what a killed run left: the restore itself repairs it
    void fail(const std::string& message) override { shown_.fail(message); }

private:
    Dialogs& shown_;
};

// The dry run's changes come one per line, between the heading naming the copy and the closing
// question.
text::AnsiString restoreQuestion(const BackupCopy& copy, const RunReport& tried) {
    std::string text = text::tr("Se va a restaurar la copia del %1 (%2).", {copy.when, copy.madeBy}) + "\r\n";
    for (const std::string& line : tried.changes) text += "\r\n" + line;
    text += "\r\n\r\n" + text::tr("¿Desea restaurar esta copia?");
    return text::AnsiString::fromUtf8(text);
}

}  // namespace

std::string BackupCopy::row() const {
    return when + "   " + madeBy + ": " +
           (problem.empty() ? keeps : text::tr("no se puede restaurar (%1)", {problem}));
}

std::vector<BackupCopy> backupCopies(const fs::path& workFolder) {
    std::vector<BackupCopy> copies;
    const auto found = workfolder::findWorkFolder(workFolder);
    if (!found) return copies;
    for (const fs::path& folder : workfolder::runFolders(*found)) {
        // Every folder gets a row, even when its list cannot be read; the reason then goes in
        // `problem`.
        BackupCopy copy{folder, platform::utf8Of(folder.filename()), "", "", "", ""};
        copy.when = whenOf(copy.name);
        copy.madeBy = madeByOf(copy.name);
        try {
            const auto entries = workfolder::readBackupList(folder);
            copy.keeps = keptFiles(entries);
            copy.problem = missingFromCopy(folder, entries);
        } catch (const platform::Refusal&) {  // no list, or one that is not valid
            // A refusal is told apart by whether the list file exists: if the file is present but
            // refused, the list is not valid; otherwise it is missing.
            copy.problem = platform::isPresent(folder / workfolder::kBackupList)
                               ? text::tr("su lista %1 no es válida", {workfolder::kBackupList})
                               : text::tr("le falta \"%1\"", {workfolder::kBackupList});
        } catch (const std::exception& e) {
            // Any other error's own message becomes the row's reason.
            copy.problem = e.what();
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::string noCopiesText(const fs::path& workFolder) {
    return text::tr("La carpeta de trabajo \"%1\" no tiene ninguna copia de seguridad.",
                    {platform::shown(workFolder)});
}

std::string copyReport(const BackupCopy& copy) {
    try {
        return platform::readWholeFile(copy.folder / workfolder::kRunReport);
    } catch (const std::exception& e) {
        return text::tr("No se puede leer el informe de esta copia: %1", {e.what()});
    }
}

RunReport restoreCopy(MainWindowState& state, Dialogs& dialogs, const fs::path& workFolder,
                      const BackupCopy& copy) {
    // The dry run works on a copy of the state, so nothing it sets reaches the window's state.
    MainWindowState trial = state;
    trial.dryRun = true;
    TrialDialogs quiet(dialogs);
    const RunReport tried = runRestore(trial, quiet, workFolder, copy.name);
    // A refused or failed dry run is returned as it is, and the user is never asked.
    if (tried.outcome != RunOutcome::Finished) return tried;
    if (!dialogs.confirm(Question::RestoreCopy, restoreQuestion(copy, tried))) {
        RunReport declined;
        // A declined question ends like a refused choice, as InputMissing, and no message is
        // shown.
        declined.outcome = RunOutcome::InputMissing;
        return declined;
    }
    return runRestore(state, dialogs, workFolder, copy.name);
}

}  // namespace runs
