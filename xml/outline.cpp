// A document read back without keeping it: a parse that only counts its elements.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <exception>

#include "platform/error.h"
#include "text/translation.h"
#include "xml/document_source.h"
#include "xml/parse_errors.h"
#include "xml/windows1252_encoding.h"
#include "xml/xml.h"

namespace xml {
namespace {

// The state the SAX callbacks share, reached through the user data pointer handed to the parser;
// depth tells the root from the rest.
struct Counting {
    Outline outline;
    int depth = 0;
};

void countElement(void* context, const xmlChar* localname, const xmlChar*, const xmlChar*, int,
                  const xmlChar**, int, int, const xmlChar**) {
    auto* counting = static_cast<Counting*>(context);
    const std::string name(reinterpret_cast<const char*>(localname));
    // The first element opened at depth 0 is the root and is not counted; every other element is
    // counted by its local name at any depth.
    if (counting->depth++ == 0) {
        counting->outline.root = name;
    } else {
        ++counting->outline.elements[name];
    }
}

void leaveElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    --static_cast<Counting*>(context)->depth;
}

}  // namespace

// FirstParseError is made before the parse so it hears its errors, and the Windows-1252 converter
// is provided before it so a document declaring that encoding can be read.
Outline outlineOf(const std::filesystem::path& path) {
    ParserInput source{DocumentSource(path), nullptr};
    FirstParseError first;
    provideWindows1252();
    xmlSAXHandler events{};
    events.initialized = XML_SAX2_MAGIC;
    events.startElementNs = countElement;
    events.endElementNs = leaveElement;
    Counting counting;
    xmlParserCtxtPtr ctxt = xmlCreateIOParserCtxt(&events, &counting, ParserInput::read, nullptr, &source,
                                                  XML_CHAR_ENCODING_NONE);
    if (!ctxt)
        throw platform::Error(text::tr("No hay memoria bastante para leer \"%1\"", {platform::shown(path)}));
    // No network access while parsing (no external entities or DTDs fetched).
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET);
    xmlParseDocument(ctxt);
    // A document in which no element was seen is not taken as well formed either.
    const bool wellFormed = ctxt->wellFormed && !counting.outline.root.empty();
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
    xmlFreeParserCtxt(ctxt);
    // A read failure is raised before the not-well-formed error, since what the parser met after
    // it was not the file.
    if (source.failure) std::rethrow_exception(source.failure);
    if (!wellFormed) throw platform::Error(first.notWellFormed(path));
    return counting.outline;
}

}  // namespace xml
