// The reader: the parser's events inside the root into a table of elements and attributes, what lies
// outside the root into libxml2's own tree.
#include "xml/xml.h"

#include <libxml/SAX2.h>
#include <libxml/encoding.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/error.h"
#include "platform/files.h"
#include "text/translation.h"
#include "xml/document_source.h"
#include "xml/parse_errors.h"
#include "xml/windows1252_encoding.h"

namespace fs = std::filesystem;
using platform::Error;
using platform::shown;
using text::AnsiString;
using text::trimControl;

namespace xml {
namespace {

bool hasName(const char* given, std::string_view name) {
    return !name.empty() && given[0] == name[0] && std::strncmp(given, name.data(), name.size()) == 0 &&
           given[name.size()] == '\0';
}

std::vector<std::string_view> steps(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        if (path.front() == '/') {
            path.remove_prefix(1);
            continue;
        }
        const std::size_t end = path.find('/');
        out.push_back(path.substr(0, end));
        path = end == std::string_view::npos ? std::string_view() : path.substr(end);
    }
    return out;
}

}  // namespace

// The root and every element in it, in document order, with their attributes. The names stay in the
// parser's dictionary; the values are kept together in one text.
struct XmlElements {
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Element {
        const char* name;
        std::uint32_t firstAttribute, endAttribute;
        std::uint32_t firstChild, nextSibling;
    };
    struct Attribute {
        const char* name;
        std::uint32_t start, size;  // of the value in `values`
    };

    explicit XmlElements(xmlDictPtr names) : names(names) { xmlDictReference(names); }
    ~XmlElements() { xmlDictFree(names); }
    XmlElements(const XmlElements&) = delete;
    XmlElements& operator=(const XmlElements&) = delete;

    // Room for what a document of `bytes` bytes holds as ITACA writes them, about a byte of values for
    // every three and an attribute for every twelve, so that the tables do not grow by copies (for a
    // document of up to 64 MB; a larger one's tables grow as they fill).
    void reserveFor(std::uintmax_t bytes) {
        bytes = std::min<std::uintmax_t>(bytes, std::uintmax_t(64) << 20);
        values.reserve(bytes / 3);
        attributes.reserve(bytes / 12);
        elements.reserve(bytes / 150);
    }

    // The dictionary's copy of a Name, nullptr when the document has no such name: found once for each
    // literal (kept by its address, in a slot by the address's low bits).
    const char* interned(Name name) const {
        const std::string_view text = name;
        Asked& asked = askedNames[(reinterpret_cast<std::uintptr_t>(text.data()) >> 3) % askedNames.size()];
        if (asked.literal != text.data()) asked = {text.data(), reinterpret_cast<const char*>(lookUp(text))};
        return asked.interned;
    }

    // A name with a prefix is kept as nameOf keeps it, by the dictionary's lookup of qualified names.
    const xmlChar* lookUp(std::string_view text) const {
        const auto bytes = [](std::string_view part) {
            return reinterpret_cast<const xmlChar*>(part.data());
        };
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            return xmlDictExists(names, bytes(text), static_cast<int>(text.size()));
        const std::string prefix(text.substr(0, colon)), local(text.substr(colon + 1));
        return xmlDictQLookup(names, bytes(prefix), bytes(local));
    }

    xmlDictPtr names;
    struct Asked {
        const char* literal = nullptr;
        const char* interned = nullptr;
    };
    mutable std::array<Asked, 64> askedNames{};
    std::vector<Element> elements;
    std::vector<Attribute> attributes;
    std::string values;
};

std::string_view XmlElement::name() const {
    return elements_->elements[index_].name;
}

std::optional<std::string_view> XmlElement::valueOf(std::string_view name) const {
    const XmlElements::Element& element = elements_->elements[index_];
    for (std::uint32_t at = element.firstAttribute; at < element.endAttribute; ++at) {
        const XmlElements::Attribute& a = elements_->attributes[at];
        if (hasName(a.name, name)) return std::string_view(elements_->values).substr(a.start, a.size);
    }
    return std::nullopt;
}

