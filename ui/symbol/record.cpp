// Record from the screen: one flag armed by the menu (with the symbol an example is for) and
// taken by the next stroke, with a hint near the pointer and Escape, grabbed on the root while
// it waits, to call it off.
#include "ui/symbol/record.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/examples.h"
#include "core/simplify.h"
#include "runtime/base_display.h"
#include "runtime/base_winobj.h"
#include "store/examples_file.h"
#include "ui/symbol/canvas.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/hint.h"

const XChar *const RecordHint = "Draw the new symbol anywhere; Escape cancels";
const XChar *const RecordExampleHint = "Draw an example of %s anywhere; Escape cancels";

namespace {

constexpr double kCanvasLow = 16, kCanvasHigh = 264;  // the snapped square of the canvas
bool pending = false;
std::string exampleOf;  // the symbol an example is recorded for; empty for a new symbol

KeyCode EscapeKey() { return XKeysymToKeycode(dpy, XK_Escape); }

void StopWaiting() {
    pending = false;
    HidePointerHint();
    if (EscapeKey()) XUngrabKey(dpy, EscapeKey(), AnyModifier, root);
    XFlush(dpy);
}

void RecordKeyPress(void *, XEvent *event) {
    if (pending && event->xkey.keycode == EscapeKey()) CancelSymbolRecording();
}

void StartWaiting(const XChar *hint) {
    pending = true;
    ShowPointerHint(hint);
    // Escape reaches us wherever the focus is; the root's object takes it.
    if (EscapeKey()) XGrabKey(dpy, EscapeKey(), AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
    WindowObj *rootObj = FindWindowObj(root);
    if (rootObj && rootObj != defaultWindowObj) SetHandler(rootObj, KeyPress, RecordKeyPress);
    XFlush(dpy);
}

}  // namespace

void StartSymbolRecording() {
    exampleOf.clear();
    StartWaiting(RecordHint);
}

void StartExampleRecording(const XChar *name) {
    if (!name || !name[0]) return;
    exampleOf = name;
    char hint[128];
    std::snprintf(hint, sizeof hint, RecordExampleHint, name);
    StartWaiting(hint);
}

void CancelSymbolRecording() {
    if (pending) StopWaiting();
}

int SymbolRecordingPending() { return pending ? 1 : 0; }

int RecordStroke(int npts, const int16_t *xs, const int16_t *ys) {
    if (!pending || !sed) return 0;
    StopWaiting();
    if (!exampleOf.empty()) {
        StrokeExample e{std::vector<int16_t>(xs, xs + npts), std::vector<int16_t>(ys, ys + npts)};
        if (AddSymbolExample(exampleOf.c_str(), e)) SaveSymbolExamples();
        exampleOf.clear();
        return 1;
    }
    std::vector<PathPoint> path;
    for (int i = 0; i < npts; ++i) path.push_back({double(xs[i]), double(ys[i])});
    QuorvatSymbol sym{};
    SetFreehandVector(&sym, FitPath(path, kCanvasLow, kCanvasHigh));
    SymInit(sed, &sym);
    return 1;
}
