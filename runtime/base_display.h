// The display and the drawing resources that every window shares: colours, fonts, cursors,
// graphics contexts, the built-in images and the window-manager atoms. Created once at start-up.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern Display *dpy;
extern int screen;
extern Window root;
extern Colormap cmap;

extern XColor white, black, lgrey, dgrey, grey, blue;

extern XImage *logoImage, *upscrollImage, *downscrollImage, *rightmenuImage;

extern Cursor handCursor;
extern Cursor xCursor, ptCursor, txtCursor, targetCursor;

extern const char *txtFontname, *buttonFontname, *logoFontname;
extern Font txtFont, labelFont, logoFont;
extern XFontStruct *txtFontinfo, *labelFontinfo, *logoFontinfo;
extern int txtCharht, logoCharht;

extern GC buttongc, logogc, txtgc;

extern Atom wm_delete, wm_protocols;

// Allocates the six shared colours in their fixed order; white and black take the screen's pixels.
void AllocSharedColours();
// Loads a font by pattern, falling back to "fixed" with the message on standard output.
XFontStruct *LoadFontOrFixed(const char *pattern);
// Loads the text, label and logo fonts, in that order.
void LoadSharedFonts();
// Creates the four font cursors, the three graphics contexts and looks up the two atoms.
void CreateCursorsGCsAtoms();
// A graphics context of a window for text: black on white in the text font.
GC MakeTextGC(Window window);
// A top-level window of ours at (0, 0): 1-pixel border, light grey, backing store when mapped.
Window MakeTopLevelWindow(int width, int height, long event_mask);
// A child window of ours: the screen's depth, no border, `background` and `events`; `extra` names
// further fields of `attr` to set (CWBackingStore, CWSaveUnder, CWOverrideRedirect).
Window MakeChildWindow(Window parent, int x, int y, int width, int height, unsigned long background,
                       long events, unsigned long extra = 0, const XSetWindowAttributes *attr = nullptr);
// Makes the hand cursor from its two 32 by 32 bitmaps (128 bytes each, LSB first).
void MakeHandCursor(const unsigned char *bits, const unsigned char *maskbits);
