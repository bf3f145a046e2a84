// The outline of a cabinet at a height: the pieces the room finder joins
// into the outlines that soffits cut out of rooms, and the module-line ticks
// drawn where cabinets meet.
#include <algorithm>
#include <cmath>

#include "cabinets/cabinet.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kOutlineLeft = 0;
constexpr int16_t kOutlineRight = 1;
constexpr int16_t kOutlineBack = 2;
constexpr int16_t kOutlineFront = 3;
// The layer "Cabinets, Module Lines".
constexpr int16_t kOutlineModuleLineLayer = -7;
// How far a module-line tick runs along a side, in plan units.
constexpr double kOutlineTickLength = 3.0;
// Two reference directions closer than this are the same.
constexpr double kOutlineSameDirection = 0.0001;
constexpr double kOutlineCrossingTolerance = 0.01;

Location2 pointAlongSide(const pvector& side, double distance)
{
    const Vector2 d = side.getDirection(STARTV);
    return Location2(side.getStart().x + d.dx * distance, side.getStart().y + d.dy * distance);
}

bool outlineSameDirection(const pvector& a, const pvector& b)
{
    const Vector2 u = a.getDirection(STARTV);
    const Vector2 v = b.getDirection(STARTV);
    return std::fabs(u.dx - v.dx) <= kOutlineSameDirection && std::fabs(u.dy - v.dy) <= kOutlineSameDirection;
}

} // namespace

bool cabinet::spansHeight(int32_t height) const
{
    const double floor = getFloorElevation() * gLengthSubdivisions;
    return height >= floor + getBottomHeight() && height <= floor + getTopHeight();
}

int16_t cabinet::getOutlineAtHeight(int32_t mode, int32_t height, std::vector<Location2>& points,
                                    drawingContext* context, const std::vector<const cabinet*>* run) const
{
    if (mode == 1 && !spansHeight(height)) {
        return 0;
    }
    const size_t before = points.size();
    const bool ticks = mode == 0 && context != nullptr && context->isLayerDisplayed(kOutlineModuleLineLayer);
    // The ends (LEFT, RIGHT) that turn the corner with a partner and are left
    // open, and where the back met the partner's back at each of them.
    bool open[2] = {false, false};
    bool hasBackCorner[2] = {false, false};
    Location2 backCorner[2];
    for (const int16_t s : {kOutlineLeft, kOutlineRight, kOutlineBack, kOutlineFront}) {
        const pvector side = getSide(s);
        const Location2 start = side.getStart();
        const Location2 end = side.getEndPoint(ENDV);
        lobject* object = getNearWall(s);
        bool isWall = dynamic_cast<Wall*>(object) != nullptr;
        const auto* neighbour = dynamic_cast<const cabinet*>(object);
        if (object != nullptr && !isWall && neighbour == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cab != NULL");
            object = nullptr;
        }
        // For the room finder a wall is no neighbour, and a cabinet is one
        // only while it reaches the height too.
        if (mode == 1 && (isWall || (neighbour != nullptr && !neighbour->spansHeight(height)))) {
            object = nullptr;
            neighbour = nullptr;
            isWall = false;
        }
        // An end with nothing against it that turns the corner with a
        // partner is held: the partner's outline goes on from there. For the
        // room finder only a partner that reaches the height holds it.
        const cabinet* partner = s == kOutlineLeft || s == kOutlineRight ? getFrCorner(s) : nullptr;
        if (partner != nullptr && mode == 1 && !partner->spansHeight(height)) {
            partner = nullptr;
        }
        const bool held = object == nullptr && partner != nullptr;
        if ((object != nullptr || held) && getEditDimensionState() == 0) {
            if (!isWall && ticks) {
                appendSegment(start, pointAlongSide(side, kOutlineTickLength), points);
                appendSegment(pointAlongSide(side, side.getLength() - kOutlineTickLength), end, points);
                continue;
            }
            if (object == nullptr || (isWall && partner != nullptr)) {
                open[s] = true;
                continue;
            }
            if (neighbour != nullptr) {
                // What reaches past the neighbour's facing side: nothing
                // when the two are equally deep. The facing side runs the
                // other way round, so it starts where this side goes on.
                if (neighbour->getTopHeight() == getTopHeight() || mode == 1) {
                    appendSegment(neighbour->getSide(getFacingSide(s)).getStart(), end, points);
                } else {
                    appendSegment(start, end, points);
                }
                continue;
            }
            clipSideAgainstWall(side, s, points);
            continue;
        }
        if (s == kOutlineLeft || s == kOutlineRight) {
            appendSegment(start, end, points);
            continue;
        }
        // The back and the front run from end to end; at an open end they
        // go on to the partner's back or front. The back ends at the left
        // end, the front starts there.
        Location2 ends[2] = {start, end};
        for (const int16_t e : {kOutlineLeft, kOutlineRight}) {
            const bool atEnd = (s == kOutlineBack) == (e == kOutlineLeft);
            Location2& here = ends[atEnd ? 1 : 0];
            if (!open[e]) {
                continue;
            }
            const cabinet* with = getFrCorner(e);
            if (with == nullptr) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getFrCorner(eside) != NULL");
                continue;
            }
            const pvector theirs = with->getSide(s);
            if (outlineSameDirection(with->getDepthLine(), getDepthLine())) {
                // In line with this one: the step across to the partner's
                // line, if any.
                appendSegment(here, atEnd ? theirs.getStart() : theirs.getEndPoint(ENDV), points);
                continue;
            }
            bool parallel = false;
            const Location2 crossing = side.intersect(theirs, parallel, kOutlineCrossingTolerance);
            if (parallel) {
                continue;
            }
            here = crossing;
            if (s == kOutlineBack) {
                backCorner[e] = crossing;
                hasBackCorner[e] = true;
            } else if (run != nullptr && hasBackCorner[e] &&
                       std::find(run->begin(), run->end(), with) == run->end()) {
                // The partner is not outlined with this one: the end is
                // closed across to the back.
                appendSegment(crossing, backCorner[e], points);
            }
        }
        appendSegment(ends[0], ends[1], points);
    }
    if (isCorner()) {
        // The inner sides of a corner cabinet: the two returns of an L, or
        // the diagonal face.
        const pvector first = getSide(4);
        appendSegment(first.getStart(), first.getEndPoint(ENDV), points);
        if (!hasDiagonalCornerFace()) {
            const pvector second = getSide(5);
            appendSegment(second.getStart(), second.getEndPoint(ENDV), points);
        }
    }
    return static_cast<int16_t>(points.size() - before);
}
