// Recognising a finished gesture and handing the chosen action to the executor; with the
// Default-fallback preference the Default plugin's actions follow the application's own.
#include "exec/plugin_match.h"

#include "core/recognise.h"
#include "core/state.h"
#include "exec/execute.h"
#include "store/stroke_choice.h"

QuorvatAction *PluginRecognise(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf,
                               Window mwin, Window kwin, int winx, int winy, int rootx, int rooty) {
    int tolerance = user ? user->tolerance : kToleranceMedium;
    QuorvatAction *action = ChooseStrokeAction(&pin, npts, xbuf, ybuf, tolerance, user);
    if (action) ExecuteAction(pin, action, mwin, kwin, winx, winy, rootx, rooty);
    return action;
}

int PluginMatch(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf, Window mwin, Window kwin,
                int winx, int winy, int rootx, int rooty) {
    return PluginRecognise(pin, npts, xbuf, ybuf, mwin, kwin, winx, winy, rootx, rooty) ? 1 : 0;
}
