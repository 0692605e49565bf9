// Recognising a finished gesture and handing the chosen action to the executor; with the
// Default-fallback preference the Default plugin's actions follow the application's own.
#include "exec/plugin_match.h"

#include "core/recognise.h"
#include "core/state.h"
#include "exec/execute.h"
#include "store/stroke_choice.h"

QuorvatAction *PluginRecognise(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf,
                               const QuorvatTarget *target) {
    int tolerance = user ? user->tolerance : kToleranceMedium;
    QuorvatAction *action = ChooseStrokeAction(&pin, npts, xbuf, ybuf, tolerance, user);
    if (action) ExecuteAction(pin, action, target);
    return action;
}

int PluginMatch(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf,
                const QuorvatTarget *target) {
    return PluginRecognise(pin, npts, xbuf, ybuf, target) ? 1 : 0;
}
