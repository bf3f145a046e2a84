// Walls under a flight of stairs: a wall that stands under the treads gets
// sloped height segments that follow the flight, so that its top drops to
// the stair's profile.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/PolylineCrossings.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// Hits of one wall line with one footprint.
constexpr int32_t kMostWallHits = 32;
// Tread lines this parallel (sine) run on as one straight stretch.
constexpr double kStretchParallel = 0.0001;
// A wall this parallel (sine) to a tread line meets the slope with its two
// faces at different heights; and it runs the tread line's way when their
// directions agree within this.
constexpr double kWallAlongTread = 0.05;
constexpr double kSameWay = 0.1;
// The face settings of a segment: the first face, or both.
constexpr int16_t kFirstFace = 0;
constexpr int16_t kSecondFace = 100;
// A wall lies along a landing edge within these direction tolerances.
constexpr double kEdgeWallParallel = 0.03;
constexpr double kEdgeWallSameWay = 0.031;
// The riser a landing without a flight takes, in nominal inches.
constexpr double kLandingDefaultRiser = 7.5;

double crossSine(const pvector& a, const pvector& b)
{
    if (!(a.getLength() > 0.0) || !(b.getLength() > 0.0)) {
        return 1.0;
    }
    // The vectors' directions are unit vectors.
    return a.getVector().dx * b.getVector().dy - a.getVector().dy * b.getVector().dx;
}

// The signed distance of the point from the line, positive on its right.
double distanceRightOfTread(const pvector& line, const Location2& p)
{
    const Location2& s = line.getStart();
    return (p.x - s.x) * line.getVector().dy - (p.y - s.y) * line.getVector().dx;
}

// Whether the quad's corners turn one way all round; turn has that way's
// sign.
bool isConvexQuad(const std::array<Location2, 4>& quad, double& turn)
{
    turn = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        const Location2& a = quad[i];
        const Location2& b = quad[(i + 1) % 4];
        const Location2& c = quad[(i + 2) % 4];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross == 0.0 || (turn != 0.0 && (cross > 0.0) != (turn > 0.0))) {
            return false;
        }
        turn = cross;
    }
    return true;
}

// Where the wall's line, carried on by the reach at both ends, runs inside
// the convex quad (corners in order, either way round): false when it
// misses it or the quad is not convex; the places along the line from its
// start.
bool clipToConvexQuad(const pvector& line, double reach, const std::array<Location2, 4>& quad, double& enter,
                      double& leave)
{
    double turn = 0.0;
    if (!isConvexQuad(quad, turn)) {
        return false;
    }
    const Vector2 u = line.getDirection(STARTV);
    const Location2 s = line.getStart();
    double low = -reach;
    double high = line.getLength() + reach;
    for (size_t i = 0; i < 4; ++i) {
        const Location2& a = quad[i];
        const Location2& b = quad[(i + 1) % 4];
        // The inward normal of the edge.
        const double nx = turn > 0.0 ? -(b.y - a.y) : (b.y - a.y);
        const double ny = turn > 0.0 ? (b.x - a.x) : -(b.x - a.x);
        const double at = (s.x - a.x) * nx + (s.y - a.y) * ny;
        const double rate = u.dx * nx + u.dy * ny;
        if (rate == 0.0) {
            if (at < 0.0) {
                return false;
            }
            continue;
        }
        const double t = -at / rate;
        if (rate > 0.0) {
            low = std::max(low, t);
        } else {
            high = std::min(high, t);
        }
    }
    if (!(high > low)) {
        return false;
    }
    enter = low;
    leave = high;
    return true;
}

// A height segment over both faces of a wall, tied to the stair object
// that cut it.
WallHeightSegment stairCutSegment(int32_t kind, int16_t sourceType, polyLineS* source)
{
    WallHeightSegment segment;
    segment.setKind(kind);
    segment.setLayers(kFirstFace, kSecondFace);
    segment.setSourceType(sourceType);
    segment.setSource(SmartIDPtr<polyLineS>(source));
    return segment;
}

} // namespace

