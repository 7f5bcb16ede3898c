/*
 * Checks DbfTable, the reader and writer of dBase tables, against exact bytes. It covers the
 * level-7 layout that create and close write, reading level-7, older and foreign tables, and code
 * pages chosen by the driver name. It also covers refusing malformed or randomly damaged files
 * with an Error that names the file, reading and formatting numbers, and exclusive opening against
 * this process and the operating-system lock. The rest covers writes that happen only on close,
 * record numbers across remove and pack, and indexed locate agreeing with a plain scan. Tables
 * come from DbfTable::create or from bytes built by the test helpers in a TempDir, and are read
 * back with DbfTable::open.
 */
#include "dbase/dbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/locks.h"
#include "platform/process.h"
#include "tests/support/dbf_bytes.h"
#include "tests/support/files.h"

using platform::currentProcessId;
using platform::Error;
using platform::FileLock;
using text::AnsiString;

namespace dbase {
namespace {

using namespace std::string_literals;
using namespace testing_support;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

// Turns a UTF-8 literal into the AnsiString the table stores, so accented test text can be written
// and compared.
AnsiString ansi(const char* utf8) {
    return AnsiString::fromUtf8(utf8);
}

// Creates one field of each kind that create offers and checks every header byte, every descriptor
// and every record that close writes, then reads them back.
TEST(Dbf, WritesTheLevel7LayoutByteForByte) {
    TempDir dir;
    const auto path = dir / "T.DBF";
    // The descriptors checked below show the widths these factories give: text 6 as asked, boolean
    // L 1, integer N 11 with 0 decimals, floating N 20 with 4 decimals.
    auto t = DbfTable::create(path, {FieldDef::text("NOMBRE", 6), FieldDef::boolean("ACTIVO"),
                                     FieldDef::integer("CUENTA"), FieldDef::floating("HORAS")});
    RecNo a = t.append();
    // The first 6 characters are "Núñez " with its blank, so 6 bytes are stored and "Núñez" reads
    // back once the padding is dropped.
    t.setText(a, "NOMBRE", ansi("Núñez Álvarez"));  // cut to 6 characters
    t.setBoolean(a, "ACTIVO", true);
    t.setInteger(a, "CUENTA", -42);
    t.setNumber(a, "HORAS", -3.25);
    RecNo b = t.append();
    t.setText(b, "NOMBRE", ansi("ab"));
    t.setBoolean(b, "ACTIVO", false);
    t.append();  // never written: every field blank
    t.close();

    const std::string bytes = readBytes(path);
    // Header is the 68-byte fixed part plus 48 bytes per descriptor times 4, plus 1 terminator,
    // which is 261. A record is 1 deletion flag plus 6 + 1 + 11 + 20, which is 39. The file is 261
    // + 3 × 39 + 1 end byte, which is 379.
    const std::size_t headerLength = 68 + 48 * 4 + 1, recordLength = 1 + 6 + 1 + 11 + 20;
    ASSERT_EQ(bytes.size(), headerLength + 3 * recordLength + 1);
    // The version byte that isLevel7 reports below; the malformed-files cases show a header
    // starting with it being read as level 7.
    EXPECT_EQ(bytes[0], 0x04);
    // Bytes 1 to 3 hold the date of the write as years since 1900, month and day, taken here from
    // the local clock.
    const std::time_t now = std::time(nullptr);
    const std::tm* today = std::localtime(&now);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), today->tm_year);
    EXPECT_EQ(bytes[2], today->tm_mon + 1);
    EXPECT_EQ(bytes[3], today->tm_mday);
    // Record count in 4 bytes, then header length and record length in 2 bytes each, encoded as
    // the le32 and le16 helpers give them.
    EXPECT_EQ(bytes.substr(4, 4), le32(3));
    EXPECT_EQ(bytes.substr(8, 2), le16(headerLength));
    EXPECT_EQ(bytes.substr(10, 2), le16(recordLength));
    EXPECT_EQ(bytes.substr(12, 17), std::string(17, '\0'));
    // Byte 29 and the 32-byte driver name at offset 32 go together; HonoursTheLevel7DriverName
    // shows the name choosing the code page that text is converted with.
    EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0x57);
    EXPECT_EQ(bytes.substr(30, 2), std::string(2, '\0'));
    EXPECT_EQ(bytes.substr(32, 32), "DBWINUS0" + std::string(24, '\0'));
    EXPECT_EQ(bytes.substr(64, 4), std::string(4, '\0'));
    // Each 48-byte descriptor holds the name zero-padded to 32, then type, length and decimals,
    // then 13 zero bytes. Entries without decimals compare against RawField's value-initialised
    // member.
    const std::vector<RawField> expected = {
        {"NOMBRE", 'C', 6}, {"ACTIVO", 'L', 1}, {"CUENTA", 'N', 11, 0}, {"HORAS", 'N', 20, 4}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string d = bytes.substr(68 + 48 * i, 48);
        EXPECT_EQ(d.substr(0, 32),
                  std::string(expected[i].name) + std::string(32 - expected[i].name.size(), '\0'));
        EXPECT_EQ(d[32], expected[i].type);
        EXPECT_EQ(d[33], expected[i].length);
        EXPECT_EQ(d[34], expected[i].decimals);
        EXPECT_EQ(d.substr(35), std::string(13, '\0'));
    }
    // The header ends with 0x0D right after the last descriptor, so its last byte is the
    // terminator.
    EXPECT_EQ(bytes[headerLength - 1], 0x0D);
    const std::string records = bytes.substr(headerLength, 3 * recordLength);
    // Blank deletion flag, "Núñez " with ú and ñ one byte each in the table's code page, T, -42
    // right-aligned in 11, and -3.25 right-aligned with 4 decimals in 20.
    EXPECT_EQ(records.substr(0, recordLength),
              " N\xFA\xF1"
              "ez T        -42             -3.2500");
    // Fields never set are blanks, not zeros: "ab" padded to 6, F, then 11 + 20 blanks for the two
    // numbers.
    EXPECT_EQ(records.substr(recordLength, recordLength), " ab    F" + std::string(31, ' '));
    // The appended record that was never set is all blanks, its deletion flag included.
    EXPECT_EQ(records.substr(2 * recordLength), std::string(recordLength, ' '));
    // The file ends with the 0x1A mark straight after the last record.
    EXPECT_EQ(bytes.back(), 0x1A);

    // Record numbers start at 1. Blank numbers read as 0 and a blank boolean as false, so record 3
    // reads like an empty row.
    auto back = DbfTable::open(path);
    EXPECT_TRUE(back.isLevel7());
    EXPECT_EQ(back.rowCount(), 3u);
    EXPECT_EQ(back.text(1, "NOMBRE").toUtf8(), "Núñez");
    EXPECT_TRUE(back.boolean(1, "ACTIVO"));
    EXPECT_EQ(back.integer(1, "CUENTA"), -42);
    EXPECT_DOUBLE_EQ(back.number(1, "HORAS"), -3.25);
    EXPECT_FALSE(back.boolean(2, "ACTIVO"));
    EXPECT_EQ(back.text(3, "NOMBRE"), AnsiString());
    EXPECT_EQ(back.integer(3, "CUENTA"), 0);
    EXPECT_FALSE(back.boolean(3, "ACTIVO"));
    back.close();
}

