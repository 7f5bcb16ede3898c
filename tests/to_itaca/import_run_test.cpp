/*
 * Runs to_itaca::runImport end to end and checks the import document it writes, read back with
 * readRoot. Each Import fixture first converts a generated centre document into a workspace, then
 * writes a SOLUC table into it and imports against that centre document. The tests cover the root
 * element and both sections, how class and occupation rows are looked up or skipped, SOLUC field
 * types and code pages, centre documents in other encodings, backup and restore, failures that
 * must leave the work folder untouched, the template chooser, and the report's counts and
 * timetable checks. Expected elements are kClassElement or kOccupationElement with single
 * attributes changed by with().
 */
#include "to_itaca/import_run.h"

#include <gtest/gtest.h>
#include <libxml/encoding.h>

#include <optional>
#include <regex>

#include "platform/files.h"
#include "platform/locks.h"
#include "runs/restore_run.h"
#include "tests/support/conversion_fixture.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/soluc.h"
#include "tests/support/xml_read.h"

namespace {

using namespace testing_support;
using namespace std::string_literals;
namespace fs = std::filesystem;
namespace soluc = schema::fields::soluc;
using Attributes = std::vector<std::pair<std::string, std::string>>;
using runs::RunOutcome;

// A school whose workspace gives: group 1ESOA (teaching ESO, course 1ESO), subject MAT1, teacher GLA
// (document 11A, teaching ESO), room A101, occupation task *DIA (GUARDIA); hours 1, 2 and 3 of template P1
// are the sessions of order 1, 2 and 4.
std::string school(const std::string& extraGroups = "") {
    // P1 has three morning sessions of orders 1, 2 and 4, while P2 has only one; the tests that
    // switch to P2 rely on hour 3 not existing there. extraGroups goes inside <grupos>, and
    // callers may append whole sections after the returned text.
    return "<plantillas_horario><plantilla_horario codigo=\"P1\" turno=\"M\"/><plantilla_horario "
           "codigo=\"P2\" "
           "turno=\"T\"/></plantillas_horario><sesiones_horario>" +
           session("P1", "L", "1", "08:00", "08:55") + session("P1", "L", "2", "09:00", "09:55") +
           session("P1", "L", "4", "10:00", "10:55") + session("P2", "L", "1", "15:00", "15:55") +
           "</sesiones_horario><contenidos><contenido codigo=\"MAT1\" nombre_cas=\"Mat\" curso=\"1ESO\"/>"
           "</contenidos><ocupaciones><ocupacion codigo=\"GUARDIA\" nombre_cas=\"Guardia\"/></ocupaciones>"
           "<docentes><docente apellido1=\"García\" apellido2=\"López\" nombre=\"Ana\" documento=\"11A\" "
           "ensenanza=\"ESO\"/></docentes><aulas><aula codigo=\"A101\" nombre=\"Aula\"/></aulas>"
           "<cursos_grupo><curso_grupo grupo=\"1ESOA\" curso=\"1ESO\"/><curso_grupo grupo=\"2BATCIENCIES\" "
           "curso=\"2BACH\"/></cursos_grupo><grupos><grupo codigo=\"1ESOA\" turno=\"M\" ensenanza=\"ESO\"/>" +
           extraGroups + "</grupos>";
}

// A class on day 3, hour 3, which kClassElement expects as dia_semana X and sesion_orden 4
// (10:00-10:55). Its TAREA differs from its ASIG; the cases below show that a row whose TAREA
// equals its ASIG is treated as an occupation instead.
const SolucRow kClass{"MAT1", "*479", 3, 3, "1ESOA", "GLA", "A101"};
// An occupation on day 5, hour 2, expected as dia_semana V and session order 2; it names no group
// or room.
const SolucRow kOccupation{"*DIA", "*DIA", 5, 2, "", "GLA", ""};

// Pads with spaces or cuts to exactly width characters, e.g. padded("MAT1", 10) is "MAT1" followed
// by six spaces, to build fixed-width dBase record text.
std::string padded(const std::string& s, std::size_t width) {
    return (s + std::string(width, ' ')).substr(0, width);
}

struct Import {
    Conversion conversion;
    // This member is initialised from conversion, so it must stay declared after conversion.
    fs::path work = conversion.work;
    fs::path centre;
    ScriptedDialogs dialogs;
    runs::MainWindowState state;
    runs::RunReport report;

    // Answering yes to the other-template question means that only the test that sets it to false
    // is stopped by a template change. The centre document is the centro.xml in the conversion's
    // folder.
    explicit Import(const std::string& sections = school()) {
        dialogs.answers[runs::Question::OtherTemplate] = true;
        conversion.run(sections);
        centre = conversion.dir / "centro.xml";
        EXPECT_EQ(conversion.report.outcome, RunOutcome::Finished);
    }

    // SOLUC as a level-7 table of our own engine.
    void writeSoluc(const std::vector<SolucRow>& rows) {
        testing_support::writeSoluc(work / "SOLUC.DBF", rows);
    }

