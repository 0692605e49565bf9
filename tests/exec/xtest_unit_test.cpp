// Typed text for XTest delivery: which code points a text holds (UTF-8 only when the whole text
// is valid UTF-8) and which key symbol types each of them.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include "exec/xtest.h"

namespace {

TEST(XTestText, TextIsUtf8OnlyWhenAllOfItIsValid) {
    struct Row {
        const char *name;
        std::string text;
        std::u32string cps;
    } rows[] = {
        {"ascii", "ab\n", U"ab\n"},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"\u00e9\u20ac\U0001F600"},
        {"Latin-1 bytes", "caf\xe9", std::u32string{U'c', U'a', U'f', char32_t(0xe9)}},
        {"overlong slash", "a\xc0\xaf", std::u32string{U'a', char32_t(0xc0), char32_t(0xaf)}},
        {"surrogate", "\xed\xa0\x80", std::u32string{char32_t(0xed), char32_t(0xa0), char32_t(0x80)}},
        {"cut short", "\xe2\x82", std::u32string{char32_t(0xe2), char32_t(0x82)}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", std::u32string{char32_t(0xf4), char32_t(0x90), char32_t(0x80), char32_t(0x80)}},
        {"empty", "", U""},
    };
    for (const Row &r : rows) {
        std::u32string got;
        TextCodePoints(r.text, &got);
        EXPECT_EQ(got, r.cps) << r.name;
    }
}

TEST(XTestText, EveryCharacterHasTheKeySymbolThatTypesIt) {
    struct Row {
        unsigned long cp;
        KeySym sym;
    } rows[] = {{'a', XK_a}, {'~', XK_asciitilde}, {0xe9, XK_eacute}, {0xa0, XK_nobreakspace},
                {0x20ac, 0x10020ac}, {0x1F600, 0x101F600}, {0x7f, NoSymbol}, {0x85, NoSymbol},
                {0xd800, NoSymbol}, {0x110000, NoSymbol}};
    for (const Row &r : rows) EXPECT_EQ(KeySymForCodePoint(r.cp), r.sym) << std::hex << r.cp;
}

}  // namespace
