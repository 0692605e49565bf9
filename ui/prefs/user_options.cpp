// The preferences dialog: layout and controls (CreateUserOptions), showing a record in them
// (UpdateUserOptions) and the four buttons. The dialog only ever changes its copy `usr`; OK is
// the one place that touches `user` and the file. Start with CreateUserOptions, then optClickSave.
#include "ui/prefs/user_options.h"

#include <X11/Xutil.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <algorithm>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/launch.h"
#include "exec/web.h"
#include "runtime/base_display.h"
#include "store/file_names.h"
#include "store/options_file.h"
#include "ui/prefs/behaviour_group.h"
#include "widgets/button.h"
#include "widgets/dialog.h"
#include "widgets/menu.h"
#include "widgets/message_dialog.h"
#include "widgets/textfield.h"
#include "widgets/top_window.h"

UserOptions *opt = nullptr;

const XChar *labelUserPreferences = "P r e f e r e n c e s";
const XChar *labelRightButton = "Right";
const XChar *labelMiddleButton = "Middle";
const XChar *labelLeftButton = "Left";
const XChar *labelLow = "Low";
const XChar *labelMedium = "Medium";
const XChar *labelHigh = "High";
const XChar *labelDefaults = "Defaults";
const XChar *SensitivityRangeMsg = "Draw Sensitivity Pixels must be a number from 1 to 100. Type one, then click OK.";
const XChar *const UserOptionMsgs[] = {"Select your options for drawing.",
                                       "When specifying a sound command, ",
                                       "a %s is replaced by the sound file.",
                                       "When specifying a browser command, ",
                                       "a %s is replaced by the url.", nullptr};

int (*DrawButtonChangeHook)(int button) = nullptr;
const XChar *const DrawButtonRefusedMsgs[] = {"Drawing Button used by another application.",
                                              "The draw button stays as it was.",
                                              "Choose another button, or quit the application that holds it.", nullptr};

const XChar *labelEnableSplash = "Enable Quorvat Splash Screen";

