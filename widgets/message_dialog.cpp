// The one message dialog (ShowMessageDialog): made on first use with MakeMsgDialog, refitted to
// the width and number of its lines before each showing, with its "OK" button kept in the corner.
#include "widgets/message_dialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/state.h"

#include "core/strutil.h"
#include "runtime/base_display.h"
#include "widgets/dialog.h"

namespace {

XDialog *dialog = nullptr;
std::vector<std::string> texts;
std::vector<const XChar *> lines;  // into texts, ended by a null pointer

constexpr int kMinBodyWidth = 240;  // room for the logo, a short title and the button

void FitToLines(XDialog *dlog) {
    int widest = kMinBodyWidth;
    for (const std::string &t : texts) {
        int w = XTextWidth(txtFontinfo, t.c_str(), int(t.size()));
        if (w > widest) widest = w;
    }
    int L = DialogLogoHeight();
    dlog->width = dlog->basewidth = widest + 32;
    dlog->height = L + txtCharht + 48 + int(texts.size()) * (txtCharht + 2);
    XResizeWindow(dpy, dlog->window, unsigned(dlog->width), unsigned(dlog->height));
    PlaceDialogButtons(dlog);
}

}  // namespace

XDialog *MessageDialog() { return dialog; }

void ShowMessageDialog(const XChar *title, const std::vector<std::string> &msgs) {
    texts = msgs;
    lines.clear();
    for (const std::string &t : texts) lines.push_back(t.c_str());
    lines.push_back(nullptr);
    if (!dialog) dialog = MakeMsgDialog(title, lines.data(), 0, 0);
    dialog->msgs = lines.data();
    FitToLines(dialog);
    MousePopUpDialog(dialog, title);
}

std::string ErrnoMessage(const char *prefix) { return std::string(prefix) + ": " + strerror(errno); }

void ShowErrnoDialog(const char *prefix) { ShowMessageDialog(prefix, {ErrnoMessage(prefix)}); }

std::vector<std::string> FileFailureLines(const FileFailure &f, int err, bool readOnly) {
    const std::string again = f.deleting ? "delete again." : "save again.";
    std::string why;
    if (err == EINVAL && !f.badName.empty()) {
        why = f.badName;
    } else if ((err == EACCES || err == EPERM || err == EROFS) && readOnly && !f.deleting) {
        why = "The " + f.noun + " " + f.file + " is read-only. Make it writable, then " + again;
    } else if (err == EACCES || err == EPERM || err == EROFS) {
        why = "The folder " + f.dir + " is read-only. Make it writable, then " + again;
    } else if (err == ENOENT && f.deleting) {
        why = "The " + f.noun + " " + f.file + " is missing. Restart Quorvat to see the files as they are.";
    } else if (err == ENOENT || err == ENOTDIR) {
        why = "The folder " + f.dir + " is missing from the installation. Create it, then " + again;
    } else if (err == ENOSPC || err == EDQUOT) {
        why = "The disk is full. Make room, then " + again;
    } else {
        why = std::string("The system said: ") + strerror(err) + ". Check the folder " + f.dir + ", then " + again;
    }
    return {f.failed, why};
}

void ShowPluginFailureDialog(const std::string &appname, const std::string &fileName, bool deleting) {
    FileFailure f{deleting ? "Delete Plugin" : "Save Plugin",
                  "The plugin " + appname + (deleting ? " was not deleted." : " was not saved."),
                  "plugin file", "plugins/" + fileName, "plugins", deleting, ""};
    ShowFileFailureDialog(f);
}

void ShowFileFailureDialog(const FileFailure &f) {
    int err = errno;
    struct stat st;
    std::string path = QuorvatPath + "/" + f.file;
    bool readOnly = !f.file.empty() && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0);
    ShowMessageDialog(f.title, FileFailureLines(f, err, readOnly));
}
