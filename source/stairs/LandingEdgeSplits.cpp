/*
 * Cuts a landing's straight edges into pieces, so that the part a stair section meets and the part
 * a wall runs along become lines of their own. Both functions project the section's end or the
 * wall onto the edge, cut at the projected distances and return the last piece, or the edge itself
 * if nothing was cut. They share the edge's landing record and its flags: an edge marked as a
 * joint by the section split is left alone by the wall split.
 */
#include "stairs/LandingEdgeSplits.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "stairs/landEdge.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"

namespace {

// Where a segment's ends fall along a straight edge (distances from its
// start), and how far from the edge's line they lie.
struct Projection {
    double from = 0.0;
    double to = 0.0;
    bool parallel = false;
};

// The dot products are distances along the edge because u is used as a unit vector. For an edge
// from (0,0) to (100,0) and a segment from (80,5) to (20,5), from is 80, to is 20 and parallel is
// true: opposite directions count as parallel, and from may exceed to.
Projection landingProjectOnto(const Line& edge, const Location2& a, const Location2& b)
{
    const Location2 s = edge.getStart();
    const Vector2 u(s, edge.getEndPoint(ENDV));
    const Vector2 v(a, b);
    Projection p;
    p.from = (a.x - s.x) * u.dx + (a.y - s.y) * u.dy;
    p.to = (b.x - s.x) * u.dx + (b.y - s.y) * u.dy;
    // For unit vectors this is the sine of the angle between them, so about 0.57 degrees of
    // deviation is let through.
    p.parallel = std::fabs(u.dx * v.dy - u.dy * v.dx) <= 0.01;
    return p;
}

Location2 landingPointAlong(const Line& edge, double distance)
{
    const Location2 s = edge.getStart();
    const Vector2 u(s, edge.getEndPoint(ENDV));
    return Location2(s.x + u.dx * distance, s.y + u.dy * distance);
}

// Positive where b's direction lies counterclockwise of a's (x right, y up), negative where
// clockwise, zero when they are parallel.
double landingEdgeTurn(const Line& a, const Line& b)
{
    const Vector2 u(a.getStart(), a.getEndPoint(ENDV));
    const Vector2 v(b.getStart(), b.getEndPoint(ENDV));
    return u.dx * v.dy - u.dy * v.dx;
}

plan* landingPlanOf(const polyLine& outline)
{
    const picture* owner = outline.getPicture();
    return owner != nullptr ? dynamic_cast<plan*>(owner->getOwner()) : nullptr;
}

} // namespace

Line* splitLandingEdgeAtSection(Line& edge)
{
    landEdge* record = edge.getLandingEdge();
    const polyLine* outline = edge.getOwnerPolyLine();
    if (record == nullptr || record->sectionIndex < 0 || outline == nullptr || outline->getPicture() == nullptr ||
        edge.isArc()) {
        return &edge;
    }
    auto* section = dynamic_cast<stairSection*>(outline->getPicture()->getObjectList().getAt(record->sectionIndex));
    if (section == nullptr) {
        return &edge;
    }
    const pvector cap = section->getEndCap(record->sectionEnd);
    const Projection p = landingProjectOnto(edge, cap.getStart(), cap.getEndPoint(ENDV));
    const double length = edge.getLength();
    // The cap may run against the edge or reach past its ends, so the two distances are sorted and
    // clamped: on an edge of 100, a cap from 120 to 60 covers 60 to 100. A cap wholly outside
    // leaves to no greater than from, and nothing is cut.
    const double from = std::max(0.0, std::min(p.from, p.to));
    const double to = std::min(length, std::max(p.from, p.to));
    if (!p.parallel || !(to > from)) {
        return &edge;
    }
    const int32_t sectionIndex = record->sectionIndex;
    const int16_t sectionEnd = record->sectionEnd;
    // Copied and cleared before the cuts, since this edge keeps the part in front of the section;
    // only the covered piece gets the link back.
    record->sectionIndex = -1;
    const double inch = gRoundUnitsPerInch;
    Line* covered = &edge;
    if (from > inch) {
        covered = edge.splitLineAt(landingPointAlong(edge, from));
    }
    Line* after = nullptr;
    if (to < length - inch) {
        // A split leaves the line its front part and returns the rest. The shortened edge keeps
        // its start and direction, so the distance to is still measured correctly along it. On an
        // edge of 100 inches covered from 20 to 60, the pieces are 0 to 20, 20 to 60 and 60 to
        // 100, and the last is returned.
        after = covered->splitLineAt(landingPointAlong(edge, to));
    }
    covered->setFlags2(uint8_t(covered->getFlags2() | kLandingJointMark));
    if (landEdge* link = covered->getLandingEdge()) {
        link->sectionIndex = sectionIndex;
        link->sectionEnd = sectionEnd;
    }
    return after != nullptr ? after : covered;
}

