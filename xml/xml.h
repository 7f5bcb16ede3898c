// XML access over libxml2: the centre document read, and the import document written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlOutputBuffer;

namespace xml {

struct XmlElements;

// A name the program spells as a string literal, as the centre document's constants are: a literal's text
// never changes, so a document read finds the name once and knows it by the literal's address after.
class Name {
public:
    template <std::size_t N>
    explicit consteval Name(const char (&literal)[N]) : text_(literal, N - 1) {}
    constexpr operator std::string_view() const { return text_; }
    friend constexpr bool operator==(Name a, std::string_view b) { return a.text_ == b; }

private:
    std::string_view text_;
};

// An element of a loaded document; valid while its document lives.
class XmlElement {
public:
    std::string_view name() const;
    // The attribute's value, trimmed of codes 32 or less and converted; empty when the element lacks it.
    // By a Name, the attribute is found by its name's address in the document's dictionary.
    text::AnsiString attribute(std::string_view name) const;
    text::AnsiString attribute(Name name) const;
    bool hasAttribute(std::string_view name) const;
    // The attribute's value as the document holds it, before attribute() trims and converts it: one
    // holding always reads as one value. Empty when the element lacks it.
    std::string_view stored(Name name) const { return valueOf(name).value_or(std::string_view()); }

private:
    friend class XmlDocument;
    XmlElement(const XmlElements& elements, std::uint32_t index) : elements_(&elements), index_(index) {}
    std::optional<std::string_view> valueOf(std::string_view name) const;
    std::optional<std::string_view> valueOf(Name name) const;

    const XmlElements* elements_;
    std::uint32_t index_;
};

class XmlDocument {
public:
    // Parses the whole file. A file that is not well-formed is an error with the file, the line and the
    // parser's own words. No network, no external DTD or entity, libxml2's entity limits kept.
    static XmlDocument load(const std::filesystem::path& path);
    static XmlDocument parse(std::string_view text, const std::filesystem::path& shownAs);
    // Several files of one school as one document (ITACA exports a table a file): each loaded as load()
    // does, their sections read in the order of the files. Refused, naming the files, when a file is
    // given twice, when two roots differ in the attribute `sameIn` (the school's code), or when a section
    // (an element under the root) holds elements in more than one file.
    static XmlDocument loadAll(const std::vector<std::filesystem::path>& paths, std::string_view sameIn);

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    // Every element that the absolute element-name path ("/centro/aulas/aula") reaches, across repeated
    // section elements, in document order (across the files in their order).
    std::vector<XmlElement> select(std::string_view path) const;
    // The root element (of the first file): a loaded document always has one.
    XmlElement root() const;

    // The files read, in order (one for a document loaded from one file), whether each was gzip-compressed,
    // and the root of each.
    std::vector<std::filesystem::path> files() const;
    std::vector<bool> compressed() const;
    std::vector<XmlElement> roots() const;
    // The sections (elements under the root) of each file that hold elements, in document order.
    std::vector<std::vector<std::string_view>> sectionsOfEachFile() const;

private:
    friend class XmlRootWriter;
    struct FreeDoc {
        void operator()(_xmlDoc* doc) const;
    };
    // One file: what lies outside the root (declaration, document type, comments, processing
    // instructions) and a root without attributes or children, as libxml2 keeps them, which the writer
    // copies; and the root and everything in it, the elements' names and attributes, which is all the
    // program reads.
    struct Part {
        std::unique_ptr<_xmlDoc, FreeDoc> doc;
        std::unique_ptr<XmlElements> elements;
        std::filesystem::path file;
        bool compressed = false;  // read from a gzip-compressed file
    };
    XmlDocument(_xmlDoc* doc, std::unique_ptr<XmlElements> elements, const std::filesystem::path& file);
    _xmlDoc* firstDoc() const { return parts_.front().doc.get(); }

    std::vector<Part> parts_;
};

// What a document holds, read without keeping it: its root's name and how many elements of each name
// stand inside the root. An error, as load() gives, for a file that is not well-formed.
struct Outline {
    std::string root;
    std::map<std::string, std::size_t, std::less<>> elements;
};
Outline outlineOf(const std::filesystem::path& path);

// A copy of a document with a new root, written as it is made instead of built as a tree: the XML
// declaration and every node outside the root as libxml2 saves them, and in their midst the new root,
// element by element, in the document's declared encoding. The bytes are those that replacing the root
// in the tree and saving it with libxml2 would give.
class XmlRootWriter {
public:
    XmlRootWriter(const XmlDocument& like, std::string_view rootName);
    ~XmlRootWriter();
    XmlRootWriter(const XmlRootWriter&) = delete;
    XmlRootWriter& operator=(const XmlRootWriter&) = delete;

    // An attribute of the element started last, before anything is written inside it.
    void attribute(std::string_view name, const text::AnsiString& value);
    // Attributes put together once, as the writer writes them, for many elements that have the same ones.
    class Attributes {
    public:
        void add(std::string_view name, const text::AnsiString& value);

    private:
        friend class XmlRootWriter;
        std::string text_;
    };
    // Such attributes, in their order, for the element started last.
    void attributes(const Attributes& attributes);
    // A new element inside the current one; endElement() closes it (as `<name .../>` when it is empty).
    void startElement(std::string_view name);
    void endElement();
    // Closes the root, writes the nodes after it and saves the whole document to `path`, in place (a
    // caller that replaces a document stages it in the work folder's commit).
    void save(const std::filesystem::path& path);
    // The encoding the document declared when it is one that not every reader reads back (UTF-7, EBCDIC...):
    // the copy is then written, and declared, in UTF-8. Empty otherwise.
    const std::string& replacedEncoding() const { return replacedEncoding_; }

private:
    void closeStartTag();
    void writeOutside(_xmlNode* node);
    void put(std::string_view utf8);
    void flushWhenFull();
    void flushText();

    const XmlDocument& like_;
    std::string encoding_;
    std::string replacedEncoding_;
    _xmlOutputBuffer* out_ = nullptr;
    std::string text_;               // UTF-8 not yet handed to libxml2's encoder
    std::vector<std::string> open_;  // the elements started and not ended, the root first
    bool startTagOpen_ = false;
};

}  // namespace xml
