// The preferences record and its defaults. Reading and writing options/default.user come next.
#include "store/options_file.h"

#include "core/strutil.h"

void DefaultUserOptions(QuorvatUserOptions *opts) {
    opts->button = 3;
    opts->sensitivity = 4;
    opts->tolerance = 3;
    opts->splash = 1;
    opts->showactions = 1;
    FieldCopy(opts->urlcmd, "netscape %s");
    FieldCopy(opts->sndcmd, "play %s");
}

QuorvatUserOptions *GetUserOptions() {
    QuorvatUserOptions *opts = new QuorvatUserOptions{};
    DefaultUserOptions(opts);
    return opts;
}
