// The symbol editor wizard (being built): entry points that the menus and start-up call.
#include "ui/symbol/symbol_editor.h"

#include "store/symbol_file.h"

SymbolEditor *sed = nullptr;

const XChar *labelSymbolEditor = "S y m b o l    E d i t o r";
const XChar *labelSelectSymbol = "Select Symbol";
const XChar *labelSelectSymboltoDelete = "Select Symbol to Delete";
const XChar *labelDeleteSymbol = "Delete Symbol";
const XChar *SymbolHelpFile = "help/symbol_editor.html";

void CreateSymbolEditor(int, char **) { LoadSymbols(); }
void SymInit(SymbolEditor *, const QuorvatSymbol *) {}
void mbSymbolEdit(XMenu *, void *) {}
void popEditSymbol(XMenu *, void *) {}
void mbSymbolDelete(XMenu *, void *) {}
void YesEditSymbol(void *) {}
void YesDeleteSymbol(void *) {}
void ConfirmDeleteSymbol(void *) {}
int SaveSymbol(SymbolEditor *, const XChar *) { return 0; }
int RemoveSymbol(QuorvatSymbol *, const XChar *) { return 0; }
