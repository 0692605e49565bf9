// Plugin files against fixtures built from the byte tables (header reads, lazy action reads and
// their failures, the writer's layout) and the registry's order, lookup, creation and deletion.
#include <gtest/gtest.h>

#include "core/strutil.h"
#include "store/plugin_file.h"
#include "store_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Header 0..12; plugin record from 13: appname 0, classname 64, spare3 128, spare4 132,
// spare1 136, spare2 137, chars 138, nactions 650, action references 652.
Blob PluginFixture(const char *appname, const char *classname, uint8_t nactions) {
    Blob f(1177);
    f.Text(0, "QuorvatPlugin");
    f.Text(13, appname);
    f.Text(13 + 64, classname);
    f.U32(13 + 128, 0xfffffffe);
    f.U8(13 + 136, 9);
    f.Text(13 + 138 + 64 * 7, "chars8");
    f.U8(13 + 650, nactions);
    f.U32(13 + 652, 0xdeadbeef);
    return f;
}

// Action record: symbol 0 (name 0, npoints 32, x 34, y 162, icon 292, spare 420, signature 424),
// name 428, spare 492, ncmds 496, command references 500.
Blob ActionFixture(const char *name, uint32_t ncmds) {
    Blob a(1012);
    a.Text(0, "sym");
    a.U8(32, 2);
    a.U16(34 + 2, 16), a.U16(34 + 4, 264), a.U16(162 + 2, 40), a.U16(162 + 4, 40);
    a.U32(292 + 4 * 3, 0x00ff00ffu);
    a.U32(424, 0xdeadbeef);
    a.Text(428, name);
    a.U32(496, ncmds);
    return a;
}

// Command record: type 0, nkeys 1, keycode 2, keystate 18, buttons 34, flag 40, checked 41,
// spare 44, ntext 48, text reference 52; then the text bytes.
Blob CmdFixture(uint8_t type, const char *text, uint32_t ntext) {
    Blob c(56);
    c.U8(0, type);
    c.U8(1, 2);
    c.U16(2, 38), c.U16(4, 56), c.U16(18, 4), c.U16(20, 12);
    c.U8(34 + 5, 6), c.U8(40, 1), c.U8(41, 1);
    c.U32(44, 0xcafef00d);
    c.U32(48, ntext);
    c.U32(52, 0xdeadbeef);
    for (const char *t = text; *t; ++t) c.b.push_back(uint8_t(*t));
    return c;
}

class PluginFileTest : public StoreTest {
protected:
    void Put(const std::string &name, const Blob &b) { WriteRaw(Path("plugins", name), b.b); }
    std::vector<std::string> Classes() {
        std::vector<std::string> out;
        for (QuorvatPluginList *l = allPlugins; l->plugin; l = l->next) out.push_back(l->plugin->classname);
        return out;
    }
};

TEST_F(PluginFileTest, HeaderAtStartUpAndActionsOnFirstUse) {
    Blob f = PluginFixture("Editor", "Ed.Ed", 2);
    f.Append(ActionFixture("Save", 2));
    f.Append(CmdFixture(0, "abc", 3));
    f.Append(CmdFixture(9, "", 0));
    f.Append(ActionFixture("Quit", 0));
    f.Text(f.b.size() - 1, "x");  // the last byte of the file, then junk after it
    f.b.resize(f.b.size() + 100, 0xee);
    Put("anything.bin", f);

    ASSERT_EQ(LoadPlugins(), 1);
    EXPECT_EQ(allPlugins->loaded, 0);
    EXPECT_STREQ(allPlugins->plugin->appname, "Editor");
    EXPECT_EQ(allPlugins->plugin->spare3, -2);
    EXPECT_STREQ(allPlugins->plugin->chars[7], "chars8");

    QuorvatPlugin *p = FindPlugin("Ed.Ed");
    ASSERT_EQ(p, allPlugins->plugin);
    EXPECT_EQ(allPlugins->loaded, 1);
    ASSERT_EQ(p->nactions, 2);
    QuorvatAction *a = p->actions[0];
    EXPECT_STREQ(a->name, "Save");
    EXPECT_STREQ(a->sym.name, "sym");
    EXPECT_EQ(a->sym.x[2], 264);
    EXPECT_EQ(a->sym.icon[3], 0x00ff00ffu);
    EXPECT_EQ(a->sym.signature, nullptr);
    ASSERT_EQ(a->ncmds, 2u);
    EXPECT_EQ(a->cmds[0]->keycode[1], 56);
    EXPECT_EQ(a->cmds[0]->keystate[1], 12);
    EXPECT_EQ(a->cmds[0]->buttons[5], 6);
    EXPECT_EQ(a->cmds[0]->spare, int32_t(0xcafef00d));
    EXPECT_STREQ(a->cmds[0]->text, "abc");
    EXPECT_EQ(a->cmds[1]->type, 9) << "an unknown type is kept";
    EXPECT_EQ(a->cmds[1]->text, nullptr);
    EXPECT_STREQ(p->actions[1]->name, "Quit");
}