// Level-7 binary fields (I, + and O), a field of type X that the reader does not know, and a
// second record whose flag '*' marks it deleted.
TEST(Dbf, ReadsALevel7TableWithBinaryAndUnknownFields) {
    TempDir dir;
    const auto path = dir / "SOLUC.DBF";
    const std::vector<RawField> fields = {
        {"ID", 'I', 4}, {"AUTO", '+', 4}, {"NOM", 'C', 5}, {"X", 'X', 3}, {"VAL", 'O', 8}};
    double minusHalf = -0.5;
    std::string doubleBytes(8, '\0');
    std::memcpy(doubleBytes.data(), &minusHalf, 8);  // little-endian IEEE, as the machine stores it
    writeBytes(path, buildLevel7(fields, {
                                             " \x80\x00\x00\x01\x80\x00\x00\x07"
                                             "abc  xyz"s +
                                                 doubleBytes,
                                             "*\x80\x00\x00\x02\x80\x00\x00\x08"
                                             "gone zzz"s +
                                                 doubleBytes,
                                             " \x7F\xFF\xFF\xFF\x80\x00\x00\x09"
                                             "d    qqq"s +
                                                 doubleBytes,
                                         }));
    const std::string before = readBytes(path);
    auto t = DbfTable::open(path);
    // rows() walks only live records, so the deleted record 2 is skipped.
    std::vector<RecNo> rows(t.rows().begin(), t.rows().end());
    EXPECT_EQ(rows, (std::vector<RecNo>{1, 3}));
    EXPECT_EQ(t.integer(1, "ID"), 1);
    // The 4-byte integers are stored with the top bit flipped, most significant byte first: 80 00
    // 00 01 reads 1, 80 00 00 07 reads 7, and 7F FF FF FF reads -1.
    EXPECT_EQ(t.integer(3, "ID"), -1);
    EXPECT_EQ(t.integer(1, "AUTO"), 7);
    // text() of a binary integer gives its decimal form.
    EXPECT_EQ(t.text(3, "ID").bytes(), "-1");
    EXPECT_EQ(t.text(1, "NOM").bytes(), "abc");
    EXPECT_DOUBLE_EQ(t.number(1, "VAL"), -0.5);
    // raw gives the stored bytes of a field whatever its type, while text refuses the unknown type
    // with an Error naming file and field.
    EXPECT_EQ(t.raw(1, "X"), "xyz");
    try {
        (void)t.text(1, "X");
        FAIL() << "an unknown field type read as text";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("SOLUC.DBF"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("campo X"), std::string::npos);
    }
    // locate compares the sought text with each cell's text. "-1" finds record 3, and "2" lives
    // only in the deleted record 2, so nothing is found.
    EXPECT_EQ(t.locate({{"ID", AnsiString(std::string("-1"))}}), 3u);
    EXPECT_EQ(t.locate({{"ID", AnsiString(std::string("2"))}}), std::nullopt);  // deleted
    t.close();
    // Opening, reading and a close with no changes leave every byte as it was.
    EXPECT_EQ(readBytes(path), before);  // only read: never rewritten
}

