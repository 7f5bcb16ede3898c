// TransTavelinoItaca-batch: the window's runs without a window, for scripts, tests and IT staff.
#include <iostream>
#include <string>

#include "batch/batch_dialogs.h"
#include "batch/options.h"
#include "platform/error.h"
#include "platform/process.h"
#include "platform/work_folder.h"
#include "runs/interface_language.h"
#include "runs/restore_run.h"
#include "text/translation.h"
#include "to_itaca/import_run.h"
#include "to_timetable/conversion_run.h"

namespace {

// The --work-dir value when one was given, otherwise the platform's default folder; every order,
// --listar included, works in this folder.
std::filesystem::path workFolder(const batch::Options& options) {
    return options.workDir ? *options.workDir : platform::defaultWorkFolder();
}

// restaurar --listar: the backups, newest first.
int listBackups(const std::filesystem::path& folder) {
    // An empty listing counts as missing input, exit code 1, and names the folder on standard
    // output; any exception the listing throws becomes exit code 3, with its text on standard
    // error.
    try {
        const std::string listing = runs::backupListing(folder);
        if (listing.empty()) {
            std::cout << text::tr("No hay ninguna copia en \"%1\"", {platform::shown(folder)}) << "\n";
            return batch::kInputMissing;
        }
        std::cout << listing;
        return batch::kFinished;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return batch::kRunError;
    }
}

int run(const batch::Options& options) {
    const std::filesystem::path folder = workFolder(options);
    // --listar is answered before any dialogs or window state exist, so it never starts a run and
    // --simular has no effect on it.
    if (options.direction == batch::Direction::Restaurar && options.listar) return listBackups(folder);
    batch::BatchDialogs dialogs(options, std::cout, std::cerr);
    // The state is set as a user would set the window before starting a run: the language box from
    // --idioma, which the parser defaults to VALENCIÁ, and the dry-run switch from --simular.
    runs::MainWindowState state;
    state.languageChoice = options.idioma;
    state.dryRun = options.simular;
    runs::RunReport report;
    switch (options.direction) {
        case batch::Direction::Exportar:
            report = to_timetable::runConversion(state, dialogs, folder);
            break;
        case batch::Direction::Importar:
            report = to_itaca::runImport(state, dialogs, folder);
            break;
        case batch::Direction::Restaurar:
            report = runs::runRestore(state, dialogs, folder, options.copia);
            break;
    }
    // The run's outcome becomes the exit code that callers rely on: InputMissing gives 1, Failed
    // gives 3 and Finished gives 0.
    switch (report.outcome) {
        case runs::RunOutcome::InputMissing:
            return batch::kInputMissing;
        case runs::RunOutcome::Failed:
            return batch::kRunError;
        case runs::RunOutcome::Finished:
            break;
    }
    return batch::kFinished;
}

}  // namespace

int main(int argc, char** argv) {
    platform::useUtf8Console();  // what the tool prints is UTF-8
    const std::vector<std::string> arguments = platform::utf8Arguments(argc, argv);
    // The interface language is chosen before parsing so that usage errors and the usage text come
    // out in it; a word languageOfWord does not recognise leaves the choice to the other sources,
    // and the parser then reports the bad value.
    const auto option = batch::interfaceOption(arguments);
    runs::useInterfaceLanguage(runs::chooseInterfaceLanguage(
        runs::languageSources(option ? runs::languageOfWord(*option) : std::nullopt)));
    const batch::ParseResult parsed = batch::parseOptions(arguments);
    // parseOptions looks for --help and --version before anything else, so either one wins even
    // beside a bad order or option.
    if (std::holds_alternative<batch::ShowHelp>(parsed)) {
        std::cout << batch::usageText();
        return batch::kFinished;
    }
    if (std::holds_alternative<batch::ShowVersion>(parsed)) {
        std::cout << "TransTavelinoItaca-batch " TTI_VERSION "\n";
        return batch::kFinished;
    }
    // A usage error prints its message, a blank line and the full usage on standard error, then
    // exits with code 2.
    if (const auto* error = std::get_if<batch::UsageError>(&parsed)) {
        std::cerr << "TransTavelinoItaca-batch: " << error->message << "\n\n" << batch::usageText();
        return batch::kUsage;
    }
    return run(std::get<batch::Options>(parsed));
}
