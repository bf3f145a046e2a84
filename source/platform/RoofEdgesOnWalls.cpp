// Roof-plane edges that rest on a wall move exactly onto its face, so that
// the plane's edge and the wall's face agree in plan and in 3D.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "platform/BoxGrid.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "wall/Wall.h"

namespace {

constexpr uint32_t kRoofNoWallTops = 0x1 | (1u << 15);
constexpr uint32_t kRoofOnLayerLine = 1u << 14;
constexpr size_t kMostCandidates = 48;
constexpr size_t kMostCollapsedLoops = 100;
constexpr int16_t kNoFace = 4;

double re_inch()
{
    return gRoundUnitsPerInch;
}

struct EdgeMove {
    int32_t index = 0;
    double length = 0.0;
    double distance = 0.0;
};

double re_overlapWithWall(const Wall& wall, const Line& edge)
{
    const double a = wall.getDistanceAlong(edge.getEndPoint(STARTV));
    const double b = wall.getDistanceAlong(edge.getEndPoint(ENDV));
    return std::min(std::max(a, b), wall.getLength()) - std::max(std::min(a, b), 0.0);
}

// The walls of a floor a roof edge may move onto, in list order, each boxed
// by its reference line grown by as far from that line as an edge can lie
// and still be taken to rest on one of its faces (see roofEdgeOffsetToWall):
// the widest face offset, the face tolerance, and the 0.4 an edge may run
// askew over its length, with an inch to spare. An edge whose box meets no
// wall's box rests on none of them, and the pass looks only at those it
// meets. Wall boxes stay as they are for the pass: it moves roof edges only.
class re_FloorWallBoxes {
public:
    re_FloorWallBoxes(SparsePtrArray<Wall*>& walls, int32_t mode)
    {
        const double reachBeyondFace = std::max(0.3, 0.3 * re_inch()) + 0.4 + re_inch();
        for (int32_t w = 0; w < walls.size(); ++w) {
            const Wall* wall = walls.getAt(w);
            if (wall == nullptr || wall->isInvisible() || (mode == 0) == wall->isAtticWall()) {
                continue;
            }
            mSlots.push_back(w);
            BoundingBox box;
            const pvector& line = wall->getReferenceLine();
            const Vector2 direction = line.getVector();
            // A line without a unit direction measures distances in other
            // units: such a wall is looked at by every edge (its box left
            // empty).
            if (std::fabs(direction.dx * direction.dx + direction.dy * direction.dy - 1.0) <= 1e-9) {
                box.extendXY(line.getStart());
                box.extendXY(line.getEndPoint(ENDV));
                box.inflate(std::max(std::fabs(wall->getSurfaceOffset(0, 1)), std::fabs(wall->getSurfaceOffset(1, 1))) +
                            reachBeyondFace);
            }
            mBoxes.push_back(box);
        }
        mGrid = std::make_unique<BoxGrid>(mBoxes.size(), [this](size_t k) -> const BoundingBox& { return mBoxes[k]; });
    }

    // The slots of the walls the edge may rest on, in list order: every
    // listed wall for an arc, whose ends alone are measured.
    const std::vector<int32_t>& near(const Line& edge)
    {
        mFound.clear();
        if (edge.isArc()) {
            return mSlots;
        }
        BoundingBox box;
        box.extendXY(edge.getEndPoint(STARTV));
        box.extendXY(edge.getEndPoint(ENDV));
        mGrid->collect(box, mIndices);
        for (const size_t k : mIndices) {
            mFound.push_back(mSlots[k]);
        }
        return mFound;
    }

private:
    std::vector<int32_t> mSlots;
    std::vector<BoundingBox> mBoxes;
    std::unique_ptr<BoxGrid> mGrid;
    std::vector<size_t> mIndices;
    std::vector<int32_t> mFound;
};

} // namespace

// How far the roof edge must move along its right normal to lie on a face of
// the wall, and which face (0, 1, or 4 for none, with 0 moved).
double roofEdgeOffsetToWall(const Line& edge, const Wall& wall, bool onLayerLine, int16_t& side)
{
    side = kNoFace;
    const double length = edge.getLength();
    if (!(length >= 0.1 * re_inch()) ||
        std::fabs(edge.getDirection(STARTV).cross(wall.getDirection())) > 0.4 / length) {
        return 0.0;
    }
    const double a = wall.getSignedDistance(edge.getEndPoint(STARTV));
    const double b = wall.getSignedDistance(edge.getEndPoint(ENDV));
    const double m = (a + b) / 2.0;
    const double o = re_overlapWithWall(wall, edge);
    if (o < 0.05 * re_inch()) {
        return 0.0;
    }
    const double t = std::fabs(a) < 12.0 && std::fabs(b) < 12.0 && wall.isCurved() ? 0.3 : 0.3 * re_inch();
    // Of a plain wall the layer-0 line and the outermost face of a side are
    // its surface there.
    const double face0 = wall.getSurfaceOffset(0, 1);
    const double face1 = wall.getSurfaceOffset(1, 1);
    if (std::fabs(a - face0) <= t || std::fabs(b - face0) <= t || (m >= face0 - t && m <= face0 + t && o > 6.0 * re_inch())) {
        side = 0;
    } else if (std::fabs(a - face1) <= t || std::fabs(b - face1) <= t ||
               (m >= face1 - t && m <= face1 + t && o > 6.0 * re_inch())) {
        side = 1;
    } else {
        return 0.0;
    }
    const double face = side == 0 ? face0 : face1;
    // With the plane's interior on the right of its edges, the edge's right
    // normal points out of the wall at a face the plane lies beyond: an
    // edge that lies up to t inside the face moves out onto it.
    const double toFace = onLayerLine ? face - a : a - face;
    return side == 0 ? toFace : -toFace;
}

