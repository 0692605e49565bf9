// The symbol editor on a private server, driven through XTest on its real buttons, canvas,
// name field and name list: the three steps with Next, Prev, Finish, Restart and Clear, saving
// to the file and the library (checked at the bytes of the symbol file format), a refused name,
// and editing and deleting through the chooser and the confirmation dialog.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/examples.h"
#include "core/state.h"
#include "runtime/base_display.h"
#include "exec/launch.h"
#include "store/examples_file.h"
#include "store/options_file.h"
#include "store/symbol_file.h"
#include "../exec/recorder.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/xserver.h"
#include "ui/symbol/canvas.h"
#include "ui/symbol/symbol_display.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/button.h"
#include "widgets/dialog.h"
#include "widgets/message_dialog.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"
#include "widgets/textfield.h"
#include "widgets/textlist.h"
#include "../widgets/widget_events.h"

namespace {

// Offsets of the symbol file format.
constexpr size_t kFileSize = 441, kName = 13, kNpoints = 45, kX = 47, kY = 175, kIcon = 305, kSpare = 433;

std::string installDir;

std::string SymbolPath(const std::string &name) { return installDir + "/symbols/" + name + ".qls"; }

std::vector<uint8_t> ReadFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

uint16_t U16(const std::vector<uint8_t> &b, size_t off) { return uint16_t(b.at(off) | b.at(off + 1) << 8); }
uint32_t U32(const std::vector<uint8_t> &b, size_t off) { return U16(b, off) | uint32_t(U16(b, off + 2)) << 16; }

// A symbol file built from the format table: points (x, y), and one icon pixel (ix, iy).
void WriteSymbolFile(const char *name, std::vector<std::pair<int, int>> pts, int ix, int iy) {
    std::vector<uint8_t> b(kFileSize, 0);
    std::memcpy(b.data(), "QuorvatSymbol", 13);
    std::memcpy(&b[kName], name, std::strlen(name));
    b[kNpoints] = uint8_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        b[kX + 2 * (i + 1)] = uint8_t(pts[i].first), b[kX + 2 * (i + 1) + 1] = uint8_t(pts[i].first >> 8);
        b[kY + 2 * (i + 1)] = uint8_t(pts[i].second), b[kY + 2 * (i + 1) + 1] = uint8_t(pts[i].second >> 8);
    }
    b[kIcon + 4 * size_t(iy) + size_t(ix / 8)] = uint8_t(1 << (ix % 8));
    b[kSpare] = uint8_t(name[0]);  // a spare value of each file's own
    std::ofstream(SymbolPath(name), std::ios::binary).write(reinterpret_cast<char *>(b.data()), long(b.size()));
}

std::vector<std::string> SymbolFiles() {
    std::vector<std::string> names;
    if (DIR *d = opendir((installDir + "/symbols").c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.' || std::strlen(e->d_name) > 2) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::remove(names.begin(), names.end(), std::string(".")), names.end());
    names.erase(std::remove(names.begin(), names.end(), std::string("..")), names.end());
    return names;
}

std::vector<std::string> LibraryNames() {
    std::vector<std::string> names;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) names.push_back(l->sym->name);
    return names;
}

QuorvatSymbol *LibrarySymbol(const char *name) {
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next)
        if (std::strcmp(l->sym->name, name) == 0) return l->sym;
    return nullptr;
}

SymWindow *Canvas() { return sed->wsym; }
TextEditor *Field() { return sed->txt; }
XTextList *List() { return sed->lst; }
IconWindow *Preview() { return sed->icon; }
SymbolDisplay *Chooser() { return static_cast<SymbolDisplay *>(symselect->arg); }

bool ClickButton(XButton *b) { return ClickWidget(b->window, b->width / 2, b->height / 2); }
void ClickCanvas(std::initializer_list<std::pair<int, int>> pts) {
    for (auto [x, y] : pts) ClickWidget(Canvas()->window, x, y);
}
void MoveOnCanvas(int x, int y) {
    InputPoint at = RootOf(Canvas()->window, x, y);
    MovePointer(at.x, at.y);
    PumpWidgets();
}

// Types into the name field, with the pointer in it so that it has the focus.
void TypeName(const std::string &text) {
    ClickWidget(Field()->window, 200, 12);
    for (char c : text) {
        TypeKeysym(c == '/' ? XK_slash : XStringToKeysym(std::string(1, c).c_str()));
    }
    PumpUntil([&] { return Field()->len == int(text.size()); });
}

