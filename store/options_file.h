// The preferences file options/default.user: 13-byte header "QuorvatOption" and the 292-byte record.
#pragma once

#include "core/records.h"

// Fills the fields that have defaults; the reserved fields stay as they were.
void DefaultUserOptions(QuorvatUserOptions *opts);
// The record for `user`: read from options/default.user, else a new record with the defaults.
QuorvatUserOptions *GetUserOptions();
