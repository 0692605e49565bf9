// The main window: building it (MakeQuorvatApp), painting the icon grid (DrawQuorvatApp), the
// pointer buttons on the grid (QuorvatAppButtonPress) and the switch of the current plugin
// (UpdateQuorvatApp), which keeps the name pulldown and the scrollbar in step.
#include "ui/main/main_window.h"

#include <X11/Xutil.h>

#include <string>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/execute.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "ui/main/clipboard.h"
#include "ui/main/menubar.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/bevel.h"
#include "widgets/button.h"
#include "widgets/icon.h"
#include "widgets/logo.h"
#include "widgets/menu.h"
#include "widgets/scrollbar.h"
#include "widgets/textfield.h"

QuorvatApp *app = nullptr;
Time AppLastClick = 0;

const XChar *labelCut = "Cut";
const XChar *labelCopy = "Copy";
const XChar *labelPaste = "Paste";
const XChar *labelEditSymbol = "Edit Symbol";
const XChar *labelNoActionsYet = "No actions yet: Action \u2192 New";

namespace {

constexpr int kColumnPitch = 72;        // iconwidth + 8
constexpr uint32_t kDoubleClickMs = 499;
bool anyClickYet = false;  // the first press of the run has no earlier click to pair with

void SetAppProperties(QuorvatApp *a, int argc, char **argv) {
    XSizeHints *size = XAllocSizeHints();
    size->flags = PMinSize | PMaxSize | PBaseSize | PPosition | USPosition;  // no placing by hand
    size->min_width = size->max_width = size->base_width = a->width;
    size->min_height = size->max_height = size->base_height = a->height;
    XSetWMNormalHints(dpy, a->window, size);
    XFree(size);
    SetTopLevelProperties(a->window, "Quorvat", "Application", argc, argv);
}

// With the hints on, items that open a window end in "..." and lines part the clipboard, the
// editor and the symbol.
XMenu *MakeActionMenu() {
    bool hints = HasBehaviour(user, BehaveGuide);
    auto more = [hints](const XChar *label) {
        return hints ? StrDup((std::string(label) + "...").c_str()) : label;
    };
    XMenuItem **items = MakeMenuItemArray(8);
    items[0] = MakeMenuItem(labelCut, popCutAction, nullptr);
    items[1] = MakeMenuItem(labelCopy, popCopyAction, nullptr);
    items[2] = MakeMenuItem(labelPaste, popPasteAction, nullptr);
    items[3] = MakeMenuItem(labelDelete, popDeleteAction, nullptr);
    items[4] = MakeMenuItem(more(labelEdit), popEditAction, nullptr);
    items[5] = MakeMenuItem(more(labelExport), popExportAction, nullptr);
    items[6] = MakeMenuItem(more(labelNew), popNewAction, nullptr);
    items[7] = MakeMenuItem(more(labelEditSymbol), popEditSymbol, nullptr);
    XMenu *menu = MakeMenu(root, 0, 0, labelFontinfo, items, 8);
    delete[] items;  // the menu keeps the item pointers, not the array
    if (hints) {
        SetMenuSeparator(menu, 4);
        SetMenuSeparator(menu, 7);
    }
    return menu;
}

// Logo banner, plugin name pulldown and scrollbar, from the top down.
void MakeAppParts(QuorvatApp *a) {
    int mbarht = a->mbar->height, logoht = logoImage ? logoImage->height : 0;
    a->logo = MakeLogo(a->window, a->border, mbarht, a->width - 2 * a->border, nullptr, nullptr);
    int y0 = a->border + mbarht + logoht + 2;
    a->txt = MakeButtonSized(a, a->window, "", appClickPlugins, a->border, y0, a->width - 2 * a->border);
    SetHandler(a->txt->wobj, Expose, DrawPulldownButton);
    SetHandler(a->txt->wobj, ButtonPress, PulldownButtonPress);
    XMapWindow(dpy, a->txt->window);
    a->icony = y0 + 26;
    a->icontop = 0;
    a->iconx = a->border + 4;
    int sbht = a->height - (a->border + a->icony);
    a->sbar = MakeScrollbar(a->window, a->width - kScrollbarWidth - a->border, a->icony, sbht);
    a->sbar->range = a->nrows * QuorvatAppRowPitch(a);
    a->sbar->scroll = QuorvatIconScroll;
    a->sbar->scrollarg = a;
    XMapWindow(dpy, a->sbar->window);
}

void RegisterAppHandlers(QuorvatApp *a) {
    a->wobj = AllocWindowObj(a->window, a);
    SetHandler(a->wobj, Expose, DrawQuorvatApp);
    SetHandler(a->wobj, EnterNotify, QuorvatAppEnter);
    SetHandler(a->wobj, LeaveNotify, QuorvatAppLeave);
    SetHandler(a->wobj, ButtonPress, QuorvatAppButtonPress);
    SetHandler(a->wobj, MotionNotify, QuorvatAppMotionNotify);
    SetHandler(a->wobj, ResizeRequest, QuorvatAppResizeNotify);
    SetHandler(a->wobj, ClientMessage, WMClientMessage);
}

}  // namespace

