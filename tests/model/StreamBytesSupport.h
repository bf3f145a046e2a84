#pragma once
// Helpers of the tests of stored forms: little-endian bytes built by hand
// (the shared builder), and a guard that keeps the legacy layer name preferences of one test from
// leaking into others.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shell/PrefMgr.h"
#include "common/ByteBuilder.h"
#include "common/StateGuards.h"

namespace stream_test {

using StreamBytes = testing_support::ByteBuilder;

// Sets "Legacy Prepend Layer Numbers" and "Legacy Reset Layer Names" for its
// lifetime.
class LegacyNamePrefsGuard {
public:
    LegacyNamePrefsGuard(bool prepend, bool reset)
        : mPrepend(kPrefLegacyPrependLayerNumbers, prepend), mReset(kPrefLegacyResetLayerNames, reset)
    {
    }

private:
    testing_support::FlagPreferenceGuard mPrepend;
    testing_support::FlagPreferenceGuard mReset;
};

} // namespace stream_test