// Whether the roof rests on the wall at the point: its height there lies
// between a foot under the wall's bottom and 4 in over its top.
bool roofEdgeBearsOnWall(const Roof& roof, const Location2& point, const Wall& wall)
{
    bool failedTop = false;
    bool failedBottom = false;
    const double top = wall.getHeightAt(point, WallHeightSegment::kTop, 2, failedTop);
    const double bottom = wall.getHeightAt(point, WallHeightSegment::kBase, 2, failedBottom);
    if (failedTop || failedBottom) {
        return false;
    }
    const double r = roof.getSurfaceHeightAt(point, 1, -1);
    return bottom - 12.0 * re_inch() < r && r < top + 4.0 * re_inch();
}

void Document::moveRoofEdgesToWalls(int32_t mode)
{
    // Loops left without area, each with its plane.
    std::vector<std::pair<Roof*, polyLineS*>> collapsed;
    std::vector<Roof*> planes;
    {
        RoofPlaneIterator iterator(*this, -1);
        while (Roof* roof = iterator.next()) {
            planes.push_back(roof);
        }
    }
    std::vector<std::unique_ptr<re_FloorWallBoxes>> floorWalls(size_t(std::max(getFloorCount(), 0)));
    for (int32_t f = 1; f < getFloorCount() && !planes.empty(); ++f) {
        if (plan* floor = getFloorPlan(f)) {
            floorWalls[size_t(f)] = std::make_unique<re_FloorWallBoxes>(floor->getWalls(), mode);
        }
    }
    for (Roof* roof : planes) {
        const uint32_t flags = roof->getRoofFlags();
        if (roof->numEdges() == 0 || (flags & kRoofNoWallTops) != 0) {
            continue;
        }
        const bool onLayerLine = (flags & kRoofOnLayerLine) != 0;
        for (polyLineS* loop = roof; loop != nullptr; loop = loop->getNextLoop()) {
            std::vector<EdgeMove> moves;
            const int32_t count = loop->numEdges();
            for (int32_t k = loop == roof ? 1 : 0; k < count; ++k) {
                if (loop->isEdgeSlotEmpty(k)) {
                    continue;
                }
                const Line& edge = loop->getLine(k);
                if (!(edge.getLength() >= 0.1 * re_inch()) || getFloorCount() < 2) {
                    continue;
                }
                for (int32_t f = 1; f < getFloorCount(); ++f) {
                    plan* floor = getFloorPlan(f);
                    if (floor == nullptr) {
                        continue;
                    }
                    SparsePtrArray<Wall*>& walls = floor->getWalls();
                    for (const int32_t w : floorWalls[size_t(f)]->near(edge)) {
                        const Wall* wall = walls.getAt(w);
                        int16_t side = kNoFace;
                        const double d = roofEdgeOffsetToWall(edge, *wall, onLayerLine, side);
                        const bool against = edge.getDirection(STARTV).dot(wall->getDirection()) < 0.0;
                        const int16_t expected = onLayerLine != against ? 1 : 0;
                        if (side == kNoFace || side == expected) {
                            continue;
                        }
                        if (!(d > 0.05 * re_inch()) || moves.size() >= kMostCandidates || !(mode == 0 || onLayerLine)) {
                            continue;
                        }
                        const double a = std::max(std::min(wall->getDistanceAlong(edge.getEndPoint(STARTV)),
                                                           wall->getDistanceAlong(edge.getEndPoint(ENDV))),
                                                  0.0);
                        const double o = re_overlapWithWall(*wall, edge);
                        bool bears = false;
                        if (o < gUnitsPerFoot) {
                            bears = o > 0.0 && roofEdgeBearsOnWall(*roof, wall->getPointAlong(a + o / 2.0), *wall);
                        } else {
                            bears = roofEdgeBearsOnWall(*roof, wall->getPointAlong(a + 6.0 * re_inch()), *wall) ||
                                    roofEdgeBearsOnWall(*roof, wall->getPointAlong(a + o - 6.0 * re_inch()), *wall);
                        }
                        if (bears) {
                            moves.push_back({k, edge.getLength(), d});
                        }
                    }
                }
            }
            std::stable_sort(moves.begin(), moves.end(),
                             [](const EdgeMove& x, const EdgeMove& y) { return x.length < y.length; });
            bool gone = false;
            for (size_t i = 0; i < moves.size() && !gone; ++i) {
                if (i + 1 < moves.size() && moves[i + 1].index == moves[i].index) {
                    moves[i + 1].distance = std::max(moves[i + 1].distance, moves[i].distance);
                    continue;
                }
                if (moves[i].index >= loop->numEdges()) {
                    continue;
                }
                loop->moveEdge(moves[i].index, moves[i].distance, 0);
                loop->removeZeroLengthEdges();
                if (loop->numEdges() < 3 || std::fabs(loop->getArea()) < 1e-6) {
                    if (collapsed.size() < kMostCollapsedLoops) {
                        collapsed.emplace_back(roof, loop);
                    }
                    gone = true;
                }
            }
            if (gone && loop != roof) {
                break;
            }
        }
    }
    for (const auto& [roof, loop] : collapsed) {
        if (loop == roof) {
            // The plane leaves the floor drawing that holds it.
            bool removed = false;
            for (int32_t f = 0; f < getFloorCount() && !removed; ++f) {
                if (plan* floor = getFloorPlan(f)) {
                    removed = floor->getPicture().removeObject(roof, 0) >= 0;
                }
            }
            if (removed) {
                delete roof;
            }
        } else {
            roof->deleteLoop(loop);
        }
    }
}
