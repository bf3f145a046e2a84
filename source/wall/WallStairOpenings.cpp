// Solid railings beside stairs and landings: contacts with the stairs along
// a side, the top segments they give and the platform openings cut to them.
#include "wall/WallStairOpenings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/platOpen.h"
#include "platform/platForm.h"
#include "rooms/roomParam.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stairWalking.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// Railing flags: a solid railing; at its start (end)
// the openings reach to the ends of its layer lines.
constexpr uint32_t kStairRailSolid = 0x4;
constexpr uint32_t kStairRailFitStart = 0x40000000u;
constexpr uint32_t kStairRailFitEnd = 0x80000000u;
// collectStairContacts writes these codes on the segments and isStairFlightSegment reads them
// back, so a piece made level must also be retagged as a landing or the later steps treat it as
// sloped.
constexpr int16_t kStairOpeningFlightType = 46;
constexpr int16_t kStairOpeningLandingType = 47;
// Directions within this cross product run along each other.
constexpr double kStairEdgeParallel = 0.01;

// Positive when b turns left of a, negative when it turns right. With unit vectors it is the sine
// of the angle between them.
double stairCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// The part of the side line an edge of a stair or landing covers, when the
// edge runs along it the same way, within a tolerance of it and over more
// than six tolerances.
bool stairOverlapAlongSide(const pvector& sideLine, const pvector& edge, pvector& overlap)
{
    const double tolerance = gRoundUnitsPerInch;
    const Vector2& u = sideLine.getVector();
    const Vector2& v = edge.getVector();
    // The negated test turns away a zero length and a NaN alike. The cross product lets an edge
    // running the opposite way through; the dot product at the end rejects that one.
    if (!(edge.getLength() > 0.0) || std::fabs(stairCross(u, v)) >= kStairEdgeParallel) {
        return false;
    }
    const Location2 middle = edge.getMidPoint();
    // Signed distance of the edge's middle from the side line, which holds as a distance only
    // while u has unit length. Just the middle is measured, so the ends of a slightly turned edge
    // may lie a little further off.
    const double away = u.dx * (middle.y - sideLine.getStart().y) - u.dy * (middle.x - sideLine.getStart().x);
    if (std::fabs(away) > tolerance) {
        return false;
    }
    bool disjoint = false;
    const Line side(sideLine);
    // The overlap is overwritten before the last checks, so callers may read it only after a true
    // result.
    overlap = getLineOverlapWithSegment(side, edge, disjoint);
    return !disjoint && overlap.getLength() > 6.0 * tolerance && u.dx * v.dx + u.dy * v.dy > 0.0;
}

// The height a contact's stair or landing stands at, for choosing a side.
double stairContactHeight(const StairContact& contact)
{
    if (const auto* platform = dynamic_cast<const landing*>(contact.stair)) {
        return platform->getHeight() * gFineIncrement;
    }
    if (const auto* section = dynamic_cast<const stairSection*>(contact.stair)) {
        // Mean of the two ends: 0 and 100 steps count as 50. Converting before the addition keeps
        // the sum out of integer arithmetic.
        return (double(section->getBottomHeight()) + double(section->getTopHeight())) * gFineIncrement / 2.0;
    }
    return 0.0;
}

bool isStairFlightSegment(const WallHeightSegment& s)
{
    return s.getSourceType() == kStairOpeningFlightType;
}

// The railing's platform openings the stairs reshape: those with none of
// the four origin flags, in list order.
std::vector<platOpen*> stairPlainPlatformOpenings(Wall& wall)
{
    std::vector<platOpen*> found;
    for (lobject* object : wall.getOpeningList()) {
        auto* gap = dynamic_cast<platOpen*>(object);
        // The cast gives null for other kinds of opening in the list. The pointers returned are
        // borrowed; the wall's list still holds the same objects.
        if (gap != nullptr && !gap->hasAnyFlagByte()) {
            found.push_back(gap);
        }
    }
    return found;
}

// Ends 10 and 16 give a centre of 13 and a width of 6. The centre is set first because the plan
// position is derived from it; left must not exceed right, or the width turns negative.
void spanStairOpening(const Wall& wall, platOpen& gap, double left, double right)
{
    gap.setPositionAlong((left + right) / 2.0);
    gap.setWidth(right - left);
    gap.setPosition(wall.getPointAlong(gap.getPositionAlong()));
}

} // namespace