int QuorvatAppRowPitch(const QuorvatApp *a) { return a->iconheight + 2 * txtCharht + 8; }

void QuorvatAppCellOrigin(const QuorvatApp *a, int n, int *x, int *y) {
    *x = a->iconx + kColumnPitch * (n % a->ncols);
    *y = a->icony + 8 + (n / a->ncols) * QuorvatAppRowPitch(a);
}

QuorvatApp *MakeQuorvatApp(int ncols, int nrows, int argc, char **argv) {
    // Made once at start-up after the preferences are read; Preferences OK sets it again.
    SetTextCursorFollowsFocus(HasBehaviour(user, BehaveGuide));
    auto *a = new QuorvatApp{};
    a->iconheight = 32;
    a->iconwidth = 64;
    a->border = 4;
    a->ncols = ncols > 0 ? ncols : 1;
    a->nrows = nrows > 0 ? nrows : 1;
    int logoht = logoImage ? logoImage->height : 0;
    a->width = a->ncols * kColumnPitch + 36;
    a->height = a->nrows * QuorvatAppRowPitch(a) + 36 + logoht + a->border;
    a->window = MakeTopLevelWindow(a->width, a->height,
                                   ExposureMask | EnterWindowMask | LeaveWindowMask | ButtonPressMask);
    a->mbar = MakeQuorvatMenuBar(a, a->window, 0, 0, a->width);
    XMapWindow(dpy, a->mbar->window);
    a->height += a->mbar->height;
    XResizeWindow(dpy, a->window, unsigned(a->width), unsigned(a->height));
    SetAppProperties(a, argc, argv);
    a->gc = MakeTextGC(a->window);
    a->selected = -1;
    a->validcut = 0;
    MakeAppParts(a);
    a->popup = MakeActionMenu();
    RegisterAppHandlers(a);
    QuorvatAppWindow = a->window;  // "system:showquorvat" raises it
    a->plugin = DefaultPlugin;
    if (a->plugin) UpdatePulldownButton(a->txt, a->plugin->appname);
    return a;
}

