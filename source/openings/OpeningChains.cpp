#include "openings/OpeningChains.h"

#include <algorithm>
#include <cmath>

#include "error/MessagingSystem.h"
#include "foundation/LineCrossing.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "view3d/MapToCurved.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Kinds that join into chains: doors, windows and mulled units.
constexpr int16_t kChainDoorKind = 9;
constexpr int16_t kChainWindowKind = 10;
constexpr int16_t kChainMulledUnitKind = 55;
// The two corner combinations a chain cannot have.
constexpr long long kChainReachesFarCorner = 314003929;
constexpr long long kChainEndsAtNearCorner = 314003928;
// Face kinds of the corner trim: the trim, and its face on the opening's
// own side.
constexpr int32_t kTrimFaceKind = 40;
constexpr int32_t kOwnSideTrimFaceKind = 85;

bool joinsIntoChains(const opening& placed)
{
    const int16_t kind = placed.which();
    return kind == kChainDoorKind || kind == kChainWindowKind || kind == kChainMulledUnitKind;
}

double chainBottomOf(const opening& placed)
{
    return placed.getBottomHeight() * gFineIncrement;
}

double chainTopOf(const opening& placed)
{
    return placed.getTopHeight() * gFineIncrement;
}

// The outward normal of a wall's surface on a side: its left for side 0,
// its right for side 1.
// The wall's normal toward the side at a point of the wall: along the
// radius on a curved wall.
Vector2 sideNormalAt(const Wall& wall, int16_t side, const Location2& point)
{
    return side == 0 ? wall.getLeftNormalAt(point) : wall.getRightNormalAt(point);
}

Location2 moved(const Location2& p, const Vector2& direction, double distance)
{
    return Location2(p.x + direction.dx * distance, p.y + direction.dy * distance);
}

// A plan polygon standing between two heights: its top, its bottom and a
// side face along every edge.
void addPrism(plan3D& model, const std::vector<Location2>& points, double bottom, double top, int32_t kind,
              opening& owner, int32_t number)
{
    const size_t n = points.size();
    if (n < 3 || top <= bottom) {
        return;
    }
    std::vector<Location3> low;
    std::vector<Location3> high;
    for (const Location2& p : points) {
        low.emplace_back(p.x, p.y, bottom);
        high.emplace_back(p.x, p.y, top);
    }
    model.addPolygonFace(high.data(), nullptr, int32_t(n), false, number, kind, 0, &owner, true);
    model.addPolygonFace(low.data(), nullptr, int32_t(n), true, number, kind, 0, &owner, true);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Location3 quad[4] = {low[i], low[j], high[j], high[i]};
        model.addPolygonFace(quad, nullptr, 4, false, number, kind, 0, &owner, true);
    }
}

} // namespace

// --- Opening queries ------------------------------------------------------------------

opening* opening::getNeighbour(int16_t next) const
{
    // A member of a mulled unit has the members beside it in the unit.
    if (const auto* unit = dynamic_cast<const mullOpening*>(getParentO())) {
        for (int32_t i = 0; i < unit->getNopens(); ++i) {
            if (unit->getPart(i) == this) {
                return unit->getPart(next != 0 ? i + 1 : i - 1);
            }
        }
        return nullptr;
    }
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return nullptr;
    }
    opening* best = nullptr;
    for (lobject* object : wall->getOpeningList()) {
        auto* other = dynamic_cast<opening*>(object);
        if (other == nullptr || other == this || !joinsIntoChains(*other)) {
            continue;
        }
        if (other->getBottomHeight() >= getTopHeight() || other->getTopHeight() <= getBottomHeight()) {
            continue;
        }
        const double delta = other->getPositionAlong() - getPositionAlong();
        if (next != 0 ? delta <= 0.0 : delta >= 0.0) {
            continue;
        }
        // The nearest; the first in the wall's list of equals.
        if (best == nullptr ||
            std::fabs(delta) < std::fabs(best->getPositionAlong() - getPositionAlong())) {
            best = other;
        }
    }
    return best;
}

bool opening::canJoinWith(const opening& other) const
{
    const double gap = other.getPositionAlong() > getPositionAlong()
                           ? (other.getPositionAlong() - other.getWidth() / 2.0) - (getPositionAlong() + getWidth() / 2.0)
                           : (getPositionAlong() - getWidth() / 2.0) - (other.getPositionAlong() + other.getWidth() / 2.0);
    return std::fabs(gap) <= gRoundUnitsPerInch;
}

Location2 opening::getCornerPoint(int16_t side) const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return getPosition();
    }
    const double along = getPositionAlong() + (getChainValue() == 0 ? -getWidth() / 2.0 : getWidth() / 2.0);
    const Location2 on = wall->getPointAlong(along);
    // Across a curved wall its surfaces lie along the radius through the place.
    return moved(on, wall->getRightNormalAt(on), wall->getSurfaceOffset(side, 1));
}

void opening::buildPairConnection(plan3D&, opening&, int16_t) {}

// --- Chains -------------------------------------------------------------------------

