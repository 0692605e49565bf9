// The preferences as NAME=VALUE words, for quorvat-tool options and quorvat-session: the seven
// preferences of the dialog and the behaviour flags, each flag 0 or 1.
#pragma once

#include <string>

#include "core/records.h"

// One "NAME=VALUE" line per preference, in a fixed order.
std::string OptionsAsLines(const QuorvatUserOptions *opts);
// Applies one "NAME=VALUE" word; false with `error` set (and `opts` unchanged) when the name is
// unknown or the value does not fit it.
bool SetOptionWord(QuorvatUserOptions *opts, const std::string &word, std::string *error);
// The range of the numeric preference `name` (button, sensitivity, tolerance, splash,
// showactions), the one `options` and import hold it to; false for any other name.
bool PreferenceRange(const std::string &name, long *lo, long *hi);