    // Queues the centre path as the answer to the open dialog. state and dialogs persist across
    // calls, which a second run in the same fixture relies on.
    RunOutcome run() {
        dialogs.openAnswers = {centre};
        report = to_itaca::runImport(state, dialogs, work);
        return report.outcome;
    }

    // section(0) is horarios_grupo and section(1) is horarios_ocupaciones. at() throws when the
    // root has fewer children, for example the empty node readRoot returns when the file does not
    // parse.
    XmlNode output() const { return readRoot(to_itaca::importDocumentPath(centre)); }
    std::vector<Attributes> section(std::size_t index) const {
        std::vector<Attributes> out;
        const XmlNode root = output();
        for (const auto& e : root.children.at(index).children) out.push_back(e.attributes);
        return out;
    }
};

// Order matters, because XmlNode keeps attributes in document order; idioma is written even when
// empty.
const Attributes kClassElement = {{"plantilla", "P1"},     {"dia_semana", "X"},     {"sesion_orden", "4"},
                                  {"hora_desde", "10:00"}, {"hora_hasta", "10:55"}, {"grupo", "1ESOA"},
                                  {"ensenanza", "ESO"},    {"curso", "1ESO"},       {"contenido", "MAT1"},
                                  {"docente", "11A"},      {"aula", "A101"},        {"idioma", ""}};
const Attributes kOccupationElement = {
    {"plantilla", "P1"},     {"dia_semana", "V"}, {"sesion_orden", "2"}, {"hora_desde", "09:00"},
    {"hora_hasta", "09:55"}, {"docente", "11A"},  {"ensenanza", "ESO"},  {"ocupacion", "GUARDIA"}};

// Sets every attribute named name in a copy. A name that is absent leaves the copy unchanged, so a
// misspelt name would make the expectation equal the base element.
Attributes with(Attributes attributes, const std::string& name, const std::string& value) {
    for (auto& [n, v] : attributes) {
        if (n == name) v = value;
    }
    return attributes;
}

TEST(ImportRun, WritesTheRootAndBothSections) {
    Import e;
    e.writeSoluc({kClass, kOccupation});
    // Streams the first failure message, if there is one, so a refused run shows why.
    ASSERT_EQ(e.run(), RunOutcome::Finished) << (e.dialogs.failures.empty() ? "" : e.dialogs.failures[0]);
    EXPECT_EQ(e.dialogs.informed.front(),
              "Deberá Abrir el fichero XML de ITACA,\r\ndesde el cual realizó la Importación a Tavelino");
    EXPECT_EQ(e.dialogs.informed.back(), "Proceso finalizado");
    EXPECT_EQ(e.state.resultFlag, 1);
    EXPECT_FALSE(e.state.directionButtonsEnabled);
    // The import document's name is ResultadoTavelino followed by the centre document's file name,
    // in the same folder.
    EXPECT_EQ(e.report.output, e.conversion.dir / "ResultadoTavelinocentro.xml");

    const XmlNode root = e.output();
    EXPECT_EQ(root.name, "centro");
    ASSERT_EQ(root.attributes.size(), 5u);
    EXPECT_EQ(root.attributes[0], (std::pair<std::string, std::string>{"codigo", "46000001"}));
    EXPECT_EQ(root.attributes[1].first, "denominacion");
    EXPECT_EQ(root.attributes[2], (std::pair<std::string, std::string>{"curso", "2026"}));
    EXPECT_EQ(root.attributes[3].first, "fecha_exportacion");
    // fecha_exportacion is day/month/year with the time, and must be the time of the run rather
    // than a fixed value.
    EXPECT_TRUE(std::regex_match(root.attributes[3].second, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));
    EXPECT_NE(root.attributes[3].second, "01/01/2000 00:00:00");  // the time of this run
    EXPECT_EQ(root.attributes[4], (std::pair<std::string, std::string>{"version", "1.0"}));
    ASSERT_EQ(root.children.size(), 2u);  // none of the centre document's sections
    EXPECT_EQ(root.children[0].name, "horarios_grupo");
    EXPECT_EQ(root.children[1].name, "horarios_ocupaciones");
    // No text nodes are allowed, so neither the root nor the first section may hold indentation or
    // line breaks.
    EXPECT_FALSE(root.hasText || root.children[0].hasText);
    EXPECT_EQ(e.section(0), (std::vector<Attributes>{kClassElement}));
    EXPECT_EQ(e.section(1), (std::vector<Attributes>{kOccupationElement}));
}

TEST(ImportRun, ClassRowsAndTheirLookups) {
    struct Case {
        const char* name;
        SolucRow row;
        std::vector<Attributes> expected;
    };
    // Copies kClass and applies one change, so each case differs from the good class row in a
    // single field.
    auto r = [](auto change) {
        SolucRow row = kClass;
        change(row);
        return row;
    };
    // An unknown room or teacher still writes the element with an empty attribute, and so does a
    // day outside the week. An unknown group or subject, an unplaced day or hour, or an hour not
    // in the grid drops the row. Lookups are case-sensitive.
    const Case cases[] = {
        {"unknown room", r([](SolucRow& x) { x.aula = "A999"; }), {with(kClassElement, "aula", "")}},
        {"unknown teacher", r([](SolucRow& x) { x.prof = "XYZ"; }), {with(kClassElement, "docente", "")}},
        {"no teacher, no room",
         r([](SolucRow& x) { x.prof = x.aula = ""; }),
         {with(with(kClassElement, "docente", ""), "aula", "")}},
        {"unknown group", r([](SolucRow& x) { x.grupo = "9ZZZ"; }), {}},
        {"unknown subject", r([](SolucRow& x) { x.asig = "QUI"; }), {}},
        {"unplaced day", r([](SolucRow& x) { x.dia = 0; }), {}},
        {"unplaced hour", r([](SolucRow& x) { x.hora = 0; }), {}},
        {"an hour the grid lacks", r([](SolucRow& x) { x.hora = 7; }), {}},
        {"a day out of the week", r([](SolucRow& x) { x.dia = 9; }), {with(kClassElement, "dia_semana", "")}},
        {"letter case counts", r([](SolucRow& x) { x.grupo = "1esoa"; }), {}},
        {"letter case counts for teachers",
         r([](SolucRow& x) { x.prof = "gla"; }),
         {with(kClassElement, "docente", "")}},
        {"an occupation row is not a class", r([](SolucRow& x) { x.tarea = x.asig; }), {}},
    };
    // A fresh fixture per case keeps the rows of one case out of another's workspace.
    for (const Case& k : cases) {
        Import e;
        e.writeSoluc({k.row});
        ASSERT_EQ(e.run(), RunOutcome::Finished) << k.name;
        EXPECT_EQ(e.section(0), k.expected) << k.name;
    }
}

TEST(ImportRun, OccupationRowsAndTheirLookups) {
    struct Case {
        const char* name;
        SolucRow row;
        std::vector<Attributes> expected;
    };
    // Unlike classes, an occupation with an unknown teacher is dropped, and its group and room are
    // never looked up.
    const Case cases[] = {
        {"group and room have no effect",
         {"*DIA", "*DIA", 5, 2, "9ZZZ", "GLA", "A999"},
         {kOccupationElement}},
        {"unknown teacher", {"*DIA", "*DIA", 5, 2, "", "XYZ", ""}, {}},
        {"unknown occupation", {"*ZZZ", "*ZZZ", 5, 2, "", "GLA", ""}, {}},
        {"unplaced", {"*DIA", "*DIA", 0, 2, "", "GLA", ""}, {}},
        {"a class row", {"*DIA", "*479", 5, 2, "", "GLA", ""}, {}},
    };
    for (const Case& k : cases) {
        Import e;
        e.writeSoluc({k.row});
        ASSERT_EQ(e.run(), RunOutcome::Finished) << k.name;
        EXPECT_EQ(e.section(1), k.expected) << k.name;
    }
}

// A stale file already sits at the output path; the run must replace it, and an empty SOLUC still
// gives both sections with no elements.
TEST(ImportRun, AnEmptySolucGivesEmptySectionsAndReplacesAnOlderResult) {
    Import e;
    e.writeSoluc({});
    writeBytes(to_itaca::importDocumentPath(e.centre), "an older result");
    ASSERT_EQ(e.run(), RunOutcome::Finished);
    const XmlNode root = e.output();
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_TRUE(root.children[0].children.empty());
    EXPECT_TRUE(root.children[1].children.empty());
}

// HORA is read by value whatever its field type; its text form is the key into DIASHORAST.
TEST(ImportRun, HoraIsReadWhateverItsFieldType) {
    // head is a record up to, but not including, HORA: the leading space is the dBase deletion
    // flag, and " 3" fills DIA N(2).
    const std::vector<RawField> common = {{soluc::ASIG, 'C', 10}, {soluc::TAREA, 'C', 10},
                                          {soluc::DIA, 'N', 2},   {soluc::CODGRUPO, 'C', 10},
                                          {soluc::PROF, 'C', 10}, {soluc::AULA, 'C', 10}};
    const std::string head = " " + padded("MAT1", 10) + padded("*479", 10) + " 3" + padded("1ESOA", 10) +
                             padded("GLA", 10) + padded("A101", 10);
    struct Case {
        const char* name;
        RawField hora;
        std::string value;
        bool level7;
    };
    // Each case stores hour 3 in a different HORA field type or table level; all of them must read
    // as 3 and give kClassElement.
    const Case cases[] = {{"N", {soluc::HORA, 'N', 5, 2}, " 3.00", false},
                          {"F", {soluc::HORA, 'F', 6, 1}, "   3.0", false},
                          {"C holding digits", {soluc::HORA, 'C', 4}, "3   ", false},
                          {"I, level 7", {soluc::HORA, 'I', 4}, "\x80\x00\x00\x03"s, true},
                          {"I, dBase III", {soluc::HORA, 'I', 4}, "\x03\x00\x00\x00"s, false}};
    for (const Case& k : cases) {
        Import e;
        auto fields = common;
        fields.push_back(k.hora);
        const std::string bytes =
            k.level7 ? buildLevel7(fields, {head + k.value}) : buildLevel3(fields, {head + k.value});
        writeBytes(e.work / "SOLUC.DBF", bytes);
        ASSERT_EQ(e.run(), RunOutcome::Finished)
            << k.name << ": " << (e.dialogs.failures.empty() ? "" : e.dialogs.failures[0]);
        EXPECT_EQ(e.section(0), (std::vector<Attributes>{kClassElement})) << k.name;
        // The import only reads SOLUC; its bytes must match what was written.
        EXPECT_EQ(readBytes(e.work / "SOLUC.DBF"), bytes) << k.name;  // never rewritten
    }
}

TEST(ImportRun, ASolucInCodePage850WithAccentedTeacherCodes) {
    // Appends a second docentes section with teacher 22B. The expected docente of 22B means the
    // run must read the table's PROF in the code page the table declares to find this teacher.
    Import e(school() +
             "<docentes><docente apellido1=\"Ñúñez\" apellido2=\"Ávila\" nombre=\"Óscar\" "
             "documento=\"22B\" ensenanza=\"ESO\"/></docentes>");
    // Written by python3-dbf (dbf_type='db3', codepage='cp850'): one row ('MAT1', '*479', 3, 3, '1ESOA',
    // 'ÑÁÓ', 'A101') of ASIG C(10), TAREA C(10), DIA N(2,0), HORA N(3,0), CODGRUPO C(10), PROF C(10), AULA
    // C(10).
    writeBytes(e.work / "soluc.dbf",
               "\x03~\x0C\x0B\x01\x00\x00\x00\x01\x01\x38\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
               "\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x41SIG\x00\x00\x00\x00\x00\x00\x00\x43\x01\x00"
               "\x00\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00TAREA\x00\x00"
               "\x00\x00\x00\x00\x43\x0B\x00\x00\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
               "\x00\x00\x00\x44IA\x00\x00\x00\x00\x00\x00\x00\x00N\x15\x00\x00\x00\x02\x00\x00\x00\x00"
               "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00HORA\x00\x00\x00\x00\x00\x00\x00N\x17\x00"
               "\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x43ODGRUPO\x00"
               "\x00\x00\x43\x1A\x00\x00\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
               "\x00PROF\x00\x00\x00\x00\x00\x00\x00\x43$\x00\x00\x00\x0A\x00\x00\x00\x00\x00\x00\x00"
               "\x00\x00\x00\x00\x00\x00\x00\x00\x41ULA\x00\x00\x00\x00\x00\x00\x00\x43.\x00\x00\x00\x0A"
               "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0D MAT1      *479       3 "
               " 31ESOA     \xA5\xB5\xE0       A101      \x1A"s);
    ASSERT_EQ(e.run(), RunOutcome::Finished) << (e.dialogs.failures.empty() ? "" : e.dialogs.failures[0]);
    EXPECT_EQ(e.section(0), (std::vector<Attributes>{with(kClassElement, "docente", "22B")}));
}

TEST(ImportRun, CodesTheWorkspaceHadToCutAreWrittenWhole) {
    // The SOLUC row names the group by the workspace's ten-character code. The element must carry
    // the full ITACA code and its course from cursos_grupo; indexes 5 and 7 are grupo and curso in
    // kClassElement's order.
    Import e(school("<grupo codigo=\"2BATCIENCIES\" turno=\"T\" ensenanza=\"BACH\"/>"));
    e.writeSoluc({{"MAT1", "*479", 1, 1, "2BATCIENES", "GLA", "A101"}});
    ASSERT_EQ(e.run(), RunOutcome::Finished);
    const auto elements = e.section(0);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0][5], (std::pair<std::string, std::string>{"grupo", "2BATCIENCIES"}));
    EXPECT_EQ(elements[0][7], (std::pair<std::string, std::string>{"curso", "2BACH"}));
}

