/*
 * Turns the batch tool's arguments into Options, or into a request for help, for the version, or
 * into a usage error. parseOptions first scans every argument for --help and --version. It then
 * takes the first argument as the order and walks the rest once, accepting each option only for
 * the orders that use it and reading values either inline after '=' or from the next argument. A
 * repeated option overwrites the earlier value, except documents, which accumulate.
 * interfaceOption is a separate, lenient scan that main runs first so that the messages built here
 * through text::tr are in the chosen language.
 */
#include "batch/options.h"

#include <string_view>
#include <vector>

#include "platform/files.h"
#include "runs/interface_language.h"
#include "schema/literals.h"
#include "text/translation.h"

namespace batch {
namespace {

using text::AnsiString;

// A text option arrives in UTF-8 and is held in Windows-1252; malformed UTF-8 is a usage error.
std::optional<AnsiString> textOption(std::string_view value) {
    return AnsiString::fromUtf8Strict(value);
}

// The language box holds one of its two items: either, in any letter case, or VALENCIA without its accent.
// Anything else would silently give Castilian names with Valencian day names.
std::optional<AnsiString> languageOption(const AnsiString& text) {
    // Each item is compared ignoring case and the item itself is returned, so "castellano" is
    // stored in the box's own spelling, kCastellano, and not as typed.
    for (const AnsiString& item : {schema::literals::kValencia, schema::literals::kCastellano}) {
        if (text::equalsIgnoreCase(text, item)) return item;
    }
    if (text::equalsIgnoreCase(text, AnsiString("VALENCIA"))) return schema::literals::kValencia;
    return std::nullopt;
}

constexpr std::string_view kInterfaceOption = "--interfaz";

}  // namespace

std::string usageText() {
    return text::tr(
        "Uso:\n"
        "  TransTavelinoItaca-batch exportar CENTRO.xml [MÁS.xml ...]\n"
        "                           [--work-dir DIR] [--plantilla CODIGO] [--idioma TEXTO]\n"
        "                           [--todas-plantillas] [--quitar-sin-clases] [--documento-incompleto]\n"
        "                           [--simular] [--interfaz LENGUA]\n"
        "  TransTavelinoItaca-batch importar CENTRO.xml [MÁS.xml ...]\n"
        "                           [--work-dir DIR] [--plantilla CODIGO] [--idioma TEXTO] [--simular]\n"
        "                           [--interfaz LENGUA]\n"
        "  TransTavelinoItaca-batch restaurar [--work-dir DIR] [--copia NOMBRE] [--listar] [--simular]\n"
        "                           [--interfaz LENGUA]\n"
        "  TransTavelinoItaca-batch --help | --version\n"
        "\n"
        "  exportar             del documento de centro de ITACA a las tablas de la carpeta de trabajo\n"
        "  importar             de la solución SOLUC a un documento de importación para ITACA\n"
        "  restaurar            devuelve a la carpeta de trabajo lo que sustituyó una conversión,\n"
        "                       desde su copia en CopiasTransTavelinoItaca (por omisión, la más reciente)\n"
        "  --work-dir DIR       la carpeta de trabajo (por omisión, C:\\TTEMP tal como la ve Wine)\n"
        "  --plantilla CODIGO   el texto escrito en la casilla de plantilla (por omisión, la "
        "preseleccionada)\n"
        "  --idioma TEXTO       VALENCIÁ o CASTELLANO, la lengua de los nombres (por omisión, VALENCIÁ)\n"
        "  --todas-plantillas   responder \"Si\" a la pregunta de tomar las líneas de todas las plantillas\n"
        "  --quitar-sin-clases  responder \"Si\" a la pregunta de quitar grupos y profesores sin clases\n"
        "  --documento-incompleto\n"
        "                       convertir aunque al documento de centro le falten plantillas, materias,\n"
        "                       profesorado o grupos (sin esta opción, se rechaza)\n"
        "  --copia NOMBRE       restaurar: la copia que se devuelve\n"
        "  --listar             restaurar: lista las copias, de la más reciente a la más antigua\n"
        "  --simular            hace todo salvo cambiar nada: muestra el informe de lo que haría, sin\n"
        "                       escribir tablas, documento, copia ni informe\n"
        "  --interfaz LENGUA    castellano o valenciano: la lengua de los mensajes y del informe (por\n"
        "                       omisión, la elegida en la ventana o, si no, la del sistema); no cambia\n"
        "                       los datos, ni las órdenes, ni las opciones, ni los códigos de salida\n"
        "\n"
        "Códigos de salida: 0 terminado, 1 falta la entrada o se rechaza, 2 error de uso, 3 error del "
        "proceso.\n");
}

// Accepts both "--interfaz=valenciano" and "--interfaz valenciano" and returns the first
// occurrence; "--interfazX" matches neither form. A trailing "--interfaz" with no value is passed
// over, and parseOptions reports it. The result views a string inside arguments, so arguments must
// outlive it.
std::optional<std::string_view> interfaceOption(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (arg.starts_with(kInterfaceOption) && arg.size() > kInterfaceOption.size() &&
            arg[kInterfaceOption.size()] == '=') {
            return arg.substr(kInterfaceOption.size() + 1);
        }
        if (arg == kInterfaceOption && i + 1 < arguments.size()) return arguments[i + 1];
    }
    return std::nullopt;
}

