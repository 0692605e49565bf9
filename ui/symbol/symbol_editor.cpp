// The symbol editor wizard: building the window (CreateSymbolEditor), opening an edit (SymInit),
// the step buttons that move between vector, bitmap and naming, saving and deleting through the
// store, and the Symbol menu's Edit and Delete through the chooser. The canvas is canvas.cpp.
#include "ui/symbol/symbol_editor.h"

#include <X11/Xutil.h>

#include <string>

#include "core/examples.h"
#include "core/match.h"
#include "core/state.h"
#include "core/strutil.h"
#include "exec/launch.h"
#include "exec/web.h"
#include "runtime/base_display.h"
#include "store/examples_file.h"
#include "store/file_names.h"
#include "store/symbol_file.h"
#include "ui/symbol/canvas.h"
#include "ui/symbol/record.h"
#include "ui/symbol/symbol_display.h"
#include "widgets/button.h"
#include "widgets/dialog.h"
#include "widgets/message_dialog.h"
#include "widgets/icon.h"
#include "widgets/iconwindow.h"
#include "widgets/scrollbar.h"
#include "widgets/textfield.h"
#include "widgets/top_window.h"
#include "widgets/textlist.h"

SymbolEditor *sed = nullptr;

const XChar *labelSymbolEditor = "S y m b o l    E d i t o r";
const XChar *labelSelectSymbol = "Select Symbol";
const XChar *labelSelectSymboltoEdit = "Select Symbol to Edit";
const XChar *labelSelectSymboltoDelete = "Select Symbol to Delete";
const XChar *labelSelectSymbolForExample = "Select Symbol to Draw an Example of";
const XChar *labelDeleteSymbol = "Delete Symbol";

const XChar *const SymbolEditorStep1Msg[] = {
    "Create the symbol by clicking", "and dragging the mouse.", "", "Click again on the last point",
    "to stop capture of the vector format.", "", "Once completed, you can modify",
    "the shape by clicking and dragging", "the black squares.", "",
    "The vector data is used to recognize", "the symbol.", nullptr};
const XChar *const SymbolEditorStep2Msg[] = {
    "Create the symbol icon bitmap.", "", "Turn on or off a pixel by", "clicking on the pixel.", "",
    "The icon is not used to", "recognize the symbol.", nullptr};
const XChar *const SymbolEditorStep3Msg[] = {
    "Enter the symbol name.", "", "To edit the name, place the mouse", "into the edit area.", "",
    "Click the Save button or hit", "the Return key to save.", nullptr};

namespace {

// Labels of buttons that other windows name the same way; kept here so each window owns its own.
const XChar *const kHelp = "Help", *const kClear = "Clear", *const kRestart = "Restart",
                   *const kPrev = "Prev", *const kNext = "Next", *const kFinish = "Finish",
                   *const kSave = "Save";
const XChar *const kStep1Title = "Step 1: Edit Vector Format:";
const XChar *const kStep2Title = "Step 2: Edit Bitmap Format:";
const XChar *const kStep3Title = "Step 3: Save Symbol As:";

constexpr int kEditorWidth = 560, kEditorHeight = 454, kButtonY = 414;
constexpr int kExamplesY = 330;  // the examples line and its button, below step 1's text
const XChar *const kDropExamples = "Drop Examples";

SymbolEditor *EditorOf(void *button) { return static_cast<SymbolEditor *>(static_cast<XButton *>(button)->owner); }

void Show(Window w) { XMapWindow(dpy, w); }
void Hide(Window w) { XUnmapWindow(dpy, w); }
void Enable(XButton *b, int on) {
    b->state = on ? ButtonUpState : ButtonDisabled;
    DrawButton(b, nullptr);
}

bool IconBlank(const QuorvatSymbol *s) {
    for (uint32_t row : s->icon)
        if (row) return false;
    return true;
}

void ClearIcon(QuorvatSymbol *s) {
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) iconClr(s, x, y);
}

void ClearVector(SymbolEditor *s) {
    s->sym.npoints = 0;
    ForgetSignature(&s->sym);
    s->wsym->onpt = 0;
    s->state = SymEmpty;
}

// The sorted names of the library go to the name list; the list's previous array is dropped.
int RefreshNameList(SymbolEditor *s) {
    if (!s || !s->lst) return 0;
    int n = 0;
    XChar **names = UpdateSymbols(&n);
    XChar **old = s->lst->items;
    SetListItems(s->lst, names, n);
    delete[] old;
    return n;
}

// Clicking a name in the list copies it into the name field.
void SelectName(void *txt, XChar *name) { TextEditorUpdate(static_cast<TextEditor *>(txt), name); }

}  // namespace