void stairSection::cutWallsUnder(plan& floor, int32_t kind)
{
    // What this section cut before goes first: the cut is made again.
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    const auto isMine = [this](const WallHeightSegment& s) {
        return s.getSourceType() == kWhich && s.getSource().getCachedObject() == this;
    };
    const auto uncut = [&isMine](Wall* wall) {
        if (wall != nullptr) {
            std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
            segments.erase(std::remove_if(segments.begin(), segments.end(), isMine), segments.end());
        }
    };
    if (!mCutWallsKnown) {
        // The first cut of this section here: the walls it cut are not known
        // (a plan just read), so every wall is looked at once.
        for (int32_t w = 0; w < walls.size(); ++w) {
            uncut(walls.getAt(w));
        }
    } else {
        for (const int32_t slot : mCutWallSlots) {
            Wall* wall = slot >= 0 && slot < walls.size() ? walls.getAt(slot) : nullptr;
            // A slot another wall took since holds none of this cut.
            uncut(wall);
        }
    }
    mCutWallSlots.clear();
    mCutWallsKnown = true;
    if (mFields.direction == 1) {
        return;
    }

    const double bottom = getBottomElevation() * gFineIncrement;
    const int32_t first = getStartLink() < 0 ? 1 : 0;
    const stepObj* b = getStep(first);
    if (b == nullptr) {
        return;
    }
    int32_t bIndex = first;
    polyLineS footprint;
    std::vector<mergePoint> found;
    for (int32_t dIndex = first + 1; dIndex < getStepCount(); ++dIndex) {
        const stepObj* d = getStep(dIndex);
        if (d == nullptr) {
            break;
        }
        const pvector& bLine = b->getLine();
        const pvector& dLine = d->getLine();
        if (const stepObj* after = getStep(dIndex + 1)) {
            // A straight, even stretch keeps growing.
            if (std::fabs(crossSine(after->getLine(), bLine)) <= kStretchParallel &&
                std::fabs(after->getLine().getLength() - bLine.getLength()) < gRoundUnitsPerInch) {
                continue;
            }
        }
        // The footprint from b's tread line to d's.
        const Location2 b0 = bLine.getStart();
        const Location2 b1 = bLine.getEndPoint(ENDV);
        const Location2 d0 = dLine.getStart();
        const Location2 d1 = dLine.getEndPoint(ENDV);
        const std::array<Location2, 4> quad = {b0, b1, d1, d0};
        // A tread that is a stretch of its own and has a shape of its own (a
        // winder round a corner of walls) is cut along that shape.
        const polyLineS* treadShape = dIndex == bIndex + 1 ? getTreadPolygon(bIndex) : nullptr;
        double turn = 0.0;
        const bool convex = treadShape == nullptr && isConvexQuad(quad, turn);
        if (!convex && treadShape == nullptr) {
            footprint.deleteAllEdges();
            footprint.appendEdge(new Line(pvector(b0, b1)));
            footprint.appendEdge(new Line(pvector(b1, d1)));
            footprint.appendEdge(new Line(pvector(d1, d0)));
            footprint.appendEdge(new Line(pvector(d0, b0)));
            footprint.setClosed(true);
        }

        const double hb = bottom + (bIndex - 1) * mFields.riserHeight;
        const double hd = bottom + (dIndex - 1) * mFields.riserHeight;
        // The walls whose boxes, grown by their thickness, meet the
        // footprint's.
        Location2 low(std::min({b0.x, b1.x, d0.x, d1.x}), std::min({b0.y, b1.y, d0.y, d1.y}));
        Location2 high(std::max({b0.x, b1.x, d0.x, d1.x}), std::max({b0.y, b1.y, d0.y, d1.y}));
        if (treadShape != nullptr) {
            BoundingBox shapeBox;
            treadShape->addToBounds(nullptr, shapeBox);
            if (shapeBox.minX <= shapeBox.maxX && shapeBox.minY <= shapeBox.maxY) {
                low = Location2(std::min(low.x, shapeBox.minX), std::min(low.y, shapeBox.minY));
                high = Location2(std::max(high.x, shapeBox.maxX), std::max(high.y, shapeBox.maxY));
            }
        }
        for (Wall* wall : FloorWallIndex::of(floor).wallsNear(low, high, 0.0)) {
            if (wall == nullptr || wall->isInvisible()) {
                continue;
            }
            const pvector& line = wall->getReferenceLine();
            std::vector<mergePoint>& hits = found;
            hits.clear();
            int32_t count = 0;
            double enter = 0.0;
            double leave = 0.0;
            if (treadShape == nullptr && !wall->isCurved() && line.getLength() > 0.0 &&
                clipToConvexQuad(line, wall->getThickness(), quad, enter, leave)) {
                // The footprint of a flight is a convex quad: the one piece
                // of the line inside it.
                for (const double place : {enter, leave}) {
                    mergePoint hit;
                    const Location2 p(line.getStart().x + line.getDirection(STARTV).dx * place, line.getStart().y + line.getDirection(STARTV).dy * place);
                    hit.x = p.x;
                    hit.y = p.y;
                    hit.position = place;
                    hits.push_back(hit);
                }
                count = 2;
            } else if (!convex) {
                count = intersectSegmentWithPolyLine(treadShape != nullptr ? *treadShape : footprint, line, hits,
                                                     kMostWallHits, wall->getThickness());
            }
            if (count >= 2) {
                mCutWallSlots.push_back(wall->getPlanIndex());
            }
            for (int32_t h = 0; h + 1 < count; h += 2) {
                WallHeightSegment segment = stairCutSegment(kind, kWhich, this);
                double slope = 0.0;
                for (const int end : {0, 1}) {
                    const mergePoint& hit = hits[size_t(h + end)];
                    const Location2 at(hit.x, hit.y);
                    const double sb = distanceRightOfTread(bLine, at);
                    const double sd = distanceRightOfTread(dLine, at);
                    const double change = sb != sd ? (hd - hb) / (sb - sd) : 0.0;
                    slope = change;
                    segment.setPosition(end, hit.position);
                    segment.setHeight(end, hb + sb * change);
                }
                if (std::fabs(crossSine(line, dLine)) <= kWallAlongTread) {
                    // The wall's two faces meet the slope half its thickness
                    // either side of its line.
                    double k = 0.5 * wall->getThickness() * slope;
                    const double way =
                        line.getVector().dx * dLine.getVector().dx + line.getVector().dy * dLine.getVector().dy;
                    if (way < 1.0 - kSameWay) {
                        k = -k;
                    }
                    WallHeightSegment lower = segment;
                    lower.shiftHeights(-k);
                    lower.setLayers(kFirstFace, kFirstFace);
                    wall->addHeightSegment(lower);
                    WallHeightSegment upper = segment;
                    upper.shiftHeights(k);
                    upper.setLayers(kSecondFace, kSecondFace);
                    wall->addHeightSegment(upper);
                } else {
                    wall->addHeightSegment(segment);
                }
            }
        }
        b = d;
        bIndex = dIndex;
    }
}