ParseResult parseOptions(const std::vector<std::string>& arguments) {
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    // This scan runs before the order is read, so "exportar --bogus --help" shows the help rather
    // than an error.
    for (std::string_view a : args) {
        if (a == "--help" || a == "-h") return ShowHelp{};
        if (a == "--version") return ShowVersion{};
    }
    if (args.empty()) return UsageError{text::tr("falta la orden (exportar o importar)")};
    Options options;
    options.idioma = schema::literals::kValencia;
    if (args[0] == "exportar") {
        options.direction = Direction::Exportar;
    } else if (args[0] == "importar") {
        options.direction = Direction::Importar;
    } else if (args[0] == "restaurar") {
        options.direction = Direction::Restaurar;
    } else {
        return UsageError{text::tr("orden desconocida: %1", {args[0]})};
    }
    bool haveDocument = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with "--" are split, and only at their first '=':
        // "--plantilla=A=B" gives the option "--plantilla" with the value "A=B". inlineValue also
        // marks the argument so that the switches below can refuse it.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string_view::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        // An inline value wins. Otherwise the next argument is consumed by advancing i, whatever
        // it looks like, so "--plantilla --simular" takes "--simular" as the code. When no
        // argument is left, the result is nullopt, which each caller turns into a usage error.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        const bool exporting = options.direction == Direction::Exportar;
        const bool restoring = options.direction == Direction::Restaurar;
        if (restoring && arg == "--copia") {
            const auto v = value();
            if (!v || v->empty()) return UsageError{text::tr("falta el nombre de la copia")};
            options.copia = std::string(*v);
        } else if (restoring && !inlineValue && arg == "--listar") {
            options.listar = true;
        } else if (arg == "--work-dir" || (!restoring && (arg == "--plantilla" || arg == "--idioma"))) {
            const auto v = value();
            if (!v) return UsageError{text::tr("falta el valor de %1", {arg})};
            if (arg == "--work-dir") {
                if (v->empty()) return UsageError{text::tr("--work-dir no puede estar vacío")};
                options.workDir = platform::pathFromUtf8(*v);
                // The directory is converted by pathFromUtf8 rather than held as text, so continue
                // skips the Windows-1252 conversion that the other two options need.
                continue;
            }
            const auto text = textOption(*v);
            if (!text) return UsageError{text::tr("el valor de %1 no es UTF-8 válido", {arg})};
            if (arg == "--plantilla") {
                options.plantilla = *text;
            } else if (const auto language = languageOption(*text)) {
                options.idioma = *language;
            } else {
                return UsageError{text::tr("--idioma debe ser VALENCIÁ o CASTELLANO, no \"%1\"", {*v})};
            }
        } else if (arg == kInterfaceOption) {
            const auto v = value();
            if (!v) return UsageError{text::tr("falta el valor de %1", {arg})};
            options.interfaz = runs::languageOfWord(*v);
            if (!options.interfaz) {
                return UsageError{text::tr("--interfaz debe ser castellano o valenciano, no \"%1\"", {*v})};
            }
        } else if (!inlineValue && arg == "--simular") {
            options.simular = true;
        } else if (exporting && !inlineValue && arg == "--todas-plantillas") {
            options.todasPlantillas = true;
        } else if (exporting && !inlineValue && arg == "--quitar-sin-clases") {
            options.quitarSinClases = true;
        } else if (exporting && !inlineValue && arg == "--documento-incompleto") {
            options.documentoIncompleto = true;
        } else if (arg.rfind("-", 0) == 0 && arg != "-") {
            return UsageError{text::tr("opción desconocida: %1", {args[i]})};
        } else if (!restoring) {
            options.centreDocuments.push_back(platform::pathFromUtf8(arg));
            haveDocument = true;
        } else {
            return UsageError{text::tr("sobra el argumento: %1", {arg})};
        }
    }
    // The check comes only after the loop, so documents may come before, after or between the
    // options.
    if (!haveDocument && options.direction != Direction::Restaurar) {
        return UsageError{text::tr("falta el documento de centro (CENTRO.xml)")};
    }
    return options;
}

}  // namespace batch
