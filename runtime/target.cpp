// Target lookup: pure queries of other clients' window trees, so every property read is bounded,
// every reply freed, and a window that vanishes mid-walk simply yields nothing (the X error
// handler ignores the errors). Start with GetXApp.
#include "runtime/target.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"

const XChar *labelRoot = "Desktop";

namespace {

constexpr long kPropLongs = 1024;  // 4 KiB of a property: far more than a class text keeps
constexpr int kMaxDepth = 64;      // window trees of other clients are not trusted to be shallow

// One bounded read of a property; the reply is freed with the record.
struct TextProp {
    Atom type = None;
    int format = 0;
    unsigned long n = 0;
    unsigned char *data = nullptr;
    ~TextProp() {
        if (data) XFree(data);
    }
};

bool ReadTextProp(Window win, Atom prop, TextProp *p) {
    unsigned long after = 0;
    if (XGetWindowProperty(dpy, win, prop, 0, kPropLongs, False, AnyPropertyType, &p->type,
                           &p->format, &p->n, &after, &p->data) != Success) {
        p->data = nullptr;
        p->type = None;
        return false;
    }
    return p->type != None;
}

bool IsLatin1Text(const TextProp &p) { return p.type == XA_STRING && p.format == 8 && p.data; }

// Appends at most `len` bytes of `s` (stopping at a zero byte), cutting at the buffer's end.
void AppendCut(ClassText &dst, const unsigned char *s, size_t len) {
    size_t at = StrLength(dst);
    for (size_t i = 0; i < len && s[i] && at + 1 < sizeof(ClassText); ++i) dst[at++] = XChar(s[i]);
    dst[at] = 0;
}

// WM_CLASS holds the instance name, a zero, the class name and a zero; the class text is
// "class.instance", or whichever part is there.
Window ClassTextFromHint(Window win, const TextProp &p, ClassText &cname) {
    const unsigned char *s = p.data;
    size_t nameLen = strnlen(reinterpret_cast<const char *>(s), p.n);
    const unsigned char *cls = nameLen < p.n ? s + nameLen + 1 : s + p.n;
    size_t clsLen = strnlen(reinterpret_cast<const char *>(cls), size_t(s + p.n - cls));
    cname[0] = 0;
    AppendCut(cname, cls, clsLen);
    if (nameLen > 0) {
        if (cname[0]) AppendCut(cname, reinterpret_cast<const unsigned char *>("."), 1);
        AppendCut(cname, s, nameLen);
    }
    return cname[0] ? win : 0;
}

Window GetXAppAt(Window win, ClassText &cname, int depth);

Window GetXAppChildren(Window win, ClassText &cname, int depth) {
    Window rootRet, parent, *children = nullptr;
    unsigned int n = 0;
    if (depth >= kMaxDepth || !XQueryTree(dpy, win, &rootRet, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) found = GetXAppAt(children[i], cname, depth + 1);
    if (children) XFree(children);
    return found;
}

Window GetXAppAt(Window win, ClassText &cname, int depth) {
    if (win == None || win == root) {
        FieldCopy(cname, labelRoot);
        return root;
    }
    TextProp hint;
    if (ReadTextProp(win, XA_WM_CLASS, &hint) && IsLatin1Text(hint))
        return ClassTextFromHint(win, hint, cname);
    TextProp name;
    if (ReadTextProp(win, XA_WM_NAME, &name)) {
        if (!IsLatin1Text(name)) return 0;
        cname[0] = 0;
        AppendCut(cname, name.data, name.n);
        return win;
    }
    return GetXAppChildren(win, cname, depth);
}

// The pointer relative to `win`. 1: on this screen, 0: on another screen, -1: the window is gone
// (the reply is an error, which leaves the root output untouched).
int PointerIn(Window win, int *wx, int *wy) {
    Window rootRet = None, child = None;
    int rx, ry;
    unsigned int mask;
    if (XQueryPointer(dpy, win, &rootRet, &child, &rx, &ry, wx, wy, &mask)) return 1;
    return rootRet == None ? -1 : 0;
}

Window FindEventWindow(Window win, long events, int *winx, int *winy, int depth) {
    XWindowAttributes wa;
    // A window that is gone or not viewable has no viewable descendant either.
    if (depth >= kMaxDepth || !XGetWindowAttributes(dpy, win, &wa) || wa.map_state != IsViewable)
        return 0;
    Window rootRet, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(dpy, win, &rootRet, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = FindEventWindow(children[i], events, winx, winy, depth + 1);
        if (children) XFree(children);
    }
    if (found) return found;
    int wx, wy;
    int where = PointerIn(win, &wx, &wy);
    if (where <= 0) return where == 0 ? win : 0;
    if (wx < 0 || wy < 0 || wx > wa.width || wy > wa.height || !(wa.all_event_masks & events)) return 0;
    *winx = wx;
    *winy = wy;
    return win;
}

}  // namespace

Window GetXApp(Window win, ClassText &cname) { return GetXAppAt(win, cname, 0); }

Window GetXAppClick(Window win, int *winx, int *winy) {
    return FindEventWindow(win, ButtonPressMask | ButtonReleaseMask, winx, winy, 0);
}

Window GetXAppKey(Window win, int *winx, int *winy) {
    return FindEventWindow(win, ButtonPressMask, winx, winy, 0);
}

