// The symbol chooser: creation, painting the grid from the library as it is now, scrolling by
// whole rows, and selection by click with a double click choosing at once (the table is above
// SymbolDisplayButtonPress). MakeSymbolSelectDialog puts the display into `symselect`.
#include "ui/symbol/symbol_display.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "ui/symbol/symbol_editor.h"
#include "widgets/bevel.h"
#include "widgets/dialog.h"
#include "widgets/icon.h"
#include "widgets/scrollbar.h"

int32_t SymLastClick = 0;

namespace {

constexpr int kCellWidth = 72;     // iconwidth + 8
constexpr int kMargin = 8;         // left and top of the first cell
constexpr uint32_t kDoubleClickMs = 500;

bool drawing = false;  // a scroll reported while the display repaints is taken by that repaint

int CellHeight(const SymbolDisplay *d) { return d->iconheight + 2 * txtCharht + 8; }
int CellX(int k) { return kMargin + kCellWidth * k; }
int CellY(const SymbolDisplay *d, int r) { return kMargin + CellHeight(d) * r; }

void InvertCell(SymbolDisplay *d, int i) {
    XSetFunction(dpy, d->gc, GXinvert);
    XFillRectangle(dpy, d->window, d->gc, CellX(i % d->ncols), CellY(d, i / d->ncols) - 2,
                   unsigned(d->iconwidth), unsigned(d->iconheight + 4));
    XSetFunction(dpy, d->gc, GXcopy);
}

// The library's records, at most as many as syms holds: in list order, or by name with the hints.
void RefillSymbols(SymbolDisplay *d) {
    d->count = 0;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym && d->count < kMaxDisplaySymbols; l = l->next)
        d->syms[d->count++] = l->sym;
    if (HasBehaviour(user, BehaveGuide)) SortSymbolsByName(d->syms, d->count);
}

void DrawText(SymbolDisplay *d, int x, int baseline, const XChar *s, int n) {
    XDrawString(dpy, d->window, d->gc, x, baseline, s, n);
}

// One line centred when it fits the cell, else two: split at the first blank, or at half.
void DrawName(SymbolDisplay *d, const XChar *name, int x, int y) {
    int h = txtCharht, len = int(strnlen(name, kSymbolNameSize));
    int w = XTextWidth(txtFontinfo, name, len);
    if (w < kCellWidth) {
        DrawText(d, x + 36 - w / 2, y + h + 32, name, len);
        return;
    }
    int b = NameLineBreak(name, len);
    int w1 = XTextWidth(txtFontinfo, name, b), w2 = XTextWidth(txtFontinfo, name + b, len - b);
    DrawText(d, x + 32 - w1 / 2, y + h + 32, name, b);
    DrawText(d, x + 32 - w2 / 2, y + 2 * h + 32, name + b, len - b);
}

void DrawCells(SymbolDisplay *d) {
    int r = 0, k = 0;
    for (int i = d->top; i < d->count && r < d->nrows; ++i) {
        if (k >= d->ncols) k = 0;
        int x = CellX(k), y = CellY(d, r);
        XSetForeground(dpy, d->gc, blue.pixel);
        DrawDirectedIcon(d->window, d->gc, d->syms[i], x + 16, y);
        XSetForeground(dpy, d->gc, black.pixel);
        DrawName(d, d->syms[i]->name, x, y);
        if (++k == d->ncols) ++r;
    }
}

}  // namespace

bool SymbolNameBefore(const QuorvatSymbol *a, const QuorvatSymbol *b) {
    for (int i = 0; i < kSymbolNameSize; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a->name[i]));
        int cb = std::tolower(static_cast<unsigned char>(b->name[i]));
        if (ca != cb) return ca < cb;
        if (!ca) break;
    }
    return false;
}

void SortSymbolsByName(QuorvatSymbol **syms, int count) {
    // Stable, so names equal but for case keep the library's order.
    std::stable_sort(syms, syms + count, SymbolNameBefore);
}

const QuorvatSymbol *FirstChooserSymbol() {
    const QuorvatSymbol *first = nullptr;
    bool by_name = HasBehaviour(user, BehaveGuide);
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) {
        if (!first) first = l->sym;
        if (!by_name) break;
        if (SymbolNameBefore(l->sym, first)) first = l->sym;
    }
    return first;
}

SymbolDisplay *MakeSymbolDisplay(Window parent, int x, int y) {
    auto *d = new SymbolDisplay{};
    d->nrows = 4;
    d->ncols = 4;
    d->iconwidth = 64;
    d->iconheight = 32;
    d->border = 4;
    d->width = kCellWidth * d->ncols + 2 * d->border + kScrollbarWidth;
    d->height = d->nrows * CellHeight(d) + 2 * d->border;
    XSetWindowAttributes a{};
    a.backing_store = WhenMapped;
    d->window = MakeChildWindow(parent, x, y, d->width, d->height, lgrey.pixel,
                                ExposureMask | ButtonPressMask | ButtonReleaseMask, CWBackingStore, &a);
    d->gc = MakeTextGC(d->window);
    d->selected = -1;
    d->sbar = MakeScrollbar(d->window, d->width - kScrollbarWidth - d->border, d->border,
                            d->height - 2 * d->border);
    d->sbar->range = 5 * CellHeight(d);
    d->sbar->scroll = ScrollSymbolDisplay;
    d->sbar->scrollarg = d;
    XMapWindow(dpy, d->sbar->window);
    d->wobj = AllocWindowObj(d->window, d);
    SetHandler(d->wobj, Expose, DrawSymbolDisplay);
    SetHandler(d->wobj, ButtonPress, SymbolDisplayButtonPress);
    return d;
}