TEST_F(PluginFileTest, FaultyActionsLeaveOnlyCompleteActionsAndAMessage) {
    struct Row { const char *what; std::vector<Blob> parts; int nactions; const char *message; };
    Blob big = PluginFixture("Big", "Big", 200);
    for (int i = 0; i < 130; ++i) big.Append(ActionFixture("a", 0));
    std::vector<Row> rows = {
        {"no actions", {PluginFixture("P", "P", 0)}, 0, ""},
        {"count without data", {PluginFixture("P", "P", 2)}, 0, "Error reading Plugin Actions\n"},
        {"second action cut", {PluginFixture("P", "P", 2), ActionFixture("a", 0), Blob(500)}, 1, "Error reading Plugin Actions\n"},
        {"command record cut", {PluginFixture("P", "P", 1), ActionFixture("a", 2), CmdFixture(4, "", 0), Blob(30)}, 0, "Error reading Plugin Command\n"},
        {"text beyond the file", {PluginFixture("P", "P", 2), ActionFixture("a", 0), ActionFixture("b", 1), CmdFixture(2, "xy", 1000)}, 1, "Error reading plugin command text\n"},
        {"huge text length", {PluginFixture("P", "P", 1), ActionFixture("a", 1), CmdFixture(2, "xy", 0xffffffffu)}, 0, "Error reading plugin command text\n"},
        {"too many commands", {PluginFixture("P", "P", 1), ActionFixture("a", 129)}, 0, "Error reading Plugin Actions\n"},
        {"too many actions", {big}, 128, ""},
    };
    for (const Row &row : rows) {
        Blob f(0);
        for (const Blob &part : row.parts) f.Append(part);
        Put("p", f);
        ASSERT_EQ(LoadPlugins(), 1) << row.what << ": the header alone lists the plugin";
        CaptureStdout();
        QuorvatPlugin *p = FindPlugin(allPlugins->plugin->classname);
        EXPECT_EQ(GetCapturedStdout(), row.message) << row.what;
        ASSERT_NE(p, nullptr) << row.what;
        EXPECT_EQ(allPlugins->loaded, 1) << row.what;
        ASSERT_EQ(p->nactions, row.nactions) << row.what;
        for (int i = 0; i < p->nactions; ++i) ASSERT_NE(p->actions[i], nullptr) << row.what;
        CaptureStdout();
        FindPlugin(p->classname);
        EXPECT_EQ(GetCapturedStdout(), "") << row.what << ": a failed read is not retried";
    }
}