namespace {

const XChar *const kPrefsHelpLabel = "Help";
const XChar *const labelDrawButton = "Draw Button";
constexpr int kPrefsWidth = 560;
constexpr int kPrefsHeight = 364;  // before the Behaviour group grows it
constexpr int kPulldownWidth = 96;

// A stored value, its menu label; the first row is also the fallback for a value outside the table.
struct Choice {
    int32_t value;
    const XChar *const *label;
};
const Choice kButtonChoices[] = {{3, &labelRightButton}, {2, &labelMiddleButton}, {1, &labelLeftButton}};
const Choice kToleranceChoices[] = {{3, &labelMedium}, {2, &labelLow}, {4, &labelHigh}};
// Menu order differs from the fallback order for the tolerance: Low, Medium, High.
const Choice kToleranceMenu[] = {{2, &labelLow}, {3, &labelMedium}, {4, &labelHigh}};

const Choice &ChoiceFor(const Choice (&table)[3], int32_t value) {
    for (const Choice &c : table)
        if (c.value == value) return c;
    return table[0];
}

// The Behaviour group's title sits a line below the browser field; the window grows to hold it.
int BehaviourTop() { return 4 * txtCharht + 280; }
int GrownHeight() { return BehaviourTop() + BehaviourGroupHeight() + 56; }

XButton *MakePulldown(const Choice (&menuOrder)[3], XMenuAction action, const XChar *initial,
                      int x, int y) {
    XMenuItem **items = MakeMenuItemArray(3);
    for (int i = 0; i < 3; ++i)
        items[i] = MakeMenuItem(*menuOrder[i].label, action,
                                reinterpret_cast<void *>(intptr_t(menuOrder[i].value)));
    XMenu *menu = MakeMenu(root, 0, 0, labelFontinfo, items, 3);
    delete[] items;  // the menu keeps the item pointers, not the array
    XButton *b = MakeButtonSized(opt, opt->window, initial, nullptr, x, y, kPulldownWidth);
    b->menu = menu;
    menu->pulldown = b;
    SetHandler(b->wobj, Expose, DrawPulldownButton);
    SetHandler(b->wobj, ButtonPress, PulldownButtonPress);
    return b;
}

TextEditor *MakeOptionField(int x, int y, int width) {
    TextEditor *t = MakeTextEditor(opt->window, x, y, width, 24);
    t->owner = opt;
    t->cancel = [](TextEditor *) { optClickCancel(nullptr); };
    XMapWindow(dpy, t->window);
    return t;
}

// The value of a pulldown choice: store it in the copy and show its label.
int32_t ShowChoice(XButton *b, const Choice (&table)[3], int32_t value) {
    const Choice &c = ChoiceFor(table, value);
    if (b) UpdatePulldownButton(b, *c.label);
    return c.value;
}

// Reads a decimal number as atoi does (leading blanks, a sign, digits up to the first other
// character, 0 without digits), but saturates instead of overflowing.
int32_t ReadDecimal(const XChar *s) {
    errno = 0;
    long v = strtol(s, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

void DrawLabel(UserOptions *o, int x, int y, const XChar *text) {
    XDrawString(dpy, o->window, o->gc, x, y, text, int(StrLength(text)));
}

}  // namespace

UserOptions *MakeUserOptions(int argc, char **argv) {
    auto *o = new UserOptions{};
    o->width = kPrefsWidth;
    o->height = std::max(kPrefsHeight, GrownHeight());
    DefaultUserOptions(&o->usr);
    // Not of a fixed size: the behaviour group may make it taller than the others.
    TopWindow t = MakeTopWindow(o,
                                {o->width, o->height, "Quorvat: Preferences", "Preferences", labelUserPreferences,
                                 false, DrawUserOptions, WMClientMessage, UserOptionsKeyPress},
                                argc, argv);
    o->wobj = t.wobj, o->window = t.window, o->gc = t.gc, o->logo = t.logo;
    XSelectInput(dpy, o->window, ExposureMask | KeyPressMask | ButtonPressMask);
    SetHandler(o->wobj, ButtonPress, UserOptionsButtonPress);
    return o;
}

// A press on a check box's label toggles the box, as a press on the box does.
void UserOptionsButtonPress(void *obj, XEvent *event) {
    auto *o = static_cast<UserOptions *>(obj);
    const XButtonEvent &e = event->xbutton;
    auto onLabel = [&](XCheckBox *box, const XChar *label) {
        if (!box || !label) return false;
        int right = 34 + XTextWidth(txtFontinfo, label, int(StrLength(label)));
        return e.y >= box->y - 3 && e.y < box->y + box->height + 3 && e.x >= box->x && e.x < right;
    };
    if (onLabel(o->dosplash, labelEnableSplash)) {
        CheckBoxDown(o->dosplash, event);
        return;
    }
    for (int i = 0; i < kBehaviourBoxes; ++i)
        if (onLabel(o->behave[i], kBehaviourBoxTable[i].label)) {
            CheckBoxDown(o->behave[i], event);
            return;
        }
}

void MakeUserOptionsButtons(UserOptions *o) {
    int y = o->height - 40;
    o->bhelp = MakeButton(o, o->window, kPrefsHelpLabel, optClickHelp, 16, y);
    o->bdefaults = MakeButton(o, o->window, labelDefaults, optClickDefaults, o->width - 240, y);
    o->bsave = MakeButton(o, o->window, "OK", optClickSave, o->width - 160, y);
    o->bcancel = MakeButton(o, o->window, "Cancel", optClickCancel, o->width - 80, y);
}

XButton *MakeDrawButtonPulldown(int x, int y) {
    return MakePulldown(kButtonChoices, optcmdButton, labelRightButton, x, y);
}

XButton *MakeDrawTolerancePulldown(int x, int y) {
    return MakePulldown(kToleranceMenu, optcmdTolerance, labelMedium, x, y);
}

void CreateUserOptions(int argc, char **argv) {
    const int h = txtCharht;
    opt = MakeUserOptions(argc, argv);
    MakeUserOptionsButtons(opt);
    opt->button = MakeDrawButtonPulldown(16, 100);
    opt->tolerance = MakeDrawTolerancePulldown(opt->button->width + 48, 100);
    opt->txt = MakeOptionField(16, h + 140, 32);
    opt->dosplash = MakeCheckBox(opt, opt->window, optClickDoSplash, 16, h + 180);
    opt->snd = MakeOptionField(16, 3 * h + 196, 300);
    opt->url = MakeOptionField(16, 3 * h + 244, 300);
    MakeBehaviourGroup(opt, BehaviourTop());
}

void UpdateUserOptions(const QuorvatUserOptions *r) {
    if (!opt || !r) return;
    // r may be the dialog's own copy, so read what is needed before the copy changes.
    int32_t button = r->button, tolerance = r->tolerance, sensitivity = r->sensitivity;
    opt->dosplash->state = r->splash;
    DrawCheckBox(opt->dosplash, nullptr);
    optcmdButton(nullptr, reinterpret_cast<void *>(intptr_t(button)));
    optcmdTolerance(nullptr, reinterpret_cast<void *>(intptr_t(tolerance)));
    char number[16];
    snprintf(number, sizeof number, "%d", sensitivity);
    TextEditorInit(opt->txt, number);
    TextEditorInit(opt->snd, r->sndcmd);
    TextEditorInit(opt->url, r->urlcmd);
    DrawTextEditor(opt->txt, nullptr);
    DrawTextEditor(opt->snd, nullptr);
    DrawTextEditor(opt->url, nullptr);
    UpdateBehaviourGroup(opt, r);
}

void OpenUserOptions() {
    if (!opt || !user) return;
    opt->usr = *user;
    UpdateUserOptions(&opt->usr);
    ShowTopWindow(opt->window);
}

void optcmdButton(XMenu *, void *value) {
    opt->usr.button = ShowChoice(opt->button, kButtonChoices, int32_t(intptr_t(value)));
}

void optcmdTolerance(XMenu *, void *value) {
    opt->usr.tolerance = ShowChoice(opt->tolerance, kToleranceChoices, int32_t(intptr_t(value)));
}

void optClickDoSplash(void *, int on) { opt->usr.splash = on ? 1 : 0; }

void DrawUserOptions(void *obj, XEvent *) {
    UserOptions *o = static_cast<UserOptions *>(obj);
    const int h = txtCharht;
    XSetForeground(dpy, o->gc, black.pixel);
    DrawLabel(o, 16, 96, "Draw Button:");
    DrawLabel(o, o->button->width + 48, 96, "Symbol Match Tolerance:");
    DrawLabel(o, 16, h + 136, "Draw Sensitivity Pixels:");
    DrawLabel(o, 34, 2 * h + 176, labelEnableSplash);
    DrawLabel(o, 16, 3 * h + 192, "Play Sound Command:");
    DrawLabel(o, 16, 5 * h + 216, "Browser Command Line:");
    for (int i = 0; UserOptionMsgs[i]; ++i) DrawLabel(o, 332, 2 * h + 148 + i * h, UserOptionMsgs[i]);
    DrawBehaviourGroup(o);
}

void optClickHelp(void *) { LaunchQuorvatFileURL(PreferencesHelpFile); }

void optClickCancel(void *) { XUnmapWindow(dpy, opt->window); }

void UserOptionsKeyPress(void *, XEvent *event) {
    if (IsEscapeKey(event)) optClickCancel(nullptr);
}

namespace {

// The first word of a command line names a program found on the PATH.
bool ProgramInstalled(const XChar *cmdline) {
    std::string cmd = cmdline ? cmdline : "";
    std::string word = cmd.substr(0, cmd.find(' '));
    if (word.empty()) return false;
    if (word.find('/') != std::string::npos) return access(word.c_str(), X_OK) == 0;
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(at, end - at);
        if (access(((dir.empty() ? "." : dir) + "/" + word).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

// The drawing values go back to the built-in ones; a browser or sound command whose built-in
// program is not installed stays as it is, and so do the Behaviour boxes, which are the user's
// choice of how Quorvat works rather than a value to reset.
void optClickDefaults(void *) {
    QuorvatUserOptions kept = opt->usr;
    DefaultUserOptions(&opt->usr);
    if (!ProgramInstalled(opt->usr.urlcmd)) FieldCopy(opt->usr.urlcmd, kept.urlcmd);
    if (!ProgramInstalled(opt->usr.sndcmd)) FieldCopy(opt->usr.sndcmd, kept.sndcmd);
    opt->usr.temp1 = kept.temp1;
    opt->usr.temp2 = kept.temp2;
    UpdateUserOptions(&opt->usr);
    XUnmapWindow(dpy, opt->window);
    XMapRaised(dpy, opt->window);
}

namespace {

// The new button is taken at once; when another client holds it, the old grab and the old value
// stay, so `user`, the file and the grab agree.
void ApplyDrawButton() {
    if (!DrawButtonChangeHook) return;
    int held = DrawButtonChangeHook(user->button);
    if (held == 0 || held == user->button) return;
    user->button = opt->usr.button = held;
    static XDialog *refused = MakeMsgDialog(labelDrawButton, DrawButtonRefusedMsgs, 0, 0);
    MousePopUpDialog(refused, labelDrawButton);
}

}  // namespace

// A sensitivity outside 1 to 100 is refused (0 would make every click a stroke), and a failed
// write is shown; both keep the dialog open with the user's values in it.
void optClickSave(void *) {
    int32_t sensitivity = ReadDecimal(opt->txt->buffer);
    if (sensitivity < kMinSensitivity || sensitivity > kMaxSensitivity) {
        ShowMessageDialog("Preferences", {SensitivityRangeMsg});
        return;
    }
    opt->usr.sensitivity = sensitivity;
    // The fields take more than the record holds; the copy cuts to the record's size.
    FieldCopy(opt->usr.urlcmd, opt->url->buffer);
    FieldCopy(opt->usr.sndcmd, opt->snd->buffer);
    *user = opt->usr;
    SetMenusOpenOnClick(HasBehaviour(user, BehaveClickMenus));
    SetTextCursorFollowsFocus(HasBehaviour(user, BehaveGuide));
    ApplyDrawButton();
    if (!SaveUserOptions(user, kUserOptionsFileName)) {
        ShowFileFailureDialog({"Save Options", "The preferences were not saved.", "options file",
                               std::string(optionDirectory) + "/" + kUserOptionsFileName, optionDirectory, false, ""});
        return;
    }
    XUnmapWindow(dpy, opt->window);
}
