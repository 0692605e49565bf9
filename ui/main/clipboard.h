// The commands on the current plugin's actions: the one-action clipboard (cut, copy, paste),
// delete, and the openings of the action editor (edit, new, export). They are items of the
// right-button menu and of the "Action" menu; none uses its argument. Start with popCopyAction.
#pragma once

struct XMenu;

void popCopyAction(XMenu *menu, void *arg);
void popCutAction(XMenu *menu, void *arg);
void popPasteAction(XMenu *menu, void *arg);
void popDeleteAction(XMenu *menu, void *arg);
void popEditAction(XMenu *menu, void *arg);
void popNewAction(XMenu *menu, void *arg);
void popExportAction(XMenu *menu, void *arg);
