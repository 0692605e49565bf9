// The text field: creation, painting with its two cursor looks, focus on crossing, and the
// editing keys. Start with TextEditorKeyPress; TextEditorApplyKey holds the key table.
#include "widgets/textfield.h"

#include <X11/keysym.h>

#include <cassert>
#include <cstring>

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "widgets/bevel.h"

namespace {

bool cursorFollowsFocus = false;
TextEditor *focusField = nullptr;  // with the switch on: the field holding the keyboard, if any

// Every field shows its cursor, or with the switch on only the one holding the keyboard.
bool ShowsCursor(const TextEditor *txt) { return !cursorFollowsFocus || focusField == txt; }

int CursorX(const TextEditor *txt) {
    return XTextWidth(txtFontinfo, txt->buffer, txt->index) + 3;
}

// Inverts the cursor block: the outline for the hollow look, the fill for the solid one.
void InvertCursorOutline(TextEditor *txt) {
    XSetFunction(dpy, txt->gc, GXinvert);
    XDrawRectangle(dpy, txt->window, txt->gc, CursorX(txt), 4, 7, 16);
    XSetFunction(dpy, txt->gc, GXcopy);
}

void InvertCursorBlock(TextEditor *txt) {
    XSetFunction(dpy, txt->gc, GXinvert);
    XFillRectangle(dpy, txt->window, txt->gc, CursorX(txt), 4, 7, 16);
    XSetFunction(dpy, txt->gc, GXcopy);
}

void DrawText(TextEditor *txt) {
    XSetForeground(dpy, txt->gc, black.pixel);
    XDrawImageString(dpy, txt->window, txt->gc, 4, 16, txt->buffer, txt->len);
}

void RemoveAt(TextEditor *txt, int at) {
    memmove(txt->buffer + at, txt->buffer + at + 1, size_t(txt->len - at));
    txt->len--;
}

void InsertAt(TextEditor *txt, int at, char b) {
    memmove(txt->buffer + at + 1, txt->buffer + at, size_t(txt->len - at + 1));
    txt->buffer[at] = b;
    txt->len++;
}

void SetText(TextEditor *txt, const XChar *name) {
    FieldCopy(txt->buffer, name);
    txt->len = txt->index = int32_t(StrLength(txt->buffer));
}

// Keys that carry a control byte or a printable one rather than a named key symbol.
int ApplyByte(TextEditor *txt, signed char b) {
    switch (b) {
    case 1: txt->index = 0; return 1;
    case 2: if (txt->index > 0) txt->index--; return 1;
    case 4: if (txt->index < txt->len) RemoveAt(txt, txt->index); return 1;
    case 5: txt->index = txt->len; return 1;
    case 6: if (txt->index < txt->len) txt->index++; return 1;
    case 11:
        txt->len = txt->index;
        txt->buffer[txt->len] = 0;
        return 1;
    default: break;
    }
    if (b < 32) return 0;  // bytes of 128 and above are negative here and land in this test too
    if (txt->len < kTextEditorTypedMax) {
        InsertAt(txt, txt->index, char(b));
        txt->index++;
    }
    return 1;
}

}  // namespace

void txtNoComplete(TextEditor *) {}

bool IsEscapeKey(XEvent *event) {
    if (event->type != KeyPress) return false;
    return XLookupKeysym(&event->xkey, 0) == XK_Escape;
}

TextEditor *MakeTextEditor(Window parent, int x, int y, int width, int height) {
    TextEditor *txt = new TextEditor{};
    txt->window = MakeChildWindow(parent, x, y, width, height, white.pixel,
                                  ExposureMask | ButtonPressMask | KeyPressMask | EnterWindowMask | LeaveWindowMask |
                                      FocusChangeMask);
    txt->gc = MakeTextGC(txt->window);
    XDefineCursor(dpy, txt->window, txtCursor);
    txt->width = width;
    txt->complete = txtNoComplete;
    txt->cancel = txtNoComplete;
    txt->wobj = AllocWindowObj(txt->window, txt);
    SetHandler(txt->wobj, Expose, DrawTextEditor);
    SetHandler(txt->wobj, EnterNotify, TextEditorEnter);
    SetHandler(txt->wobj, LeaveNotify, TextEditorLeave);
    SetHandler(txt->wobj, KeyPress, TextEditorKeyPress);
    SetHandler(txt->wobj, FocusIn, TextEditorFocusIn);
    SetHandler(txt->wobj, FocusOut, TextEditorFocusOut);
    return txt;
}

void TextEditorInit(TextEditor *txt, const XChar *name) {
    SetText(txt, name);
    txt->keystate = 0;
    txt->keycode = 0;
}

void TextEditorUpdate(TextEditor *txt, const XChar *name) {
    SetText(txt, name);
    DrawTextEditor(txt, nullptr);
}

void DrawTextEditor(void *obj, XEvent *) {
    TextEditor *txt = static_cast<TextEditor *>(obj);
    XClearWindow(dpy, txt->window);
    XSetForeground(dpy, txt->gc, lgrey.pixel);
    XDrawRectangle(dpy, txt->window, txt->gc, 0, 0, unsigned(txt->width - 1), 23);
    XDrawBevel(0, txt->window, txt->gc, 1, 1, txt->width - 1, 23);
    DrawText(txt);
    if (ShowsCursor(txt)) InvertCursorOutline(txt);
}

