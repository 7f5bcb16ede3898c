#include "formats/xml.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "formats/error.h"
#include "formats/files.h"

namespace formats {
namespace {

const xmlChar* xml(std::string_view s, std::string& storage) {
    storage.assign(s);
    return reinterpret_cast<const xmlChar*>(storage.c_str());
}

bool hasName(const xmlChar* given, std::string_view name) {
    const char* text = reinterpret_cast<const char*>(given);
    return !name.empty() && text[0] == name[0] && std::strncmp(text, name.data(), name.size()) == 0 &&
           text[name.size()] == '\0';
}

bool hasName(xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(node->name) == name;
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

void collect(xmlNode* parent, const std::vector<std::string_view>& path, std::size_t depth,
             std::vector<XmlElement>& out) {
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (!hasName(child, path[depth])) continue;
        if (depth + 1 == path.size()) {
            out.emplace_back(child);
        } else {
            collect(child, path, depth + 1, out);
        }
    }
}

// Centre documents may declare windows-1252. A libxml2 built without iconv (the Windows build) has no
// converter for it: it gets one made from the program's own Windows-1252 tables.
int windows1252ToUtf8(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    int read = 0, written = 0;
    for (; read < *inLength; ++read) {
        const std::string utf8 = AnsiString(std::string(1, static_cast<char>(in[read]))).toUtf8();
        if (written + static_cast<int>(utf8.size()) > *outLength) break;
        std::memcpy(out + written, utf8.data(), utf8.size());
        written += static_cast<int>(utf8.size());
    }
    *inLength = read;
    *outLength = written;
    return written;
}

int utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Returns -2 at a character that Windows-1252 cannot hold: libxml2 then writes a character reference.
int utf8ToWindows1252(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    int read = 0, written = 0, result = 0;
    while (read < *inLength && written < *outLength) {
        const int length = utf8SequenceLength(in[read]);
        if (read + length > *inLength) break;  // the rest of the character comes with the next call
        const std::string_view sequence(reinterpret_cast<const char*>(in + read),
                                        static_cast<std::size_t>(length));
        const auto ansi = AnsiString::fromUtf8Strict(sequence);
        if (!ansi || ansi->size() != 1 || ((*ansi)[0] == '?' && sequence != "?")) {
            result = -2;
            break;
        }
        out[written++] = (*ansi)[0];
        read += length;
    }
    *inLength = read;
    *outLength = written;
    return result == 0 ? written : result;
}

void provideWindows1252() {
    static const bool provided = [] {
        if (xmlCharEncodingHandlerPtr known = xmlFindCharEncodingHandler("windows-1252")) {
            xmlCharEncCloseFunc(known);
            return false;
        }
        xmlNewCharEncodingHandler("WINDOWS-1252", windows1252ToUtf8, utf8ToWindows1252);
        xmlAddEncodingAlias("WINDOWS-1252", "CP1252");
        return true;
    }();
    (void)provided;
}

}  // namespace

std::string_view XmlElement::name() const {
    return reinterpret_cast<const char*>(node_->name);
}

bool XmlElement::hasAttribute(std::string_view name) const {
    std::string n;
    return xmlHasProp(node_, xml(name, n)) != nullptr;
}

AnsiString XmlElement::attribute(std::string_view name) const {
    const xmlAttr* found = node_->properties;
    while (found && !hasName(found->name, name)) found = found->next;
    // A parsed attribute's value is one text node, read where it is.
    const xmlNode* value = found ? found->children : nullptr;
    if (value && !value->next && value->type == XML_TEXT_NODE) {
        return AnsiString::fromUtf8(trimControl(reinterpret_cast<const char*>(value->content)));
    }
    // Anything else is put together by libxml2: a value with entity references left unexpanded, or a
    // value the document type gives an element that does not write it.
    if (!found && !node_->doc->intSubset && !node_->doc->extSubset) return AnsiString();
    std::string n;
    xmlChar* joined = xmlGetProp(node_, xml(name, n));
    const AnsiString converted =
        AnsiString::fromUtf8(trimControl(joined ? reinterpret_cast<const char*>(joined) : ""));
    xmlFree(joined);
    return converted;
}

XmlDocument XmlDocument::load(const std::filesystem::path& path) {
    return parse(readWholeFile(path), path);
}

XmlDocument XmlDocument::parse(std::string_view text, const std::filesystem::path& shownAs) {
    // The first error is the one that explains the rest; it is kept instead of being printed.
    struct FirstError {
        bool seen = false;
        int line = 0;
        std::string words;
    } first;
    provideWindows1252();
    xmlSetStructuredErrorFunc(&first, [](void* context, xmlErrorPtr err) {
        auto* f = static_cast<FirstError*>(context);
        if (f->seen || err->level < XML_ERR_ERROR) return;
        f->seen = true;
        f->line = err->line;
        f->words = err->message ? err->message : "";
        while (!f->words.empty() && (f->words.back() == '\n' || f->words.back() == ' ')) f->words.pop_back();
    });
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlDocPtr doc = nullptr;
    bool wellFormed = false;
    if (ctxt) {
        // No XML_PARSE_NOENT, DTDLOAD or HUGE: entities stay unexpanded, nothing external is loaded and the
        // parser's limits against entity expansion hold. COMPACT keeps short texts inside their nodes (the
        // program never changes a parsed text); NOBLANKS leaves out the indentation between elements,
        // which the program never reads.
        doc = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_NOBLANKS);
        wellFormed = doc && ctxt->wellFormed;
        xmlFreeParserCtxt(ctxt);
    }
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!wellFormed) {
        if (doc) xmlFreeDoc(doc);
        std::string message = "El archivo \"" + shown(shownAs) + "\" no es un XML bien formado";
        if (first.seen) message += " (línea " + std::to_string(first.line) + "): " + first.words;
        throw Error(message);
    }
    return XmlDocument(doc);
}

