// Key-stroke capture for the HotKey field: record the stroke, show it in readable form.
// A bare modifier records nothing, so what is shown is always what Add stores.
#include "widgets/hotkey_field.h"

#include <X11/keysym.h>

#include "core/strutil.h"
#include "exec/keys.h"
#include "runtime/base_display.h"

namespace {

// Shift_L to Hyper_R, Mode_switch and Num_Lock: they only modify the next key.
bool BareModifier(KeySym sym) {
    return (sym > 0xffe0 && sym <= 0xffee) || sym == XK_Mode_switch || sym == XK_Num_Lock;
}

}  // namespace

void ActionHotKeyPress(void *obj, XEvent *event) {
    TextEditor *txt = static_cast<TextEditor *>(obj);
    char bytes[32];
    KeySym sym = NoSymbol;
    XLookupString(&event->xkey, bytes, sizeof bytes, &sym, nullptr);
    if (BareModifier(sym)) return;
    txt->keycode = int32_t(event->xkey.keycode);
    txt->keystate = int32_t(event->xkey.state);
    XChar readable[kKeyStrokeBufSize];
    KeyStrokeToString(readable, event->xkey.keycode, event->xkey.state);
    FieldCopy(txt->buffer, readable);
    txt->len = txt->index = int32_t(StrLength(txt->buffer));  // the cursor stands after the stroke
    XSetForeground(dpy, txt->gc, white.pixel);
    XFillRectangle(dpy, txt->window, txt->gc, 3, 3, unsigned(txt->width), 20);
    XSetForeground(dpy, txt->gc, black.pixel);
    XDrawString(dpy, txt->window, txt->gc, 4, 16, txt->buffer, txt->len);
    int cx = XTextWidth(txtFontinfo, txt->buffer, txt->index) + 3;
    XSetFunction(dpy, txt->gc, GXinvert);
    XFillRectangle(dpy, txt->window, txt->gc, cx, 4, 7, 16);
    XSetFunction(dpy, txt->gc, GXcopy);
}
