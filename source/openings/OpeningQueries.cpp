// What the casing and trim builders, the wall solids and the dialogs ask of
// an opening: which wall side is its own, the corner and lintel options of a
// side, its neighbours in mulled units, whether its head and bottom are
// flat, and the arch settings that can be offered and kept.
#include <algorithm>
#include <cmath>

#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// Answers questions about an opening without changing it; constrainArch alone corrects values, and
// those belong to its caller. Side questions go through isOwnSide, which decides which bit of a
// pair applies. Neighbour and stack questions climb from the opening through its parent units,
// finding its place in each. The two arch functions work on plain values, so settings can be tried
// before they are stored.
constexpr uint32_t kOwnCornerPieces = 0x800;
constexpr uint32_t kOtherCornerPieces = 0x400;
// This bit and the next are the ones that properties 18 and 17 switch in OpeningProperties.cpp.
constexpr uint32_t kOwnLintel = 0x100000;
constexpr uint32_t kOtherLintel = 0x080000;
constexpr uint32_t kOwnLintelWrapped = 0x400000;
constexpr uint32_t kOtherLintelWrapped = 0x200000;
// Limits each climb through parent units, so that it ends even if the parent links ran in a
// circle.
constexpr size_t kMostMullLevels = 20;
// How far two stacked members must overlap along the wall to meet.
constexpr double kStackOverlap = 0.001;
// 2 + sqrt(2): an octagon's width over its side.
constexpr double kOctagonRatio = 3.414213562;

// Null when there is no parent or the parent is not a mulled unit; the climbs below stop there.
const mullOpening* mullUnitOf(const opening& member)
{
    return dynamic_cast<const mullOpening*>(member.getParentO());
}

int32_t indexInUnit(const mullOpening& unit, const opening* member)
{
    const std::vector<opening*>& parts = unit.getParts();
    const auto found = std::find(parts.begin(), parts.end(), member);
    return found == parts.end() ? -1 : static_cast<int32_t>(found - parts.begin());
}

// Down through nested units to an opening: their last member (or first).
const opening* innermost(const opening* member, bool last)
{
    while (const auto* unit = dynamic_cast<const mullOpening*>(member)) {
        // Calling front() or back() on an empty vector is undefined, so an empty unit ends the
        // descent with null.
        if (unit->getParts().empty()) {
            return nullptr;
        }
        member = last ? unit->getParts().back() : unit->getParts().front();
    }
    return member;
}

} // namespace

// Found through the owner of the wall, not through the parent units: a component stands in a wall
// that belongs to the bay window.
bool opening::isBayWindowComponent() const
{
    const lobject* owner = getWall() != nullptr ? getWall()->getOwner() : nullptr;
    return owner != nullptr && owner->which() == 11;
}

bool opening::isBowWindowComponent() const
{
    const lobject* owner = getWall() != nullptr ? getWall()->getOwner() : nullptr;
    return owner != nullptr && owner->which() == 12;
}

// With a side code of 0 or 1, just that side is its own. A code above 1 makes side 0 its own when
// kGapsSideByFlag is set, and a negative code leaves no own side.
bool opening::isOwnSide(int16_t side) const
{
    const int16_t code = getSide();
    if (code == 0 || code == 1) {
        return side == code;
    }
    return code > 1 && side == 0 && (getStateFlags() & kGapsSideByFlag) != 0;
}

bool opening::testCornerOption(int16_t side) const
{
    return (getStateFlags() & (isOwnSide(side) ? kOwnCornerPieces : kOtherCornerPieces)) != 0;
}

// Answers 0 for no lintel, 1 for a lintel and 3 for a wrapped one. Flags of 0x500000 give 3 on the
// own side and 0 on the other. The wrapped bit counts for nothing without its lintel bit.
int16_t opening::getLintelMode(int16_t side) const
{
    const bool own = isOwnSide(side);
    if ((getStateFlags() & (own ? kOwnLintel : kOtherLintel)) == 0) {
        return 0;
    }
    return (getStateFlags() & (own ? kOwnLintelWrapped : kOtherLintelWrapped)) != 0 ? 3 : 1;
}

