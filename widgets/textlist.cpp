// The text list: painting rows and the selection bar, clicks, and scrolling through the
// scrollbar's callback. Start at TextListClick. The bar is an inverted rectangle; painting and
// clicks decide with one test (RowShown) whether it is on screen, so it is never left behind.
#include "widgets/textlist.h"

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "widgets/bevel.h"

namespace {

int ItemCount(const XTextList *tl) { return tl->items ? tl->nitems : 0; }

// The bar of string k is on screen: a shown row or, below them, the strip under the last full
// row, where a click can select a string whose text is not drawn.
bool RowShown(const XTextList *tl, int k) {
    return k >= 0 && k < ItemCount(tl) && k >= tl->top && (k - tl->top) * tl->itemheight + 4 < tl->height;
}

void InvertBar(XTextList *tl, int row) {
    int ih = tl->itemheight;
    XSetFunction(dpy, tl->gc, GXinvert);
    XFillRectangle(dpy, tl->window, tl->gc, 4, row * ih + 4, unsigned(tl->width > 6 ? tl->width - 6 : 0),
                   unsigned(ih + 2));
    XSetFunction(dpy, tl->gc, GXcopy);
}

void DrawRows(XTextList *tl) {
    int ih = tl->itemheight;
    for (int r = 0; r < tl->visible; ++r) {
        int k = tl->top + r;
        if (k >= ItemCount(tl)) break;
        const XChar *s = tl->items[k];
        if (s) XDrawString(dpy, tl->window, tl->gc, 6, (r + 1) * ih + 2, s, int(StrLength(s)));
    }
    if (RowShown(tl, tl->selected)) InvertBar(tl, tl->selected - tl->top);
}

}  // namespace

XTextList *MakeTextList(Window parent, int x, int y, int width, int height, XFontStruct *fontinfo) {
    auto *tl = new XTextList{};
    tl->window = MakeChildWindow(parent, x, y, width, height, white.pixel,
                                 ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask);
    XGCValues gcv{};
    gcv.foreground = black.pixel;
    gcv.background = white.pixel;
    gcv.font = fontinfo->fid;
    tl->gc = XCreateGC(dpy, tl->window, GCForeground | GCBackground | GCFont, &gcv);
    tl->width = width;
    tl->height = height;
    tl->fontinfo = fontinfo;
    int ih = fontinfo->max_bounds.ascent + fontinfo->max_bounds.descent;
    tl->itemheight = ih > 0 ? ih : 1;  // a font without extent must not divide by zero
    tl->selected = -1;
    tl->wobj = AllocWindowObj(tl->window, tl);
    SetHandler(tl->wobj, Expose, DrawTextList);
    SetHandler(tl->wobj, ButtonPress, TextListClick);
    return tl;
}

void SetListItems(XTextList *tl, XChar **items, int n) {
    tl->items = items;
    tl->nitems = n > 0 ? n : 0;
    tl->visible = (tl->height - 8) / tl->itemheight;
    if (tl->visible < 0) tl->visible = 0;
    if (tl->sb) UpdateScrollbarRange(tl->sb, tl->nitems * tl->itemheight);
    DrawTextList(tl, nullptr);
}

void SetListCount(XTextList *tl, int n) {
    tl->nitems = n > 0 ? n : 0;
    if (tl->sb) UpdateScrollbarRange(tl->sb, tl->nitems * tl->itemheight);
    DrawTextList(tl, nullptr);
}

void SetTextListTop(XTextList *tl, int top) {
    if (top == tl->top || top < 0 || top > tl->nitems) return;
    tl->top = top;
    DrawTextList(tl, nullptr);
}

void AttachScrollbar(XTextList *tl, XScrollbar *sb) {
    tl->sb = sb;
    sb->scroll = ListScrollUp;
    sb->scrollarg = tl;
}

void ListScrollUp(void *obj, int ypos) {
    auto *tl = static_cast<XTextList *>(obj);
    SetTextListTop(tl, ypos / tl->itemheight);
}

void DrawTextList(void *obj, XEvent *) {
    auto *tl = static_cast<XTextList *>(obj);
    XSetForeground(dpy, tl->gc, white.pixel);
    XFillRectangle(dpy, tl->window, tl->gc, 0, 0, unsigned(tl->width), unsigned(tl->height));
    XSetForeground(dpy, tl->gc, lgrey.pixel);
    XDrawRectangle(dpy, tl->window, tl->gc, 0, 0, unsigned(tl->width), unsigned(tl->height));
    XDrawBevel(BevelSunken, tl->window, tl->gc, 1, 1, tl->width - 1, tl->height - 1);
    XSetForeground(dpy, tl->gc, black.pixel);
    DrawRows(tl);
}

// A press, by its position y (any mouse button):
//
//   | press at                          | selects                              |
//   |-----------------------------------|--------------------------------------|
//   | y < 4 + ih                        | row 0: string top                    |
//   | 4 + r*ih <= y < 4 + (r+1)*ih      | row r: string top + r                |
//   | the strip below the last full row | string top + visible, bar in strip   |
//   | a row past the last string        | nothing                              |
//   | the row already selected          | nothing, select is not called        |
//
// A new selection moves the bar and then calls select with the string.
void TextListClick(void *obj, XEvent *event) {
    auto *tl = static_cast<XTextList *>(obj);
    int y = event->xbutton.y;
    int k = tl->top + (y < 4 ? 0 : (y - 4) / tl->itemheight);
    if (k >= ItemCount(tl) || k == tl->selected) return;
    if (RowShown(tl, tl->selected)) InvertBar(tl, tl->selected - tl->top);
    tl->selected = k;
    InvertBar(tl, k - tl->top);
    if (tl->select) tl->select(tl->selectarg, tl->items[k]);
}
