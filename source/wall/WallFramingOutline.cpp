// The outlines wall framing works on: the holes its openings leave, the
// elevation outline of a wall part, its panels, and the rough openings cut
// out of them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <boost/container/small_vector.hpp>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "cad/polyLineValidate.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/LayerID.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "platform/FramingRoutines.h"
#include "wall/Wall.h"
#include "document/StackedWalls.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerOutline.h"
#include "wall/WallPart.h"
#include "wall/wPolyEdge.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr int16_t kFramedBayWindowType = 11;
constexpr int16_t kFramedBowWindowType = 12;
constexpr int16_t kPlatformOpeningType = 54;
constexpr int16_t kFramedDoorType = 9;
constexpr uint32_t kScaledWithWallFlag = 0x4000;
constexpr uint32_t kNoOutlineFlag = 0x20;



// Along a curved framing line in a curved wall, places along the wall's
// line are scaled by the ratio of the radii.
double framingLineScale(const Wall& wall, double lineRadius)
{
    if (lineRadius > 0.1 && wall.isCurved() && wall.getArcRadius() > 0.1) {
        return lineRadius / wall.getArcRadius();
    }
    return 1.0;
}

// An opening flagged so leaves no outline in its finished size or in its
// wall type's main layer.
bool leavesNoFramingOutline(const opening& placed, const Wall& wall, const FramingOutlineOptions& options)
{
    bool mainLayer = false;
    const WallPart& framedPart = wall.getPart(options.layerPart);
    if (framedPart.getWallTypeIndex() > 0) {
        mainLayer = framedPart.getWallType().getMain() == options.layer;
    }
    return (options.finishedSize || mainLayer) && (placed.getStateFlags() & kNoOutlineFlag) != 0;
}

} // namespace

// --- Opening outlines -------------------------------------------------------------------

void opening::getFramingAllowances(int16_t side, double& header, double& bottom, double& sideAllowance,
                                   bool& bottomOnFloor, const FramingOutlineOptions&) const
{
    // One set of allowances serves both sides until openings keep casing
    // widths per side.
    (void)side;
    header = getFramingSetting(kHeaderAllowanceSetting) * gFineIncrement;
    bottom = getFramingSetting(kBottomAllowanceSetting) * gFineIncrement;
    sideAllowance = getFramingSetting(kSideAllowanceSetting) * gFineIncrement;
    bottomOnFloor = (mFramingFlags & kFramingBottomAllowanceOnFloor) != 0;
}

int16_t opening::addFramingOutline(std::vector<OpeningOutlineRecord>& records, int16_t side, double lineOffset,
                                   double lineRadius, int16_t levelCode, const FramingOutlineOptions& options,
                                   const double* roomLimits)
{
    const Wall* wall = getWall();
    if (wall == nullptr || leavesNoFramingOutline(*this, *wall, options)) {
        return 1;
    }
    // An opening with no height cuts nothing of the wall (the opening a
    // platform's edge leaves on each wall along it, until something gives it
    // a rise), so it has no rough opening to frame either.
    if (getTopHeight() <= getBottomHeight()) {
        return 1;
    }
    OpeningOutlineRecord record;
    record.source = this;
    const int16_t type = which();
    double headerAllowance = 0.0;
    double bottomAllowance = 0.0;
    double sideAllowance = 0.0;
    bool bottomOnFloor = false;
    getFramingAllowances(side, headerAllowance, bottomAllowance, sideAllowance, bottomOnFloor, options);
    double half = getWidth() / 2.0;
    if (type != kFramedBayWindowType && type != kFramedBowWindowType && !options.finishedSize) {
        half += sideAllowance;
    }
    const double scale = framingLineScale(*wall, lineRadius);
    if (lineRadius > 0.1 && wall->isCurved() && wall->getArcRadius() > 0.1) {
        if (type == kPlatformOpeningType || (getStateFlags() & kScaledWithWallFlag) != 0) {
            half *= scale;
        } else {
            half = lineRadius * std::asin(std::clamp(half / lineRadius, -1.0, 1.0));
        }
    }
    const double centre = scale * getPositionAlong() - lineOffset;
    double left = centre - half;
    double right = centre + half;
    // A corner window reaching the wall's start (style 0x40) or end (0x80)
    // with no unit beside it there leaves room for the framing of the
    // corner: its outline runs on by twice the wall's thickness and a
    // tolerance. Polygonal heads keep their own edges.
    if (const uint16_t corner = getCornerStyle(); corner != 0 && getHeadPoints().size() < 2) {
        const double reach = 2.0 * (wall->getThickness() + framingTolerance());
        if ((corner & 0x40) != 0 && getNeighbour(0) == nullptr) {
            left -= reach;
        }
        if ((corner & 0x80) != 0 && getNeighbour(1) == nullptr) {
            right += reach;
        }
    }

    // Heights: the floor of the wall at the opening is the base of the
    // opening's own heights.
    bool failed = false;
    const Location2 at = wall->getPointAlong(getPositionAlong());
    const double base = wall->getHeightAt(at, WallHeightSegment::kBase, 2, failed);
    double highestFloor = base;
    double lowestCeiling = std::numeric_limits<double>::max();
    if ((levelCode == 1 || levelCode == 2) && roomLimits != nullptr) {
        highestFloor = roomLimits[0];
        lowestCeiling = roomLimits[1];
    } else {
        double floorHeight = 0.0;
        double ceilingHeight = 0.0;
        if (getRoomHeightLimits(floorHeight, ceilingHeight)) {
            highestFloor = floorHeight;
            lowestCeiling = ceilingHeight;
        }
    }
    const double T = framingTolerance();
    record.bottom = base + getBottomHeight() * gFineIncrement;
    record.top = base + getTopHeight() * gFineIncrement;
    if (std::fabs(highestFloor - record.bottom) < T) {
        record.flags |= OpeningOutlineRecord::kOnFloor;
    }
    const bool headOnCeiling = std::fabs(lowestCeiling - record.top) < T;
    if (!options.finishedSize && type != kFramedBayWindowType && type != kFramedBowWindowType) {
        if ((record.flags & OpeningOutlineRecord::kOnFloor) == 0 || bottomOnFloor) {
            record.bottom -= bottomAllowance;
        }
    }

    const std::vector<HeadPoint>& points = getHeadPoints();
    if (points.size() >= 2) {
        // A polygonal head: its points from the left jamb (from the right
        // one for an opening placed from the other side).
        VIX_ASSERT(points.size() <= 4);
        record.pointCount = static_cast<int16_t>(std::min<size_t>(points.size(), 4));
        const double ownLeft = centre - getWidth() / 2.0;
        const double ownRight = centre + getWidth() / 2.0;
        for (int16_t i = 0; i < record.pointCount; ++i) {
            const HeadPoint& p = points[static_cast<size_t>(i)];
            const double along = p.along * gFineIncrement;
            record.headPositions[static_cast<size_t>(i)] = getSide() == 1 ? ownLeft + along : ownRight - along;
            record.headHeights[static_cast<size_t>(i)] = record.top + p.rise * gFineIncrement;
        }
        if (getSide() != 1) {
            std::reverse(record.headPositions.begin(), record.headPositions.begin() + record.pointCount);
            std::reverse(record.headHeights.begin(), record.headHeights.begin() + record.pointCount);
        }
        if (!options.finishedSize) {
            // Widened outward by the allowances: the outer jambs by the side
            // allowance, the head by the header allowance.
            record.headPositions[0] -= sideAllowance;
            record.headPositions[static_cast<size_t>(record.pointCount - 1)] += sideAllowance;
            for (int16_t i = 0; i < record.pointCount; ++i) {
                record.headHeights[static_cast<size_t>(i)] += headerAllowance;
            }
        }
        // Openings that scale with a curved wall take their head points
        // from the wall's line to the framing line about their centre.
        if (scale != 1.0 && (type == kPlatformOpeningType || (getStateFlags() & kScaledWithWallFlag) != 0)) {
            for (int16_t i = 0; i < record.pointCount; ++i) {
                double& position = record.headPositions[static_cast<size_t>(i)];
                position = centre + (position - centre) * scale;
            }
        }
    } else {
        record.pointCount = 2;
        record.headPositions[0] = left;
        record.headPositions[1] = right;
        double head = record.top;
        // A gate in a railing whose head lies at or just above the railing's
        // top: the head goes a little above the railing, so that the
        // railing's top plates run over it, but never above the ceiling.
        const double railingTop = base + getBottomHeight() * gFineIncrement + wall->getRailingHeightLength();
        if (type == kFramedDoorType && wall->isRailing() && head < railingTop + 4.0 * T && head < lowestCeiling) {
            head = std::min(railingTop + 4.0 * T, lowestCeiling);
        } else if (!headOnCeiling && !options.finishedSize) {
            head += headerAllowance;
        }
        record.headHeights[0] = head;
        record.headHeights[1] = head;
    }
    records.push_back(record);
    if (options.fitHeadsToTop) {
        fitOpeningHeadToWallTop(levelCode, records.back(), *wall, options);
    }
    return 0;
}