TEST_F(PluginFileTest, WriterLaysOutRecordsAndTexts) {
    QuorvatPlugin *p = new QuorvatPlugin{};
    FieldCopy(p->appname, "Shown");
    FieldCopy(p->classname, "Cls.Cls");
    p->spare4 = 77;
    p->nactions = 1;
    QuorvatAction *a = p->actions[0] = new QuorvatAction{};
    FieldCopy(a->name, "act");
    a->sym.npoints = 1;
    a->sym.x[1] = 200;
    a->ncmds = 2;
    a->cmds[0] = new QuorvatCmd{};
    a->cmds[0]->type = 2;
    a->cmds[0]->text = StrDup("abc");
    a->cmds[0]->ntext = 99;  // stale: the writer follows the text
    a->cmds[1] = new QuorvatCmd{};
    a->cmds[1]->type = 4;
    a->cmds[1]->keycode[7] = 0x1234;
    ASSERT_EQ(UnLoadPlugin(p, "Cls.Cls"), p);
    EXPECT_EQ(a->cmds[0]->ntext, 3u);

    Blob f(0);
    f.b = ReadRaw(Path("plugins", "Cls.Cls.qla"));
    ASSERT_EQ(f.b.size(), 1177u + 1012 + 56 + 3 + 56);
    EXPECT_EQ(std::string(f.b.begin(), f.b.begin() + 13), "QuorvatPlugin");
    EXPECT_STREQ(reinterpret_cast<char *>(&f.b[13]), "Shown");
    EXPECT_STREQ(reinterpret_cast<char *>(&f.b[13 + 64]), "Cls.Cls");
    EXPECT_EQ(f.Get32(13 + 132), 77u);
    EXPECT_EQ(f.b[13 + 650], 1);
    EXPECT_EQ(f.Get16(1177 + 34 + 2), 200);
    EXPECT_STREQ(reinterpret_cast<char *>(&f.b[1177 + 428]), "act");
    EXPECT_EQ(f.Get32(1177 + 496), 2u);
    const size_t c0 = 1177 + 1012, c1 = c0 + 56 + 3;
    EXPECT_EQ(f.b[c0], 2);
    EXPECT_EQ(f.Get32(c0 + 48), 3u);
    EXPECT_EQ(std::string(f.b.begin() + c0 + 56, f.b.begin() + c1), "abc") << "no terminator on disk";
    EXPECT_EQ(f.b[c1], 4);
    EXPECT_EQ(f.Get16(c1 + 2 + 14), 0x1234);
    EXPECT_EQ(f.Get32(c1 + 48), 0u);

    LoadPlugins();
    QuorvatPlugin *back = FindPlugin("Cls.Cls");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->actions[0]->cmds[0]->text, "abc");
    EXPECT_EQ(back->actions[0]->cmds[1]->text, nullptr);
}

TEST_F(PluginFileTest, RegistryKeepsListingOrderAndFindsTheFirstOfAClass) {
    Put("one", PluginFixture("A1", "A", 0));
    Put("two", PluginFixture("B", "B", 0));
    Put("three", PluginFixture("A2", "A", 0));
    Put("short", Blob(1176));
    ASSERT_EQ(mkfifo(Path("plugins", "pipe").c_str(), 0600), 0);  // must not block start-up
    ASSERT_EQ(LoadPlugins(), 3);
    std::vector<std::string> expected;
    std::string firstA;
    for (const std::string &n : Listing(root + "/plugins")) {
        if (n == "short" || n == "pipe") continue;
        expected.push_back(n == "two" ? "B" : "A");
        if (firstA.empty() && n != "two") firstA = n == "one" ? "A1" : "A2";
    }
    EXPECT_EQ(Classes(), expected);
    EXPECT_STREQ(FindPlugin("A")->appname, firstA.c_str());
    EXPECT_EQ(FindPlugin("a"), nullptr) << "class names are case-sensitive";
}

