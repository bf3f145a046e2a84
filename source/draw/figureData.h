#pragma once
// The paths along which a context lays a dash pattern (a straight line or a
// circular arc), and the pieces of a laid-out pattern.
#include <cstdint>
#include <string>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans.h"

class lineStyle;

// One piece of a laid-out pattern: distances along the path (x) while the
// pattern is laid, device points once mapped.
struct dashSegment {
    // Empty: no text, no style of its own (the default style), flags -1.
    dashSegment();
    // Of element index (modulo the element count) of the style.
    dashSegment(const Location2& from, const Location2& to, const lineStyle& style, size_t element,
                const std::string& text, double length, double scale);

    Location2 start;
    Location2 end;
    std::string text;
    double textHeight = 0.0;
    double length = 0.0;
    double scale = 0.0;
    const lineStyle* style = nullptr;
    int32_t flags = -1;

    Location2 getStartPixel() const;
    // Both ends round to one pixel.
    bool isDegenerate() const;
};

class figureData {
public:
    figureData(const Location2& start, const Location2& end, const Location2& centre, const Location2& offset,
               const Vector2& startDirection, const Vector2& endDirection, double radius, bool counterClockwise,
               bool finalFlag);
    virtual ~figureData() = default;

    virtual Location2 pointAt(double distance) const;
    virtual double getLength() const;
    const Location2& getStart() const { return mStart; }
    const Location2& getEnd() const { return mEnd; }
    bool isFlagClear() const { return !mFinalFlag; }
    bool isCounterClockwise() const { return mCounterClockwise; }
    void setTransform(const devTrans& transform);
    double toPlanLength(double x) const;
    Location2 toDevicePoint(const Location2& point) const;
    double toDeviceLength(double x) const;
    virtual double lengthToDegrees(double) const { return 0.0; }
    virtual double degreesToLength(double) const { return 0.0; }

protected:
    devTrans mTransform;
    bool mHasTransform = false;
    Location2 mStart;
    Location2 mEnd;
    Location2 mCentre;
    Location2 mOffset;
    Vector2 mStartDirection;
    Vector2 mEndDirection;
    double mRadius = 0.0;
    bool mCounterClockwise = true;
    bool mFinalFlag = true;
};

class figureDataArc : public figureData {
public:
    using figureData::figureData;

    Location2 pointAt(double distance) const override;
    double getLength() const override;
    double lengthToDegrees(double x) const override;
    double degreesToLength(double degrees) const override;
};
