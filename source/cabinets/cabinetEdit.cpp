#include <memory>
#include <vector>

#include "cabinets/cabinet.h"

#include <cmath>

#include "document/plan.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "edit/BoxEditSurfaceData.h"
#include "model/FindInfo.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

bool cabinet::isSameType(const lobject& other) const
{
    return dynamic_cast<const cabinet*>(&other) != nullptr || dynamic_cast<const Wall*>(&other) != nullptr;
}

std::unique_ptr<polyLineS2> cabinet::makeBumpOutline(int32_t) const
{
    std::vector<Location2> points;
    getCrossSection(mTopHeight, points, {});
    if (points.size() < 2) {
        return nullptr;
    }
    auto outline = std::make_unique<polyLineS2>();
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        outline->appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
    outline->setClosed(true);
    outline->setElevation(getFloorElevation() + mTopHeight * gFineIncrement);
    outline->setThickness((mTopHeight - mBottomHeight) * gFineIncrement);
    return outline;
}

void cabinet::move(const Location3& offset)
{
    mDepthLine = pvector(Location2(mDepthLine.getStart().x + offset.x, mDepthLine.getStart().y + offset.y),
                         mDepthLine.getVector());
}

Location2 cabinet::getPosition() const
{
    return mDepthLine.getStart();
}

std::shared_ptr<FindInfoData> cabinet::getHandleSurfaceParams(int32_t handleKind, const TovelView&) const
{
    switch (handleKind) {
    case 0:
        return getBoxEditSurfaceDataOfKind(1);
    case 1:
        return getBoxEditSurfaceDataOfKind(0);
    case 2:
        return getBoxEditSurfaceDataOfKind(2);
    case 3:
    case 21:
        return getBoxEditSurfaceDataOfKind(3);
    default:
        return FindInfoData::sharedDefault();
    }
}

bool cabinet::boxHolds(const Location2& point, double distances[2]) const
{
    const pvector& depthLine = getDepthLine();
    const double depth = depthLine.getLength();
    const double half = getWidth() * gFineIncrement / 2.0;
    const Vector2 d = getFrontDirection();
    const Location2 back = depthLine.getStart();
    const double along = (point.x - back.x) * d.dx + (point.y - back.y) * d.dy;
    const double across = (point.y - back.y) * d.dx - (point.x - back.x) * d.dy;
    distances[0] = std::fabs(across) - half;
    distances[1] = std::fabs(along - depth / 2.0) - depth / 2.0;
    return distances[0] < 0.0 && distances[1] < 0.0;
}

bool cabinet::isSupportAt(const Location2& point) const
{
    double distances[2];
    return boxHolds(point, distances);
}

cabinet* findCabinetAt(plan& floor, const Location2& point, double distances[2])
{
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        cabinet* unit = cabinets.getAt(i);
        if (unit != nullptr && unit->boxHolds(point, distances)) {
            return unit;
        }
    }
    return nullptr;
}

cabinet* findCabinetOfKindAt(plan& floor, const Location2& point, uint8_t kind)
{
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    double distances[2];
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        cabinet* unit = cabinets.getAt(i);
        if (unit != nullptr && unit->getKind() == kind && unit->boxHolds(point, distances)) {
            return unit;
        }
    }
    return nullptr;
}
