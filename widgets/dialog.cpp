// Dialogs: building and sizing (MakeDialogLabeled), painting (DrawDialog), placing at a point
// within the screen (PopUpDialog) and fitting around an embedded body (ResizeDialog).
#include "widgets/dialog.h"

#include <X11/keysym.h>

#include <cassert>
#include <cstdlib>
#include <initializer_list>

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "widgets/bevel.h"
#include "widgets/textfield.h"

XDialog *about = nullptr, *confirm = nullptr, *editname = nullptr, *symselect = nullptr;

const XChar *labelYes = "Yes", *labelNo = "No", *labelOK = "OK", *labelCancel = "Cancel";
const XChar *labelAboutQuorvat = "About Quorvat";
const XChar *const AboutQuorvatMsgs[] = {
    "Quorvat 1.0",
    "Written by the Quorvat developers",
    "Gesture engine and toolkit on plain Xlib",
    "",
    "Please Send Feedback to:",
    "feedback@quorvat.example",
    nullptr,
};
const XChar *const ConfirmDeleteSymbolMsg[] = {"Sure you want to delete this Symbol?", nullptr};
const XChar *const EditPluginNameMsg[] = {"Edit Displayed Name of Plugin:", nullptr};


namespace {

XImage *smallLogo = nullptr;  // the dialogs' banner picture when made smaller; null: the logo

XImage *DialogLogo() { return smallLogo ? smallLogo : logoImage; }
int LogoWidth() { return DialogLogo() ? DialogLogo()->width : 0; }
int LogoHeight() { return DialogLogo() ? DialogLogo()->height : 0; }

// The mean of a 2 by 2 block of the logo, channel by channel, through the visual's masks.
unsigned long BlockMean(XImage *img, int x, int y) {
    unsigned long out = 0;
    for (unsigned long mask : {img->red_mask, img->green_mask, img->blue_mask}) {
        unsigned long sum = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += XGetPixel(img, x + dx, y + dy) & mask;
        out |= (sum / 4) & mask;
    }
    return out;
}

int TextWidth(XFontStruct *font, const XChar *s) {
    return XTextWidth(font, s, int(StrLength(s)));
}


// The record and its hidden window, sized from the body or from the message lines.
XDialog *NewDialog(const XChar *title, const XChar *const *msgs, int wd, int ht) {
    XDialog *dlog = new XDialog{};
    int h = txtCharht;
    dlog->width = 32;
    dlog->height = LogoHeight() + h + 48;
    if (wd != 0) {
        dlog->width += wd;
        dlog->height += ht;
    } else {
        int widest = 0;
        for (int i = 0; msgs && msgs[i]; ++i) {
            int lw = TextWidth(txtFontinfo, msgs[i]);
            if (lw > widest) dlog->width = (widest = lw) + 32;
            dlog->height += h + 2;
        }
    }
    XSetWindowAttributes a;
    a.background_pixel = lgrey.pixel;
    a.override_redirect = True;
    a.save_under = True;
    a.event_mask = ExposureMask | ButtonReleaseMask | KeyPressMask | EnterWindowMask;
    dlog->window = XCreateWindow(dpy, root, 0, 0, unsigned(dlog->width), unsigned(dlog->height), 0,
                                 DefaultDepth(dpy, screen), InputOutput, CopyFromParent,
                                 CWBackPixel | CWOverrideRedirect | CWSaveUnder | CWEventMask, &a);
    dlog->gc = txtgc;
    dlog->msgs = msgs;
    FieldCopy(dlog->title, title);
    dlog->wobj = AllocWindowObj(dlog->window, dlog);
    SetHandler(dlog->wobj, Expose, DrawDialog);
    SetHandler(dlog->wobj, ButtonRelease, DialogButtonUp);
    SetHandler(dlog->wobj, KeyPress, DialogKeyPress);
    SetHandler(dlog->wobj, EnterNotify, DialogEnter);
    dlog->takefocus = 1;
    dlog->basewidth = dlog->width;
    return dlog;
}

constexpr int kTitleGap = 12;  // between the logo and the title, and after the title

int TitleWidth(const XDialog *dlog) { return TextWidth(labelFontinfo, dlog->title); }

// Centred between the logo and the right edge, as the layout has it, but never into the logo.
int TitleX(const XDialog *dlog) {
    int x = (dlog->width - (LogoWidth() + TitleWidth(dlog))) / 2 + LogoWidth();
    int least = 8 + LogoWidth() + kTitleGap;
    return x < least ? least : x;
}

// Wide enough for the title beside the logo: never narrower than built, wider while a long
// title is shown.
void FitTitle(XDialog *dlog) {
    int need = 8 + LogoWidth() + kTitleGap + TitleWidth(dlog) + kTitleGap + 8;
    int w = need > dlog->basewidth ? need : dlog->basewidth;
    if (w == dlog->width) return;
    dlog->width = w;
    XResizeWindow(dpy, dlog->window, unsigned(dlog->width), unsigned(dlog->height));
    PlaceDialogButtons(dlog);
}

XButton *DialogButton(XDialog *dlog, const XChar *label, XButtonAction fn, int x) {
    XButton *b = MakeButton(dlog, dlog->window, label, fn, x, dlog->height - 32);
    b->arg = dlog;
    return b;
}

}  // namespace