int16_t mullOpening::addFramingOutline(std::vector<OpeningOutlineRecord>& records, int16_t side, double lineOffset,
                                       double lineRadius, int16_t levelCode, const FramingOutlineOptions& options,
                                       const double* roomLimits)
{
    const std::vector<FramedHole> holes = getFramedHoles();
    const Wall* wall = getWall();
    if (wall != nullptr && leavesNoFramingOutline(*this, *wall, options)) {
        return 1;
    }
    if (holes.empty() || wall == nullptr) {
        return opening::addFramingOutline(records, side, lineOffset, lineRadius, levelCode, options, roomLimits);
    }
    const double scale = framingLineScale(*wall, lineRadius);
    const size_t first = records.size();
    for (const FramedHole& hole : holes) {
        // Each opening's own outline, as a lone opening of its size gives
        // it; a joined rough opening spans them under the highest head, the
        // unit's own framing settings serving it.
        std::vector<OpeningOutlineRecord> own;
        for (const opening* each : hole.openings) {
            // The shared form only reads the opening.
            const_cast<opening*>(each)->opening::addFramingOutline(own, side, lineOffset, lineRadius, levelCode,
                                                                   options, roomLimits);
        }
        if (own.empty()) {
            continue;
        }
        OpeningOutlineRecord record = own.front();
        for (size_t i = 1; i < own.size(); ++i) {
            const OpeningOutlineRecord& other = own[i];
            record.headPositions[0] = std::min(record.leftEdge(), other.leftEdge());
            record.headPositions[1] = std::max(record.rightEdge(), other.rightEdge());
            record.headHeights[0] = record.headHeights[1] = std::max(record.headHeights[0], other.headHeights[0]);
            record.top = std::max(record.top, other.top);
            if (other.bottom < record.bottom) {
                record.bottom = other.bottom;
                record.flags = static_cast<uint16_t>((record.flags & ~OpeningOutlineRecord::kOnFloor) |
                                                     (other.flags & OpeningOutlineRecord::kOnFloor));
            }
            record.source = this;
        }
        // Where it meets a neighbour of another size it ends at the
        // mullion's middle; the heights stand on the floor its top does.
        const double base = record.top - hole.top;
        if (hole.meets[FramedHole::kLowEnd]) {
            record.headPositions[0] = scale * hole.meetAt[FramedHole::kLowEnd] - lineOffset;
            record.flags |= OpeningOutlineRecord::kMeetsAtLowEnd;
        }
        if (hole.meets[FramedHole::kHighEnd]) {
            record.headPositions[static_cast<size_t>(record.pointCount - 1)] =
                scale * hole.meetAt[FramedHole::kHighEnd] - lineOffset;
            record.flags |= OpeningOutlineRecord::kMeetsAtHighEnd;
        }
        if (hole.meets[FramedHole::kHead] && record.pointCount == 2) {
            record.headHeights[0] = record.headHeights[1] = base + hole.meetAt[FramedHole::kHead];
            record.flags |= OpeningOutlineRecord::kMeetsAtHead;
        }
        if (hole.meets[FramedHole::kBottom]) {
            record.bottom = base + hole.meetAt[FramedHole::kBottom];
            record.flags = static_cast<uint16_t>((record.flags & ~OpeningOutlineRecord::kOnFloor) |
                                                 OpeningOutlineRecord::kMeetsAtBottom);
        }
        records.push_back(record);
    }
    return records.size() > first ? 0 : 1;
}

namespace {

// The two places where the head polyline crosses the height: the index of
// the point before each crossing and the crossing itself; a first point above
// the height counts as the first crossing, a last one above it as the
// second.
struct HeadCrossings {
    int count = 0;
    std::array<int, 2> before{};
    std::array<Location2, 2> at{};
    std::array<bool, 2> onEdge{};
};

HeadCrossings findHeadCrossings(const OpeningOutlineRecord& record, double h)
{
    HeadCrossings found;
    const int n = record.pointCount;
    auto point = [&record](int i) {
        return Location2(record.headPositions[static_cast<size_t>(i)], record.headHeights[static_cast<size_t>(i)]);
    };
    if (n < 1) {
        return found;
    }
    if (point(0).y > h) {
        found.before[0] = -1;
        found.at[0] = point(0);
        found.onEdge[0] = false;
        found.count = 1;
    }
    for (int i = 0; i + 1 < n && found.count < 2; ++i) {
        const Location2 a = point(i);
        const Location2 b = point(i + 1);
        if ((a.y - h) * (b.y - h) < 0.0) {
            const double t = (h - a.y) / (b.y - a.y);
            found.before[static_cast<size_t>(found.count)] = i;
            found.at[static_cast<size_t>(found.count)] = Location2(a.x + t * (b.x - a.x), h);
            found.onEdge[static_cast<size_t>(found.count)] = true;
            ++found.count;
        }
    }
    if (found.count == 1 && point(n - 1).y > h) {
        found.before[1] = n - 1;
        found.at[1] = point(n - 1);
        found.onEdge[1] = false;
        found.count = 2;
    }
    return found;
}

void setHead(OpeningOutlineRecord& record, const std::vector<Location2>& points)
{
    VIX_ASSERT(points.size() <= 4);
    record.pointCount = static_cast<int16_t>(std::min<size_t>(points.size(), 4));
    for (int16_t i = 0; i < record.pointCount; ++i) {
        record.headPositions[static_cast<size_t>(i)] = points[static_cast<size_t>(i)].x;
        record.headHeights[static_cast<size_t>(i)] = points[static_cast<size_t>(i)].y;
    }
}

} // namespace

bool cutHeadAtHeight(OpeningOutlineRecord& record, double height)
{
    const HeadCrossings found = findHeadCrossings(record, height);
    if (found.count < 2) {
        return false;
    }
    std::vector<Location2> kept;
    if (found.onEdge[0]) {
        kept.push_back(found.at[0]);
    }
    for (int i = found.before[0] + 1; i <= found.before[1]; ++i) {
        kept.emplace_back(record.headPositions[static_cast<size_t>(i)], record.headHeights[static_cast<size_t>(i)]);
    }
    if (found.onEdge[1]) {
        kept.push_back(found.at[1]);
    }
    setHead(record, kept);
    return true;
}

bool cutHeadAtLevelTop(OpeningOutlineRecord& record, const double* left, const double* centre, const double* right)
{
    if (centre == nullptr) {
        return false;
    }
    if (left != nullptr && right != nullptr) {
        const double width = record.rightEdge() - record.leftEdge();
        const double slope = std::fabs(*left - *right);
        if (slope > 2.0 * framingTolerance() || slope > 0.2 * width) {
            return false;
        }
    }
    const HeadCrossings found = findHeadCrossings(record, *centre);
    if (found.count < 2) {
        return false;
    }
    std::vector<Location2> kept;
    for (int i = 0; i <= found.before[0]; ++i) {
        kept.emplace_back(record.headPositions[static_cast<size_t>(i)], record.headHeights[static_cast<size_t>(i)]);
    }
    kept.emplace_back(found.at[0].x, *centre);
    kept.emplace_back(found.at[1].x, *centre);
    for (int i = found.before[1] + 1; i < record.pointCount; ++i) {
        kept.emplace_back(record.headPositions[static_cast<size_t>(i)], record.headHeights[static_cast<size_t>(i)]);
    }
    setHead(record, kept);
    return true;
}

void fitOpeningHeadToWallTop(int16_t levelCode, OpeningOutlineRecord& record, const Wall& wall,
                             const FramingOutlineOptions& options)
{
    auto heightAt = [&wall](double along, int32_t kind, double& out) {
        bool failed = false;
        out = wall.getHeightAt(framingPointAlong(wall, along), kind, 2, failed);
        return !failed;
    };
    const double mid = (record.leftEdge() + record.rightEdge()) / 2.0;
    auto levelCut = [&](int32_t kind) {
        double l = 0.0;
        double c = 0.0;
        double r = 0.0;
        const bool hl = heightAt(record.leftEdge(), kind, l);
        const bool hc = heightAt(mid, kind, c);
        const bool hr = heightAt(record.rightEdge(), kind, r);
        return cutHeadAtLevelTop(record, hl ? &l : nullptr, hc ? &c : nullptr, hr ? &r : nullptr);
    };
    if (levelCode == 1) {
        double h = 0.0;
        if (heightAt(mid, WallHeightSegment::kTop, h)) {
            cutHeadAtHeight(record, h);
        }
    } else if (levelCode == 0) {
        if (!levelCut(WallHeightSegment::kTop)) {
            if (options.part == 2) {
                levelCut(WallHeightSegment::kPonySplit);
            } else if (options.part == 1) {
                double h = 0.0;
                if (heightAt(mid, WallHeightSegment::kPonySplit, h)) {
                    cutHeadAtHeight(record, h);
                }
            }
        }
    }
}

// --- Panel edges and loops ----------------------------------------------------------

double FramingEdge::dx() const
{
    const double l = length();
    return l > 0.0 ? (b.x - a.x) / l : 0.0;
}

