// Recognising a finished gesture and handing the chosen action to the executor.
#include "exec/plugin_match.h"

#include "core/match.h"
#include "core/signature.h"
#include "exec/execute.h"

int PluginMatch(QuorvatPlugin *pin, int npts, const int16_t *xbuf, const int16_t *ybuf, Window mwin, Window kwin,
                int winx, int winy, int rootx, int rooty) {
    XChar drawn[kSignatureSize];
    StrokeSignature(drawn, npts, xbuf, ybuf);
    QuorvatAction *action = FirstMatchingAction(pin, drawn);
    if (!action) return 0;
    ExecuteAction(pin, action, mwin, kwin, winx, winy, rootx, rooty);
    return 1;
}
