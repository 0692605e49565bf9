// The preferences dialog on a private server, driven with real input: its controls show the live
// preferences, edits stay in the copy until OK, OK writes the 305-byte options file and updates
// `user`, Defaults and Cancel leave both alone, and a failed write is reported.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/state.h"
#include "exec/recorder.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "support/input.h"
#include "support/pixels.h"
#include "support/runner.h"
#include "support/xserver.h"
#include "ui/prefs/user_options.h"
#include "widgets/widget_events.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/dialog.h"
#include "widgets/message_dialog.h"
#include "widgets/textfield.h"

namespace {

std::string TextAt(const std::string &b, size_t off, size_t size) {
    std::string s = b.substr(off, size);
    return s.substr(0, s.find('\0'));
}

void ClickButton(XButton *b) { ClickSettled(b->window, b->width / 2, b->height / 2); }

// Opens a pulldown and releases on row `row` of its menu.
void Choose(XButton *pulldown, int row) {
    InputPoint o = RootOf(pulldown->window);
    MovePointer(o.x + 20, o.y + 10);
    SettleWidgets();
    PressButton(1);
    SettleWidgets();
    XMenu *m = static_cast<XMenu *>(pulldown->menu);
    ASSERT_TRUE(PumpUntil([m] { return Viewable(m->window); }));
    MovePointer(m->x + 20, m->y + 4 + row * m->itemheight + m->itemheight / 2);
    SettleWidgets();
    ReleaseButton(1);
    SettleWidgets();
}

// Replaces the text of a field by typing: Control-A, Control-K, then the characters.
void TypeInto(TextEditor *t, const std::string &text) {
    InputPoint o = RootOf(t->window);
    MovePointer(o.x + 5, o.y + 12);
    SettleWidgets();
    TypeKeysym(XK_a, {XK_Control_L});
    TypeKeysym(XK_k, {XK_Control_L});
    for (char c : text) {
        bool shifted = (c >= 'A' && c <= 'Z') || strchr("%~!@#$^&*()_+{}|:\"<>?", c);
        TypeKeysym(KeySym(c), shifted ? std::vector<KeySym>{XK_Shift_L} : std::vector<KeySym>{});
    }
    SettleWidgets();
}

class PrefsDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitQuorvatDisplayForTest();
        user = new QuorvatUserOptions{};
        CreateUserOptions(0, nullptr);
        ASSERT_NE(opt, nullptr);
    }
    void SetUp() override {
        QuorvatPath = dir.path();
        unlink(OptionsPath().c_str());
        DefaultUserOptions(user);
        user->temp1 = 0;
        if (Viewable(opt->window)) optClickCancel(nullptr);
        ASSERT_TRUE(PumpUntil([] { return !Viewable(opt->window); }));
    }
    void Open() {
        OpenUserOptions();
        ASSERT_TRUE(PumpUntil([] { return Viewable(opt->window); }));
        SettleWidgets();
    }
    std::string OptionsPath() const { return dir.Sub("options/default.user"); }
    TempInstallDir dir;
};

TEST_F(PrefsDialogTest, OpeningShowsTheLivePreferences) {
    struct Row {
        int32_t button, tolerance;
        const char *buttonLabel, *toleranceLabel;
        int32_t storedButton, storedTolerance;
    } rows[] = {
        {1, 2, "Left", "Low", 1, 2},
        {2, 4, "Middle", "High", 2, 4},
        {5, 9, "Right", "Medium", 3, 3},  // outside the tables: the fallback, stored in the copy
    };
    for (const Row &r : rows) {
        user->button = r.button;
        user->tolerance = r.tolerance;
        user->sensitivity = 17;
        user->splash = 0;
        strcpy(user->urlcmd, "browse --new %s");
        strcpy(user->sndcmd, "aplay -q %s");
        Open();
        EXPECT_STREQ(opt->button->label, r.buttonLabel);
        EXPECT_STREQ(opt->tolerance->label, r.toleranceLabel);
        EXPECT_EQ(opt->usr.button, r.storedButton);
        EXPECT_EQ(opt->usr.tolerance, r.storedTolerance);
        EXPECT_EQ(user->button, r.button) << "opening changes only the copy";
        EXPECT_STREQ(opt->txt->buffer, "17");
        EXPECT_STREQ(opt->url->buffer, "browse --new %s");
        EXPECT_STREQ(opt->snd->buffer, "aplay -q %s");
        EXPECT_EQ(opt->dosplash->state, 0);
        optClickCancel(nullptr);
        SettleWidgets();
    }
}