SymbolEditor *MakeSymbolEditor(int argc, char **argv) {
    auto *s = new SymbolEditor{};
    s->width = kEditorWidth;
    s->height = kEditorHeight;
    TopWindow t = MakeTopWindow(s,
                                {s->width, s->height, "Quorvat: Symbol Editor", "SymbolEditor", labelSymbolEditor,
                                 true, DrawSymbolEditor, WMClientMessage, SymbolEditorKeyPress},
                                argc, argv);
    s->wobj = t.wobj, s->window = t.window, s->gc = t.gc, s->logo = t.logo;
    return s;
}

void MakeSymbolEditorButtons(SymbolEditor *s) {
    Window w = s->window;
    s->bhelp = MakeButton(s, w, kHelp, symClickHelp, 16, kButtonY);
    s->bclear = MakeButton(s, w, kClear, symClickClear, 144, kButtonY);
    s->brestart = MakeButton(s, w, kRestart, symClickRestart, 224, kButtonY);
    s->brestart->state = ButtonDisabled;
    s->bprev = MakeButton(s, w, kPrev, symClickPrev, 320, kButtonY);
    s->bprev->state = ButtonDisabled;
    s->bnext = MakeButton(s, w, kNext, symClickNext, 400, kButtonY);
    s->bfinish = MakeButton(s, w, kFinish, symClickFinish, 400, kButtonY);
    Hide(s->bfinish->window);
    s->bsave = MakeButton(s, w, kSave, symClickSave, 400, kButtonY);
    Hide(s->bsave->window);
    s->bcancel = MakeButton(s, w, labelCancel, symClickCancel, 480, kButtonY);
    s->bdrop = MakeButtonSized(s, w, kDropExamples, symClickDropExamples, 320, kExamplesY + 8, 120);
    Hide(s->bdrop->window);
}

// The canvas, the name field, the icon preview and the name list with its scrollbar.
static void MakeSymbolEditorBody(SymbolEditor *s) {
    SymWindow *sw = MakeSymWindow(s->window);
    sw->sym = &s->sym;
    sw->owner = s;
    s->wsym = sw;
    Show(sw->window);
    TextEditor *txt = MakeTextEditor(s->window, 16, 100, 280, 24);
    txt->owner = s;
    txt->complete = txtSaveSymbol;
    txt->cancel = [](TextEditor *) { symClickCancel(nullptr); };
    s->txt = txt;
    Show(txt->window);
    IconWindow *iw = MakeIconWindow(s->window, 312, 340, &s->sym, nullptr);
    s->icon = iw;
    Show(iw->window);
    XScrollbar *sb = MakeScrollbar(s->window, 280, 136, 243);
    XTextList *tl = MakeTextList(s->window, 16, 135, 256, 243, txtFontinfo);
    AttachScrollbar(tl, sb);
    tl->select = SelectName;
    tl->selectarg = txt;
    s->sbar = sb;
    s->lst = tl;
    Show(sb->window);
    Show(tl->window);
}

void CreateSymbolEditor(int argc, char **argv) {
    sed = MakeSymbolEditor(argc, argv);
    MakeSymbolEditorButtons(sed);
    MakeSymbolEditorBody(sed);
    LoadSymbols();
    RefreshNameList(sed);
}

void SymInit(SymbolEditor *s, const QuorvatSymbol *sym) {
    for (Window w : {s->bfinish->window, s->bsave->window, s->txt->window, s->sbar->window,
                     s->lst->window, s->icon->window})
        Hide(w);
    if (sym) {
        CopyQuorvatSymbol(&s->sym, sym);
        s->sym.spare = sym->spare;  // written back unchanged, not left from the previous edit
        s->state = SymComplete;
    } else {
        ClearIcon(&s->sym);
        s->sym.name[0] = '\0';
        s->sym.spare = 0;
        ClearVector(s);
    }
    // A mark left from the previous edit would let the first press drag a point of another vector.
    s->wsym->onpt = 0;
    Enable(s->bprev, 0);
    Show(s->bnext->window);
    Enable(s->bnext, 1);
    Enable(s->brestart, 0);
    Show(s->wsym->window);
    Hide(s->window);
    ShowTopWindow(s->window);
}

// In step 1 of a library symbol: how many drawn examples it has, and the button that drops them.
static void DrawExampleCount(SymbolEditor *s) {
    int n = s->sym.name[0] ? SymbolExampleCount(s->sym.name) : 0;
    bool shown = s->state <= SymDragging && n > 0;
    if (!shown) {
        Hide(s->bdrop->window);
        return;
    }
    std::string text = std::to_string(n) + (n == 1 ? " drawn example" : " drawn examples") + " of " + s->sym.name;
    XDrawString(dpy, s->window, s->gc, 320, kExamplesY, text.c_str(), int(text.size()));
    Show(s->bdrop->window);
}

