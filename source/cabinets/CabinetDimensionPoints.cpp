// The points a cabinet offers dimension lines: the middle of its back, its
// side lines, the symbol of its fixture and its front appliance.
#include <cmath>
#include <vector>

#include "cabinets/cabinet.h"
#include "dimensions/dimenLine.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"

namespace {

// The view option (word 2, bit 24) that asks automatic dimensions for the
// fixtures of cabinets.
constexpr uint32_t kFixturePointsBit = 1U << 24;

// The codes of the side lines: at the bottom, past the overhang, for tops.
bool isSideLineCode(int16_t kind)
{
    return (kind >= 4 && kind <= 7) || (kind >= 14 && kind <= 17) || (kind >= 104 && kind <= 107);
}

bool runsTheSameWay(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.dx - b.dx) < 0.0001 && std::fabs(a.dy - b.dy) < 0.0001;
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