// A level-7 binary number never written is all zero bytes: no value, read as empty text and as 0 (a
// solution row whose DIA or HORA is blank is then not placed), unlike a written 0.
TEST(Dbf, Level7BinaryNumbersOfZeroBytesHoldNoValue) {
    // Record 1 holds all-zero bytes in DIA, HORA and VAL. Record 2 holds a written 0 (80 00 00 00)
    // in DIA and HORA.
    TempDir dir;
    writeBytes(dir / "SOLUC.DBF", buildLevel7({{"DIA", 'I', 4}, {"HORA", '+', 4}, {"VAL", 'O', 8}},
                                              {" "s + std::string(16, '\0'),
                                               " \x80\x00\x00\x00\x80\x00\x00\x00"s + std::string(8, '\0')}));
    auto t = DbfTable::open(dir / "SOLUC.DBF");
    for (const char* field : {"DIA", "HORA", "VAL"}) {
        EXPECT_EQ(t.text(1, field).bytes(), "") << field;
        EXPECT_EQ(t.number(1, field), 0) << field;
    }
    EXPECT_EQ(t.text(2, "DIA").bytes(), "0");
    EXPECT_EQ(t.integer(2, "HORA"), 0);
    // An empty sought value matches the never-written record 1, not record 2 whose DIA reads "0".
    EXPECT_EQ(t.locate({{"DIA", AnsiString()}}), 1u);
    t.close();
}

TEST(Dbf, ReadsIntegersLittleEndianBelowLevel7AndRefusesItsMissingTypes) {
    TempDir dir;
    const auto path = dir / "OLD.DBF";
    writeBytes(path, buildLevel3({{"N", 'I', 4}, {"A", '+', 4}, {"O", 'O', 8}},
                                 {" \x05\x00\x00\x00\x01\x00\x00\x00"s + std::string(8, '\0'),
                                  " \xFF\xFF\xFF\xFF\x01\x00\x00\x00"s + std::string(8, '\0')}));
    auto t = DbfTable::open(path);
    EXPECT_FALSE(t.isLevel7());
    EXPECT_EQ(t.integer(1, "N"), 5);
    EXPECT_EQ(t.integer(2, "N"), -1);
    EXPECT_THROW((void)t.number(1, "A"), Error);
    EXPECT_THROW((void)t.number(1, "O"), Error);
    EXPECT_THROW(t.append(), Error);  // only level-7 tables change
    EXPECT_THROW(t.setInteger(1, "N", 3), Error);
    t.close();
}

TEST(Dbf, ReadsADbase3TableFromAnIndependentWriterInCodePage850) {
    TempDir dir;
    const auto path = dir / "soluc.dbf";
    // Written by python3-dbf (dbf_type='db3', codepage='cp850'): ('ÁÑEZ', 3, -1.5, True, 2024-01-02),
    // ('gone', 1, 0, False, None) then deleted, and ('Çü', None, None, None, None).
    writeBytes(path,
               "\x03~\x0C\x0B\x03\x00\x00\x00\xC1\x00!\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
               "\x00\x00\x00\x00\x00\x00\x02\x00\x00\x43OD\x00\x00\x00\x00\x00\x00\x00\x00\x43\x01\x00"
               "\x00\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00NUM\x00\x00\x00"
               "\x00\x00\x00\x00\x00N\x0B\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
               "\x00\x00\x00\x00PRICE\x00\x00\x00\x00\x00\x00N\x10\x00\x00\x00\x08\x02\x00\x00\x00\x00"
               "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x46LAG\x00\x00\x00\x00\x00\x00\x00L\x18\x00\x00"
               "\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00WHEN\x00\x00\x00\x00"
               "\x00\x00\x00\x44\x19\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
               "\x00\x00\x0D \xB5\xA5\x45Z          3   -1.50T20240102*gone          1    0.00F         "
               "\x80\x81                     ?        \x1A"s);
    const std::string before = readBytes(path);
    ASSERT_EQ(before[29], 0x02);  // the writer marked code page 850

    auto t = DbfTable::open(path);
    // Three records are stored but rowCount counts only the two live ones.
    EXPECT_EQ(t.rowCount(), 2u);
    EXPECT_EQ(t.text(1, "COD").toUtf8(), "ÁÑEZ");
    EXPECT_EQ(t.integer(1, "NUM"), 3);
    EXPECT_DOUBLE_EQ(t.number(1, "PRICE"), -1.5);
    EXPECT_TRUE(t.boolean(1, "FLAG"));
    EXPECT_EQ(t.text(1, "WHEN").bytes(), "20240102");
    EXPECT_TRUE(t.isDeleted(2));
    // nextRow steps over the deleted record 2 to 3.
    EXPECT_EQ(t.nextRow(1), 3u);
    EXPECT_EQ(t.text(3, "COD").toUtf8(), "Çü");
    // The empty cells of the third record read as 0 and false rather than throwing.
    EXPECT_EQ(t.number(3, "NUM"), 0);  // empty number
    EXPECT_FALSE(t.boolean(3, "FLAG"));
    EXPECT_EQ(t.locate({{"COD", ansi("ÁÑEZ")}}), 1u);
    EXPECT_EQ(t.locate({{"cod", ansi("áñez")}}), std::nullopt);  // field names in any case, values exact
    t.close();
    EXPECT_EQ(readBytes(path), before);
}