// Side 1 runs with the wall and side 0 against it, so the outside is to the right of the line on
// both. The probes and the same-way test on edges depend on this direction.
pvector getStairSideLine(const Wall& wall, int16_t side)
{
    const pvector& line = wall.getReferenceLine();
    const double offset = wall.getLayerLineOffset(side, 100, 0);
    const Location2 start = line.pointAtOffset(0.0, STARTV, offset, true);
    const Location2 end = line.pointAtOffset(line.getLength(), STARTV, offset, true);
    return side == 1 ? pvector(start, end) : pvector(end, start);
}

// Appends to found, skipping objects already in it, and returns the total count, earlier entries
// included. The capacity limits that total too.
int32_t findObjectsAlongSide(const Wall& wall, int16_t side, std::vector<lobject*>& found, size_t capacity)
{
    const plan* floor = wall.getFloor();
    if (floor == nullptr) {
        return int32_t(found.size());
    }
    const pvector line = getStairSideLine(wall, side);
    const double module = gUnitsPerFoot;
    const auto probes = static_cast<int64_t>(std::floor(line.getLength() / module));
    // Outward from the side: the side line's right.
    for (int64_t j = 0; j < probes && found.size() < capacity; ++j) {
        const Location2 probe = line.pointAtOffset(double(j) * module, STARTV, module, true);
        lobject* object = findStairAt(*floor, probe);
        // A long stair is met by several probes in a row but entered once, otherwise its edges
        // would give duplicate contacts.
        if (object != nullptr && std::find(found.begin(), found.end(), object) == found.end()) {
            found.push_back(object);
        }
    }
    return int32_t(found.size());
}

void insertStairContact(const pvector& sideLine, const pvector& overlap, lobject* stair,
                        std::vector<StairContact>& contacts)
{
    // The limit counts contacts, not objects, and one object may give several. Once it is reached,
    // later contacts are dropped wherever they lie along the side.
    if (contacts.size() >= kMostStairContacts) {
        return;
    }
    const double at = sideLine.distanceAlong(STARTV, overlap.getStart());
    // Finds the first contact starting strictly further along, which keeps the list sorted: with
    // starts 2 and 8, a new one at 5 goes between them. Equal starts stay in order of arrival.
    auto place = std::find_if(contacts.begin(), contacts.end(), [&](const StairContact& c) {
        return sideLine.distanceAlong(STARTV, c.overlap.getStart()) > at;
    });
    contacts.insert(place, StairContact{overlap, stair});
}

// Probing only finds candidates; the edges then decide, so an object near the side with no edge
// running along it gives no contact. The result is ordered along the side line, so for side 0 the
// first contact is the one nearest the wall's end.
std::vector<StairContact> findStairContacts(const Wall& wall, int16_t side)
{
    std::vector<StairContact> contacts;
    const pvector sideLine = getStairSideLine(wall, side);
    std::vector<lobject*> objects;
    findObjectsAlongSide(wall, side, objects, kMostStairContacts);
    const Location2 middle = sideLine.getMidPoint();
    for (lobject* object : objects) {
        pvector overlap;
        if (auto* platform = dynamic_cast<landing*>(object)) {
            for (int32_t i = 0; i < platform->numEdges(); ++i) {
                // The slot test must come first, so that the line of an empty slot is never asked
                // for.
                if (platform->isEdgeSlotEmpty(i) || platform->getLine(i).isArc()) {
                    continue;
                }
                if (stairOverlapAlongSide(sideLine, platform->getLine(i).getPvector(), overlap)) {
                    insertStairContact(sideLine, overlap, platform, contacts);
                }
            }
        } else if (auto* section = dynamic_cast<stairSection*>(object)) {
            for (int32_t i = 0; i < section->numEdges(); ++i) {
                if (section->isEdgeSlotEmpty(i) || section->getLine(i).isArc()) {
                    continue;
                }
                // The band's side facing the railing.
                const pvector& axis = section->getLine(i).getPvector();
                // A negative cross product puts the middle of the railing's side to the right of
                // the flight's axis, so the right-hand side of the band is the one to compare.
                const bool right = stairCross(axis.getVector(), Vector2(axis.getStart(), middle)) < 0.0;
                pvector edge;
                if (section->getSideLine(i, right, edge) && stairOverlapAlongSide(sideLine, edge, overlap)) {
                    insertStairContact(sideLine, overlap, section, contacts);
                }
            }
        }
    }
    return contacts;
}

