// The points a cabinet offers dimension lines: the middle of its back, its
// side lines, the symbol of its fixture and its front appliance.
#include <cmath>
#include <vector>

#include "cabinets/cabinet.h"
#include "dimensions/dimenLine.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// The view option (word 2, bit 24) that asks automatic dimensions for the
// fixtures of cabinets.
constexpr uint32_t kFixturePointsBit = 1U << 24;
// The view options (word 0) that ask for the sides of cabinets and for the
// sides of their tops.
constexpr uint32_t kSidePointsBit = 1U << 4;
constexpr uint32_t kTopPointsBit = 1U << 5;
// How near a point must lie to count as on a dimension line.
constexpr double kOnDimensionLine = 0.0001;

// The codes of the side lines: at the bottom, past the overhang, for tops.
bool isSideLineCode(int16_t kind)
{
    return (kind >= 4 && kind <= 7) || (kind >= 14 && kind <= 17) || (kind >= 104 && kind <= 107);
}

bool runsTheSameWay(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.dx - b.dx) < 0.0001 && std::fabs(a.dy - b.dy) < 0.0001;
}

// Whether the surface of the wall on the side a cabinet faces lies on the
// dimension line: a dimension drawn along that wall.
bool wallSurfaceLiesOn(const Wall& wall, int16_t wallSide, const dimenLine& line)
{
    if (wall.isCurved()) {
        return false;
    }
    const Vector2 out = wallSide == 1 ? wall.getRightNormal() : wall.getLeftNormal();
    const double half = wall.getThickness() / 2.0;
    const pvector& centre = wall.getPVector();
    for (const Location2& end : {centre.getStart(), centre.getEndPoint(ENDV)}) {
        const Location2 onSurface(end.x + out.dx * half, end.y + out.dy * half);
        if (std::fabs(line.pointSide(onSurface)) > kOnDimensionLine) {
            return false;
        }
    }
    return true;
}

} // namespace

void cabinet::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if (!isVisibleIn(view)) {
        return;
    }
    if ((view.getDisplayOptions()[2] & kFixturePointsBit) != 0) {
        addFixtureDimensionPoints(line, view);
    }
    const uint32_t options = view.getDisplayOptions()[0];
    if ((options & (kSidePointsBit | kTopPointsBit)) == 0 || view.is3DView()) {
        return;
    }
    const double tolerance = view.getPickTolerance();
    for (const int16_t side : {int16_t(1), int16_t(2), int16_t(0), int16_t(3)}) {
        if (const Wall* wall = getAgainstWall(side);
            wall != nullptr && wallSurfaceLiesOn(*wall, getFacingSide(side), line)) {
            continue;
        }
        if (std::fabs(line.pointSide(getSide(side).getStart())) <= kOnDimensionLine) {
            line.addDimensionPoint(tolerance, *this, int16_t(side + 4));
        }
        if ((options & kTopPointsBit) != 0) {
            line.addDimensionPoint(tolerance, *this, int16_t(side + 104));
        }
    }
}

void cabinet::addFixtureDimensionPoints(dimenLine& line, TovelView& view)
{
    // A 3D view measures in the dimension's own plane, which plan dimension
    // lines do not have: nothing is offered there.
    if (view.is3DView()) {
        return;
    }
    const double tolerance = view.getPickTolerance();
    if (getFrontApplianceSymbol().first != nullptr) {
        line.addDimensionPoint(tolerance, *this, kFrontAppliancePoint);
    }
    if (getFixtureSymbol() != nullptr) {
        line.addDimensionPoint(tolerance, *this, kFixturePoint);
    }
}

Location2 cabinet::getFixtureDimensionPoint(int16_t kind) const
{
    const baseSymbol* symbol = nullptr;
    if (kind == kFixturePoint) {
        symbol = getFixtureSymbol();
    } else if (kind == kFrontAppliancePoint) {
        symbol = getFrontApplianceSymbol().first;
    }
    if (symbol == nullptr) {
        return Location2(0.0, 0.0);
    }
    return getSymbolBox(*symbol).getMidPoint();
}

void cabinet::getDimensionMarks(const dimenLine&, std::vector<dimenMark>& marks)
{
    static constexpr int16_t kCodes[] = {kFixturePoint, kFrontAppliancePoint, 4, 5, 6, 7, 14, 15, 16, 17,
                                         104, 105, 106, 107};
    for (const int16_t code : kCodes) {
        marks.push_back(dimenLine::makeMark(this, code));
    }
}

Location2 cabinet::getDimensionPoint(int16_t kind) const
{
    if (kind == 1) {
        return mDepthLine.getStart();
    }
    if (isSideLineCode(kind)) {
        return getDimensionSideLine(kind).getStart();
    }
    if (kind == kFixturePoint || kind == kFrontAppliancePoint) {
        return getFixtureDimensionPoint(kind);
    }
    return Location2(0.0, 0.0);
}

bool cabinet::getAttachPoint(Location2& point, const dimenLine& line, const dimenMark& mark) const
{
    if (isSideLineCode(mark.kind)) {
        const pvector side = getDimensionSideLine(mark.kind);
        point = runsTheSameWay(side.getVector(), line.getBaseSegment().getVector()) ? side.getMidPoint()
                                                                                    : side.getStart();
        return true;
    }
    point = getDimensionPoint(mark.kind);
    return true;
}
