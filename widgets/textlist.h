// The text list: strings one per row, picked with the mouse, scrolled by a scrollbar that the
// owner places beside it. The strings stay the owner's. Start with TextListClick.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"
#include "widgets/scrollbar.h"

typedef void (*SelectFn)(void *selectarg, XChar *string);

struct XTextList {
    WindowObj *wobj;
    Window window;
    int32_t width, height;
    GC gc;
    XScrollbar *sb;  // attached by the owner before the list is filled
    int32_t nitems;
    int32_t top;       // index of the string in the first row
    int32_t visible;   // rows that fit: (height - 8) / itemheight
    int32_t selected;  // -1 for none
    XChar **items;     // not copied
    int32_t itemheight;
    XFontStruct *fontinfo;
    void *selectarg;
    SelectFn select;
};

// Empty and unmapped. The owner sets select and selectarg, attaches the scrollbar and maps both.
XTextList *MakeTextList(Window parent, int x, int y, int width, int height, XFontStruct *fontinfo);
// The list's sb, with the scrollbar's scroll pointed at ListScrollUp on the list.
void AttachScrollbar(XTextList *tl, XScrollbar *sb);
// A new array of n strings; top and selected are kept.
void SetListItems(XTextList *tl, XChar **items, int n);
// A new count for the same array, after the owner added or removed strings in place.
void SetListCount(XTextList *tl, int n);
// Shows the list from string top; a top beyond the last string is ignored.
void SetTextListTop(XTextList *tl, int top);
// The scrollbar callback; ypos is in pixels of content.
void ListScrollUp(void *tl, int ypos);
void DrawTextList(void *tl, XEvent *event);
void TextListClick(void *tl, XEvent *event);