// A catalogue row's cut code is given back by the kind of the attribute it is written to: a subject's
// whole code never becomes an occupation's, nor the other way, whichever section meets the row first.
TEST(ImportRun, ACutCodeIsGivenBackWholeOnlyAmongItsOwnKind) {
    // Adds a subject and an occupation whose codes exceed ten characters. codeOf then maps each
    // ten-character ABREV_ITACA, such as CONTENIDOL, to the COD the workspace gave it.
    std::string sections = school();
    sections.replace(sections.find("</contenidos>"), 0,
                     "<contenido codigo=\"CONTENIDOLARGO\" nombre_cas=\"Largo\" curso=\"1ESO\"/>");
    sections.replace(sections.find("</ocupaciones>"), 0,
                     "<ocupacion codigo=\"OCUPACIONLARGA\" nombre_cas=\"Larga\"/>");
    Import e(sections);
    std::map<std::string, std::string> codeOf;  // ABREV_ITACA -> COD
    for (const Row& r : e.conversion.rows("ASIGNOMT")) codeOf[r.at("ABREV_ITACA")] = r.at("COD");
    const std::string subject = codeOf.at("CONTENIDOL"), occupation = codeOf.at("OCUPACIONL");
    // Each of the two codes is used once as a class subject and once as an occupation task, on
    // separate hours.
    e.writeSoluc({{subject, "*479", 1, 1, "1ESOA", "GLA", "A101"},
                  {occupation, "*479", 1, 2, "1ESOA", "GLA", "A101"},
                  {subject, subject, 2, 1, "", "GLA", ""},
                  {occupation, occupation, 2, 2, "", "GLA", ""}});
    ASSERT_EQ(e.run(), RunOutcome::Finished);
    auto values = [](const std::vector<Attributes>& elements, const std::string& name) {
        std::vector<std::string> out;
        for (const auto& element : elements) {
            for (const auto& [n, v] : element) {
                if (n == name) out.push_back(v);
            }
        }
        return out;
    };
    using Strings = std::vector<std::string>;
    // The subject's code is written whole only as a contenido, and the occupation's only as an
    // ocupacion; used as the other kind, each stays cut.
    EXPECT_EQ(values(e.section(0), "contenido"), (Strings{"CONTENIDOLARGO", "OCUPACIONL"}));
    EXPECT_EQ(values(e.section(1), "ocupacion"), (Strings{"CONTENIDOL", "OCUPACIONLARGA"}));
}