// Works in stages that depend on their order: one segment per contact, sorting, levelling under
// platforms, running end flights down, then joining flights to landings. Heights in the result
// include bottomOffset. An empty result means there is nothing to open, and raiseTops reports a
// platform that was left out of the levelling.
void collectStairContacts(const Wall& wall, const std::vector<StairContact>& contacts, double bottomOffset,
                          std::vector<WallHeightSegment>& segments, bool& raiseTops)
{
    const double unit = gFineIncrement;
    const double tolerance = gRoundUnitsPerInch;
    const double module = gUnitsPerFoot;
    const double length = wall.getLength();
    segments.clear();
    raiseTops = false;
    for (const StairContact& contact : contacts) {
        const Location2 from = contact.overlap.getStart();
        const Location2 to = contact.overlap.getEndPoint(ENDV);
        double heights[2] = {0.0, 0.0};
        int16_t source = kStairOpeningLandingType;
        if (const auto* platform = dynamic_cast<const landing*>(contact.stair)) {
            heights[0] = heights[1] = platform->getHeight() * unit;
        } else if (const auto* section = dynamic_cast<const stairSection*>(contact.stair)) {
            // Heights are taken at the ends of the overlap, not of the flight, so a railing beside
            // part of a flight gets just that part's slope.
            heights[0] = section->getHeightAlongRun(from) * unit;
            heights[1] = section->getHeightAlongRun(to) * unit;
            source = kStairOpeningFlightType;
        } else {
            continue;
        }
        double at[2] = {wall.getDistanceAlong(from), wall.getDistanceAlong(to)};
        // A contact along side 0 runs back along the wall.
        if (at[0] > at[1]) {
            // Positions and heights swap together: 9 and 4 with heights 0 and 50 become 4 and 9
            // with heights 50 and 0. Swapping one pair alone would reverse the slope.
            std::swap(at[0], at[1]);
            std::swap(heights[0], heights[1]);
        }
        WallHeightSegment segment(WallHeightSegment::kTop, heights[0] + bottomOffset, heights[1] + bottomOffset);
        segment.setPosition(0, at[0]);
        segment.setPosition(1, at[1]);
        segment.setSourceType(source);
        segments.push_back(segment);
    }
    // Contacts of side 0 arrive from the wall's end backwards, while the steps below take the
    // front, the back and neighbouring pairs as positions along the wall.
    sortHeightSegments(segments);

    // Under the platform over a contact the railing stops at its underside.
    plan* floor = wall.getFloor();
    // Holds indices into held, not into segments, since a split flight adds an entry and shifts
    // those after it.
    std::set<size_t> changed;
    std::vector<WallHeightSegment> held;
    for (size_t i = 0; i < segments.size(); ++i) {
        WallHeightSegment s = segments[i];
        const double middle = (s.getPosition(0) + s.getPosition(1)) / 2.0;
        const platForm* over = floor != nullptr ? findPlatformAt(floor, wall.getPointAlong(middle), 1, false, false)
                                                : nullptr;
        if (over == nullptr) {
            held.push_back(s);
            continue;
        }
        // With either of these flags set the platform does not limit the segment; the caller is
        // told instead and may raise the tops.
        if ((over->getPlatFlags() & 0x3) != 0) {
            raiseTops = true;
            held.push_back(s);
            continue;
        }
        const double underside = over->getElevation() - over->getThicknessSteps() * unit;
        // With an underside of 110, a flight from 120 to 160 becomes level throughout, one from 60
        // to 160 is split, and one from 60 to 110 stays as it is.
        const double low = std::min(s.getHeight(0), s.getHeight(1));
        const double high = std::max(s.getHeight(0), s.getHeight(1));
        if (!isStairFlightSegment(s)) {
            // Both heights of a landing's segment are equal, so testing one is enough.
            if (s.getHeight(0) > underside) {
                s.setHeight(0, underside);
                s.setHeight(1, underside);
                changed.insert(held.size());
            }
            held.push_back(s);
        } else if (low >= underside) {
            s.setHeight(0, underside);
            s.setHeight(1, underside);
            s.setSourceType(kStairOpeningLandingType);
            changed.insert(held.size());
            held.push_back(s);
        } else if (underside < high) {
            // The half at the higher end levels off under the platform.
            WallHeightSegment level = s;
            level.setHeight(0, underside);
            level.setHeight(1, underside);
            // The cut at the middle is provisional. A flight rising from 60 at 0 to 160 at 10
            // under an underside of 140 is cut at 5; the joining step below then moves the cut to
            // 8, where the slope reaches 140.
            level.setSourceType(kStairOpeningLandingType);
            const bool startHigher = s.getHeight(0) > s.getHeight(1);
            if (startHigher) {
                level.setPosition(1, middle);
                s.clip(0, middle);
                changed.insert(held.size());
                held.push_back(level);
                held.push_back(s);
            } else {
                s.clip(1, middle);
                level.setPosition(0, middle);
                held.push_back(s);
                // The index must be taken after the flight is pushed and before the level piece
                // is, so that it names the level piece. In the other branch the level piece goes
                // first, so its index is taken first.
                changed.insert(held.size());
                held.push_back(level);
            }
        } else {
            held.push_back(s);
        }
    }
    segments = std::move(held);
    // Also reached when no contact was a landing or a stair section. The front and back below need
    // at least one segment.
    if (segments.empty()) {
        getMessagingSystem().assertionFailed("source/wall/Wall3D", __LINE__, -1, "!wallEnt.empty()");
        return;
    }

    // A flight starting or ending near the railing's end at about the
    // opening's bottom runs on down to it there.
    bool flat = false;
    // From here on segments are changed in place and none are added or removed, which keeps this
    // reference and the indices in changed valid.
    WallHeightSegment& first = segments.front();
    if (isStairFlightSegment(first) && first.getPosition(0) > tolerance &&
        std::fabs(first.getHeight(0) - bottomOffset) < module) {
        // The slope is followed to the opening's bottom, but not past the wall's start. A flight
        // starting 1 module along and half a module above the bottom, rising one to one, is
        // lengthened back to half a module.
        const double x = std::max(first.positionAtHeight(bottomOffset, flat), 0.0);
        if (!flat && x < 2.0 * module) {
            first.clip(0, x);
        }
    }
    WallHeightSegment& last = segments.back();
    if (isStairFlightSegment(last) && last.getPosition(1) < length - tolerance &&
        std::fabs(last.getHeight(1) - bottomOffset) < module) {
        // Mirror of the start: the result is held to the wall's length and used only within the
        // last two modules. With a single segment both steps may act on it, one at each end.
        const double x = std::min(last.positionAtHeight(bottomOffset, flat), length);
        if (!flat && x > length - 2.0 * module) {
            last.clip(1, x);
        }
    }

    // Where a flight meets a landing, both meet where the flight's slope
    // reaches the landing's height.
    for (size_t i = 0; i + 1 < segments.size(); ++i) {
        WallHeightSegment& a = segments[i];
        WallHeightSegment& b = segments[i + 1];
        // Two flights or two landings in a row have no slope-to-level corner to find and keep
        // their positions.
        if (isStairFlightSegment(a) == isStairFlightSegment(b)) {
            continue;
        }
        const bool flightFirst = isStairFlightSegment(a);
        WallHeightSegment& flight = flightFirst ? a : b;
        const size_t levelIndex = flightFirst ? i + 1 : i;
        WallHeightSegment& level = segments[levelIndex];
        const double v = flight.positionAtHeight(level.getHeight(0), flat);
        if (flat) {
            continue;
        }
        const double flightEnd = flight.getPosition(flightFirst ? 1 : 0);
        // An ordinary pair is joined only if the corner lies within two modules of the flight's
        // present end. A piece levelled under a platform skips that limit, since its cut at the
        // middle may be far from the true corner.
        if (std::fabs(v - flightEnd) < 2.0 * module || changed.count(levelIndex) != 0) {
            // Both sides are clipped to the same position, which may shorten one and lengthen the
            // other, so no gap or overlap is left between them.
            flight.clip(flightFirst ? 1 : 0, v);
            level.clip(flightFirst ? 0 : 1, v);
        }
    }
}

