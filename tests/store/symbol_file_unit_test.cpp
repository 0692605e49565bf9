// Symbol files against fixtures built from the byte table, and the symbol library's order,
// saving, removal and sorted name list.
#include <gtest/gtest.h>

#include "core/strutil.h"
#include "store/symbol_file.h"
#include "store_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// A symbol file laid out by hand: header 0, name 13, npoints 45, x 47, y 175, icon 305,
// spare 433, signature reference 437.
Blob SymbolFixture(const char *name, uint8_t npoints, size_t size = 441) {
    Blob f(std::max<size_t>(size, 441));
    f.Text(0, "QuorvatSymbol");
    f.Text(13, name);
    f.U8(45, npoints);
    for (int i = 1; i <= 63; ++i) f.U16(47 + 2 * i, uint16_t(16 + 8 * (i % 32))), f.U16(175 + 2 * i, uint16_t(264 - 8 * (i % 32)));
    f.U32(305, 0x80000001u);
    f.U32(305 + 4 * 31, 0x0000ff00u);
    f.U32(433, 0x12345678u);
    f.U32(437, 0xdeadbeefu);  // a stale in-memory reference from whoever wrote the file
    f.b.resize(size);
    return f;
}

std::vector<std::string> LibraryNames() {
    std::vector<std::string> names;
    for (QuorvatSymbolList *l = allSymbols; l->sym; l = l->next) names.push_back(l->sym->name);
    return names;
}

QuorvatSymbol *Working(const char *name, uint16_t x1) {
    QuorvatSymbol *s = new QuorvatSymbol{};
    FieldCopy(s->name, name);
    s->npoints = 2;
    s->x[1] = x1, s->y[1] = 16, s->x[2] = 264, s->y[2] = 264;
    return s;
}

class SymbolFileTest : public StoreTest {};

TEST_F(SymbolFileTest, ReaderTakesEveryFieldFromItsOffsetWhateverTheFileName) {
    WriteRaw(Path("symbols", "notes.txt"), SymbolFixture("circle", 3).b);
    QuorvatSymbol *s = LoadSymbol("notes.txt", "");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "circle");
    EXPECT_EQ(s->npoints, 3);
    EXPECT_EQ(s->x[1], 24);
    EXPECT_EQ(s->y[1], 256);
    EXPECT_EQ(s->x[63], 16 + 8 * 31);
    EXPECT_EQ(s->icon[0], 0x80000001u);
    EXPECT_EQ(s->icon[31], 0x0000ff00u);
    EXPECT_EQ(s->spare, 0x12345678u);
    EXPECT_EQ(s->signature, nullptr) << "a record read from a file never brings a signature";
}

TEST_F(SymbolFileTest, SizeAndHeaderEdges) {
    struct Row { size_t size; int corrupt; bool loads; } rows[] = {
        {441, -1, true}, {440, -1, false}, {500, -1, true}, {13, -1, false}, {0, -1, false},
        {441, 0, false}, {441, 12, false},
    };
    for (const Row &row : rows) {
        Blob f = SymbolFixture("edge", 2, row.size);
        if (row.corrupt >= 0) f.b[size_t(row.corrupt)] ^= 0x20;
        WriteRaw(Path("symbols", "edge.qls"), f.b);
        EXPECT_EQ(LoadSymbol("edge", ".qls") != nullptr, row.loads) << "size " << row.size << " corrupt " << row.corrupt;
    }
}

TEST_F(SymbolFileTest, HostileRecordIsBounded) {
    Blob f = SymbolFixture("", 255);
    std::memset(&f.b[13], 'n', 32);  // no terminator in the name field
    WriteRaw(Path("symbols", "bad"), f.b);
    QuorvatSymbol *s = LoadSymbol("bad", "");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->npoints, 63) << "point count must stay inside the 64-entry arrays";
    EXPECT_EQ(std::strlen(s->name), 31u);
}

