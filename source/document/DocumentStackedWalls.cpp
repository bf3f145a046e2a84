// Walls stacked over two floors for the wall framing pass: the pairs of a
// wall and the wall it stands on (or that stands on it) that no floor
// between them interrupts, found from the rooms beside them; the lower wall
// takes over the upper one's tops over their shared stretch, the upper wall
// gets a platform opening there, and both are put back after the framing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "document/Document.h"
#include "document/StackedWalls.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "platform/platForm.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// Covered stretches asked of one room side.
constexpr int16_t kStackCoverCapacity = 20;
// Hits of a platform outline with a wall line that are weighed.
constexpr int kStackPlatformHits = 12;

double stackInch()
{
    return gRoundUnitsPerInch;
}

double stackFoot()
{
    return 12.0 * gRoundUnitsPerInch;
}

uint32_t stackRoomFlags(const room& r)
{
    const roomParam* par = r.getRoomPar();
    return par != nullptr ? par->getFlags() : 0;
}

// A room with a type of its own (the exterior's type 0 has none).
bool stackRoomHasType(const room* r)
{
    return r != nullptr && r->getRoomType() != RoomType::kExterior;
}

// A room whose floor (mask 1) or ceiling (mask 6) is its own, so that it
// interrupts the wall between the two floors.
bool stackRoomQualifies(const room* r, uint32_t mask)
{
    return stackRoomHasType(r) && (stackRoomFlags(*r) & mask) == 0;
}

bool stackRunsWith(const Wall& a, const Wall& b)
{
    const Vector2 u = a.getDirection();
    const Vector2 v = b.getDirection();
    return u.dx * v.dx + u.dy * v.dy >= 0.0;
}

// Moves one end of the stretch [from, to] along the wall outward to the
// edge of the platform under the point one foot inside it, when that edge
// lies less than a foot beyond it.
void snapStackEndToPlatform(const Wall& wall, plan& floor, int platformMode, int end, double& from, double& to)
{
    const double foot = stackFoot();
    const double inside = end == 0 ? from + foot : to - foot;
    platForm* under = findPlatformAt(&floor, wall.getPointAlong(inside), platformMode, false, false);
    if (under == nullptr || under->hasPlatFlag(0x1)) {
        return;
    }
    const pvector& line = wall.getReferenceLine();
    const double current = end == 0 ? from : to;
    double best = std::numeric_limits<double>::max();
    int hits = 0;
    for (Line* edge : under->getEdges()) {
        if (edge == nullptr || edge->isArc()) {
            continue;
        }
        const pvector side(edge->getEndPoint(0), edge->getEndPoint(1));
        if (side.getLength() <= 0.0) {
            continue;
        }
        bool parallel = false;
        const Location2 hit = line.intersect(side, parallel, 0.0001);
        if (parallel) {
            continue;
        }
        // The hit must lie on the outline's edge, not on its line beyond.
        const double onEdge = side.distanceAlong(STARTV, hit);
        if (onEdge < -0.0001 || onEdge > side.getLength() + 0.0001) {
            continue;
        }
        if (++hits > kStackPlatformHits) {
            break;
        }
        const double at = wall.getDistanceAlong(hit);
        const double beyond = end == 0 ? current - at : at - current;
        if (beyond >= 0.0 && beyond < foot && beyond < best) {
            best = beyond;
        }
    }
    if (best == std::numeric_limits<double>::max()) {
        return;
    }
    if (end == 0) {
        from -= best;
    } else {
        to += best;
    }
}

// Whether the room beside the lower wall at the point lets the wall above
// stand on it: the exterior always, another room when its ceiling is not
// its own (parameter bits 1 and 2 clear).
bool stackLowerRoomPasses(const RoomWallSide* link)
{
    if (link == nullptr || link->roomPtr == nullptr) {
        return false;
    }
    const room* r = link->roomPtr;
    if (r->getRoomType() == RoomType::kExterior) {
        return true;
    }
    return stackRoomHasType(r) && (stackRoomFlags(*r) & 0x6) == 0;
}

} // namespace