double FramingEdge::dy() const
{
    const double l = length();
    return l > 0.0 ? (b.y - a.y) / l : 0.0;
}

double FramingEdge::length() const
{
    // Most framing edges are level or plumb; their length is then the one
    // difference's size, which is what hypot gives with the other zero.
    const double x = b.x - a.x;
    const double y = b.y - a.y;
    if (y == 0.0) {
        return std::fabs(x);
    }
    if (x == 0.0) {
        return std::fabs(y);
    }
    return std::hypot(x, y);
}

double framingLoopArea(const FramingLoop& loop)
{
    // Positive for the clockwise order of panels (top edges run in +x).
    return signedElevationArea(loop);
}

double FramingPanel::area() const
{
    double sum = 0.0;
    for (const FramingLoop& loop : loops) {
        sum += framingLoopArea(loop);
    }
    return sum;
}

namespace {

// Where the lines through two edges meet; false when they are parallel.
bool meetOfEdgeLines(const FramingEdge& first, const FramingEdge& second, Location2& at)
{
    const double d1x = first.b.x - first.a.x;
    const double d1y = first.b.y - first.a.y;
    const double d2x = second.b.x - second.a.x;
    const double d2y = second.b.y - second.a.y;
    const double cross = d1x * d2y - d1y * d2x;
    if (std::fabs(cross) < 1e-12) {
        return false;
    }
    const double t = ((second.a.x - first.a.x) * d2y - (second.a.y - first.a.y) * d2x) / cross;
    at = Location2(first.a.x + d1x * t, first.a.y + d1y * t);
    return true;
}

// Moves edge i sideways along its right normal by the distance, its
// neighbours meeting it again.
void moveFramingEdge(FramingLoop& loop, size_t i, double distance)
{
    const size_t n = loop.size();
    FramingEdge& edge = loop[i];
    FramingEdge& before = loop[(i + n - 1) % n];
    FramingEdge& after = loop[(i + 1) % n];
    const double nx = edge.dy() * distance;
    const double ny = -edge.dx() * distance;
    FramingEdge moved = edge;
    moved.a = Location2(edge.a.x + nx, edge.a.y + ny);
    moved.b = Location2(edge.b.x + nx, edge.b.y + ny);
    Location2 start;
    Location2 end;
    if (!meetOfEdgeLines(before, moved, start) || !meetOfEdgeLines(moved, after, end)) {
        return;
    }
    edge.a = before.b = start;
    edge.b = after.a = end;
}

bool isWallEndEdge(const FramingEdge& edge)
{
    return edge.has(FramingEdge::kFirstStep) || edge.has(FramingEdge::kSecondStep);
}

} // namespace

void widenSmallSteps(FramingLoop& loop)
{
    const size_t n = loop.size();
    if (n < 3) {
        return;
    }
    const double T = framingTolerance();
    for (const auto& [bit, sign] : {std::pair<uint16_t, double>{FramingEdge::kFirstStep, 1.0},
                                    std::pair<uint16_t, double>{FramingEdge::kSecondStep, -1.0}}) {
        for (size_t i = 0; i < n; ++i) {
            const FramingEdge& edge = loop[i];
            if (!edge.has(bit)) {
                continue;
            }
            const FramingEdge& before = loop[(i + n - 1) % n];
            const FramingEdge& after = loop[(i + 1) % n];
            const double rise = edge.length() * edge.dy() * sign;
            if (!(rise < T / 2.0) || std::fabs(edge.dx()) >= 0.1 || std::fabs(before.dx()) <= 0.1 ||
                std::fabs(after.dx()) <= 0.1) {
                continue;
            }
            const double m1 = before.dy() / before.dx();
            const double m2 = after.dy() / after.dx();
            const double k = edge.dy() * (m2 - m1) * sign;
            if (std::fabs(k) > 0.05) {
                moveFramingEdge(loop, i, (T / 2.0 - rise) / k);
            }
        }
    }
}

void removeSmallNotches(FramingLoop& loop)
{
    const double module = framingModule();
    for (size_t i = 0; i < loop.size() && loop.size() >= 5;) {
        const size_t n = loop.size();
        const FramingEdge& edge = loop[i];
        const size_t prev = (i + n - 1) % n;
        const size_t next = (i + 1) % n;
        const bool vertical = std::fabs(loop[prev].dx()) <= 0.01 && std::fabs(loop[next].dx()) <= 0.01;
        if (!edge.has(FramingEdge::kNotchEdge) || std::fabs(edge.dy()) > 0.01 || edge.length() > module || !vertical) {
            ++i;
            continue;
        }
        bool removed = false;
        // Side c: the short neighbour before the edge, then after it.
        for (int c = 0; c < 2 && !removed; ++c) {
            const size_t shortOne = c == 0 ? prev : next;
            const size_t e3 = c == 0 ? (prev + n - 1) % n : (next + 1) % n;
            const size_t e4 = c == 0 ? next : prev;
            if (loop[shortOne].length() >= module) {
                continue;
            }
            if (std::fabs(loop[e3].dx()) < 0.01 || std::fabs(loop[e3].dy()) < 0.01) {
                continue;
            }
            if (isWallEndEdge(edge) || isWallEndEdge(loop[shortOne]) || isWallEndEdge(loop[e3]) ||
                isWallEndEdge(loop[e4])) {
                continue;
            }
            Location2 at;
            if (!meetOfEdgeLines(loop[e3], loop[e4], at)) {
                continue;
            }
            const Location2 end = c == 0 ? loop[e4].a : loop[e4].b;
            const double reach = std::hypot(at.x - end.x, at.y - end.y);
            if (!(reach > 0.0 && reach < module)) {
                continue;
            }
            if (c == 0) {
                loop[e3].b = at;
                loop[e4].a = at;
            } else {
                loop[e4].b = at;
                loop[e3].a = at;
            }
            // Erase the higher index first so that the lower one stays valid.
            const size_t high = std::max(i, shortOne);
            const size_t low = std::min(i, shortOne);
            loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(high));
            loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(low));
            removed = true;
            i = 0;
        }
        if (!removed) {
            ++i;
        }
    }
}

namespace {

// The dot product of the two edges' unit directions, as dx() and dy() give
// them, from their lengths.
double unitDot(const FramingEdge& e, double eLength, const FramingEdge& f, double fLength)
{
    const double ex = eLength > 0.0 ? (e.b.x - e.a.x) / eLength : 0.0;
    const double ey = eLength > 0.0 ? (e.b.y - e.a.y) / eLength : 0.0;
    const double fx = fLength > 0.0 ? (f.b.x - f.a.x) / fLength : 0.0;
    const double fy = fLength > 0.0 ? (f.b.y - f.a.y) / fLength : 0.0;
    return ex * fx + ey * fy;
}

} // namespace

void removeRedundantFramingEdges(FramingLoop& loop, double tolerance)
{
    bool changed = true;
    while (changed && loop.size() > 3) {
        changed = false;
        for (size_t i = 0; i < loop.size() && loop.size() > 3; ++i) {
            FramingEdge& edge = loop[i];
            const double edgeLength = edge.length();
            if (edgeLength < 0.0001) {
                loop[(i + loop.size() - 1) % loop.size()].b = edge.b;
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
            FramingEdge& next = loop[(i + 1) % loop.size()];
            // The next edge's start lies on this edge's line and the two run
            // the same way: one edge.
            const double cross = (edge.b.x - edge.a.x) * (next.b.y - edge.a.y) - (edge.b.y - edge.a.y) * (next.b.x - edge.a.x);
            const double spanLength = std::hypot(next.b.x - edge.a.x, next.b.y - edge.a.y);
            // The directions only where the start lies on the line: each
            // edge's length is found once.
            if (spanLength > 0.0 && std::fabs(cross) / spanLength < tolerance * 0.01 &&
                unitDot(edge, edgeLength, next, next.length()) > 0.0 && edge.flags == next.flags &&
                edge.openingMark == next.openingMark) {
                edge.b = next.b;
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>((i + 1) % loop.size()));
                changed = true;
                break;
            }
        }
    }
}

std::unique_ptr<polyLineS2> makePanelPolyLine(const FramingPanel& panel)
{
    // Made as reading it back leaves it, so that a save writes the same
    // bytes before and after a reopen: the layer set before the edges come
    // in (they take the outline's layer), the box around the edges and the
    // area known.
    auto makeLoop = [](const FramingLoop& loop) {
        auto outline = std::make_unique<polyLineS2>();
        outline->setPolyType(15);
        outline->setLayerId(LayerID(5));
        for (const FramingEdge& edge : loop) {
            auto* line = new Line(pvector(edge.a, edge.b));
            wPolyEdge& record = line->getOrCreateWallPolyEdge();
            record.setEdgeFlags(edge.flags);
            record.setOffset(edge.endOffset);
            // The framing keeps the opening mark of an edge in the record's
            // second value.
            record.setValue2(edge.openingMark);
            // The wall's ends (the step edges) stay where they are when the
            // outline is offset, as its split at narrow necks does.
            if (edge.has(FramingEdge::kFirstStep) || edge.has(FramingEdge::kSecondStep)) {
                line->setFlags(static_cast<uint8_t>(line->getFlags() | CADObject::kFlagA5));
            }
            outline->appendEdge(line);
        }
        outline->setClosed(true);
        outline->recalculate();
        outline->getSignedArea();
        return outline;
    };
    if (panel.loops.empty()) {
        return std::make_unique<polyLineS2>();
    }
    std::unique_ptr<polyLineS2> outer = makeLoop(panel.loops.front());
    for (size_t i = 1; i < panel.loops.size(); ++i) {
        outer->linkAsLoop(makeLoop(panel.loops[i]).release());
    }
    // Linking a hole forgets the outline's area: known again, as it is
    // once read back.
    if (panel.loops.size() > 1) {
        outer->getSignedArea();
    }
    return outer;
}

