#pragma once
// The face under the mouse in a rendered 3D window: rays through up to 81
// sample points inside the pick radius round the cursor, each keeping the
// nearest face it hits among the faces of every floor the window's scene
// shows. What remains is one ray per owning object, nearest the cursor
// first.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class Face;
class Render3DWindow;
class devTrans3;

struct FacePickRay {
    double screenX = 0.0;
    double screenY = 0.0;
    // Unit, in world space.
    Location3 direction;
    Location3 origin;
    double bestDistance = 1.7976931348623157e308;
    Face* hit = nullptr;
};

class FacePicker {
public:
    using FaceFilter = std::function<bool(const Face&)>;

    // Picks at the cursor (client pixels) with the radius of "Cad Snap
    // Dist"; faces the filter (when given) rejects are not picked.
    FacePicker(Render3DWindow& window, const Location2& cursor, const FaceFilter& filter = {});

    // The hit face of the first remaining ray; null when nothing was hit.
    Face* firstFace() const { return mRays.empty() ? nullptr : mRays.front().hit; }
    // The remaining rays: one per owner, nearest the cursor first.
    const std::vector<FacePickRay>& getRays() const { return mRays; }

    // The sample offsets from the cursor for a radius: a 9 x 9 grid from
    // 1 - r to r - 1, row by row, the points strictly inside the circle.
    static std::vector<Location2> sampleOffsets(int32_t radius);
    // The face a hit on the face reports: a picture face (kind 113) the
    // other face of its owner first in its model's order (itself without an
    // owner or another face), any other face itself.
    static Face* reportedFace(Face& face);
    // The winding test of a point against a polygon: every cross product of
    // consecutive offsets, times the sign, not negative (a point on an edge
    // is inside).
    static bool windsAround(const std::vector<Location2>& polygon, const Location2& point, double sign);

private:
    void sample(const devTrans3& view);
    void check(Face& face);
    void checkRay(FacePickRay& ray, Face& face) const;
    bool insideAlongRay(const Face& face, const FacePickRay& ray, double sign) const;
    bool keptByCrossSection(const Location3& hit) const;
    void finish();

    Render3DWindow* mWindow = nullptr;
    Location2 mCursor;
    int32_t mRadius = 0;
    // Left, right, top, bottom of the pick square.
    std::array<double, 4> mPickRect{};
    FaceFilter mFilter;
    devTrans3* mView = nullptr;
    // Minimum x, y, z then maximum x, y, z of the scene, widened by 0.01.
    std::array<float, 6> mSceneBounds{};
    double mNearDistance = 0.0;
    double mFarDistance = 0.0;
    int32_t mCrossSectionAxis = 6;
    double mCrossSectionPosition = 0.5;
    std::vector<FacePickRay> mRays;
};
