#pragma once
// The stack of pens of a window context: layer selections and single-colour
// scopes push a pen when they change the drawing attributes and pop it when
// they end. One entry may switch the context into NOT-XOR drawing for
// everything above it.
#include <array>
#include <cstdint>

#include "host/DrawDevice.h"

class drawingContext;
class rgbColor;

class PenStack {
public:
    static constexpr int maxPenIndex = 200;
    static constexpr uint16_t kNoXorLevel = 32766;

    PenStack() = default;
    ~PenStack();
    PenStack(const PenStack&) = delete;
    PenStack& operator=(const PenStack&) = delete;

    void push(drawingContext& context, uint16_t style, const rgbColor& colour, uint16_t weight, bool xorMode);
    void reselect(drawingContext& context);
    void pop(drawingContext& context);

    uint16_t depth() const { return mDepth; }
    uint16_t xorLevel() const { return mXorLevel; }
    host::DeviceColor entryColor(int index) const { return mColors[size_t(index)]; }
    int16_t entryWidth(int index) const { return mWidths[size_t(index)]; }

private:
    // Pops the device part of the entry at index: the previous object back,
    // the pen deleted.
    void releaseEntry(drawingContext& context, int index);

    uint16_t mDepth = 0;
    std::array<host::DeviceObject*, maxPenIndex> mPrevious{};
    std::array<host::Pen*, maxPenIndex> mPens{};
    std::array<uint16_t, maxPenIndex> mStyles{};
    std::array<host::DeviceColor, maxPenIndex> mColors{};
    std::array<int16_t, maxPenIndex> mWidths{};
    uint16_t mXorLevel = kNoXorLevel;
    host::RasterOp mSavedRop = host::RasterOp::CopyPen;
    // Entries pushed inside an XOR entry and popped while it stands keep
    // their pens selected until the XOR entry goes.
    int mDeferredTop = -1;
};
