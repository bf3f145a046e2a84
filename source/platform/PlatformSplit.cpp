// Platforms cut along their supports where the joist lines on either side
// differ, and the shape clip that cuts them.
#include "platform/PlatformSplit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/PlatformSupports.h"
#include "platform/platForm.h"

namespace {

// Divides a platform in two where joist lines of different direction, size or spacing lie on
// either side of a support. The walk over the floors collects a platform's joist lines, tries its
// supports in turn as cutters, and on the first usable cut replaces the platform on its floor by
// the two pieces, which later sweeps can look at again. A support becomes a closed outline, an
// open one being closed around the platform, and polygon operations yield the part inside or
// outside it. Two further functions measure how far the edges of two platforms run along each
// other.
constexpr int16_t kClipLineType = 31;
constexpr int16_t kClipArcType = 40;
// A hole that the cut itself made.
constexpr uint32_t kHoleMadeByCut = 0x08;
// Parts of at most 10 square feet are too small to stand alone.
constexpr double kSmallestPartSquareInches = 1440.0;
constexpr int32_t kMostJoistLines = 48;
constexpr int32_t kMostSupports = 24;
// A sweep ends at its first split, so this also limits a floor to ten splits in one run.
constexpr int kMostSweeps = 10;
constexpr int kMostClosingTurns = 5;

// Whether the segment from a to b passes through the rectangle.
bool segmentMeetsBox(const Location2& a, const Location2& b, double left, double bottom, double right,
                     double top)
{
    // t0 and t1 bound the stretch of the segment that is inside the sides tested so far. From
    // (0,5) to (20,5) with a box from (5,0) to (10,10), the left side raises t0 to 0.25 and the
    // right side lowers t1 to 0.5, so the segment meets the box. Touching a corner counts as
    // meeting, since only t0 > t1 fails.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - bottom, top - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// The shape's edges as one chain of copies, or null for a kind that cannot
// cut a platform.
std::unique_ptr<polyLineS> shapeChain(const CADObject& shape, bool& open)
{
    const int16_t type = shape.which();
    auto chain = std::make_unique<polyLineS>();
    if (type == kClipLineType || type == kClipArcType) {
        const auto* line = dynamic_cast<const Line*>(&shape);
        if (line == nullptr) {
            return nullptr;
        }
        // The chain gets copies, so extending or reversing it later leaves the support itself as
        // it was.
        chain->appendEdge(line->copyLine());
        open = true;
        return chain;
    }
    const polyLine* outline = supportOutlineOf(shape);
    if (outline == nullptr) {
        return nullptr;
    }
    for (const Line* edge : outline->getEdges()) {
        chain->appendEdge(edge->copyLine());
    }
    open = outline->isOpen();
    if (!open) {
        chain->setClosed(true);
        chain->recalculate();
        if (chain->getArea() < -1.0) {
            chain->reverse();
        }
    }
    return chain;
}

// Closes an open chain around the platform: both ends are carried well
// beyond the platform, and the outline turns right, one long edge a turn,
// until the way back to the start passes clear of the platform. False when
// five turns are not enough.
bool closeAroundPlatform(polyLineS& chain, const platForm& platform)
{
    BoundingBox box;
    platform.addToBounds(nullptr, box);
    // The box holds the chain as well as the platform, and is measured before the chain is
    // extended; otherwise the long added edges would inflate it.
    chain.addToBounds(nullptr, box);
    if (!box.isValid()) {
        return false;
    }
    const double left = box.minX;
    const double right = box.maxX;
    const double bottom = box.minY;
    const double top = box.maxY;
    const double size = std::max(right - left, top - bottom);
    if (!(size > 0.0)) {
        return false;
    }
    // Edges of twice the extent of platform and shape reach past both.
    const double reach = 2.0 * size;
    const Line* first = chain.getFirstLine();
    // Both end edges are taken before anything is inserted, because afterwards the first line
    // would be the extension. For a single line they are the same edge.
    const Line* last = chain.getLastLine();
    const Vector2 startDirection = first->getDirection(STARTV);
    const Location2 start = first->getEndPoint(STARTV);
    const Location2 farStart(start.x - startDirection.dx * reach, start.y - startDirection.dy * reach);
    chain.insertEdge(new Line(pvector(farStart, start)), 0);
    Vector2 direction = last->getDirection(ENDV);
    direction = Vector2(-direction.dx, -direction.dy, 1.0);
    Location2 at = last->getEndPoint(ENDV);
    const Location2 farEnd(at.x + direction.dx * reach, at.y + direction.dy * reach);
    chain.appendEdge(new Line(pvector(at, farEnd)));
    at = farEnd;
    const Line* nline = nullptr;
    for (int turn = 0; turn < kMostClosingTurns && nline == nullptr; ++turn) {
        // (dx, dy) becomes (dy, -dx), a right turn: east turns south. For a line from (0,5) to
        // (10,5) over a platform filling 0 to 10 both ways, reach is 20 and the extended ends are
        // (-20,5) and (30,5). One turn leads to (30,-15), and the way back from there passes below
        // the platform, so the cutter covers the side to the line's right.
        direction = Vector2(direction.dy, -direction.dx, 1.0);
        const Location2 next(at.x + direction.dx * reach, at.y + direction.dy * reach);
        chain.appendEdge(new Line(pvector(at, next)));
        at = next;
        if (!segmentMeetsBox(at, farStart, left, bottom, right, top)) {
            auto* closing = new Line(pvector(at, farStart));
            chain.appendEdge(closing);
            nline = closing;
        }
    }
    VIX_ASSERT(nline != NULL);
    if (nline == nullptr) {
        return false;
    }
    chain.setClosed(true);
    chain.recalculate();
    return true;
}

// The distance of a point from a support: from its line, or from the
// nearest point of an outline.
double distanceFromSupport(const CADObject& support, const Location2& point)
{
    if (const auto* outline = dynamic_cast<const polyLine*>(&support)) {
        Location2 nearest;
        double along = 0.0;
        Line* edge = nullptr;
        outline->getNearestPoint(nearest, point, along, edge, false);
        return std::hypot(nearest.x - point.x, nearest.y - point.y);
    }
    if (const auto* line = dynamic_cast<const Line*>(&support)) {
        return std::fabs(line->sideOf(point));
    }
    const pvector& axis = support.getBox();
    return std::fabs(Line(axis).sideOf(point));
}

bool sameJoists(const Line& a, const Line& b)
{
    return a.getPvector().getVector().isParallelTo(b.getPvector().getVector(), 0.0001) &&
           a.getJoistSize() == b.getJoistSize() && a.getJoistSpacing() == b.getJoistSpacing();
}

// The joist lines' depth, when one is set, becomes the platform's thickness.
void takeThicknessFromJoists(platForm& platform, const std::vector<Line*>& lines)
{
    for (const Line* line : lines) {
        if (line->getJoistSize() == Line::kJoistDefault) {
            continue;
        }
        int32_t steps = line->getJoistSize();
        if (platform.getPlatKind() == platForm::kFloor && platform.getFloorNo() > 0) {
            steps += platform.getExtraThickness();
        }
        const int16_t before = platform.getThicknessSteps();
        platform.setThicknessSteps(int16_t(std::clamp<int32_t>(steps, INT16_MIN, INT16_MAX)));
        // The elevation is the platform's top, so raising it by the change in thickness keeps the
        // underside in place: from 160 to 192 steps the top goes up by 32. Floor platforms keep
        // their top and grow downwards.
        if (platform.getPlatKind() != platForm::kFloor) {
            platform.setElevation(platform.getElevation() +
                                  double(platform.getThicknessSteps() - before) * gFineIncrement);
        }
        return;
    }
}

} // namespace

// Builds a new platform, owned by the caller, from the outer loop and turns each further loop of
// the result into a contained hole. The hole mark is set after the source's values are taken over,
// so that these cannot replace it.
platForm* platformFromResult(const polyLineS& result, const platForm& source)
{
    auto* piece = new platForm(static_cast<const polyLine&>(result));
    piece->assignValuesFrom(source);
    for (const polyLineS* hole = result.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        auto* loop = new platForm(static_cast<const polyLine&>(*hole));
        loop->assignValuesFrom(source);
        loop->setHole(true);
        piece->addContained(loop, true);
    }
    piece->setInteriorPoint(source.getInteriorPoint());
    piece->recalculate();
    return piece;
}

// Answers a new platform that the caller owns, or null when the shape cannot cut, the platform has
// fewer than three edges, an operation fails or one side stays empty. The outside flag picks which
// of the two sides is returned.
platForm* clipPlatformByShape(const CADObject& shape, const platForm& platform, bool outside)
{
    bool open = false;
    std::unique_ptr<polyLineS> chain = shapeChain(shape, open);
    if (chain == nullptr || platform.numEdges() < 3) {
        return nullptr;
    }
    if (open && !closeAroundPlatform(*chain, platform)) {
        return nullptr;
    }
    // The operations copy their inputs: the platform itself goes in.
    const std::shared_ptr<polyLineS> whole(std::shared_ptr<void>(), const_cast<platForm*>(&platform));
    // The pointer to the platform shares no ownership and so deletes nothing when it goes, whereas
    // this one takes the chain over and frees it.
    const std::shared_ptr<polyLineS> cutter(chain.release());
    PolyLineSPtrList inside;
    PolyLineSPtrList beyond;
    if (!intersectPolyLines({whole, cutter}, inside) || !subtractPolyLines(whole, {cutter}, beyond)) {
        return nullptr;
    }
    // A cut leaves parts on both sides, or it cuts nothing.
    const auto largest = [](const PolyLineSPtrList& parts) {
        const polyLineS* best = nullptr;
        for (const std::shared_ptr<polyLineS>& part : parts) {
            // Of several parts on a side the largest stands for it: with parts of 300 and 40 the
            // one of 300 is used. Parts with a zero or negative area do not count.
            if (part != nullptr && part->getArea() > 0.0 && (best == nullptr || part->getArea() > best->getArea())) {
                best = part.get();
            }
        }
        return best;
    };
    const polyLineS* in = largest(inside);
    const polyLineS* out = largest(beyond);
    // Both sides are checked even though one is returned, so the calls for the inside and the
    // outside of a support agree on whether it cuts.
    if (in == nullptr || out == nullptr) {
        return nullptr;
    }
    platForm* part = platformFromResult(outside ? *out : *in, platform);
    // A hole that matches one of the old platform's within 0.01 in was there before. One that
    // matches none gets the mark, such as the hole a closed support inside the platform leaves in
    // the outer part.
    for (platForm* hole = part->nextHole(); hole != nullptr; hole = hole->nextHole()) {
        bool kept = false;
        for (const platForm* old = platform.nextHole(); old != nullptr && !kept; old = old->nextHole()) {
            kept = hole->coincidesWith(*old, 0.01 * gRoundUnitsPerInch);
        }
        if (!kept) {
            hole->setPlatFlags(hole->getPlatFlags() | kHoleMadeByCut);
        }
    }
    return part;
}

// Finds the edge of the other platform that runs against this one along the longest common
// stretch. Loops are searched in order and the first with a match answers, even if a later loop
// holds a longer one. lengthSum is added to without a reset, so the caller sets its start; without
// a match overlap is the whole edge.
Line* findOverlappingEdge(const Line& edge, const platForm& other, double& lengthSum, pvector& overlap)
{
    overlap = edge.getPvector();
    const Vector2 direction = edge.getPvector().getVector();
    for (const polyLineS* loop = &other; loop != nullptr; loop = loop->getNextLoop()) {
        Line* best = nullptr;
        double bestLength = 0.0;
        for (Line* candidate : loop->getEdges()) {
            lengthSum += candidate->getLength();
            const Vector2 there = candidate->getPvector().getVector();
            // Two platforms lying side by side run in opposite directions along their common edge,
            // so a candidate running the same way is rejected.
            if (!there.isParallelTo(direction, 0.0001) || there.dot(direction) > 0.0 ||
                !(std::fabs(edge.sideOf(candidate->getStart())) < 0.05)) {
                continue;
            }
            bool none = false;
            const pvector covered = edge.getPvector().overlapWith(candidate->getPvector(), none);
            if (!none && covered.getLength() > gRoundUnitsPerInch && covered.getLength() > bestLength) {
                best = candidate;
                bestLength = covered.getLength();
                overlap = covered;
            }
        }
        if (best != nullptr) {
            return best;
        }
    }
    return nullptr;
}

double sharedStretch(const platForm& a, const platForm& b, pvector& longest)
{
    double shared = 0.0;
    for (const polyLineS* loop = &a; loop != nullptr; loop = loop->getNextLoop()) {
        double loopLongest = 0.0;
        for (const Line* edge : loop->getEdges()) {
            const Vector2 direction = edge->getPvector().getVector();
            for (const polyLineS* otherLoop = &b; otherLoop != nullptr; otherLoop = otherLoop->getNextLoop()) {
                for (const Line* candidate : otherLoop->getEdges()) {
                    if (!candidate->getPvector().getVector().isParallelTo(direction, 0.0001) ||
                        !(std::fabs(edge->sideOf(candidate->getStart())) < 0.05)) {
                        continue;
                    }
                    bool none = false;
                    const pvector covered = edge->getPvector().overlapWith(candidate->getPvector(), none);
                    if (!none && covered.getLength() > gRoundUnitsPerInch && covered.getLength() > loopLongest) {
                        loopLongest = covered.getLength();
                        longest = covered;
                        shared += covered.getLength();
                    }
                }
            }
        }
        // Once more than a foot is found, the remaining loops of the first platform are not
        // searched, so the answer tells whether a foot is exceeded rather than the full length.
        if (shared > 12.0 * gRoundUnitsPerInch) {
            break;
        }
    }
    return shared;
}

// Collects the joist direction lines on the platform's framing plan that lie in the platform and
// belong to the same sort, ceiling or not, as the platform calls for. The list is emptied first,
// at most capacity lines go in, and the pointers are to lines the plan's picture keeps.
int32_t platForm::findJoistLines(const Document& document, std::vector<Line*>& out, int32_t capacity,
                                 bool middleOnly) const
{
    out.clear();
    bool ceilingSort = false;
    plan* floor = platformFramingPlan(*this, document, ceilingSort);
    if (floor == nullptr) {
        return 0;
    }
    const SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size() && int32_t(out.size()) < capacity; ++i) {
        auto* line = dynamic_cast<Line*>(objects.getAt(i));
        if (line == nullptr || line->which() != kClipLineType || !line->isJoistDirectionLine() ||
            isCeilingSortObject(*line) != ceilingSort) {
            continue;
        }
        const pvector& segment = line->getPvector();
        // On a line under two feet the limit of half its length makes both samples meet in the
        // middle; on one of 100 in they lie 12 in from the ends.
        const double d = std::min(segment.getLength() * 0.5, 12.0 * gRoundUnitsPerInch);
        std::vector<Location2> samples;
        if (!middleOnly) {
            samples = {segment.getPointAlong(d, STARTV), segment.getPointAlong(d, ENDV)};
        }
        samples.push_back(segment.getMidPoint());
        for (const Location2& sample : samples) {
            if (isInsideRegion(sample)) {
                out.push_back(line);
                break;
            }
        }
    }
    return int32_t(out.size());
}