TEST_F(SymbolFileTest, WriterPlacesFieldsAtTheirOffsets) {
    QuorvatSymbol *s = Working("arrow", 40);
    s->icon[5] = 0xa5a5a5a5u;
    s->spare = 7;
    s->signature = const_cast<XChar *>("abcd");
    ASSERT_EQ(UnLoadSymbol(s, "arrow", ".qls"), s);
    Blob f(0);
    f.b = ReadRaw(Path("symbols", "arrow.qls"));
    ASSERT_EQ(f.b.size(), 441u);
    EXPECT_EQ(std::string(f.b.begin(), f.b.begin() + 13), "QuorvatSymbol");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(&f.b[13])), "arrow");
    EXPECT_EQ(f.b[45], 2);
    EXPECT_EQ(f.Get16(47 + 2), 40);
    EXPECT_EQ(f.Get16(175 + 4), 264);
    EXPECT_EQ(f.Get32(305 + 20), 0xa5a5a5a5u);
    EXPECT_EQ(f.Get32(433), 7u);
    EXPECT_EQ(f.Get32(437), 0u) << "no in-memory reference is written";
}

TEST_F(SymbolFileTest, LibraryKeepsListingOrderAndSkipsWhatDoesNotLoad) {
    for (const char *n : {"b", "a", "c", "d"}) WriteRaw(Path("symbols", std::string(n) + ".qls"), SymbolFixture(n, 2).b);
    WriteRaw(Path("symbols", "short.qls"), SymbolFixture("short", 2, 440).b);
    WriteRaw(Path("symbols", "notes.txt"), SymbolFixture("notes", 2).b);
    EXPECT_EQ(LoadSymbols(), 5);
    std::vector<std::string> expected;
    for (const std::string &n : Listing(root + "/symbols"))
        if (n != "short.qls") expected.push_back(n == "notes.txt" ? "notes" : n.substr(0, 1));
    EXPECT_EQ(LibraryNames(), expected);
    for (QuorvatSymbolList *l = allSymbols; l->sym; l = l->next) EXPECT_EQ(l->sym->signature, nullptr);
}

TEST_F(SymbolFileTest, SortedNamesAreInByteOrder) {
    for (const char *n : {"circle", "Zigzag", "arrow"}) WriteRaw(Path("symbols", n), SymbolFixture(n, 2).b);
    LoadSymbols();
    int n = -1;
    XChar **names = UpdateSymbols(&n);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(names[0], "Zigzag");
    EXPECT_STREQ(names[1], "arrow");
    EXPECT_STREQ(names[2], "circle");
    for (const std::string &f : Listing(root + "/symbols")) unlink(Path("symbols", f).c_str());
    EXPECT_EQ(LoadSymbols(), 0);
    UpdateSymbols(&n);
    EXPECT_EQ(n, 0);
}

TEST_F(SymbolFileTest, SavingAnExistingNameKeepsItsNodeAndANewNameGoesFirst) {
    WriteRaw(Path("symbols", "first"), SymbolFixture("circle", 2).b);
    WriteRaw(Path("symbols", "second"), SymbolFixture("circle", 2).b);
    WriteRaw(Path("symbols", "x"), SymbolFixture("zeta", 2).b);
    LoadSymbols();
    std::vector<std::string> before = LibraryNames();
    QuorvatSymbolList *firstCircle = allSymbols;
    while (std::strcmp(firstCircle->sym->name, "circle")) firstCircle = firstCircle->next;
    QuorvatSymbol *old = firstCircle->sym;

    ASSERT_EQ(SaveLibrarySymbol(Working("ignored", 200), "circle"), 1);
    EXPECT_EQ(LibraryNames(), before) << "an existing name keeps its node and position";
    EXPECT_NE(firstCircle->sym, old);
    EXPECT_EQ(firstCircle->sym->x[1], 200) << "the first node of that name holds the saved record";
    EXPECT_EQ(firstCircle->sym->signature, nullptr);
    EXPECT_TRUE(Exists(Path("symbols", "circle.qls")));

    ASSERT_EQ(SaveLibrarySymbol(Working("x", 48), "square"), 1);
    EXPECT_EQ(LibraryNames().front(), "square");
    EXPECT_EQ(LibraryNames().size(), before.size() + 1);
}