namespace OpeningChains {

std::vector<opening*> collectChain(opening& first)
{
    std::vector<opening*> chain;
    if ((first.getBuildMark() & 0x1) != 0) {
        return chain;
    }
    const opening* next = first.getNeighbour(1);
    if (first.getChainValue() > 1 && (next == nullptr || !first.canJoinWith(*next))) {
        return chain;
    }
    chain.push_back(&first);
    opening* current = &first;
    while (chain.size() < kMaxChainLength && (current->getChainFlags() & opening::kJoinedToNext) != 0) {
        opening* following = current->getNeighbour(1);
        if (following == nullptr) {
            break;
        }
        chain.push_back(following);
        current = following;
    }
    return chain;
}

bool isBuiltWithEarlierOpening(const opening& member)
{
    const Wall* wall = member.getWall();
    if (wall == nullptr) {
        return false;
    }
    // Back to the head of the joined run (never more steps than openings).
    opening* head = const_cast<opening*>(&member);
    for (size_t steps = 0; steps < wall->getOpeningList().size(); ++steps) {
        opening* previous = head->getNeighbour(0);
        if (previous == nullptr || (previous->getChainFlags() & opening::kJoinedToNext) == 0) {
            break;
        }
        head = previous;
    }
    // The run is cut into chains from its head on; the member is built with
    // an earlier opening when it is in a chain that another one starts.
    opening* start = head;
    for (size_t steps = 0; start != nullptr && steps < wall->getOpeningList().size(); ++steps) {
        if (start == &member) {
            return false;
        }
        const std::vector<opening*> chain = collectChain(*start);
        if (std::find(chain.begin(), chain.end(), &member) != chain.end()) {
            return true;
        }
        opening* last = chain.empty() ? start : chain.back();
        if ((last->getChainFlags() & opening::kJoinedToNext) == 0) {
            return false;
        }
        start = last->getNeighbour(1);
    }
    return false;
}

int16_t sideCornerValue(const opening& placed, int16_t side)
{
    const int16_t value = placed.getChainValue();
    return side == 0 && (value == 0 || value == 1) ? int16_t(1 - value) : value;
}

bool findCornerChain(const opening& from, int16_t side, std::vector<opening*>& found, int16_t& cornerSide)
{
    found.clear();
    const Wall* wall = from.getWall();
    const int16_t end = from.getChainValue();
    if (wall == nullptr || end > 1) {
        return false;
    }
    const WallVertex* vertex = wall->getEndVertex(end);
    if (vertex == nullptr) {
        return false;
    }
    for (Wall* other : vertex->getWalls()) {
        if (other == nullptr || other == wall || other->isInvisible()) {
            continue;
        }
        const int16_t otherEnd = other->getVertexEnd(vertex);
        if (otherEnd < 0) {
            continue;
        }
        for (lobject* object : other->getOpeningList()) {
            auto* candidate = dynamic_cast<opening*>(object);
            if (candidate == nullptr || candidate->getChainValue() != otherEnd) {
                continue;
            }
            // The whole joined run that holds the candidate.
            opening* head = candidate;
            for (size_t steps = 0; steps < other->getOpeningList().size(); ++steps) {
                opening* previous = head->getNeighbour(0);
                if (previous == nullptr || (previous->getChainFlags() & opening::kJoinedToNext) == 0) {
                    break;
                }
                head = previous;
            }
            found = collectChain(*head);
            if (found.empty()) {
                found.push_back(candidate);
            }
            // Two walls that both end (or both start) at the corner run
            // opposite ways: their matching sides differ.
            cornerSide = otherEnd == end ? int16_t(1 - side) : side;
            return true;
        }
    }
    return false;
}

Mode chooseMode(int16_t side, const std::vector<opening*>& chain, std::vector<opening*>& found, int16_t& cornerSide)
{
    found.clear();
    cornerSide = side;
    if (chain.empty()) {
        return kAlone;
    }
    const int16_t first = sideCornerValue(*chain.front(), side);
    if (first == 0) {
        return kStartsAtCorner;
    }
    if (first == 1) {
        if (chain.size() > 1) {
            reportInternalError(__FILE__, __LINE__, kChainReachesFarCorner);
        }
        return findCornerChain(*chain.back(), side, found, cornerSide) ? kTurnsCorner : kCornerNotFound;
    }
    if (chain.size() == 1) {
        return kAlone;
    }
    const int16_t last = sideCornerValue(*chain.back(), side);
    if (last == 1) {
        return findCornerChain(*chain.back(), side, found, cornerSide) ? kTurnsCorner : kCornerNotFound;
    }
    if (last == 0) {
        reportInternalError(__FILE__, __LINE__, kChainEndsAtNearCorner);
        return kStartsAtCorner;
    }
    return kAlone;
}

int addOpeningChain(plan3D& model, int16_t side, opening& start)
{
    const std::vector<opening*> chain = collectChain(start);
    if (chain.empty()) {
        return 0;
    }
    // A chain in a curved wall is built straight, in a straight copy of the
    // wall, and bent onto the arc as a whole when its first opening asks so.
    MapToCurved mapping;
    const Wall* wall = start.getWall();
    if (wall != nullptr && wall->isCurved() && (chain.front()->getStateFlags() & opening::kChainCurveMappingFlags) != 0) {
        mapping.beginForOpenings(&model, chain.front(), chain, int16_t(chain.size()));
    }
    std::vector<opening*> found;
    int16_t cornerSide = side;
    const Mode mode = chooseMode(side, chain, found, cornerSide);
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->buildPairConnection(model, *chain[i + 1], side);
    }
    switch (mode) {
    case kAlone:
    case kCornerNotFound:
        for (opening* member : chain) {
            member->buildSideFaces(model, side);
        }
        break;
    case kTurnsCorner:
        for (opening* member : chain) {
            member->buildSideFaces(model, side);
        }
        for (opening* member : found) {
            member->buildSideFaces(model, cornerSide);
        }
        if (side == chain.front()->getOwnSide() && !found.empty()) {
            addJoinedOpeningTrim(model, side, cornerSide, *chain.back(), *found.front());
        }
        break;
    case kStartsAtCorner:
        // The chain met around the corner builds the faces of the corner.
        break;
    }
    // With a mapping, mulled units and the kinds whose faces must follow the
    // bent sides are built after it, as they are.
    std::vector<opening*> late;
    if (side == 0) {
        for (opening* member : chain) {
            if (mapping.isActive() && (member->which() == kChainMulledUnitKind || member->needsLateCurveMapping())) {
                late.push_back(member);
            } else {
                member->buildOwnFaces(model);
            }
        }
    }
    if (mapping.isActive()) {
        mapping.finish(&model);
    }
    for (opening* member : late) {
        member->buildOwnFaces(model);
    }
    return 1;
}