// UTF-8 text (of characters below U+0800) as UTF-16LE, with its byte order mark.
std::string utf16le(const std::string& utf8) {
    // Handles only one- and two-byte sequences. For example, C3 A0 gives ((0x03 << 6) | 0x20) =
    // 0xE0, written as E0 00 after the FF FE mark.
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned code = static_cast<unsigned char>(utf8[i]);
        if (code >= 0xC0) code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        out += static_cast<char>(code & 0xFF);
        out += static_cast<char>(code >> 8);
    }
    return out;
}

// Whether this build's libxml2 reads documents in `encoding`.
bool canRead(const char* encoding) {
    // The handler is only probed, so it is closed at once.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding);
    if (!handler) return false;
    xmlCharEncCloseFunc(handler);
    return true;
}

// The import document keeps the encoding its centre document declares when every reader reads it back,
// and is written in UTF-8 otherwise; either way the run reads it back before it commits it.
TEST(ImportRun, TheDocumentKeepsItsEncodingWhenItReadsBack) {
    struct Case {
        const char* declared;
        const char* written;  // the declaration of the import document
        std::string (*bytes)(const std::string& utf8);
    };
    // ISO-8859-1 bytes come from AnsiString, UTF-16 from utf16le, and UTF-7 from plain ASCII. A
    // UTF-7 document must still import, but it is written out in UTF-8.
    const Case cases[] = {
        {"ISO-8859-1", "ISO-8859-1",
         [](const std::string& utf8) { return text::AnsiString::fromUtf8(utf8).bytes(); }},
        {"UTF-16", "UTF-16", utf16le},
        {"UTF-7", "UTF-8",
         [](const std::string& utf8) {  // plain ASCII inside, as the document the fuzzer found
             std::string ascii;
             for (char c : utf8) {
                 // Skips continuation bytes and turns each non-ASCII character into a single 'x'.
                 if ((c & 0xC0) != 0x80) ascii += (c & 0x80) ? 'x' : c;
             }
             return ascii;
         }},
    };
    for (const Case& k : cases) {
        Import e;
        std::string document = readBytes(e.centre);
        // Replaces the first occurrence of UTF-8, the declaration, and gives the name a non-ASCII
        // letter, so the encoding affects the bytes.
        document.replace(document.find("UTF-8"), 5, k.declared);
        document.replace(document.find("IES Prova"), 9, "IES Vall d'Albà");
        writeBytes(e.centre, k.bytes(document));
        e.writeSoluc({kClass});
        // Without a handler for the declared encoding, the run must stop as InputMissing and write
        // no document.
        if (!canRead(k.declared)) {  // a libxml2 without iconv (the Windows build) knows no UTF-7
            EXPECT_EQ(e.run(), RunOutcome::InputMissing) << k.declared;
            EXPECT_FALSE(fs::exists(to_itaca::importDocumentPath(e.centre)));
            continue;
        }
        ASSERT_EQ(e.run(), RunOutcome::Finished)
            << k.declared << ": " << (e.dialogs.failures.empty() ? "" : e.dialogs.failures[0])
            << (e.dialogs.informed.empty() ? "" : e.dialogs.informed.back());
        const fs::path output = to_itaca::importDocumentPath(e.centre);
        const std::string head = "<?xml version=\"1.0\" encoding=\"" + std::string(k.written) + "\"?>";
        const std::string out = readBytes(output);
        // rfind at position 0 tests that the output starts with the declaration; for UTF-16 the
        // declaration is compared in UTF-16LE after the byte order mark.
        EXPECT_EQ(out.rfind(k.written == std::string("UTF-16") ? utf16le(head) : head, 0), 0u) << k.declared;
        const xml::XmlDocument back = xml::XmlDocument::load(output);
        EXPECT_EQ(back.select("/centro/horarios_grupo/horario_grupo").size(), 1u) << k.declared;
        // Only the first 14 characters are compared, since in the UTF-7 case the last letter
        // became 'x'.
        EXPECT_EQ(back.root().attribute("denominacion").toUtf8().substr(0, 14), "IES Vall d'Alb")
            << k.declared;
        // Only the UTF-7 case must mention its declared encoding in the report.
        const bool said = e.report.text.find("declara la codificación UTF-7") != std::string::npos;
        EXPECT_EQ(said, k.declared == std::string("UTF-7")) << k.declared;
    }
}

