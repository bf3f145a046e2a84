// Platform edges under roof planes: cut depths along an edge, the flat run of
// roof on an edge, and the splits where the depth steps.
#include "platform/PlatformRoofEdges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// Measures how deep roof planes cut into a platform's edges and splits those edges where the depth
// steps. The split walk takes an edge's height segments, pads the wide gaps with segments for no
// roof, compares the depths of neighbouring segments and hands each step to the edge's record,
// which divides the line, copies itself to the far piece and puts a mark edge between the two.
// Both stages share the record's list of height segments, so the steps have to be worked out
// before that list is emptied. The search for a flat run reads the same list but changes nothing.
constexpr const char* kRoofEdgesSource = "PlatformRoofEdges";
constexpr long long kCutDepthOutOfRange = 314004325;
constexpr int16_t kArcEdgeType = 40;
// Height of the filler segments that stand for no roof.
constexpr double kNoRoofHeight = 32766.0;

const platForm* platformOf(const Line& edge)
{
    return dynamic_cast<const platForm*>(edge.getOwnerPolyLine());
}

bool isArcPlatformEdge(const Line& edge)
{
    return edge.which() == kArcEdgeType;
}

// A segment keeps its height along the edge: its ends differ by less than
// 0.2 in (an inch on an arc edge).
bool isLevel(const WallHeightSegment& segment, bool arc)
{
    return std::fabs(segment.getHeight(0) - segment.getHeight(1)) < (arc ? 1.0 : 0.2) * gRoundUnitsPerInch;
}

// A split the depth steps call for.
struct RoofStep {
    int16_t side = 0;
    double position = 0.0;
    Roof* planes[2] = {nullptr, nullptr};
    int16_t depths[2] = {0, 0};
};

// The clearance at an end of the edge that keeps splits off the corner:
// 2 in over the sine of half the turn there, plus 2 in.
double cornerClearance(const Line& edge, int16_t end)
{
    const Line* neighbour = edge.next(end);
    if (neighbour == nullptr) {
        return 2.0 * gRoundUnitsPerInch;
    }
    const Vector2 a = edge.getPvector().getVector();
    const Vector2 b = neighbour->getPvector().getVector();
    // The difference of two unit directions is twice the sine of half the turn. A right-angled
    // corner gives 0.707 and so 2 / 0.707 + 2, about 4.8 in; edges that run straight on give 0,
    // which the next line replaces by 1 to avoid dividing by zero, for 4 in.
    const double half = 0.5 * std::hypot(a.dx - b.dx, a.dy - b.dy);
    const double sine = half < 0.0001 ? 1.0 : half;
    return 2.0 * gRoundUnitsPerInch / sine + 2.0 * gRoundUnitsPerInch;
}

// Equal heights let the filler pass isLevel, and as no roof is set on it roofCutDepth answers 0,
// so a gap in the roof compares as an uncut stretch.
WallHeightSegment noRoofSegment(double start, double end)
{
    WallHeightSegment filler(WallHeightSegment::kRoofHeight, kNoRoofHeight, kNoRoofHeight);
    filler.setPosition(0, start);
    filler.setPosition(1, end);
    return filler;
}

