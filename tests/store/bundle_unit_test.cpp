// The bundled installation directory (imported at build time from share/quorvat/bundle.txt), read through the store as the program reads
// it: starter symbols that are each recognised as themselves, a Default plugin whose actions leave
// the user's applications alone, the four help pages and the splash chime.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/examples.h"
#include "core/match.h"
#include "core/recognise.h"
#include "core/signature.h"
#include "core/state.h"
#include "core/strutil.h"
#include "store/examples_file.h"
#include "store/plugin_file.h"
#include "store/setup_text.h"
#include "store/symbol_file.h"
#include "store_fixture.h"
#include "widgets/icon.h"

namespace {

const std::string kBundle = QUORVAT_BUNDLE_DIR;

std::vector<QuorvatSymbol *> Library() {
    std::vector<QuorvatSymbol *> syms;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) syms.push_back(l->sym);
    return syms;
}

// The stroke a user draws when tracing the symbol at twice its canvas size somewhere on the
// screen: the press point, then a motion point every 5 pixels along each segment.
std::string DrawnSignature(const QuorvatSymbol *sym) {
    std::vector<int16_t> xs, ys;
    auto at = [](uint16_t v, int offset) { return double(offset + 2 * v); };
    xs.push_back(int16_t(at(sym->x[1], 300)));
    ys.push_back(int16_t(at(sym->y[1], 100)));
    for (int i = 2; i <= sym->npoints; ++i) {
        double x0 = at(sym->x[i - 1], 300), y0 = at(sym->y[i - 1], 100);
        double x1 = at(sym->x[i], 300), y1 = at(sym->y[i], 100);
        int steps = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / 5));
        for (int k = 1; k <= steps; ++k) {
            xs.push_back(int16_t(std::lround(x0 + (x1 - x0) * k / steps)));
            ys.push_back(int16_t(std::lround(y0 + (y1 - y0) * k / steps)));
        }
    }
    std::vector<XChar> sig(kSignatureSize);
    StrokeSignature(sig.data(), int(xs.size()), xs.data(), ys.data());
    return sig.data();
}

class Bundle : public ::testing::Test {
protected:
    void SetUp() override { QuorvatPath = kBundle; }
};

TEST_F(Bundle, EverySymbolFileLoadsOnTheGridWithItsIconDrawnFromItsVector) {
    std::vector<std::string> files = Listing(kBundle + "/symbols");
    std::erase(files, std::string(kExamplesFileName));
    ASSERT_GE(LoadSymbols(), 10);
    std::vector<QuorvatSymbol *> syms = Library();
    ASSERT_EQ(syms.size(), files.size()) << "every file of symbols/ but the examples is a symbol";
    std::set<std::string> names;
    for (QuorvatSymbol *s : syms) {
        SCOPED_TRACE(s->name);
        EXPECT_TRUE(names.insert(s->name).second) << "names are unique";
        EXPECT_TRUE(Exists(kBundle + "/symbols/" + s->name + ".qls")) << "the file is named after the symbol";
        ASSERT_GE(s->npoints, 2);
        for (int i = 1; i <= s->npoints; ++i) {
            EXPECT_TRUE(s->x[i] >= 16 && s->x[i] <= 264 && s->x[i] % 8 == 0) << "x of point " << i;
            EXPECT_TRUE(s->y[i] >= 16 && s->y[i] <= 264 && s->y[i] % 8 == 0) << "y of point " << i;
        }
        QuorvatSymbol derived = *s;
        VectorToBitmap(&derived);
        EXPECT_EQ(std::memcmp(derived.icon, s->icon, sizeof s->icon), 0) << "the icon is the rasterised vector";
    }
}

TEST_F(Bundle, EachSymbolIsRecognisedAsItselfAndAsNoOther) {
    ASSERT_GT(LoadSymbols(), 0);
    std::vector<QuorvatSymbol *> syms = Library();
    for (QuorvatSymbol *s : syms) {
        SCOPED_TRACE(s->name);
        std::string own = SymbolSignature(s);
        std::string drawn = DrawnSignature(s);
        EXPECT_FALSE(own.empty());
        EXPECT_TRUE(SymbolMatch(s, drawn.c_str())) << "traced on the screen: " << drawn << ", symbol: " << own;
        for (QuorvatSymbol *other : syms) {
            if (other == s) continue;
            EXPECT_NE(own, SymbolSignature(other)) << other->name;
            EXPECT_FALSE(SymbolMatch(other, own.c_str())) << "its exact shape also gives " << other->name;
            EXPECT_FALSE(SymbolMatch(other, drawn.c_str())) << "traced, it also gives " << other->name;
        }
    }
}

