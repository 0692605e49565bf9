// quorvat-tool resume: one control message to the running Quorvat's main window.
#include "tools/tool.h"
#include "tools/tool_control.h"

int ToolResume(int argc, char **argv) { return SendControlCommand(argc, argv, ControlResume); }