// The roof steps along one edge of a platform.
std::vector<RoofStep> findRoofSteps(Line& edge, platEd& record)
{
    const double length = edge.getLength();
    const double startClear = cornerClearance(edge, STARTV);
    const double endClear = cornerClearance(edge, ENDV);
    const double gap = 12.0 * gRoundUnitsPerInch;
    const bool arc = isArcPlatformEdge(edge);
    std::vector<WallHeightSegment> segments;
    double reached = startClear;
    for (const WallHeightSegment& segment : record.heightSegments) {
        if (segment.getKind() != WallHeightSegment::kRoofHeight || segment.getPosition(1) < startClear ||
            segment.getPosition(0) > length - endClear) {
            continue;
        }
        // Gaps of a foot or less get no filler, so the segments on either side are compared
        // directly. With one ending at 40 in and the next starting at 60 in, a filler from 40 to
        // 60 goes between them.
        if (segment.getPosition(0) - reached > gap) {
            segments.push_back(noRoofSegment(reached, segment.getPosition(0)));
        }
        segments.push_back(segment);
        reached = segment.getPosition(1);
    }
    if (!segments.empty() && length - endClear - reached > gap) {
        segments.push_back(noRoofSegment(reached, length - endClear));
    }
    record.rimCount = 0;

    const int16_t threshold = int16_t(arc ? 24 : 16);
    const double probe = 3.0 * gRoundUnitsPerInch;
    const double edgeClear = 4.0 * gRoundUnitsPerInch;
    std::vector<RoofStep> steps;
    int16_t previous = 0;
    const WallHeightSegment* before = nullptr;
    for (const WallHeightSegment& segment : segments) {
        const int16_t depth = isLevel(segment, arc) ? roofCutDepth(edge, segment, 2, 0.0) : int16_t(0);
        if (before != nullptr && std::abs(int32_t(depth) - int32_t(previous)) >= threshold) {
            // A sloping segment was given depth 0 above, whatever its plane cuts. If it already
            // reaches the other's depth 3 in from their shared end, the roof runs into that depth
            // gradually and no split is due. Before a level segment 32 deep, a probe of 35
            // suppresses the step and a probe of 10 leaves it.
            const bool quietBefore = previous == 0 && roofCutDepth(edge, *before, 1, probe) >= depth;
            const bool quietAfter = depth == 0 && roofCutDepth(edge, segment, 0, probe) >= previous;
            if (!quietBefore && !quietAfter) {
                RoofStep step;
                const bool rises = depth > previous;
                step.side = rises ? 1 : 0;
                // The position comes from the shallower segment of the pair: its end when the
                // depth rises, its start when it falls. The side later tells splitEdgeAt which end
                // of a nearby wall to prefer.
                step.position = rises ? before->getPosition(1) : segment.getPosition(0);
                step.planes[0] = before->getSourceRoof();
                step.planes[1] = segment.getSourceRoof();
                step.depths[0] = previous;
                step.depths[1] = depth;
                if (step.position > edgeClear && step.position < length - edgeClear) {
                    steps.push_back(step);
                }
            }
        }
        previous = depth;
        before = &segment;
    }
    return steps;
}

} // namespace

int16_t roofCutDepth(const Line& edge, const WallHeightSegment& segment, int where, double distance)
{
    const Roof* plane = segment.getSourceRoof();
    const platForm* platform = platformOf(edge);
    if (plane == nullptr || platform == nullptr) {
        return 0;
    }
    const double start = segment.getPosition(0);
    const double end = segment.getPosition(1);
    // Half the segment is the limit, so probes from the two ends cannot cross: 3 in on a 4 in
    // segment becomes 2 in, its middle.
    const double along = std::min(distance, 0.5 * (end - start));
    const double position = where == 0 ? start + along : where == 1 ? end - along : 0.5 * (start + end);
    const Location2 point = edge.pointAtDistance2(position, STARTV);
    const double height = plane->getSurfaceHeightAt(point, 2, -1);
    const double steps = std::round((platform->getElevation() - height + 0.5 * gRoundUnitsPerInch) / gFineIncrement);
    if (steps > std::numeric_limits<int16_t>::max() || steps < std::numeric_limits<int16_t>::min()) {
        reportInternalError(kRoofEdgesSource, __LINE__, kCutDepthOutOfRange);
    }
    const double clamped = std::clamp(steps, double(std::numeric_limits<int16_t>::min()),
                                      double(std::numeric_limits<int16_t>::max()));
    return clamped < 0.0 ? int16_t(0) : int16_t(clamped);
}