namespace {
// The trees kept until the process ends (keepTreesUntilExit); still reachable, so never a leak.
struct KeptTrees {
    bool keep = false;
    std::vector<xmlDoc*> documents;
};
KeptTrees& keptTrees() {
    static KeptTrees kept;
    return kept;
}
}  // namespace

void XmlDocument::keepTreesUntilExit() {
    keptTrees().keep = true;
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept : doc_(std::exchange(other.doc_, nullptr)) {}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
    if (this != &other) {
        if (doc_) xmlFreeDoc(doc_);
        doc_ = std::exchange(other.doc_, nullptr);
    }
    return *this;
}

XmlDocument::~XmlDocument() {
    if (!doc_) return;
    if (keptTrees().keep) {
        keptTrees().documents.push_back(doc_);
    } else {
        xmlFreeDoc(doc_);
    }
}

std::vector<XmlElement> XmlDocument::select(std::string_view path) const {
    std::vector<XmlElement> found;
    const auto names = steps(path);
    xmlNode* top = xmlDocGetRootElement(doc_);
    if (names.empty() || !top || !hasName(top, names[0])) return found;
    if (names.size() == 1) {
        found.emplace_back(top);
    } else {
        collect(top, names, 1, found);
    }
    return found;
}

std::optional<XmlElement> XmlDocument::root() const {
    xmlNode* top = xmlDocGetRootElement(doc_);
    if (!top) return std::nullopt;
    return XmlElement(top);
}

