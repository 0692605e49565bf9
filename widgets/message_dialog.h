// The message dialog for what the user must know: a failed save or deletion, a refusal. One
// dialog with an "OK" button, sized anew to its lines at every showing; standard output and
// error alone reach nobody who started the program from a menu.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"

struct XDialog;

// Shows `lines` under `title` centred on the pointer, above every other window. The lines are
// copied. Made on first use; an already shown message is replaced.
void ShowMessageDialog(const XChar *title, const std::vector<std::string> &lines);
// The text that perror(prefix) prints for the current errno, without the newline.
std::string ErrnoMessage(const char *prefix);
// ShowMessageDialog with that text, titled with the prefix; call it right after the failed
// call, while errno still tells why.
void ShowErrnoDialog(const char *prefix);
// The dialog, or null before the first message (tests look at it).
XDialog *MessageDialog();
