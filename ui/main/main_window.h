// The main window `app`: the actions of the current plugin as a grid of symbol icons with their
// names, under the menu bar, the logo banner and the plugin name pulldown. UpdateQuorvatApp
// switches the shown plugin to the one of a window class (loading it on first use);
// DrawQuorvatApp repaints the grid. Start with MakeQuorvatApp, then QuorvatAppButtonPress.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct XButton;
struct XLogo;
struct XMenuBar;
struct XScrollbar;
struct XDialog;
struct XMenu;

struct QuorvatApp {
    WindowObj *wobj;
    Window window;
    GC gc;  // black on white, the text font
    int width, height;
    int border;        // 4
    int iconx, icony;  // left and top of the icon panel's grid area
    int nicons;        // actions of the current plugin, counted at each drawing
    int iconwidth;     // 64: a cell's icon and name area
    int iconheight;    // 32
    int ncols, nrows;
    int icontop;   // first action shown, a multiple of ncols
    int selected;  // index of the selected action, -1 for none
    uint8_t icons[128];
    XButton *txt;  // the plugin name pulldown
    XLogo *logo;
    XMenuBar *mbar;
    XScrollbar *sbar;
    XDialog *dlog;     // the missing-plugin download offer; null until it is made
    XDialog *newdlog;  // the new-plugin offer; null until it is made
    QuorvatPlugin *plugin;  // the current plugin; never null after start-up
    QuorvatAction cut;      // the action clipboard
    int validcut;
    XMenu *popup;     // the right-button action menu
    XChar *dlogarg;   // class text that dlog offers a download for (owned; dlog->arg points here)
};

extern QuorvatApp *app;
// Server time of the last press in the main window: the reference for a double click.
extern Time AppLastClick;

extern const XChar *labelCut, *labelCopy, *labelPaste, *labelEditSymbol;
extern const XChar *labelNoActionsYet;  // an empty plugin's grid, with the hints on

// The main window (class "Quorvat", instance "Application", name "Quorvat") with a grid of ncols
// by nrows cells, unmapped. Shows DefaultPlugin as it is at the call (null at start-up).
QuorvatApp *MakeQuorvatApp(int ncols, int nrows, int argc, char **argv);
// Repaints the icon panel: the grid from icontop on and the selection. Expose handler.
void DrawQuorvatApp(void *app, XEvent *event = nullptr);
// The registry node of the first plugin of `classname`, its actions loaded, or null when the class
// has none. Makes that plugin current, or the default plugin when there is none; sets *updated to 1
// (when given) if the current plugin changed. Does not redraw the grid.
QuorvatPluginList *UpdateQuorvatApp(QuorvatApp *app, const XChar *classname, int *updated = nullptr);
// The scrollbar's range: the rows that the current plugin's actions need, in pixels.
void UpdateQuorvatScrollRange();
// Scrollbar callback: shows the grid from the row at content offset ypos.
void QuorvatIconScroll(void *app, int ypos);
void QuorvatAppButtonPress(void *app, XEvent *event);
void QuorvatAppButtonRelease(void *app, XEvent *event);
void QuorvatAppMotionNotify(void *app, XEvent *event);
void QuorvatAppEnter(void *app, XEvent *event);
void QuorvatAppLeave(void *app, XEvent *event);
void QuorvatAppResizeNotify(void *app, XEvent *event);
void appClickPlugins(void *button);
void RefreshQuorvatApp();
// Gesture capture tells of each stroke that ran an action: the start hint goes.
void QuorvatAppStrokeRecognised();
// Shows the current plugin afresh: its name on the pulldown, no selection, the scroll range of its
// actions, and the grid. Start-up calls it once the window is mapped.
void ShowQuorvatAppPlugin(QuorvatApp *app);

// Grid geometry: the vertical distance between rows (an icon and two name lines), and the
// top-left corner of visible cell n (0 is the cell of icontop).
int QuorvatAppRowPitch(const QuorvatApp *app);
void QuorvatAppCellOrigin(const QuorvatApp *app, int n, int *x, int *y);