// A centre document named without its folder, as in "importar centro.xml": the import document that a
// second run replaces is kept in its backup and comes back with a restore.
TEST(ImportRun, ADocumentNamedWithoutItsFolderIsBackedUpAndRestored) {
    Import e;
    e.writeSoluc({kClass});
    // Everything is collected before any assertion, and the working directory is put back first,
    // so a failing assertion cannot leave the process in the test folder.
    const fs::path before = fs::current_path();
    fs::current_path(e.conversion.dir.path());
    e.centre = "centro.xml";
    const bool ran = e.run() == RunOutcome::Finished;
    const std::string first = readBytes(to_itaca::importDocumentPath(e.centre));
    e.writeSoluc({kClass, kOccupation});
    const bool ranAgain = e.run() == RunOutcome::Finished;
    const std::string second = readBytes(to_itaca::importDocumentPath(e.centre));
    // Restoring with no explicit choice must bring back the first import document, which the
    // second run replaced.
    const runs::RunReport restored = runs::runRestore(e.state, e.dialogs, e.work, std::nullopt);
    fs::current_path(before);
    ASSERT_TRUE(ran && ranAgain) << (e.dialogs.failures.empty() ? "" : e.dialogs.failures[0]);
    EXPECT_NE(first, second);
    EXPECT_EQ(restored.outcome, RunOutcome::Finished) << restored.text;
    EXPECT_EQ(readBytes(e.conversion.dir / "ResultadoTavelinocentro.xml"), first);
}

