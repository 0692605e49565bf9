// The one message dialog (ShowMessageDialog): made on first use with MakeMsgDialog, refitted to
// the width and number of its lines before each showing, with its "OK" button kept in the corner.
#include "widgets/message_dialog.h"

#include <cerrno>
#include <cstring>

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
    int L = logoImage ? logoImage->height : 0;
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
