// The bay and bow window step of a room's platform outline: the outline
// follows the footprint of each window that stands out of the room's wall.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/bayWindow.h"
#include "platform/PlatformFromRoom.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kBayWindowStepSource = "PlatformBayWindows";
// The cap counts windows accepted for the side; openings met after it is reached are passed over
// without a report.
constexpr int32_t kMostWindowsPerSide = 48;
constexpr double kOnEdgeTolerance = 0.01;

// Finds the edge by address, not by geometry, so a copy with the same ends is not found. Empty
// slots are ruled out before getLine is asked for a reference.
int32_t slotOf(const platForm& platform, const Line* edge)
{
    for (int32_t i = 0; i < platform.numEdges(); ++i) {
        if (!platform.isEdgeSlotEmpty(i) && &platform.getLine(i) == edge) {
            return i;
        }
    }
    return -1;
}

// A new edge from a to b carrying the values of the edge it was cut from.
Line* edgeLike(const Line& source, const Location2& a, const Location2& b)
{
    // Only wallNo and edgeFlags are carried over; the rest of the new record stays as makeEdge
    // leaves it.
    Line* made = platForm::makeEdge(false);
    made->setPvector(pvector(a, b));
    if (const platEd* from = platEd::of(source)) {
        platEd* to = platEd::of(*made);
        to->wallNo = from->wallNo;
        to->edgeFlags = from->edgeFlags;
    }
    return made;
}

} // namespace

// Works along the edge window by window: each one splits the current edge into the stretch before
// it, the footprint's edges and the stretch after it, and that last stretch becomes the edge for
// the next window. The caller's edge pointer therefore ends on the last stretch. Answers how many
// entries were added to breaks, 0 when nothing was cut.
int32_t makeOutlineEdgeBreaks(platForm& platform, Line*& edge, const RoomWallSide& side, int32_t kind,
                              double roomCeiling, std::vector<Line*>& breaks, int32_t capacity)
{
    const int32_t before = int32_t(breaks.size());
    if (edge == nullptr || side.wall == nullptr) {
        return 0;
    }
    const bool ceiling = kind == platForm::kCeilingBelow || kind == platForm::kTopCeiling;
    std::vector<const BayFootprint*> windows;
    for (const lobject* object : side.wall->getOpeningList()) {
        const BayFootprint* window = footprintOfWindow(object);
        if (window == nullptr || int32_t(windows.size()) >= kMostWindowsPerSide) {
            continue;
        }
        if (ceiling && (window->getFootprintFlags() & BayFootprint::kCeilingStaysFlat) != 0) {
            continue;
        }
        windows.push_back(window);
    }
    // Along the room side, which may run against its wall.
    const Vector2 wallWay = side.wall->getDirection();
    const Vector2 edgeWay = edge->getPvector().getVector();
    // A negative dot product means the edge runs against the wall. The windows must come in the
    // edge's order, because after a cut only the stretch beyond the window is still searched.
    if (wallWay.dx * edgeWay.dx + wallWay.dy * edgeWay.dy < 0.0) {
        std::reverse(windows.begin(), windows.end());
    }
    for (const BayFootprint* window : windows) {
        // Each window adds two entries, so two must be free: with a capacity of 10, a list of 8
        // still takes a window and a list of 9 does not.
        if (int32_t(breaks.size()) >= capacity - 1) {
            break;
        }
        // A ceiling follows a window only where the window's ceiling meets
        // the room's.
        if (ceiling && std::fabs(window->getFootprintCeiling() - roomCeiling) > gRoundUnitsPerInch) {
            continue;
        }
        // Read anew for each window, and copied, so the shortening of the edge below does not
        // change it.
        const pvector line = edge->getPvector();
        std::vector<Location2> points = window->footprintOnLine(line.getStart(), line.getEndPoint(ENDV), side.wall->getThickness());
        if (points.size() < 2) {
            continue;
        }
        const double length = line.getLength();
        auto along = [&line](const Location2& p) { return line.distanceAlong(STARTV, p); };
        if (along(points.front()) > along(points.back())) {
            std::reverse(points.begin(), points.end());
        }
        auto onEdge = [&](const Location2& p) {
            const double t = along(p);
            const Location2 foot = line.getPointAlong(t, STARTV);
            return t >= -kOnEdgeTolerance && t <= length + kOnEdgeTolerance &&
                   std::hypot(p.x - foot.x, p.y - foot.y) <= kOnEdgeTolerance;
        };
        if (!onEdge(points.front())) {
            getMessagingSystem().assertionFailed(kBayWindowStepSource, __LINE__, -1, "pltFirst != NULL");
            continue;
        }
        if (!onEdge(points.back())) {
            getMessagingSystem().assertionFailed(kBayWindowStepSource, __LINE__, -1, "pltB != NULL");
            continue;
        }
        const int32_t slot = slotOf(platform, edge);
        if (slot < 0) {
            break;
        }
        const Location2 start = line.getPointAlong(0.0, STARTV);
        const Location2 end = line.getPointAlong(length, STARTV);
        // The edge keeps the stretch before the window; the footprint's
        // edges and the stretch after it follow.
        std::vector<Line*> inserted;
        // Points in a row share an end, so 4 points give 3 edges; with the edge in slot 3 they go
        // to slots 4 to 6 and the stretch after them to slot 7.
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            inserted.push_back(edgeLike(*edge, points[i], points[i + 1]));
        }
        Line* after = edgeLike(*edge, points.back(), end);
        edge->setPvector(pvector(start, points.front()));
        int32_t at = slot + 1;
        for (Line* piece : inserted) {
            platform.insertEdge(piece, at++);
        }
        platform.insertEdge(after, at);
        // platForm::linkEdgeRooms gives edges marked kInserted the room link of a neighbouring
        // unmarked edge instead of searching for one.
        for (size_t i = 0; i < inserted.size(); ++i) {
            platEd* record = platEd::of(*inserted[i]);
            record->edgeFlags = uint8_t(record->edgeFlags | platEd::kInserted | (i == 0 ? platEd::kFirstInserted : 0));
        }
        // Entries come in pairs around each window, so a stretch between two windows is listed
        // twice: two windows give first, middle, middle, last, and the answer is 4.
        breaks.push_back(edge);
        breaks.push_back(after);
        edge = after;
    }
    return int32_t(breaks.size()) - before;
}
