/*
 * Turns a run's RunReport into its report text. inWorkspace fills in the report's tables and
 * changes, then calls reportText; for a commit it does so from inside the commit's callback, once
 * the backup folder is known.
 */
#include "runs/run_report.h"

#include <cstdio>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/translation.h"

namespace runs {

std::vector<TableRows> stagedTableRows(const workfolder::Workspace& workspace) {
    std::vector<TableRows> rows;
    for (const std::string& name : workspace.stagedTables()) {
        // Pairs each staged table name with its row count in the workspace, in the order
        // stagedTables gives.
        rows.push_back({name, workspace.rows(name)});
    }
    return rows;
}

std::string rowsText(std::size_t rows) {
    return rows == 1 ? text::tr("1 fila") : text::tr("%1 filas", {rows});
}

std::string localTimeText() {
    const platform::DateTime t = platform::localDateTime();
    char text[32];
    // Zero-padded fields in a fixed day-first order, whatever the locale: a day of 5 prints as
    // "05". The 32-byte buffer holds the 19 characters.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return text;
}

std::string reportText(std::string_view run, const RunReport& report) {
    std::string text =
        (report.dryRun ? text::tr("TransTavelinoItaca: %1 (simulación), %2", {run, localTimeText()})
                       : text::tr("TransTavelinoItaca: %1, %2", {run, localTimeText()})) +
        "\n";
    // One file read gets a singular heading, two or more are listed in read order, and none adds
    // nothing.
    if (report.filesRead.size() == 1) {
        text += "\n" + text::tr("Documento de centro leído de un archivo:") + "\n  " +
                report.filesRead.front() + "\n";
    } else if (!report.filesRead.empty()) {
        text +=
            "\n" +
            text::tr("Documento de centro leído de %1 archivos, en este orden:", {report.filesRead.size()}) +
            "\n";
        for (const std::string& file : report.filesRead) text += "  " + file + "\n";
    }
    if (!report.tablesWritten.empty()) {
        text += "\n" +
                (report.dryRun ? text::tr("Tablas que se escribirían en la carpeta de trabajo:")
                               : text::tr("Tablas escritas en la carpeta de trabajo:")) +
                "\n";
        for (const TableRows& t : report.tablesWritten)
            text += "  " + t.table + ": " + rowsText(t.rows) + "\n";
    }
    // Each section gets a blank line before it only when it has lines, so empty sections leave no
    // gaps.
    if (!report.changes.empty()) text += "\n";
    for (const std::string& line : report.changes) text += line + "\n";
    if (!report.details.empty()) text += "\n";
    for (const std::string& line : report.details) text += line + "\n";
    text += "\n";
    if (!report.output.empty()) {
        text += (report.dryRun ? text::tr("Documento de importación que se escribiría: %1",
                                          {platform::shown(report.output)})
                               : text::tr("Documento de importación: %1", {platform::shown(report.output)})) +
                "\n";
    }
    // Only a committed run has a backup folder, so a dry run leaves this line out.
    if (!report.dryRun)
        text += text::tr("Copia de lo sustituido: %1", {platform::shown(report.backup)}) + "\n";
    return text;
}

}  // namespace runs