// Every name the parser gives is the dictionary's copy: the attributes are told apart by address.
std::optional<std::string_view> XmlElement::valueOf(Name name) const {
    const char* interned = elements_->interned(name);
    if (!interned) return std::nullopt;
    const XmlElements::Element& element = elements_->elements[index_];
    for (std::uint32_t at = element.firstAttribute; at < element.endAttribute; ++at) {
        const XmlElements::Attribute& a = elements_->attributes[at];
        if (a.name == interned) return std::string_view(elements_->values).substr(a.start, a.size);
    }
    return std::nullopt;
}

bool XmlElement::hasAttribute(std::string_view name) const {
    return valueOf(name).has_value();
}

AnsiString XmlElement::attribute(std::string_view name) const {
    return AnsiString::fromUtf8(trimControl(valueOf(name).value_or(std::string_view())));
}

AnsiString XmlElement::attribute(Name name) const {
    return AnsiString::fromUtf8(trimControl(stored(name)));
}

namespace {

// Takes the parser's events inside the root into XmlElements, and leaves what lies outside the root
// to libxml2's own tree builder.
struct ElementsBuilder {
    xmlParserCtxtPtr ctxt;
    XmlElements& out;
    std::vector<std::uint32_t> open;       // the elements started and not ended, the root first
    std::vector<std::uint32_t> lastChild;  // the last child of each open element so far
    bool tooLarge = false;                 // past what 32-bit positions reach: the parse was stopped
    std::size_t entityText = 0;            // what entities brought into attribute values so far
    int entitiesTooLargeAt = 0;            // the line of a value past the limits: the parse was stopped
};

// The builder of the document being parsed. The text of an entity is parsed in a context of its own,
// whose events are passed over: elements inside entities are not read.
ElementsBuilder* builderOf(void* context) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    auto* builder = static_cast<ElementsBuilder*>(ctxt->_private);
    return builder && builder->ctxt == ctxt ? builder : nullptr;
}

// A name with a prefix no namespace declares keeps the prefix, as in libxml2's tree.
const char* nameOf(xmlParserCtxtPtr ctxt, const xmlChar* localname, const xmlChar* prefix,
                   const xmlChar* uri) {
    if (prefix && !uri) {
        if (const xmlChar* qualified = xmlDictQLookup(ctxt->dict, prefix, localname)) localname = qualified;
    }
    return reinterpret_cast<const char*>(localname);
}

// Entities in attribute values are expanded here, outside libxml2's own checks against amplification:
// one value may not pass kValueLimit bytes, nor all the entities of a document bring in more than
// kEntityTextLimit; far beyond any real document, and each expansion takes time in proportion to what it
// brings in.
constexpr std::size_t kValueLimit = std::size_t(1) << 20;
constexpr std::size_t kEntityTextLimit = std::size_t(16) << 20;
constexpr int kEntityDepth = 40;

// Appends `text` to `out` with the references libxml2 left in it put together: "&#38;" (an ampersand)
// and "&name;" (an entity of the document type, whose own text is expanded in turn), as reading the
// attribute from libxml2's tree gives it. False as soon as a limit is passed.
bool appendExpanded(xmlDocPtr doc, std::string_view text, std::size_t valueStart, std::string& out,
                    std::size_t& entityText, int depth) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t amp = std::min(text.find('&', at), text.size());
        out.append(text.substr(at, amp - at));
        if (out.size() - valueStart > kValueLimit) return false;
        const std::size_t semicolon = text.find(';', amp);
        if (amp == text.size() || semicolon == std::string_view::npos) break;
        const std::string name(text.substr(amp + 1, semicolon - amp - 1));
        at = semicolon + 1;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            xmlChar bytes[8];
            const int n = xmlCopyCharMultiByte(
                bytes, static_cast<int>(std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10)));
            out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(std::max(n, 0)));
            continue;
        }
        const xmlEntityPtr entity = xmlGetDocEntity(doc, reinterpret_cast<const xmlChar*>(name.c_str()));
        if (!entity || !entity->content) continue;  // libxml2 refuses an entity the document lacks
        const std::string_view content(reinterpret_cast<const char*>(entity->content));
        if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
            out.append(content);
            continue;
        }
        const std::size_t before = out.size();
        if (depth == kEntityDepth || !appendExpanded(doc, content, valueStart, out, entityText, depth + 1))
            return false;
        if (depth == 0 && (entityText += out.size() - before) > kEntityTextLimit) return false;
    }
    return true;
}

