// The label that says what a stroke did: the name of the action that ran, or "No match", shown
// near the release point for a moment when the user has turned feedback on. It takes neither the
// focus nor the pointer. Start with StrokeFeedback; the main loop calls WaitForEventOrFeedback.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"

constexpr const XChar *labelNoMatch = "No match";
constexpr const XChar *labelFocusRefused = "No keys sent: the window did not get the focus";
constexpr int kFeedbackMillis = 700;

// After a stroke was recognised: shows the label for `ran` (null: "No match") near root (x, y)
// when the feedback behaviour is on; otherwise nothing. Keys that the action held back because
// the window did not get the focus are always shown (labelFocusRefused).
void StrokeFeedback(const QuorvatAction *ran, int x, int y);
// Shows `text` near root (x, y) for kFeedbackMillis, in place of a label still shown.
void ShowFeedbackLabel(const XChar *text, int x, int y);
// Takes the label away at once (a new press of the draw button does).
void HideFeedbackLabel();
// The label window (None before the first label), for tests.
Window FeedbackLabelWindow();
// Blocks until an event is queued, taking the label away when its time is up meanwhile.
void WaitForEventOrFeedback();