// The widgets that each step shows; Finish, Next and Save share one place.
struct StepView {
    bool canvas, preview, field, list, next, finish, save;
    int prev, restart;  // button states
};

void ExpectStep(const StepView &v) {
    EXPECT_EQ(Viewable(Canvas()->window), v.canvas);
    EXPECT_EQ(Viewable(Preview()->window), v.preview);
    EXPECT_EQ(Viewable(Field()->window), v.field);
    EXPECT_EQ(Viewable(List()->window), v.list);
    EXPECT_EQ(Viewable(sed->bnext->window), v.next);
    EXPECT_EQ(Viewable(sed->bfinish->window), v.finish);
    EXPECT_EQ(Viewable(sed->bsave->window), v.save);
    EXPECT_EQ(sed->bprev->state, v.prev);
    EXPECT_EQ(sed->brestart->state, v.restart);
}

const StepView kStep1 = {true, false, false, false, true, false, false, ButtonDisabled, ButtonDisabled};
const StepView kStep2 = {true, true, false, false, false, true, false, ButtonUpState, ButtonUpState};
const StepView kStep3 = {false, false, true, true, false, false, true, ButtonUpState, ButtonUpState};

class SymbolEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/quorvat-symedit-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        installDir = tmpl;
        mkdir((installDir + "/symbols").c_str(), 0755);
        QuorvatPath = installDir;
        Seed();
        InitQuorvatDisplayForTest();
        MovePointer(1000, 700);
        confirm = MakeDialog("Confirm", ConfirmDeleteSymbolMsg, DialogYes, 300, 50);
        char arg0[] = "quorvat";
        char *argv[] = {arg0, nullptr};
        CreateSymbolEditor(1, argv);
        MakeSymbolSelectDialog();
    }
    static void TearDownTestSuite() {
        for (const std::string &n : SymbolFiles()) unlink((installDir + "/symbols/" + n).c_str());
        rmdir((installDir + "/symbols").c_str());
        rmdir(installDir.c_str());
    }
    static void Seed() {
        for (const std::string &n : SymbolFiles()) unlink((installDir + "/symbols/" + n).c_str());
        WriteSymbolFile("circle", {{40, 40}, {200, 40}, {120, 200}}, 5, 5);  // a hand-edited icon
        WriteSymbolFile("arrow", {{16, 16}, {264, 264}}, 0, 0);
        WriteSymbolFile("Zigzag", {{16, 16}, {100, 100}}, 31, 31);
    }
    void SetUp() override {
        Seed();
        LoadSymbols();
        int n = 0;
        XChar **names = UpdateSymbols(&n);
        SetListItems(List(), names, n);
        for (XDialog *d : {symselect, confirm}) XUnmapWindow(dpy, d->window);
        PumpWidgets();
    }
    void TearDown() override {
        XUnmapWindow(dpy, sed->window);
        if (MessageDialog()) XUnmapWindow(dpy, MessageDialog()->window);
        PumpWidgets();
    }
    static void Open(const QuorvatSymbol *sym) {
        SymInit(sed, sym);
        ASSERT_TRUE(PumpUntil([] { return Viewable(sed->window) && Viewable(Canvas()->window); }));
    }
    static void ExpectHidden() {
        EXPECT_TRUE(PumpUntil([] { return !Viewable(sed->window); })) << "the editor stays shown";
    }
};

TEST_F(SymbolEditorTest, NewThenNextAtOnceSavesASymbolWithoutPoints) {
    Open(nullptr);
    EXPECT_EQ(sed->state, SymEmpty);
    ExpectStep(kStep1);
    ClickButton(sed->bnext);
    EXPECT_EQ(sed->state, SymBitmap);
    ExpectStep(kStep2);
    for (int y = 0; y < kIconSize; ++y) EXPECT_EQ(sed->sym.icon[y], 0u) << "row " << y;
    ClickButton(sed->bfinish);
    EXPECT_EQ(sed->state, SymNaming);
    ExpectStep(kStep3);
    EXPECT_EQ(Field()->len, 0);
    TypeName("dot");
    ClickButton(sed->bsave);
    ExpectHidden();
    std::vector<uint8_t> b = ReadFile(SymbolPath("dot"));
    ASSERT_EQ(b.size(), kFileSize);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 13), "QuorvatSymbol");
    EXPECT_STREQ(reinterpret_cast<const char *>(&b[kName]), "dot");
    EXPECT_EQ(b[kNpoints], 0);
    EXPECT_EQ(LibraryNames().front(), "dot") << "a new symbol goes to the front of the library";
    ASSERT_EQ(List()->nitems, 4);
    EXPECT_STREQ(List()->items[3], "dot");  // Zigzag, arrow, circle, dot
}

