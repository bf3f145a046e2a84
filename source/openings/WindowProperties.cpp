// A window's sizes taken from the plan's default window, and its generic
// properties: numbered settings read, set and compared by the tools.
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/GenProp.h"
#include "openings/nwindow.h"
#include "shape/moldingObject.h"

namespace {

// The window's own properties follow the 37 of every opening.
constexpr int32_t kFirstWindowProperty = 37;
constexpr int32_t kLastWindowProperty = 75;

// Properties 60 to 65 are the mouldings of the six trim slots.
constexpr int32_t kFirstMouldingProperty = 60;

// The frame size each of properties 54 to 59 shows.
constexpr std::array<int, 6> kFramePropertySizes{4, 6, 5, 7, 8, 9};

// The properties that are one bit (or a pair of bits set together) of a
// flag word of the window: its treatments, its window flags or its
// opening option byte.
enum class WindowFlagWord { kTreatments, kWindowFlags, kOptions };
struct WindowBitProperty {
    int32_t index;
    WindowFlagWord word;
    uint32_t bits;
};
constexpr std::array<WindowBitProperty, 8> kWindowBitProperties{{
    {39, WindowFlagWord::kTreatments, 0x80},
    {40, WindowFlagWord::kTreatments, 0x40},
    {41, WindowFlagWord::kWindowFlags, 0x100},
    {42, WindowFlagWord::kWindowFlags, 0x200},
    {43, WindowFlagWord::kOptions, 0x1},
    {44, WindowFlagWord::kOptions, 0x20},
    {52, WindowFlagWord::kTreatments, 0x3},
    {53, WindowFlagWord::kTreatments, 0x10},
}};

const WindowBitProperty* windowBitProperty(int32_t index)
{
    for (const WindowBitProperty& property : kWindowBitProperties) {
        if (property.index == index) {
            return &property;
        }
    }
    return nullptr;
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
    // The same slot the setters write, read without changing it.
    return const_cast<nwindow*>(this)->sashSizeSlot(index);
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
    if (index >= kFirstMouldingProperty && index < kFirstMouldingProperty + kMoldingSlotCount) {
        // The moulding itself, a copy of it, or no object for an empty slot.
        const moldingObject* molding = getMolding(index - kFirstMouldingProperty);
        value.setLObject(molding != nullptr ? std::unique_ptr<lobject>(molding->clone()) : nullptr);
        return;
    }
    if (const WindowBitProperty* flag = windowBitProperty(index)) {
        const uint32_t word = flag->word == WindowFlagWord::kTreatments    ? mTreatmentFlags
                              : flag->word == WindowFlagWord::kWindowFlags ? mWindowFlags
                                                                           : getThirdOptions();
        value.setLong((word & flag->bits) != 0 ? 1 : 0);
        return;
    }
    switch (index) {
    case 37:
        value.setLong(getWindowType());
        break;
    case 38:
        value.setLong(mMovableSashSize);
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
    if (index >= kFirstMouldingProperty && index < kFirstMouldingProperty + kMoldingSlotCount) {
        // An object value that holds no moulding empties the slot; a value
        // of another kind changes nothing.
        if (value.getType() == gpLOBJECT) {
            setMolding(index - kFirstMouldingProperty, dynamic_cast<const moldingObject*>(value.getLObject()));
        }
        return;
    }
    if (value.getType() != gpLONG) {
        return;
    }
    const int32_t number = value.getLong();
    if (const WindowBitProperty* flag = windowBitProperty(index)) {
        const auto apply = [&](uint32_t word) { return number != 0 ? (word | flag->bits) : (word & ~flag->bits); };
        if (flag->word == WindowFlagWord::kTreatments) {
            mTreatmentFlags = apply(mTreatmentFlags);
        } else if (flag->word == WindowFlagWord::kWindowFlags) {
            mWindowFlags = apply(mWindowFlags);
        } else {
            setThirdOptions(static_cast<uint8_t>(apply(getThirdOptions())));
        }
        return;
    }
    const nwindow* fallback = getDefaultWindow();
    switch (index) {
    case 37:
        mWindowType = static_cast<uint8_t>(number);
        break;
    case 38:
        mMovableSashSize = static_cast<int16_t>(number);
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

void nwindow::copyFullMateSettings(opening& mate) const
{
    auto* other = dynamic_cast<nwindow*>(&mate);
    if (other == nullptr) {
        return;
    }
    other->mWindowType = mWindowType;
    other->mSashDepth = mSashDepth;
    other->mSashSideWidth = mSashSideWidth;
    other->mSashBottomWidth = mSashBottomWidth;
    other->mSashTopWidth = mSashTopWidth;
    other->mSashMiddleWidth = mSashMiddleWidth;
    other->mMovableSashSize = mMovableSashSize;
    other->mLitePattern = mLitePattern;
    other->mLiteSettings = mLiteSettings;
    other->mAuxSetting = mAuxSetting;
    other->setRayFlag(getRayFlag());
}