void landing::findEdgeWalls()
{
    auto* floor = dynamic_cast<plan*>(getPicture() != nullptr ? getPicture()->getOwner() : nullptr);
    if (floor == nullptr) {
        return;
    }
    const double top = getTopElevation() * gFineIncrement;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        landEdge* record = getEdgeRecord(i);
        if (record == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "edge->getLandEdge() != NULL");
            continue;
        }
        record->wallIndex = -1;
        const Line& edge = getLine(i);
        for (const double fraction : {0.5, 0.2, 0.8}) {
            const Location2 point = edge.pointAtDistance2(edge.getLength() * fraction, STARTV);
            Wall* found[2] = {nullptr, nullptr};
            double distances[2] = {0.0, 0.0};
            double positions[2] = {0.0, 0.0};
            const int16_t count = floor->findWallsAtPoint(point, found, distances, positions, 0.0, false, false);
            if (count < 1) {
                continue;
            }
            Wall* wall = found[0];
            if (count > 1 && !wall->isParallelToObject(edge, kEdgeWallParallel)) {
                wall = found[1];
            }
            if (wall == nullptr || !wall->isParallelToObject(edge, kEdgeWallParallel)) {
                continue;
            }
            // A railing stands along the landing only where it spans its
            // height.
            if (wall->isRailing() && !wall->isSolidRailing()) {
                const double railTop = wall->getRailingTopAt(point);
                const double foot = 12.0 * gRoundUnitsPerInch;
                if (railTop < top - 2.0 * foot || railTop - wall->getRailingHeightLength() > top + 3.0 * foot) {
                    continue;
                }
            }
            const int16_t side = wall->isSameDirectionAsObject(edge, kEdgeWallSameWay) ? 1 : 0;
            if (std::fabs(wall->getSignedDistance(point) - wall->getSurfaceOffset(side, 0)) < gFineIncrement) {
                // Its slot in the floor's wall list.
                SparsePtrArray<Wall*>& walls = floor->getWalls();
                for (int32_t w = 0; w < walls.size(); ++w) {
                    if (walls.getAt(w) == wall) {
                        record->wallIndex = w;
                    }
                }
                break;
            }
        }
    }
}

