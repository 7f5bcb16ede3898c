#include "runs/run_report.h"

#include <cstdio>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/process.h"

namespace runs {

std::vector<TableRows> stagedTableRows(const workfolder::Workspace& workspace) {
    std::vector<TableRows> rows;
    for (const std::string& name : workspace.stagedTables()) {
        rows.push_back({name, workspace.rows(name)});
    }
    return rows;
}

std::string localTimeText() {
    const platform::DateTime t = platform::localDateTime();
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
    return text;
}

std::string reportText(std::string_view run, const RunReport& report) {
    std::string text = "TransTavelinoItaca: " + std::string(run) + (report.dryRun ? " (simulación)" : "") +
                       ", " + localTimeText() + "\n";
    if (report.filesRead.size() == 1) {
        text += "\nDocumento de centro leído de un archivo:\n  " + report.filesRead.front() + "\n";
    } else if (!report.filesRead.empty()) {
        text += "\nDocumento de centro leído de " + std::to_string(report.filesRead.size()) +
                " archivos, en este orden:\n";
        for (const std::string& file : report.filesRead) text += "  " + file + "\n";
    }
    if (!report.tablesWritten.empty()) {
        text += report.dryRun ? "\nTablas que se escribirían en la carpeta de trabajo:\n"
                              : "\nTablas escritas en la carpeta de trabajo:\n";
        for (const TableRows& t : report.tablesWritten) {
            text += "  " + t.table + ": " + std::to_string(t.rows) + (t.rows == 1 ? " fila\n" : " filas\n");
        }
    }
    if (!report.changes.empty()) text += "\n";
    for (const std::string& line : report.changes) text += line + "\n";
    if (!report.details.empty()) text += "\n";
    for (const std::string& line : report.details) text += line + "\n";
    text += "\n";
    if (!report.output.empty()) {
        text +=
            (report.dryRun ? "Documento de importación que se escribiría: " : "Documento de importación: ") +
            platform::shown(report.output) + "\n";
    }
    if (!report.dryRun) text += "Copia de lo sustituido: " + platform::shown(report.backup) + "\n";
    return text;
}

}  // namespace runs