void DrawSymbolDisplay(void *obj, XEvent *event) {
    auto *d = static_cast<SymbolDisplay *>(obj);
    if (event && event->xexpose.count > 0) return;  // one repaint per burst of exposures
    XClearWindow(dpy, d->window);
    int b = d->border;
    XSetForeground(dpy, d->gc, white.pixel);
    XFillRectangle(dpy, d->window, d->gc, b, b, unsigned(d->width - 2 * b), unsigned(d->height - 2 * b));
    XDrawBevel(BevelSunken, d->window, d->gc, b, b, d->width - 2 * b, d->height - 2 * b);
    RefillSymbols(d);
    int rows = (d->count + d->ncols - 1) / d->ncols;
    drawing = true;
    UpdateScrollbarRange(d->sbar, rows * CellHeight(d));
    drawing = false;
    DrawCells(d);
    int i = d->selected - d->top;
    if (d->selected >= 0 && i >= 0 && i / d->ncols < d->nrows) InvertCell(d, i);
}

void ScrollSymbolDisplay(void *obj, int ypos) {
    auto *d = static_cast<SymbolDisplay *>(obj);
    int top = (ypos / CellHeight(d)) * d->ncols;
    if (top == d->top) return;
    d->top = top;
    if (!drawing) DrawSymbolDisplay(d, nullptr);
}

// A press, after the double-click test (any button; time since the last press below 500 ms):
//
//   button  pressed cell                        double  selection afterwards      highlight
//   not 1   any                                 any     unchanged                 unchanged
//   1       outside the grid or past the last   any     unchanged                 unchanged
//   1       the selected one                    no      none                      removed
//   1       the selected one                    yes     kept                      kept
//   1       another, something selected         any     the pressed one           moved to it
//   1       another, nothing selected           any     the pressed one           shown
//
// A double click on a symbol then runs the chooser's OK action with the dialog.
void SymbolDisplayButtonPress(void *obj, XEvent *event) {
    auto *d = static_cast<SymbolDisplay *>(obj);
    XButtonEvent *e = &event->xbutton;
    bool dbl = uint32_t(e->time) - uint32_t(SymLastClick) < kDoubleClickMs;
    SymLastClick = int32_t(uint32_t(e->time));
    // Division rounds toward zero, so the margin left of and above the grid is the first cell's.
    if (e->button != Button1) return;
    int k = (e->x - kMargin) / kCellWidth, r = (e->y - kMargin) / CellHeight(d);
    if (k >= d->ncols || k < 0 || r < 0 || r >= d->nrows) return;
    int i = r * d->ncols + k;
    if (d->top + i >= d->count) return;
    if (d->selected - d->top == i && d->selected >= 0) {
        if (dbl) {
            // Chosen again: the highlight stays while the OK action closes the chooser.
            if (symselect && symselect->yes && symselect->yes->action) symselect->yes->action(symselect);
            return;
        }
        d->selected = -1;
    } else {
        int old = d->selected - d->top;
        if (d->selected >= 0 && old >= 0 && old / d->ncols < d->nrows) InvertCell(d, old);
        d->selected = d->top + i;
    }
    InvertCell(d, i);
    if (dbl && symselect && symselect->yes && symselect->yes->action) symselect->yes->action(symselect);
}

QuorvatSymbol *SymbolDisplayChosen(const SymbolDisplay *d) {
    if (!d || d->selected < 0 || d->selected >= d->count || d->selected >= kMaxDisplaySymbols)
        return nullptr;
    QuorvatSymbol *sym = d->syms[d->selected];
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next)
        if (l->sym == sym) return sym;
    return nullptr;
}

QuorvatSymbol *SymbolDisplayChoice(XDialog *dlog) {
    return dlog ? SymbolDisplayChosen(static_cast<SymbolDisplay *>(dlog->arg)) : nullptr;
}

void RefreshSymbolDisplay(SymbolDisplay *d) {
    XWindowAttributes wa;
    if (d && XGetWindowAttributes(dpy, d->window, &wa) && wa.map_state == IsViewable)
        DrawSymbolDisplay(d, nullptr);
}

XDialog *MakeSymbolSelectDialog() {
    XDialog *dlog = MakeDialogLabeled(labelSelectSymbol, nullptr, YesEditSymbol, 300, 500, labelOK,
                                      labelCancel);
    int logoh = logoImage ? logoImage->height : 0;
    SymbolDisplay *d = MakeSymbolDisplay(dlog->window, 4, logoh + 8);
    ResizeDialog(dlog, d->width, d->height);
    dlog->show = d->window;
    dlog->arg = d;
    symselect = dlog;
    return dlog;
}
