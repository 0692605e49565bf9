// What show, pause, resume and quit share: open $DISPLAY (or -d), find Quorvat's main window and
// send it one control message.
#pragma once

#include "runtime/control_message.h"

int SendControlCommand(int argc, char **argv, ControlCommand cmd);