// Fills the chain from the nearest unit to the outermost and returns its length. Both 0 (not
// mulled, or no wall) and -1 (the last unit is not in the wall's list) leave it empty.
int32_t opening::getMullChain(std::vector<opening*>& chain) const
{
    chain.clear();
    if ((getStateFlags() & kMulledMemberFlag) == 0 || getWall() == nullptr) {
        return 0;
    }
    for (opening* unit = getParentO(); unit != nullptr && chain.size() < kMostMullLevels; unit = unit->getParentO()) {
        chain.push_back(unit);
    }
    if (chain.empty()) {
        return 0;
    }
    const std::vector<lobject*>& listed = getWall()->getOpeningList();
    if (std::find(listed.begin(), listed.end(), chain.back()) == listed.end()) {
        chain.clear();
        return -1;
    }
    return static_cast<int32_t>(chain.size());
}

const opening* opening::getMullRoot() const
{
    const opening* root = this;
    for (size_t level = 0; root->getParentO() != nullptr && level < kMostMullLevels; ++level) {
        root = root->getParentO();
    }
    return root;
}

// Takes the nearest opening on each side, and null where there is none. In a row of x and a nested
// row of y and z, y finds z in its own unit and then x one level up.
void opening::getMullNeighbours(const opening*& previous, const opening*& next) const
{
    previous = nullptr;
    next = nullptr;
    const opening* current = this;
    for (size_t level = 0; level < kMostMullLevels && (previous == nullptr || next == nullptr); ++level) {
        const mullOpening* unit = mullUnitOf(*current);
        if (unit == nullptr) {
            break;
        }
        // Members of a stack lie above one another and give no side neighbour, but the climb goes
        // on to the unit around it.
        if (!unit->isStacked()) {
            const int32_t at = indexInUnit(*unit, current);
            if (at > 0 && previous == nullptr) {
                // The neighbour may itself be a unit, so its last member is taken here and its
                // first on the next side, being the ones closest to this opening.
                previous = innermost(unit->getPart(at - 1), true);
            }
            if (at >= 0 && at + 1 < unit->getNopens() && next == nullptr) {
                next = innermost(unit->getPart(at + 1), false);
            }
        }
        current = unit;
    }
}

// Answers 2 for an opening outside any unit, 1 for a free head and 0 for a covered one, so any
// nonzero answer means free. The top member of a stack is not done yet: an outer stack may still
// have something above it.
int16_t opening::isHeadFree() const
{
    if (getParentO() == nullptr) {
        return 2;
    }
    const opening* current = this;
    for (size_t level = 0; level < kMostMullLevels; ++level) {
        const mullOpening* unit = mullUnitOf(*current);
        if (unit == nullptr) {
            break;
        }
        if (unit->isStacked()) {
            const int32_t at = indexInUnit(*unit, current);
            if (at < 0) {
                return 0;
            }
            if (at + 1 < unit->getNopens()) {
                const opening* above = unit->getPart(at + 1);
                // The opening's own width is compared, not that of the unit it was reached
                // through. With this one from 40 to 60 and the upper one from 60 to 90, the edges
                // only touch and the head counts as free.
                const double left = getPositionAlong() - getWidth() / 2.0;
                const double right = getPositionAlong() + getWidth() / 2.0;
                const double aboveLeft = above->getPositionAlong() - above->getWidth() / 2.0;
                const double aboveRight = above->getPositionAlong() + above->getWidth() / 2.0;
                const bool overlaps = aboveRight >= left + kStackOverlap && right - kStackOverlap >= aboveLeft;
                return overlaps ? 0 : 1;
            }
        }
        current = unit;
    }
    return 1;
}

// Answers 2 outside any unit. Inside, the opening must be part of the first member of each stack
// around it to get 1; one higher place gives 0, and so does a member its unit does not list.
int16_t opening::isAtStackBottom() const
{
    if (getParentO() == nullptr) {
        return 2;
    }
    const opening* current = this;
    for (size_t level = 0; level < kMostMullLevels; ++level) {
        const mullOpening* unit = mullUnitOf(*current);
        if (unit == nullptr) {
            break;
        }
        if (unit->isStacked() && indexInUnit(*unit, current) != 0) {
            return 0;
        }
        current = unit;
    }
    return 1;
}

// An arch type with no height, or a height with no type, does not count as an arch.
bool opening::hasFlatHead() const
{
    if (getArchType() != 0 && getArchHeight() != 0) {
        return false;
    }
    const std::vector<HeadPoint>& head = getHeadPoints();
    if (head.size() < 2) {
        return true;
    }
    // Three or more points are never taken as flat, even if their rises are equal.
    return head.size() == 2 && head[0].rise == head[1].rise;
}

