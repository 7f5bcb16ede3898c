/*
 * Tests for XmlDocument and XmlRootWriter, checked against exact values and the exact wording of
 * the Spanish error messages. Text is read from a string or file, from several files merged into
 * one document, or from a gzip file. select() walks an absolute path and returns XmlElement
 * values. attribute() gives an AnsiString, trimmed and converted to one byte per character, which
 * toUtf8() turns back into UTF-8 for comparison. Writing starts from a loaded document and a root
 * name, takes a sequence of attribute, startElement and endElement calls, and ends with save(),
 * which keeps what lay outside the old root.
 */
#include "xml/xml.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/files.h"
#include "schema/centre_document.h"
#include "tests/support/files.h"
#include "xml/document_source.h"

namespace centre = schema::centre;
namespace fs = std::filesystem;
using platform::createFolder;
using platform::Error;
using platform::shown;
using text::AnsiString;

namespace xml {
namespace {

using testing_support::gzipped;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

// Collects the named attribute of each element, in selection order, as UTF-8, so one assertion
// compares a whole selection with an expected list; a lacking attribute comes out as an empty
// string.
std::vector<std::string> codes(const std::vector<XmlElement>& elements, std::string_view attribute) {
    std::vector<std::string> out;
    for (const auto& e : elements) out.push_back(e.attribute(attribute).toUtf8());
    return out;
}

// Only elements whose chain from the root matches the path step by step are selected. Siblings
// with another name, the same name in another section, and an element one level too deep are all
// left out. Repeated sections add their matches in document order.
TEST(Xml, SelectsAlongAbsolutePathsAcrossRepeatedSections) {
    const auto doc = XmlDocument::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<centro codigo="46000001">
  <aulas><aula codigo="A1"/><otro codigo="no"/><aula codigo="A2"/></aulas>
  <grupos><aula codigo="not here"/></grupos>
  <aulas><aula codigo="A3"><aula codigo="nested, not reached"/></aula></aulas>
</centro>)",
                                        "test.xml");
    // A1 and A2 come from the first aulas, A3 from the second. The otro sibling, the aula under
    // grupos and the aula nested inside A3 are all skipped.
    EXPECT_EQ(codes(doc.select(centre::aula::path), "codigo"), (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(doc.select(centre::centro::path).size(), 1u);
    EXPECT_TRUE(doc.select(schema::centre::grupo::path).empty());  // a missing section
    EXPECT_TRUE(doc.select("/otro/aulas/aula").empty());           // another root

    // Texts, comments and instructions inside the root are not elements; an element that an entity's
    // text holds is not one of the document's own.
    const auto mixed = XmlDocument::parse(
        "<!DOCTYPE centro [<!ENTITY bloque \"<aula codigo='E1'/>\">]><centro><aulas>texto<!-- c --><?p i?>"
        "<![CDATA[<aula codigo='C1'/>]]>&bloque;&#65;<aula codigo=\"A1\"/></aulas></centro>",
        "t.xml");
    EXPECT_EQ(codes(mixed.select(centre::aula::path), "codigo"), (std::vector<std::string>{"A1"}));
}

// Values are trimmed of every byte up to 32 at both ends, including the tab and the newline that
// &#10; gives, before conversion.
TEST(Xml, AttributesAreTrimmedAndConverted) {
    const auto doc = XmlDocument::parse(
        "<centro><docentes><docente nombre=\" \t&#10;Jos\xC3\xA9 \r\n\" apellido1=\"\xE4\xB8\xAD\" "
        "apellido2=\"   \"/></docentes></centro>",
        "t.xml");
    const auto teachers = doc.select(centre::docente::path);
    ASSERT_EQ(teachers.size(), 1u);
    // é arrives as the two UTF-8 bytes C3 A9, decodes to U+00E9, and lands as the single byte E9.
    EXPECT_EQ(teachers[0].attribute(centre::docente::nombre).bytes(), "Jos\xE9");
    // A character the single-byte code page lacks becomes "?" rather than being dropped.
    EXPECT_EQ(teachers[0].attribute(centre::docente::apellido1).bytes(), "?");
    // A value of only spaces trims to nothing.
    EXPECT_EQ(teachers[0].attribute(centre::docente::apellido2).bytes(), "");
    EXPECT_EQ(teachers[0].attribute(centre::docente::documento).bytes(), "");  // lacking: empty
    // attribute() cannot tell a lacking attribute from an empty one, so hasAttribute is the check
    // that tells them apart.
    EXPECT_FALSE(teachers[0].hasAttribute(schema::centre::docente::documento));
}

// An attribute asked by a Name is the one asked by its text, in every element of every document: present,
// lacking, named by no element, with a prefix no namespace declares, or in a namespace.
TEST(Xml, AttributesByNameAreThoseByText) {
    // The prefixed name and the name no element carries test lookups that must find nothing in the
    // same way both ways.
    static constexpr Name kCodigo{"codigo"}, kNombre{"nombre"}, kNadie{"nadie"}, kPrefijo{"p:codigo"};
    const char* const documents[] = {
        "<centro><aulas><aula codigo=\"A1\" nombre=\"Una\"/><aula nombre=\"Dos\"/>"
        "<aula p:codigo=\"P\"/></aulas></centro>",
        "<centro xmlns:n=\"urn:n\"><aulas><aula n:codigo=\"N\"/><aula codigo=\"B2\"/></aulas></centro>",
    };
    for (const char* text : documents) {
        const auto doc = XmlDocument::parse(text, "t.xml");
        for (const XmlElement& room : doc.select(centre::aula::path)) {
            // Every name is tried on every room, so present, lacking, prefixed and namespaced
            // attributes are all compared by both lookups.
            for (Name name : {kCodigo, kNombre, kNadie, kPrefijo}) {
                EXPECT_EQ(room.attribute(name), room.attribute(std::string_view(name)))
                    << text << " " << std::string_view(name);
            }
        }
    }
}

// Values read in place must not lose what libxml2 puts together: an entity named in a value, and a
// default the document type gives.
TEST(Xml, AttributesWithEntitiesOrDefaultsOfTheDocumentType) {
    // The DOCTYPE declares both an entity used inside a value and a default value for ensenanza.
    const auto doc = XmlDocument::parse(
        "<!DOCTYPE centro [<!ENTITY e \"ESO\"><!ATTLIST docente ensenanza CDATA \"BACH\">]>"
        "<centro><docentes><docente nombre=\" A&e;B \"/><docente ensenanza=\"ESO\"/></docentes></centro>",
        "t.xml");
    const auto teachers = doc.select(centre::docente::path);
    ASSERT_EQ(teachers.size(), 2u);
    // The value " A&e;B " is expanded to " AESOB " first and trimmed afterwards.
    EXPECT_EQ(teachers[0].attribute(centre::docente::nombre).bytes(), "AESOB");
    // The first docente has no ensenanza of its own, so it takes the default BACH from the
    // ATTLIST.
    EXPECT_EQ(teachers[0].attribute(centre::docente::ensenanza).bytes(), "BACH");
    // An explicit value overrides the default from the document type.
    EXPECT_EQ(teachers[1].attribute(centre::docente::ensenanza).bytes(), "ESO");
    EXPECT_EQ(teachers[1].attribute(centre::docente::documento).bytes(), "");
}

// Entities, character references and the predefined entities in values come out as libxml2's own tree
// gives them, nested entities too.
TEST(Xml, EntitiesInValuesAreExpandedAsTheTreeGivesThem) {
    // Each case gives the entity declarations, the raw attribute value, and the UTF-8 that the
    // expansion must yield.
    const struct {
        const char* declarations;
        const char* value;
        const char* expected;
    } cases[] = {
        {"<!ENTITY e \"ESO\">", "A&e;B", "AESOB"},
        {"<!ENTITY i \"in\"><!ENTITY o \"[&i;]\">", "&o;-&o;", "[in]-[in]"},
        {"<!ENTITY a \"&#38;#38;\">", "x&a;y", "x&y"},
        {"<!ENTITY e \"&#233;\">", "&e;&amp;&lt;&#38;&#x41;", "é&<&A"},
    };
    for (const auto& c : cases) {
        // Each case wraps its declarations in a DOCTYPE and puts its value on the root, which
        // root() reads directly.
        const auto doc = XmlDocument::parse(std::string("<!DOCTYPE centro [") + c.declarations +
                                                "]><centro denominacion=\"" + c.value + "\"/>",
                                            "t.xml");
        EXPECT_EQ(doc.root().attribute("denominacion").toUtf8(), c.expected) << c.value;
    }
}

// A small document whose entities would make one value, or all of them, huge is refused at once, naming
// the file and the line; the limit refuses it, long before the time or memory it would take.
TEST(Xml, EntitiesThatWouldGrowValuesPastAllMeasureRefuseTheDocument) {
    // One entity of 50000 bytes. The first document names it 50000 times in one value, which would
    // grow that value to 2.5 GB.
    const std::string large(50000, 'x');
    std::string references;
    for (int i = 0; i < 50000; ++i) references += "&e;";
    std::string many;  // each value under the bound for one value, all of them past the bound for all
    // Each aula holds 10 references, or 500000 bytes. 33 values come to 16,500,000 bytes, under 16
    // MiB (16,777,216). The 34th reaches 17,000,000 and passes it.
    for (int i = 0; i < 40; ++i) many += "<aula codigo=\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"/>\n";
    const std::pair<std::string, std::string> documents[] = {
        {"<centro>\n<aulas>\n<aula codigo=\"" + references + "\"/></aulas></centro>", "línea 3"},
        {"<centro>\n<aulas>\n" + many + "</aulas></centro>", "línea 36"},  // the 34th value passes 16 MiB
    };
    for (const auto& [body, line] : documents) {
        try {
            // The DOCTYPE has no newline in it, so the line numbers depend only on the body.
            XmlDocument::parse("<!DOCTYPE centro [<!ENTITY e \"" + large + "\">]>" + body, "grande.xml");
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("\"grande.xml\" no se puede leer"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("demasiado grande"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(line), std::string::npos) << e.what();
        }
    }
}

// Several files of one school (a table a file, as ITACA exports them) read as one document: the sections in
// the order of the files, the root of the first. Refused, naming the files: a file given twice, two
// schools, a section with data in two files (an empty section element does not count).
TEST(Xml, SeveralFilesOfOneSchoolAreReadAsOne) {
    TempDir dir;
    // Writes the body after an XML declaration and returns the full path, so the later
    // expectations can name each file.
    const auto file = [&](const char* name, const std::string& body) {
        writeBytes(dir / name, "<?xml version=\"1.0\"?>\n" + body);
        return dir / name;
    };
    const auto groups = file("grupos.xml",
                             "<centro codigo=\"46000001\" denominacion=\"IES A\"><grupos>"
                             "<grupo codigo=\"G1\"/><grupo codigo=\"G2\"/></grupos><docentes/></centro>");
    const auto teachers = file("docentes.xml",
                               "<centro codigo=\"46000001\"><grupos/><docentes>"
                               "<docente documento=\"D1\"/></docentes><docentes>"
                               "<docente documento=\"D2\"/></docentes></centro>");
    const auto moreGroups =
        file("mas.xml", "<centro codigo=\"46000001\"><grupos><grupo codigo=\"G3\"/></grupos></centro>");
    const auto otherSchool = file("otro.xml", "<centro codigo=\"12000002\"><aulas><aula/></aulas></centro>");

    // "codigo" names the root attribute that must be equal in every file for them to count as one
    // school.
    const XmlDocument doc = XmlDocument::loadAll({teachers, groups}, "codigo");
    EXPECT_EQ(doc.files(), (std::vector<fs::path>{teachers, groups}));
    EXPECT_EQ(doc.root().attribute("codigo").toUtf8(), "46000001");
    // The root comes from docentes.xml, the first file given, so denominacion from grupos.xml is
    // not present.
    EXPECT_FALSE(doc.root().hasAttribute("denominacion"));  // the first file's root
    std::vector<std::string> codes;
    for (const XmlElement& g : doc.select("/centro/grupos/grupo"))
        codes.push_back(g.attribute("codigo").toUtf8());
    // The empty grupos element in docentes.xml adds nothing, so only G1 and G2 from grupos.xml are
    // selected.
    EXPECT_EQ(codes, (std::vector<std::string>{"G1", "G2"}));
    EXPECT_EQ(doc.select("/centro/docentes/docente").size(), 2u);  // a section twice in one file: both

    // Each refused set pairs its files with the text the error must contain: a repeated path, two
    // files with data in grupos, and two different codigo values.
    const struct {
        std::vector<fs::path> files;
        std::string says;
    } refused[] = {
        {{groups, teachers, groups}, "El archivo \"" + shown(groups) + "\" se ha elegido dos veces"},
        {{groups, moreGroups},
         "La sección \"grupos\" tiene datos en dos archivos, \"" + shown(groups) + "\" y \"" +
             shown(moreGroups) + "\""},
        {{teachers, otherSchool},
         "Los archivos \"" + shown(teachers) + "\" y \"" + shown(otherSchool) +
             "\" son de centros distintos (codigo \"46000001\" y \"12000002\")"},
    };
    // A set that loads without an error is reported as a failure, with the message it should have
    // raised.
    for (const auto& r : refused) {
        try {
            XmlDocument::loadAll(r.files, "codigo");
            ADD_FAILURE() << r.says;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
    }
}

// A document that comes gzip-compressed reads as the one it holds, whatever its name; a damaged one, a cut
// one and one that would decompress past the bound are refused, naming the file, never parsed half.
TEST(Xml, AGzipCompressedDocumentReadsAsTheDocumentItHolds) {
    TempDir dir;
    const std::string plain =
        "<?xml version=\"1.0\"?>\n<centro codigo=\"46000001\"><aulas><aula codigo=\"A1\"/>"
        "<aula codigo=\"A2\"/></aulas></centro>\n";
    const std::string packed = gzipped(plain);
    writeBytes(dir / "centro.xml.gz", packed);
    // Compression is detected from the content, not from the .gz extension.
    writeBytes(dir / "centro.xml", packed);                // renamed, still compressed
    // Two gzip members one after the other must both be read. The second is empty, so the document
    // is unchanged.
    writeBytes(dir / "dos.xml.gz", packed + gzipped(""));  // two members, as `cat a.gz b.gz` writes
    for (const char* name : {"centro.xml.gz", "centro.xml", "dos.xml.gz"}) {
        const XmlDocument doc = XmlDocument::load(dir / name);
        EXPECT_EQ(doc.select("/centro/aulas/aula").size(), 2u) << name;
        // compressed() holds one flag for each file that makes up the document.
        EXPECT_EQ(doc.compressed(), std::vector<bool>{true}) << name;
    }
    writeBytes(dir / "plano.xml", plain);
    EXPECT_EQ(XmlDocument::load(dir / "plano.xml").compressed(), std::vector<bool>{false});
    const XmlDocument mixed = XmlDocument::loadAll({dir / "plano.xml"}, "codigo");
    EXPECT_EQ(mixed.compressed(), std::vector<bool>{false});

    std::string damaged = packed;
    // XOR-ing two middle bytes with 0x55 corrupts the compressed stream while keeping its size.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    damaged[damaged.size() / 2 + 1] = static_cast<char>(damaged[damaged.size() / 2 + 1] ^ 0x55);
    writeBytes(dir / "dañado.xml.gz", damaged);
    // Cutting 12 bytes removes the 8-byte gzip trailer (CRC32 and size) and the end of the
    // compressed data.
    writeBytes(dir / "cortado.xml.gz", packed.substr(0, packed.size() - 12));
    for (const char* name : {"dañado.xml.gz", "cortado.xml.gz"}) {
        try {
            XmlDocument::load(dir / name);
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            const std::string says =
                "El archivo \"" + shown(dir / name) + "\" está comprimido y no se puede descomprimir: ";
            // rfind with position 0 checks that the message starts with the expected prefix.
            EXPECT_EQ(std::string(e.what()).rfind(says, 0), 0u) << e.what();
        }
    }

    // The bound: a document that decompresses past it is refused as it goes.
    DocumentSource bounded(dir / "centro.xml.gz", plain.size() - 1);
    // The bound is one byte less than the decompressed text, so the source must throw before it
    // has delivered all of it. A source that ignored the bound would fill the buffer, and the loop
    // would end on a zero-length read and report the failure.
    std::string read(plain.size(), '\0');
    try {
        std::size_t got = 0;
        while (const std::size_t n = bounded.read(read.data() + got, read.size() - got)) got += n;
        ADD_FAILURE() << "read past the bound";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "centro.xml.gz\" está comprimido y no se puede descomprimir: descomprimido pasaría de"),
                  std::string::npos)
            << e.what();
    }
}

// A document read back without keeping it: its root and its elements counted; one that is not
// well-formed refused as load() refuses it.
TEST(Xml, AnOutlineCountsTheElementsOfADocumentItDoesNotKeep) {
    TempDir dir;
    // The declaration and the comment before the root are not elements. The nested aula inside an
    // aula is counted.
    writeBytes(dir / "bien.xml",
               "<?xml version=\"1.0\"?>\n<!-- c -->\n<centro a=\"1\"><aulas><aula/><aula>"
               "<aula/></aula></aulas><grupos/></centro>\n");
    const Outline outline = outlineOf(dir / "bien.xml");
    EXPECT_EQ(outline.root, "centro");
    // The root is named but not counted among the elements. The map's std::less<> comparator
    // allows lookups by string_view.
    EXPECT_EQ(outline.elements,
              (std::map<std::string, std::size_t, std::less<>>{{"aula", 3}, {"aulas", 1}, {"grupos", 1}}));
    writeBytes(dir / "mal.xml", "<centro>\n<aulas>\n</centro>\n");
    try {
        outlineOf(dir / "mal.xml");
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        // The outline's refusal must begin exactly as load()'s refusal does, with the same line
        // number.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "El archivo \"" + shown(dir / "mal.xml") + "\" no es un XML bien formado (línea 3)", 0),
                  0u)
            << e.what();
    }
}

TEST(Xml, ReadsTheDeclaredEncoding) {
    // \xE0 is à in ISO-8859-1. It becomes a single byte on reading and two UTF-8 bytes through
    // toUtf8.
    const auto doc = XmlDocument::parse(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><centro denominacion=\"IES Vall d'Alb\xE0\"/>",
        "t.xml");
    EXPECT_EQ(doc.root().attribute("denominacion").toUtf8(), "IES Vall d'Albà");
}

// Windows-1252 has its own converter where libxml2 lacks one (the Windows build, without iconv).
TEST(Xml, ReadsAndWritesWindows1252) {
    // The converter is chosen by name, accepting different letter case and the CP1252 alias.
    for (const std::string declared : {"windows-1252", "Windows-1252", "CP1252"}) {
        SCOPED_TRACE(declared);
        TempDir dir;
        writeBytes(dir / "in.xml", "<?xml version=\"1.0\" encoding=\"" + declared +
                                       "\"?>\n<centro denominacion=\"Educaci\xF3 \x80 \x8A &#322;\"/>\n");
        auto doc = XmlDocument::load(dir / "in.xml");
        EXPECT_EQ(doc.root().attribute("denominacion").toUtf8(), "Educació € Š ?");
        XmlRootWriter out(doc, "centro");
        out.attribute("denominacion", AnsiString::fromUtf8("Núria € ÿ"));
        out.save(dir / "out.xml");
        // The output keeps the declared name as it was spelled. € is written as the single byte
        // \x80, where ISO-8859-1 output has to use &#8364;.
        EXPECT_EQ(readBytes(dir / "out.xml"), "<?xml version=\"1.0\" encoding=\"" + declared +
                                                  "\"?>\n<centro denominacion=\"N\xFAria \x80 \xFF\"/>\n");
    }
}

TEST(Xml, RefusesADocumentThatIsNotWellFormed) {
    TempDir dir;
    writeBytes(dir / "mal.xml", "<centro>\n<aulas>\n<aula codigo=\"A1\">\n</centro>\n");
    try {
        XmlDocument::load(dir / "mal.xml");
        FAIL();
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((dir / "mal.xml").string()), std::string::npos) << message;
        EXPECT_NE(message.find("línea 4"), std::string::npos) << message;
        EXPECT_NE(message.find("se cierra con </centro>"), std::string::npos) << message;
    }
    EXPECT_THROW(XmlDocument::load(dir / "missing.xml"), Error);
    // A folder must be reported as a file that cannot be read, never as XML that is not
    // well-formed.
    createFolder(dir / "carpeta.xml");  // opens on some systems, and then fails to read
    try {
        XmlDocument::load(dir / "carpeta.xml");
        FAIL() << "a folder loaded";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("carpeta.xml"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("bien formado"), std::string::npos) << e.what();
    }
    // An empty string is refused like an empty file.
    EXPECT_THROW(XmlDocument::parse("", "empty.xml"), Error);
}

