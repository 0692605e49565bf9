// The symbol chooser (being built): the display and the shared dialog that holds it.
#include "ui/symbol/symbol_display.h"

#include "widgets/dialog.h"

int32_t SymLastClick = 0;

SymbolDisplay *MakeSymbolDisplay(Window, int, int) { return nullptr; }
QuorvatSymbol *SymbolDisplayChoice(XDialog *) { return nullptr; }
XDialog *MakeSymbolSelectDialog() { return nullptr; }
