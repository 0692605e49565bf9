// quorvat-tool show: one control message to the running Quorvat's main window.
#include "tools/tool.h"
#include "tools/tool_control.h"

int ToolShow(int argc, char **argv) { return SendControlCommand(argc, argv, ControlShow); }
