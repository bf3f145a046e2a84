#pragma once
// Documents of many hip roofs for the roof benchmarks: houses of four
// planes each (two trapezoids and two triangles over a 360 by 240 house,
// pitched 6 in 12) on a grid on the first floor, with or without the
// house's walls.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "HouseGrid.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"

namespace bench_roofs {

constexpr double kHouseWidth = 360.0;
constexpr double kHouseDepth = 240.0;
constexpr double kHouseGap = 120.0;
constexpr double kPitch = 26.565051177077990;

// A plane through the corners rising from the baseline a to b; with
// layers, its layer slots made for its kind.
inline Roof* hipRoofPlane(const std::vector<Location2>& corners, Location2 a, Location2 b, bool layers)
{
    auto* plane = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* edge = new Line(pvector(corners[i], corners[(i + 1) % corners.size()]));
        Roof::setRoofSurface(*edge);
        plane->appendEdge(edge);
    }
    plane->setClosed(true);
    plane->getBaseline().setPvector(pvector(a, b));
    plane->setPitchAngle(kPitch);
    plane->setBaseHeight(100.0);
    plane->recompute();
    if (layers) {
        plane->resetLayers();
    }
    return plane;
}

// A document whose first floor holds count planes in all; with walls, each
// house stands on four walls (as the wall tool leaves them) whose outer
// faces lie under its eaves.
inline std::unique_ptr<Document> hipRoofDocument(int64_t count, bool layers, bool walls = false)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    picture& objects = document->getFloorPlan(1)->getPicture();
    const int64_t houses = (count + 3) / 4;
    const int64_t perRow = 1 + static_cast<int64_t>(std::sqrt(double(houses)));
    const double h = kHouseDepth / 2.0;
    for (int64_t k = 0; k < houses; ++k) {
        const double x = double(k % perRow) * (kHouseWidth + kHouseGap);
        const double y = double(k / perRow) * (kHouseDepth + kHouseGap);
        const Location2 sw(x, y), se(x + kHouseWidth, y), ne(x + kHouseWidth, y + kHouseDepth), nw(x, y + kHouseDepth);
        const Location2 rw(x + h, y + h), re(x + kHouseWidth - h, y + h);
        objects.addObject(hipRoofPlane({sw, rw, re, se}, se, sw, layers));
        objects.addObject(hipRoofPlane({ne, re, rw, nw}, nw, ne, layers));
        objects.addObject(hipRoofPlane({nw, rw, sw}, sw, nw, layers));
        objects.addObject(hipRoofPlane({se, re, ne}, ne, se, layers));
        if (walls) {
            // Drawn on their middle lines, half their thickness inside.
            const double in = WindUtilState::getDefaultWallThickness() / 2.0;
            const Location2 a(x + in, y + in), b(x + kHouseWidth - in, y + in);
            const Location2 c(x + kHouseWidth - in, y + kHouseDepth - in), d(x + in, y + kHouseDepth - in);
            for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}}) {
                bench_houses::commitWall(*document->getFloorPlan(1), pvector(from, to));
            }
        }
    }
    return document;
}

} // namespace bench_roofs
