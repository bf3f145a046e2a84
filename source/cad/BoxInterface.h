#pragma once
// The rectangle part of box-shaped CAD objects and polylines: a centre line
// (axis) with a width across it, a corner radius, five box flags and the fill
// settings, with its stream record. Only what polylines use is here so far.
#include <cstdint>

#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "model/CADObject.h"

class BoxInterface : public CADObject {
public:
    // Box flags 0 and 1: a loop pattern along the axis, the diagonals.
    static constexpr uint8_t kBoxLoopPattern = 0x01;
    static constexpr uint8_t kBoxDiagonals = 0x02;
    static constexpr uint8_t kBoxShowOutline = 0x10;

    // The fill settings as they are stored: pattern number, two further
    // values, colour, flag byte and a last value.
    struct FillFields {
        int16_t pattern = 0;
        int16_t value1 = 0;
        int16_t value2 = 0;
        byLayerColor colour;
        uint8_t flags = 0;
        int16_t value3 = 0;
    };

    VISITABLE_AS(BoxInterface, CADObject)

    const pvector& getBox() const override { return mAxis; }
    const pvector& getAxis() const { return mAxis; }
    double getWidth() const { return mWidth; }
    int16_t getFillStyleNumber() const { return mFill.pattern; }
    void setFillStyleNumber(int16_t pattern) { mFill.pattern = pattern; }
    uint8_t getBoxFlags() const { return mBoxFlags; }
    void setBoxFlags(uint8_t flags) { mBoxFlags = flags; }
    // Whether the box counts as filled: a fill pattern, a loop pattern or
    // diagonals; a click inside a filled box hits it.
    virtual bool isFilled() const
    {
        return mFill.pattern != 0 || (mBoxFlags & (kBoxLoopPattern | kBoxDiagonals)) != 0;
    }

    // The CAD part, then axis, width, corner radius, box flags and fill
    // (the layout of version 1413 and later).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

protected:
    BoxInterface() = default;
    BoxInterface(const BoxInterface&) = default;
    BoxInterface& operator=(const BoxInterface& other) = default;

    pvector mAxis;
    double mWidth = 1.0;
    double mCornerRadius = 0.0;
    uint8_t mBoxFlags = kBoxShowOutline;
    FillFields mFill;
};