// What is wrong with a document that is not well-formed: the errors real documents meet in the program's
// words (which have a translation), any other in the parser's own.
TEST(Xml, SaysWhatIsWrongWithADocumentInTheInterfaceLanguage) {
    // Each case pairs a document with the reason that follows the fixed prefix.
    const std::pair<std::string, std::string> cases[] = {
        {"", "(línea 1): el archivo está vacío"},
        {"PK\x03\x04\x14", "(línea 1): no es un documento XML: no empieza por una etiqueta"},
        {"<centro>\n<aulas>\n</centro>\n",
         "(línea 3): la etiqueta <aulas> de la línea 2 se cierra con </centro>"},
        {"<centro>\n<aulas>\n<aula/>",
         "(línea 3): el archivo acaba antes de cerrarse la etiqueta <aulas> de la línea 2"},
        {"<centro", "(línea 1): la etiqueta <centro> no termina con \">\""},
        {"<centro>\x01</centro>", "(línea 1): hay un carácter que XML no permite (código 1)"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<centro n=\"Educaci\xF3\"/>",
         "(línea 2): hay caracteres que no están en la codificación que declara el archivo (sin declaración, "
         "UTF-8)"},
        {"<?xml version=\"1.0\" encoding=\"klingon\"?><centro/>",
         "(línea 1): la codificación \"klingon\" no se conoce"},
        {"<centro a=1/>", "(línea 1): el valor de un atributo no va entre comillas"},
        {"<centro a=\"1/>", "(línea 1): el valor de un atributo no cierra sus comillas"},
        {"<centro a/>", "(línea 1): el atributo \"a\" no tiene valor"},
        {"<centro a=\"1\" a=\"2\"/>", "(línea 1): el atributo \"a\" está repetido en la misma etiqueta"},
        {"<centro a=\"x<y\"/>",
         "(línea 1): el valor de un atributo contiene \"<\", que en XML se escribe &lt;"},
        {"<centro>\nFísica & Química</centro>",
         "(línea 2): hay un \"&\" suelto, que en XML se escribe &amp;"},
        {"<centro>&nbsp;</centro>",
         "(línea 1): &nbsp; no es una referencia que XML conozca (un \"&\" suelto se escribe &amp;)"},
        {"<centro/>\n<otro/>", "(línea 2): hay más contenido después del cierre del elemento principal"},
        {"<centro><!-- x</centro>", "(línea 1): Comment not terminated"},  // the parser's own words
    };
    for (const auto& [document, reason] : cases) {
        try {
            XmlDocument::parse(document, "mal.xml");
            ADD_FAILURE() << "read: " << document;
        } catch (const Error& e) {
            // The whole message is compared, so the prefix, the file name in quotes and the line
            // number must all match exactly.
            EXPECT_EQ(e.what(), "El archivo \"mal.xml\" no es un XML bien formado " + reason) << document;
        }
    }
}

