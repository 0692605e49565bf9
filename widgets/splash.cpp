// DoSplash: one override-redirect window drawn once (it does not repaint on exposure), the splash
// sound started, two seconds of display, then the window is gone.
#include "widgets/splash.h"

#include <chrono>
#include <string>
#include <thread>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/launch.h"
#include "runtime/base_display.h"
#include "widgets/bevel.h"

const char *const QuorvatSplashSoundFile = "TheQuorvatSound.wav";

namespace {

const XChar kPoweredBy[] = "Powered By";
const XChar kSplashHost[] = QUORVAT_VENDOR_HOST;

void DrawCentredText(Window w, GC gc, int width, int baseline, const XChar *text) {
    int len = int(StrLength(text));
    XDrawString(dpy, w, gc, width / 2 - XTextWidth(labelFontinfo, text, len) / 2, baseline, text, len);
}

}  // namespace

void DoSplash() {
    int lw = logoImage ? logoImage->width : 0, lh = logoImage ? logoImage->height : 0;
    int w = lw + 48, h = lh + 48;
    int x = DisplayWidth(dpy, screen) / 2 - w / 2, y = DisplayHeight(dpy, screen) / 2 - h / 2;
    XSetWindowAttributes attr{};
    attr.background_pixel = lgrey.pixel;
    attr.override_redirect = True;
    attr.save_under = True;
    attr.event_mask = ExposureMask;
    Window win = XCreateWindow(dpy, root, x, y, unsigned(w), unsigned(h), 0, DefaultDepth(dpy, screen),
                               InputOutput, CopyFromParent,
                               CWBackPixel | CWOverrideRedirect | CWSaveUnder | CWEventMask, &attr);
    XGCValues v{};
    v.foreground = black.pixel;
    v.background = white.pixel;
    v.font = labelFont;
    GC gc = XCreateGC(dpy, win, GCForeground | GCBackground | GCFont, &v);
    XMapRaised(dpy, win);
    XSync(dpy, False);
    if (logoImage) XPutImage(dpy, win, gc, logoImage, 0, 0, 24, 24, unsigned(lw), unsigned(lh));
    XDrawBevel(1, win, gc, 24, 24, lw, lh);
    XDrawBevel(1, win, gc, 0, 0, w, h);
    XSetForeground(dpy, gc, black.pixel);
    DrawCentredText(win, gc, w, 16, kPoweredBy);
    XSetForeground(dpy, gc, blue.pixel);
    DrawCentredText(win, gc, w, h - 8, kSplashHost);
    XSync(dpy, False);
    // The sound ships with the installation, so it is found wherever the program was started.
    std::string sound = QuorvatPath + "/" + QuorvatSplashSoundFile;
    PlaySoundFile(sound.c_str());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    XDestroyWindow(dpy, win);
    XFreeGC(dpy, gc);
    XSync(dpy, False);
}
