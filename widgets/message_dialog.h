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
// A file of the installation that could not be written or deleted, told in plain words: what
// failed, why, and what to do next. Standard error keeps the perror line the store printed.
struct FileFailure {
    const char *title;    // the perror prefix, "Save Plugin"
    std::string failed;   // "The plugin XTerm was not saved."
    std::string noun;     // "plugin file"
    std::string file;     // "plugins/XTerm.xterm.qla", within the installation; empty: no name
    std::string dir;      // "plugins"
    bool deleting = false;
    std::string badName;  // the advice when the name itself was refused
};
// The lines for failure f with errno err; readOnly tells whether the file is there and read-only.
std::vector<std::string> FileFailureLines(const FileFailure &f, int err, bool readOnly);
// ShowMessageDialog with those lines for the current errno; call it right after the failed call.
void ShowFileFailureDialog(const FileFailure &f);
// A plugin's file, named fileName in plugins/, that was not written ("Save Plugin") or deleted.
void ShowPluginFailureDialog(const std::string &appname, const std::string &fileName, bool deleting);
// The dialog, or null before the first message (tests look at it).
XDialog *MessageDialog();