void startElement(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int,
                  const xmlChar**, int attributeCount, int defaultedCount, const xmlChar** attributes) {
    ElementsBuilder* builder = builderOf(context);
    if (!builder) return;
    xmlParserCtxtPtr ctxt = builder->ctxt;
    XmlElements& out = builder->out;
    constexpr std::size_t kReach = XmlElements::kNone / 2;
    if (out.values.size() > kReach || out.attributes.size() > kReach || out.elements.size() > kReach) {
        builder->tooLarge = true;
        return xmlStopParser(ctxt);
    }
    const auto index = static_cast<std::uint32_t>(out.elements.size());
    const char* name = nameOf(ctxt, localname, prefix, uri);
    if (builder->open.empty()) {
        // The root stands in libxml2's tree without attributes or children, in its place among the nodes
        // outside it.
        xmlAddChild(reinterpret_cast<xmlNodePtr>(ctxt->myDoc),
                    xmlNewDocNode(ctxt->myDoc, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr));
    } else {
        std::uint32_t& previous = builder->lastChild.back();
        (previous == XmlElements::kNone ? out.elements[builder->open.back()].firstChild
                                        : out.elements[previous].nextSibling) = index;
        previous = index;
    }
    const auto firstAttribute = static_cast<std::uint32_t>(out.attributes.size());
    // Defaults of the document type come last; like libxml2's tree, the value is the declared one.
    const int defaultedFrom = attributeCount - defaultedCount;
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar* const* a = attributes + 5 * i;
        const xmlChar* value = a[3];
        const auto size = static_cast<int>(a[4] - value);
        const auto start = static_cast<std::uint32_t>(out.values.size());
        if (i < defaultedFrom && std::memchr(value, '&', static_cast<std::size_t>(size))) {
            if (!appendExpanded(
                    ctxt->myDoc,
                    std::string_view(reinterpret_cast<const char*>(value), static_cast<std::size_t>(size)),
                    start, out.values, builder->entityText, 0)) {
                builder->entitiesTooLargeAt = xmlSAX2GetLineNumber(ctxt);
                return xmlStopParser(ctxt);
            }
        } else {
            out.values.append(reinterpret_cast<const char*>(value), static_cast<std::size_t>(size));
        }
        out.attributes.push_back(
            {nameOf(ctxt, a[0], a[1], a[2]), start, static_cast<std::uint32_t>(out.values.size()) - start});
    }
    out.elements.push_back({name, firstAttribute, static_cast<std::uint32_t>(out.attributes.size()),
                            XmlElements::kNone, XmlElements::kNone});
    builder->open.push_back(index);
    builder->lastChild.push_back(XmlElements::kNone);
}

void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    if (ElementsBuilder* builder = builderOf(context)) {
        builder->open.pop_back();
        builder->lastChild.pop_back();
    }
}

bool outsideRoot(void* context) {
    const ElementsBuilder* builder = builderOf(context);
    return builder && builder->open.empty();
}

void comment(void* context, const xmlChar* text) {
    if (outsideRoot(context)) xmlSAX2Comment(context, text);
}

void processingInstruction(void* context, const xmlChar* target, const xmlChar* data) {
    if (outsideRoot(context)) xmlSAX2ProcessingInstruction(context, target, data);
}

struct Parsed {
    xmlDocPtr doc;
    std::unique_ptr<XmlElements> elements;
};

