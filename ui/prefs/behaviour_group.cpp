// The "Behaviour" group of the preferences dialog: the table of boxes, their layout under the
// browser field, and the box action that sets or clears a flag in the dialog's copy.
// Start with kBehaviourBoxTable, then MakeBehaviourGroup.
#include "ui/prefs/behaviour_group.h"

#include <X11/Xlib.h>

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "ui/prefs/user_options.h"
#include "widgets/button.h"

const BehaviourBox kBehaviourBoxTable[kBehaviourBoxes] = {
    {BehaveXTest, false, "Deliver keys and clicks with XTest",
     "for applications that ignore synthetic events"},
    {BehaveLockKeys, false, "Draw with Num Lock or Caps Lock on", nullptr},
    {BehaveDefaultFallback, false, "Use the Default plugin's actions when an application's plugin has no match",
     nullptr},
    {BehaveNoDownloadOffer, true, "Offer to download plugins for new applications", nullptr},
    {BehaveFeedback, false, "Show feedback after strokes", nullptr},
    {BehaveClickMenus, false, "Open menus with a click", nullptr},
    {BehaveGuide, false, "Show hints for getting started in the main window", nullptr},
    {BehaveHoldToPass, false, "Pass a press held still to the application", "after half a second"},
};

namespace {

const XChar *const kBehaviourTitle = "Behaviour";

int RowStep() { return txtCharht + 8; }

// Box i's top edge; its label's baseline sits txtCharht - 4 below it, as the splash box's does.
int BoxTop(int top, int i) { return top + 8 + i * RowStep(); }

int BoxIndex(const UserOptions *o, const void *box) {
    for (int i = 0; i < kBehaviourBoxes; ++i)
        if (o->behave[i] == box) return i;
    return -1;
}

void optClickBehaviour(void *box, int on) {
    int i = BoxIndex(opt, box);
    if (i < 0) return;
    const BehaviourBox &b = kBehaviourBoxTable[i];
    SetBehaviour(&opt->usr, b.flag, b.inverted ? !on : on != 0);
}

}  // namespace

int BehaviourGroupHeight() { return 8 + kBehaviourBoxes * RowStep(); }

void MakeBehaviourGroup(UserOptions *o, int top) {
    o->behaviourTop = top;
    for (int i = 0; i < kBehaviourBoxes; ++i)
        o->behave[i] = MakeCheckBox(o, o->window, optClickBehaviour, 16, BoxTop(top, i));
}

void UpdateBehaviourGroup(UserOptions *o, const QuorvatUserOptions *r) {
    for (int i = 0; i < kBehaviourBoxes; ++i) {
        const BehaviourBox &b = kBehaviourBoxTable[i];
        int on = HasBehaviour(r, b.flag);
        o->behave[i]->state = b.inverted ? !on : on;
        DrawCheckBox(o->behave[i], nullptr);
    }
}

void DrawBehaviourGroup(UserOptions *o) {
    XSetForeground(dpy, o->gc, black.pixel);
    XDrawString(dpy, o->window, o->gc, 16, o->behaviourTop, kBehaviourTitle, int(StrLength(kBehaviourTitle)));
    for (int i = 0; i < kBehaviourBoxes; ++i) {
        const BehaviourBox &b = kBehaviourBoxTable[i];
        int y = BoxTop(o->behaviourTop, i) + txtCharht - 4;
        int n = int(StrLength(b.label));
        XDrawString(dpy, o->window, o->gc, 34, y, b.label, n);
        if (!b.hint) continue;
        // Black as the label: grey on the dialog's grey read at 2.7:1, too faint for a note.
        XSetForeground(dpy, o->gc, black.pixel);
        int x = 34 + XTextWidth(txtFontinfo, b.label, n) + 12;
        XDrawString(dpy, o->window, o->gc, x, y, b.hint, int(StrLength(b.hint)));
        XSetForeground(dpy, o->gc, black.pixel);
    }
}
