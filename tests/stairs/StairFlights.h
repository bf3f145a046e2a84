#pragma once
// A straight or bent stair flight for the stair tests: one edge with its
// line box per stretch between the points, 36 wide.
#include <memory>
#include <vector>

#include "cad/Line.h"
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
