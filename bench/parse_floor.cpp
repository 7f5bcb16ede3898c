// The floor of any run that reads a centre document with libxml2: the document pushed through libxml2's
// SAX2 parser with start and end element handlers that do nothing, with the reader's parser options (no
// network, entities not expanded). A measuring program, not a test; exits 1 for a document that is not
// well-formed. Usage: parse_floor DOCUMENT
#include <libxml/parser.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

void startElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                  const xmlChar**) {}
void endElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: parse_floor DOCUMENTO\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "parse_floor: no se puede abrir %s\n", argv[1]);
        return 1;
    }
    xmlSAXHandler events{};
    events.initialized = XML_SAX2_MAGIC;
    events.startElementNs = startElement;
    events.endElementNs = endElement;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&events, nullptr, nullptr, 0, argv[1]);
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET);
    std::vector<char> chunk(1 << 16);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        xmlParseChunk(ctxt, chunk.data(), static_cast<int>(in.gcount()), 0);
    }
    xmlParseChunk(ctxt, nullptr, 0, 1);
    const bool wellFormed = ctxt->wellFormed;
    xmlFreeParserCtxt(ctxt);
    return wellFormed ? 0 : 1;
}