TEST_F(PrefsDialogTest, WithoutAFileTheDialogShowsTheDefaultsAndLooksRight) {
    Open();
    EXPECT_STREQ(opt->button->label, "Right");
    EXPECT_STREQ(opt->tolerance->label, "Medium");
    EXPECT_STREQ(opt->txt->buffer, "4");
    EXPECT_STREQ(opt->snd->buffer, "play %s");
    EXPECT_STREQ(opt->url->buffer, "netscape %s");
    EXPECT_NE(opt->dosplash->state, 0);
    // The ticked box is filled grey; a label is black text on the light grey window.
    EXPECT_PIXEL(dpy, opt->dosplash->window, 6, 6, 0xA8A8A8);
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, opt->window, &wa);
    EXPECT_EQ(wa.width, 560);
    EXPECT_GT(wa.height, 364) << "the Behaviour group grows the window";
    // The buttons stay along the bottom, below the last box.
    XWindowAttributes ok;
    XGetWindowAttributes(dpy, opt->bsave->window, &ok);
    EXPECT_GT(ok.y, opt->behave[kBehaviourBoxes - 1]->y + 12);
    EXPECT_EQ(ok.y, wa.height - 40);
    for (int i = 0; i < kBehaviourBoxes; ++i)
        EXPECT_EQ(opt->behave[i]->state, i == 3 ? 1 : 0) << "box " << i << ": only the download offer is on";
    const char *out = getenv("QUORVAT_PREFS_SHOT");
    if (out) WriteScreenAreaPng(dpy, 0, 0, 562, unsigned(wa.height + 2), out);
}

TEST_F(PrefsDialogTest, OkWritesTheEditedCopyToTheFileAndToUser) {
    user->showactions = 0;  // no control for it: it passes through
    user->temp1 = 77;
    Open();
    Choose(opt->button, 2);     // Left
    Choose(opt->tolerance, 2);  // High
    EXPECT_STREQ(opt->button->label, "Left");
    EXPECT_EQ(user->button, 3) << "a choice changes only the copy";
    TypeInto(opt->txt, "12ab");
    TypeInto(opt->url, "web %s");
    TypeInto(opt->snd, "snd %s");
    ClickSettled(opt->dosplash->window, 6, 6);
    EXPECT_EQ(opt->usr.splash, 0);
    ClickButton(opt->bsave);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(opt->window); }));

    EXPECT_EQ(user->button, 1);
    EXPECT_EQ(user->tolerance, 4);
    EXPECT_EQ(user->sensitivity, 12);
    EXPECT_EQ(user->splash, 0);
    EXPECT_STREQ(user->urlcmd, "web %s");
    EXPECT_STREQ(user->sndcmd, "snd %s");
    std::string b = ReadFile(OptionsPath());
    ASSERT_EQ(b.size(), 305u);
    EXPECT_EQ(b.substr(0, 13), "QuorvatOption");
    EXPECT_EQ(I32At(b, 13), 1);
    EXPECT_EQ(I32At(b, 17), 12);
    EXPECT_EQ(I32At(b, 21), 4);
    EXPECT_EQ(I32At(b, 25), 0);
    EXPECT_EQ(I32At(b, 29), 0);
    EXPECT_EQ(I32At(b, 33), 77);
    EXPECT_EQ(TextAt(b, 49, 128), "web %s");
    EXPECT_EQ(TextAt(b, 177, 64), "snd %s");
}

// A press on a box's label toggles it; a press beyond the label's end does not.
TEST_F(PrefsDialogTest, APressOnACheckBoxsLabelTogglesTheBox) {
    Open();
    for (XCheckBox *box : {opt->behave[4], opt->dosplash}) {
        int before = box->state;
        ClickSettled(opt->window, 60, box->y + box->height / 2);
        EXPECT_NE(box->state, before) << "on the label";
        ClickSettled(opt->window, opt->width - 30, box->y + box->height / 2);
        EXPECT_NE(box->state, before) << "past the label nothing changes";
        ClickSettled(opt->window, 60, box->y + box->height / 2);
        EXPECT_EQ(box->state, before);
    }
    ClickButton(opt->bcancel);
}