Line* splitLandingEdgeAlongWalls(Line& edge)
{
    auto* outline = dynamic_cast<polyLineS*>(edge.getOwnerPolyLine());
    if (outline == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "secOrLanding != NULL");
        return &edge;
    }
    plan* floor = landingPlanOf(*outline);
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        return &edge;
    }
    // Edges are split along walls only if the run of landings and stairs holds at least one stair
    // section.
    bool withSection = false;
    stairRunIterator walk(outline, stairRunIterator::kAllLandings);
    while (polyLineS* member = walk.next()) {
        withSection = withSection || dynamic_cast<stairSection*>(member) != nullptr;
    }
    if (!withSection || (edge.getFlags2() & kLandingJointMark) != 0) {
        return &edge;
    }
    const double inch = gRoundUnitsPerInch;
    Line* piece = &edge;
    bool probed = false;
    // Runs at most twice: probed is set before the only continue.
    for (;;) {
        landEdge* record = piece->getLandingEdge();
        Wall* wall = record != nullptr ? floor->getWalls().getAt(record->wallIndex) : nullptr;
        if (wall == nullptr || piece->isArc()) {
            break;
        }
        // The part of the piece the wall's reference line runs along.
        const Projection p = landingProjectOnto(*piece, wall->getEndPoint(0), wall->getEndPoint(1));
        const double length = piece->getLength();
        const double from = std::max(0.0, p.from);
        const double to = std::min(length, p.to);
        // Unlike a section's cap, a wall must run the same way as the edge, and along at least 4
        // inches of it.
        if (!p.parallel || p.to < p.from || to - from < 4.0 * inch) {
            break;
        }
        const double h = wall->getThickness() / 2.0;
        if (from > 3.0 * inch) {
            double hStart = h;
            if (const Wall* joined = wall->findJoinedWall(0, 0)) {
                hStart = std::max(h, joined->getThickness() / 2.0);
            }
            const Line* before = piece->next(STARTV);
            // With walls 6 inches thick hStart is 3 and the bound 4.5 inches: a lead of 5 is cut
            // off at once, one of 4 only if the turn to the previous edge is not negative.
            if (1.5 * hStart < from || (before != nullptr && landingEdgeTurn(*piece, *before) >= 0.0)) {
                piece = piece->splitLineAt(landingPointAlong(*piece, from));
            }
        }
        piece->setFlags(uint8_t(piece->getFlags() | kLandingWallMark));
        // Projected again because the cut may have moved the piece's start: on an edge of 100 with
        // the wall from 20 to 70, the piece now starts at 20, so q.to is 50 and the rest 30.
        const Projection q = landingProjectOnto(*piece, wall->getEndPoint(0), wall->getEndPoint(1));
        const double pieceLength = piece->getLength();
        const double end = std::min(pieceLength, q.to);
        const double rest = pieceLength - end;
        double remaining = 0.0;
        if (rest > 3.0 * inch) {
            const Line* after = piece->next(ENDV);
            if (1.5 * h < rest || (after != nullptr && landingEdgeTurn(*piece, *after) <= 0.0)) {
                piece = piece->splitLineAt(landingPointAlong(*piece, end));
                // The tail lies beyond the wall's end, so it must not carry the wall mark.
                piece->setFlags(uint8_t(piece->getFlags() & ~kLandingWallMark));
                remaining = rest;
            }
        }
        if (remaining > 6.0 * inch && !probed) {
            // Another wall may run along the rest of the edge.
            probed = true;
            const Location2 probe = landingPointAlong(*piece, piece->getLength() - 6.0 * inch);
            Wall* next = floor->findNearestWall(probe, {}, false);
            landEdge* rest = piece->getLandingEdge();
            if (next != nullptr && rest != nullptr) {
                // The next pass puts this wall through the same tests, now against the tail alone.
                rest->wallIndex = floor->getWalls().indexOf(next);
                if ((piece->getFlags2() & kLandingJointMark) == 0) {
                    continue;
                }
            }
        }
        break;
    }
    return piece;
}
