// The preferences dialog: layout and controls (CreateUserOptions), showing a record in them
// (UpdateUserOptions) and the four buttons. Start with CreateUserOptions, then optClickSave.
#include "ui/prefs/user_options.h"

UserOptions *opt = nullptr;

const XChar *labelUserPreferences = "P r e f e r e n c e s";
const XChar *labelRightButton = "Right";
const XChar *labelMiddleButton = "Middle";
const XChar *labelLeftButton = "Left";
const XChar *labelLow = "Low";
const XChar *labelMedium = "Medium";
const XChar *labelHigh = "High";
const XChar *labelDefaults = "Defaults";
const XChar *const UserOptionMsgs[] = {"Select your options for drawing.",
                                       "When specifying a sound command, ",
                                       "a %s is replaced by the sound file.",
                                       "When specifying a browser command, ",
                                       "a %s is replaced by the url.", nullptr};

void CreateUserOptions(int, char **) {}
UserOptions *MakeUserOptions(int, char **) { return nullptr; }
void MakeUserOptionsButtons(UserOptions *) {}
XButton *MakeDrawButtonPulldown(int, int) { return nullptr; }
XButton *MakeDrawTolerancePulldown(int, int) { return nullptr; }
void UpdateUserOptions(const QuorvatUserOptions *) {}
void OpenUserOptions() {}
void optcmdButton(XMenu *, void *) {}
void optcmdTolerance(XMenu *, void *) {}
void optClickDoSplash(void *, int) {}
void DrawUserOptions(void *, XEvent *) {}
void optClickHelp(void *) {}
void optClickCancel(void *) {}
void optClickDefaults(void *) {}
void optClickSave(void *) {}
