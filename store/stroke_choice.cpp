// Choosing a stroke's action across the application's plugin and the Default fallback.
#include "store/stroke_choice.h"

#include "core/recognise.h"
#include "core/state.h"
#include "store/options_file.h"
#include "store/plugin_file.h"

QuorvatAction *ChooseStrokeAction(QuorvatPlugin **pin, int npts, const int16_t *xs, const int16_t *ys,
                                  int32_t tolerance, const QuorvatUserOptions *opts) {
    QuorvatAction *action = RecogniseStroke(*pin, npts, xs, ys, tolerance);
    if (!action && *pin && *pin != DefaultPlugin && HasBehaviour(opts, BehaveDefaultFallback)) {
        // Its actions are read at first use, like any plugin's.
        if (QuorvatPluginList *node = FindPluginNode(defaultPluginClassname)) EnsurePluginLoaded(node);
        if (DefaultPlugin) action = RecogniseStroke(*pin = DefaultPlugin, npts, xs, ys, tolerance);
    }
    return action;
}
