// The input focus at the end of a stroke without a round trip then: asked while the pointer is
// still frozen and the server idle, then watched for a change until the stroke's last event.
#pragma once

// Once, at start-up: the root keeps FocusChange selected, so a focus of PointerRoot, None or the
// root costs one question at the press.
void WatchRootFocus();
// Before the pointer is let go.
void WatchFocus();
// Once the stroke's ending event is read: hands the focus to the action's first command when
// nothing shows a change, and stops watching.
void EndFocusWatch();
