// The setup text: export then import gives back every file byte for byte (the bundled
// installation, and a generated one whose fields take every value their bytes allow), and a
// faulty text reports each fault by line and writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "store/examples_file.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "store/setup_text.h"
#include "store/symbol_file.h"
#include "store_fixture.h"
#include "tools/tool_run.h"

namespace {

using testsupport::OutputDir;

std::string TempDir() {
    char tmpl[] = "/tmp/quorvat-setup-XXXXXX";
    EXPECT_NE(mkdtemp(tmpl), nullptr);
    return tmpl;
}

void RemoveTree(const std::string &dir) {
    for (const char *sub : {"symbols", "plugins", "options"}) {
        for (const std::string &n : Listing(dir + "/" + sub)) unlink((dir + "/" + sub + "/" + n).c_str());
        rmdir((dir + "/" + sub).c_str());
    }
    for (const std::string &n : Listing(dir)) unlink((dir + "/" + n).c_str());
    rmdir(dir.c_str());
}

// Every file of the three directories of `a` has a twin in `b` with the same bytes, and no more.
void ExpectSameFiles(const std::string &a, const std::string &b) {
    for (const char *sub : {"symbols", "plugins", "options"}) {
        std::set<std::string> left, right;
        for (const std::string &n : Listing(a + "/" + sub)) left.insert(n);
        for (const std::string &n : Listing(b + "/" + sub)) right.insert(n);
        EXPECT_EQ(left, right) << sub;
        for (const std::string &n : left)
            EXPECT_TRUE(ReadRaw(a + "/" + sub + "/" + n) == ReadRaw(b + "/" + sub + "/" + n)) << sub << "/" << n;
    }
}

// Fields filled from a seeded generator: texts of any non-zero byte, reserved fields of any byte,
// key tables beyond nkeys and points beyond npoints, command types past the known ones.
struct Generator {
    std::mt19937 rng{20261218};
    uint32_t U(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }
    template <size_t N>
    void Text(char (&field)[N]) {
        size_t len = U(N);
        for (size_t i = 0; i < len; ++i) field[i] = char(1 + U(255));
    }
    void Symbol(QuorvatSymbol *s) {
        Text(s->name);
        s->npoints = uint8_t(U(64));
        for (int i = 0; i < kSymbolPoints; ++i) s->x[i] = uint16_t(U(65536)), s->y[i] = uint16_t(U(4) ? U(300) : 0);
        for (uint32_t &row : s->icon) row = U(2) ? uint32_t(rng()) : 0;
        s->spare = U(2) ? uint32_t(rng()) : 0;
    }
    QuorvatCmd *Cmd() {
        QuorvatCmd *c = new QuorvatCmd{};
        c->type = uint8_t(U(8));
        c->nkeys = uint8_t(U(9));
        // The keys sent are X key codes (8 to 255); the entries past nkeys take any value.
        for (int i = 0; i < kMaxKeys; ++i)
            c->keycode[i] = uint16_t(i < c->nkeys ? 8 + U(248) : U(256)), c->keystate[i] = uint16_t(U(256));
        for (uint8_t &b : c->buttons) b = uint8_t(U(3) ? 0 : U(256));
        c->flag = uint8_t(U(256)), c->checked = uint8_t(U(2)), c->spare = int32_t(rng());
        if (U(4)) {
            std::string t;
            for (uint32_t i = 0, n = U(80); i < n; ++i) t += char(1 + U(255));
            c->text = new char[t.size() + 1];
            std::memcpy(c->text, t.c_str(), t.size() + 1);
        }
        return c;
    }
    QuorvatPlugin *Plugin(int index) {
        QuorvatPlugin *p = new QuorvatPlugin{};
        Text(p->appname);
        std::snprintf(p->classname, sizeof p->classname, "App%03d.app \"%d\"", index, index);
        p->spare1 = uint8_t(U(256)), p->spare2 = uint8_t(U(256)), p->spare3 = int32_t(rng()), p->spare4 = int32_t(rng());
        for (auto &chars : p->chars)
            for (char &c : chars) c = U(3) ? 0 : char(U(256));
        p->nactions = uint8_t(U(5));
        for (int i = 0; i < p->nactions; ++i) {
            QuorvatAction *a = p->actions[i] = new QuorvatAction{};
            Symbol(&a->sym);
            Text(a->name);
            a->spare = int32_t(rng());
            a->ncmds = U(5);
            for (uint32_t j = 0; j < a->ncmds; ++j) a->cmds[j] = Cmd();
        }
        return p;
    }
};

void MakeGeneratedInstallation(const std::string &dir, int nplugins, int nsymbols) {
    Generator g;
    for (const char *sub : {"symbols", "plugins", "options"}) mkdir((dir + "/" + sub).c_str(), 0755);
    ExampleSet examples;  // drawn examples of every third symbol that has a name of its own
    for (int i = 0; i < nsymbols; ++i) {
        QuorvatSymbol s{};
        g.Symbol(&s);
        // A symbol file is named after its symbol: "sym<i>" and any bytes a file name can hold.
        std::string name = "sym" + std::to_string(i);
        while (name.size() < sizeof s.name - 1 && g.U(4)) name += char(g.U(2) ? 1 + g.U(46) : 48 + g.U(208));
        std::memset(s.name, 0, sizeof s.name);
        std::memcpy(s.name, name.data(), name.size());
        WriteRaw(dir + "/symbols/" + name + ".qls", FormatSymbolFile(&s));
        if (i % 3 || !s.name[0] || examples.count(s.name)) continue;
        for (uint32_t k = 0, n = 1 + g.U(3); k < n; ++k) {
            StrokeExample e;
            for (uint32_t j = 0, m = 1 + g.U(256); j < m; ++j)
                e.x.push_back(int16_t(g.U(65536))), e.y.push_back(int16_t(g.U(2000)));
            examples[s.name].push_back(e);
        }
    }
    if (!examples.empty()) WriteRaw(dir + "/symbols/" + kExamplesFileName, FormatExamplesFile(examples));
    for (int i = 0; i < nplugins; ++i)
        WriteRaw(dir + "/plugins/App" + std::to_string(i) + ".qla", FormatPluginFile(g.Plugin(i)));
    QuorvatUserOptions o{};
    DefaultUserOptions(&o);
    SetBehaviour(&o, BehaveXTest | BehaveFeedback, true);
    g.Text(o.urlcmd);
    o.charspare2[63] = '\x7f';
    WriteRaw(dir + "/options/default.user", FormatUserOptions(&o));
}

TEST(SetupText, BundledInstallationSurvivesExportAndImportByteForByte) {
    std::string out = TempDir();
    std::string text = OutputDir() + "/bundle.txt";
    ToolResult e = RunTool({"export", "-p", QUORVAT_BUNDLE_DIR, "-o", text});
    ASSERT_EQ(e.status, 0) << e.err;
    ToolResult i = RunTool({"import", "-p", out, text});
    ASSERT_EQ(i.status, 0) << i.err;
    ExpectSameFiles(QUORVAT_BUNDLE_DIR, out);
    EXPECT_FALSE(Listing(out + "/plugins").empty());
    RemoveTree(out);
}

// What is no Quorvat file (a .keep of an older template, a note, a sub-directory) is left out with
// a line and status 0, so a backup script goes on; a damaged file of ours still fails the export.
TEST(SetupText, ExportLeavesOutWhatIsNotOursAndFailsOnlyOnOursDamaged) {
    std::string dir = TempDir();
    MakeGeneratedInstallation(dir, 2, 2);
    WriteRaw(dir + "/options/.keep", {});
    std::string note = "backed up on Monday\n";
    WriteRaw(dir + "/plugins/NOTES.txt", std::vector<uint8_t>(note.begin(), note.end()));
    mkdir((dir + "/symbols/old").c_str(), 0755);
    ToolResult r = RunTool({"export", "-p", dir});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char *rel : {"options/.keep", "plugins/NOTES.txt", "symbols/old"})
        EXPECT_NE(r.err.find("quorvat-tool export: " + dir + "/" + rel + ": left out, not a Quorvat file\n"), std::string::npos)
            << rel << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
    EXPECT_NE(r.out.find("plugin \"App1.qla\""), std::string::npos);
    EXPECT_EQ(r.out.find("NOTES"), std::string::npos);