bool findRoofRunOnEdge(const Line& edge, double length, int32_t& index)
{
    index = -1;
    const platEd* record = platEd::of(edge);
    if (record == nullptr) {
        return false;
    }
    const std::vector<WallHeightSegment>& segments = record->heightSegments;
    const bool arc = isArcPlatformEdge(edge);
    const bool shortEdge = length < 0.1;
    const Vector2 direction = edge.getPvector().getVector();
    double best = 0.0;
    int32_t bestIndex = -1;
    int32_t lastFlat = -1;
    // The run of consecutive flat segments on an arc edge.
    int32_t runStart = -1;
    double runShare = 0.0;
    // Answers the first segment of the run that ends beyond the run's midpoint. For segments 0 to
    // 10, 10 to 20 and 20 to 60 the midpoint is 30, which picks the third.
    const auto middleOf = [&segments](int32_t first, int32_t last) {
        const double middle = 0.5 * (segments[size_t(first)].getPosition(0) + segments[size_t(last)].getPosition(1));
        for (int32_t i = first; i <= last; ++i) {
            if (segments[size_t(i)].getPosition(1) > middle) {
                return i;
            }
        }
        return last;
    };
    for (int32_t i = 0; i < int32_t(segments.size()); ++i) {
        const WallHeightSegment& segment = segments[size_t(i)];
        if (segment.getKind() != WallHeightSegment::kRoofHeight) {
            continue;
        }
        const double share = shortEdge ? 0.25 : (segment.getPosition(1) - segment.getPosition(0)) / length;
        const Roof* plane = segment.getSourceRoof();
        // The cross product is near 0 when the plane's level direction runs along the edge, which
        // makes the segment flat even if its end heights differ. Without a plane the value 1.0
        // leaves only the height test.
        const double across = plane != nullptr ? std::fabs(plane->getLevelDirection().cross(direction)) : 1.0;
        const bool flat = std::fabs(segment.getHeight(0) - segment.getHeight(1)) < 0.2 * gRoundUnitsPerInch ||
                          across < 0.1;
        if (!flat) {
            runStart = -1;
            runShare = 0.0;
            continue;
        }
        lastFlat = i;
        if ((share > 0.2 || shortEdge) && share > best) {
            best = share;
            bestIndex = i;
        }
        if (!arc) {
            continue;
        }
        if (runStart >= 0) {
            const WallHeightSegment& previous = segments[size_t(i - 1)];
            const Roof* previousPlane = previous.getSourceRoof();
            const bool sameHeight = std::fabs(previous.getHeight(1) - segment.getHeight(0)) < gRoundUnitsPerInch;
            const bool samePitch = previousPlane != nullptr && plane != nullptr &&
                                   std::fabs(previousPlane->getPitch() - plane->getPitch()) < 0.01;
            if (!sameHeight || !samePitch) {
                runStart = -1;
                runShare = 0.0;
            }
        }
        if (runStart < 0) {
            runStart = i;
        }
        runShare += share;
        // Short pieces of an arc can qualify together: on an edge of 100, flat segments 0 to 15
        // and 15 to 30 have 0.15 each and fail alone, but their run of 0.30 passes and the second
        // is chosen.
        if (runShare > 0.2 && runShare > best) {
            best = runShare;
            bestIndex = middleOf(runStart, i);
        }
    }
    if (bestIndex >= 0) {
        index = bestIndex;
        return true;
    }
    // The index may name a segment although the answer is false, so a caller must not take a valid
    // index for a run.
    index = lastFlat;
    return false;
}

