// The smallest X client there is, for the start-up benchmark to set beside the program: connect,
// one round trip, exit.
//   bare_client DISPLAY
#include <X11/Xlib.h>

int main(int argc, char **argv) {
    Display *d = XOpenDisplay(argc > 1 ? argv[1] : nullptr);
    if (!d) return 1;
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
