// quorvat-tool pause: one control message to the running Quorvat's main window.
#include "tools/tool.h"
#include "tools/tool_control.h"

int ToolPause(int argc, char **argv) { return SendControlCommand(argc, argv, ControlPause); }
