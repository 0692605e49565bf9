// quorvat-tool quit: one control message to the running Quorvat's main window.
#include "tools/tool.h"
#include "tools/tool_control.h"

int ToolQuit(int argc, char **argv) { return SendControlCommand(argc, argv, ControlQuit); }
