// Running an action's commands in order. The command types are filled in as the executor grows.
#include "exec/execute.h"

int ExecuteAction(QuorvatPlugin *pin, QuorvatAction *sa, Window mwin, Window kwin, int winx, int winy,
                  int rootx, int rooty) {
    for (uint32_t i = 0; i < sa->ncmds && i < uint32_t(kMaxCmds); ++i)
        ExecuteCommand(pin, sa->cmds[i], mwin, kwin, winx, winy, rootx, rooty);
    return 1;
}

int ExecuteCommand(QuorvatPlugin *, QuorvatCmd *, Window, Window, int, int, int, int) { return 0; }

int PlaySoundFile(const XChar *) { return 0; }

int LaunchBrowserURL(const XChar *) { return 0; }