// Each box edits its flag in the copy only; OK writes the tag and the flags to temp1 and temp2,
// the download box inverted; Defaults clears them all again.
TEST_F(PrefsDialogTest, BehaviourBoxesSetTheFlagsInTheReservedFields) {
    struct Row {
        int box;
        int32_t flags;  // temp2 after ticking the box from the defaults
    } rows[] = {{0, BehaveXTest}, {1, BehaveLockKeys}, {2, BehaveDefaultFallback},
                {3, BehaveNoDownloadOffer}, {4, BehaveFeedback}, {5, BehaveClickMenus}, {6, BehaveGuide}};
    for (const Row &r : rows) {
        Open();
        ClickSettled(opt->behave[r.box]->window, 6, 6);
        EXPECT_EQ(user->temp1, 0) << "a box changes only the copy";
        ClickButton(opt->bsave);
        ASSERT_TRUE(PumpUntil([] { return !Viewable(opt->window); }));
        std::string b = ReadFile(OptionsPath());
        ASSERT_EQ(b.size(), 305u);
        EXPECT_EQ(I32At(b, 33), kBehaviourTag) << "box " << r.box;
        EXPECT_EQ(I32At(b, 37), r.flags) << "box " << r.box;
        EXPECT_EQ(user->temp2, r.flags);
        DefaultUserOptions(user);
        user->temp1 = user->temp2 = 0;
    }
    SetBehaviour(user, BehaveXTest, true);
    SetBehaviour(user, BehaveNoDownloadOffer, true);
    Open();
    EXPECT_EQ(opt->behave[0]->state, 1);
    EXPECT_EQ(opt->behave[3]->state, 0) << "no download offer shows as an unticked offer";
    ClickButton(opt->bdefaults);
    ASSERT_TRUE(PumpUntil([] { return Viewable(opt->window); }));
    EXPECT_EQ(opt->behave[0]->state, 1) << "Defaults leaves the Behaviour boxes as they are";
    EXPECT_EQ(opt->behave[3]->state, 0);
    optClickSave(nullptr);
    EXPECT_EQ(HasBehaviour(user, BehaveXTest), 1);
    EXPECT_EQ(HasBehaviour(user, BehaveNoDownloadOffer), 1);
    SetBehaviour(user, BehaveXTest, false);
    SetBehaviour(user, BehaveNoDownloadOffer, false);
}

// The text is read like a decimal number; only 1 to 100 is taken (0 would make every click a
// stroke): anything else is refused in a message and the dialog stays open.
TEST_F(PrefsDialogTest, SensitivityIsReadLikeADecimalNumberInOneToAHundredAndLongTextIsCut) {
    struct Row {
        const char *typed;
        int32_t stored;  // 0: refused
    } rows[] = {{"12ab", 12}, {"1", 1}, {"100", 100}, {"", 0},           {"x5", 0},
                {"-3", 0},    {"0", 0}, {"101", 0},   {"99999999999", 0}};
    for (const Row &r : rows) {
        user->sensitivity = 7;
        Open();
        TextEditorInit(opt->txt, r.typed);
        optClickSave(nullptr);
        SettleWidgets();
        bool refused = r.stored == 0;
        EXPECT_EQ(user->sensitivity, refused ? 7 : r.stored) << "typed \"" << r.typed << "\"";
        EXPECT_EQ(Viewable(opt->window), refused) << "typed \"" << r.typed << "\"";
        bool shown = MessageDialog() && Viewable(MessageDialog()->window);
        EXPECT_EQ(shown, refused) << "typed \"" << r.typed << "\"";
        if (shown) {
            EXPECT_STREQ(MessageDialog()->msgs[0], SensitivityRangeMsg);
            XUnmapWindow(dpy, MessageDialog()->window);
            SettleWidgets();
        } else {
            EXPECT_EQ(I32At(ReadFile(OptionsPath()), 17), r.stored);
        }
    }
    Open();
    TypeInto(opt->snd, std::string(64, 's'));
    optClickSave(nullptr);
    EXPECT_EQ(std::string(user->sndcmd), std::string(63, 's'));
}

