// The outline of a cabinet at a height: the pieces the room finder joins
// into the outlines that soffits cut out of rooms, and the module-line ticks
// drawn where cabinets meet.
#include <cmath>

#include "cabinets/cabinet.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kOutlineRight = 0;
constexpr int16_t kOutlineLeft = 1;
constexpr int16_t kOutlineBack = 2;
constexpr int16_t kOutlineFront = 3;
// The layer "Cabinets, Module Lines".
constexpr int16_t kOutlineModuleLineLayer = -7;
// How far a module-line tick runs along a side, in plan units.
constexpr double kOutlineTickLength = 3.0;

Location2 pointAlongSide(const pvector& side, double distance)
{
    const Vector2 d = side.getDirection(STARTV);
    return Location2(side.getStart().x + d.dx * distance, side.getStart().y + d.dy * distance);
}

} // namespace

bool cabinet::spansHeight(int32_t height) const
{
    const double floor = getFloorElevation() * gLengthSubdivisions;
    return height >= floor + getBottomHeight() && height <= floor + getTopHeight();
}

int16_t cabinet::getOutlineAtHeight(int32_t mode, int32_t height, std::vector<Location2>& points,
                                    drawingContext* context) const
{
    if (mode == 1 && !spansHeight(height)) {
        return 0;
    }
    const size_t before = points.size();
    const bool ticks = mode == 0 && context != nullptr && context->isLayerDisplayed(kOutlineModuleLineLayer);
    for (const int16_t s : {kOutlineLeft, kOutlineRight, kOutlineBack, kOutlineFront}) {
        const pvector side = getSide(s);
        const Location2 start = side.getStart();
        const Location2 end = side.getEndPoint(ENDV);
        lobject* object = getNearWall(s);
        const bool isWall = dynamic_cast<Wall*>(object) != nullptr;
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
        }
        if (object != nullptr && getEditDimensionState() == 0) {
            if (neighbour != nullptr && ticks) {
                appendSegment(start, pointAlongSide(side, kOutlineTickLength), points);
                appendSegment(pointAlongSide(side, side.getLength() - kOutlineTickLength), end, points);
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
        appendSegment(start, end, points);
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
