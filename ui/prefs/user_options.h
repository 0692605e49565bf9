// The preferences dialog `opt`: one hidden top-level window made at start-up that edits a copy of
// the live preferences `user`. OK copies the copy back and writes options/default.user; Defaults
// resets the copy; Cancel drops it. Start with CreateUserOptions, then optClickSave.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"
#include "ui/prefs/behaviour_group.h"

struct XButton;
struct XCheckBox;
struct XLogo;
struct XMenu;
struct TextEditor;

struct UserOptions {
    WindowObj *wobj;
    Window window;
    GC gc;                   // black on white, text font
    QuorvatUserOptions usr;  // the working copy
    int32_t width, height;   // 560, and 364 grown by the Behaviour group
    XButton *bhelp, *bcancel, *bdefaults, *bsave;
    XLogo *logo;
    TextEditor *txt;  // draw sensitivity
    TextEditor *url;  // browser command line
    TextEditor *snd;  // sound command line
    void *sbar;       // unused
    XButton *button;     // draw button pulldown
    XButton *tolerance;  // tolerance pulldown
    XButton *sensitivity;  // unused
    XCheckBox *dosplash;
    XCheckBox *startup;      // unused
    XCheckBox *showactions;  // unused: showactions passes through unchanged
    XCheckBox *behave[kBehaviourBoxes];  // the Behaviour group, in the order of kBehaviourBoxTable
    int behaviourTop;        // baseline of the group's title
};

extern UserOptions *opt;

extern const XChar *labelUserPreferences, *labelRightButton, *labelMiddleButton,
    *labelLeftButton, *labelLow, *labelMedium, *labelHigh, *labelDefaults;
// The draw sensitivity OK accepts, in pixels, and what it says otherwise.
constexpr int32_t kMinSensitivity = 1, kMaxSensitivity = 100;
extern const XChar *SensitivityRangeMsg;
extern const XChar *const UserOptionMsgs[];

// Start-up, last of the windows: builds the dialog, hidden, and sets `opt`.
void CreateUserOptions(int argc, char **argv);
UserOptions *MakeUserOptions(int argc, char **argv);
void MakeUserOptionsButtons(UserOptions *opt);
XButton *MakeDrawButtonPulldown(int x, int y);
XButton *MakeDrawTolerancePulldown(int x, int y);

// Shows record r in the controls; the button and tolerance go into the copy `usr` as well.
void UpdateUserOptions(const QuorvatUserOptions *r);
// The Options menu's Preferences: copies `user` into the working copy, shows it and maps the
// dialog, so every opening starts from the live values.
void OpenUserOptions();

// Menu item actions; arg is the stored value (intptr_t).
void optcmdButton(XMenu *menu, void *value);
void optcmdTolerance(XMenu *menu, void *value);
void optClickDoSplash(void *box, int on);
void DrawUserOptions(void *opt, XEvent *event);
// Escape anywhere in the dialog is Cancel.
void UserOptionsKeyPress(void *opt, XEvent *event);
void UserOptionsButtonPress(void *opt, XEvent *event);
void optClickHelp(void *button);
void optClickCancel(void *button);
void optClickDefaults(void *button);
void optClickSave(void *button);

// OK hands the chosen draw button to this hook, which the program's top sets at start-up to move
// the grab there; it returns the button the grab holds afterwards. Null: the button is only stored.
extern int (*DrawButtonChangeHook)(int button);
extern const XChar *const DrawButtonRefusedMsgs[];
