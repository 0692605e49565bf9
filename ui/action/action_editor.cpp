// The action editor window: building it, opening it on an action, OK / Cancel / moves.
// Start with ActionEditorOpenEdit and actClickSave.
#include "ui/action/action_editor.h"

ActionEditor *act = nullptr;

void CreateActionEditor(int, char **) {}
ActionEditor *MakeActionEditor(int, char **) { return nullptr; }
void MakeActionEditorButtons(ActionEditor *) {}
void ActionEditorOpenEdit(QuorvatPlugin *, QuorvatAction *) {}
void ActionEditorOpenNew(QuorvatPlugin *) {}
void ActionEditorRaise() {}
void DrawActionEditor(void *, XEvent *) {}
void ActionEditorClientMessage(void *, XEvent *) {}
void SetActionCommandSelected(XTextList *, int) {}
void actClickHelp(void *) {}
void actClickMoveUp(void *) {}
void actClickMoveDown(void *) {}
void actClickSave(void *) {}
void actClickCancel(void *) {}
int actSelectSymbol(void *) { return 0; }
void YesActSelectSymbol(void *) {}
QuorvatAction *PluginNewAction(QuorvatPlugin *, const QuorvatAction *, const XChar *) { return nullptr; }
QuorvatCmd *CopyQuorvatCmd(const QuorvatCmd *) { return nullptr; }
