// The single-line text field: text in the text font with a block cursor, keyboard focus on
// entering, line-editor keys, and a completion callback for Return and End.
// Start with TextEditorKeyPress in textfield.cpp; the key table sits above it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct TextEditor;
typedef void (*TextCompleteFn)(TextEditor *txt);

constexpr int kTextEditorBufferSize = 128;  // program-set text may reach 127 characters
constexpr int kTextEditorTypedMax = 64;     // the user may type up to 64

struct TextEditor {
    WindowObj *wobj;
    void *owner;  // the owning window object; stored for the owner, never read here
    Window window;
    GC gc;
    int32_t width;
    XChar buffer[kTextEditorBufferSize];
    int32_t len;
    int32_t index;     // the cursor stands before character index
    int32_t keystate;  // the last key stroke recorded by the hot-key handler
    int32_t keycode;
    TextCompleteFn complete;
    TextCompleteFn cancel;  // called for Escape; txtNoComplete by default
};

TextEditor *MakeTextEditor(Window parent, int x, int y, int width, int height);
void TextEditorInit(TextEditor *txt, const XChar *name);
void TextEditorUpdate(TextEditor *txt, const XChar *name);
void txtNoComplete(TextEditor *txt);
// Whether a key event is the Escape key, which closes our dialogs and windows as Cancel.
bool IsEscapeKey(XEvent *event);

// Applies one key to the text; returns 1 when the text part must be repainted. Calls complete
// for Return and End, cancel for Escape. The key handler below is this plus XLookupString and the repaint.
int TextEditorApplyKey(TextEditor *txt, KeySym sym, const char *bytes, int nbytes);
// Repaints the text and a solid cursor, as after an edit.
void TextEditorRepaintText(TextEditor *txt);

// Off: every field shows its cursor. On: only the field that holds the keyboard shows one, so
// a window with several fields says where typing goes.
void SetTextCursorFollowsFocus(bool on);

void DrawTextEditor(void *txt, XEvent *event);
void TextEditorEnter(void *txt, XEvent *event);
void TextEditorLeave(void *txt, XEvent *event);
void TextEditorKeyPress(void *txt, XEvent *event);
void TextEditorFocusIn(void *txt, XEvent *event);
void TextEditorFocusOut(void *txt, XEvent *event);
