/*
 * FirstParseError points libxml2's structured error handler at itself for its lifetime and records
 * only the first error of level error or above, with its code, line and the names and number it
 * carries. notWellFormed() turns what was kept into one message: reason() gives a Spanish
 * explanation for the codes it knows, and otherwise the parser's own words are used.
 */
#include "xml/parse_errors.h"

#include <libxml/xmlerror.h>

#include "platform/error.h"
#include "text/translation.h"

namespace xml {
namespace {

// libxml2 leaves str1, str2 and message null for many errors.
std::string orEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace

FirstParseError::FirstParseError() {
    // A lambda with no captures converts to the C function pointer libxml2 takes; the object
    // itself travels as the context.
    xmlSetStructuredErrorFunc(this, [](void* context, xmlErrorPtr err) {
        auto* f = static_cast<FirstParseError*>(context);
        // Warnings are ignored, and so is every error after the first.
        if (f->seen_ || err->level < XML_ERR_ERROR) return;
        f->seen_ = true;
        f->code_ = err->code;
        f->line_ = err->line;
        f->number_ = err->int1;
        f->name_ = orEmpty(err->str1);
        f->other_ = orEmpty(err->str2);
        f->words_ = orEmpty(err->message);
        // The parser's message ends with a newline; it is trimmed so it can sit inside a sentence.
        while (!f->words_.empty() && (f->words_.back() == '\n' || f->words_.back() == ' '))
            f->words_.pop_back();
    });
}

FirstParseError::~FirstParseError() {
    // Clearing the handler keeps later errors from reaching an object that no longer exists.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

// What the errors that real documents meet mean, said by their code (a code the parser gives for more than
// one thing is told apart by its words or its names); empty for any other.
std::string FirstParseError::reason() const {
    switch (code_) {
        case XML_ERR_DOCUMENT_EMPTY:
            // The parser gives this code both for an empty file and for content that does not
            // start with a tag; only its words tell them apart.
            if (words_.starts_with("Document is empty")) return text::tr("el archivo está vacío");
            return text::tr("no es un documento XML: no empieza por una etiqueta");
        case XML_ERR_DOCUMENT_END:
            return text::tr("hay más contenido después del cierre del elemento principal");
        case XML_ERR_TAG_NAME_MISMATCH:
            // number_ is the line where the tag was opened; line_ is where the mismatch was found.
            return text::tr("la etiqueta <%1> de la línea %2 se cierra con </%3>", {name_, number_, other_});
        case XML_ERR_TAG_NOT_FINISHED:
            return text::tr("el archivo acaba antes de cerrarse la etiqueta <%1> de la línea %2",
                            {name_, number_});
        case XML_ERR_GT_REQUIRED:
            if (name_.empty()) return text::tr("falta un \">\" al final de una etiqueta");
            return text::tr("la etiqueta <%1> no termina con \">\"", {name_});
        case XML_ERR_INVALID_CHAR:
            // With a name, the break leaves the switch and the encoding message below is given.
            if (!name_.empty()) break;  // the bytes of a wrong encoding, below
            if (number_ > 0) return text::tr("hay un carácter que XML no permite (código %1)", {number_});
            return text::tr("hay un carácter que XML no permite");
        case XML_ERR_UNSUPPORTED_ENCODING:
        case XML_ERR_UNKNOWN_ENCODING:
            return text::tr("la codificación \"%1\" no se conoce", {name_});
        case XML_ERR_ATTRIBUTE_NOT_STARTED:
            return text::tr("el valor de un atributo no va entre comillas");
        case XML_ERR_ATTRIBUTE_NOT_FINISHED:
            return text::tr("el valor de un atributo no cierra sus comillas");
        case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
            return text::tr("el atributo \"%1\" no tiene valor", {name_});
        case XML_ERR_ATTRIBUTE_REDEFINED:
            return text::tr("el atributo \"%1\" está repetido en la misma etiqueta", {name_});
        case XML_ERR_LT_IN_ATTRIBUTE:
            return text::tr("el valor de un atributo contiene \"<\", que en XML se escribe &lt;");
        case XML_ERR_NAME_REQUIRED:
            // Only the case raised while reading an entity reference is explained; for any other
            // the empty result lets the parser's words be shown.
            if (!words_.starts_with("xmlParseEntityRef")) return {};
            return text::tr("hay un \"&\" suelto, que en XML se escribe &amp;");
        case XML_ERR_ENTITYREF_SEMICOL_MISSING:
            return text::tr("una referencia que empieza por \"&\" no termina con \";\" (un \"&\" suelto se "
                            "escribe &amp;)");
        case XML_ERR_UNDECLARED_ENTITY:
            return text::tr("&%1; no es una referencia que XML conozca (un \"&\" suelto se escribe &amp;)",
                            {name_});
        default:
            break;
    }
    // XML_ERR_INVALID_ENCODING arrives here through the default case.
    if (code_ == XML_ERR_INVALID_CHAR || code_ == XML_ERR_INVALID_ENCODING) {
        return text::tr("hay caracteres que no están en la codificación que declara el archivo (sin "
                        "declaración, UTF-8)");
    }
    return {};
}

std::string FirstParseError::notWellFormed(const std::filesystem::path& shownAs) const {
    const std::string shown = platform::shown(shownAs);
    // Reached when the parse failed without an error being reported, as when no element was found.
    if (!seen_) return text::tr("El archivo \"%1\" no es un XML bien formado", {shown});
    const std::string ours = reason();
    return text::tr("El archivo \"%1\" no es un XML bien formado (línea %2): %3",
                    {shown, line_, ours.empty() ? words_ : ours});
}

}  // namespace xml
