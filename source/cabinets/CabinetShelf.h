#pragma once
// A shelf inside a face item of a cabinet (a door or an open item): its
// thickness, depth and the clear height below it, in model units.
#include <cstdint>

#include "model/Visitor.h"
#include "model/lobject.h"

class cabSectionSpec;

class CabinetShelf : public lobject {
public:
    static constexpr const char* kClassName = "CabinetShelf";
    static constexpr int16_t kType = 124;

    // Depth modes: the full interior depth, half of it, or the interior
    // depth less the shelf's depth (cut away at the front).
    static constexpr int32_t kFullDepth = 0;
    static constexpr int32_t kHalfDepth = 1;
    static constexpr int32_t kCutFront = 2;

    CabinetShelf() = default;
    CabinetShelf(double thickness, double depth, double spacing, int32_t depthMode)
        : mThickness(thickness), mDepth(depth), mSpacing(spacing), mDepthMode(depthMode)
    {
    }
    CabinetShelf(const CabinetShelf& other)
        : lobject(other), mThickness(other.mThickness), mDepth(other.mDepth), mSpacing(other.mSpacing),
          mReserved(other.mReserved), mDepthMode(other.mDepthMode)
    {
    }
    CabinetShelf& operator=(const CabinetShelf& other)
    {
        mThickness = other.mThickness;
        mDepth = other.mDepth;
        mSpacing = other.mSpacing;
        mReserved = other.mReserved;
        mDepthMode = other.mDepthMode;
        return *this;
    }
    ~CabinetShelf() override = default;

    VISITABLE_AS(CabinetShelf, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new CabinetShelf(*this); }
    // A heap copy.
    CabinetShelf* getPolyLine() const { return new CabinetShelf(*this); }

    // Thickness, depth, spacing (doubles), the reserved value and the depth
    // mode (int32) in every version, after the lobject part.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    double getThickness() const { return mThickness; }
    void setThickness(double thickness) { mThickness = thickness; }
    double getDepth() const { return mDepth; }
    void setDepth(double depth) { mDepth = depth; }
    double getSpacing() const { return mSpacing; }
    void setSpacing(double spacing) { mSpacing = spacing; }
    int32_t getReserved() const { return mReserved; }
    void setReserved(int32_t value) { mReserved = value; }
    int32_t getDepthMode() const { return mDepthMode; }
    void setDepthMode(int32_t mode) { mDepthMode = mode; }

    // How far the drawn shelf is cut back from the interior depth: half of
    // it, or the interior depth less the shelf's depth; 0 for the full depth
    // and for any amount that is not positive.
    double getDepthCut(double interiorDepth) const;

    bool operator==(const CabinetShelf& other) const
    {
        return mThickness == other.mThickness && mDepth == other.mDepth && mSpacing == other.mSpacing &&
               mReserved == other.mReserved && mDepthMode == other.mDepthMode;
    }

private:
    double mThickness = 0.0;
    double mDepth = 0.0;
    double mSpacing = 0.0;
    int32_t mReserved = 0;
    int32_t mDepthMode = kFullDepth;
};

// The standard shelf layout of an item: shelves of standard thickness at
// about the standard pitch, spread evenly over the item's height.
struct ShelfLayout {
    double thickness = 0.0;
    double spacing = 0.0;
    int32_t count = 0;
    double depth = 0.0;
};

namespace cabinet_shelves {
// The standard shelf thickness and pitch in model units (0.75 and 7.5 inches).
double standardThickness();
double standardPitch();
// The layout of an item; depth is the interior depth of its cabinet (0 when
// the item belongs to no cabinet).
ShelfLayout getStandardLayout(const cabSectionSpec& item);
// Fills the item's list with the standard shelves, then switches automatic
// shelves off and even spacing on.
void makeStandardShelves(cabSectionSpec& item);
// Drops the shelves from the first one whose thickness makes the running sum
// pass the item height, then gives the rest equal spacings.
void spreadEvenly(cabSectionSpec& item);
// The spacing spreadEvenly gives (after dropping what does not fit).
double getEvenSpacing(cabSectionSpec& item);
} // namespace cabinet_shelves