// Driver byte 0 with the name DB850ES0 makes text read and write in that DOS code page. The stored
// A5 82 reads "Ñé", and "ñÑ" is written back as A4 A5 plus a blank pad.
TEST(Dbf, HonoursTheLevel7DriverName) {
    TempDir dir;
    const auto path = dir / "DOS.DBF";
    writeBytes(path, buildLevel7({{"C", 'C', 3}}, {" \xA5\x82 "}, 0x00, "DB850ES0"));
    auto t = DbfTable::open(path);
    EXPECT_EQ(t.text(1, "C").toUtf8(), "Ñé");
    t.setText(1, "C", ansi("ñÑ"));  // written back in the table's own code page
    EXPECT_EQ(t.raw(1, "C"), "\xA4\xA5 ");
    t.close();
}

TEST(Dbf, MalformedFilesAreErrorsNamingTheFile) {
    // A valid two-record level-3 table with one 2-wide field, from which each broken variant is
    // made.
    const std::string good = buildLevel3({{"A", 'C', 2}}, {" ab", " cd"});
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    std::string longHeader = good;
    // A header length of 4000 runs past the end of the file.
    longHeader.replace(8, 2, le16(4000));
    std::string badRecordLength = good;
    // Record length 9, where the one field makes 1 + 2 = 3.
    badRecordLength.replace(10, 2, le16(9));
    std::string tooManyRecords = good;
    // A count of 3 with two records stored; 0xFFFFFFFF tests the same check where multiplying by
    // the record length would be huge.
    tooManyRecords.replace(4, 4, le32(3));
    std::string hugeCount = good;
    hugeCount.replace(4, 4, le32(0xFFFFFFFF));
    std::string noTerminator = good;
    // In this level-3 layout the 32-byte header and one 32-byte descriptor put the 0x0D terminator
    // at offset 64, which is overwritten here.
    noTerminator[32 + 32] = 'A';
    std::string badFixed = buildLevel3({{"I", 'I', 3}}, {" abc"});
    const Case cases[] = {
        {"empty", "", "truncada"},
        {"truncated header", good.substr(0, 20), "truncada"},
        {"level-7 header cut", std::string("\x04") + std::string(40, '\0'), "truncada"},
        {"not a dBase file", "<?xml version=\"1.0\"?><centro/>" + std::string(40, ' '),
         "no es una tabla dBase"},
        {"header longer than file", longHeader, "cabecera"},
        {"record length", badRecordLength, "longitud de registro"},
        {"record count past the end", tooManyRecords, "número de registros"},
        {"huge record count", hugeCount, "número de registros"},
        {"descriptors without terminator", noTerminator, "terminador"},
        {"fixed-length field", badFixed, "longitud no válida"},
        {"no fields", buildLevel3({}, {}), "no tiene campos"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const auto path = dir / "BAD.DBF";
        writeBytes(path, c.bytes);
        try {
            DbfTable::open(path);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        }
        // The failed open released the table.
        writeBytes(path, good);
        // Reopening good bytes at the same path after each refused open shows the refusal left no
        // hold on the table.
        DbfTable::open(path).close();
    }
}

// Whatever a damaged file holds, opening and reading it ends in a table or in an Error, never in a crash
// (run under the sanitizers by `make sanitize`).
TEST(Dbf, DamagedFilesNeverCrashTheReader) {
    // One valid row with C, I, N and O fields. Each of 2000 rounds overwrites 1 to 4 random bytes
    // and, one time in four, cuts the file to a random shorter length, possibly 0. The fixed seed
    // 11 makes every run see the same files.
    const std::string good = buildLevel7({{"C", 'C', 3}, {"I", 'I', 4}, {"N", 'N', 5, 1}, {"O", 'O', 8}},
                                         {" abc\x80\0\0\x01  1.5"s + std::string(8, '\0')});
    TempDir dir;
    const auto path = dir / "F.DBF";
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<char>(random());
        if (random() % 4 == 0) bytes.resize(random() % bytes.size());
        writeBytes(path, bytes);
        try {
            auto t = DbfTable::open(path);
            for (RecNo r : t.rows()) {
                for (const FieldDef& f : t.fields()) {
                    // An Error on one cell is swallowed so that every other cell of the damaged
                    // table is still read.
                    try {
                        (void)t.text(r, f.name);
                        (void)t.number(r, f.name);
                    } catch (const Error&) {
                    }
                }
            }
            t.close();
        } catch (const Error&) {
        }
    }
}