TEST_F(SymbolFileTest, NamesNeverLeaveTheDirectoryAndLongNamesAreCut) {
    LoadSymbols();
    struct Row { const char *name; const char *file; } rows[] = {
        {"circle", "circle.qls"}, {"", ".qls"}, {"..", "...qls"},
        {"0123456789012345678901234567890123456789", "0123456789012345678901234567890.qls"},
    };
    for (const Row &row : rows) {
        ASSERT_EQ(SaveLibrarySymbol(Working("w", 32), row.name), 1) << row.name;
        EXPECT_TRUE(Exists(Path("symbols", row.file))) << row.name;
    }
    std::vector<std::string> names = LibraryNames();
    for (const char *refused : {"a/b", "../../evil", "/tmp/x"}) {
        CaptureStderr();
        EXPECT_EQ(SaveLibrarySymbol(Working("w", 32), refused), 0) << refused;
        EXPECT_EQ(GetCapturedStderr(), "Save Symbol: Invalid argument\n") << refused;
        EXPECT_EQ(LibraryNames(), names) << "a refused save leaves the library unchanged";
        CaptureStderr();
        EXPECT_EQ(RemoveLibrarySymbol(allSymbols->sym, refused), 0) << refused;
        EXPECT_EQ(GetCapturedStderr(), "Remove Symbol: No such file or directory\n") << refused;
    }
    std::set<std::string> top;
    for (const std::string &n : Listing(root)) top.insert(n);
    EXPECT_EQ(top, (std::set<std::string>{"symbols", "plugins", "options"}));
    EXPECT_EQ(Listing(Path("symbols", "")).size(), std::size(rows));
    EXPECT_EQ(LoadSymbols(), int(std::size(rows))) << "each saved file is read back at the next start";
}

TEST_F(SymbolFileTest, RemovalUnlinksTheVeryRecordAndReportsFailure) {
    WriteRaw(Path("symbols", "circle.qls"), SymbolFixture("circle", 2).b);
    WriteRaw(Path("symbols", "other-name"), SymbolFixture("circle", 2).b);
    LoadSymbols();
    QuorvatSymbolList *second = allSymbols->next;
    QuorvatSymbol *target = std::string(allSymbols->filename) == "circle.qls" ? allSymbols->sym : second->sym;
    QuorvatSymbol *stays = target == allSymbols->sym ? second->sym : allSymbols->sym;

    ASSERT_EQ(RemoveLibrarySymbol(target, "circle"), 1);
    EXPECT_FALSE(Exists(Path("symbols", "circle.qls")));
    EXPECT_EQ(allSymbols->sym, stays);
    EXPECT_EQ(allSymbols->next->sym, nullptr);

    CaptureStderr();
    EXPECT_EQ(RemoveLibrarySymbol(stays, "circle"), 0) << "its file is not named after the symbol";
    EXPECT_EQ(GetCapturedStderr(), "Remove Symbol: No such file or directory\n");
    EXPECT_EQ(allSymbols->sym, stays);
}

TEST_F(SymbolFileTest, MissingDirectoryGivesEmptyLibraryAndFailingSaves) {
    rmdir((root + "/symbols").c_str());
    EXPECT_EQ(LoadSymbols(), 0);
    EXPECT_EQ(allSymbols->sym, nullptr);
    CaptureStderr();
    EXPECT_EQ(SaveLibrarySymbol(Working("w", 32), "circle"), 0);
    EXPECT_EQ(GetCapturedStderr(), "Save Symbol: No such file or directory\n");
    EXPECT_EQ(allSymbols->sym, nullptr);
    mkdir((root + "/symbols").c_str(), 0755);
}

}  // namespace
