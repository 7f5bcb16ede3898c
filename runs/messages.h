// What the runs and the template chooser say and ask, in one place, in the interface language and in
// Windows-1252 as the windows take it.
#pragma once

#include <string>

#include "text/text.h"
#include "text/translation.h"

namespace runs::messages {

using text::trAnsi;

// The catalogue's lines end in LF; these boxes' in CR LF.
inline text::AnsiString withCrLf(const text::AnsiString& text) {
    std::string bytes;
    for (char c : text.bytes()) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return text::AnsiString(std::move(bytes));
}

// The template chooser: the caption of the language box in each mode, the prompt in each mode, and the
// note under the template box while it names no template of the document.
inline text::AnsiString languageCaption() {
    return trAnsi("Recoger Textos en: -------------->");
}
inline text::AnsiString exportCaption() {
    return trAnsi("EXPORTACIÓN A ITACA");
}
inline text::AnsiString prompt() {
    return trAnsi("Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Tavelino.");
}
inline text::AnsiString exportPrompt() {
    return trAnsi("Seleccione la Plantilla Horaria que quiere aplicar para Exportar su Horario a ITACA.");
}
inline text::AnsiString unknownTemplateNote() {
    return trAnsi("Escriba o elija una de las plantillas del documento de centro.");
}

// importar.
inline text::AnsiString openCentreDocumentFirst() {
    return withCrLf(
        trAnsi("Deberá Abrir el fichero XML de ITACA,\ndesde el cual realizó la Importación a Tavelino"));
}
inline text::AnsiString noCentreDocumentOrSolution() {
    return trAnsi("No existe archivo XML o Solución.");
}

// Refusals and the questions that protect the work folder.
inline text::AnsiString noTemplates() {
    return trAnsi("El documento de centro no define ninguna plantilla horaria.");
}
inline text::AnsiString incompleteDocumentQuestion(const std::string& missingSections) {
    return trAnsi(
        "El documento de centro no contiene: %1. Si continúa, las tablas de Tavelino se sustituirán "
        "por tablas incompletas. ¿Desea continuar?",
        {missingSections});
}
inline text::AnsiString otherTemplateQuestion(const text::AnsiString& made, const text::AnsiString& chosen) {
    return trAnsi(
        "Las tablas de Tavelino se hicieron con la plantilla %1 y ha elegido la plantilla %2. Las "
        "horas de la solución se leerán con la plantilla %2. ¿Desea continuar?",
        {made.toUtf8(), chosen.toUtf8()});
}

// Confirmation boxes.
inline text::AnsiString confirmTitle() {
    return trAnsi("Confirmación");
}

// The conversion run's two questions: lines joined by CR LF, no line break at the end.
inline text::AnsiString allTemplatesQuestion() {
    return withCrLf(
        trAnsi("                       !!! I M P O R T A N T E !!!                         \n"
               "Se han encontrado Datos que pueden pertenecer a varias Plantillas Horarias.\n"
               "RECOMENDAMOS IMPORTAR SOLAMENTE LOS DATOS PERTENECIENTES A UNA SOLA PLANTILLA.\n"
               "Si quiere Importar los Datos de todas las Plantillas Pulse el Botón \"Sí\".\n"
               "Para Importar solo los Datos de la Plantilla seleccionada,Pulse el Botón \"No\".\n"
               "(Recomendamos Pulsar \"No\", y trabajar solo con datos de una Plantilla.)"));
}
inline text::AnsiString removeWithoutClassQuestion() {
    return withCrLf(
        trAnsi("                       !!! I M P O R T A N T E !!!                         \n"
               "Existen Grupos de Clase y Profesores que NO tienen Clases en esta Plantilla.\n"
               "Tanto, QUITAR como DEJAR estos Grupos y Profesores, No afectará al Horario.\n"
               "¿Quieren quitar dichos Grupos y Profesores, del Horario que se va a Importar?."));
}

// The end of a finished run, and the refusal of the conversion run's missing document.
inline text::AnsiString finished() {
    return trAnsi("Proceso finalizado");
}
inline text::AnsiString dryRunFinished() {
    return trAnsi("Simulación: no se ha cambiado nada.");
}
inline text::AnsiString noFile() {
    return trAnsi("No existe archivo");
}

}  // namespace runs::messages