void splitPlatformEdgesAtRoofSteps(platForm& platform, Document& document)
{
    for (polyLineS* loop = &platform; loop != nullptr; loop = loop->getNextLoop()) {
        // The splits add edges: the edges there are when the walk starts.
        for (Line* edge : loop->getEdges()) {
            platEd* record = platEd::of(*edge);
            if (record == nullptr) {
                continue;
            }
            std::vector<RoofStep> steps = findRoofSteps(*edge, *record);
            if (steps.empty()) {
                continue;
            }
            // The old positions count along the undivided edge, so they go before splitEdgeAt
            // copies the record to the far piece. Edges without steps keep theirs.
            record->heightSegments.clear();
            // Positions are measured from the edge's start, and the record stays with the near
            // piece. With steps at 40 and 100, splitting at 100 first leaves 40 valid; the other
            // way round the remaining edge would end at 40 and the second split would be refused.
            for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
                record->splitEdgeAt(document, step->position, step->side);
            }
        }
    }
}

Line* platEd::splitEdgeAt(Document& document, double distance, int16_t side)
{
    Line* edge = getOwnerLine();
    auto* platform = edge != nullptr ? dynamic_cast<platForm*>(edge->getOwnerPolyLine()) : nullptr;
    if (platform == nullptr || !(distance > 0.0) || !(distance < edge->getLength())) {
        return nullptr;
    }
    Location2 point = edge->pointAtDistance2(distance, STARTV);
    // A wall ending near the point lends its end face.
    const int32_t floorNumber = platform->getFloorNo() - (platform->getPlatKind() == platForm::kTopCeiling ? 0 : 1);
    // Unless it is a top ceiling, a platform looks at the floor below its own: one on floor 2 uses
    // the walls of floor 1.
    if (plan* floor = document.getFloorPlan(floorNumber)) {
        Wall* walls[2] = {nullptr, nullptr};
        double distances[2] = {0.0, 0.0};
        double positions[2] = {0.0, 0.0};
        const int16_t found = floor->findWallsAtPoint(point, walls, distances, positions,
                                                      12.0 * gRoundUnitsPerInch, false, false);
        const auto alongEdge = [&](const Wall* wall) {
            return wall != nullptr && wall->isParallelToObject(*edge, 0.0001) &&
                   std::fabs(wall->getSignedDistance(edge->getStart())) <=
                       0.5 * wall->getThickness() + 0.1 * gRoundUnitsPerInch;
        };
        const Wall* wall = alongEdge(walls[0]) ? walls[0] : found == 2 && alongEdge(walls[1]) ? walls[1] : nullptr;
        if (wall != nullptr) {
            // The end on the chosen side of the point along the edge.
            const pvector& axis = wall->getReferenceLine();
            const Location2 ends[2] = {axis.getEndPoint(STARTV), axis.getEndPoint(ENDV)};
            const double at[2] = {edge->distanceAlong(STARTV, ends[0]), edge->distanceAlong(STARTV, ends[1])};
            const double wanted = side == 1 ? std::max(at[0], at[1]) : std::min(at[0], at[1]);
            // The split follows the wall only over a short way. For a step at 100 in, a wall end
            // at 98.5 moves it there, while one at 97 leaves it at 100.
            if (std::fabs(wanted - distance) <= 2.0 * gRoundUnitsPerInch && wanted > 0.0 &&
                wanted < edge->getLength()) {
                distance = wanted;
                point = edge->pointAtDistance2(distance, STARTV);
            }
        }
    }
    Line* beyond = edge->splitLineAt(point);
    if (beyond == nullptr) {
        return nullptr;
    }
    platEd* copy = platEd::of(*beyond);
    if (copy == nullptr) {
        copy = attachNew(*beyond);
    }
    copy->copyFrom(*this);
    Line* mark = platForm::makeEdge(false);
    mark->setPvector(pvector(point, Vector2(edge->getDirection(STARTV).dx, edge->getDirection(STARTV).dy, 0.0)));
    // Taking the far piece's index puts the mark between the near and the far piece.
    platform->insertEdge(mark, beyond->getListIndex());
    if (platEd* markRecord = platEd::of(*mark)) {
        markRecord->edgeFlags = uint8_t(markRecord->edgeFlags | kSplitMark);
    }
    platform->recalculate();
    return beyond;
}