TEST_F(SymbolEditorTest, IconIsDerivedOnceThenKeptUntilRestart) {
    Open(nullptr);
    ClickCanvas({{16, 16}, {264, 16}, {265, 17}});  // a row across the top, closed on its end
    ASSERT_EQ(sed->state, SymComplete);
    ClickButton(sed->bnext);
    EXPECT_EQ(sed->sym.icon[0], 0xffffffffu) << "the blank icon is derived from the vector";
    ClickWidget(Canvas()->window, 16 + 8 * 5, 16 + 8 * 5);  // hand edit: cell (5, 5)
    EXPECT_NE(iconGet(&sed->sym, 5, 5), 0u);
    EXPECT_PIXEL(dpy, Preview()->window, 4 + 5, 4 + 5, 0x000079);
    ClickButton(sed->bprev);
    EXPECT_EQ(sed->state, SymComplete);
    ExpectStep(kStep1);
    ClickButton(sed->bnext);
    EXPECT_NE(iconGet(&sed->sym, 5, 5), 0u) << "a non-blank icon is not derived again";
    ClickButton(sed->brestart);
    EXPECT_EQ(iconGet(&sed->sym, 5, 5), 0u) << "Restart derives the icon again";
    EXPECT_EQ(sed->sym.icon[0], 0xffffffffu);
    ClickButton(sed->bclear);
    for (int y = 0; y < kIconSize; ++y) EXPECT_EQ(sed->sym.icon[y], 0u) << "row " << y;
    EXPECT_EQ(sed->sym.npoints, 2) << "Clear in the bitmap step keeps the vector";
    ClickButton(sed->bcancel);
    ExpectHidden();
    Open(nullptr);  // the next opening starts again at step 1
    ExpectStep(kStep1);
}

TEST_F(SymbolEditorTest, PrevAfterAnUnfinishedCaptureMakesTheVectorComplete) {
    Open(nullptr);
    ClickCanvas({{40, 40}, {200, 40}});
    ASSERT_EQ(sed->state, SymCapture);
    ClickButton(sed->bnext);
    ClickButton(sed->bprev);
    EXPECT_EQ(sed->state, SymComplete);
    MoveOnCanvas(8, 270);
    MoveOnCanvas(200, 40);
    ASSERT_TRUE(PressButton(Button1));
    PumpWidgets();
    MoveOnCanvas(200, 200);
    ASSERT_TRUE(ReleaseButton(Button1));
    PumpWidgets();
    EXPECT_EQ(sed->sym.y[2], 200) << "the points of the vector can be dragged";
    EXPECT_EQ(sed->state, SymComplete);
}

TEST_F(SymbolEditorTest, ClearEmptiesTheVectorInStepOneAndTheNameInStepThree) {
    Open(LibrarySymbol("circle"));
    EXPECT_EQ(sed->state, SymComplete);
    ClickButton(sed->bnext);
    ClickButton(sed->bfinish);
    EXPECT_STREQ(Field()->buffer, "circle");
    ClickButton(sed->bclear);
    EXPECT_EQ(Field()->len, 0);
    EXPECT_EQ(sed->state, SymNaming);
    EXPECT_EQ(sed->sym.npoints, 3) << "the vector, out of sight, is kept";
    ClickButton(sed->bprev);
    ClickButton(sed->bprev);
    ClickButton(sed->bclear);
    EXPECT_EQ(sed->sym.npoints, 0);
    EXPECT_EQ(sed->state, SymEmpty);
}