namespace {

FramingLoop loopOfLines(const polyLine& outline)
{
    FramingLoop loop;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& line = outline.getLine(i);
        FramingEdge edge;
        edge.a = line.getEndPoint(STARTV);
        edge.b = line.getEndPoint(ENDV);
        if (const auto* record = dynamic_cast<const wPolyEdge*>(line.getUtility())) {
            edge.flags = record->getEdgeFlags();
            edge.endOffset = record->getOffset();
            edge.openingMark = static_cast<int32_t>(std::lround(record->getValue2()));
        }
        loop.push_back(edge);
    }
    return loop;
}

FramingPanel panelOfLoops(const polyLineS& outline)
{
    FramingPanel panel;
    for (const polyLineS* loop = &outline; loop != nullptr; loop = loop->getNextLoop()) {
        panel.loops.push_back(loopOfLines(*loop));
    }
    return panel;
}

} // namespace

FramingPanel panelOfPolyLine(const polyLineS2& outline)
{
    return panelOfLoops(outline);
}

// --- The part's outline and its panels --------------------------------------------------

FramingLoop buildFramingOutline(Wall& wall, int16_t part, WallFramingInfo& info)
{
    info.part = part;
    info.fwall = &wall;
    info.hostWall = &wall;
    const double length = wall.getLength();
    // Studs of every wall stand on one grid from the framing reference
    // marker that applies at the wall's middle (the plan's origin without
    // one), as the framing pass collected the floor's markers.
    const Location2 middle = framingPointAlong(wall, length / 2.0);
    info.layoutOrigin = framingDistanceAlong(wall, framingReference(wall.getFloor(), 2, &middle));
    // The places along the wall where its top or bottom may turn.
    std::vector<double> stops;
    // Each list below is sized once: a part makes them afresh each time.
    stops.reserve(2 + 2 * wall.getHeightSegments().size());
    stops.push_back(0.0);
    stops.push_back(length);
    for (const WallHeightSegment& segment : wall.getHeightSegments()) {
        if (segment.getKind() == WallHeightSegment::kTop || segment.getKind() == WallHeightSegment::kBase) {
            for (int i = 0; i < 2; ++i) {
                const double at = segment.getPosition(i);
                if (at > 0.0 && at < length) {
                    stops.push_back(at);
                }
            }
        }
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
                stops.end());
    const int32_t topKind = part == 2 ? WallHeightSegment::kPonySplit : WallHeightSegment::kTop;
    const int32_t bottomKind = part == 1 ? WallHeightSegment::kPonySplit : WallHeightSegment::kBase;
    auto height = [&wall](double along, int32_t kind) {
        bool failed = false;
        return wall.getHeightAt(framingPointAlong(wall, along), kind, 2, failed);
    };
    // Where the height jumps at a stop (a segment ends at one height and the
    // next starts at another) the outline steps there: a vertical edge from
    // the height just before to the height just after, not a slope over the
    // span beside it.
    auto profile = [&](int32_t kind) {
        constexpr double kNear = 1e-5;
        std::vector<Location2> points;
        points.reserve(2 * stops.size());
        for (size_t i = 0; i < stops.size(); ++i) {
            const double at = stops[i];
            if (i > 0 && i + 1 < stops.size()) {
                const double before = height(at - std::min(kNear, (at - stops[i - 1]) / 4.0), kind);
                const double after = height(at + std::min(kNear, (stops[i + 1] - at) / 4.0), kind);
                if (std::fabs(after - before) > 0.01) {
                    points.emplace_back(at, before);
                    points.emplace_back(at, after);
                    continue;
                }
            }
            points.emplace_back(at, height(at, kind));
        }
        return points;
    };
    const std::vector<Location2> top = profile(topKind);
    const std::vector<Location2> bottom = profile(bottomKind);
    FramingLoop loop;
    if (length <= 0.0) {
        return loop;
    }
    loop.reserve(top.size() + bottom.size());
    for (size_t i = 0; i + 1 < top.size(); ++i) {
        loop.push_back({top[i], top[i + 1], FramingEdge::kNotchEdge, 0.0, 0});
    }
    loop.push_back({top.back(), bottom.back(), FramingEdge::kSecondStep, 0.0, 0});
    for (size_t i = bottom.size() - 1; i > 0; --i) {
        loop.push_back({bottom[i], bottom[i - 1], 0, 0.0, 0});
    }
    loop.push_back({bottom.front(), top.front(), FramingEdge::kFirstStep, 0.0, 0});
    if (framingLoopArea(loop) <= 0.0) {
        return {};
    }
    // Wall ends too short to frame are widened; notches too small to frame
    // are filled.
    widenSmallSteps(loop);
    removeSmallNotches(loop);
    // The ends and the steps near them reach as far as the junctions there
    // let the plates of each level reach.
    if (info.junctions != nullptr) {
        fitFramingOutlineToJunctions(wall, loop, *info.junctions);
    }
    // The elevation is drawn mirrored when the settings ask for it.
    const WallFramingAxis axis = wallFramingAxisOf(wall);
    info.direction = axis.sign;
    info.originX = axis.origin;
    if (info.direction < 0.0) {
        // Mirrored about x = 0, then moved by originX; reversed so that top
        // edges still run in +x.
        FramingLoop mirrored;
        for (auto it = loop.rbegin(); it != loop.rend(); ++it) {
            FramingEdge edge = *it;
            std::swap(edge.a, edge.b);
            edge.a.x = info.originX - edge.a.x;
            edge.b.x = info.originX - edge.b.x;
            mirrored.push_back(edge);
        }
        loop = std::move(mirrored);
    }
    return loop;
}

namespace {

bool sameFramingPoint(const Location2& a, const Location2& b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

// Splits the loop at a vertex it passes twice; false when it passes none.
bool splitAtTouch(const FramingLoop& loop, FramingLoop& first, FramingLoop& second)
{
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (sameFramingPoint(loop[i].a, loop[j].a)) {
                first.assign(loop.begin() + static_cast<std::ptrdiff_t>(i), loop.begin() + static_cast<std::ptrdiff_t>(j));
                second.assign(loop.begin() + static_cast<std::ptrdiff_t>(j), loop.end());
                second.insert(second.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
    }
    return false;
}

size_t countTouchPoints(const FramingLoop& loop)
{
    std::vector<Location2> seen;
    std::vector<Location2> touches;
    for (const FramingEdge& edge : loop) {
        if (std::any_of(seen.begin(), seen.end(), [&edge](const Location2& p) { return sameFramingPoint(p, edge.a); })) {
            if (std::none_of(touches.begin(), touches.end(), [&edge](const Location2& p) { return sameFramingPoint(p, edge.a); })) {
                touches.push_back(edge.a);
            }
        } else {
            seen.push_back(edge.a);
        }
    }
    return touches.size();
}

} // namespace

namespace {

// Where two edges of the loop cross inside both (not at a vertex), each is
// split there, both halves keeping the edge's record; answers the point, or
// false when the loop crosses itself nowhere.
bool splitFirstFramingCrossing(FramingLoop& loop, Location2& point)
{
    const size_t n = loop.size();
    constexpr double kInside = 1e-9;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j + 1 == n) {
                continue;
            }
            const FramingEdge& p = loop[i];
            const FramingEdge& q = loop[j];
            const double rx = p.b.x - p.a.x;
            const double ry = p.b.y - p.a.y;
            const double sx = q.b.x - q.a.x;
            const double sy = q.b.y - q.a.y;
            const double denominator = rx * sy - ry * sx;
            if (std::fabs(denominator) < 1e-12) {
                continue;
            }
            const double t = ((q.a.x - p.a.x) * sy - (q.a.y - p.a.y) * sx) / denominator;
            const double u = ((q.a.x - p.a.x) * ry - (q.a.y - p.a.y) * rx) / denominator;
            if (t <= kInside || t >= 1.0 - kInside || u <= kInside || u >= 1.0 - kInside) {
                continue;
            }
            point = Location2(p.a.x + t * rx, p.a.y + t * ry);
            FramingEdge qTail = q;
            qTail.a = point;
            loop[j].b = point;
            loop.insert(loop.begin() + static_cast<std::ptrdiff_t>(j + 1), qTail);
            FramingEdge pTail = loop[i];
            pTail.a = point;
            loop[i].b = point;
            loop.insert(loop.begin() + static_cast<std::ptrdiff_t>(i + 1), pTail);
            return true;
        }
    }
    return false;
}