TEST(Xml, NeverExpandsEntityBombsNorFetchesExternalEntities) {
    // a0 holds 10 bytes and each level names the one before it ten times, so a11 would expand to
    // 10^12 bytes.
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE centro [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 12; ++i) {
        const std::string prev = "&a" + std::to_string(i - 1) + ";";
        std::string ten;
        for (int k = 0; k < 10; ++k) ten += prev;
        bomb += "<!ENTITY a" + std::to_string(i) + " \"" + ten + "\">";
    }
    bomb += "]><centro codigo=\"&a11;\"/>";
    try {
        XmlDocument::parse(bomb, "bomb.xml");
        FAIL() << "the bomb loaded";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("bomb.xml"), std::string::npos);
        // The test only requires the file name and the parser's own wording to appear in the
        // error.
        EXPECT_NE(std::string(e.what()).find("entity reference loop"), std::string::npos);
    }

    TempDir dir;
    writeBytes(dir / "secret.txt", "SECRET-CONTENT");
    const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE centro [<!ENTITY ext SYSTEM \"file://" +
                                 (dir / "secret.txt").string() + "\">]><centro><aulas>&ext;</aulas></centro>";
    writeBytes(dir / "ext.xml", external);
    const auto doc = XmlDocument::load(dir / "ext.xml");
    // A writer given nothing but the root name still writes the whole document out.
    XmlRootWriter(doc, "centro").save(dir / "out.xml");
    EXPECT_EQ(readBytes(dir / "out.xml").find("SECRET-CONTENT"), std::string::npos);
}

