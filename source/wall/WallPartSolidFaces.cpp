// The faces of a wall part's layers in the floor's 3D model: each layer is
// the prism between its two boundary lines, from the part's bottom to its
// top, cut at the wall's ends where the joins clipped its lines.
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/Location3.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

namespace {

// The two ends of one boundary line of a layer, start first; the clipped
// line of the join code when it is current, else the boundary's offset line
// between the wall's ends.
std::array<Location2, 2> partBoundaryEnds(const WallPart& part, const Wall& wall, int32_t boundary)
{
    const pvector& line = wall.getReferenceLine();
    const double offset = part.getLayerBoundaryOffset(boundary);
    std::array<Location2, 2> ends = {line.pointAtOffset(0.0, STARTV, offset, true),
                                     line.pointAtOffset(line.getLength(), STARTV, offset, true)};
    const auto& lists = part.getLineLists();
    if (part.areLinesValid() && boundary >= 0 && size_t(boundary) < lists.size() && !lists[size_t(boundary)].empty()) {
        const auto& records = lists[size_t(boundary)];
        Location2 first = records.front().points[0];
        Location2 last = records.back().points[1];
        // The records run along the wall; order their ends from its start.
        if (line.distanceAlong(STARTV, first) > line.distanceAlong(STARTV, last)) {
            std::swap(first, last);
        }
        ends = {first, last};
    }
    return ends;
}

// The height of a part's top (or bottom) at a point of the wall, on a side.
double partHeightAt(const Wall& wall, int partCode, bool top, const Location2& point, int32_t side)
{
    bool failed = false;
    switch (partCode) {
    case 3:
        return top ? wall.getHeightAt(point, 2, side, failed) : wall.getHeightAt(point, 16, side, failed);
    case 2:
        return top ? wall.getHeightAt(point, 5, side, failed) : wall.getHeightAt(point, 2, side, failed);
    case 1:
        return top ? wall.getHeightAt(point, 1, side, failed) : wall.getHeightAt(point, 5, side, failed);
    default:
        return top ? wall.getHeightAt(point, 1, side, failed) : wall.getHeightAt(point, 2, side, failed);
    }
}

// Adds one face over the points, turned so that its normal points the way
// given; null when the model refused it.
using Direction = std::array<double, 3>;

Face* addTurnedFace(plan3D& model, const std::vector<Location3>& points, const Direction& outward, Wall& wall,
                    int kind, bool side)
{
    Face* face = model.addPolygonFace(points.data(), nullptr, static_cast<int32_t>(points.size()), false,
                                      wall.getPlanIndex(), kind, 0, &wall, false);
    if (face == nullptr) {
        return nullptr;
    }
    const Vector3 normal = face->computeNormal();
    if (normal.dx * outward[0] + normal.dy * outward[1] + normal.dz * outward[2] < 0.0) {
        face->reverse();
        face->updateBounds();
    }
    face->mSide = side;
    return face;
}

} // namespace

int32_t WallPart::layerCount() const
{
    // Without a wall type the part is one layer between its two surfaces.
    const auto records = static_cast<int32_t>(mLayerSolids.size());
    return mWallTypeIndex == 0 ? std::min(records, 1) : records;
}

void WallPart::refreshSolids()
{
    syncLayerSolids();
    if (mOwner == nullptr || !needsSolid()) {
        return;
    }
    const int32_t count = layerCount();
    for (int32_t i = 0; i < count; ++i) {
        const auto inner = partBoundaryEnds(*this, *mOwner, i);
        const auto outer = partBoundaryEnds(*this, *mOwner, i == count - 1 ? kOutermost : i + 1);
        mLayerSolids[size_t(i)].setProfile({inner[0], inner[1], outer[1], outer[0]});
    }
}

void WallPart::addSolidFaces(plan3D& model)
{
    if (mOwner == nullptr || !needsSolid() || mOwner->isCurved()) {
        return;
    }
    Wall& wall = *mOwner;
    refreshSolids();
    buildSolids();
    const int kind = getFaceKind();
    const int partCode = getPartCode();
    const int32_t count = layerCount();
    const Vector2& along = wall.getReferenceLine().getVector();
    // Toward side 1: the right normal of the wall's line.
    const Direction right{along.dy, -along.dx, 0.0};
    const Direction left{-along.dy, along.dx, 0.0};
    const Direction forward{along.dx, along.dy, 0.0};
    const Direction backward{-along.dx, -along.dy, 0.0};
    for (int32_t i = 0; i < count; ++i) {
        const std::vector<Location2>& profile = mLayerSolids[size_t(i)].getProfile();
        if (profile.size() != 4) {
            continue;
        }
        // Corners: 0 and 1 on the side-0 boundary (start, end), 2 and 3 on
        // the side-1 boundary (end, start).
        std::array<double, 4> bottom{};
        std::array<double, 4> top{};
        for (size_t k = 0; k < 4; ++k) {
            const int32_t side = k < 2 ? 0 : 1;
            bottom[k] = partHeightAt(wall, partCode, false, profile[k], side);
            top[k] = partHeightAt(wall, partCode, true, profile[k], side);
        }
        auto low = [&](size_t k) { return Location3(profile[k], bottom[k]); };
        auto high = [&](size_t k) { return Location3(profile[k], top[k]); };
        // The side flag of a face names the room list it looks into: set on
        // the left surface, clear on the right one.
        if (i == 0) {
            addTurnedFace(model, {low(0), low(1), high(1), high(0)}, left, wall, kind, true);
        }
        if (i == count - 1) {
            addTurnedFace(model, {low(3), low(2), high(2), high(3)}, right, wall, kind, false);
        }
        addTurnedFace(model, {high(0), high(1), high(2), high(3)}, Direction{0.0, 0.0, 1.0}, wall, kind,
                      false);
        addTurnedFace(model, {low(0), low(1), low(2), low(3)}, Direction{0.0, 0.0, -1.0}, wall, kind,
                      false);
        addTurnedFace(model, {low(0), low(3), high(3), high(0)}, backward, wall, kind, false);
        addTurnedFace(model, {low(1), low(2), high(2), high(1)}, forward, wall, kind, false);
    }
}
