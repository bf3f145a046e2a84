#pragma once
// The texture coordinates of one face: a planar projection chosen by the
// way the face faces. A face facing along a coordinate axis is projected
// straight onto the plane of the other two axes; any other face is first
// stood upright and turned to face along y, then projected onto the x-z
// plane. The texture angle turns the pattern within the face, the offsets
// shift it, and the ranges give the plan size of one repetition, so that
// coordinates count repetitions (the textures repeat) and faces in one plane
// continue each other's pattern.
#include <cstdint>

#include "foundation/transform3.h"

class Face;

class TextureTransform {
public:
    TextureTransform() = default;

    // The projection for the face's plane, turned by the angle (degrees)
    // and shifted by the offsets; a null face is reported and left unset.
    void setup(const Face* face, double angle, double offsetA, double offsetB);
    // The plan size of one repetition; a side below 1 stretches one
    // repetition over the face's extent instead.
    void setRanges(double width, double height);
    // The coordinates of vertex i of the face.
    double u(int32_t index) const;
    double v(int32_t index) const;
    // The coordinates of a free point, taken as a direction: the offsets do
    // not shift them.
    double uAt(double x, double y, double z) const;
    double vAt(double x, double y, double z) const;

    int16_t getUAxis() const { return mUAxis; }
    int16_t getVAxis() const { return mVAxis; }
    bool flipsU() const { return mFlipU != 0; }
    bool flipsV() const { return mFlipV != 0; }
    double getUMin() const { return mUMin; }
    double getUMax() const { return mUMax; }
    double getVMin() const { return mVMin; }
    double getVMax() const { return mVMax; }
    double getAngle() const { return mAngle; }
    const transform3& getTransform() const { return mTransform; }

private:
    double coordinate(int32_t index, int16_t axis, bool flip) const;
    double directionCoordinate(const Location3& p, int16_t axis, bool flip) const;
    double scaled(double c, double low, double high, const char* check) const;

    const Face* mFace = nullptr;
    int16_t mUseTransform = 0;
    transform3 mTransform;
    int16_t mUAxis = 0;
    int16_t mVAxis = 0;
    double mUMin = 0.0;
    double mUMax = 1.0;
    double mVMin = 0.0;
    double mVMax = 1.0;
    uint8_t mFlipU = 0;
    uint8_t mFlipV = 0;
    double mAngle = 0.0;
};