    for (const auto &[rel, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"symbols/cut.qls", "QuorvatSym"}, {"plugins/empty.qla", ""}, {"plugins/Half.qla", "QuorvatPlugin" + std::string(40, 'x')}}) {
        WriteRaw(dir + "/" + rel, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        ToolResult bad = RunTool({"export", "-p", dir});
        EXPECT_EQ(bad.status, 1) << rel;
        EXPECT_NE(bad.err.find(rel + ": left out, not a readable"), std::string::npos) << bad.err;
        unlink((dir + "/" + rel).c_str());
    }
    rmdir((dir + "/symbols/old").c_str());
    RemoveTree(dir);
}

TEST(SetupText, GeneratedInstallationOf200PluginsAnd300SymbolsSurvivesByteForByte) {
    std::string in = TempDir(), out = TempDir();
    MakeGeneratedInstallation(in, 200, 300);
    std::string text = OutputDir() + "/generated.txt";
    ToolResult e = RunTool({"export", "-p", in, "-o", text});
    ASSERT_EQ(e.status, 0) << e.err;
    ToolResult i = RunTool({"import", "-p", out, text});
    ASSERT_EQ(i.status, 0) << i.err.substr(0, 2000);
    ASSERT_EQ(Listing(out + "/plugins").size(), 200u);
    ASSERT_EQ(Listing(out + "/symbols").size(), 301u) << "300 symbol files and the examples file";
    ExpectSameFiles(in, out);
    RemoveTree(in);
    RemoveTree(out);
}

