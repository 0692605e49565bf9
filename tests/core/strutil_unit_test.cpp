// The string utilities: shortening for display at the boundary, byte order, null handling.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/strutil.h"

namespace {

std::string Owned(XChar *s) {
    std::unique_ptr<XChar[]> hold(s);
    return s ? std::string(s) : std::string("<null>");
}

TEST(MaxStrCopy, ShortensOnlyPastNMinusThree) {
    struct Row {
        const char *src;
        int n;
        const char *want;
    } rows[] = {
        {"abcdefghijklmnopq", 20, "abcdefghijklmnopq"},     // 17 = n - 3: whole
        {"abcdefghijklmnopqr", 20, "abcdefghijklmnop..."},  // 18: 16 and "...", 19 in all
        {"", 20, ""},
        {"abcdefghijklmnopqrstuvwxyz", 20, "abcdefghijklmnop..."},
    };
    for (const Row &r : rows) EXPECT_EQ(Owned(MaxStrCopy(r.src, r.n)), r.want) << r.src << " n=" << r.n;
}

TEST(StrUtil, CompareCopyAppendDup) {
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
    EXPECT_LT(StrCmp("abc", "abd"), 0);
    EXPECT_LT(StrCmp("ab", "abc"), 0);
    EXPECT_GT(StrCmp("\xe9", "z"), 0) << "bytes compare as unsigned values";
    XChar buf[16];
    EXPECT_EQ(StrCopy(buf, "Quor"), buf);
    EXPECT_EQ(std::string(StrAppend(buf, "vat")), "Quorvat");
    EXPECT_EQ(StrLength(buf), 7u);
    EXPECT_EQ(StrDup(nullptr), nullptr);
    EXPECT_EQ(Owned(StrDup("x y")), "x y");
}

TEST(NameLineBreak, FirstBlankStartsTheSecondLineElseHalf) {
    struct Row {
        const char *name;
        int want;
    } rows[] = {
        {"Close Window", 5},      // the blank goes to the second line
        {"Scroll Page Down", 6},  // only the first blank counts
        {"Backwards", 4},         // no blank: half of 9
        {" lead", 0},             // a leading blank leaves the first line empty
        {"", 0},
    };
    for (const Row &r : rows) EXPECT_EQ(NameLineBreak(r.name, int(StrLength(r.name))), r.want) << r.name;
    EXPECT_EQ(NameLineBreak("ab cd", 2), 1) << "a blank past len is not seen";
}

}  // namespace