double cornerTrimWidth(const opening& first, const opening& second)
{
    const uint16_t firstStyle = first.getCornerStyle();
    const uint16_t secondStyle = second.getCornerStyle();
    auto widthOf = [&](const opening& placed) {
        double width = placed.getTrimWidth() * gFineIncrement;
        const int16_t kind = placed.getCasingKind();
        const bool doubled = kind == 6 || kind == 7 || kind == 18 ||
                             (kind == 16 && ((firstStyle & 0x80) != 0 || (secondStyle & 0x40) != 0)) ||
                             (kind == 17 && ((firstStyle & 0x40) != 0 || (secondStyle & 0x80) != 0));
        return doubled ? 2.0 * width : width;
    };
    return std::max(widthOf(first), widthOf(second));
}

void addJoinedOpeningTrim(plan3D& model, int16_t side, int16_t cornerSide, opening& first, opening& second)
{
    const Wall* wall = first.getWall();
    const Wall* other = second.getWall();
    if (wall == nullptr || other == nullptr) {
        return;
    }
    const double tolerance = gRoundUnitsPerInch;
    const double width = cornerTrimWidth(first, second);
    const Location2 corner1 = first.getCornerPoint(side);
    const Location2 corner2 = second.getCornerPoint(cornerSide);
    const Vector2 n1 = sideNormalAt(*wall, side, corner1);
    const Vector2 n2 = sideNormalAt(*other, cornerSide, corner2);
    const Location2 c1 = moved(corner1, n1, 0.2 * tolerance);
    const Location2 c2 = moved(corner2, n2, 0.2 * tolerance);
    const double reach = 0.5 * tolerance + width + 0.2 * tolerance;
    // The trims run along their walls' surfaces, on a curved wall along
    // its tangent at the opening's corner; they meet at the corner.
    Location2 meeting;
    const bool meet = crossLinesAlong(c1, wall->getTangentAt(corner1), c2, other->getTangentAt(corner2), 0.01, meeting);
    auto toward = [](const Location2& from, const Location2& to) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        return length > 0.0 ? Vector2((to.x - from.x) / length, (to.y - from.y) / length, 1.0) : Vector2(0.0, 0.0, 0.0);
    };
    const double bottom = std::min(chainBottomOf(first), chainBottomOf(second));
    const double top = std::max(chainTopOf(first), chainTopOf(second));
    const int32_t number = wall->getPlanIndex();
    std::vector<Location2> inner;
    if (meet && (std::hypot(meeting.x - c1.x, meeting.y - c1.y) <= reach ||
                 std::hypot(meeting.x - c2.x, meeting.y - c2.y) <= reach)) {
        inner = {c1, meeting, c2};
    } else {
        const Location2 end1 = meet ? moved(c1, toward(c1, meeting), reach) : c1;
        const Location2 end2 = meet ? moved(c2, toward(c2, meeting), reach) : c2;
        inner = {c1, end1, end2, c2};
    }
    addPrism(model, inner, bottom, top, kTrimFaceKind, first, number);
    // The face beyond the meeting point, out by the trim's reach.
    std::vector<Location2> outer = {c1, moved(c1, n1, reach)};
    if (meet) {
        outer.push_back(moved(moved(meeting, n1, reach), n2, reach));
    }
    outer.push_back(moved(c2, n2, reach));
    outer.push_back(c2);
    addPrism(model, outer, bottom, top, side == first.getOwnSide() ? kOwnSideTrimFaceKind : kTrimFaceKind, first,
             number);
}

} // namespace OpeningChains