TEST(Xml, ANewRootIsWrittenAmidEverythingOutsideTheOldOne) {
    TempDir dir;
    // The input surrounds the root with a declaration, a DOCTYPE, comments and processing
    // instructions, and has a comment and an instruction inside the root.
    writeBytes(dir / "in.xml",
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE centro [<!ATTLIST centro a CDATA "
               "#IMPLIED>]>\n<!-- antes -->\n<?proc uno?>\n<centro codigo=\"1\"><aulas/><!-- dentro "
               "--><?proc dos?></centro>\n<!-- despues "
               "-->\n");
    const auto doc = XmlDocument::load(dir / "in.xml");
    XmlRootWriter root(doc, "centro");
    // The root's own attributes are given before the first startElement.
    root.attribute("codigo", AnsiString::fromUtf8("46"));
    root.attribute("denominacion", AnsiString::fromUtf8("IES Núñez €"));
    root.startElement("horarios_grupo");
    root.startElement("horario_grupo");
    root.attribute("dia", AnsiString::fromUtf8("L"));
    root.attribute("marcas", AnsiString::fromUtf8("\"<>&\n\r\t'"));  // escaped as saving escapes them
    root.attribute("aula", AnsiString::fromUtf8("Aula Ñ €"));
    root.endElement();
    // An Attributes object is built once and then applied with attributes(). Its output must match
    // the element whose attributes were written one call at a time.
    XmlRootWriter::Attributes same;  // put together once, written as each one is
    same.add("dia", AnsiString::fromUtf8("L"));
    same.add("marcas", AnsiString::fromUtf8("\"<>&\n\r\t'"));
    same.add("aula", AnsiString::fromUtf8("Aula Ñ €"));
    root.startElement("horario_grupo");
    root.attributes(same);
    root.endElement();
    root.endElement();
    // This element is left open; save() closes it and every element still open.
    root.startElement("horarios_ocupaciones");  // left empty
    root.save(dir / "out.xml");

    const std::string out = readBytes(dir / "out.xml");
    // Everything outside the old root is kept, with the DOCTYPE rewritten across lines; everything
    // inside the old root is dropped. € is not in ISO-8859-1 and becomes &#8364;. Quotes, angle
    // brackets, ampersands, newline, CR and tab are escaped, while an apostrophe stays as it is
    // inside double quotes. Elements without children close themselves.
    EXPECT_EQ(
        out,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE centro [\n<!ATTLIST centro a CDATA "
        "#IMPLIED>\n]>\n<!-- antes -->\n<?proc uno?>\n<centro codigo=\"46\" denominacion=\"IES N\xFA\xF1"
        "ez &#8364;\"><horarios_grupo><horario_grupo dia=\"L\" "
        "marcas=\"&quot;&lt;&gt;&amp;&#10;&#13;&#9;'\" aula=\"Aula \xD1 &#8364;\"/><horario_grupo dia=\"L\" "
        "marcas=\"&quot;&lt;&gt;&amp;&#10;&#13;&#9;'\" aula=\"Aula \xD1 &#8364;\"/>"
        "</horarios_grupo><horarios_ocupaciones/></centro>\n<!-- despues -->\n");
    const auto again = XmlDocument::load(dir / "out.xml");
    // Reading the output back gives the original UTF-8, which shows the escaping survives a round
    // trip.
    EXPECT_EQ(again.root().attribute("denominacion").toUtf8(), "IES Núñez €");
}

TEST(Xml, SavesUtf8WithoutADeclaredEncodingAndReplacesTheTargetWhole) {
    TempDir dir;
    writeBytes(dir / "out.xml", "old result");
    // A document parsed without a declaration saves as UTF-8 and gets a declaration that says so.
    const auto doc = XmlDocument::parse("<centro/>", "t.xml");
    XmlRootWriter out(doc, "centro");
    out.attribute("nombre", AnsiString::fromUtf8("Àngels"));
    out.save(dir / "out.xml");
    EXPECT_EQ(readBytes(dir / "out.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<centro nombre=\"\xC3\x80ngels\"/>\n");
    EXPECT_EQ(testing_support::snapshot(dir.path()).size(), 1u);  // no temporary file left
    // Saving into a folder that does not exist throws an Error.
    EXPECT_THROW(XmlRootWriter(doc, "centro").save(dir / "no-such-folder" / "out.xml"), Error);
}

}  // namespace
}  // namespace xml