// Parses what `read` hands the parser, a document of about `bytes` bytes: the elements inside the root into
// XmlElements, the rest into libxml2's document. A document that is not well-formed is an error with the
// file, the line and the parser's own words.
Parsed parseWith(const std::function<xmlDocPtr(xmlParserCtxtPtr, int)>& read, std::uintmax_t bytes,
                 const fs::path& shownAs) {
    FirstParseError first;
    provideWindows1252();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    Parsed parsed{nullptr, nullptr};
    bool wellFormed = false, tooLarge = false;
    int entitiesTooLargeAt = 0;
    if (ctxt) {
        parsed.elements = std::make_unique<XmlElements>(ctxt->dict);
        parsed.elements->reserveFor(bytes);
        ElementsBuilder builder{ctxt, *parsed.elements, {}, {}};
        ctxt->_private = &builder;
        xmlSAXHandler& events = *ctxt->sax;
        events.startElementNs = startElement;
        events.endElementNs = endElement;
        events.comment = comment;
        events.processingInstruction = processingInstruction;
        // The program reads no text inside the root.
        events.characters = events.ignorableWhitespace = events.cdataBlock = nullptr;
        events.reference = nullptr;
        // No XML_PARSE_NOENT, DTDLOAD or HUGE: entities stay unexpanded, nothing external is loaded and the
        // parser's limits against entity expansion hold.
        parsed.doc = read(ctxt, XML_PARSE_NONET);
        wellFormed = parsed.doc && ctxt->wellFormed && !parsed.elements->elements.empty();
        tooLarge = builder.tooLarge;
        entitiesTooLargeAt = builder.entitiesTooLargeAt;
        xmlFreeParserCtxt(ctxt);
    }
    if (tooLarge || entitiesTooLargeAt || !wellFormed) {
        if (parsed.doc) xmlFreeDoc(parsed.doc);
        if (tooLarge)
            throw Error(text::tr("El archivo \"%1\" es demasiado grande para leerlo", {shown(shownAs)}));
        if (entitiesTooLargeAt) {
            throw Error(
                text::tr("El archivo \"%1\" no se puede leer (línea %2): las entidades de un atributo, "
                         "sustituidas, lo hacen demasiado grande",
                         {shown(shownAs), entitiesTooLargeAt}));
        }
        throw Error(first.notWellFormed(shownAs));
    }
    return parsed;
}

// A file's size on disk, 0 when it cannot be told (a gzip-compressed file holds more than that).
std::uintmax_t sizeOnDisk(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

// The parser reads the file itself, a piece at a time, as it goes.
XmlDocument XmlDocument::load(const std::filesystem::path& path) {
    ParserInput source{DocumentSource(path), nullptr};
    std::optional<XmlDocument> document;
    try {
        Parsed parsed = parseWith(
            [&](xmlParserCtxtPtr ctxt, int options) {
                return xmlCtxtReadIO(ctxt, ParserInput::read, nullptr, &source, nullptr, nullptr, options);
            },
            sizeOnDisk(path), path);
        document.emplace(XmlDocument(parsed.doc, std::move(parsed.elements), path));
        document->parts_.front().compressed = source.file.compressed();
    } catch (const Error&) {
        if (!source.failure) throw;
    }
    if (source.failure) std::rethrow_exception(source.failure);  // what the parser read is not the file
    return std::move(*document);
}

namespace {

// The names of the elements under the root with elements of their own, each once, in document order (a
// file may repeat a section, as two `aulas` give the `aula`s of both).
std::vector<std::string_view> filledSections(const XmlElements& elements) {
    std::vector<std::string_view> sections;
    for (std::uint32_t child = elements.elements[0].firstChild; child != XmlElements::kNone;
         child = elements.elements[child].nextSibling) {
        const XmlElements::Element& element = elements.elements[child];
        if (element.firstChild != XmlElements::kNone &&
            std::find(sections.begin(), sections.end(), element.name) == sections.end())
            sections.push_back(element.name);
    }
    return sections;
}

}  // namespace

XmlDocument XmlDocument::loadAll(const std::vector<std::filesystem::path>& paths, std::string_view sameIn) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t j = i + 1; j < paths.size(); ++j) {
            std::error_code ec;
            if (std::filesystem::equivalent(paths[i], paths[j], ec))
                throw Error(text::tr("El archivo \"%1\" se ha elegido dos veces", {shown(paths[j])}));
        }
    }
    XmlDocument whole = load(paths.at(0));
    std::map<std::string_view, std::filesystem::path> sectionFile;
    const auto addSections = [&](const Part& part) {
        for (std::string_view section : filledSections(*part.elements)) {
            const auto [at, first] = sectionFile.emplace(section, part.file);
            if (!first) {
                throw Error(
                    text::tr("La sección \"%1\" tiene datos en dos archivos, \"%2\" y \"%3\": se leería "
                             "dos veces",
                             {section, shown(at->second), shown(part.file)}));
            }
        }
    };
    addSections(whole.parts_.front());
    const std::string school = whole.root().attribute(sameIn).toUtf8();
    for (std::size_t i = 1; i < paths.size(); ++i) {
        XmlDocument next = load(paths[i]);
        const std::string other = next.root().attribute(sameIn).toUtf8();
        if (other != school) {
            throw Error(text::tr("Los archivos \"%1\" y \"%2\" son de centros distintos (%3 \"%4\" y \"%5\")",
                                 {shown(paths.front()), shown(paths[i]), sameIn, school, other}));
        }
        addSections(next.parts_.front());
        whole.parts_.push_back(std::move(next.parts_.front()));
    }
    return whole;
}

