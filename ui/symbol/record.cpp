// Record from the screen: one flag armed by the menu and taken by the next stroke.
#include "ui/symbol/record.h"

#include <vector>

#include "core/simplify.h"
#include "ui/symbol/canvas.h"
#include "ui/symbol/symbol_editor.h"

namespace {

constexpr double kCanvasLow = 16, kCanvasHigh = 264;  // the snapped square of the canvas
bool pending = false;

}  // namespace

void StartSymbolRecording() { pending = true; }

int SymbolRecordingPending() { return pending ? 1 : 0; }

int RecordStroke(int npts, const int16_t *xs, const int16_t *ys) {
    if (!pending || !sed) return 0;
    pending = false;
    std::vector<PathPoint> path;
    for (int i = 0; i < npts; ++i) path.push_back({double(xs[i]), double(ys[i])});
    QuorvatSymbol sym{};
    SetFreehandVector(&sym, FitPath(path, kCanvasLow, kCanvasHigh));
    SymInit(sed, &sym);
    return 1;
}