void symClickDropExamples(void *button) {
    SymbolEditor *s = EditorOf(button);
    if (!s->sym.name[0]) return;
    SetSymbolExamples(s->sym.name, {});
    SaveSymbolExamples();
    DrawSymbolEditor(s, nullptr);
}

void DrawSymbolEditor(void *obj, XEvent *event) {
    auto *s = static_cast<SymbolEditor *>(obj);
    if (event && event->xexpose.count > 0) return;  // one repaint per burst of exposures
    XClearWindow(dpy, s->window);
    const XChar *title = kStep3Title;
    const XChar *const *msgs = SymbolEditorStep3Msg;
    if (s->state <= SymDragging) {
        title = kStep1Title;
        msgs = SymbolEditorStep1Msg;
    } else if (s->state == SymBitmap) {
        title = kStep2Title;
        msgs = SymbolEditorStep2Msg;
    }
    XSetForeground(dpy, s->gc, black.pixel);
    XDrawString(dpy, s->window, s->gc, 16, 96, title, int(StrLength(title)));
    int h = txtCharht;
    for (int i = 0; msgs[i]; ++i)
        XDrawString(dpy, s->window, s->gc, 320, h + 100 + i * h, msgs[i], int(StrLength(msgs[i])));
    DrawExampleCount(s);
}

void symClickNext(void *button) {
    SymbolEditor *s = EditorOf(button);
    if (s->state > SymDragging) return;
    Hide(s->bnext->window);
    Enable(s->bprev, 1);
    Enable(s->brestart, 1);
    Show(s->bfinish->window);
    Show(s->icon->window);
    s->state = SymBitmap;
    if (IconBlank(&s->sym)) VectorToBitmap(&s->sym);
    DrawSymAsBitmap(s->wsym);
    DrawIconWindow(s->icon, nullptr);
    DrawSymbolEditor(s, nullptr);
}

void symClickPrev(void *button) {
    SymbolEditor *s = EditorOf(button);
    if (s->state == SymBitmap) {
        Enable(s->bprev, 0);
        Enable(s->brestart, 0);
        Show(s->bnext->window);
        Hide(s->bfinish->window);
        Hide(s->icon->window);
        // An unfinished capture counts as complete from here on.
        s->state = s->sym.npoints >= 1 ? SymComplete : SymEmpty;
        DrawSymAsVector(s->wsym);
        DrawSymbolEditor(s, nullptr);
    } else if (s->state == SymNaming) {
        for (Window w : {s->bnext->window, s->bsave->window, s->txt->window, s->sbar->window,
                         s->lst->window})
            Hide(w);
        Show(s->bfinish->window);
        Show(s->wsym->window);
        Show(s->icon->window);
        s->state = SymBitmap;
        DrawSymAsBitmap(s->wsym);
        DrawSymbolEditor(s, nullptr);
    }
}

void symClickFinish(void *button) {
    SymbolEditor *s = EditorOf(button);
    s->state = SymNaming;
    TextEditorInit(s->txt, s->sym.name);
    Hide(s->wsym->window);
    Hide(s->icon->window);
    Hide(s->bfinish->window);
    for (Window w : {s->bsave->window, s->txt->window, s->sbar->window, s->lst->window})
        Show(w);
    DrawSymbolEditor(s, nullptr);
}

static void SaveFromNameField(SymbolEditor *s) {
    TextEditor *txt = s->txt;
    int len = txt->len;
    if (len < 0) len = 0;
    if (len >= kTextEditorBufferSize) len = kTextEditorBufferSize - 1;
    txt->buffer[len] = '\0';
    SaveSymbol(s, txt->buffer);
}

void symClickSave(void *button) { SaveFromNameField(EditorOf(button)); }

void txtSaveSymbol(TextEditor *txt) { SaveFromNameField(static_cast<SymbolEditor *>(txt->owner)); }

void symClickClear(void *button) {
    SymbolEditor *s = EditorOf(button);
    if (s->state == SymBitmap) {
        ClearIcon(&s->sym);
        DrawSymAsBitmap(s->wsym);
        DrawIconWindow(s->icon, nullptr);
    } else if (s->state == SymNaming) {
        // The vector is out of sight in the naming step: Clear empties the name, never the vector.
        TextEditorUpdate(s->txt, "");
    } else {
        ClearVector(s);
        DrawSymAsVector(s->wsym);
    }
}