bool getLayerLinesEndMiddle(Wall& wall, int16_t end, double& along)
{
    if (end != 0 && end != 1) {
        return false;
    }
    const int code = wall.getMainPart().getPartCode();
    std::array<Location2, 2> firstEnds;
    std::array<Location2, 2> lastEnds;
    if (wall.getLayerEndPoints(firstEnds, 0, code) != 0 ||
        wall.getLayerEndPoints(lastEnds, wall.getPartBoundaryCount(code) - 1, code) != 0) {
        return false;
    }
    // The middle between the ends of the first and last layer lines, measured along the wall: ends
    // at 100 and 104 give 102. On failure along is left untouched.
    along = wall.getDistanceAlong(firstEnds[size_t(end)].midpoint(lastEnds[size_t(end)]));
    return true;
}

// Returns 0 when the end can't be found, 1 when it lies beyond the wall's own end and -1
// otherwise, an exact match included. A null segment asks for the answer without clipping
// anything.
int fitSegmentToWallEnd(Wall& wall, WallHeightSegment* segment, int16_t end)
{
    double along = 0.0;
    if (!getLayerLinesEndMiddle(wall, end, along)) {
        return 0;
    }
    if (segment != nullptr) {
        segment->clip(end, along);
    }
    const bool beyond = end == 1 ? along > wall.getLength() : along < 0.0;
    return beyond ? 1 : -1;
}

