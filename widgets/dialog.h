// Dialogs: a small top-level window with the logo banner, a title, centred message lines (or an
// embedded widget) and one or two buttons. Not modal: showing one maps it and returns at once.
// Built once at start-up and reused by changing msgs, arg and yes->action before each show.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"
#include "widgets/button.h"

constexpr int kDialogTitleSize = 64;

struct XDialog {
    WindowObj *wobj;
    Window window;  // a child of the root window
    GC gc;          // txtgc
    int32_t width, height;
    XChar title[kDialogTitleSize];
    const XChar *const *msgs;  // ended by a null pointer; not copied; may be null when show is set
    Window show;               // mapped at every repaint instead of drawing msgs; 0 by default
    XButton *yes;              // the caller's action; null in a message dialog
    XButton *no;               // closes the dialog
    void *arg;                 // the caller's subject of the current question
    void *child;               // the caller's embedded widget
    // Keyboard: on showing, `focus` (None: the dialog itself) takes the keyboard, so Escape
    // reaches the dialog, unless takefocus is 0 or another client holds the focus.
    Window focus;
    int takefocus;
    int32_t basewidth;  // the width as built or fitted; a long title widens the dialog beyond it
};

extern XDialog *about, *confirm, *editname, *symselect;

extern const XChar *labelYes, *labelNo, *labelOK, *labelCancel, *labelAboutQuorvat;
extern const XChar *const AboutQuorvatMsgs[];
extern const XChar *const ConfirmDeleteSymbolMsg[];
extern const XChar *const EditPluginNameMsg[];

// wd 0 sizes the dialog to msgs; otherwise the body is wd by ht. Not mapped.
XDialog *MakeDialogLabeled(const XChar *title, const XChar *const *msgs, XButtonAction yesfn,
                           int wd, int ht, const XChar *ylabel, const XChar *nlabel);
XDialog *MakeDialog(const XChar *title, const XChar *const *msgs, XButtonAction yesfn, int wd,
                    int ht);
// One "OK" button in the right-button place, stored in no; yes is null.
XDialog *MakeMsgDialog(const XChar *title, const XChar *const *msgs, int wd, int ht);
// The About dialog: a message dialog tall enough that its OK button stands clear of the lines.
XDialog *MakeAboutDialog();
// The window's size changed: the buttons go back to the bottom right corner.
void PlaceDialogButtons(XDialog *dlog);
// Centres the dialog on (px, py) of the root window within the screen and maps it raised.
void PopUpDialog(XDialog *dlog, const XChar *title, int px, int py);
void MousePopUpDialog(XDialog *dlog, const XChar *title);
// Button actions: both hide the dialog; their argument is the XDialog*.
void DialogYes(void *dlog);
void DialogNo(void *dlog);
// Fits the dialog around a body of width by height placed at (4, logo height + 8).
void ResizeDialog(XDialog *dlog, int width, int height);
void DrawDialog(void *dlog, XEvent *event);
void DialogButtonUp(void *dlog, XEvent *event);
// Escape answers No (Cancel, or OK of a message dialog).
void DialogKeyPress(void *dlog, XEvent *event);
void DialogEnter(void *dlog, XEvent *event);

// The plugin-name dialog with its text field as child (start-up); OK and Return in the field
// call `save` with the dialog.
XDialog *MakeEditNameDialog(XButtonAction save);

// Dialogs made after this call carry the logo at half its size in their banner, so the banner
// takes less of each dialog.
void UseSmallDialogLogo();
// The height of the logo as dialogs show it.
int DialogLogoHeight();
