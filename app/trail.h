// The trail under a compositing manager: the inverted trail of capture cannot be seen where the
// composited screen is mid-grey, and an overlay without background may be shown as the compositor
// likes. So while a compositor owns _NET_WM_CM_S<screen> at the press, the trail is drawn in an
// opaque colour of the logo with a thin dark edge on a full-screen ARGB overlay whose background
// is transparent. Without a compositor (or without a 32-bit visual) capture keeps its own trail.
#pragma once

// Makes the ARGB overlay once (nothing when the server has no 32-bit TrueColor visual).
void MakeArgbTrail();
// At a press at root (x, y): whether this stroke draws on the ARGB overlay (a compositor runs and
// the overlay exists). Its trail starts at the press.
bool BeginArgbTrail(int x, int y);
// A motion at root (x, y) during a stroke begun with BeginArgbTrail: maps the overlay at the
// first one and draws the segment from the previous position. False when the stroke does not use it.
bool ArgbTrailMotion(int x, int y);
// After the stroke: the overlay is unmapped, so nothing of the trail stays on screen.
void EndArgbTrail();
// The root window changed size.
void ResizeArgbTrail(int width, int height);