// Other people's hands: every symbol carries at least five drawn examples, and at High each of
// them, drawn again, is its own symbol among all the bundled ones (the straight strokes too).
TEST_F(Bundle, EverySymbolCarriesFiveExamplesThatHighTellsApart) {
    ASSERT_GT(LoadSymbols(), 0);
    QuorvatPlugin pin{};
    std::vector<QuorvatAction> actions(Library().size());
    for (size_t i = 0; i < actions.size(); ++i) {
        actions[i].sym = *Library()[i];
        FieldCopy(actions[i].name, actions[i].sym.name);
        pin.actions[pin.nactions++] = &actions[i];
    }
    for (const QuorvatAction &a : actions) {
        SCOPED_TRACE(a.name);
        const std::vector<StrokeExample> &examples = SymbolExamples(a.sym.name);
        EXPECT_GE(examples.size(), 5u);
        for (const StrokeExample &e : examples) {
            QuorvatAction *got = RecogniseStroke(&pin, int(e.x.size()), e.x.data(), e.y.data(), kToleranceHigh);
            EXPECT_EQ(got, &a) << (got ? got->name : "no match");
        }
    }
}

// Every action stands on a library symbol and is what drawing that symbol runs; hot keys carry
// their readable form; nothing types text or menu letters into an application.
void ExpectSoundActions(QuorvatPlugin *pin) {
    for (int i = 0; i < pin->nactions; ++i) {
        QuorvatAction *a = pin->actions[i];
        SCOPED_TRACE(std::string(pin->classname) + ": " + a->name);
        EXPECT_GT(StrLength(a->name), 0u);
        ASSERT_GE(a->ncmds, 1u);
        for (uint32_t j = 0; j < a->ncmds; ++j) {
            const QuorvatCmd *c = a->cmds[j];
            ASSERT_NE(c->text, nullptr);
            EXPECT_TRUE(c->type == CmdRun || c->type == CmdHotKey) << int(c->type);
            if (c->type == CmdHotKey) {
                ASSERT_EQ(c->nkeys, 1);
                EXPECT_EQ(SetupKeyComment(c->keycode[0], c->keystate[0]), c->text) << "shown as it is sent";
            }
        }
        QuorvatSymbol *lib = nullptr;
        for (QuorvatSymbol *s : Library())
            if (StrCmp(s->name, a->sym.name) == 0) lib = s;
        ASSERT_NE(lib, nullptr) << "the action's symbol is in the library";
        EXPECT_EQ(a->sym.npoints, lib->npoints);
        EXPECT_EQ(std::memcmp(a->sym.x, lib->x, sizeof lib->x), 0);
        EXPECT_EQ(std::memcmp(a->sym.y, lib->y, sizeof lib->y), 0);
        EXPECT_EQ(std::memcmp(a->sym.icon, lib->icon, sizeof lib->icon), 0);
        EXPECT_EQ(FirstMatchingAction(pin, DrawnSignature(&a->sym).c_str()), a) << "drawing it runs this action";
    }
}

// A stock xterm turns Control-Shift-c into ^C and Control-d only ends an idle shell; the terminal
// x-terminal-emulator starts is UXTerm. Closing is asked of the window, wherever it runs.
TEST_F(Bundle, TheTerminalPluginsHoldOnlyWhatAStockXtermDoesAndClosingIsAWindowCommand) {
    ASSERT_GT(LoadPlugins(), 0);
    auto commandOf = [](const char *cls, const char *action) -> const QuorvatCmd * {
        QuorvatPlugin *pin = FindPlugin(cls);
        for (int i = 0; pin && i < pin->nactions; ++i)
            if (std::string(pin->actions[i]->name) == action) return pin->actions[i]->cmds[0];
        return nullptr;
    };
    struct Row {
        const char *cls, *action;
        QuorvatCmdType type;
        const char *text;
    };
    const Row rows[] = {
        {"XTerm.xterm", "Paste", CmdHotKey, "Shift-Insert"},   {"XTerm.xterm", "New Window", CmdRun, "xterm"},
        {"XTerm.xterm", "Close", CmdRun, "system:close"},      {"UXTerm.xterm", "Paste", CmdHotKey, "Shift-Insert"},
        {"UXTerm.xterm", "New Window", CmdRun, "uxterm"},      {"UXTerm.xterm", "Close", CmdRun, "system:close"},
        {"Default", "Close Window", CmdRun, "system:close"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.cls) + " " + r.action);
        const QuorvatCmd *c = commandOf(r.cls, r.action);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->type, r.type);
        EXPECT_STREQ(c->text, r.text);
    }
    EXPECT_EQ(commandOf("XTerm.xterm", "Copy"), nullptr);
    EXPECT_EQ(commandOf("UXTerm.xterm", "Copy"), nullptr);
}