TEST(ImportRun, MissingInputEndsTheRunBeforeAnythingIsOpened) {
    // resultFlag becomes -1 when embedded and 0 otherwise; nothing is written in either case.
    for (bool embedded : {false, true}) {
        Import e;  // no SOLUC
        e.state.embedded = embedded;
        EXPECT_EQ(e.run(), RunOutcome::InputMissing);
        EXPECT_EQ(e.dialogs.informed.back(), "No existe archivo XML o Solución.");
        EXPECT_EQ(e.state.resultFlag, embedded ? -1 : 0);
        EXPECT_FALSE(fs::exists(to_itaca::importDocumentPath(e.centre)));
    }
    Import cancelled;
    cancelled.writeSoluc({kClass});
    // A cancelled open dialog counts as missing input and gives the same message.
    cancelled.dialogs.openAnswers = {std::nullopt};
    EXPECT_EQ(to_itaca::runImport(cancelled.state, cancelled.dialogs, cancelled.work).outcome,
              RunOutcome::InputMissing);
    EXPECT_EQ(cancelled.dialogs.informed.back(), "No existe archivo XML o Solución.");
}

TEST(ImportRun, ACentreDocumentWithoutItsRootAttributesIsRefused) {
    Import e;
    e.writeSoluc({kClass});
    std::string doc = readBytes(e.centre);
    // Removes 14 characters, exactly ` version="1.0"` on the root, while tipo stays; the message
    // must name the attribute, and the work folder must not change.
    doc.replace(doc.find(" version=\"1.0\" tipo="), 14, "");  // the root's, not the declaration's
    writeBytes(e.centre, doc);
    const auto before = snapshot(e.work);
    EXPECT_EQ(e.run(), RunOutcome::InputMissing);
    EXPECT_NE(e.dialogs.informed.back().find("\"version\""), std::string::npos) << e.dialogs.informed.back();
    EXPECT_EQ(snapshot(e.work), before);
}

