// The window-object table. Entries live in fixed chunks so that they never move when the table
// grows; entries given back with ReleaseWindowObj are reused, so rebuilt menus do not grow it for ever.
#include "runtime/base_winobj.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <vector>

#include "runtime/base_display.h"

WindowObj *defaultWindowObj = nullptr;
int nWindowObjects = 0;

namespace {

constexpr int kChunk = 128;
std::vector<std::unique_ptr<WindowObj[]>> chunks;
std::vector<WindowObj *> freeEntries;
int nAllocated = 0;  // entries ever handed out, in use or free
uint64_t nextSerial = 1;

WindowObj *Entry(int i) { return &chunks[size_t(i / kChunk)][size_t(i % kChunk)]; }

void ResetEntry(WindowObj *e, Window window, void *obj) {
    e->window = window;
    e->obj = obj;
    for (EventHandler &h : e->eh) h = NoHandler;
    e->serial = nextSerial++;
}

}  // namespace

WindowObj *AllocWindowObj(Window window, void *obj) {
    WindowObj *e;
    if (!freeEntries.empty()) {
        e = freeEntries.back();
        freeEntries.pop_back();
    } else {
        if (nAllocated % kChunk == 0) chunks.push_back(std::make_unique<WindowObj[]>(kChunk));
        e = Entry(nAllocated++);
    }
    ResetEntry(e, window, obj);
    ++nWindowObjects;
    return e;
}

void ReleaseWindowObj(WindowObj *entry) {
    assert(entry && entry->serial && "releasing an entry that is not in use");
    entry->window = None;
    entry->obj = nullptr;
    entry->serial = 0;  // serial 0 marks a free entry, which no lookup returns
    freeEntries.push_back(entry);
    --nWindowObjects;
}

int SetHandler(WindowObj *entry, int type, EventHandler handler) {
    if (!entry || type < 0 || type >= kEventTypes) return 0;
    entry->eh[type] = handler ? handler : NoHandler;
    return 1;
}

WindowObj *HasWindowObj(Window window) {
    WindowObj *first = nullptr;
    for (int i = 0; i < nAllocated; ++i) {
        WindowObj *e = Entry(i);
        if (e->serial && e->window == window && (!first || e->serial < first->serial)) first = e;
    }
    return first;
}

WindowObj *FindWindowObj(Window window) {
    WindowObj *last = nullptr;
    for (int i = 0; i < nAllocated; ++i) {
        WindowObj *e = Entry(i);
        if (e->serial && e->window == window && (!last || e->serial > last->serial)) last = e;
    }
    return last ? last : defaultWindowObj;
}

void NoHandler(void *, XEvent *) {}

void WMClientMessage(void *, XEvent *event) {
    const XClientMessageEvent &m = event->xclient;
    if (m.message_type == wm_protocols && Atom(m.data.l[0]) == wm_delete && wm_delete != None)
        XUnmapWindow(m.display, m.window);
}

void SetFixedSizeHints(Window window, int width, int height) {
    XSizeHints *size = XAllocSizeHints();
    // The position we give counts: a window manager that would make the user place the window
    // by hand (a stock twm) places it there instead.
    size->flags = PMinSize | PMaxSize | PPosition | USPosition;
    size->min_width = size->max_width = width;
    size->min_height = size->max_height = height;
    XSetWMNormalHints(dpy, window, size);
    XFree(size);
}

void SetTopLevelProperties(Window window, const char *title, const char *res_name, int argc, char **argv) {
    XClassHint hint;
    hint.res_name = const_cast<char *>(res_name);
    hint.res_class = const_cast<char *>("Quorvat");
    XStoreName(dpy, window, title);
    XSetClassHint(dpy, window, &hint);
    if (argv) XSetCommand(dpy, window, argv, argc);
    Atom protocols[] = {wm_delete};
    if (wm_delete != None) XSetWMProtocols(dpy, window, protocols, 1);
}

long ButtonToMotionMask(int button) {
    switch (button) {
        case 1: return Button1MotionMask;
        case 2: return Button2MotionMask;
        case 3: return Button3MotionMask;
        case 4: return Button4MotionMask;
        case 5: return Button5MotionMask;
        default: return Button3MotionMask;
    }
}

namespace {

struct RootSpot {
    bool set;
    int x, y;
};
RootSpot lastOwnEvent{false, 0, 0};

// Crossing events are left out: leaving our window and entering the next happen at one spot.
void NoteOwnPointer(const WindowObj *e, const XEvent *event) {
    if (e == defaultWindowObj || e->window == root) return;
    switch (event->type) {
        case ButtonPress:
        case ButtonRelease: lastOwnEvent = {true, event->xbutton.x_root, event->xbutton.y_root}; break;
        case MotionNotify: lastOwnEvent = {true, event->xmotion.x_root, event->xmotion.y_root}; break;
        case KeyPress:
        case KeyRelease: lastOwnEvent = {true, event->xkey.x_root, event->xkey.y_root}; break;
        default: break;
    }
}

}  // namespace

bool PointerAtLastOwnEvent(int x_root, int y_root) {
    return lastOwnEvent.set && lastOwnEvent.x == x_root && lastOwnEvent.y == y_root;
}

void DispatchEvent(XEvent *event) {
    int type = event->type;
    if (type < 2 || type >= kEventTypes) {
        printf("Unknown event type %d\n", type);
        fflush(stdout);
        return;
    }
    WindowObj *e = FindWindowObj(event->xany.window);
    if (!e) return;
    NoteOwnPointer(e, event);
    e->eh[type](e->obj, event);
}