TEST_F(SymbolEditorTest, EditThroughTheChooserKeepsTheHandIconAndReturnSavesOverTheFile) {
    mbSymbolEdit(nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([] { return Viewable(Chooser()->window); }));
    EXPECT_STREQ(symselect->title, "Select Symbol to Edit");
    SymbolDisplay *d = Chooser();
    int at = -1;
    for (int i = 0; i < d->count; ++i)
        if (std::strcmp(d->syms[i]->name, "circle") == 0) at = i;
    ASSERT_GE(at, 0);
    std::vector<std::string> before = LibraryNames();
    SymLastClick -= 1000;
    ClickWidget(d->window, 8 + 72 * at + 30, 18);
    ClickButton(symselect->yes);
    ASSERT_TRUE(PumpUntil([] { return Viewable(sed->window); }));
    EXPECT_FALSE(Viewable(symselect->window));
    EXPECT_EQ(sed->state, SymComplete);
    EXPECT_EQ(sed->sym.npoints, 3);
    ClickButton(sed->bnext);
    EXPECT_NE(iconGet(&sed->sym, 5, 5), 0u);
    EXPECT_EQ(iconGet(&sed->sym, 0, 0), 0u) << "the hand-edited icon is not replaced";
    ClickButton(sed->bfinish);
    EXPECT_STREQ(Field()->buffer, "circle");
    ClickWidget(Field()->window, 200, 12);
    TypeKeysym(XK_Return);
    ExpectHidden();
    std::vector<uint8_t> b = ReadFile(SymbolPath("circle"));
    ASSERT_EQ(b.size(), kFileSize);
    EXPECT_EQ(b[kNpoints], 3);
    EXPECT_EQ(U16(b, kX + 2 * 3), 120);
    EXPECT_EQ(U16(b, kY + 2 * 3), 200);
    EXPECT_EQ(U32(b, kIcon + 4 * 5), 1u << 5);
    EXPECT_EQ(U32(b, kSpare), uint32_t('c')) << "the spare field is written back unchanged";
    EXPECT_EQ(LibraryNames(), before) << "saving an existing name keeps its place";
}

TEST_F(SymbolEditorTest, ANameFromTheListIsCopiedAndSavingReplacesThatSymbol) {
    Open(nullptr);
    ClickCanvas({{64, 64}, {64, 65}});
    ClickButton(sed->bnext);
    ClickButton(sed->bfinish);
    int row = 2;  // Zigzag, arrow, circle
    ClickWidget(List()->window, 20, 4 + row * List()->itemheight + List()->itemheight / 2);
    EXPECT_STREQ(Field()->buffer, "circle");
    QuorvatSymbol *old = LibrarySymbol("circle");
    ClickButton(sed->bsave);
    ExpectHidden();
    EXPECT_EQ(ReadFile(SymbolPath("circle")).at(kNpoints), 1);
    EXPECT_EQ(LibraryNames().size(), 3u);
    EXPECT_NE(LibrarySymbol("circle"), old);
    EXPECT_EQ(LibrarySymbol("circle")->npoints, 1);
    EXPECT_EQ(LibrarySymbol("circle")->signature, nullptr);
}

// The failure is printed and shown, and the editor stays in step 3 with the name typed, so the
// user can mend the name and save again.
TEST_F(SymbolEditorTest, ANameWithASlashIsNotSavedAndTheEditorKeepsTheWork) {
    Open(nullptr);
    ClickCanvas({{64, 64}, {64, 65}});
    ClickButton(sed->bnext);
    ClickButton(sed->bfinish);
    TypeName("a/b");
    std::vector<std::string> files = SymbolFiles(), names = LibraryNames();
    testing::internal::CaptureStderr();
    ClickButton(sed->bsave);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Save Symbol: Invalid argument"),
              std::string::npos);
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_EQ(std::vector<std::string>(MessageDialog()->msgs, MessageDialog()->msgs + 2), (std::vector<std::string>{"The symbol a/b was not saved.",
                                             "A symbol name cannot contain '/'. Choose another name."}));
    EXPECT_TRUE(Viewable(sed->window));
    EXPECT_EQ(sed->state, SymNaming);
    EXPECT_STREQ(Field()->buffer, "a/b");
    EXPECT_GT(sed->sym.npoints, 0);
    ClickButton(MessageDialog()->no);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(MessageDialog()->window); }));
    EXPECT_EQ(SymbolFiles(), files);
    EXPECT_EQ(LibraryNames(), names);
    struct stat st;
    EXPECT_NE(stat((installDir + "/symbols/a").c_str(), &st), 0);
}