TEST(ImportRun, AFailingImportLeavesTheWorkFolderAsItWasAndWritesNoDocument) {
    struct Case {
        const char* name;
        std::string solucBytes;  // empty: a good SOLUC, held by another process
        const char* says;
    };
    // A truncated header, bytes that are not dBase, a table without AULA, and a good table locked
    // by this process; each failure message must contain says.
    const Case cases[] = {
        {"truncated", "\x03\x7E\x0C\x0B\x05\x00", "SOLUC.DBF"},
        {"not a dBase file", std::string(200, 'x'), "no es una tabla dBase"},
        {"a field missing",
         buildLevel3({{soluc::ASIG, 'C', 10},
                      {soluc::TAREA, 'C', 10},
                      {soluc::DIA, 'N', 2},
                      {soluc::HORA, 'N', 3},
                      {soluc::CODGRUPO, 'C', 10},
                      {soluc::PROF, 'C', 10}},
                     {}),
         soluc::AULA.data()},
        {"held by another program", "", "otro programa"},
    };
    for (const Case& k : cases) {
        Import e;
        if (k.solucBytes.empty()) {
            e.writeSoluc({kClass});
        } else {
            writeBytes(e.work / "SOLUC.DBF", k.solucBytes);
        }
        std::optional<platform::FileLock> held;
        if (k.solucBytes.empty()) held.emplace(e.work / "SOLUC.DBF");
        // Choosing P2 would rebuild DIASHORAST on success, so the snapshot shows that a failure
        // leaves it untouched.
        e.state.templateCode = text::AnsiString("P2");  // a choice that would rebuild DIASHORAST
        e.dialogs.typeTemplate = text::AnsiString("P2");
        const auto before = snapshot(e.work);
        EXPECT_EQ(e.run(), RunOutcome::Failed) << k.name;
        // The lock is released before the checks that read the folder.
        held.reset();
        ASSERT_EQ(e.dialogs.failures.size(), 1u) << k.name;
        EXPECT_NE(e.dialogs.failures[0].find(k.says), std::string::npos) << e.dialogs.failures[0];
        EXPECT_EQ(snapshot(e.work), before) << k.name;
        EXPECT_FALSE(fs::exists(to_itaca::importDocumentPath(e.centre))) << k.name;
        // After a failure, resultFlag stays 0 and the direction buttons stay enabled, unlike after
        // a finished run.
        EXPECT_EQ(e.state.resultFlag, 0);
        EXPECT_TRUE(e.state.directionButtonsEnabled);
    }
}

TEST(ImportRun, TheChooserPreselectsTheTemplateOfTheLastGridAndTheGridIsRebuilt) {
    Import e;
    e.writeSoluc({kClass});
    ASSERT_EQ(e.run(), RunOutcome::Finished);
    ASSERT_EQ(e.dialogs.choosers.size(), 1u);
    // The chooser is offered P1, the template of the grid the tables were made with.
    EXPECT_EQ(e.dialogs.choosers[0].templateText, "P1");
    EXPECT_EQ(e.state.templateCode.toUtf8(), "P1");

    Import other;
    other.writeSoluc({kClass});
    other.dialogs.typeTemplate = text::AnsiString("P2");
    ASSERT_EQ(other.run(), RunOutcome::Finished);
    // Typing P2 rebuilds DIASHORAST from P2's sessions, where hour 3 no longer exists, so the
    // class is dropped.
    EXPECT_EQ(other.conversion.column("DIASHORAST", "PLANTILLA").front(), "P2");
    EXPECT_EQ(other.conversion.rows("DIASHORAST").size(), 7u);
    EXPECT_TRUE(other.section(0).empty());  // hour 3 does not exist in P2's grid
}

}  // namespace

