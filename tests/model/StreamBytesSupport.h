#pragma once
// Helpers of the tests of stored forms: little-endian bytes built by hand
// (the shared builder), and a guard that keeps the legacy layer name preferences of one test from
// leaking into others.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/PrefMgr.h"
#include "common/ByteBuilder.h"

namespace stream_test {

using StreamBytes = testing_support::ByteBuilder;

// Sets "Legacy Prepend Layer Numbers" and "Legacy Reset Layer Names" for its
// lifetime.
class LegacyNamePrefsGuard {
public:
    LegacyNamePrefsGuard(bool prepend, bool reset)
        : mPrepend(getPrefMgr().getFlag(kPrefLegacyPrependLayerNumbers)),
          mReset(getPrefMgr().getFlag(kPrefLegacyResetLayerNames))
    {
        getPrefMgr().setFlag(kPrefLegacyPrependLayerNumbers, prepend);
        getPrefMgr().setFlag(kPrefLegacyResetLayerNames, reset);
    }
    ~LegacyNamePrefsGuard()
    {
        getPrefMgr().setFlag(kPrefLegacyPrependLayerNumbers, mPrepend);
        getPrefMgr().setFlag(kPrefLegacyResetLayerNames, mReset);
    }
    LegacyNamePrefsGuard(const LegacyNamePrefsGuard&) = delete;
    LegacyNamePrefsGuard& operator=(const LegacyNamePrefsGuard&) = delete;

private:
    bool mPrepend;
    bool mReset;
};

} // namespace stream_test