TEST_F(SymbolEditorTest, DeleteFromAShownChooserDropsItsHighlight) {
    mbSymbolEdit(nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([] { return Viewable(Chooser()->window); }));
    SymLastClick -= 1000;
    ClickWidget(Chooser()->window, 8 + 72 + 30, 18);
    ASSERT_EQ(Chooser()->selected, 1);
    EXPECT_PIXEL(dpy, Chooser()->window, 8 + 72 + 1, 7, 0x000000);
    mbSymbolDelete(nullptr, nullptr);
    PumpWidgets();
    EXPECT_EQ(Chooser()->selected, -1);
    EXPECT_PIXEL(dpy, Chooser()->window, 8 + 72 + 1, 7, 0xffffff);
}

TEST_F(SymbolEditorTest, DeleteAsksFirstAndRemovesFileLibraryNodeAndName) {
    mbSymbolDelete(nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([] { return Viewable(Chooser()->window); }));
    EXPECT_STREQ(symselect->title, "Select Symbol to Delete");
    EXPECT_EQ(Chooser()->selected, -1);
    SymbolDisplay *d = Chooser();
    int at = -1;
    for (int i = 0; i < d->count; ++i)
        if (std::strcmp(d->syms[i]->name, "arrow") == 0) at = i;
    ASSERT_GE(at, 0);
    SymLastClick -= 1000;
    ClickWidget(d->window, 8 + 72 * at + 30, 18);
    ClickButton(symselect->yes);
    ASSERT_TRUE(PumpUntil([] { return Viewable(confirm->window); }));
    EXPECT_FALSE(Viewable(symselect->window));
    EXPECT_STREQ(confirm->title, "Delete Symbol");
    EXPECT_STREQ(confirm->msgs[0], "Sure you want to delete this Symbol?");
    EXPECT_TRUE(std::find(SymbolFiles().begin(), SymbolFiles().end(), "arrow.qls") != SymbolFiles().end());
    ClickButton(confirm->yes);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(confirm->window); }));
    std::vector<std::string> files = SymbolFiles();
    EXPECT_EQ(files, (std::vector<std::string>{"Zigzag.qls", "circle.qls"}));
    EXPECT_EQ(LibrarySymbol("arrow"), nullptr);
    ASSERT_EQ(List()->nitems, 2);
    EXPECT_STREQ(List()->items[0], "Zigzag");
    EXPECT_STREQ(List()->items[1], "circle");
    EXPECT_EQ(Chooser()->selected, -1);

    // Nothing selected: the question is still asked, and Yes removes nothing.
    mbSymbolDelete(nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([] { return Viewable(Chooser()->window); }));
    ClickButton(symselect->yes);
    ASSERT_TRUE(PumpUntil([] { return Viewable(confirm->window); }));
    ClickButton(confirm->yes);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(confirm->window); }));
    EXPECT_EQ(SymbolFiles(), files);
    EXPECT_EQ(LibraryNames().size(), 2u);
}

TEST_F(SymbolEditorTest, StepOneShowsHowManyExamplesTheSymbolHasAndDropExamplesDropsThem) {
    QuorvatSymbol *circle = nullptr, *arrow = nullptr;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) {
        if (!std::strcmp(l->sym->name, "circle")) circle = l->sym;
        if (!std::strcmp(l->sym->name, "arrow")) arrow = l->sym;
    }
    ASSERT_TRUE(circle && arrow);
    SetSymbolExamples("circle", {{{1, 2}, {3, 4}}, {{5, 6, 7}, {8, 9, 10}}});
    ASSERT_TRUE(SaveSymbolExamples());
    auto inked = [] {
        int n = 0;
        for (int x = 320; x < 540; ++x)
            for (int y = 318; y < 334; ++y) n += PixelAt(dpy, sed->window, x, y) == 0x000000;
        return n;
    };
    Open(arrow);
    PumpWidgets();
    EXPECT_FALSE(Viewable(sed->bdrop->window)) << "a symbol without examples shows no button";
    EXPECT_EQ(inked(), 0);
    Open(circle);
    ASSERT_TRUE(PumpUntil([] { return Viewable(sed->bdrop->window); }));
    EXPECT_GT(inked(), 20) << "the line \"2 drawn examples of circle\"";
    DumpWindowPng(dpy, sed->window, "editor-examples");
    ClickButton(sed->bdrop);
    ASSERT_TRUE(PumpUntil([] { return !Viewable(sed->bdrop->window); }));
    EXPECT_EQ(SymbolExampleCount("circle"), 0);
    EXPECT_TRUE(PumpUntil([&] { return inked() == 0; }));
    LoadSymbolExamples();
    EXPECT_EQ(SymbolExampleCount("circle"), 0) << "dropped from the file too";
}