// A plain import names what it keeps that the text lacks; --replace removes those files in the
// same transaction as the writes, so a write that fails removes nothing either. What is no
// Quorvat file at all is kept and named by both.
TEST(SetupText, ImportKeepsAndNamesOrWithReplaceRemovesWhatTheTextLacks) {
    std::string dir = TempDir(), full = OutputDir() + "/replace-full.txt", part = OutputDir() + "/replace-part.txt";
    MakeGeneratedInstallation(dir, 3, 2);
    ASSERT_EQ(RunTool({"export", "-p", dir, "-o", full}).status, 0);
    std::vector<uint8_t> raw = ReadRaw(full);
    std::string text(raw.begin(), raw.end());
    size_t cut = text.find("\nplugin \"App1.qla\"");
    size_t end = text.find("\nend\n", cut + 1) + 5;
    ASSERT_NE(cut, std::string::npos);
    std::string less = text.substr(0, cut) + text.substr(end);
    WriteRaw(part, std::vector<uint8_t>(less.begin(), less.end()));
    std::string note = "mine\n";
    WriteRaw(dir + "/plugins/NOTES", std::vector<uint8_t>(note.begin(), note.end()));

    ToolResult kept = RunTool({"import", "-p", dir, part});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, "quorvat-tool import: kept plugins/App1.qla, which the text does not hold (--replace removes it)\n"
                        "quorvat-tool import: kept plugins/NOTES, not a Quorvat file\n");
    EXPECT_TRUE(Exists(dir + "/plugins/App1.qla"));

    // A directory where the text puts a new file fails the transaction: App1.qla stays.
    std::string extra = less + "\nsymbol \"blocked.qls\"\n  name \"blocked\"\nend\n";
    std::string blocked = OutputDir() + "/replace-blocked.txt";
    WriteRaw(blocked, std::vector<uint8_t>(extra.begin(), extra.end()));
    mkdir((dir + "/symbols/blocked.qls").c_str(), 0755);
    EXPECT_EQ(RunTool({"import", "-p", dir, "--replace", blocked}).status, 1);
    EXPECT_TRUE(Exists(dir + "/plugins/App1.qla")) << "removed although the import failed";
    rmdir((dir + "/symbols/blocked.qls").c_str());

    ToolResult replaced = RunTool({"import", "--replace", "-p", dir, part});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "quorvat-tool import: removed plugins/App1.qla, which the text does not hold\n"
                            "quorvat-tool import: kept plugins/NOTES, not a Quorvat file\n");
    EXPECT_FALSE(Exists(dir + "/plugins/App1.qla"));
    ToolResult again = RunTool({"export", "-p", dir});
    EXPECT_EQ(again.out, less) << "the installation is exactly the text";
    RemoveTree(dir);
}