namespace {

// The field takes the cursor from the one that held the keyboard before (switch on only).
void TakeCursor(TextEditor *txt) {
    if (!cursorFollowsFocus || focusField == txt) return;
    TextEditor *old = focusField;
    focusField = txt;
    if (old) DrawTextEditor(old, nullptr);
    DrawTextEditor(txt, nullptr);
}

// Focus moves made by grabs (an open menu) come back when the grab ends: they move no cursor.
bool RealFocusChange(const XFocusChangeEvent &e) {
    return e.mode != NotifyGrab && e.mode != NotifyUngrab && e.detail != NotifyPointer &&
           e.detail != NotifyInferior && e.detail != NotifyVirtual && e.detail != NotifyNonlinearVirtual;
}

}  // namespace

void SetTextCursorFollowsFocus(bool on) {
    if (on == cursorFollowsFocus) return;
    cursorFollowsFocus = on;
    focusField = nullptr;
}

void TextEditorFocusIn(void *obj, XEvent *event) {
    if (cursorFollowsFocus && RealFocusChange(event->xfocus)) TakeCursor(static_cast<TextEditor *>(obj));
}

void TextEditorFocusOut(void *obj, XEvent *event) {
    TextEditor *txt = static_cast<TextEditor *>(obj);
    if (!cursorFollowsFocus || focusField != txt || !RealFocusChange(event->xfocus)) return;
    focusField = nullptr;
    DrawTextEditor(txt, nullptr);
}

void TextEditorEnter(void *obj, XEvent *) {
    TextEditor *txt = static_cast<TextEditor *>(obj);
    XSetInputFocus(dpy, txt->window, RevertToNone, CurrentTime);
    TakeCursor(txt);  // paints the hollow cursor that the lines below make solid
    XSetForeground(dpy, txt->gc, black.pixel);
    XDrawRectangle(dpy, txt->window, txt->gc, 0, 0, unsigned(txt->width), 23);
    InvertCursorOutline(txt);
    InvertCursorBlock(txt);
}

// The focus stays: keys go on reaching the field until another window takes the focus.
void TextEditorLeave(void *obj, XEvent *) {
    TextEditor *txt = static_cast<TextEditor *>(obj);
    XSetForeground(dpy, txt->gc, lgrey.pixel);
    XDrawRectangle(dpy, txt->window, txt->gc, 0, 0, unsigned(txt->width), 23);
    XSetForeground(dpy, txt->gc, black.pixel);
    if (!ShowsCursor(txt)) return;
    InvertCursorBlock(txt);
    InvertCursorOutline(txt);
}

// Key table:
//   key symbol     | effect
//   BackSpace      | remove the character before the cursor, if any
//   Clear          | empty the text
//   Return, End    | complete(txt)
//   Escape         | cancel(txt), no repaint
//   Left / Right   | cursor one place left / right, within the text
//   Delete         | remove the character at the cursor, if any
//   other, no byte | nothing, no repaint (modifiers, function keys)
//   byte 1,2,5,6   | Control-A start, -B left, -E end, -F right
//   byte 4, 11     | Control-D remove at the cursor, -K cut to the end
//   other < 32     | nothing, no repaint (Tab, keypad Enter, bytes of 128 and above)
//   32 to 127      | insert at the cursor while shorter than 64; at 64 dropped, but repainted
int TextEditorApplyKey(TextEditor *txt, KeySym sym, const char *bytes, int nbytes) {
    assert(txt->len >= 0 && txt->len < kTextEditorBufferSize && "text field length out of range");
    switch (sym) {
    case XK_BackSpace:
        if (txt->index > 0 && txt->len > 0) RemoveAt(txt, --txt->index);
        return 1;
    case XK_Clear:
        txt->index = txt->len = 0;
        txt->buffer[0] = 0;
        return 1;
    case XK_Return:
    case XK_End:
        txt->buffer[txt->len] = 0;
        txt->complete(txt);
        return 1;
    case XK_Escape:
        txt->cancel(txt);
        return 0;
    case XK_Left: if (txt->index > 0) txt->index--; return 1;
    case XK_Right: if (txt->index < txt->len) txt->index++; return 1;
    case XK_Delete: if (txt->index < txt->len) RemoveAt(txt, txt->index); return 1;
    default: break;
    }
    if (nbytes <= 0) return 0;
    return ApplyByte(txt, static_cast<signed char>(bytes[0]));
}

void TextEditorRepaintText(TextEditor *txt) {
    XSetForeground(dpy, txt->gc, white.pixel);
    XFillRectangle(dpy, txt->window, txt->gc, 3, 3, unsigned(txt->width), 20);
    DrawText(txt);
    if (ShowsCursor(txt)) InvertCursorBlock(txt);
}

void TextEditorKeyPress(void *obj, XEvent *event) {
    TextEditor *txt = static_cast<TextEditor *>(obj);
    char bytes[32];
    KeySym sym = NoSymbol;
    int n = XLookupString(&event->xkey, bytes, sizeof bytes, &sym, nullptr);
    if (TextEditorApplyKey(txt, sym, bytes, n)) TextEditorRepaintText(txt);
}