TEST_F(SymbolEditorTest, EditWithNothingSelectedOpensABlankSymbol) {
    Chooser()->selected = -1;
    mbSymbolEdit(nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([] { return Viewable(Chooser()->window); }));
    ClickButton(symselect->yes);
    ASSERT_TRUE(PumpUntil([] { return Viewable(sed->window); }));
    EXPECT_EQ(sed->state, SymEmpty);
    EXPECT_EQ(sed->sym.npoints, 0);
    EXPECT_EQ(sed->sym.name[0], '\0');
}

// Escape is Cancel: in the name field, and anywhere else in the editor.
TEST_F(SymbolEditorTest, EscapeIsCancel) {
    std::vector<std::string> files = SymbolFiles();
    Open(nullptr);
    ClickCanvas({{64, 64}, {64, 65}});
    ClickButton(sed->bnext);
    ClickButton(sed->bfinish);
    TypeName("esc");
    TypeKeysym(XK_Escape);
    ExpectHidden();
    Open(nullptr);
    XSetInputFocus(dpy, sed->window, RevertToPointerRoot, CurrentTime);
    PumpWidgets();
    TypeKeysym(XK_Escape);
    ExpectHidden();
    EXPECT_EQ(SymbolFiles(), files);
}

TEST_F(SymbolEditorTest, HelpOpensTheEditorsPageInTheBrowser) {
    Recorder rec;
    QuorvatUserOptions options{};
    DefaultUserOptions(&options);
    std::snprintf(options.urlcmd, sizeof options.urlcmd, "%s", rec.Command("%s").c_str());
    user = &options;
    Open(nullptr);
    ClickButton(sed->bhelp);
    ASSERT_TRUE(WaitFor([&] { return !rec.Invocations().empty(); }));
    EXPECT_EQ(rec.Invocations()[0], std::vector<std::string>{"file:" + installDir + "/help/symbol_editor.html"});
    user = nullptr;
}

// Black pixels of the text colour inside a rectangle of a window.
int BlackPixelsIn(Window w, int x, int y, int width, int height) {
    XImage *im = XGetImage(dpy, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    int n = 0;
    for (int j = 0; im && j < height; ++j)
        for (int i = 0; i < width; ++i) n += XGetPixel(im, i, j) == black.pixel;
    if (im) XDestroyImage(im);
    return n;
}

// Each step draws its own title and messages; the vector step also its crop marks and the shape.
// With QUORVAT_SYMBOL_EDITOR_SHOT set, the vector step is saved there as a picture.
TEST_F(SymbolEditorTest, EachStepDrawsItsTitleAndMessages) {
    Open(nullptr);
    ClickCanvas({{48, 232}, {48, 48}, {136, 160}, {224, 48}, {224, 232}, {225, 233}});
    ASSERT_EQ(sed->state, SymComplete);
    MoveOnCanvas(140, 250);
    int h = txtCharht;
    std::vector<int> titles, messages;
    for (int step = 0; step < 3; ++step) {
        PumpWidgets();
        titles.push_back(BlackPixelsIn(sed->window, 16, 96 - h, 280, h + 2));
        messages.push_back(BlackPixelsIn(sed->window, 320, 100, 230, 7 * h));
        if (step == 0) {
            EXPECT_PIXEL(dpy, Canvas()->window, 15, 10, 0xc0c0c0);   // a crop mark
            EXPECT_PIXEL(dpy, Canvas()->window, 45, 229, 0x000000);  // the square of point 1
            if (const char *out = getenv("QUORVAT_SYMBOL_EDITOR_SHOT")) {
                EXPECT_TRUE(WriteScreenAreaPng(dpy, 0, 0, sed->width + 2, sed->height + 2, out));
            }
            ClickButton(sed->bnext);
        } else if (step == 1) {
            ClickButton(sed->bfinish);
        }
    }
    for (int step = 0; step < 3; ++step) {
        EXPECT_GT(titles[size_t(step)], 0) << "step " << step + 1;
        EXPECT_GT(messages[size_t(step)], 0) << "step " << step + 1;
    }
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_NE(titles[1], titles[2]);
    EXPECT_NE(messages[0], messages[2]);
}

}  // namespace
