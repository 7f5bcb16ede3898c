// The writer: a copy of a document with a new root, written element by element as the export makes it.
#include "xml/xml.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "platform/error.h"
#include "platform/files.h"
#include "text/text.h"
#include "text/translation.h"
#include "xml/windows1252_encoding.h"

using platform::Error;
using platform::shown;
using platform::writeFile;
using text::AnsiString;
using text::isAscii;

namespace xml {

namespace {

// What saving writes between two top-level nodes, and around the root.
constexpr std::string_view kLineEnd = "\n";

// Whether a Windows-1252 value is written as it stands: plain ASCII without a character that saving
// turns into a reference.
bool asItIs(std::string_view bytes) {
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 32; c < 128; ++c) plain[c] = c != '"' && c != '<' && c != '>' && c != '&';
        return plain;
    }();
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return kPlain[static_cast<unsigned char>(c)]; });
}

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

// ` name="value"` as saving writes an attribute.
void appendAttribute(std::string& out, std::string_view name, const AnsiString& value) {
    const std::string_view bytes = value.bytes();
    if (!asItIs(bytes)) {
        out += ' ';
        out += name;
        out += "=\"";
        if (isAscii(bytes)) {
            appendEscaped(out, bytes);
        } else {
            appendEscaped(out, value.toUtf8());
        }
        out += '"';
        return;
    }
    // Most values are: codes, names and times in plain letters. The attribute goes in at one stroke.
    const std::size_t at = out.size();
    out.resize(at + name.size() + bytes.size() + 4);
    char* end = out.data() + at;
    *end++ = ' ';
    end = std::copy(name.begin(), name.end(), end);
    *end++ = '=';
    *end++ = '"';
    end = std::copy(bytes.begin(), bytes.end(), end);
    *end = '"';
}

// The encodings an ITACA export may declare that every XML reader reads back; another (UTF-7, EBCDIC...)
// would give a document that ITACA cannot read.
bool readsBackEverywhere(const std::string& encoding) {
    static const char* const kEncodings[] = {"UTF-8",      "UTF-16",      "US-ASCII",     "ASCII",
                                             "ISO-8859-1", "ISO-8859-15", "WINDOWS-1252", "CP1252"};
    const std::string folded = text::asciiLower(encoding);
    return std::any_of(std::begin(kEncodings), std::end(kEncodings),
                       [&](const char* known) { return text::asciiLower(known) == folded; });
}

}  // namespace

XmlRootWriter::XmlRootWriter(const XmlDocument& like, std::string_view rootName) : like_(like) {
    provideWindows1252();
    xmlDoc* doc = like_.firstDoc();
    encoding_ = doc->encoding ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
    if (!readsBackEverywhere(encoding_)) {
        replacedEncoding_ = encoding_;
        encoding_ = "UTF-8";
    }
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
    if (out_) xmlNodeDumpOutput(out_, like_.firstDoc(), node, 0, 0, encoding_.c_str());
    put(kLineEnd);
}

void XmlRootWriter::put(std::string_view utf8) {
    text_ += utf8;
    flushWhenFull();
}

void XmlRootWriter::flushWhenFull() {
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
    appendAttribute(text_, name, value);
    flushWhenFull();
}

void XmlRootWriter::Attributes::add(std::string_view name, const AnsiString& value) {
    appendAttribute(text_, name, value);
}

void XmlRootWriter::attributes(const Attributes& attributes) {
    put(attributes.text_);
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
    const xmlNode* root = xmlDocGetRootElement(like_.firstDoc());
    for (xmlNode* node = root ? root->next : nullptr; node; node = node->next) writeOutside(node);
    flushText();
    if (!out_ || xmlOutputBufferFlush(out_) < 0 || out_->error) {
        throw Error(text::tr("No se puede escribir \"%1\" en la codificación %2", {shown(path), encoding_}));
    }
    xmlBuf* written = out_->conv ? out_->conv : out_->buffer;
    writeFile(path,
              std::string_view(reinterpret_cast<const char*>(xmlBufContent(written)), xmlBufUse(written)));
}

}  // namespace xml
