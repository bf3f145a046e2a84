// A foundation pier or pad along a wall, drawn in plan as a circle or a
// square about its centre and built in 3D as an 18-sided post or a box.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "draw/drawingContext.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/pierO.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

// The corners of a round pier's post.
constexpr int kPierPostSides = 18;
// The room floor kind of a wall's heights.
constexpr int32_t kPierFloorHeightKind = 2;

// The pier's centre: on the wall line at its place, moved across by its
// depth offset (toward the wall's left).
Location2 pierCentre(const opening& pier, const Wall& wall)
{
    const Location2 onLine = wall.getPointAlong(pier.getPositionAlong());
    const Vector2 left = wall.getLeftNormalAt(onLine);
    const double offset = pier.getDepthOffset() * gFineIncrement;
    return Location2(onLine.x + left.dx * offset, onLine.y + left.dy * offset);
}

} // namespace

void pierO::drawObject(drawingContext& context)
{
    Wall* wall = getWall();
    if (wall == nullptr || wall->isNoDraw() || !context.isLayerDisplayed(getEffectiveLayerId())) {
        return;
    }
    const Location2 centre = pierCentre(*this, *wall);
    const double r = getWidth() / 2.0;
    const drawingContext::layerSelector layer(context, getEffectiveLayerId());
    if (mPierKind == kRoundPier || mPierKind == kRoundInPlanOnly) {
        circleRecord circle;
        circle.centre = centre;
        circle.radius = r;
        context.drawCircle(circle);
        return;
    }
    if (mPierKind != kSquarePad && mPierKind != kSquareInPlanOnly) {
        return;
    }
    const Vector2 along = wall->getTangentAt(wall->getPointAlong(getPositionAlong()));
    const std::array<Location2, 4> corners{
        Location2(centre.x + (along.dx - along.dy) * r, centre.y + (along.dy + along.dx) * r),
        Location2(centre.x + (-along.dx - along.dy) * r, centre.y + (-along.dy + along.dx) * r),
        Location2(centre.x + (-along.dx + along.dy) * r, centre.y + (-along.dy - along.dx) * r),
        Location2(centre.x + (along.dx + along.dy) * r, centre.y + (along.dy - along.dx) * r)};
    for (size_t i = 0; i < corners.size(); ++i) {
        context.drawLine(corners[i], corners[(i + 1) % corners.size()]);
    }
}

void pierO::buildKindFaces(plan3D& model)
{
    Wall* wall = getWall();
    if (wall == nullptr || (mPierKind != kRoundPier && mPierKind != kSquarePad)) {
        return;
    }
    const Location2 centre = pierCentre(*this, *wall);
    bool failed = false;
    const double base = wall->getHeightAt(centre, kPierFloorHeightKind, 0, failed);
    const double top = base + getTopHeight() * gFineIncrement;
    const double bottom = base + getBottomHeight() * gFineIncrement;
    if (!(top > bottom)) {
        return;
    }
    const double r = getWidth() / 2.0;
    const Vector2 along = wall->getTangentAt(wall->getPointAlong(getPositionAlong()));
    const double start = std::atan2(along.dy, along.dx);
    // The post's corners round its centre, starting along the wall: 18 of
    // them 20 degrees apart, or the pad's four a quarter turn apart (its
    // sides along and across the wall).
    const int sides = mPierKind == kRoundPier ? kPierPostSides : 4;
    const double step = 2.0 * std::numbers::pi / sides;
    const double reach = mPierKind == kRoundPier ? r : r * std::numbers::sqrt2;
    const double first = mPierKind == kRoundPier ? start : start + std::numbers::pi / 4.0;
    std::vector<Location2> corners;
    for (int i = 0; i < sides; ++i) {
        const double a = first + step * i;
        corners.emplace_back(centre.x + reach * std::cos(a), centre.y + reach * std::sin(a));
    }
    const opening3d::FaceTags tags{wall->getPlanIndex(), getIndexInWall(), this};
    for (int i = 0; i < sides; ++i) {
        const Location2& a = corners[size_t(i)];
        const Location2& b = corners[size_t((i + 1) % sides)];
        const double mx = (a.x + b.x) / 2.0 - centre.x;
        const double my = (a.y + b.y) / 2.0 - centre.y;
        opening3d::addQuadFacing(model,
                                 {Location3(a.x, a.y, bottom), Location3(b.x, b.y, bottom), Location3(b.x, b.y, top),
                                  Location3(a.x, a.y, top)},
                                 mx, my, 0.0, opening3d::kCodeFrame, tags);
    }
    std::vector<Location3> cap;
    for (const double z : {top, bottom}) {
        cap.clear();
        for (const Location2& corner : corners) {
            cap.emplace_back(corner.x, corner.y, z);
        }
        opening3d::addPolygonFacing(model, cap.data(), static_cast<int32_t>(cap.size()), 0.0, 0.0,
                                    z == top ? 1.0 : -1.0, opening3d::kCodeFrame, tags);
    }
}