// Every form a number field holds reads as its value, whole numbers and others alike.
TEST(Dbf, NumbersReadAsTheirValues) {
    struct Case {
        const char* cell;  // an N field 20 wide with 4 decimals
        std::optional<double> value;
    };
    const Case cases[] = {
        {"                   3", 3},
        {"              3.0000", 3},
        {"3                   ", 3},
        {"                  3.", 3},
        {"                 007", 7},
        {"                  +3", 3},
        {"                  -3", -3},
        {"             -0.0000", -0.0},
        {"              3.5000", 3.5},
        {"              3.0001", 3.0001},
        {"             12.0010", 12.001},
        {"                 1e3", 1000},
        {"                  .5", 0.5},
        {"     999999999999999", 999999999999999.0},
        {"    9999999999999999", 9999999999999999.0},
        {"  123456789012345678", 123456789012345678.0},
        {"                3.0x", std::nullopt},
        {"                 3.x", std::nullopt},
        {"                 3-0", std::nullopt},
        {"                   .", std::nullopt},
    };
    TempDir dir;
    std::vector<std::string> records;
    for (const Case& c : cases) records.push_back(std::string(" ") + c.cell);
    writeBytes(dir / "V.DBF", buildLevel7({{"N", 'N', 20, 4}}, records));
    auto t = DbfTable::open(dir / "V.DBF");
    // Record numbers start at 1, so row r holds cases[r - 1].
    for (RecNo row = 1; row <= records.size(); ++row) {
        const Case& c = cases[row - 1];
        if (c.value) {
            EXPECT_EQ(t.number(row, "N"), *c.value) << c.cell;
            // EXPECT_EQ counts -0.0 and 0 as equal, so the sign is checked apart, which makes
            // "-0.0000" read as negative zero.
            EXPECT_EQ(std::signbit(t.number(row, "N")), std::signbit(*c.value)) << c.cell;
        } else {
            EXPECT_THROW((void)t.number(row, "N"), Error) << c.cell;
        }
    }
    t.close();
}

// Record 1 is HORA "3   " with DIA blank. Record 2 is HORA "x1  " with DIA "2.5".
TEST(Dbf, NumbersThatAreNotNumbersAreErrorsNamingTableRowAndField) {
    TempDir dir;
    const auto path = dir / "N.DBF";
    writeBytes(path, buildLevel7({{"HORA", 'C', 4}, {"DIA", 'N', 3}}, {" 3      ", " x1  2.5"}));
    auto t = DbfTable::open(path);
    // integer reads the digits of a text field as a number.
    EXPECT_EQ(t.integer(1, "HORA"), 3);  // a text field holding digits
    EXPECT_EQ(t.number(1, "DIA"), 0);    // blanks
    try {
        (void)t.number(2, "HORA");
        FAIL();
    } catch (const Error& e) {
        // The message quotes the file and gives record and field, so a bad cell can be found in
        // the table.
        EXPECT_NE(std::string(e.what()).find("N.DBF\", registro 2, campo HORA"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW((void)t.integer(2, "DIA"), Error);  // 2.5 is no whole number
    EXPECT_THROW((void)t.text(1, "NOPE"), Error);
    t.close();
}

// One table must have only one open DbfTable at a time, and the operating-system lock is checked
// both ways.
TEST(Dbf, ATableIsOpenedExclusively) {
    TempDir dir;
    const auto path = dir / "E.DBF";
    writeBytes(path, buildLevel7({{"A", 'C', 1}}, {" a"}));
    {
        auto first = DbfTable::open(path);
        try {
            // A different spelling of the same path, through ".", is still recognised as the table
            // already open.
            DbfTable::open(dir.path() / "." / "E.DBF");
            FAIL() << "second open";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("ya está abierta"), std::string::npos);
        }
        // The operating-system lock keeps another process off the file.
        EXPECT_THROW(FileLock{path}, FileLock::Held);
        first.close();
    }
    // A FileLock held here stands for another process holding the table, and open refuses with
    // "otro programa".
    std::optional<FileLock> held(path);
    try {
        DbfTable::open(path);
        ADD_FAILURE() << "opened a table another process holds";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("otro programa"), std::string::npos);
    }
    // Once the lock is released the same open succeeds.
    held.reset();
    DbfTable::open(path).close();
}

// First a change made and then dropped by the destructor without close leaves the file as it was.
// Then remove, pack and close rewrite it.
TEST(Dbf, ChangesAreWrittenOnlyByCloseAndOnlyWhenThereAreAny) {
    TempDir dir;
    const auto path = dir / "W.DBF";
    writeBytes(path, buildLevel7({{"A", 'C', 2}}, {" aa", " bb"}));
    const std::string original = readBytes(path);
    {
        auto t = DbfTable::open(path);
        t.setText(1, "A", ansi("zz"));
        // Destroyed without close (as by an error): nothing is written.
    }
    EXPECT_EQ(readBytes(path), original);
    {
        auto t = DbfTable::open(path);
        t.remove(1);
        t.pack();
        t.close();
    }
    auto t = DbfTable::open(path);
    // After the pack the surviving "bb" row is renumbered 1.
    EXPECT_EQ(t.rowCount(), 1u);
    EXPECT_EQ(t.text(1, "A").bytes(), "bb");
    t.close();
    // No file named after the table with ".tmp-" and this process's id is left behind by close.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp-" + std::to_string(currentProcessId())));
}

TEST(Dbf, NumbersReadAsTextHaveNoFractionWhenWhole) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{3, "3"},     {-1, "-1"},   {100000, "100000"},
                          {2.5, "2.5"}, {0.1, "0.1"}, {-0.5, "-0.5"}};
    for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
    TempDir dir;
    // The binary 80 01 86 A0 is 100000, which text gives as plain digits.
    writeBytes(dir / "I.DBF", buildLevel7({{"N", 'I', 4}}, {" \x80\x01\x86\xA0"s}));  // 100000
    auto t = DbfTable::open(dir / "I.DBF");
    EXPECT_EQ(t.text(1, "N").bytes(), "100000");
    t.close();
}