XDialog *MakeDialogLabeled(const XChar *title, const XChar *const *msgs, XButtonAction yesfn,
                           int wd, int ht, const XChar *ylabel, const XChar *nlabel) {
    XDialog *dlog = NewDialog(title, msgs, wd, ht);
    dlog->no = DialogButton(dlog, nlabel, DialogNo, dlog->width - 72);
    dlog->yes = DialogButton(dlog, ylabel, yesfn, dlog->width - 144);
    return dlog;
}

XDialog *MakeDialog(const XChar *title, const XChar *const *msgs, XButtonAction yesfn, int wd,
                    int ht) {
    return MakeDialogLabeled(title, msgs, yesfn, wd, ht, labelYes, labelNo);
}

XDialog *MakeMsgDialog(const XChar *title, const XChar *const *msgs, int wd, int ht) {
    XDialog *dlog = NewDialog(title, msgs, wd, ht);
    dlog->no = DialogButton(dlog, labelOK, DialogNo, dlog->width - 72);
    return dlog;
}

// The body holds every line and 8 pixels under the last one's descent before the button.
XDialog *MakeAboutDialog() {
    int n = 0;
    while (AboutQuorvatMsgs[n]) ++n;
    int h = txtCharht, lastBaseline = 24 + (n - 1) * (h + 2);
    int body = lastBaseline + txtFontinfo->max_bounds.descent + 8 + 32 - (h + 48);
    return MakeMsgDialog(labelAboutQuorvat, AboutQuorvatMsgs, 300, body > 50 ? body : 50);
}

void PlaceDialogButtons(XDialog *dlog) {
    XMoveWindow(dpy, dlog->no->window, dlog->width - 72, dlog->height - 32);
    if (dlog->yes) XMoveWindow(dpy, dlog->yes->window, dlog->width - 144, dlog->height - 32);
}

// Limits applied left and top first, then right and bottom, so a dialog larger than the
// screen ends flush with the right or bottom edge.
static int ClampToScreen(int centre, int size, int screenSize) {
    int v = centre - size / 2;
    if (v < 0) v = 0;
    if (v > screenSize - size) v = screenSize - size;
    return v;
}

namespace {

// Another client's explicit focus stays with it: the dialog never takes the keyboard from an
// application. With the focus nowhere, following the pointer, or in one of our windows it does.
bool MayTakeFocus() {
    Window f = None;
    int revert;
    XGetInputFocus(dpy, &f, &revert);
    return f == None || f == PointerRoot || HasWindowObj(f) != nullptr;
}

}  // namespace

void PopUpDialog(XDialog *dlog, const XChar *title, int px, int py) {
    FieldCopy(dlog->title, title);
    FitTitle(dlog);
    int x = ClampToScreen(px, dlog->width, DisplayWidth(dpy, screen));
    int y = ClampToScreen(py, dlog->height, DisplayHeight(dpy, screen));
    XWindowAttributes wa;
    bool shown = XGetWindowAttributes(dpy, dlog->window, &wa) && wa.map_state == IsViewable;
    XMoveWindow(dpy, dlog->window, x, y);
    XMapRaised(dpy, dlog->window);
    if (shown) XClearArea(dpy, dlog->window, 0, 0, 0, 0, True);  // repaint the new title
}

void MousePopUpDialog(XDialog *dlog, const XChar *title) {
    Window r, c;
    int rx = 0, ry = 0, wx, wy;
    unsigned mask;
    XQueryPointer(dpy, root, &r, &c, &rx, &ry, &wx, &wy, &mask);
    PopUpDialog(dlog, title, rx, ry);
}

void DialogYes(void *dlog) { XUnmapWindow(dpy, static_cast<XDialog *>(dlog)->window); }

void DialogNo(void *dlog) { XUnmapWindow(dpy, static_cast<XDialog *>(dlog)->window); }