void makeStairOpenings(Wall& wall, bool raiseTops)
{
    if (!wall.isRailing() || wall.isInvisible() || (wall.getRailingFlags() & kStairRailSolid) == 0 ||
        (wall.getRailingFlags() & kRailingStairOpeningsMade) != 0) {
        return;
    }
    // Set before any of the early returns below, so a railing without contacts or plain openings
    // is marked as well, and a further call does nothing until the flag is cleared.
    wall.setRailingFlags(wall.getRailingFlags() | kRailingStairOpeningsMade);

    std::array<std::vector<StairContact>, 2> sides{findStairContacts(wall, 0), findStairContacts(wall, 1)};
    int16_t side = 1;
    if (!sides[0].empty() && !sides[1].empty()) {
        // Only the first contact of each side is compared, and a tie goes to side 1. As side 0
        // runs backwards, the two contacts compared may stand at opposite ends of the wall.
        side = stairContactHeight(sides[1].front()) >= stairContactHeight(sides[0].front()) ? 1 : 0;
    } else if (!sides[0].empty()) {
        side = 0;
    } else if (sides[1].empty()) {
        return;
    }

    std::vector<platOpen*> plain = stairPlainPlatformOpenings(wall);
    // The new openings are cloned from a plain one, so without any there is nothing to shape them
    // from.
    if (plain.empty()) {
        return;
    }
    const double unit = gFineIncrement;
    const double divisions = gLengthSubdivisions;
    const double tolerance = gRoundUnitsPerInch;
    const double module = gUnitsPerFoot;
    const double bottom = plain.front()->getBottomHeight() * unit;

    std::vector<WallHeightSegment> segments;
    bool ceilingLeftOut = false;
    collectStairContacts(wall, sides[size_t(side)], bottom, segments, ceilingLeftOut);
    if (segments.empty()) {
        return;
    }
    if (ceilingLeftOut && raiseTops) {
        const double u = 2.0 * module + bottom;
        for (WallHeightSegment& s : wall.getHeightSegments()) {
            if (s.getKind() == WallHeightSegment::kTop) {
                s.shiftHeights(u);
            }
        }
        for (platOpen* gap : plain) {
            // The conversion cuts off the fraction; the added 0.01 keeps a product such as
            // 959.9999 from losing a whole step.
            gap->setTopHeight(gap->getTopHeight() + int32_t(divisions * u + 0.01));
        }
    }

    // The openings the contacts fall in give up the contacts' stretch: the
    // part before the first contact keeps the opening, the part after the
    // last takes it (or a copy when the opening kept the part before).
    const double length = wall.getLength();
    // The shortest remainder worth keeping as an opening of its own: half the railing's thickness
    // plus half the tolerance.
    const double f = wall.getThickness() / 2.0 + tolerance / 2.0;
    // S and E are copies, so the clipping inside the loop doesn't move the limits the later
    // openings are compared with.
    const double S = segments.front().getPosition(0);
    const double E = segments.back().getPosition(1);
    std::unique_ptr<platOpen> templateOpening;
    std::vector<platOpen*> copies;
    std::vector<platOpen*> leaving;
    for (platOpen* gap : plain) {
        const double L = gap->getLeftEnd();
        const double R = gap->getRightEnd();
        if (!(S < R)) {
            continue;
        }
        // Ending the loop here relies on the list running along the wall: the openings after this
        // one are taken to lie past the contacts too.
        if (E <= L) {
            break;
        }
        if (!templateOpening) {
            // Cloned before the first affected opening is resized or deleted, so the new openings
            // take after its original state. Its presence also records that some opening met the
            // contacts.
            templateOpening.reset(static_cast<platOpen*>(gap->clone()));
        }
        bool kept = false;
        bool reused = false;
        // With f at 3, an opening from 0 to 100 and contacts from 30 to 60, this one shrinks to 0
        // to 30 and a copy takes 60 to 100. Had the contacts started at 1, this one would move to
        // 60 to 100 instead.
        if (L < S - f && S > f) {
            spanStairOpening(wall, *gap, L, S);
            kept = true;
        } else if (!((wall.getRailingFlags() & kStairRailFitStart) != 0 &&
                     fitSegmentToWallEnd(wall, &segments.front(), 0) != 0) &&
                   L < S + 0.1) {
            // Runs when no fit was asked for or it failed; a successful fit has already clipped
            // the segment inside the condition above. The first segment then reaches slightly past
            // the wall's start, leaving no sliver there.
            segments.front().clip(0, -tolerance);
        }
        if (E < R - f && E < length - f) {
            // This opening already holds the part before the contacts, so the part after needs
            // another object. R was read before the resizing and is still the old right end.
            if (kept) {
                auto* after = static_cast<platOpen*>(gap->clone());
                spanStairOpening(wall, *after, E, R);
                copies.push_back(after);
            } else {
                spanStairOpening(wall, *gap, E, R);
                reused = true;
            }
        } else if (!((wall.getRailingFlags() & kStairRailFitEnd) != 0 &&
                     fitSegmentToWallEnd(wall, &segments.back(), 1) != 0) &&
                   E - 0.1 < R) {
            segments.back().clip(1, length + tolerance);
        }
        // Neither remainder was long enough, so the contacts' openings replace this one entirely.
        if (!kept && !reused) {
            leaving.push_back(gap);
        }
    }
    for (platOpen* gap : leaving) {
        // Detached before deletion so the wall's list never holds a dead pointer. The vector plain
        // still does afterwards and must not be read again.
        wall.detachOpening(gap);
        delete gap;
    }
    // No opening reached into the contacts' stretch. Copies are made only after the template
    // exists, so none can be left over here.
    if (!templateOpening) {
        return;
    }
    for (platOpen* copy : copies) {
        wall.addOpening(copy, Wall::kAddQuiet, false);
    }

    // Each contact's opening stands on the contact, measured from the floor
    // under the railing.
    int32_t base = 0;
    plan* floor = wall.getFloor();
    const platForm* under =
        floor != nullptr ? findPlatformAt(floor, wall.getPointAlong(length / 2.0), 2, false, false) : nullptr;
    if (under != nullptr) {
        // Elevation is brought to the whole steps that opening heights are stored in, ready to be
        // subtracted from each bottom below.
        base = int32_t(std::lround(under->getElevation() * divisions));
    } else if (floor != nullptr) {
        try {
            base = floor->getRoomPar().getFloorHeight();
        } catch (...) {
            // A floor without room defaults stands at 0.
        }
    }
    for (const WallHeightSegment& s : segments) {
        auto* made = static_cast<platOpen*>(templateOpening->clone());
        spanStairOpening(wall, *made, s.getPosition(0), s.getPosition(1));
        made->setTopHeight(templateOpening->getTopHeight());
        // The bottom follows the lower end and the rise is start minus end. With 16 divisions,
        // heights 30 and 50 give a bottom of 480 less the base and a rise of -320; the rise must
        // fit in 16 bits.
        made->setBottomHeight(int32_t(std::lround(divisions * std::min(s.getHeight(0), s.getHeight(1)))) - base);
        made->setRise(int16_t(std::lround((s.getHeight(0) - s.getHeight(1)) * divisions)));
        // Clears the head points the clone brought along from the template.
        made->setHeadPoints({opening::HeadPoint{}, opening::HeadPoint{}});
        wall.addOpening(made, Wall::kAddQuiet, false);
    }
}