std::vector<StackedWallLink> Document::prepareStackedWalls(int32_t option)
{
    std::vector<StackedWallLink> links(static_cast<size_t>(kStackedWallLinkCapacity + 1));
    int32_t used = 0;
    for (int32_t b = getFloorCount() - 1; b >= 1; --b) {
        const int32_t above = findStackedWalls((option & 1) != 0 ? 2 : 1, b, links.data() + used,
                                               kStackedWallLinkCapacity - used);
        const int32_t below = findStackedWalls(0, b, links.data() + used + above,
                                               kStackedWallLinkCapacity - used - above);
        const int32_t added = above + below;
        extendStackedWalls(links.data() + used, added);
        // Openings of a wall standing on a new link's upper wall that lie
        // inside its stretch go with that link.
        for (int32_t p = used; p < used + added; ++p) {
            StackedWallLink& link = links[static_cast<size_t>(p)];
            for (int32_t m = 0; m < used + added; ++m) {
                StackedWallLink& other = links[static_cast<size_t>(m)];
                if (m == p || other.lowerWall != link.upperWall) {
                    continue;
                }
                for (auto it = other.openings.begin(); it != other.openings.end();) {
                    const double at = link.upperWall->getDistanceAlong((*it)->getPosition());
                    if (at > link.start && at < link.end) {
                        link.openings.push_back(*it);
                        it = other.openings.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
        used += added;
    }
    links[static_cast<size_t>(used)].floor = StackedWallLink::kEndOfLinks;
    return links;
}

int32_t Document::findStackedWalls(int16_t mode, int32_t floorIndex, StackedWallLink* entries, int32_t roomLeft)
{
    plan* floor = getFloorPlan(floorIndex);
    const int32_t otherIndex = mode == 0 ? floorIndex - 1 : floorIndex + 1;
    if (floor == nullptr || roomLeft <= 0 || (mode == 0 && floorIndex < 1) || otherIndex >= getFloorCount()) {
        return 0;
    }
    plan* other = getFloorPlan(otherIndex);
    if (other == nullptr) {
        return 0;
    }
    const uint32_t mask = mode == 0 ? 0x1 : 0x6;
    const int platformMode = mode == 0 ? 2 : 1;
    const double inch = stackInch();
    int32_t count = 0;
    SparsePtrArray<room*>& rooms = floor->getRooms();
    for (int32_t r = 0; r < rooms.size(); ++r) {
        room* own = rooms.getAt(r);
        if (!stackRoomHasType(own)) {
            continue;
        }
        const bool ownQualifies = stackRoomQualifies(own, mask);
        for (const auto& side : own->getWallSides()) {
            Wall* wall = side != nullptr ? side->wall : nullptr;
            if (wall == nullptr) {
                continue;
            }
            OppositeCoverEntry cover[kStackCoverCapacity];
            const int16_t covered = side->getOppositeCover(cover, kStackCoverCapacity);
            for (int16_t k = 0; k < covered; ++k) {
                const room* across = cover[k].link != nullptr ? cover[k].link->roomPtr : nullptr;
                const bool acrossQualifies = stackRoomQualifies(across, mask);
                const bool stops = mode == 0 && wall->hasPlatformStopFlag();
                if ((ownQualifies && acrossQualifies) && !stops) {
                    continue;
                }
                if (!(wall->getWallOption11() != 0 || stops || mode == 2 || (!ownQualifies && !acrossQualifies))) {
                    continue;
                }
                if (mode != 0 && wall->hasNoStackFlag()) {
                    continue;
                }
                const double middle = (cover[k].from + cover[k].to) / 2.0;
                Wall* inLine = wall->findWallInLine(middle, *other);
                if (inLine == nullptr || (mode == 0 && inLine->hasNoStackFlag())) {
                    continue;
                }
                // The wall materials carry no core mark: no pair is left out
                // for its core.
                if (!inLine->isAtticWall() && (ownQualifies || acrossQualifies) && !stops) {
                    continue;
                }
                if (mode != 0) {
                    // No roof trusses claim attic walls.
                    if (!inLine->isAtticWall()) {
                        continue;
                    }
                } else if (!stops) {
                    const Location2 point = wall->getPointAlong(middle);
                    const bool with = stackRunsWith(*wall, *inLine);
                    const int16_t lowerSide = with ? side->side : static_cast<int16_t>(side->side == 0 ? 1 : 0);
                    const RoomWallSide* lowerLink =
                        inLine->findRoomWallSide(lowerSide, inLine->getDistanceAlong(point), false);
                    if (!stackLowerRoomPasses(lowerLink)) {
                        continue;
                    }
                }
                if (count >= roomLeft) {
                    return count;
                }
                // The shared stretch: the covered stretch, kept on the two
                // walls' overlap and reaching out to the overlap's ends when
                // those lie more than 4 in beyond it.
                bool apart = false;
                const pvector overlap = wall->getOverlapWithWall(*inLine, apart);
                if (apart) {
                    continue;
                }
                const double a = wall->getDistanceAlong(overlap.getStart());
                const double b = wall->getDistanceAlong(overlap.getEndPoint(ENDV));
                const double overlapFrom = std::min(a, b);
                const double overlapTo = std::max(a, b);
                double from = std::max(cover[k].from, overlapFrom);
                double to = std::min(cover[k].to, overlapTo);
                if (overlapFrom < cover[k].from - 4.0 * inch) {
                    from = overlapFrom;
                }
                if (overlapTo > cover[k].to + 4.0 * inch) {
                    to = overlapTo;
                }
                snapStackEndToPlatform(*wall, *floor, platformMode, 0, from, to);
                snapStackEndToPlatform(*wall, *floor, platformMode, 1, from, to);
                if (from > to || to - from < 0.1 * inch) {
                    continue;
                }
                StackedWallLink made;
                if (mode != 0) {
                    const double q = inLine->getDistanceAlong(wall->getEndPoint(0));
                    made.upperWall = inLine;
                    made.lowerWall = wall;
                    if (stackRunsWith(*wall, *inLine)) {
                        made.start = q + from;
                        made.end = q + to;
                    } else {
                        made.start = q - to;
                        made.end = q - from;
                    }
                    made.floor = static_cast<int16_t>(floorIndex);
                } else {
                    made.upperWall = wall;
                    made.lowerWall = inLine;
                    made.start = from;
                    made.end = to;
                    made.floor = static_cast<int16_t>(floorIndex - 1);
                }
                // One link per pair of walls: stretches that overlap or lie
                // within an inch of each other are merged.
                for (int32_t j = 0; j < count;) {
                    StackedWallLink& earlier = entries[j];
                    if (earlier.upperWall == made.upperWall && earlier.lowerWall == made.lowerWall &&
                        made.start <= earlier.end + inch && made.end >= earlier.start - inch) {
                        made.start = std::min(made.start, earlier.start);
                        made.end = std::max(made.end, earlier.end);
                        for (int32_t n = j; n + 1 < count; ++n) {
                            entries[n] = std::move(entries[n + 1]);
                        }
                        --count;
                        entries[count] = StackedWallLink();
                    } else {
                        ++j;
                    }
                }
                entries[count++] = std::move(made);
            }
        }
    }
    return count;
}

void Document::extendStackedWalls(StackedWallLink* entries, int32_t count)
{
    const double inch = stackInch();
    const double foot = stackFoot();
    for (int32_t i = 0; i < count; ++i) {
        StackedWallLink& link = entries[i];
        Wall* upper = link.upperWall;
        Wall* lower = link.lowerWall;
        if (upper == nullptr || lower == nullptr) {
            continue;
        }
        const double s = link.start;
        const double e = link.end;
        std::vector<WallHeightSegment>& segments = lower->getHeightSegments();
        link.savedSegments = segments;
        const bool with = stackRunsWith(*upper, *lower);
        const double q = lower->getDistanceAlong(upper->getEndPoint(0));
        const double lo = with ? q + s : q - e;
        const double hi = with ? q + e : q - s;
        // The lower wall's own tops give way over the stretch.
        double minTop = 32766.0;
        std::vector<WallHeightSegment> rests;
        for (WallHeightSegment& top : segments) {
            if (top.getKind() != WallHeightSegment::kTop) {
                continue;
            }
            const double from = top.getPosition(0);
            const double to = top.getPosition(1);
            if (to < lo + inch || from > hi - inch) {
                continue;
            }
            minTop = std::min(minTop, top.getHeight(0));
            if (from >= lo - inch && to <= hi + inch) {
                top.setKind(WallHeightSegment::kEmpty);
            } else if (from < lo && to > hi) {
                WallHeightSegment rest = top;
                rest.moveEnd(0, hi);
                top.moveEnd(1, lo);
                rests.push_back(rest);
            } else if (from < lo) {
                top.moveEnd(1, lo);
            } else {
                top.moveEnd(0, hi);
            }
        }
        segments.insert(segments.end(), rests.begin(), rests.end());
        // The upper wall's tops over the stretch, carried onto the lower wall.
        double maxTop = -32766.0;
        for (const WallHeightSegment& top : upper->getHeightSegments()) {
            if (top.getKind() != WallHeightSegment::kTop || top.getPosition(1) < s + inch ||
                top.getPosition(0) > e - inch) {
                continue;
            }
            WallHeightSegment copy = top;
            if (copy.getPosition(0) < s) {
                copy.moveEnd(0, s);
            }
            if (copy.getPosition(1) > e) {
                copy.moveEnd(1, e);
            }
            if (with) {
                copy.setPosition(0, q + copy.getPosition(0));
                copy.setPosition(1, q + copy.getPosition(1));
            } else {
                const double from = copy.getPosition(0);
                const double to = copy.getPosition(1);
                const double startHeight = copy.getHeight(0);
                copy.setPosition(0, q - to);
                copy.setPosition(1, q - from);
                copy.setHeight(0, copy.getHeight(1));
                copy.setHeight(1, startHeight);
            }
            maxTop = std::max({maxTop, copy.getHeight(0), copy.getHeight(1)});
            const bool copySide = copy.getFirstLayer() > 0;
            auto place = std::find_if(segments.begin(), segments.end(), [&](const WallHeightSegment& each) {
                return each.getKind() == WallHeightSegment::kTop && each.getPosition(0) > copy.getPosition(0) &&
                       (each.getFirstLayer() > 0) == copySide;
            });
            segments.insert(place, copy);
        }
        std::erase_if(segments, [](const WallHeightSegment& each) { return each.getKind() == WallHeightSegment::kEmpty; });
        // The upper wall's openings inside the stretch.
        for (lobject* object : upper->getOpeningList()) {
            auto* inside = dynamic_cast<opening*>(object);
            if (inside != nullptr && inside->getPositionAlong() > s && inside->getPositionAlong() < e) {
                link.openings.push_back(inside);
            }
        }
        // The upper wall is not framed over the stretch.
        auto* gap = new platOpen(this, s, e, 4, upper);
        upper->addOpening(gap, Wall::kAddQuiet, false);
        link.platformOpening = gap;
        double floorHeight = 0.0;
        double ceilingHeight = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        gap->getRoomHeightLimits(floorHeight, ceilingHeight, bottom, top);
        const double perUnit = static_cast<double>(gLengthSubdivisions);
        auto toInt16 = [](double value) {
            const double cut = std::trunc(value);
            return static_cast<int16_t>(std::clamp(cut, -32768.0, 32767.0));
        };
        // The opening starts as high as the room beside it, from its floor;
        // grown, it reaches from an inch under the lower wall's old top to a
        // foot over the upper wall's top, so that nothing of the upper wall
        // is framed over the stretch.
        gap->setBottomHeight(0);
        gap->setTopHeight(toInt16((ceilingHeight - floorHeight) * perUnit));
        gap->setTopHeight(toInt16(gap->getTopHeight() + (maxTop - ceilingHeight + foot) * perUnit));
        gap->setBottomHeight(toInt16(gap->getBottomHeight() + (minTop - floorHeight - inch) * perUnit));
    }
}

void Document::restoreStackedWalls(std::vector<StackedWallLink>& links)
{
    for (StackedWallLink& link : links) {
        if (link.floor == StackedWallLink::kEndOfLinks) {
            break;
        }
        if (!link.savedSegments.empty() && link.lowerWall != nullptr) {
            link.lowerWall->getHeightSegments() = link.savedSegments;
        }
        // The opening goes only while its wall still holds it: a wall that
        // laid out its automatic openings again has deleted it already.
        if (link.platformOpening != nullptr && link.upperWall != nullptr &&
            link.upperWall->unlinkOpening(link.platformOpening)) {
            link.platformOpening->setWall(nullptr);
            delete link.platformOpening;
        }
        link.platformOpening = nullptr;
    }
    links.clear();
}
