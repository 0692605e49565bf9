// Buttons and check boxes. A button is a small state machine (ButtonDown, ButtonUp; the table
// is above them); a check box flips on every press. Start at MakeButtonSized.
#include "widgets/button.h"

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "widgets/bevel.h"

XButton *MakeButtonSized(void *owner, Window parent, const XChar *label, XButtonAction func, int x,
                         int y, int width) {
    XButton *b = new XButton{};
    b->owner = owner;
    b->action = func;
    b->width = width;
    b->height = kButtonHeight;
    b->window = MakeChildWindow(parent, x, y, width, kButtonHeight, lgrey.pixel,
                                 ExposureMask | ButtonPressMask | ButtonReleaseMask);
    FieldCopy(b->label, label);
    b->label_width = XTextWidth(labelFontinfo, b->label, int(StrLength(b->label)));
    b->menu = nullptr;
    b->gc = buttongc;
    b->state = ButtonUpState;
    b->arg = b;
    b->wobj = AllocWindowObj(b->window, b);
    SetHandler(b->wobj, Expose, DrawButton);
    SetHandler(b->wobj, ButtonPress, ButtonDown);
    SetHandler(b->wobj, ButtonRelease, ButtonUp);
    XMapWindow(dpy, b->window);
    return b;
}

XButton *MakeButton(void *owner, Window parent, const XChar *label, XButtonAction func, int x, int y) {
    return MakeButtonSized(owner, parent, label, func, x, y, kButtonWidth);
}

void DrawButton(void *obj, XEvent *) {
    XButton *b = static_cast<XButton *>(obj);
    XClearWindow(dpy, b->window);
    if (b->state < ButtonDisabled || b->state > ButtonPressed) return;
    int lw = b->label_width + (b->menu ? 16 : 0);
    int x = (b->width - lw) / 2, y = b->height / 2 + 4;
    XDrawBevel(b->state == ButtonPressed ? BevelSunken : BevelRaised, b->window, b->gc, 0, 0, b->width,
               b->height);
    XSetForeground(dpy, b->gc, b->state == ButtonDisabled ? dgrey.pixel : black.pixel);
    XDrawString(dpy, b->window, b->gc, x, y, b->label, int(StrLength(b->label)));
    XSetForeground(dpy, b->gc, black.pixel);
}

// | state          | event                          | next           | effect                         |
// |----------------|--------------------------------|----------------|--------------------------------|
// | ButtonUpState  | press, any button              | ButtonPressed  | grab the pointer, paint sunken |
// | ButtonDisabled | press                          | ButtonDisabled | nothing                        |
// | ButtonPressed  | press (another button)         | ButtonPressed  | nothing                        |
// | ButtonPressed  | release, 0<x<width, 0<y<height | ButtonUpState  | ungrab, action(arg), repaint   |
// | ButtonPressed  | release anywhere else          | ButtonUpState  | ungrab, repaint, no call       |
// | ButtonDisabled | release                        | same           | nothing                        |
// | ButtonUpState  | release                        | same           | nothing                        |
void ButtonDown(void *obj, XEvent *) {
    XButton *b = static_cast<XButton *>(obj);
    if (b->state != ButtonUpState) return;
    XGrabPointer(dpy, b->window, False, ButtonMotionMask | ButtonReleaseMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    b->state = ButtonPressed;
    DrawButton(b, nullptr);
}

void ButtonUp(void *obj, XEvent *event) {
    XButton *b = static_cast<XButton *>(obj);
    if (b->state != ButtonPressed) return;
    XUngrabPointer(dpy, CurrentTime);
    int x = event->xbutton.x, y = event->xbutton.y;
    b->state = ButtonUpState;
    // The callback may disable the button or change its label; the repaint after it shows that.
    if (x > 0 && x < b->width && y > 0 && y < b->height && b->action) b->action(b->arg);
    DrawButton(b, nullptr);
}

namespace {

// A black tick, two pixels thick, inside the bevel: the grey fill alone is hard to tell from off.
void DrawTick(XCheckBox *c) {
    XPoint tick[] = {{3, 6}, {5, 8}, {9, 4}};
    XSetForeground(dpy, c->gc, black.pixel);
    for (int k = 0; k < 2; ++k) {
        XDrawLines(dpy, c->window, c->gc, tick, 3, CoordModeOrigin);
        for (XPoint &p : tick) p.y = short(p.y + 1);
    }
}

}  // namespace

XCheckBox *MakeCheckBox(void *owner, Window parent, XCheckBoxAction func, int x, int y) {
    XCheckBox *c = new XCheckBox{};
    c->width = c->height = 12;
    c->x = x;
    c->y = y;
    c->owner = owner;
    c->action = func;
    c->gc = buttongc;
    c->state = 1;
    c->arg = c;
    c->window = MakeChildWindow(parent, x, y, 12, 12, lgrey.pixel, ExposureMask | ButtonPressMask);
    c->wobj = AllocWindowObj(c->window, c);
    SetHandler(c->wobj, Expose, DrawCheckBox);
    SetHandler(c->wobj, ButtonPress, CheckBoxDown);
    XMapWindow(dpy, c->window);
    return c;
}

void DrawCheckBox(void *obj, XEvent *) {
    XCheckBox *c = static_cast<XCheckBox *>(obj);
    XClearWindow(dpy, c->window);
    if (c->state) {
        XSetForeground(dpy, c->gc, grey.pixel);
        XFillRectangle(dpy, c->window, c->gc, 0, 0, unsigned(c->width), unsigned(c->height));
        XDrawBevel(BevelSunken, c->window, c->gc, 0, 0, c->width, c->height);
        DrawTick(c);
    } else {
        XDrawBevel(BevelRaised, c->window, c->gc, 0, 0, c->width, c->height);
    }
    XSetForeground(dpy, c->gc, black.pixel);
}

void CheckBoxDown(void *obj, XEvent *) {
    XCheckBox *c = static_cast<XCheckBox *>(obj);
    c->state = c->state ? 0 : 1;
    if (c->action) c->action(c->arg, c->state);
    DrawCheckBox(c, nullptr);
}