XmlDocument XmlDocument::parse(std::string_view text, const std::filesystem::path& shownAs) {
    Parsed parsed = parseWith(
        [&](xmlParserCtxtPtr ctxt, int options) {
            return xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                     options);
        },
        text.size(), shownAs);
    return XmlDocument(parsed.doc, std::move(parsed.elements), shownAs);
}

void XmlDocument::FreeDoc::operator()(xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

XmlDocument::XmlDocument(xmlDoc* doc, std::unique_ptr<XmlElements> elements,
                         const std::filesystem::path& file) {
    parts_.push_back({std::unique_ptr<xmlDoc, FreeDoc>(doc), std::move(elements), file});
}

XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::vector<std::filesystem::path> XmlDocument::files() const {
    std::vector<std::filesystem::path> files;
    for (const Part& part : parts_) files.push_back(part.file);
    return files;
}

std::vector<bool> XmlDocument::compressed() const {
    std::vector<bool> compressed;
    for (const Part& part : parts_) compressed.push_back(part.compressed);
    return compressed;
}

std::vector<XmlElement> XmlDocument::select(std::string_view path) const {
    std::vector<XmlElement> found;
    const auto names = steps(path);
    for (const Part& part : parts_) {
        const XmlElements& elements = *part.elements;
        if (names.empty() || !hasName(elements.elements[0].name, names[0])) continue;
        std::vector<std::uint32_t> level = {0};  // the elements reached so far
        for (std::size_t depth = 1; depth < names.size(); ++depth) {
            std::vector<std::uint32_t> next;
            for (const std::uint32_t parent : level) {
                for (std::uint32_t child = elements.elements[parent].firstChild; child != XmlElements::kNone;
                     child = elements.elements[child].nextSibling) {
                    if (hasName(elements.elements[child].name, names[depth])) next.push_back(child);
                }
            }
            level = std::move(next);
        }
        for (const std::uint32_t index : level) found.push_back(XmlElement(elements, index));
    }
    return found;
}

std::vector<std::vector<std::string_view>> XmlDocument::sectionsOfEachFile() const {
    std::vector<std::vector<std::string_view>> sections;
    for (const Part& part : parts_) sections.push_back(filledSections(*part.elements));
    return sections;
}

std::vector<XmlElement> XmlDocument::roots() const {
    std::vector<XmlElement> roots;
    for (const Part& part : parts_) roots.push_back(XmlElement(*part.elements, 0));
    return roots;
}

XmlElement XmlDocument::root() const {
    return XmlElement(*parts_.front().elements, 0);
}

}  // namespace xml