void Document::splitPlatformsByJoistLines(platForm* excluded, std::vector<platForm*>* results)
{
    const double smallest = kSmallestPartSquareInches * gRoundUnitsPerInch * gRoundUnitsPerInch;
    // A run for one platform (a deck being framed) splits only that platform
    // and its pieces: the rebuild has split the others, and the caller takes
    // every piece in the results list off the platform's floor again. Its
    // floor is taken now, as a split detaches the platform.
    plan* const only = excluded != nullptr ? excluded->getPlatformPlan() : nullptr;
    for (int32_t f = 0; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr || floor->isAtticFloor()) {
            continue;
        }
        if (only != nullptr && floor != only) {
            continue;
        }
        // Holds the platforms that were examined without a split. A platform that is split and
        // deleted never enters it, so no dead address can later match a new piece.
        std::set<const platForm*> processed;
        SparsePtrArray<platForm*>& list = floor->getPlatforms();
        bool changed = true;
        for (int sweep = 0; sweep < kMostSweeps && changed; ++sweep) {
            changed = false;
            for (int32_t i = 0; i < list.size() && !changed; ++i) {
                platForm* platform = list.getAt(i);
                if (platform == nullptr || processed.count(platform) != 0 ||
                    platform->hasPlatFlag(platForm::kExcludedFromList)) {
                    continue;
                }
                if (results != nullptr && excluded != nullptr && !results->empty() &&
                    results->front() == platform && platform != excluded) {
                    continue;
                }
                // With a single platform to split, the results list also says which platforms take
                // part, so it has to hold that platform beforehand; the pieces join it as they are
                // made.
                if (results != nullptr && excluded != nullptr &&
                    std::find(results->begin(), results->end(), platform) == results->end()) {
                    continue;
                }
                std::vector<Line*> lines;
                platform->findJoistLines(*this, lines, kMostJoistLines, true);
                // A split needs a joist line on each side, so one line alone can never cause one;
                // its depth may still set the thickness below.
                if (lines.size() >= 2) {
                    std::vector<CADObject*> supports;
                    collectPlatformSupports(*platform, *this, supports, kMostSupports);
                    for (const CADObject* support : supports) {
                        std::unique_ptr<platForm> in(clipPlatformByShape(*support, *platform, false));
                        std::unique_ptr<platForm> out(clipPlatformByShape(*support, *platform, true));
                        // If a support leaves 190 and 8 square feet, the smaller part fails the 10
                        // square foot limit and the platform is not split there.
                        if (in == nullptr || out == nullptr || !(in->getArea() > smallest) ||
                            !(out->getArea() > smallest)) {
                            continue;
                        }
                        const Line* nearestIn = nullptr;
                        const Line* nearestOut = nullptr;
                        double inDistance = 0.0;
                        double outDistance = 0.0;
                        for (const Line* line : lines) {
                            const Location2 point = line->getPosition();
                            const double d = distanceFromSupport(*support, point);
                            if (in->isInside(point) && (nearestIn == nullptr || d < inDistance)) {
                                nearestIn = line;
                                inDistance = d;
                            } else if (out->isInside(point) && (nearestOut == nullptr || d < outDistance)) {
                                nearestOut = line;
                                outDistance = d;
                            }
                        }
                        if (nearestIn == nullptr || nearestOut == nullptr || sameJoists(*nearestIn, *nearestOut)) {
                            continue;
                        }
                        platForm* first = in.release();
                        platForm* second = out.release();
                        // The platform leaves the floor and the results list before it is deleted,
                        // so neither keeps a dangling pointer.
                        floor->removePlatform(platform);
                        floor->addPlatform(first, -1);
                        floor->addPlatform(second, -1);
                        if (results != nullptr) {
                            std::erase(*results, platform);
                            results->push_back(first);
                            results->push_back(second);
                        }
                        // The platform the caller passed in is detached but not deleted, as the
                        // caller still holds a pointer to it.
                        if (platform != excluded) {
                            delete platform;
                        }
                        changed = true;
                        break;
                    }
                    if (changed) {
                        break;
                    }
                }
                processed.insert(platform);
                // Only a platform that stays whole reaches this point; a piece gets its thickness
                // when a later sweep examines it and finds nothing more to split.
                takeThicknessFromJoists(*platform, lines);
            }
        }
    }
}
