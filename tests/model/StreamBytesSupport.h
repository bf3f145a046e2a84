#pragma once
// Helpers of the tests of stored forms: little-endian bytes built by hand,
// and a guard that keeps the legacy layer name preferences of one test from
// leaking into others.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/PrefMgr.h"

namespace stream_test {

struct StreamBytes {
    std::vector<uint8_t> data;

    StreamBytes& u8(int value)
    {
        data.push_back(uint8_t(value));
        return *this;
    }
    StreamBytes& u16(int value) { return u8(value & 0xFF).u8((value >> 8) & 0xFF); }
    StreamBytes& i32(int64_t value)
    {
        const auto bits = uint32_t(value);
        for (int i = 0; i < 4; ++i) {
            u8(int((bits >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    StreamBytes& f64(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            u8(int((bits >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    // Length, bytes and a zero byte.
    StreamBytes& str(const std::string& text)
    {
        i32(int64_t(text.size()));
        for (const char c : text) {
            u8(static_cast<unsigned char>(c));
        }
        return u8(0);
    }
};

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