namespace {

// The hours of SOLUC are positions in the grid the tables were made with: another template only when
// the user confirms it; and a document without templates has no grid to read them with.
TEST(ImportRun, AnotherTemplateOrNoneAtAllIsRefused) {
    Import e;
    e.writeSoluc({kClass});
    // Refusing the question stops the run before anything is written; the question names both
    // templates.
    e.dialogs.answers[runs::Question::OtherTemplate] = false;
    e.dialogs.typeTemplate = text::AnsiString("P2");
    const auto before = snapshot(e.work);
    EXPECT_EQ(e.run(), RunOutcome::InputMissing);
    EXPECT_EQ(
        e.dialogs.questions,
        (std::vector<std::string>{"Las tablas de Tavelino se hicieron con la plantilla P1 y ha elegido la "
                                  "plantilla P2. Las horas de la solución se leerán con la plantilla P2. "
                                  "¿Desea continuar?"}));
    EXPECT_EQ(snapshot(e.work), before);
    EXPECT_FALSE(fs::exists(to_itaca::importDocumentPath(e.centre)));

    // A centre document with only teachers has no templates, so the run stops before any chooser
    // opens.
    Import none("<docentes><docente apellido1=\"A\" documento=\"1\"/></docentes>");
    none.writeSoluc({kClass});
    EXPECT_EQ(none.run(), RunOutcome::InputMissing);
    EXPECT_EQ(none.dialogs.informed.back(), "El documento de centro no define ninguna plantilla horaria.");
    EXPECT_TRUE(none.dialogs.choosers.empty());
}

TEST(ImportRun, TheReportCountsEverySolucRowByWhatBecameOfIt) {
    Import e;
    const auto with = [](SolucRow row, auto change) {
        change(row);
        return row;
    };
    // The rows are a good class, one class each with DIA 0, an unknown group, an unknown subject,
    // HORA 9 and an unknown teacher, then a good occupation, one with an unknown teacher and one
    // with an unknown occupation. The unknown-teacher class is still written, which makes two
    // written classes.
    e.writeSoluc({kClass, with(kClass, [](SolucRow& r) { r.dia = 0; }),
                  with(kClass, [](SolucRow& r) { r.grupo = "NADA"; }),
                  with(kClass, [](SolucRow& r) { r.asig = "NADA"; }),
                  with(kClass, [](SolucRow& r) { r.hora = 9; }),
                  with(kClass, [](SolucRow& r) { r.prof = "NADIE"; }), kOccupation,
                  with(kOccupation, [](SolucRow& r) { r.prof = "NADIE"; }),
                  with(kOccupation, [](SolucRow& r) { r.asig = r.tarea = "*NADA"; })});
    ASSERT_EQ(e.run(), RunOutcome::Finished);
    ASSERT_GT(e.report.details.size(), 12u);
    EXPECT_EQ(
        std::vector<std::string>(e.report.details.begin(), e.report.details.begin() + 12),
        (std::vector<std::string>{"Filas de clase de SOLUC (a horario_grupo):", "  escritas: 2",
                                  "  sin colocar (DIA u HORA vacíos): 1",
                                  "  pasadas por alto, su grupo no está en GRUPOST: 1",
                                  "  pasadas por alto, su materia no está en ASIGNOMT: 1",
                                  "  pasadas por alto, su hora no está en DIASHORAST: 1",
                                  "  escritas sin docente (su profesor no está en PROFT): 1",
                                  "Filas de ocupación de SOLUC (a horario_ocupacion):", "  escritas: 1",
                                  "  pasadas por alto, su profesor no está en PROFT: 1",
                                  "  pasadas por alto, su ocupación no está en ASIGNOMT: 1",
                                  "Códigos de ITACA escritos enteros que las tablas guardaban cortados: 0"}));
    EXPECT_NE(e.report.text.find("Documento de importación: " + e.report.output.string()), std::string::npos);
    // The whole report text is also saved as informe.txt in the run's backup folder.
    EXPECT_EQ(readBytes(e.report.backup / "informe.txt"), e.report.text);
}

// The check of the timetable sent, over a school whose ASIGT gives 1ESOA two periods of MAT1 with GLA
// in A101 (hours 1 and 2 are the sessions of order 1 and 2 on Wednesday, hour 3 that of order 4).
TEST(ImportRun, TheReportChecksTheTimetableForClashesAndAssignmentsOffTheirHours) {
    // Two identical horario_grupo lines in the centre document give the assignment two periods.
    const std::string line =
        "<horario_grupo plantilla=\"P1\" grupo=\"1ESOA\" curso=\"1ESO\" contenido=\"MAT1\" "
        "docente=\"11A\" aula=\"A101\"/>";
    const auto at = [](SolucRow row, int hora) {
        row.hora = hora;
        return row;
    };
    SolucRow guard = kOccupation;
    // Moving the guard to day 3 puts it at Wednesday's session 4 when placed at hour 3, where the
    // class also sits.
    guard.dia = 3;
    const std::string who = "1ESOA Mat (García López, Ana)";
    const struct {
        const char* name;
        std::vector<SolucRow> soluc;
        std::vector<std::string> lines;
    } cases[] = {
        {"as planned",
         {at(kClass, 1), at(kClass, 3)},
         {"Sin choques", "Asignaciones de clase colocadas menos veces que sus HORAS: 0",
          "Asignaciones de clase colocadas más veces que sus HORAS: 0"}},
        {"a teacher on guard in class, one period short",
         {at(kClass, 3), at(guard, 3)},
         {"Posibles choques: 1",
          "  Docente García López, Ana, Miércoles, sesión 4 (10:00-10:55), 2 veces: " + who +
              "; Guardia (García López, Ana)",
          "Asignaciones de clase colocadas menos veces que sus HORAS: 1",
          "  1ESOA, Mat, García López, Ana: 1 de 2",
          "Asignaciones de clase colocadas más veces que sus HORAS: 0"}},
        {"a class placed twice at once, one period long",
         {at(kClass, 1), at(kClass, 3), at(kClass, 3)},
         {"Posibles choques: 3",
          "  Docente García López, Ana, Miércoles, sesión 4 (10:00-10:55), 2 veces: " + who + "; " + who,
          "  Grupo 1ESOA, Miércoles, sesión 4 (10:00-10:55), 2 veces: " + who + "; " + who,
          "  Aula Aula, Miércoles, sesión 4 (10:00-10:55), 2 veces: " + who + "; " + who,
          "Asignaciones de clase colocadas menos veces que sus HORAS: 0",
          "Asignaciones de clase colocadas más veces que sus HORAS: 1",
          "  1ESOA, Mat, García López, Ana: 3 de 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Import e(school() + "<horarios_grupo>" + line + line + "</horarios_grupo>");
        e.writeSoluc(c.soluc);
        const auto before = readBytes(e.work / "SOLUC.DBF");
        ASSERT_EQ(e.run(), RunOutcome::Finished);
        const std::vector<std::string>& details = e.report.details;
        // Finds the first expected line in details and compares the run of lines that starts
        // there, so lines before the check do not matter.
        const auto check = std::find(details.begin(), details.end(), c.lines.front());
        ASSERT_NE(check, details.end());
        EXPECT_EQ(std::vector<std::string>(check, check + static_cast<long>(c.lines.size())), c.lines);
        // Checking the timetable only reads SOLUC, so its bytes must not change.
        EXPECT_EQ(readBytes(e.work / "SOLUC.DBF"), before);
    }
}

}  // namespace