void symClickRestart(void *button) {
    SymbolEditor *s = EditorOf(button);
    if (s->state != SymBitmap) return;
    VectorToBitmap(&s->sym);
    DrawSymAsBitmap(s->wsym);
    DrawIconWindow(s->icon, nullptr);
}

void symClickCancel(void *) {
    if (sed) Hide(sed->window);
}

void SymbolEditorKeyPress(void *, XEvent *event) {
    if (IsEscapeKey(event)) symClickCancel(nullptr);
}

void symClickHelp(void *) { LaunchQuorvatFileURL(SymbolHelpFile); }

namespace {

void ShowSymbolFailure(const std::string &name, bool deleting) {
    std::string bad = name.find('/') != std::string::npos
                          ? "A symbol name cannot contain '/'. Choose another name."
                          : "The name \"" + name + "\" cannot be used for a symbol. Choose another name.";
    std::string file = StoreFileName(name.c_str(), QuorvatSymbolFileExt);
    FileFailure f{deleting ? "Remove Symbol" : "Save Symbol",
                  "The symbol " + name + (deleting ? " was not deleted." : " was not saved."),
                  "symbol file", file.empty() ? file : std::string(symbolDirectory) + "/" + file,
                  symbolDirectory, deleting, bad};
    ShowFileFailureDialog(f);
}

}  // namespace

int SaveSymbol(SymbolEditor *s, const XChar *name) {
    if (!SaveLibrarySymbol(&s->sym, name)) {
        ShowSymbolFailure(name, false);  // the editor stays open with the work in it
        return 0;
    }
    Hide(s->window);
    RefreshNameList(s);
    if (symselect) RefreshSymbolDisplay(static_cast<SymbolDisplay *>(symselect->arg));
    return 1;
}

int RemoveSymbol(QuorvatSymbol *sym, const XChar *fname) {
    if (!RemoveLibrarySymbol(sym, fname)) {
        ShowSymbolFailure(fname, true);
        return 0;
    }
    RefreshNameList(sed);
    if (symselect) RefreshSymbolDisplay(static_cast<SymbolDisplay *>(symselect->arg));
    return 1;
}

static SymbolDisplay *Chooser() {
    return symselect ? static_cast<SymbolDisplay *>(symselect->arg) : nullptr;
}

void mbSymbolEdit(XMenu *, void *) {
    if (!symselect) return;
    symselect->yes->action = YesEditSymbol;
    MousePopUpDialog(symselect, labelSelectSymboltoEdit);
    RefreshSymbolDisplay(Chooser());  // a chooser already shown keeps no stale highlight
}

void popEditSymbol(XMenu *menu, void *arg) { mbSymbolEdit(menu, arg); }

void mbSymbolDelete(XMenu *, void *) {
    if (!symselect) return;
    if (SymbolDisplay *d = Chooser()) d->selected = -1;
    symselect->yes->action = YesDeleteSymbol;
    MousePopUpDialog(symselect, labelSelectSymboltoDelete);
    RefreshSymbolDisplay(Chooser());
}

void mbSymbolRecordExample(XMenu *, void *) {
    if (!symselect) return;
    symselect->yes->action = YesRecordExample;
    MousePopUpDialog(symselect, labelSelectSymbolForExample);
    RefreshSymbolDisplay(Chooser());
}

void YesRecordExample(void *dlog) {
    auto *d = static_cast<XDialog *>(dlog);
    Hide(d->window);
    if (QuorvatSymbol *chosen = SymbolDisplayChoice(d)) StartExampleRecording(chosen->name);
}

void YesEditSymbol(void *dlog) {
    auto *d = static_cast<XDialog *>(dlog);
    Hide(d->window);
    if (sed) SymInit(sed, SymbolDisplayChoice(d));
}

void YesDeleteSymbol(void *dlog) {
    auto *d = static_cast<XDialog *>(dlog);
    Hide(d->window);
    if (!confirm) return;
    confirm->arg = d->arg;
    confirm->msgs = ConfirmDeleteSymbolMsg;
    confirm->yes->action = ConfirmDeleteSymbol;
    MousePopUpDialog(confirm, labelDeleteSymbol);
}

void ConfirmDeleteSymbol(void *dlog) {
    auto *d = static_cast<XDialog *>(dlog);
    Hide(d->window);
    auto *display = static_cast<SymbolDisplay *>(d->arg);
    if (!display || display->selected < 0 || !symselect) return;
    // The choice is checked against the library as it is now, not as the chooser last drew it.
    if (QuorvatSymbol *chosen = SymbolDisplayChoice(symselect)) RemoveSymbol(chosen, chosen->name);
    display->selected = -1;
}