// An outline that crosses itself (a bottom rising through the top) keeps
// only its largest simple piece of the outline's own turn; the pieces
// beyond a crossing are no wall. Points where it only touches itself stay.
FramingLoop firstSimplePieceOf(FramingLoop outline)
{
    // Moved in, not copied as a list of one would be.
    std::vector<FramingLoop> pending;
    pending.push_back(std::move(outline));
    FramingLoop best;
    double bestArea = 0.0;
    while (!pending.empty()) {
        FramingLoop loop = std::move(pending.back());
        pending.pop_back();
        Location2 at;
        if (!splitFirstFramingCrossing(loop, at)) {
            const double area = framingLoopArea(loop);
            if (area > bestArea) {
                bestArea = area;
                best = std::move(loop);
            }
            continue;
        }
        // The loop passes the crossing twice: the stretch between is one
        // piece, the rest the other.
        size_t first = loop.size();
        size_t second = loop.size();
        for (size_t k = 0; k < loop.size(); ++k) {
            if (sameFramingPoint(loop[k].a, at)) {
                (first == loop.size() ? first : second) = k;
            }
        }
        if (second == loop.size()) {
            continue;
        }
        FramingLoop inner(loop.begin() + static_cast<std::ptrdiff_t>(first), loop.begin() + static_cast<std::ptrdiff_t>(second));
        FramingLoop outer(loop.begin() + static_cast<std::ptrdiff_t>(second), loop.end());
        outer.insert(outer.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(first));
        pending.push_back(std::move(inner));
        pending.push_back(std::move(outer));
    }
    return best;
}

// An attic wall's outline falls apart where it is narrower than four
// tolerances (under a valley of two roofs): each piece is a panel of its
// own. Answers whether it was split.
bool splitAtticOutlineAtNecks(const FramingLoop& outline, std::vector<FramingPanel>& panels)
{
    polyLineS2* whole = makePanelPolyLine(FramingPanel{{outline}}).release();
    std::vector<polyLine*> pieces;
    const bool split = splitAtNarrowings(whole, 2.0 * framingTolerance(), pieces);
    for (polyLine* piece : pieces) {
        if (split) {
            if (const auto* closed = dynamic_cast<const polyLineS*>(piece)) {
                FramingPanel panel = panelOfLoops(*closed);
                if (!panel.loops.empty() && framingLoopArea(panel.loops.front()) > 0.0) {
                    panels.push_back(std::move(panel));
                }
            }
        }
        delete piece;
    }
    return split;
}

} // namespace

void prepareFramingPanels(WallFramingInfo& info, FramingLoop outline, std::vector<FramingPanel>& panels)
{
    const double T = framingTolerance();
    removeRedundantFramingEdges(outline, T);
    if (framingLoopArea(outline) < 300.0 * T * T) {
        return;
    }
    outline = firstSimplePieceOf(std::move(outline));
    if (outline.size() < 3) {
        return;
    }
    const size_t touches = countTouchPoints(outline);
    if (touches > 0 && touches % 2 == 0) {
        std::vector<FramingLoop> pending;
        pending.push_back(std::move(outline));
        while (!pending.empty()) {
            FramingLoop loop = std::move(pending.back());
            pending.pop_back();
            FramingLoop a;
            FramingLoop b;
            if (splitAtTouch(loop, a, b)) {
                pending.push_back(std::move(a));
                pending.push_back(std::move(b));
            } else if (framingLoopArea(loop) > 0.0) {
                panels.emplace_back().loops.push_back(std::move(loop));
            }
        }
        return;
    }
    if (info.hostWall != nullptr && info.hostWall->isAtticWall() && splitAtticOutlineAtNecks(outline, panels)) {
        return;
    }
    // Moved in, not copied as a list of one would be.
    panels.emplace_back().loops.push_back(std::move(outline));
}

// --- Opening framing records -----------------------------------------------------------

void makeOpeningFramingRecords(const std::vector<OpeningOutlineRecord>& outlines, WallFramingInfo& info)
{
    info.openings.reserve(info.openings.size() + outlines.size());
    for (const OpeningOutlineRecord& outline : outlines) {
        OpeningFramingRecord record;
        record.outline = outline;
        record.outline.flags |= OpeningOutlineRecord::kFramingRecord;
        record.pointCount = outline.pointCount;
        for (int16_t i = 0; i < outline.pointCount; ++i) {
            record.headX[static_cast<size_t>(i)] = framingToDivisions(outline.headPositions[static_cast<size_t>(i)]);
            record.headY[static_cast<size_t>(i)] = framingToDivisions(outline.headHeights[static_cast<size_t>(i)]);
        }
        record.bottom = framingToDivisions(outline.bottom);
        if (const opening* source = outline.source) {
            const uint16_t own = source->getFramingFlags();
            if ((own & opening::kFramingThinJack) != 0) {
                record.outline.flags |= OpeningOutlineRecord::kThinJack;
            }
            if ((own & opening::kFramingNoJacks) != 0) {
                record.outline.flags |= OpeningOutlineRecord::kNoJacks;
            }
        }
        record.index = static_cast<int32_t>(info.openings.size());
        info.openings.push_back(record);
    }
}

namespace {

// A small wall of a bay or bow window (framed for the wall holding the
// window) gives its openings the top and the framed stretch of its own
// outline along it: its trimmers must fit between the opening and
// the outline's ends.
OpeningFramingContext openingFramingContextOf(const WallFramingInfo& info)
{
    OpeningFramingContext context;
    if (info.hostWall == nullptr || info.fwall == nullptr || info.hostWall == info.fwall) {
        return context;
    }
    context.bumpOutSide = true;
    // The top along the wall, topAtStart + topRise u, in divisions as the
    // openings' edges are.
    context.topSlope = info.topRise;
    context.topIntercept = info.topAtStart * framingDivisions();
    context.framingStart = info.framedStart;
    context.framingEnd = info.framedEnd;
    return context;
}

// Completes a record with the header and sill data of its opening: the
// header's depth and the trimmers' width from the room above it and the
// framing settings (unless the opening sets its own), and for an opening on
// the floor a bottom raised over the bottom plates, which run on under it.
void finishOpeningRecord(OpeningFramingRecord& record, const Wall& wall, const wallFrameSpec& spec,
                         const OpeningFramingContext& context)
{
    computeOpeningFraming(record, wall, spec, context);
    const opening* source = record.source();
    const int16_t depth = source != nullptr ? source->getFramingHeaderDepth() : -1;
    const int16_t jacks = source != nullptr ? source->getFramingJackAllowance() : -1;
    if (depth >= 0) {
        record.headerAllowance = depth;
    }
    if (jacks >= 0) {
        record.sideAllowance = jacks;
    }
    if ((record.flags() & OpeningOutlineRecord::kOnFloor) != 0) {
        record.bottomCorrection = -spec.bottomPlateCount * spec.bottomPlateThickness;
    }
}

struct PanelBox {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

// The box of the loop's corners; a loop without edges has a box that
// meets nothing.
PanelBox boxOf(const FramingLoop& loop)
{
    if (loop.empty()) {
        const double inf = std::numeric_limits<double>::infinity();
        return PanelBox{inf, inf, -inf, -inf};
    }
    PanelBox box{loop.front().a.x, loop.front().a.y, loop.front().a.x, loop.front().a.y};
    for (const FramingEdge& edge : loop) {
        box.x0 = std::min(box.x0, edge.a.x);
        box.x1 = std::max(box.x1, edge.a.x);
        box.y0 = std::min(box.y0, edge.a.y);
        box.y1 = std::max(box.y1, edge.a.y);
    }
    return box;
}

// A panel's area, the length of its head edges and its outline's perimeter, summed
// loop by loop in the panel's order: a panel with one more loop at its end
// takes the sums so far and adds that loop's, with the same result as
// summing it afresh. Beside the sums it keeps the box of the outline and of
// each hole, so that testing an opening against a panel with many holes
// does not walk every hole again.
struct PanelMeasure {
    double area = 0.0;
    double heads = 0.0;
    double perimeter = 0.0;
    PanelBox outer;
    boost::container::small_vector<PanelBox, 2> holes;

