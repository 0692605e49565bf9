// The examples file: read and written at the offsets of its byte table, every damage named (and
// reported by check), carried by the setup text as `example` lines inside a symbol's block.
#include <gtest/gtest.h>

#include "core/examples.h"
#include "store/examples_file.h"
#include "store/setup_check.h"
#include "store/setup_text.h"
#include "store/symbol_file.h"
#include "store_fixture.h"

namespace {

// "QVexmpl\0", version 1, one symbol "circle" with two examples of 2 and 1 points.
Blob TwoExamples() {
    Blob b(12 + 32 + 2 + 2 + 8 + 2 + 4);
    b.Text(0, "QVexmpl");
    b.U16(8, 1);
    b.U16(10, 1);
    b.Text(12, "circle");
    b.U16(44, 2);
    b.U16(46, 2);
    b.U16(48, 10), b.U16(50, uint16_t(-20)), b.U16(52, 30), b.U16(54, 40);
    b.U16(56, 1);
    b.U16(58, 500), b.U16(60, 600);
    return b;
}

TEST(ExamplesFile, ReadsAndWritesTheByteTable) {
    Blob b = TwoExamples();
    ExampleSet set;
    ASSERT_EQ(ParseExamplesFile(b.b.data(), b.b.size(), &set), "");
    ASSERT_EQ(set.size(), 1u);
    const std::vector<StrokeExample> &c = set["circle"];
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].x, (std::vector<int16_t>{10, 30}));
    EXPECT_EQ(c[0].y, (std::vector<int16_t>{-20, 40}));
    EXPECT_EQ(c[1].x, (std::vector<int16_t>{500}));
    EXPECT_TRUE(FormatExamplesFile(set) == b.b);
}

TEST(ExamplesFile, EveryDamageIsNamedAndWhatCameBeforeIsKept) {
    struct Row {
        const char *name;
        size_t at;      // offset of the change, or the new size when cut
        int value;      // -1: cut the file at `at`
        const char *reason;
    };
    const Row kRows[] = {
        {"foreign", 0, 'X', "damaged: not an examples file"},
        {"version", 8, 2, "damaged: version 2, this program reads 1"},
        {"no examples", 44, 0, "damaged: symbol circle has 0 examples (1 to 64)"},
        {"65 examples", 44, 65, "damaged: symbol circle has 65 examples (1 to 64)"},
        {"no points", 46, 0, "damaged: symbol circle: an example of 0 points (1 to 256)"},
        {"257 points", 46, 257, "damaged: symbol circle: an example of 257 points (1 to 256)"},
        {"cut in points", 60, -1, "damaged: symbol circle: cut short in an example's points"},
        {"two symbols", 10, 2, "damaged: cut short in a symbol's name or count"},
    };
    for (const Row &r : kRows) {
        SCOPED_TRACE(r.name);
        Blob b = TwoExamples();
        if (r.value < 0) b.b.resize(r.at);
        else if (r.at == 0) b.U8(0, uint8_t(r.value));
        else b.U16(r.at, uint16_t(r.value));
        ExampleSet set;
        EXPECT_EQ(ParseExamplesFile(b.b.data(), b.b.size(), &set), r.reason);
    }
    Blob extra = TwoExamples();
    extra.b.push_back(0);
    ExampleSet set;
    EXPECT_EQ(ParseExamplesFile(extra.b.data(), extra.b.size(), &set), "damaged: 1 bytes after the last symbol");
    EXPECT_EQ(set.size(), 1u) << "the symbols before the fault are read";
}

class ExamplesStore : public StoreTest {};

TEST_F(ExamplesStore, CheckReportsADamagedExamplesFile) {
    QuorvatSymbol circle{};
    ASSERT_TRUE(SaveLibrarySymbol(&circle, "circle"));
    Blob b = TwoExamples();
    b.b.resize(59);
    WriteRaw(Path("symbols", kExamplesFileName), b.b);
    std::vector<SetupProblem> problems = CheckInstallation(root);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "symbols/examples.qlx");
    EXPECT_EQ(problems[0].reason,
              "damaged: symbol circle: cut short in an example's points (only the examples before it are read)");
    WriteRaw(Path("symbols", kExamplesFileName), TwoExamples().b);
    EXPECT_TRUE(CheckInstallation(root).empty());
}

