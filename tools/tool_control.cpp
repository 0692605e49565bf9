// Sending one control message to the Quorvat running on a display (quorvat-tool show and friends).
#include "tools/tool_control.h"

#include <cstdio>

#include "tools/tool.h"

int SendControlCommand(int argc, char **argv, ControlCommand cmd) {
    ToolWords w;
    if (!ParseToolWords(argc, argv, "d", &w)) return 2;
    if (!w.rest.empty()) return ToolUsageError(argv[0], "unexpected word " + w.rest[0]);
    Display *d = XOpenDisplay(w.display.empty() ? nullptr : w.display.c_str());
    if (!d) {
        std::fprintf(stderr, "quorvat-tool %s: unable to open display '%s'\n", argv[0], XDisplayName(w.display.c_str()));
        return 1;
    }
    Window main = FindQuorvatMainWindow(d);
    int status = 0;
    if (main == None) {
        std::fprintf(stderr, "quorvat-tool %s: no Quorvat is running on %s\n", argv[0], DisplayString(d));
        status = 1;
    } else if (!SendControlMessage(d, main, cmd)) {
        std::fprintf(stderr, "quorvat-tool %s: the message could not be sent\n", argv[0]);
        status = 1;
    }
    XCloseDisplay(d);
    return status;
}