    void add(const FramingLoop& loop, bool outline = true)
    {
        area += framingLoopArea(loop);
        for (const FramingEdge& edge : loop) {
            if (outline) {
                perimeter += edge.length();
            }
            if (edge.has(FramingEdge::kHead)) {
                heads += edge.length();
            }
        }
    }
    // Adds a hole: its area, heads and box. The perimeter is the outline's
    // alone: a hole does not make a piece a sliver (a tall narrow rough
    // opening in a narrow wall would otherwise drop the whole piece, its
    // plates with it).
    void addHole(const FramingLoop& loop)
    {
        add(loop, false);
        holes.push_back(boxOf(loop));
    }
};

PanelMeasure measureOfPanel(const FramingPanel& panel)
{
    PanelMeasure measure;
    for (size_t i = 0; i < panel.loops.size(); ++i) {
        if (i == 0) {
            measure.add(panel.loops[i]);
            measure.outer = boxOf(panel.loops[i]);
        } else {
            measure.addHole(panel.loops[i]);
        }
    }
    return measure;
}

// The side lines of the panel at the opening: the nearest upward edge at or
// left of the left jamb and downward edge at or right of the right jamb,
// in divisions along the wall. With the panel's measure, a loop whose box
// holds no x that could bring a limit nearer is passed over unwalked.
void panelSideLimits(const WallFramingInfo& info, const OpeningFramingRecord& record, const FramingPanel& panel,
                     const PanelMeasure* measure, double& leftLimit, double& rightLimit)
{
    const double y = framingFromDivisions(record.headY[0] + record.headerAllowance);
    const double left = info.detailX(framingFromDivisions(record.leftJamb()));
    const double right = info.detailX(framingFromDivisions(record.rightJamb()));
    const double lo = std::min(left, right);
    const double hi = std::max(left, right);
    double bestLeft = -std::numeric_limits<double>::max();
    double bestRight = std::numeric_limits<double>::max();
    // The limits are the nearest such edges whatever the order they are met
    // in: the loops are walked last first, so that the holes of the openings
    // cut just before this one, which lie nearest, are met first and the
    // edges beyond them are passed over by their x alone.
    const bool boxed = measure != nullptr && measure->holes.size() + 1 == panel.loops.size();
    for (size_t n = panel.loops.size(); n-- > 0;) {
        if (boxed) {
            // Every x of the loop's edges lies in [x0, x1] (one that is not
            // a number makes the box none, and the loop is walked).
            const PanelBox& box = n == 0 ? measure->outer : measure->holes[n - 1];
            if ((box.x1 <= bestLeft || box.x0 > lo) && (box.x0 >= bestRight || box.x1 < hi)) {
                continue;
            }
        }
        for (const FramingEdge& edge : panel.loops[n]) {
            // Only upright edges the height y crosses.
            if (y < std::min(edge.a.y, edge.b.y) || y > std::max(edge.a.y, edge.b.y)) {
                continue;
            }
            const double at = edge.a.x;
            if (!(at <= lo && at > bestLeft) && !(at >= hi && at < bestRight)) {
                continue;
            }
            const double up = edge.dy();
            if (std::fabs(up) < 0.99 || std::fabs(edge.dx()) > 0.01) {
                continue;
            }
            const double x = edge.a.x;
            if (up > 0.0 && x <= lo && x > bestLeft) {
                bestLeft = x;
            } else if (up < 0.0 && x >= hi && x < bestRight) {
                bestRight = x;
            }
        }
    }
    const bool foundLeft = bestLeft > -std::numeric_limits<double>::max();
    const bool foundRight = bestRight < std::numeric_limits<double>::max();
    double l = foundLeft ? info.alongX(bestLeft) * framingDivisions() : -32766.0;
    double r = foundRight ? info.alongX(bestRight) * framingDivisions() : 32766.0;
    if (info.direction < 0.0) {
        std::swap(l, r);
        l = foundRight ? l : -32766.0;
        r = foundLeft ? r : 32766.0;
    }
    leftLimit = l;
    rightLimit = r;
}

void snapJambsToPanel(const WallFramingInfo& info, const wallFrameSpec& spec, OpeningFramingRecord& record,
                      const FramingPanel& panel, const PanelMeasure* measure)
{
    double leftLimit = 0.0;
    double rightLimit = 0.0;
    panelSideLimits(info, record, panel, measure, leftLimit, rightLimit);
    const double a = spec.studThickness + record.sideAllowance;
    auto c = static_cast<int32_t>(std::lround(leftLimit + a + 0.5));
    auto e = static_cast<int32_t>(std::lround(rightLimit - a));
    if (info.fromEnd) {
        // Seen from the wall's end its right is the left: each jamb snaps
        // as the other would from there.
        const int32_t w = info.endDivisions;
        c = w - static_cast<int32_t>(std::lround((w - leftLimit) - a));
        e = w - static_cast<int32_t>(std::lround((w - rightLimit) + a + 0.5));
    }
    // A jamb at a mullion stays there: the unit's next opening meets it.
    const uint16_t flags = record.flags();
    if ((flags & OpeningOutlineRecord::kMeetsAtLowEnd) == 0 && record.leftJamb() > c &&
        record.leftJamb() - c < spec.studThickness) {
        record.headX[0] = c;
    }
    const size_t last = static_cast<size_t>(record.pointCount - 1);
    if ((flags & OpeningOutlineRecord::kMeetsAtHighEnd) == 0 && record.rightJamb() < e &&
        e - record.rightJamb() < spec.studThickness) {
        record.headX[last] = e;
    }
}

} // namespace

size_t joinAdjacentOpenings(WallFramingInfo& info, const wallFrameSpec& spec, size_t start)
{
    std::vector<OpeningFramingRecord>& records = info.openings;
    const int32_t g = 3 * spec.studThickness;
    OpeningFramingRecord& first = records[start];
    const opening* firstOpening = first.source();
    std::vector<size_t> group{start};
    int32_t smallestGap = std::numeric_limits<int32_t>::max();
    size_t next = start + 1;
    auto moveJamb = [&records](int32_t from, int32_t to) {
        for (OpeningFramingRecord& other : records) {
            for (int16_t i = 0; i < other.pointCount; ++i) {
                if (other.headX[static_cast<size_t>(i)] == from) {
                    other.headX[static_cast<size_t>(i)] = to;
                }
            }
        }
    };
    while (firstOpening != nullptr && (firstOpening->getFramingFlags() & opening::kFramingGangedWithNext) != 0 &&
           next < records.size()) {
        OpeningFramingRecord& r = records[next];
        const opening* rOpening = r.source();
        if (rOpening == nullptr || (rOpening->getFramingFlags() & opening::kFramingGangedWithPrevious) == 0 ||
            r.outline.bottom != first.outline.bottom || r.outline.headHeights[0] != first.outline.headHeights[0]) {
            break;
        }
        OpeningFramingRecord& last = records[group.back()];
        const int32_t gap = r.leftJamb() - last.rightJamb();
        if (gap < g) {
            group.push_back(next);
            smallestGap = std::min(smallestGap, gap);
            ++next;
            continue;
        }
        // The first gap too wide to join stops the walk; one a little wider
        // than three studs is pulled to exactly three.
        const size_t lastPoint = static_cast<size_t>(last.pointCount - 1);
        if (gap < 4 * spec.studThickness - 2) {
            const int32_t h = (gap - g) / 2;
            const int32_t oldRight = last.headX[lastPoint];
            const int32_t oldLeft = r.headX[0];
            moveJamb(oldRight, oldRight + h);
            moveJamb(oldLeft, oldLeft + (g + h - gap));
        } else if (gap == 4 * spec.studThickness - 2) {
            const int32_t oldRight = last.headX[lastPoint];
            const int32_t oldLeft = r.headX[0];
            moveJamb(oldRight, oldRight - 1);
            moveJamb(oldLeft, oldLeft + 1);
        } else if (gap == 4 * spec.studThickness - 1) {
            moveJamb(r.headX[0], r.headX[0] + 1);
        }
        break;
    }
    if (group.size() >= 2) {
        OpeningFramingRecord& lastRecord = records[group.back()];
        double highest = first.outline.headHeights[0];
        int32_t highestDivisions = first.headY[0];
        for (size_t index : group) {
            const OpeningFramingRecord& member = records[index];
            for (int16_t i = 0; i < member.pointCount; ++i) {
                highest = std::max(highest, member.outline.headHeights[static_cast<size_t>(i)]);
                highestDivisions = std::max(highestDivisions, member.headY[static_cast<size_t>(i)]);
            }
        }
        const int32_t right = lastRecord.rightJamb();
        first.pointCount = 2;
        first.outline.pointCount = 2;
        first.headX[1] = right;
        first.headY[0] = highestDivisions;
        first.headY[1] = highestDivisions;
        first.outline.headHeights[0] = highest;
        first.outline.headHeights[1] = highest;
        first.outline.headPositions[1] = lastRecord.outline.rightEdge();
        first.groupSize = static_cast<int32_t>(group.size());
        first.smallestGap = smallestGap;
        for (auto it = group.rbegin(); it + 1 != group.rend(); ++it) {
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        for (size_t i = 0; i < records.size(); ++i) {
            records[i].index = static_cast<int32_t>(i);
        }
        return start + 1;
    }
    return next > start + 1 ? next : start + 1;
}

bool meetsNeighbourAt(const WallFramingInfo& info, const OpeningFramingRecord& record, int detailSide)
{
    // The detail runs along the wall unless it is drawn from the wall's end.
    const bool lowEnd = (detailSide == 0) == (info.direction >= 0.0);
    const uint16_t bit = lowEnd ? OpeningOutlineRecord::kMeetsAtLowEnd : OpeningOutlineRecord::kMeetsAtHighEnd;
    return (record.flags() & bit) != 0;
}

RoughOpeningProfile roughOpeningProfile(const WallFramingInfo& info, const OpeningFramingRecord& record,
                                        double headerAllowance, double sideAllowance)
{
    RoughOpeningProfile profile;
    const int16_t n = record.pointCount;
    // A head has at most four points: the working lists stay on the stack
    // (a part works this out three times for every opening).
    boost::container::small_vector<Location2, 4> points;
    for (int16_t i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(info.direction < 0.0 ? n - 1 - i : i);
        points.emplace_back(framingFromDivisions(record.headX[k]) * info.direction + info.originX, framingFromDivisions(record.headY[k]));
    }
    profile.bottom = framingFromDivisions(record.bottom - record.bottomCorrection);
    if (points.size() < 2) {
        profile.head.assign(points.begin(), points.end());
        profile.bottomLeft = profile.bottomRight = profile.bottom;
        return profile;
    }
    // Head segments raised along their left normals, side lines moved out,
    // and every neighbouring pair met again.
    boost::container::small_vector<pvector, 5> lines;
    profile.head.reserve(points.size());
    // A side that meets the next opening of its unit ends at the mullion.
    const double leftAllowance = meetsNeighbourAt(info, record, 0) ? 0.0 : sideAllowance;
    const double rightAllowance = meetsNeighbourAt(info, record, 1) ? 0.0 : sideAllowance;
    lines.emplace_back(Location2(points.front().x - leftAllowance, 0.0),
                       Location2(points.front().x - leftAllowance, 1.0));
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        pvector segment(points[i], points[i + 1]);
        const Vector2 d = segment.getDirection(STARTV);
        const Location2 a(points[i].x - d.dy * headerAllowance, points[i].y + d.dx * headerAllowance);
        const Location2 b(points[i + 1].x - d.dy * headerAllowance, points[i + 1].y + d.dx * headerAllowance);
        lines.emplace_back(a, b);
    }
    lines.emplace_back(Location2(points.back().x + rightAllowance, 0.0),
                       Location2(points.back().x + rightAllowance, 1.0));
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        bool parallel = false;
        Location2 at = lines[i].intersect(lines[i + 1], parallel, 1e-9);
        if (parallel) {
            at = i == 0 ? lines[1].getEndPoint(STARTV) : lines[i].getEndPoint(ENDV);
        }
        profile.head.push_back(at);
    }
    // Bottoms that rise across the opening are not kept yet: both sides
    // stand at the bottom.
    profile.bottomLeft = profile.bottom;
    profile.bottomRight = profile.bottom;
    return profile;
}