TEST_F(Bundle, EachPluginHoldsItsApplicationsActionsOnLibrarySymbols) {
    ASSERT_GT(LoadSymbols(), 0);
    const std::map<std::string, std::vector<std::string>> want = {
        {"Default", {"Show Quorvat", "Terminal", "Close Window"}},
        {"XTerm.xterm", {"Paste", "New Window", "Close"}},
        {"UXTerm.xterm", {"Paste", "New Window", "Close"}},
        {"Gnome-terminal.gnome-terminal", {"Copy", "Paste", "New Window", "Close"}},
        {"firefox.Navigator", {"Back", "Forward", "Reload", "New Tab", "Close Tab", "Top", "Bottom"}},
        {"firefox-esr.Navigator", {"Back", "Forward", "Reload", "New Tab", "Close Tab", "Top", "Bottom"}},
        {"Chromium.chromium", {"Back", "Forward", "Reload", "New Tab", "Close Tab", "Top", "Bottom"}},
    };
    EXPECT_EQ(LoadPlugins(), int(want.size()));
    std::vector<uint8_t> page = ReadRaw(kBundle + "/help/index.html");
    std::string help(page.begin(), page.end());
    for (const auto &[cls, actions] : want) {
        SCOPED_TRACE(cls);
        EXPECT_TRUE(Exists(kBundle + "/plugins/" + cls + ".qla")) << "each plugin's file is named after its class";
        QuorvatPlugin *pin = FindPlugin(cls.c_str());
        ASSERT_NE(pin, nullptr);
        std::vector<std::string> names;
        for (int i = 0; i < pin->nactions; ++i) names.push_back(pin->actions[i]->name);
        EXPECT_EQ(names, actions);
        ExpectSoundActions(pin);
        EXPECT_NE(help.find(pin->appname), std::string::npos) << "listed in the help index";
        for (const std::string &action : actions) EXPECT_NE(help.find("<td>" + action + "</td>"), std::string::npos) << action;
    }
    QuorvatPlugin *def = FindPlugin(defaultPluginClassname);
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->actions[0]->cmds[0]->text, "system:showquorvat") << "the main window comes back everywhere";
}

TEST_F(Bundle, NoOptionsFileSoTheDefaultsApply) {
    EXPECT_TRUE(Exists(kBundle + "/options")) << "the program never creates the directory";
    EXPECT_FALSE(Exists(kBundle + "/options/default.user"));
}

TEST_F(Bundle, TheFourHelpPagesExistAndTheirLinksResolve) {
    const std::regex href("href=\"([^\"]*)\"");
    for (const char *page : {"index.html", "symbol_editor.html", "action_editor.html", "preferences.html"}) {
        SCOPED_TRACE(page);
        std::vector<uint8_t> bytes = ReadRaw(kBundle + "/help/" + page);
        std::string text(bytes.begin(), bytes.end());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(text.find("</html>"), std::string::npos);
        for (std::sregex_iterator m(text.begin(), text.end(), href), end; m != end; ++m)
            EXPECT_TRUE(Exists(kBundle + "/help/" + (*m)[1].str())) << (*m)[1].str();
    }
}

TEST_F(Bundle, TheSplashChimeIsAShortQuietPcmSound) {
    Blob wav(0);
    wav.b = ReadRaw(kBundle + "/TheQuorvatSound.wav");
    ASSERT_GE(wav.b.size(), 44u);
    ASSERT_EQ(std::string(wav.b.begin(), wav.b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(wav.b.begin() + 8, wav.b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav.Get16(20), 1) << "PCM";
    uint16_t channels = wav.Get16(22), bits = wav.Get16(34);
    uint32_t rate = wav.Get32(24), data = wav.Get32(40);
    ASSERT_EQ(bits, 16);
    ASSERT_EQ(wav.b.size(), 44u + data);
    double seconds = double(data) / (rate * channels * 2);
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 1.0);
    int peak = 0;
    for (size_t off = 44; off + 1 < wav.b.size(); off += 2) peak = std::max(peak, std::abs(int(int16_t(wav.Get16(off)))));
    EXPECT_GT(peak, 1000) << "audible";
    EXPECT_LT(peak, 32767 / 3) << "quiet";
}

}  // namespace
