#pragma once
// A floor holding the walls of given reference lines, and a Boost.Geometry
// R*-tree over the same lines, for the benchmarks that set the program's
// wall queries against the tree's.
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"

namespace bench_walls {

using TreePoint = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using TreeSegment = boost::geometry::model::segment<TreePoint>;
// A wall line and its index among the lines.
using TreeValue = std::pair<TreeSegment, size_t>;
using WallLineTree = boost::geometry::index::rtree<TreeValue, boost::geometry::index::rstar<16>>;

// A document whose first floor holds a wall 1 thick on each line, each in
// the slot of its line's index, as walls read or drawn know their slots.
struct WallGridFloor {
    explicit WallGridFloor(const std::vector<pvector>& lines)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        for (size_t i = 0; i < lines.size(); ++i) {
            auto* wall = new Wall();
            wall->setReferenceLine(lines[i]);
            wall->setThickness(1.0);
            floor->getWalls().setAt(static_cast<int32_t>(i), wall);
            wall->setPlanIndex(static_cast<int32_t>(i));
            wall->attachToPlan(floor);
            wall->setDocument(document);
            walls.push_back(wall);
        }
    }
    Document document;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
};

inline TreeSegment treeSegment(const Location2& a, const Location2& b)
{
    return TreeSegment(TreePoint(a.x, a.y), TreePoint(b.x, b.y));
}

// The tree over the lines, each value naming its line's index.
inline WallLineTree makeWallLineTree(const std::vector<pvector>& lines)
{
    std::vector<TreeValue> values;
    values.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        values.emplace_back(treeSegment(lines[i].getStart(), lines[i].getEndPoint(ENDV)), i);
    }
    return WallLineTree(values.begin(), values.end());
}

// The lines of the tree crossing the segment from s to e, in order along
// it.
inline std::vector<TreeValue> crossingLinesAlong(const WallLineTree& tree, const std::vector<pvector>& lines,
                                                 const Location2& s, const Location2& e)
{
    std::vector<TreeValue> found;
    tree.query(boost::geometry::index::intersects(treeSegment(s, e)), std::back_inserter(found));
    const pvector segment(s, e);
    std::sort(found.begin(), found.end(), [&](const TreeValue& a, const TreeValue& b) {
        return segment.distanceAlong(STARTV, lines[a.second].getStart()) <
               segment.distanceAlong(STARTV, lines[b.second].getStart());
    });
    return found;
}

} // namespace bench_walls