// Numbers are written as fixed-point text with the field's decimals, right-aligned.
TEST(Dbf, NumbersAreWrittenWithTheFieldsDecimals) {
    struct Case {
        double value;
        const char* twoDecimals;  // in an N field 8 wide with 2 decimals
        const char* noDecimals;   // in an N field 5 wide
    };
    // In D (8 wide, 2 decimals) 99999 fills all 8 places as "99999.00" and -0.125 gives "-0.12".
    // In E (5 wide, 0 decimals) 2.5 gives "2" and 1234.567 gives "1235". 1e15 and 123456 fit
    // neither field, so both setters throw.
    const Case cases[] = {{4, "    4.00", "    4"},     {-3, "   -3.00", "   -3"},
                          {0, "    0.00", "    0"},     {-0.0, "   -0.00", "   -0"},
                          {2.5, "    2.50", "    2"},   {-0.125, "   -0.12", "   -0"},
                          {99999, "99999.00", "99999"}, {1234.567, " 1234.57", " 1235"},
                          {1e15, nullptr, nullptr},     {123456, nullptr, nullptr}};
    TempDir dir;
    auto t = DbfTable::create(dir / "N.DBF", {{"D", 'N', 8, 2}, {"E", 'N', 5, 0}});
    // One row is overwritten case after case, so each raw check sees only the latest value.
    const RecNo row = t.append();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.twoDecimals) {
            t.setNumber(row, "D", c.value);
            EXPECT_EQ(t.raw(row, "D"), c.twoDecimals);
        } else {
            EXPECT_THROW(t.setNumber(row, "D", c.value), Error);  // does not fit
        }
        if (c.noDecimals) {
            t.setNumber(row, "E", c.value);
            EXPECT_EQ(t.raw(row, "E"), c.noDecimals);
        } else {
            EXPECT_THROW(t.setNumber(row, "E", c.value), Error);
        }
    }
}

// Four rows a to d, then record 2 removed twice; rowCount drops by one only.
TEST(Dbf, RowsAndRecordNumbersAcrossDeletesAndPack) {
    TempDir dir;
    auto t = DbfTable::create(dir / "R.DBF", {FieldDef::text("K", 3)});
    for (const char* k : {"a", "b", "c", "d"}) t.setText(t.append(), "K", AnsiString(std::string(k)));
    t.remove(2);
    t.remove(2);  // twice is once
    EXPECT_EQ(t.rowCount(), 3u);
    std::vector<std::string> seen;
    for (RecNo r : t.rows()) {
        seen.push_back(t.text(r, "K").bytes());
        // Removing the record the walk is on does not stop rows() from going on to record 4.
        if (r == 3) t.remove(r);  // deleting the current row while walking
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "d"}));
    // Until pack, d keeps record number 4. After pack, with a and d left, it is 2.
    EXPECT_EQ(t.locate({{"K", AnsiString(std::string("d"))}}), 4u);  // record numbers stay until the pack
    t.pack();
    EXPECT_EQ(t.locate({{"K", AnsiString(std::string("d"))}}), 2u);
    EXPECT_EQ(t.rowCount(), 2u);
    t.close();
}