TEST_F(PluginFileTest, CreationGoesFirstAndWritesAtOnceButNeverForAnExistingClass) {
    Put("held", PluginFixture("Old", "Old.Old", 0));
    LoadPlugins();
    QuorvatPlugin *p = CreatePlugin("New App", "New.New");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(allPlugins->plugin, p);
    EXPECT_EQ(allPlugins->loaded, 1);
    std::vector<uint8_t> file = ReadRaw(Path("plugins", "New.New.qla"));
    ASSERT_EQ(file.size(), 1177u);
    EXPECT_STREQ(reinterpret_cast<char *>(&file[13]), "New App");

    QuorvatPlugin *old = FindPlugin("Old.Old");
    EXPECT_EQ(CreatePlugin("Other name", "Old.Old"), old);
    EXPECT_STREQ(old->appname, "Old");
    EXPECT_FALSE(Exists(Path("plugins", "Old.Old.qla")));
}

TEST_F(PluginFileTest, DefaultPluginIsFoundOrCreated) {
    Put("mine", PluginFixture("My default", "Default", 0));
    LoadPlugins();
    EXPECT_STREQ(GetDefaultPlugin()->appname, "My default");
    EXPECT_EQ(DefaultPlugin, allPlugins->plugin);
    EXPECT_FALSE(Exists(Path("plugins", "Default.qla")));

    unlink(Path("plugins", "mine").c_str());
    Put("other", PluginFixture("X", "X.X", 0));
    LoadPlugins();
    QuorvatPlugin *d = GetDefaultPlugin();
    EXPECT_EQ(d, DefaultPlugin);
    EXPECT_EQ(allPlugins->plugin, d);
    EXPECT_STREQ(d->appname, "Default");
    EXPECT_EQ(ReadRaw(Path("plugins", "Default.qla")).size(), 1177u);
}

TEST_F(PluginFileTest, DeletionUnlinksTheFileAndTheNode) {
    LoadPlugins();
    CreatePlugin("A", "A.A");
    QuorvatPlugin *b = CreatePlugin("B", "B.B");
    EXPECT_EQ(DeletePlugin(b, b->classname), 1);
    EXPECT_FALSE(Exists(Path("plugins", "B.B.qla")));
    EXPECT_EQ(Classes(), std::vector<std::string>{"A.A"});

    CaptureStderr();
    EXPECT_EQ(DeletePlugin(b, b->classname), 0);
    EXPECT_EQ(GetCapturedStderr(), "Delete Plugin: No such file or directory\n");
    EXPECT_EQ(Classes(), std::vector<std::string>{"A.A"});
}

TEST_F(PluginFileTest, ForeignClassNamesStayInsideTheDirectory) {
    LoadPlugins();
    std::string longName(80, 'L');
    CreatePlugin("n", longName.c_str());
    EXPECT_TRUE(Exists(Path("plugins", std::string(63, 'L') + ".qla")));
    EXPECT_NE(FindPlugin(longName.c_str()), nullptr) << "a cut class still finds its plugin";
    for (const char *cls : {"../../x.X", "a/b.Foo", ".qvtmp-x"}) {
        CaptureStderr();
        QuorvatPlugin *p = CreatePlugin("n", cls);
        EXPECT_EQ(GetCapturedStderr(), "Save Plugin: Invalid argument\n") << cls;
        ASSERT_NE(p, nullptr) << "the plugin is kept for this run, only its file is refused";
        CaptureStderr();
        EXPECT_EQ(DeletePlugin(p, p->classname), 0) << cls;
        EXPECT_EQ(GetCapturedStderr(), "Delete Plugin: No such file or directory\n") << cls;
    }
    EXPECT_EQ(Listing(root).size(), 3u);
    EXPECT_EQ(Listing(Path("plugins", "")).size(), 1u);
    EXPECT_EQ(LoadPlugins(), 1);
}

TEST_F(PluginFileTest, MissingDirectoryLeavesOnlyTheDefaultPlugin) {
    rmdir((root + "/plugins").c_str());
    EXPECT_EQ(LoadPlugins(), 0);
    CaptureStderr();
    QuorvatPlugin *d = GetDefaultPlugin();
    EXPECT_EQ(GetCapturedStderr(), "Save Plugin: No such file or directory\n");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Classes(), std::vector<std::string>{"Default"});
    mkdir((root + "/plugins").c_str(), 0755);
}

}  // namespace