namespace {

void DrawCentred(QuorvatApp *a, int x, int baseline, const XChar *text, int len) {
    int w = XTextWidth(txtFontinfo, text, len);
    XDrawString(dpy, a->window, a->gc, x + a->iconwidth / 2 - w / 2, baseline, text, len);
}

// One line when it fits the cell; else split at the first blank (or at half its length), the
// blank starting the second line.
void DrawActionName(QuorvatApp *a, const XChar *name, int x, int y) {
    int len = int(StrLength(name));
    int base = y + txtCharht + a->iconheight;
    if (XTextWidth(txtFontinfo, name, len) < a->iconwidth) {
        DrawCentred(a, x, base, name, len);
        return;
    }
    int cut = NameLineBreak(name, len);
    DrawCentred(a, x, base, name, cut);
    DrawCentred(a, x, base + txtCharht, name + cut, len - cut);
}

// Inverts the highlight of visible cell n when it is on the grid.
void InvertCell(QuorvatApp *a, int n) {
    if (n < 0 || n / a->ncols >= a->nrows) return;
    int x, y;
    QuorvatAppCellOrigin(a, n, &x, &y);
    XSetFunction(dpy, a->gc, GXinvert);
    XFillRectangle(dpy, a->window, a->gc, x, y - 2, unsigned(a->iconwidth), unsigned(a->iconheight + 4));
    XSetFunction(dpy, a->gc, GXcopy);
}

bool strokeRecognised = false;  // the start hint stands until the first recognised stroke of the run

std::string DrawButtonWords(int button) {
    switch (button) {
        case Button1: return "the left button";
        case Button2: return "the middle button";
        case Button3: return "the right button";
        default: return "button " + std::to_string(button);
    }
}

// Centred on the icon panel's width, at `baseline`. The text font is Latin-1: a UTF-8 arrow in the
// text is drawn with lines.
void DrawHintLine(QuorvatApp *a, int baseline, const std::string &text) {
    constexpr int kArrow = 12;
    const std::string arrow = "\u2192";
    size_t at = text.find(arrow);
    std::string head = text.substr(0, at), tail = at == std::string::npos ? "" : text.substr(at + arrow.size());
    int hw = XTextWidth(txtFontinfo, head.c_str(), int(head.size()));
    int tw = XTextWidth(txtFontinfo, tail.c_str(), int(tail.size()));
    int w = hw + (tail.empty() ? 0 : kArrow + tw);
    int panelw = a->width - 2 * a->border - kScrollbarWidth;
    int x = a->border + (panelw - w) / 2;
    XDrawString(dpy, a->window, a->gc, x, baseline, head.c_str(), int(head.size()));
    if (tail.empty()) return;
    int ay = baseline - txtFontinfo->ascent / 2 + 1, ax = x + hw + 1, bx = x + hw + kArrow - 2;
    XDrawLine(dpy, a->window, a->gc, ax, ay, bx, ay);
    XDrawLine(dpy, a->window, a->gc, bx - 3, ay - 3, bx, ay);
    XDrawLine(dpy, a->window, a->gc, bx - 3, ay + 3, bx, ay);
    XDrawString(dpy, a->window, a->gc, x + hw + kArrow, baseline, tail.c_str(), int(tail.size()));
}

// With the hints on: how to start, until a stroke was recognised, in the grid's last row when it
// is free; and what an empty plugin needs, in the middle of the panel.
void DrawGuide(QuorvatApp *a) {
    if (!HasBehaviour(user, BehaveGuide) || !txtFontinfo) return;
    XSetForeground(dpy, a->gc, dgrey.pixel);
    int bottom = a->height - a->border;
    if (a->nicons == 0)
        DrawHintLine(a, (a->icony + bottom) / 2 + txtFontinfo->ascent / 2, labelNoActionsYet);
    if (!strokeRecognised && a->nicons <= (a->nrows - 1) * a->ncols)
        DrawHintLine(a, bottom - 12, "Hold " + DrawButtonWords(user ? user->button : Button3) + " and draw");
    XSetForeground(dpy, a->gc, black.pixel);
}

void DrawIconPanel(QuorvatApp *a) {
    int w = a->width - 2 * a->border, h = a->height - a->border - a->icony;
    XSetForeground(dpy, a->gc, white.pixel);
    XFillRectangle(dpy, a->window, a->gc, a->border, a->icony, unsigned(w), unsigned(h > 0 ? h : 0));
    XDrawBevel(BevelSunken, a->window, a->gc, a->border, a->icony, w, h);
}

}  // namespace

void DrawQuorvatApp(void *obj, XEvent *) {
    auto *a = static_cast<QuorvatApp *>(obj);
    if (!a || !a->window) return;
    XClearWindow(dpy, a->window);
    DrawIconPanel(a);
    a->nicons = a->plugin ? a->plugin->nactions : 0;
    for (int i = a->icontop; i < a->nicons && (i - a->icontop) / a->ncols < a->nrows; ++i) {
        QuorvatAction *action = a->plugin->actions[i];
        if (!action) continue;
        int x, y;
        QuorvatAppCellOrigin(a, i - a->icontop, &x, &y);
        XSetForeground(dpy, a->gc, blue.pixel);
        DrawDirectedIcon(a->window, a->gc, &action->sym, x + 16, y);
        XSetForeground(dpy, a->gc, black.pixel);
        DrawActionName(a, action->name, x, y);
    }
    DrawGuide(a);
    InvertCell(a, a->selected - a->icontop);
}

void QuorvatAppStrokeRecognised() {
    if (strokeRecognised) return;
    strokeRecognised = true;
    if (app && HasBehaviour(user, BehaveGuide)) DrawQuorvatApp(app);
}

void RefreshQuorvatApp() { DrawQuorvatApp(app); }

namespace {

void MakeCurrent(QuorvatApp *a, QuorvatPlugin *plugin, int *updated) {
    if (updated) *updated = 1;
    a->plugin = plugin;
    if (a->txt) UpdatePulldownButton(a->txt, plugin ? plugin->appname : "");
    a->selected = -1;
    UpdateQuorvatScrollRange();
}

}  // namespace

void ShowQuorvatAppPlugin(QuorvatApp *a) {
    MakeCurrent(a, a->plugin, nullptr);
    DrawQuorvatApp(a);
}