// Two cells of a row read the same text whatever pads them, in a Windows-1252 table and in one of a DOS
// code page, and between a text and a number.
TEST(Dbf, TwoCellsOfARowAreTheSameTextWhenTheyReadSo) {
    // Each row's A, B and N cells; sameText must agree with comparing text() of the two cells, in
    // both orders and under both code pages.
    struct Case {
        std::string a, b, n;  // A is 4 wide, B 6, N 4
        bool aIsB, bIsN;
    };
    const Case cases[] = {
        {"AB  ", "AB    ", "   1", true, false},
        {"AB\0\0"s, "AB    ", "   1", true, false},  // zero bytes pad as blanks do
        {"AB  ", "ABC   ", "   1", false, false},
        {"    ", "      ", "    ", true, true},    // empty cells
        {" AB ", "AB    ", "   1", false, false},  // a leading blank is text
        {"ab  ", "AB    ", "   1", false, false},  // so is letter case
        {"\xA5   ", "\xA5     ", "   1", true, false},
        {"\xA5   ", "\xA4     ", "   1", false, false},
        {"1   ", "12    ", "  12", false, true},  // a number reads without its padding
    };
    // The same records under two driver byte and name pairs, so the comparison is checked for
    // single-byte text in each code page.
    for (const auto& [driverId, driverName] : {std::pair{0x57, "DBWINUS0"}, std::pair{0x00, "DB850ES0"}}) {
        TempDir dir;
        const auto path = dir / "S.DBF";
        std::vector<std::string> records;
        for (const Case& c : cases) records.push_back(" " + c.a + c.b + c.n);
        writeBytes(path, buildLevel7({{"A", 'C', 4}, {"B", 'C', 6}, {"N", 'N', 4}}, records,
                                     static_cast<unsigned char>(driverId), driverName));
        auto t = DbfTable::open(path);
        // column gives a handle that sameText and locate take in place of a field name.
        const auto A = t.column("A"), B = t.column("B"), N = t.column("N");
        for (RecNo row = 1; row <= records.size(); ++row) {
            const Case& c = cases[row - 1];
            EXPECT_EQ(t.sameText(row, A, B), c.aIsB) << driverName << " row " << row;
            EXPECT_EQ(t.sameText(row, B, A), c.aIsB) << driverName << " row " << row;
            EXPECT_EQ(t.sameText(row, B, N), c.bIsN) << driverName << " row " << row;
            EXPECT_EQ(t.sameText(row, A, B), t.text(row, A) == t.text(row, B))
                << driverName << " row " << row;
        }
        t.close();
    }
}

TEST(Dbf, LookupsCompareAsStoredValuesReadBack) {
    TempDir dir;
    auto t = DbfTable::create(dir / "L.DBF", {FieldDef::text("COD", 10), FieldDef::text("G", 4)});
    auto add = [&](const char* cod, const char* g) {
        const RecNo r = t.append();
        t.setText(r, "COD", ansi(cod));
        t.setText(r, "G", ansi(g));
        return r;
    };
    // Records: 1 ("", x), 2 the long code, 3 (abc, y), 4 (ABC, y), 5 (ABC, y).
    add("", "x");
    const RecNo longCode = add("ABCDEFGHIJKLM", "x");  // stored as its first 10 characters
    const RecNo lower = add("abc", "y");
    const RecNo upper = add("ABC", "y");
    add("ABC", "y");
    struct Case {
        const char* cod;
        const char* g;
        std::optional<RecNo> found;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLM", "x", longCode},  // a longer value is cut like the stored one
        {"ABCDEFGHIJ", "x", longCode},
        {"ABCDEFGHIJX", "x", longCode},
        {"ABC", "y", upper},  // the first of two equal rows, letter case counts
        {"abc", "y", lower},
        {"ABC ", "y", upper},  // trailing blanks are padding
        {" ABC", "y", std::nullopt},
        {"Abc", "y", std::nullopt},
        {"", "x", 1u},  // the engine itself treats an empty value as any other
        {"ABC", "x", std::nullopt},
    };
    // The sought values are cut to the field width and stripped of trailing blanks before
    // comparing, so "ABCDEFGHIJX" matches the stored "ABCDEFGHIJ". The first of rows 4 and 5 wins.
    for (const Case& c : cases)
        EXPECT_EQ(t.locate({{"COD", ansi(c.cod)}, {"G", ansi(c.g)}}), c.found) << c.cod;
    t.close();
}