TEST_F(ExamplesStore, SavedExamplesComeBackWithTheLibraryAndGoWithARemovedSymbol) {
    QuorvatSymbol circle{};
    ASSERT_TRUE(SaveLibrarySymbol(&circle, "circle"));
    ClearAllSymbolExamples();
    ASSERT_TRUE(AddSymbolExample("circle", {{1, 2, 3}, {4, 5, 6}}));
    ASSERT_TRUE(SaveSymbolExamples());
    ClearAllSymbolExamples();
    EXPECT_EQ(LoadSymbols(), 1) << "the examples file is not a symbol";
    ASSERT_EQ(SymbolExampleCount("circle"), 1);
    EXPECT_EQ(SymbolExamples("circle")[0].y, (std::vector<int16_t>{4, 5, 6}));
    ASSERT_TRUE(RemoveLibrarySymbol(allSymbols->sym, "circle"));
    EXPECT_EQ(SymbolExampleCount("circle"), 0);
    LoadSymbolExamples();
    EXPECT_EQ(SymbolExampleCount("circle"), 0) << "and from the file";
}

TEST_F(ExamplesStore, ExampleLinesSurviveExportAndImportByteForByte) {
    QuorvatSymbol circle{}, line{};
    circle.npoints = 1, circle.x[1] = 16, circle.y[1] = 16;
    ASSERT_TRUE(SaveLibrarySymbol(&circle, "circle"));
    ASSERT_TRUE(SaveLibrarySymbol(&line, "line"));
    WriteRaw(Path("symbols", kExamplesFileName), TwoExamples().b);
    std::vector<SetupProblem> skipped;
    std::string text = ExportSetup(root, &skipped);
    EXPECT_TRUE(skipped.empty());
    EXPECT_NE(text.find("  spare 0\n  example 10 -20 30 40\n  example 500 600\nend\n"), std::string::npos) << text;
    std::vector<SetupFile> files;
    std::vector<SetupError> errors;
    ParseSetupText(text, &files, &errors);
    ASSERT_TRUE(errors.empty()) << errors[0].message;
    bool found = false;
    for (const SetupFile &f : files)
        if (f.dir == "symbols" && f.name == kExamplesFileName) found = f.bytes == TwoExamples().b;
    EXPECT_TRUE(found) << "the examples file comes back byte for byte";
    std::string copy = root + "/copy";
    std::string error;
    ASSERT_TRUE(WriteSetupFiles(copy, files, &error)) << error;
    EXPECT_EQ(ExportSetup(copy, &skipped), text);
    for (const char *sub : {"symbols", "plugins", "options"}) {
        for (const std::string &n : Listing(copy + "/" + sub)) unlink((copy + "/" + sub + "/" + n).c_str());
        rmdir((copy + "/" + sub).c_str());
    }
    rmdir(copy.c_str());
}

TEST(ExampleLines, FaultsAreNamedOnTheirLines) {
    struct Row {
        const char *line, *message;
    };
    const Row kRows[] = {
        {"example", "'example' takes pairs of x and y"},
        {"example 1 2 3", "'example' takes pairs of x and y"},
        {"example 1 40000", "40000 is out of range (-32768 to 32767)"},
        {"example 1 x", "'x' is not a number"},
    };
    for (const Row &r : kRows) {
        std::string text = std::string("QuorvatSetup 1\nsymbol \"a.qls\"\n  name \"a\"\n  ") + r.line + "\nend\n";
        std::vector<SetupFile> files;
        std::vector<SetupError> errors;
        ParseSetupText(text, &files, &errors);
        ASSERT_EQ(errors.size(), 1u) << r.line;
        EXPECT_EQ(errors[0].line, 4);
        EXPECT_EQ(errors[0].message, r.message);
    }
    std::vector<SetupFile> files;
    std::vector<SetupError> errors;
    ParseSetupText("QuorvatSetup 1\nsymbol \"examples.qlx\"\nend\n", &files, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "examples.qlx is the name of the examples file, not of a symbol file");
}

}  // namespace