namespace {

// What saving writes between two top-level nodes, and around the root.
constexpr std::string_view kLineEnd = "\n";

// An attribute value as libxml2 saves it into a document that declares its encoding: the five markup
// characters and the three white-space controls as references, every other character as it is (the
// encoder turns what the encoding cannot hold into a character reference).
void appendEscaped(std::string& out, std::string_view utf8) {
    std::size_t plain = 0;  // the start of the run of characters written as they are
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const char* reference = nullptr;
        switch (utf8[at]) {
            case '\n':
                reference = "&#10;";
                break;
            case '\r':
                reference = "&#13;";
                break;
            case '\t':
                reference = "&#9;";
                break;
            case '"':
                reference = "&quot;";
                break;
            case '<':
                reference = "&lt;";
                break;
            case '>':
                reference = "&gt;";
                break;
            case '&':
                reference = "&amp;";
                break;
            default:
                continue;
        }
        out.append(utf8, plain, at - plain);
        out += reference;
        plain = at + 1;
    }
    out.append(utf8, plain, std::string_view::npos);
}

}  // namespace

XmlRootWriter::XmlRootWriter(const XmlDocument& like, std::string_view rootName) : like_(like) {
    provideWindows1252();
    xmlDoc* doc = like_.doc_;
    encoding_ = doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
    if (xmlCharEncodingHandlerPtr encoder = xmlFindCharEncodingHandler(encoding_.c_str())) {
        out_ = xmlAllocOutputBuffer(encoder);
    }
    put("<?xml version=\"");
    put(doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0");
    put("\" encoding=\"" + encoding_ + "\"");
    if (doc->standalone == 0) put(" standalone=\"no\"");
    if (doc->standalone == 1) put(" standalone=\"yes\"");
    put("?>\n");
    for (xmlNode* node = doc->children; node && node->type != XML_ELEMENT_NODE; node = node->next) {
        writeOutside(node);
    }
    startElement(rootName);
}

XmlRootWriter::~XmlRootWriter() {
    if (out_) xmlOutputBufferClose(out_);
}

// A node outside the root (declaration of the document type, comment, processing instruction) as it
// stood, on a line of its own.
void XmlRootWriter::writeOutside(_xmlNode* node) {
    flushText();
    if (out_) xmlNodeDumpOutput(out_, like_.doc_, node, 0, 0, encoding_.c_str());
    put(kLineEnd);
}

void XmlRootWriter::put(std::string_view utf8) {
    text_ += utf8;
    if (text_.size() >= (1 << 16)) flushText();
}

void XmlRootWriter::flushText() {
    if (out_ && !text_.empty()) xmlOutputBufferWrite(out_, static_cast<int>(text_.size()), text_.data());
    text_.clear();
}

void XmlRootWriter::closeStartTag() {
    if (startTagOpen_) put(">");
    startTagOpen_ = false;
}

void XmlRootWriter::startElement(std::string_view name) {
    closeStartTag();
    put("<");
    put(name);
    open_.emplace_back(name);
    startTagOpen_ = true;
}

void XmlRootWriter::attribute(std::string_view name, const AnsiString& value) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    if (isAscii(value.bytes())) {
        appendEscaped(text_, value.bytes());  // most values are, and need no conversion
    } else {
        appendEscaped(text_, value.toUtf8());
    }
    put("\"");
}

void XmlRootWriter::endElement() {
    if (startTagOpen_) {
        put("/>");
        startTagOpen_ = false;
    } else {
        put("</" + open_.back() + ">");
    }
    open_.pop_back();
}

void XmlRootWriter::save(const std::filesystem::path& path) {
    while (!open_.empty()) endElement();
    put(kLineEnd);
    const xmlNode* root = xmlDocGetRootElement(like_.doc_);
    for (xmlNode* node = root ? root->next : nullptr; node; node = node->next) writeOutside(node);
    flushText();
    if (!out_ || xmlOutputBufferFlush(out_) < 0 || out_->error) {
        throw Error("No se puede escribir \"" + shown(path) + "\" en la codificación " + encoding_);
    }
    xmlBuf* written = out_->conv ? out_->conv : out_->buffer;
    writeFile(path,
              std::string_view(reinterpret_cast<const char*>(xmlBufContent(written)), xmlBufUse(written)));
}

}  // namespace formats
