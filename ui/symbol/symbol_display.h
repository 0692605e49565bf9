// The symbol chooser: a scrollable grid of the library's icons with their names, in which one
// symbol is selected by a click, and chosen by a double click as if OK was pressed. It lives in
// the shared dialog `symselect` (MakeSymbolSelectDialog). Start with MakeSymbolDisplay.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct XScrollbar;
struct XMenu;
struct XDialog;

constexpr int kMaxDisplaySymbols = 512;

struct SymbolDisplay {
    WindowObj *wobj;
    Window window;
    GC gc;
    int32_t width, height;
    int32_t border;      // 4
    int32_t count;       // symbols in syms, recounted at every redraw
    int32_t iconheight;  // 32
    int32_t iconwidth;   // 64: the icon and its highlight
    int32_t ncols;       // 4
    int32_t nrows;       // 4 rows visible at once
    int32_t top;         // index of the first symbol shown, a multiple of ncols
    int32_t selected;    // index in syms of the selection, -1 when none
    void *arg;
    QuorvatSymbol *syms[kMaxDisplaySymbols];  // the library in list order, not owned
    XScrollbar *sbar;
    XMenu *popup;
};

// Server time of the last press on a symbol display; the reference for a double click.
extern int32_t SymLastClick;

SymbolDisplay *MakeSymbolDisplay(Window parent, int x, int y);
void DrawSymbolDisplay(void *swin, XEvent *event);
void SymbolDisplayButtonPress(void *swin, XEvent *event);
void ScrollSymbolDisplay(void *swin, int ypos);
// The selected symbol (syms at selected) while it is still a record of the library, else null:
// the library may change while the chooser is shown, so callers use this, not syms directly.
QuorvatSymbol *SymbolDisplayChosen(const SymbolDisplay *swin);
// The same for the display inside a chooser dialog (its arg); null for a dialog without one.
QuorvatSymbol *SymbolDisplayChoice(XDialog *dlog);
// Repaints the display now when it is shown (after the library changed).
void RefreshSymbolDisplay(SymbolDisplay *swin);

// Case-insensitive order of symbol names, and a stable sort of records by it.
bool SymbolNameBefore(const QuorvatSymbol *a, const QuorvatSymbol *b);
void SortSymbolsByName(QuorvatSymbol **syms, int count);
// The symbol the chooser shows first (the library's first, or the first by name with the hints),
// which a new action starts with; null for an empty library.
const QuorvatSymbol *FirstChooserSymbol();

// Builds the shared chooser dialog "Select Symbol" with the display inside (start-up); sets symselect.
XDialog *MakeSymbolSelectDialog();