void landing::cutWallsUnder(plan& floor, int32_t kind)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    // What this landing cut before goes first: the cut is made again.
    for (int32_t w = 0; w < walls.size(); ++w) {
        if (Wall* wall = walls.getAt(w)) {
            std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
            segments.erase(std::remove_if(segments.begin(), segments.end(),
                                          [this](const WallHeightSegment& s) {
                                              return s.getSourceType() == kWhich && s.getSource().getCachedObject() == this;
                                          }),
                           segments.end());
        }
    }
    if (kind != WallHeightSegment::kTop || numEdges() < 3) {
        return;
    }
    // The walls under it stop one riser under its top.
    double riser = kLandingDefaultRiser * gRoundUnitsPerInch;
    for (const int16_t end : {int16_t(1), int16_t(0)}) {
        if (const auto* section = dynamic_cast<const stairSection*>(findSectionWithEnd(end, -1));
            section != nullptr && section->fields().riserHeight > 0.0) {
            riser = section->fields().riserHeight;
            break;
        }
    }
    const double height = getTopElevation() * gFineIncrement - riser;
    std::vector<mergePoint> hits;
    for (int32_t w = 0; w < walls.size(); ++w) {
        Wall* wall = walls.getAt(w);
        if (wall == nullptr || wall->isInvisible()) {
            continue;
        }
        hits.clear();
        const int32_t count =
            intersectSegmentWithPolyLine(*this, wall->getReferenceLine(), hits, kMostWallHits, wall->getThickness());
        for (int32_t h = 0; h + 1 < count; h += 2) {
            WallHeightSegment segment = stairCutSegment(kind, kWhich, this);
            for (const int end : {0, 1}) {
                segment.setPosition(end, hits[size_t(h + end)].position);
                segment.setHeight(end, height);
            }
            wall->addHeightSegment(segment);
        }
    }
}

void Document::cutWallsUnderStairs()
{
    for (int32_t f = 0; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (auto* section = dynamic_cast<stairSection*>(objects.getAt(i))) {
                section->cutWallsUnder(*floor, WallHeightSegment::kTop);
            } else if (auto* platform = dynamic_cast<landing*>(objects.getAt(i))) {
                platform->cutWallsUnder(*floor, WallHeightSegment::kTop);
            }
        }
    }
}