TEST_F(PrefsDialogTest, DefaultsThenCancelChangeNothing) {
    user->button = 2;
    user->sensitivity = 9;
    strcpy(user->urlcmd, "mine %s");
    QuorvatUserOptions before = *user;
    Open();
    ClickButton(opt->bdefaults);
    ASSERT_TRUE(PumpUntil([] { return Viewable(opt->window); })) << "Defaults shows the dialog anew";
    EXPECT_STREQ(opt->button->label, "Right");
    EXPECT_STREQ(opt->txt->buffer, "4");
    // The built-in browser is not installed here: the one the user has stays.
    EXPECT_STREQ(opt->url->buffer, access("/usr/bin/netscape", X_OK) == 0 ? "netscape %s" : "mine %s");
    ClickButton(opt->bcancel);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(opt->window); }));
    EXPECT_EQ(memcmp(&before, user, sizeof before), 0);
    EXPECT_NE(access(OptionsPath().c_str(), F_OK), 0) << "no file without OK";
    Open();
    EXPECT_STREQ(opt->button->label, "Middle") << "the next opening starts from the live values";
    EXPECT_STREQ(opt->txt->buffer, "9");
}

TEST_F(PrefsDialogTest, AFailedWriteIsReportedAndTheValuesStayInEffect) {
    rmdir(dir.Sub("options").c_str());
    ASSERT_NE(access(dir.Sub("options").c_str(), F_OK), 0);
    Open();
    TextEditorInit(opt->txt, "30");
    testing::internal::CaptureStderr();
    optClickSave(nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Save Options: ", 0), 0u) << err;
    EXPECT_EQ(user->sensitivity, 30);
    // Shown as well, and the dialog stays open with the values, so OK can be pressed again.
    ASSERT_TRUE(PumpUntil([] { return MessageDialog() && Viewable(MessageDialog()->window); }));
    EXPECT_EQ(std::vector<std::string>(MessageDialog()->msgs, MessageDialog()->msgs + 2),
              (std::vector<std::string>{"The preferences were not saved.",
                                        "The folder options is missing from the installation. Create it, then save again."}));
    EXPECT_TRUE(Viewable(opt->window));
    EXPECT_STREQ(opt->txt->buffer, "30");
    ClickButton(MessageDialog()->no);
    mkdir(dir.Sub("options").c_str(), 0755);
    ClickButton(opt->bsave);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(opt->window); }));
    EXPECT_EQ(I32At(ReadFile(OptionsPath()), 17), 30);
}

// Escape is Cancel, typed in a field or with the focus on the dialog itself.
TEST_F(PrefsDialogTest, EscapeIsCancel) {
    for (bool inField : {true, false}) {
        Open();
        TypeInto(opt->txt, "55");
        if (!inField) {
            XSetInputFocus(dpy, opt->window, RevertToPointerRoot, CurrentTime);
            SettleWidgets();
        }
        TypeKeysym(XK_Escape);
        EXPECT_TRUE(PumpUntil([] { return !Viewable(opt->window); })) << (inField ? "field" : "window");
        EXPECT_EQ(user->sensitivity, 4);
        EXPECT_NE(access(OptionsPath().c_str(), F_OK), 0);
    }
}

TEST_F(PrefsDialogTest, HelpOpensItsPageAndTheWindowManagersCloseHidesTheDialog) {
    Recorder rec;
    std::string cmd = rec.Command("%s");
    strcpy(user->urlcmd, cmd.c_str());
    Open();
    ClickButton(opt->bhelp);
    ASSERT_TRUE(WaitFor([&] { return rec.Invocations().size() == 1; }));
    EXPECT_EQ(rec.Invocations()[0], std::vector<std::string>{"file:" + dir.path() + "/help/preferences.html"});
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = opt->window;
    e.xclient.message_type = wm_protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(wm_delete);
    XSendEvent(dpy, opt->window, False, NoEventMask, &e);
    EXPECT_TRUE(PumpUntil([] { return !Viewable(opt->window); }));
    EXPECT_EQ(user->sensitivity, 4);
}

}  // namespace
