// The stroke feedback label: one override-redirect window made at its first use, its picture
// kept as the window's background pixmap so that it needs no exposure handling, an empty input
// shape so that clicks and motion pass through to what lies below, and an expiry time that the
// main loop's wait honours.
#include "app/feedback.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/state.h"
#include "exec/execute.h"
#include "runtime/base_display.h"
#include "store/options_file.h"

namespace {

constexpr int kPad = 7, kOffset = 14;  // the label stands below right of the release point

struct Label {
    Window window = None;
    Pixmap picture = None;
    bool shown = false;
    std::chrono::steady_clock::time_point until;
};

Label label;

void MakeLabelWindow() {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.save_under = False;
    a.border_pixel = black.pixel;
    label.window = XCreateWindow(dpy, root, 0, 0, 1, 1, 2, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWSaveUnder | CWBorderPixel, &a);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(dpy, label.window, &hints);
    XShapeCombineRectangles(dpy, label.window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

}  // namespace

void ShowFeedbackLabel(const XChar *text, int x, int y) {
    if (!dpy || !txtFontinfo) return;
    if (label.window == None) MakeLabelWindow();
    // The large bold face of the logo, read at a glance beside a stroke; the text face without it.
    XFontStruct *font = logoFontinfo ? logoFontinfo : txtFontinfo;
    int len = int(std::strlen(text));
    int w = XTextWidth(font, text, len) + 2 * kPad;
    int h = font->ascent + font->descent + 2 * kPad;
    if (label.picture != None) XFreePixmap(dpy, label.picture);
    label.picture = XCreatePixmap(dpy, label.window, unsigned(w), unsigned(h), unsigned(DefaultDepth(dpy, screen)));
    XSetForeground(dpy, txtgc, white.pixel);
    XFillRectangle(dpy, label.picture, txtgc, 0, 0, unsigned(w), unsigned(h));
    XSetForeground(dpy, txtgc, black.pixel);
    XSetFont(dpy, txtgc, font->fid);
    XDrawString(dpy, label.picture, txtgc, kPad, kPad + font->ascent, text, len);
    XSetFont(dpy, txtgc, txtFontinfo->fid);
    XSetWindowBackgroundPixmap(dpy, label.window, label.picture);
    XStoreName(dpy, label.window, text);
    int sw = DisplayWidth(dpy, screen), sh = DisplayHeight(dpy, screen);
    int lx = std::clamp(x + kOffset, 0, std::max(0, sw - w - 4));
    int ly = std::clamp(y + kOffset, 0, std::max(0, sh - h - 4));
    XMoveResizeWindow(dpy, label.window, lx, ly, unsigned(w), unsigned(h));
    XMapRaised(dpy, label.window);
    XClearWindow(dpy, label.window);
    XFlush(dpy);
    label.shown = true;
    label.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFeedbackMillis);
}

void HideFeedbackLabel() {
    if (!label.shown) return;
    label.shown = false;
    XUnmapWindow(dpy, label.window);
    XFlush(dpy);
}

void StrokeFeedback(const QuorvatAction *ran, int x, int y) {
    // Keys that went nowhere are a failure the user has to know of, whatever the preference.
    if (ran && KeysRefused()) {
        printf("%s\n", labelFocusRefused);
        fflush(stdout);
        ShowFeedbackLabel(labelFocusRefused, x, y);
        return;
    }
    if (!HasBehaviour(user, BehaveFeedback)) return;
    // A name read from a file may fill its field without a terminator.
    std::string name = ran ? std::string(ran->name, strnlen(ran->name, kNameSize)) : labelNoMatch;
    ShowFeedbackLabel(name.c_str(), x, y);
}

Window FeedbackLabelWindow() { return label.window; }

void WaitForEventOrFeedback() {
    // The time is checked before the queue, so a steady flow of events cannot keep the label up.
    while (label.shown) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(label.until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            HideFeedbackLabel();
            return;
        }
        if (XPending(dpy)) return;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, int(left.count()) + 1);
    }
}
