// Holes made as loops of their own join the platform that holds them. The
// platforms that can take a hole are found through an index of their boxes,
// so that a floor of many rooms costs the same per hole as a small one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "platform/DocumentPlatforms.h"
#include "platform/platForm.h"

namespace platformHoles {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using HolePoint = bg::model::point<double, 2, bg::cs::cartesian>;
using HoleBox = bg::model::box<HolePoint>;
using HoleEntry = std::pair<HoleBox, int32_t>;

constexpr const char* kPlatformHolesSource = "PlatformHoles";
constexpr long long kLoneFloorHole = 314003446;
constexpr long long kLoneOtherHole = 314003447;
// Areas this large never take a hole.
constexpr double kLargestHolder = 1e10;

// The bounds of a loop's edge segments, as its own box is made from them.
BoundingBox edgeBoundsOf(const platForm& loop)
{
    BoundingBox box(0, 1, 0);
    const int32_t slots = loop.polyLine::numEdges();
    if (slots == 0) {
        box.minX = box.maxX = box.minY = box.maxY = 0.0;
    }
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (!loop.isEdgeSlotEmpty(slot)) {
            box.extendSegment(loop.getLine(slot).getPvector());
        }
    }
    return box;
}

} // namespace platformHoles

void attachPlatformHoles(plan& floor)
{
    using namespace platformHoles;
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    const double unit = gRoundUnitsPerInch;
    // The outlines that can hold a hole: those of positive area. Holes leave
    // the list as they go; the outlines stay where they are. The holes are
    // noted in the same walk, so that the list is read once.
    std::vector<HoleEntry> entries;
    struct Hole {
        platForm* loop;
        double area;
        // The bounds of its edges, taken while they are at hand, for the
        // box it is given when it joins its platform.
        BoundingBox edgeBounds;
    };
    std::vector<Hole> holes;
    for (int32_t j = 0; j < platforms.size(); ++j) {
        platForm* candidate = platforms.getAt(j);
        if (candidate == nullptr) {
            continue;
        }
        const double area = candidate->getSignedArea();
        if (area < 0.0) {
            holes.push_back(Hole{candidate, area, edgeBoundsOf(*candidate)});
        }
        if (!(area > 0.0)) {
            continue;
        }
        BoundingBox box;
        candidate->addToBounds(nullptr, box);
        if (box.isValid()) {
            entries.emplace_back(HoleBox(HolePoint(box.minX, box.minY), HolePoint(box.maxX, box.maxY)), j);
        }
    }
    const bgi::rtree<HoleEntry, bgi::quadratic<16>> tree(entries.begin(), entries.end());
    std::vector<HoleEntry> found;
    for (const Hole& loose : holes) {
        platForm* hole = loose.loop;
        const double holeArea = loose.area;
        const int32_t kind = hole->getPlatKind();
        floor.removePlatform(hole);
        const double tolerance = std::max(0.002 * std::sqrt(-holeArea) * unit, 0.001 * unit * unit);
        const Location2 at = hole->getInteriorPoint();
        found.clear();
        tree.query(bgi::intersects(HolePoint(at.x, at.y)), std::back_inserter(found));
        // In list order, so that the first of equal areas wins.
        std::sort(found.begin(), found.end(),
                  [](const HoleEntry& a, const HoleEntry& b) { return a.second < b.second; });
        platForm* best = nullptr;
        double bestArea = 0.0;
        for (const HoleEntry& entry : found) {
            platForm* candidate = platforms.getAt(entry.second);
            if (candidate == nullptr || candidate->getPlatKind() != kind) {
                continue;
            }
            // Read from the outline's own cache: computed once, and again
            // only after the outline has taken a hole.
            const double area = candidate->getSignedArea();
            if (!(area > -holeArea + tolerance) || area >= kLargestHolder || !candidate->isInside(at)) {
                continue;
            }
            if (best == nullptr || area < bestArea) {
                best = candidate;
                bestArea = area;
            }
        }
        if (best != nullptr) {
            best->addContained(hole, false);
            hole->joinPlan(&floor);
            hole->recalculateFrom(loose.edgeBounds);
            continue;
        }
        if (-holeArea > 6.0 * unit * unit) {
            reportInternalError(kPlatformHolesSource, __LINE__,
                                kind == platForm::kFloor ? kLoneFloorHole : kLoneOtherHole);
        }
        delete hole;
    }
}