// A field is found by the name given, wherever the name lies: a buffer that names one field and then
// another of the same length reaches each in turn, and any letter case finds the field.
TEST(Dbf, FieldsAreFoundByTheirNamesWhereverTheNamesLie) {
    TempDir dir;
    auto t = DbfTable::create(dir / "F.DBF", {FieldDef::text("CLAVE", 4), FieldDef::text("CPROF", 4)});
    const RecNo r = t.append();
    char name[] = "CLAVE";
    t.setText(r, std::string_view(name, 5), ansi("A"));
    std::memcpy(name, "CPROF", 5);
    t.setText(r, std::string_view(name, 5), ansi("B"));
    // A lowercase name in the same buffer still reaches CPROF.
    std::memcpy(name, "cprof", 5);
    EXPECT_EQ(t.text(r, std::string_view(name, 5)), ansi("B"));
    EXPECT_EQ(t.text(r, "CLAVE"), ansi("A"));
    EXPECT_EQ(t.text(r, "CPROF"), ansi("B"));
    EXPECT_THROW(t.text(r, "CAULA"), platform::Error);
    t.close();
}

// The indexes must give the row a scan would give, whatever happened to the table before.
TEST(Dbf, IndexedLookupsAgreeWithAScanThroughEveryChange) {
    // 3000 random steps with seed 7 of appending (B sometimes left blank), copying a live row,
    // changing A or B, removing, an occasional pack and setting N on the first row. After each
    // step locate must give the row a linear scan gives.
    TempDir dir;
    auto t = DbfTable::create(dir / "I.DBF",
                              {FieldDef::text("A", 2), FieldDef::text("B", 2), FieldDef::integer("N")});
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    auto value = [&] { return AnsiString(std::string(1, static_cast<char>('a' + pick(4)))); };
    auto scan = [&](const AnsiString& a, const AnsiString& b, RecNo after = 0) -> std::optional<RecNo> {
        for (RecNo r : t.rows()) {
            if (r > after && t.text(r, "A") == a && t.text(r, "B") == b) return r;
        }
        return std::nullopt;
    };
    for (int step = 0; step < 3000; ++step) {
        const int action = pick(10);
        // An empty table always appends, so the other actions have rows to work on.
        if (action < 3 || t.rowCount() == 0) {
            const RecNo r = t.append();
            t.setText(r, "A", value());
            if (pick(2)) t.setText(r, "B", value());
        } else if (action == 3 && pick(2)) {  // a copy of a row, then perhaps changed
            // nextRow(k) gives the first live record after k, and 0 when none follows; k = 0 gives
            // the first row.
            const RecNo from = t.nextRow(pick(static_cast<int>(t.recordCount())));
            if (!from) continue;
            const RecNo r = t.appendCopy(from);
            ASSERT_EQ(t.text(r, "A"), t.text(from, "A"));
            ASSERT_EQ(t.text(r, "B"), t.text(from, "B"));
            ASSERT_EQ(t.number(r, "N"), t.number(from, "N"));
            if (pick(2)) t.setText(r, "B", value());
        } else if (action < 6) {
            const RecNo r = t.nextRow(pick(static_cast<int>(t.recordCount())));
            if (r) t.setText(r, pick(2) ? "A" : "B", value());
        } else if (action < 8) {
            const RecNo r = t.nextRow(pick(static_cast<int>(t.recordCount())));
            if (r) t.remove(r);
        } else if (action == 8 && pick(20) == 0) {
            t.pack();
        } else {
            const RecNo r = t.firstRow();
            if (r) t.setInteger(r, "N", pick(100));
        }
        // B is empty one time in three, to match rows whose B was never set.
        const AnsiString a = value(), b = pick(3) ? value() : AnsiString();
        ASSERT_EQ(t.locate({{"A", a}, {"B", b}}), scan(a, b)) << "step " << step;
        if (step % 7 == 0) {
            // The order the conditions are given in must not change the result.
            ASSERT_EQ(t.locate({{"B", b}, {"A", a}}), scan(a, b));
        }
        if (step % 3 == 0) {  // the rows that follow a row, found one by one, by names and by columns
            // after runs from 0 to recordCount; locate must then give the first match numbered
            // above it, by names and by column handles alike.
            const RecNo after = static_cast<RecNo>(pick(static_cast<int>(t.recordCount()) + 1));
            ASSERT_EQ(t.locate({{"A", a}, {"B", b}}, after), scan(a, b, after)) << "step " << step;
            ASSERT_EQ(t.locate({{t.column("B"), b}, {t.column("A"), a}}, after), scan(a, b, after))
                << "step " << step;
        }
        if (step % 5 == 0) {  // an index that writes to B leave alone
            std::optional<RecNo> first;
            for (RecNo r : t.rows()) {
                if (t.text(r, "A") == a) {
                    first = r;
                    break;
                }
            }
            // A lookup on A alone must give the first live row whose A matches, whatever B holds.
            ASSERT_EQ(t.locate({{"A", a}}), first) << "step " << step;
        }
    }
    t.close();
}

}  // namespace
}  // namespace dbase
