#pragma once
// Roof planes that several roof tests start from.
#include <memory>
#include <vector>

#include "roof/Roof.h"
#include "roof/roofBaseline.h"

namespace roof_test {

// A plane over the rectangle [0, width] x [-depth, 0], its baseline along
// the edge at y = 0, rising into the rectangle at the pitch from the height.
inline std::unique_ptr<Roof> rectanglePlane(double width, double depth, double pitch, double height)
{
    auto plane = std::make_unique<Roof>();
    const pvector sides[4] = {pvector(Location2(0, 0), Location2(width, 0)),
                              pvector(Location2(width, 0), Location2(width, -depth)),
                              pvector(Location2(width, -depth), Location2(0, -depth)),
                              pvector(Location2(0, -depth), Location2(0, 0))};
    plane->setFromSegments(sides, 4);
    plane->getBaseline().setFromPoints(Location2(0, 0), Location2(width, 0));
    plane->setPitchAngle(pitch);
    plane->setBaseHeight(height);
    plane->recompute();
    return plane;
}

// A level plane on the outline at the height, its baseline from the first
// corner to the second, every edge a roof surface edge.
inline std::unique_ptr<Roof> levelPlaneOnOutline(const std::vector<Location2>& corners, double height)
{
    auto plane = std::make_unique<Roof>();
    std::vector<pvector> sides;
    for (size_t i = 0; i < corners.size(); ++i) {
        sides.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
    }
    plane->setFromSegments(sides.data(), int32_t(sides.size()));
    plane->getBaseline().setFromPoints(corners[0], corners[1]);
    plane->setPitchAngle(0.0);
    plane->setBaseHeight(height);
    plane->recompute();
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        Roof::setRoofSurface(plane->getLine(i));
    }
    return plane;
}

} // namespace roof_test
