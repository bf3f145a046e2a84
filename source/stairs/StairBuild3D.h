#pragma once
// One stair section's build into its floor's 3D model: the model, the
// section, the index its faces carry, and what one step's build hands to the
// next (the underside strip's last two points). A build of its own for each
// section, so that no two builds share those points.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class Face;
class FaceObject;
class plan3D;
class stairSection;

struct StairBuild3D {
    StairBuild3D(plan3D& m, stairSection& s, int32_t number);
    // A build of faces that another stair object (a landing) owns.
    StairBuild3D(plan3D& m, FaceObject& owner, int32_t number);

    plan3D& model;
    // The section whose steps are built; null for a landing's build.
    stairSection* section = nullptr;
    FaceObject* faceOwner = nullptr;
    int32_t objectNumber = -1;
    int32_t faceCount = 0;

    // A face over the points (at least three) with the part code; null for
    // fewer points.
    Face* addFace(const std::vector<Location3>& points, int32_t part);
    // A slab over the outline (counter-clockwise from above) from the top
    // down by the thickness; only its top face when the thickness is 0.
    void addSlab(const std::vector<Location2>& outline, double top, double thickness, int32_t part);
    // A vertical face over the segment between two heights; nothing when
    // the top is not above the bottom.
    void addUpright(const Location2& from, const Location2& to, double bottom, double top, int32_t part);
    // The underside between the sides under one step: side 0 under this
    // step's line and the next, then side 1 under the next and this one. A
    // strip whose ends lie within half an inch of the previous one's joins it.
    void addUndersideStrip(const std::array<Location3, 4>& corners, bool continues, int32_t stepIndex);

private:
    Location3 mKeptA{};
    Location3 mKeptB{};
    bool mHasKept = false;
};