bool opening::hasFlatBottom() const
{
    return (getStateFlags() & kArchReflected) == 0 && getSillSlope() == 0;
}

// Returns bits for the choices that can be offered: 0x1 for a reflected arch and 0x2 for a half
// arch. Width 40, height 30, type 1 and arch height 15 with no half flags give a span of 20; 30 is
// under 40, so only 0x2 is left.
int32_t opening::getArchOptions(double width, double height, uint8_t archType, uint32_t flags, double archHeight)
{
    int32_t options = 0x1;
    const bool bothHalves = (flags & kHalfArchLeft) != 0 && (flags & kHalfArchRight) != 0;
    if (!bothHalves) {
        options |= 0x2;
    }
    if (archType == 4 || archType == 8) {
        options &= ~0x2;
    }
    const bool half = (flags & (kHalfArchLeft | kHalfArchRight)) != 0;
    const double span = half ? width : width / 2.0;
    // The arch is needed at head and bottom alike, so it may take up at most half the height.
    if (height / 2.0 < archHeight) {
        options &= ~0x1;
    }
    if ((archType == 1 || archType == 3) && height < 2.0 * span) {
        options &= ~0x1;
    }
    if (archType == 9 && height < std::round(span / (2.0 * kOctagonRatio))) {
        options &= ~0x1;
    }
    return options;
}

// Changes the settings in place and returns what changed: 0x1 type, 0x2 flags, 0x4 arch height,
// 0x8 radius. 0 means that they could be kept as given.
int32_t opening::constrainArch(double width, double heightLimit, uint8_t& archType, uint32_t& flags,
                               double& archHeight, double& radius)
{
    const uint8_t type0 = archType;
    const uint32_t flags0 = flags;
    const double height0 = archHeight;
    const double radius0 = radius;
    const double H = heightLimit;
    archHeight = std::min(archHeight, H);
    const uint32_t halves = kHalfArchLeft | kHalfArchRight;
    if ((flags & halves) == halves || archType == 4 || archType == 8) {
        flags &= ~halves;
    }
    // A half arch rises over the whole width and a full one over half of it on each side. The half
    // flags must be settled first, because this length feeds the limits below.
    const double l = (flags & halves) != 0 ? width : width / 2.0;
    if ((flags & kArchReflected) != 0) {
        if (H / 2.0 < archHeight || ((archType == 1 || archType == 3) && H < 2.0 * l) ||
            (archType == 9 && H < std::round(width / 2.0 / kOctagonRatio))) {
            flags &= ~kArchReflected;
        }
    }
    switch (archType) {
    case 0:
        archHeight = 0.0;
        break;
    case 1:
    case 3:
        // Width 40 needs 20 of height for a full round top. With a limit of 15, type 1 becomes
        // type 2 with an arch height of at most 15.
        if (H >= l) {
            archHeight = archType == 1 ? l : std::max(archHeight, l);
        } else {
            // Too low for a round (or gothic) top: a broken arch.
            archType = 2;
            archHeight = std::min(archHeight, l);
        }
        break;
    case 2:
    case 5:
    case 10:
        archHeight = std::min(archHeight, l);
        break;
    case 6:
        radius = std::min({radius, archHeight, l});
        break;
    case 7: {
        const double t = std::min(archHeight, l);
        if (t > 0.0) {
            // An arc of half width l and rise h has the radius (l*l + h*h) / 2h; 20 and 10 give
            // 25. A smaller radius is raised to that and a larger one stays. The test above keeps
            // a zero rise from dividing by zero.
            radius = std::max(radius, std::round((l * l + archHeight * archHeight) / (2.0 * t)));
        }
        break;
    }
    case 9:
        archHeight = std::round(width / kOctagonRatio);
        // For positive widths only rounding brings this about, since the ratio is above 2: width
        // 1.8 gives 0.527, rounded to 1, against a half width of 0.9.
        if (l < archHeight) {
            archType = 10;
            archHeight = l;
        }
        break;
    default:
        break;
    }
    return (archType != type0 ? 0x1 : 0) | (flags != flags0 ? 0x2 : 0) | (archHeight != height0 ? 0x4 : 0) |
           (radius != radius0 ? 0x8 : 0);
}
