// Push buttons and check boxes, and the pattern every widget follows: one heap record per
// widget whose first field is its WindowObj, one X window, handlers registered on it with
// SetHandler (Expose always goes to Draw...). Owners write fields directly, then call Draw....
// Handlers and draw functions take the record as void* so they fit the dispatch table;
// callers pass the typed pointer straight in (DrawButton(button, nullptr)).
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"
#include "runtime/base_winobj.h"

typedef void (*XButtonAction)(void *arg);
typedef void (*XCheckBoxAction)(void *arg, int on);

enum ButtonState { ButtonDisabled = 0, ButtonUpState = 1, ButtonPressed = 2 };

constexpr int kButtonHeight = 24;
constexpr int kButtonWidth = 64;
constexpr int kButtonLabelSize = 64;

struct XButton {
    WindowObj *wobj;
    void *owner;
    Window window;
    GC gc;  // buttongc
    XChar label[kButtonLabelSize];
    int32_t label_width;
    int32_t width;
    int32_t height;
    int32_t state;  // ButtonState
    XButtonAction action;
    void *arg;   // the button itself unless the owner replaces it
    void *menu;  // the XMenu of a pulldown button, else null
};

struct XCheckBox {
    WindowObj *wobj;
    void *owner;
    Window window;
    GC gc;
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
    int32_t state;  // 0 off, anything else on
    XCheckBoxAction action;
    void *arg;
};

XButton *MakeButtonSized(void *owner, Window parent, const XChar *label, XButtonAction func, int x,
                         int y, int width);
XButton *MakeButton(void *owner, Window parent, const XChar *label, XButtonAction func, int x, int y);
void DrawButton(void *button, XEvent *event);
void ButtonDown(void *button, XEvent *event);
void ButtonUp(void *button, XEvent *event);

XCheckBox *MakeCheckBox(void *owner, Window parent, XCheckBoxAction func, int x, int y);
void DrawCheckBox(void *box, XEvent *event);
void CheckBoxDown(void *box, XEvent *event);