void ResizeDialog(XDialog *dlog, int width, int height) {
    dlog->width = width + 8;
    dlog->height = LogoHeight() + 8 + height + 40;
    dlog->basewidth = dlog->width;
    XResizeWindow(dpy, dlog->window, unsigned(dlog->width), unsigned(dlog->height));
    PlaceDialogButtons(dlog);
}

void DrawDialog(void *obj, XEvent *) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    Window w = dlog->window;
    int L = LogoHeight(), h = txtCharht;
    XClearWindow(dpy, w);
    XSetForeground(dpy, dlog->gc, white.pixel);
    XFillRectangle(dpy, w, dlog->gc, 8, 8, unsigned(dlog->width - 16), unsigned(L));
    XDrawBevel(1, w, dlog->gc, 0, 0, dlog->width, dlog->height);
    if (DialogLogo())
        XPutImage(dpy, w, dlog->gc, DialogLogo(), 0, 0, 8, 8, unsigned(DialogLogo()->width), unsigned(L));
    XDrawBevel(0, w, dlog->gc, 8, 8, dlog->width - 16, L);
    XSetForeground(dpy, buttongc, black.pixel);
    XDrawString(dpy, w, buttongc, TitleX(dlog), h + L / 2, dlog->title, int(StrLength(dlog->title)));
    if (dlog->show) {
        XMapWindow(dpy, dlog->show);
        return;
    }
    assert(dlog->msgs && "a dialog without a shown window needs message lines");
    XSetForeground(dpy, dlog->gc, black.pixel);
    for (int i = 0; dlog->msgs && dlog->msgs[i]; ++i) {
        const XChar *line = dlog->msgs[i];
        XDrawString(dpy, w, dlog->gc, (dlog->width - TextWidth(txtFontinfo, line)) / 2,
                    L + 24 + i * (h + 2), line, int(StrLength(line)));
    }
}

// A release over the dialog's own area ends any pointer grab the program still holds.
void DialogButtonUp(void *, XEvent *) { XUngrabPointer(dpy, CurrentTime); }

// Like a text field, a dialog takes the keyboard when the pointer comes into it, which it does
// as the dialog opens at the pointer.
void DialogEnter(void *obj, XEvent *event) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    if (event->xcrossing.detail == NotifyInferior || !dlog->takefocus || !MayTakeFocus()) return;
    // Shown and hidden again before this event was read: the focus cannot go to it now.
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, dlog->window, &wa) || wa.map_state != IsViewable) return;
    XSetInputFocus(dpy, dlog->focus ? dlog->focus : dlog->window, RevertToPointerRoot, CurrentTime);
}

// Escape is the right button; Return is it too on a message, whose one button is OK.
void DialogKeyPress(void *obj, XEvent *event) {
    XDialog *dlog = static_cast<XDialog *>(obj);
    KeySym ks = XLookupKeysym(&event->xkey, 0);
    bool ok = !dlog->yes && (ks == XK_Return || ks == XK_KP_Enter);
    if ((IsEscapeKey(event) || ok) && dlog->no && dlog->no->action) dlog->no->action(dlog->no->arg);
}

namespace {

void EditNameReturn(TextEditor *txt) {
    XButton *ok = static_cast<XDialog *>(txt->owner)->yes;
    ok->action(ok->arg);
}
void EditNameEscape(TextEditor *txt) { DialogNo(txt->owner); }

}  // namespace

// Return in the field is OK and Escape is Cancel; the field takes the keyboard on showing.
XDialog *MakeEditNameDialog(XButtonAction save) {
    XDialog *dlog = MakeDialogLabeled("Plugin Update", EditPluginNameMsg, save, 300, 50,
                                      labelOK, labelCancel);
    TextEditor *txt = MakeTextEditor(dlog->window, 50, LogoHeight() + txtCharht + 24, 200, 24);
    txt->owner = dlog;
    txt->complete = EditNameReturn;
    txt->cancel = EditNameEscape;
    XMapWindow(dpy, txt->window);
    dlog->child = txt;
    dlog->focus = txt->window;
    return dlog;
}

void UseSmallDialogLogo() {
    if (!logoImage || smallLogo || !logoImage->red_mask) return;  // a true-colour logo only
    int w = logoImage->width / 2, h = logoImage->height / 2;
    XImage *img = XCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(logoImage->depth), ZPixmap, 0, nullptr,
                               unsigned(w), unsigned(h), 32, 0);
    if (!img) return;
    img->data = static_cast<char *>(malloc(size_t(img->bytes_per_line) * size_t(h)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) XPutPixel(img, x, y, BlockMean(logoImage, 2 * x, 2 * y));
    smallLogo = img;
}

int DialogLogoHeight() { return LogoHeight(); }
