// The symbol editor's drawing on the private Xvfb: a chooser repaint with every visible icon
// dense (16 by 1024 points) over a full library, the bitmap canvas with every cell set, and one
// step of a dragged point (the vector picture with its marks drawn on the canvas's pixmap and
// copied). Each waits for the server.   scripts/bench, or: build/bench/symbol_editor_bench
#include "support/xserver.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include "core/state.h"
#include "runtime/base_display.h"
#include "ui/symbol/canvas.h"
#include "ui/symbol/symbol_display.h"
#include "ui/symbol/symbol_editor.h"

namespace {

SymbolDisplay *display = nullptr;
SymbolEditor *editor = nullptr;
SymWindow *canvas = nullptr;

void Setup() {
    if (display) return;
    InitQuorvatDisplayForTest();
    allSymbols = new QuorvatSymbolList{};
    for (int i = 0; i < kMaxDisplaySymbols; ++i) {
        auto *sym = new QuorvatSymbol{};
        snprintf(sym->name, sizeof sym->name, "Symbol number %d", i);
        for (uint32_t &row : sym->icon) row = 0xffffffffu;
        allSymbols = new QuorvatSymbolList{nullptr, sym, allSymbols};
    }
    Window top = XCreateSimpleWindow(dpy, root, 0, 0, 600, 600, 0, black.pixel, lgrey.pixel);
    display = MakeSymbolDisplay(top, 0, 0);
    editor = new SymbolEditor{};
    canvas = MakeSymWindow(top);
    canvas->sym = &editor->sym;
    canvas->owner = editor;
    for (uint32_t &row : editor->sym.icon) row = 0xffffffffu;
    editor->sym.npoints = 3;
    uint16_t xs[] = {0, 16, 136, 264}, ys[] = {0, 16, 200, 16};
    for (int i = 1; i <= 3; ++i) editor->sym.x[i] = xs[i], editor->sym.y[i] = ys[i];
    XMapWindow(dpy, display->window);
    XMapWindow(dpy, canvas->window);
    XMapRaised(dpy, top);
    XSync(dpy, False);
}

void BM_ChooserRepaintDenseIcons(benchmark::State &state) {
    Setup();
    for (auto _ : state) {
        DrawSymbolDisplay(display, nullptr);
        XSync(dpy, False);
    }
}

void BM_CanvasBitmapRepaintAllCellsSet(benchmark::State &state) {
    Setup();
    editor->state = SymBitmap;
    for (auto _ : state) {
        DrawSymAsBitmap(canvas);
        XSync(dpy, False);
    }
}

void BM_CanvasDragStep(benchmark::State &state) {
    Setup();
    editor->state = SymDragging;
    canvas->onpt = 2;
    DrawSymAsVector(canvas);
    XEvent e{};
    e.type = MotionNotify;
    e.xmotion.window = canvas->window;
    int k = 0;
    for (auto _ : state) {
        e.xmotion.x = 60 + (k++ % 160);
        e.xmotion.y = 120;
        SymWindowMotionNotify(canvas, &e);
        XSync(dpy, False);
    }
}

}  // namespace

BENCHMARK(BM_ChooserRepaintDenseIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasBitmapRepaintAllCellsSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasDragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
