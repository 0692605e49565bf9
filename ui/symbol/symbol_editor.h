// The symbol editor: one hidden top-level window (`sed`) in which a symbol is drawn as a vector,
// touched up as a 32 by 32 icon and saved under a name; plus the Symbol menu's Edit and Delete,
// which go through the chooser `symselect`. Start with CreateSymbolEditor and SymInit.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"
#include "runtime/base_winobj.h"

struct XButton;
struct XLogo;
struct XMenu;
struct XScrollbar;
struct XTextList;
struct TextEditor;
struct SymWindow;
struct IconWindow;

// The wizard's states; the canvas moves between the first four itself.
enum SymEditState {
    SymEmpty = 0,     // no point yet
    SymCapture = 1,   // each click adds a point
    SymComplete = 2,  // points can be dragged
    SymDragging = 3,  // a point is dragged, the pointer grabbed
    SymBitmap = 4,    // step 2: the icon
    SymNaming = 5     // step 3: the name
};

struct SymbolEditor {
    WindowObj *wobj;
    Window window;
    GC gc;
    int32_t width, height;  // 560 by 454
    QuorvatSymbol sym;      // the working copy
    int32_t state;          // a SymEditState
    XButton *bhelp, *bprev, *bnext, *bcancel, *bclear, *bfinish, *bsave, *brestart;
    XButton *bdrop;  // Drop Examples: shown in step 1 while the symbol has drawn examples
    XLogo *logo;
    TextEditor *txt;   // the name field
    XScrollbar *sbar;  // of the name list
    XTextList *lst;    // the library's names
    SymWindow *wsym;   // the canvas
    IconWindow *icon;  // the icon preview
};

extern SymbolEditor *sed;

extern const XChar *labelSymbolEditor, *labelSelectSymbol, *labelSelectSymboltoEdit,
    *labelSelectSymboltoDelete, *labelDeleteSymbol, *labelSelectSymbolForExample;
extern const XChar *const SymbolEditorStep1Msg[];
extern const XChar *const SymbolEditorStep2Msg[];
extern const XChar *const SymbolEditorStep3Msg[];

// Builds the editor once at start-up (hidden) and loads the symbol library into its name list.
void CreateSymbolEditor(int argc, char **argv);
SymbolEditor *MakeSymbolEditor(int argc, char **argv);
void MakeSymbolEditorButtons(SymbolEditor *sed);
// Opens the editor on a copy of sym, or on a blank symbol when sym is null (the New command).
void SymInit(SymbolEditor *sed, const QuorvatSymbol *sym);
void DrawSymbolEditor(void *sed, XEvent *event);
// The name field's completion (Return or End): saves like the Save button.
void txtSaveSymbol(TextEditor *txt);

// Button actions; each receives the pressed XButton.
void symClickHelp(void *button);
void symClickClear(void *button);
void symClickRestart(void *button);
void symClickPrev(void *button);
void symClickNext(void *button);
void symClickFinish(void *button);
void symClickSave(void *button);
void symClickCancel(void *button);
void symClickDropExamples(void *button);
// Escape anywhere in the editor is Cancel.
void SymbolEditorKeyPress(void *sed, XEvent *event);

// Saves the working symbol under name, hides the editor and refreshes the name list.
// 1 when the file was written, 0 when the save failed.
int SaveSymbol(SymbolEditor *sed, const XChar *name);
// Deletes the library record sym (file symbols/<fname>.qls) and refreshes the name list.
int RemoveSymbol(QuorvatSymbol *sym, const XChar *fname);

// Symbol menu and pop-up menu items.
void mbSymbolEdit(XMenu *menu, void *arg);
void popEditSymbol(XMenu *menu, void *arg);
void mbSymbolDelete(XMenu *menu, void *arg);
// Chooser and confirmation actions; each receives the XDialog.
void YesEditSymbol(void *dlog);
// Symbol > Record Example: the chosen symbol's next drawn stroke becomes one more example of it.
void mbSymbolRecordExample(XMenu *menu, void *arg);
void YesRecordExample(void *dlog);
void YesDeleteSymbol(void *dlog);
void ConfirmDeleteSymbol(void *dlog);
