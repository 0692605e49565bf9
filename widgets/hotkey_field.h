// The key handler that turns a text field into a key-stroke recorder: the action editor's
// HotKey tab installs ActionHotKeyPress in place of the field's ordinary key handler.
#pragma once

#include <X11/Xlib.h>

#include "widgets/textfield.h"

// Records the key code and state of the press in the field; shows the readable form of the
// stroke unless the key is a modifier, Mode_switch or Num_Lock.
void ActionHotKeyPress(void *txt, XEvent *event);
