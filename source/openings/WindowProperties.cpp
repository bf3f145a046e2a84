// A window's sizes taken from the plan's default window, and its generic
// properties: numbered settings read, set and compared by the tools.
#include <array>
#include <cstdint>

#include "foundation/GenProp.h"
#include "openings/nwindow.h"

namespace {

// The window's own properties follow the 37 of every opening.
constexpr int32_t kFirstWindowProperty = 37;
constexpr int32_t kLastWindowProperty = 75;

// The frame size each of properties 54 to 59 shows.
constexpr std::array<int, 6> kFramePropertySizes{4, 6, 5, 7, 8, 9};

bool bitOf(uint32_t word, uint32_t bit)
{
    return (word & bit) != 0;
}

uint32_t withBit(uint32_t word, uint32_t bit, bool on)
{
    return on ? (word | bit) : (word & ~bit);
}

} // namespace

const nwindow* nwindow::getDefaultWindow() const
{
    const auto* fallback = dynamic_cast<const nwindow*>(getDefaultOpening());
    return fallback != this ? fallback : nullptr;
}

uint8_t nwindow::getWindowType() const
{
    if (mWindowType != 0) {
        return mWindowType;
    }
    const nwindow* fallback = getDefaultWindow();
    return fallback != nullptr ? fallback->mWindowType : mWindowType;
}

int16_t nwindow::sashSizeOf(int index) const
{
    switch (index) {
    case 0:
        return mSashDepth;
    case 1:
        return mSashSideWidth;
    case 2:
        return mSashBottomWidth;
    case 3:
        return mSashTopWidth;
    default:
        return mSashMiddleWidth;
    }
}

int16_t& nwindow::sashSizeSlot(int index)
{
    switch (index) {
    case 0:
        return mSashDepth;
    case 1:
        return mSashSideWidth;
    case 2:
        return mSashBottomWidth;
    case 3:
        return mSashTopWidth;
    default:
        return mSashMiddleWidth;
    }
}

int16_t nwindow::getResolvedSashSize(int index) const
{
    const nwindow* fallback = getDefaultWindow();
    const auto resolved = [&](int n) {
        const int16_t own = sashSizeOf(n);
        return own == kSizeFromDefault && fallback != nullptr ? fallback->sashSizeOf(n) : own;
    };
    const int16_t value = resolved(index);
    // Widths of the bottom, top and middle that are none are the side's.
    if (index >= 2 && value <= 0) {
        return resolved(1);
    }
    return value;
}

int16_t nwindow::getResolvedFrameSize(int index) const
{
    const int16_t own = getFrameSize(index);
    const nwindow* fallback = getDefaultWindow();
    return own == kSizeFromDefault && fallback != nullptr ? fallback->getFrameSize(index) : own;
}

void nwindow::getGenericPropertyValue(int32_t index, GenProp& value) const
{
    if (index < kFirstWindowProperty || index > kLastWindowProperty) {
        opening::getGenericPropertyValue(index, value);
        return;
    }
    value = GenProp();
    switch (index) {
    case 37:
        value.setLong(getWindowType());
        break;
    case 38:
        value.setLong(mMovableSashSize);
        break;
    case 39:
        value.setLong(bitOf(mTreatmentFlags, 0x80) ? 1 : 0);
        break;
    case 40:
        value.setLong(bitOf(mTreatmentFlags, 0x40) ? 1 : 0);
        break;
    case 41:
        value.setLong(bitOf(mWindowFlags, 0x100) ? 1 : 0);
        break;
    case 42:
        value.setLong(bitOf(mWindowFlags, 0x200) ? 1 : 0);
        break;
    case 43:
        value.setLong(getThirdOptions() & 0x1);
        break;
    case 44:
        value.setLong((getThirdOptions() >> 5) & 0x1);
        break;
    case 45:
    case 46:
    case 47:
    case 48:
    case 49:
        value.setLong(getResolvedSashSize(index - 45));
        break;
    case 51:
        value.setLong(mShutterMaterial);
        break;
    case 52:
        value.setLong((mTreatmentFlags & 0x3) != 0 ? 1 : 0);
        break;
    case 53:
        value.setLong(bitOf(mTreatmentFlags, 0x10) ? 1 : 0);
        break;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
        value.setLong(getResolvedFrameSize(kFramePropertySizes[static_cast<size_t>(index - 54)]));
        break;
    case 66:
        value.setLong(getKindValue());
        break;
    case 72:
    case 73:
    case 74:
    case 75:
        value.setLong(mTreatmentPositions[static_cast<size_t>(index - 71)]);
        break;
    default:
        // Materials with their exterior pair, mouldings and window symbols
        // are properties of kinds of their own.
        break;
    }
}

void nwindow::setGenericPropertyValue(int32_t index, const GenProp& value)
{
    if (index < kFirstWindowProperty || index > kLastWindowProperty) {
        opening::setGenericPropertyValue(index, value);
        return;
    }
    if (value.getType() != gpLONG) {
        return;
    }
    const int32_t number = value.getLong();
    const bool on = number != 0;
    const nwindow* fallback = getDefaultWindow();
    switch (index) {
    case 37:
        mWindowType = static_cast<uint8_t>(number);
        break;
    case 38:
        mMovableSashSize = static_cast<int16_t>(number);
        break;
    case 39:
        mTreatmentFlags = withBit(mTreatmentFlags, 0x80, on);
        break;
    case 40:
        mTreatmentFlags = withBit(mTreatmentFlags, 0x40, on);
        break;
    case 41:
        mWindowFlags = withBit(mWindowFlags, 0x100, on);
        break;
    case 42:
        mWindowFlags = withBit(mWindowFlags, 0x200, on);
        break;
    case 43:
        setThirdOptions(static_cast<uint8_t>(withBit(getThirdOptions(), 0x1, on)));
        break;
    case 44:
        setThirdOptions(static_cast<uint8_t>(withBit(getThirdOptions(), 0x20, on)));
        break;
    case 45:
    case 46:
    case 47:
    case 48:
    case 49: {
        const int slot = index - 45;
        auto stored = static_cast<int16_t>(number);
        // A top or middle width equal to the side width follows the side.
        if (slot >= 3 && stored == getResolvedSashSize(1)) {
            stored = 0;
        } else if (fallback != nullptr && stored == fallback->sashSizeOf(slot)) {
            // Equal to the default window's: follows the default window.
            stored = kSizeFromDefault;
        }
        sashSizeSlot(slot) = stored;
        break;
    }
    case 51:
        mShutterMaterial = static_cast<int16_t>(number);
        break;
    case 52:
        mTreatmentFlags = withBit(mTreatmentFlags, 0x3, on);
        break;
    case 53:
        mTreatmentFlags = withBit(mTreatmentFlags, 0x10, on);
        break;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
        setFrameSize(kFramePropertySizes[static_cast<size_t>(index - 54)], static_cast<int16_t>(number));
        break;
    case 66:
        setKindValue(static_cast<uint8_t>(number));
        break;
    case 72:
    case 73:
    case 74:
    case 75:
        mTreatmentPositions[static_cast<size_t>(index - 71)] = static_cast<int16_t>(number);
        break;
    default:
        break;
    }
}
