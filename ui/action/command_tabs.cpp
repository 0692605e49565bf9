// The command tabs: pages per command type and the page <-> command translation.
// Start with ActionEditorUpdateCommand.
#include "ui/action/command_tabs.h"

int ActionEditorAddCommand(int, const XChar *, unsigned, unsigned, int) { return -1; }
int ActionEditorUpdateCommand(int, int, const XChar *, unsigned, unsigned, int) { return 0; }
void actCommandSelect(void *, XChar *) {}