FramingLoop roughOpeningOutline(const OpeningFramingRecord& record, const WallFramingInfo& info)
{
    const RoughOpeningProfile profile = roughOpeningProfile(info, record, framingFromDivisions(record.headerAllowance),
                                                            framingFromDivisions(record.sideAllowance));
    FramingLoop loop;
    if (profile.head.size() < 2) {
        return loop;
    }
    loop.reserve(profile.head.size() + 2);
    const int32_t mark = record.index + 1;
    const uint16_t common = FramingEdge::kRoughCut;
    for (size_t i = 0; i + 1 < profile.head.size(); ++i) {
        loop.push_back({profile.head[i], profile.head[i + 1], uint16_t(common | FramingEdge::kHead), 0.0, mark});
    }
    const Location2 lowRight(profile.head.back().x, profile.bottomRight);
    const Location2 lowLeft(profile.head.front().x, profile.bottomLeft);
    loop.push_back({profile.head.back(), lowRight, common, 0.0, mark});
    loop.push_back({lowRight, lowLeft, uint16_t(common | FramingEdge::kSill), 0.0, mark});
    loop.push_back({lowLeft, profile.head.front(), common, 0.0, mark});
    return loop;
}

namespace {

// Whether the piece is worth framing: not smaller than a module square
// (counting its head edges a module deep) and not thinner on average than
// three tolerances (its area against its outline's perimeter).
bool isFramableMeasure(const PanelMeasure& sums)
{
    const double module = framingModule();
    const double T = framingTolerance();
    const double measure = sums.area + module * sums.heads;
    return measure >= module * module && !(sums.perimeter > 0.0 && 2.0 * measure / sums.perimeter < 3.0 * T);
}

bool panelSegmentsMeet(const Location2& a, const Location2& b, const Location2& c, const Location2& d)
{
    auto side = [](const Location2& p, const Location2& q, const Location2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double d1 = side(c, d, a);
    const double d2 = side(c, d, b);
    const double d3 = side(a, b, c);
    const double d4 = side(a, b, d);
    return d1 * d2 <= 0.0 && d3 * d4 <= 0.0;
}

bool insidePanelLoop(const FramingLoop& loop, const Location2& p)
{
    bool inside = false;
    for (const FramingEdge& edge : loop) {
        if ((edge.a.y > p.y) != (edge.b.y > p.y) &&
            p.x < edge.a.x + (p.y - edge.a.y) * (edge.b.x - edge.a.x) / (edge.b.y - edge.a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

// A cutter that lies wholly inside the panel's outline, clear of its
// outline and of its holes by a tolerance, becomes one more hole as it is
// (reversed, as holes run); the general cut is not needed for it.
bool cutsOnlyAHole(const FramingPanel& panel, const PanelMeasure& measure, const FramingLoop& cutter)
{
    const double T = framingTolerance();
    const PanelBox box = boxOf(cutter);
    const FramingLoop& outline = panel.loops.front();
    const PanelBox& outer = measure.outer;
    if (box.x0 < outer.x0 + T || box.x1 > outer.x1 - T || box.y0 < outer.y0 + T || box.y1 > outer.y1 - T) {
        return false;
    }
    for (const FramingEdge& edge : cutter) {
        if (!insidePanelLoop(outline, edge.a)) {
            return false;
        }
        for (const FramingEdge& side : outline) {
            if (panelSegmentsMeet(edge.a, edge.b, side.a, side.b)) {
                return false;
            }
        }
    }
    for (const PanelBox& hole : measure.holes) {
        if (box.x0 < hole.x1 + T && hole.x0 < box.x1 + T && box.y0 < hole.y1 + T && hole.y0 < box.y1 + T) {
            return false;
        }
    }
    return true;
}

// The panel minus the rough opening, with the pieces too small to frame
// dropped, each piece with its measure; false when the cut failed (the panel
// is kept whole). A cut that only adds a hole moves the panel into its one
// piece (the panel is left empty then), so that cutting many openings out
// of one panel does not copy it again for each; its measure moves with it.
bool cutPanel(FramingPanel& panel, PanelMeasure& measure, const FramingLoop& cutter,
              std::vector<FramingPanel>& pieces, std::vector<PanelMeasure>& measures)
{
    if (panel.loops.empty() || panel.loops.front().empty() || cutter.empty()) {
        return false;
    }
    if (cutsOnlyAHole(panel, measure, cutter)) {
        FramingLoop hole;
        hole.reserve(cutter.size());
        for (auto it = cutter.rbegin(); it != cutter.rend(); ++it) {
            FramingEdge edge = *it;
            std::swap(edge.a, edge.b);
            hole.push_back(edge);
        }
        PanelMeasure pieceMeasure = std::move(measure);
        pieceMeasure.addHole(hole);
        if (isFramableMeasure(pieceMeasure)) {
            FramingPanel piece = std::move(panel);
            piece.loops.push_back(std::move(hole));
            pieces.push_back(std::move(piece));
            measures.push_back(std::move(pieceMeasure));
        }
        return true;
    }
    std::shared_ptr<polyLineS> whole(makePanelPolyLine(panel).release());
    FramingPanel cut{{cutter}};
    std::shared_ptr<polyLineS> hole(makePanelPolyLine(cut).release());
    PolyLineSPtrList results;
    if (!subtractPolyLines(whole, {hole}, results)) {
        return false;
    }
    for (const auto& result : results) {
        if (result == nullptr) {
            continue;
        }
        FramingPanel piece = panelOfLoops(*result);
        const PanelMeasure pieceMeasure = measureOfPanel(piece);
        if (isFramableMeasure(pieceMeasure)) {
            pieces.push_back(std::move(piece));
            measures.push_back(std::move(pieceMeasure));
        }
    }
    return true;
}

// Moves the records from first on, made by openings of another wall lying
// in line with this one, onto this wall's line: mirrored when the walls run
// opposite, left to right again.
void moveOutlinesOntoWall(std::vector<OpeningOutlineRecord>& outlines, size_t first, const Wall& from,
                          const Wall& onto)
{
    const Vector2 u = from.getDirection();
    const Vector2 v = onto.getDirection();
    const bool with = u.dx * v.dx + u.dy * v.dy >= 0.0;
    const double q = onto.getDistanceAlong(from.getEndPoint(0));
    auto onThisWall = [&](double along) { return with ? q + along : q - along; };
    for (size_t i = first; i < outlines.size(); ++i) {
        OpeningOutlineRecord& record = outlines[i];
        const auto points = static_cast<size_t>(std::clamp<int16_t>(record.pointCount, 0, 4));
        const auto arcs = static_cast<size_t>(std::clamp<int16_t>(record.archCount, 0, 4));
        for (size_t k = 0; k < points; ++k) {
            record.headPositions[k] = onThisWall(record.headPositions[k]);
        }
        for (size_t k = 0; k < arcs; ++k) {
            record.archPositions[k] = onThisWall(record.archPositions[k]);
        }
        if (!with) {
            std::reverse(record.headPositions.begin(), record.headPositions.begin() + static_cast<std::ptrdiff_t>(points));
            std::reverse(record.headHeights.begin(), record.headHeights.begin() + static_cast<std::ptrdiff_t>(points));
            std::reverse(record.archPositions.begin(), record.archPositions.begin() + static_cast<std::ptrdiff_t>(arcs));
            std::reverse(record.archHeights.begin(), record.archHeights.begin() + static_cast<std::ptrdiff_t>(arcs));
            // The ends that meet a unit's next opening change places too.
            const uint16_t low = record.flags & OpeningOutlineRecord::kMeetsAtLowEnd;
            const uint16_t high = record.flags & OpeningOutlineRecord::kMeetsAtHighEnd;
            record.flags = static_cast<uint16_t>(
                (record.flags & ~(OpeningOutlineRecord::kMeetsAtLowEnd | OpeningOutlineRecord::kMeetsAtHighEnd)) |
                (low != 0 ? OpeningOutlineRecord::kMeetsAtHighEnd : 0) | (high != 0 ? OpeningOutlineRecord::kMeetsAtLowEnd : 0));
        }
    }
}

// The openings of the walls standing on this one over their shared stretch
// (the links of the pass's stacked walls whose lower wall this is).
std::vector<opening*> stackedOpeningsOf(const Wall& wall, const WallFramingInfo& info)
{
    std::vector<opening*> out;
    if (info.stackedWalls == nullptr) {
        return out;
    }
    for (const StackedWallLink& link : *info.stackedWalls) {
        if (link.floor == StackedWallLink::kEndOfLinks) {
            break;
        }
        if (link.lowerWall == &wall && link.upperWall != nullptr) {
            out.insert(out.end(), link.openings.begin(), link.openings.end());
        }
    }
    return out;
}

// Whether the record of an opening of another floor reaches into the part
// framed: the upper part of a pony wall takes what rises above its split,
// the lower part what lies below it.
bool reachesIntoFramedPart(const OpeningOutlineRecord& record, const Wall& wall, int16_t part)
{
    if (part != 1 && part != 2) {
        return true;
    }
    const double centre = (record.leftEdge() + record.rightEdge()) / 2.0;
    bool failed = false;
    const double split =
        wall.getHeightAt(framingPointAlong(wall, centre), WallHeightSegment::kPonySplit, 2, failed);
    if (failed) {
        return true;
    }
    const auto points = static_cast<size_t>(std::clamp<int16_t>(record.pointCount, 1, 4));
    const double head = *std::max_element(record.headHeights.begin(), record.headHeights.begin() + static_cast<std::ptrdiff_t>(points));
    return part == 1 ? head > split : record.bottom < split;
}

// The records of the openings of the floor below or above that stand on
// this wall's line (the wall in line with their own wall at their place is
// this one) and reach into the part framed, moved onto this wall and
// marked with where they came from.
void addOtherFloorOpeningOutlines(Wall& wall, const std::vector<opening*>* others, uint16_t mark,
                                  const FramingOutlineOptions& options, std::vector<OpeningOutlineRecord>& outlines)
{
    plan* floor = wall.getFloor();
    if (others == nullptr || floor == nullptr) {
        return;
    }
    for (opening* placed : *others) {
        const Wall* own = placed != nullptr ? placed->getWall() : nullptr;
        if (own == nullptr || own->findWallInLine(placed->getPositionAlong(), *floor) != &wall) {
            continue;
        }
        const size_t first = outlines.size();
        placed->addFramingOutline(outlines, 0, 0.0, 0.0, 0, options, nullptr);
        moveOutlinesOntoWall(outlines, first, *own, wall);
        for (size_t i = first; i < outlines.size();) {
            if (!reachesIntoFramedPart(outlines[i], wall, options.part)) {
                outlines.erase(outlines.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            outlines[i].flags |= mark;
            ++i;
        }
    }
}

} // namespace

void cutRoughOpenings(Wall& wall, std::vector<FramingPanel>& panels, WallFramingInfo& info, const wallFrameSpec& spec)
{
    std::vector<OpeningOutlineRecord> outlines;
    outlines.reserve(wall.getOpeningList().size());
    FramingOutlineOptions options;
    options.part = info.part;
    options.layerPart = info.part;
    options.layer = -1;
    // The openings of the walls on this one over their shared stretch are
    // framed here as this wall's, not as openings from the floor above.
    const std::vector<opening*> stacked = stackedOpeningsOf(wall, info);
    if (info.openingsAbove != nullptr) {
        std::erase_if(*info.openingsAbove, [&stacked](const opening* each) {
            return std::find(stacked.begin(), stacked.end(), each) != stacked.end();
        });
    }
    for (lobject* object : wall.getOpeningList()) {
        if (auto* placed = dynamic_cast<opening*>(object)) {
            placed->addFramingOutline(outlines, 0, -info.alongShift, 0.0, 0, options, nullptr);
        }
    }
    addOtherFloorOpeningOutlines(wall, info.openingsBelow, OpeningOutlineRecord::kFromFloorBelow, options, outlines);
    addOtherFloorOpeningOutlines(wall, info.openingsAbove, OpeningOutlineRecord::kFromFloorAbove, options, outlines);
    for (opening* placed : stacked) {
        const size_t first = outlines.size();
        placed->addFramingOutline(outlines, 0, 0.0, 0.0, 0, options, nullptr);
        if (const Wall* own = placed->getWall()) {
            moveOutlinesOntoWall(outlines, first, *own, wall);
        }
    }
    // One record or none is in order as it stands (the sort would still
    // take a buffer for it).
    if (outlines.size() > 1) {
        std::stable_sort(outlines.begin(), outlines.end(), [](const OpeningOutlineRecord& a, const OpeningOutlineRecord& b) {
            return a.leftEdge() < b.leftEdge();
        });
    }
    makeOpeningFramingRecords(outlines, info);
    for (size_t i = 0; i < info.openings.size();) {
        const opening* source = info.openings[i].source();
        const uint16_t own = source != nullptr ? source->getFramingFlags() : 0;
        if ((own & opening::kFramingGangedWithNext) != 0 && (own & opening::kFramingGangedWithPrevious) == 0) {
            i = joinAdjacentOpenings(info, spec, i);
        } else {
            ++i;
        }
    }
    std::vector<PanelMeasure> measures;
    measures.reserve(panels.size());
    for (const FramingPanel& panel : panels) {
        measures.push_back(measureOfPanel(panel));
    }
    // The panels after each cut, in lists traded with the panels' own so
    // that every opening reuses their room.
    std::vector<FramingPanel> next;
    std::vector<PanelMeasure> nextMeasures;
    const OpeningFramingContext context = openingFramingContextOf(info);
    for (OpeningFramingRecord& record : info.openings) {
        finishOpeningRecord(record, wall, spec, context);
        if ((record.flags() & OpeningOutlineRecord::kMeetsAtHead) != 0) {
            // The opening above in its unit stands on the mullion: no header.
            record.headerAllowance = 0;
        }
        for (size_t i = 0; i < panels.size(); ++i) {
            snapJambsToPanel(info, spec, record, panels[i], &measures[i]);
        }
        FramingLoop cutter = roughOpeningOutline(record, info);
        removeRedundantFramingEdges(cutter, framingTolerance());
        if (cutter.size() <= 2) {
            continue;
        }
        next.clear();
        nextMeasures.clear();
        for (size_t i = 0; i < panels.size(); ++i) {
            if (!cutPanel(panels[i], measures[i], cutter, next, nextMeasures)) {
                next.push_back(std::move(panels[i]));
                nextMeasures.push_back(std::move(measures[i]));
            }
        }
        panels.swap(next);
        measures.swap(nextMeasures);
    }
    // Steep plain platform-cut edges move in by the plates they carry.
    const double topPlates = spec.topPlateCount * framingFromDivisions(spec.topPlateThickness);
    const double bottomPlates = spec.bottomPlateCount * framingFromDivisions(spec.bottomPlateThickness);
    for (FramingPanel& panel : panels) {
        for (FramingLoop& loop : panel.loops) {
            for (FramingEdge& edge : loop) {
                const double dx = edge.dx();
                const double dy = edge.dy();
                if (!edge.has(FramingEdge::kPlatformCutPlain) || std::fabs(dx) < 0.1 || std::fabs(dy / dx) < 3.0) {
                    continue;
                }
                const double d = dx > 0.0 ? topPlates : bottomPlates;
                edge.a = Location2(edge.a.x + dy * d, edge.a.y - dx * d);
                edge.b = Location2(edge.b.x + dy * d, edge.b.y - dx * d);
            }
        }
    }
}