QuorvatPluginList *UpdateQuorvatApp(QuorvatApp *a, const XChar *classname, int *updated) {
    // The registry's one rule: a class text longer than a record holds finds the plugin made for it.
    QuorvatPluginList *node = FindApplicationPluginNode(classname);
    if (node) {
        EnsurePluginLoaded(node);
        if (a->plugin != node->plugin) MakeCurrent(a, node->plugin, updated);
        return node;
    }
    if (a->plugin != DefaultPlugin) MakeCurrent(a, DefaultPlugin, updated);
    return nullptr;
}

void UpdateQuorvatScrollRange() {
    if (!app || !app->sbar) return;
    int n = app->plugin ? app->plugin->nactions : 0;
    UpdateScrollbarRange(app->sbar, ((n + app->ncols - 1) / app->ncols) * QuorvatAppRowPitch(app));
}

void QuorvatIconScroll(void *obj, int ypos) {
    auto *a = static_cast<QuorvatApp *>(obj);
    int top = (ypos / QuorvatAppRowPitch(a)) * a->ncols;
    if (top == a->icontop) return;
    a->icontop = top;
    DrawQuorvatApp(a);
}

namespace {

// The press at (x, y) on the grid: selects, deselects or keeps the cell's action, and toggles the
// highlight to match; a double click opens the selected action in the action editor.
// | left press on                       | single click            | double click (<= 499 ms)     |
// |-------------------------------------|-------------------------|------------------------------|
// | no cell, or a cell past the last    | nothing                 | nothing                      |
// | the selected action's cell          | deselect, unhighlight   | keep it lit, open the editor |
// | another action's cell               | move selection and lit  | the same, then open editor   |
// The visible cell index at (x, y) that holds an action, or -1.
int CellAt(const QuorvatApp *a, int x, int y) {
    int dx = x - a->iconx, dy = y - a->icony;
    if (dx < 0 || dy < 0) return -1;  // the margins above and left of the grid hold no cell
    int column = dx / kColumnPitch, row = dy / QuorvatAppRowPitch(a);
    int i = column + row * a->ncols;
    if (column >= a->ncols || row >= a->nrows || a->icontop + i >= a->nicons) return -1;
    return i;
}

void MoveSelection(QuorvatApp *a, int i) {
    if (a->selected >= 0) InvertCell(a, a->selected - a->icontop);
    a->selected = a->icontop + i;
    InvertCell(a, i);
}

void GridPress(QuorvatApp *a, int x, int y, bool dbl) {
    int i = CellAt(a, x, y);
    if (i < 0) return;
    if (a->selected - a->icontop == i) {
        if (!dbl) {
            a->selected = -1;
            InvertCell(a, i);
        }
    } else {
        MoveSelection(a, i);
    }
    if (dbl) popEditAction(nullptr, nullptr);
}

// The popup's commands act on the selection, so the right-pressed cell becomes it first; a press
// outside every cell, or on the selected one, leaves the selection as it is.
void RightPressSelect(QuorvatApp *a, int x, int y) {
    int i = CellAt(a, x, y);
    if (i >= 0 && a->selected - a->icontop != i) MoveSelection(a, i);
}

void PopUpActionMenu(QuorvatApp *a, XButtonEvent *e) {
    PopUpMenu(e->x_root, e->y_root, a->popup);
    GrabPointerForMenu(a->popup);
}

}  // namespace

// Every press, of any button, sets the double-click clock; the right button pops up the action
// menu, which keeps the pointer until the release; other buttons do nothing else.
void QuorvatAppButtonPress(void *obj, XEvent *event) {
    auto *a = static_cast<QuorvatApp *>(obj);
    XButtonEvent *e = &event->xbutton;
    bool dbl = anyClickYet && uint32_t(e->time - AppLastClick) <= kDoubleClickMs;
    AppLastClick = e->time;
    anyClickYet = true;
    if (e->button == Button1)
        GridPress(a, e->x, e->y, dbl);
    else if (e->button == Button3) {
        RightPressSelect(a, e->x, e->y);
        PopUpActionMenu(a, e);
    }
}

void QuorvatAppButtonRelease(void *, XEvent *) {}
void QuorvatAppMotionNotify(void *, XEvent *) {}
void QuorvatAppEnter(void *, XEvent *) {}
void QuorvatAppLeave(void *, XEvent *) {}
void QuorvatAppResizeNotify(void *, XEvent *) {}
void appClickPlugins(void *) {}
