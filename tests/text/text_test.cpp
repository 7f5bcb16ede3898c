/*
 * Checks the Windows-1252 text helpers against literal byte strings. It covers conversion between
 * UTF-8 and AnsiString bytes in both directions, the lenient and strict UTF-8 readers, trimming of
 * control codes, case folding of accented letters, and the schema literals.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include "schema/literals.h"

namespace text {
namespace {

// Wraps the raw bytes as an AnsiString with no conversion, so each case can state its Windows-1252
// side directly.
AnsiString bytes(std::string b) {
    return AnsiString(std::move(b));
}

TEST(Text, Utf8ToWindows1252AndBack) {
    struct Case {
        std::string utf8;
        std::string ansi;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"VALENCIÁ", "VALENCI\xC1"},
        {"Miércoles ñÑüÜçÇ", "Mi\xE9rcoles \xF1\xD1\xFC\xDC\xE7\xC7"},
        {"€ œ Š Ÿ “x”", "\x80 \x9C \x8A \x9F \x93x\x94"},
        {"", ""},
    };
    // Every case is checked both ways, so one table entry ties fromUtf8 and toUtf8 to the same
    // mapping; the empty case shows that empty input gives empty output.
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiString::fromUtf8(c.utf8).bytes(), c.ansi) << c.utf8;
        EXPECT_EQ(bytes(c.ansi).toUtf8(), c.utf8) << c.utf8;
    }
}

TEST(Text, UnrepresentableAndMalformedBecomeQuestionMarks) {
    // fromUtf8 puts '?' where it cannot map or read the input (the overlong pair gives one '?' per
    // byte), while fromUtf8Strict returns no value for the same cut sequence.
    EXPECT_EQ(AnsiString::fromUtf8("a\xE4\xB8\xAD"
                                   "b")
                  .bytes(),
              "a?b");  // a CJK character
    EXPECT_EQ(AnsiString::fromUtf8("ok \xF0\x9F\x98\x80!").bytes(), "ok ?!");
    EXPECT_EQ(AnsiString::fromUtf8("x\xC3").bytes(), "x?");     // cut sequence
    EXPECT_EQ(AnsiString::fromUtf8("\xC0\xAF").bytes(), "??");  // overlong
    EXPECT_FALSE(AnsiString::fromUtf8Strict("x\xC3").has_value());
    EXPECT_FALSE(AnsiString::fromUtf8Strict("\xED\xA0\x80").has_value());  // a surrogate
    EXPECT_EQ(AnsiString::fromUtf8Strict("Ñ")->bytes(), "\xD1");
}

TEST(Text, EveryByteSurvivesARoundTrip) {
    // Byte 0 is left out; every other byte must come back unchanged through toUtf8 and the strict
    // reader, so toUtf8 never yields text the strict reader refuses.
    for (int b = 1; b < 256; ++b) {
        const AnsiString one(std::string(1, static_cast<char>(b)));
        EXPECT_EQ(AnsiString::fromUtf8Strict(one.toUtf8()), one) << b;
    }
}

TEST(Text, TrimRemovesCodesUpTo32AtBothEnds) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"  abc  ", "abc"}, {"\t\r\n abc \x01\x1F", "abc"}, {"a b", "a b"}, {"    ", ""},
        {"", ""},           {"\xA0x\xA0", "\xA0x\xA0"},  // a no-break space is no control
    };
    for (const Case& c : cases) {
        // The string_view and AnsiString overloads must agree; only codes up to 32 are cut, so a
        // byte above that stays even at the ends.
        EXPECT_EQ(trimControl(std::string_view(c.in)), c.out);
        EXPECT_EQ(trimControl(bytes(c.in)).bytes(), c.out);
    }
}

TEST(Text, CaseFoldingCoversAccentedLetters) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"GARCIA", "garcia", true},
        {"\xC1LVAREZ", "\xE1lvarez", true},  // Á / á
        {"\xD1", "\xF1", true},              // Ñ / ñ
        {"\xC0\xDE", "\xE0\xFE", true},      // the ends of the range
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true},
        {"\xD7", "\xF7", false},  // × and ÷ are no letters
        {"A", "\xC1", false},     // accents still count
        {"ab", "abc", false},
        {"\xDF", "\xDF", true},  // ß folds to itself
    };
    for (const Case& c : cases) EXPECT_EQ(equalsIgnoreCase(bytes(c.a), bytes(c.b)), c.equal) << c.a;
    EXPECT_EQ(foldCase(bytes("Ma\xD1"
                             "ANA"))
                  .bytes(),
              "ma\xF1"
              "ana");
    // asciiLower lowers only A to Z and leaves the accented byte unchanged, unlike foldCase above.
    EXPECT_EQ(asciiLower("ExPoRtAR\xC1"), "exportar\xC1");
}

TEST(Text, LiteralsAreWindows1252) {
    EXPECT_EQ(schema::literals::kValencia.bytes(), "VALENCI\xC1");
    EXPECT_EQ(schema::literals::kCastellano.bytes(), "CASTELLANO");
}

}  // namespace
}  // namespace text