TEST(SetupText, ThreeFaultsAreAllReportedWithTheirLinesAndNothingIsWritten) {
    const std::string text =
        "QuorvatSetup 1\n"                  // 1
        "symbol \"up.qls\"\n"               // 2
        "  name \"up\"\n"                   // 3
        "  npoints 64\n"                    // 4: too many points
        "end\n"                             // 5
        "plugin \"Ed.qla\"\n"               // 6
        "  classname \"Ed.Ed\"\n"           // 7
        "  action \"Save\"\n"               // 8
        "    command Typing\n"              // 9: no such command type
        "      text \"\\q\"\n"              // 10: unknown escape
        "    end\n"                         // 11
        "  end\n"                           // 12
        "end\n";                            // 13
    std::string file = OutputDir() + "/faulty.txt";
    WriteRaw(file, std::vector<uint8_t>(text.begin(), text.end()));
    std::string dir = OutputDir() + "/never-written";
    ToolResult r = RunTool({"import", "-p", dir, file});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(file + ":4: 64 is out of range (0 to 63)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(file + ":9: unknown command type 'Typing'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(file + ":10: unknown escape"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
    EXPECT_FALSE(Exists(dir));
}

// One fault per row, each inside an otherwise sound text: the line it is reported on and the words.
TEST(SetupText, EachKindOfFaultIsNamedOnItsLine) {
    struct Row {
        const char *body;  // lines after the header line
        int line;
        const char *message;
    };
    const Row rows[] = {
        {"symbol \"a.qls\"\n  name \"abc\n", 3, "text without its closing quote"},
        {"symbol \"a.qls\"\n  name \"0123456789012345678901234567890123\"\nend\n", 3, "text longer than 31 bytes"},
        {"symbol \"a.qls\"\n  name \"a\\x00b\"\nend\n", 3, "a zero byte cannot stand"},
        {"symbol \"a/b.qls\"\nend\n", 2, "is not a plain file name"},
        {"symbol \"a.qls\"\n  name \"a\"\nend\nsymbol \"a.qls\"\nend\n", 5, "symbols/a.qls is given twice"},
        {"symbol \"a.qls\"\n  icon XX\nend\n", 3, "an icon row is 32 characters"},
        {"symbol \"a.qls\"\n  colour 3\nend\n", 3, "unknown line 'colour' in a symbol"},
        {"options \"default.user\"\n  button three\nend\n", 3, "'three' is not a number"},
        {"end\n", 2, "'end' without a block to close"},
        {"plugin \"p.qla\"\n  action \"x\"\n", 3, "block opened here has no 'end'"},
        {"widget \"w\"\n", 2, "expected 'symbol', 'plugin' or 'options'"},
        // Values held to what the program uses, as quorvat-tool options holds them.
        {"options \"default.user\"\n  button 9\nend\n", 3, "9 is out of range (1 to 5)"},
        {"options \"default.user\"\n  tolerance 7\nend\n", 3, "7 is out of range (2 to 4)"},
        {"options \"default.user\"\n  splash 2\nend\n", 3, "2 is out of range (0 to 1)"},
        {"plugin \"p.qla\"\n  action \"x\"\n    command HotKey\n      nkeys 2\n      key 0 46 4\n      key 1 300 0\n"
         "    end\n  end\nend\n", 7, "key 1 has the key code 300, not one of 8 to 255"},
        {"plugin \"p.qla\"\n  action \"x\"\n    command HotKey\n      nkeys 1\n    end\n  end\nend\n", 4,
         "key 0 has the key code 0, not one of 8 to 255"},
        {"symbol \"up.qls\"\n  name \"down\"\nend\n", 2, "symbols/up.qls holds the symbol \"down\", which is saved to and removed from down.qls"},
        {"symbol \"up.qls\"\nend\n", 2, "the symbol has no name"},
        {"plugin \"a.qla\"\n  classname \"X.x\"\nend\nplugin \"b.qla\"\n  classname \"X.x\"\nend\n", 5,
         "the class \"X.x\" is already held by plugins/a.qla, so this plugin is never found"},
        {"plugin \"a.qla\"\n  classname \"a/b\"\nend\n", 2, "the class name \"a/b\" is not a plain file name"},
    };
    for (const Row &row : rows) {
        std::vector<SetupFile> files;
        std::vector<SetupError> errors;
        ParseSetupText(std::string("QuorvatSetup 1\n") + row.body, &files, &errors);
        ASSERT_FALSE(errors.empty()) << row.body;
        EXPECT_EQ(errors[0].line, row.line) << row.body;
        EXPECT_NE(errors[0].message.find(row.message), std::string::npos) << errors[0].message;
    }
    std::vector<SetupFile> files;
    std::vector<SetupError> errors;
    ParseSetupText("symbol \"a.qls\"\nend\n", &files, &errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].line, 1);
}

TEST(SetupText, KeyStrokesCarryTheirReadableFormAndCommandTypesTheirNames) {
    QuorvatPlugin p{};
    std::strcpy(p.classname, "XTerm.xterm");
    QuorvatAction a{};
    QuorvatCmd c{};
    c.type = CmdHotKey;
    c.nkeys = 1;
    c.keycode[0] = 54, c.keystate[0] = 4 | 1;
    a.ncmds = 1, a.cmds[0] = &c;
    p.nactions = 1, p.actions[0] = &a;
    std::string text;
    AppendPluginText(&text, "XTerm.xterm.qla", &p);
    EXPECT_NE(text.find("command HotKey\n"), std::string::npos) << text;
    EXPECT_NE(text.find("key 0 54 5  # Control-Shift-c\n"), std::string::npos) << text;
    // With its text the hot key names its keys itself: no US keyboard's name beside the codes.
    c.text = const_cast<XChar *>("Control-Shift-c");
    text.clear();
    AppendPluginText(&text, "XTerm.xterm.qla", &p);
    EXPECT_NE(text.find("text \"Control-Shift-c\"\n      checked 0\n      nkeys 1\n      key 0 54 5\n"), std::string::npos) << text;
}

}  // namespace
