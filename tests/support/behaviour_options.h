// The options file for end-to-end tests of the behaviour preferences, written with the store code
// into QuorvatPath's options/:
//
//   WriteBehaviourOptions(BehaveXTest | BehaveLockKeys)   the defaults, the splash off, and
//                                                         exactly these flags on
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "store/options_file.h"

inline void WriteBehaviourOptions(int32_t flags) {
    QuorvatUserOptions opts{};
    DefaultUserOptions(&opts);
    opts.splash = 0;
    for (int32_t f = 1; f <= BehaveGuide; f <<= 1) SetBehaviour(&opts, f, (flags & f) != 0);
    ASSERT_TRUE(SaveUserOptions(&opts, kUserOptionsFileName)) << "writing the options";
}
