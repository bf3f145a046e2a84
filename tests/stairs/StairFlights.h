#pragma once
// A straight or bent stair flight for the stair tests: one edge with its
// line box per stretch between the points, 36 wide.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "stairs/StairJunction.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"

inline std::unique_ptr<stairSection> flightThrough(const std::vector<Location2>& points)
{
    auto section = std::make_unique<stairSection>();
    section->deleteAllEdges();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Line* edge = Line::withLineBox();
        edge->setPvector(pvector(points[i], points[i + 1]));
        section->appendEdge(edge);
    }
    section->setWidth(36.0);
    return section;
}

inline constexpr int32_t kFinePerInch = 16;

// A flight whose walk line is its running line (the walk-line offset off).
inline std::unique_ptr<stairSection> walkedFlight(const std::vector<Location2>& points)
{
    auto section = flightThrough(points);
    section->setOptionBit(stairSection::kFlagWalklineAtOffset, false);
    return section;
}

inline int32_t fineInches(double inches)
{
    return int32_t(std::lround(inches * kFinePerInch));
}

// A document with floors 1 and 2 (floor 2's floor at the elevation) and the
// section on floor 1.
struct TwoFloors {
    Document document;
    plan* first = nullptr;
    plan* second = nullptr;

    explicit TwoFloors(double secondFloorAt, bool withSecond = true)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
        first->setFloorNumber(1);
        first->getRoomPar().setFloorElevation(0);
        if (withSecond) {
            document.setFloorPlan(2, std::make_unique<plan>(&document));
            second = document.getFloorPlan(2);
            second->setFloorNumber(2);
            second->getRoomPar().setFloorElevation(int32_t(std::lround(secondFloorAt * 16)));
        }
    }
    stairSection& add(std::unique_ptr<stairSection> section)
    {
        stairSection* held = section.release();
        first->getPicture().addObject(held, -1, 0);
        return *held;
    }
};

// A wall from a to b moved sideways so that its face on the side of
// `inside` runs through `onFace`.
inline Wall* wallWithFaceThrough(const Location2& a, const Location2& b, const Location2& inside, const Location2& onFace)
{
    auto* wall = new Wall;
    wall->setReferenceLine(pvector(a, b));
    const Vector2 r = wall->getRightNormal();
    auto across = [&](const Location2& p) { return (p.x - a.x) * r.dx + (p.y - a.y) * r.dy; };
    const double o0 = wall->getSurfaceOffset(0, 0);
    const double o1 = wall->getSurfaceOffset(1, 0);
    const bool insideRight = across(inside) > 0.0;
    const double face = insideRight ? std::max(o0, o1) : std::min(o0, o1);
    const double shift = across(onFace) - face;
    wall->setReferenceLine(pvector(Location2(a.x + r.dx * shift, a.y + r.dy * shift),
                                   Location2(b.x + r.dx * shift, b.y + r.dy * shift)));
    return wall;
}

// On floor 1 of the floors, two flights in line, 105 long from x = 0 and
// from x = 141, joined by a landing made between them.
struct JoinedFlights {
    stairSection* lower = nullptr;
    stairSection* upper = nullptr;
    landing* platform = nullptr;
};
inline JoinedFlights joinedFlights(TwoFloors& floors)
{
    JoinedFlights made;
    made.lower = &floors.add(walkedFlight({{0, 0}, {105, 0}}));
    made.upper = &floors.add(walkedFlight({{141, 0}, {246, 0}}));
    made.platform = makeJunctionAt(kDrawStairsMode, Location2(123, 0), floors.first->getPicture(), &floors.document);
    return made;
}
