// What the framing of a wall leaves around an opening: its rough-opening
// gaps, the depth of its header, the trimmers at its sides and its rough
// sill, and the header as the opening's label tells it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightSegment.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr int16_t kGapDoorType = 9;
constexpr int16_t kGapWindowType = 10;
constexpr int16_t kTrimmerBayType = 11;
constexpr int16_t kTrimmerBowType = 12;
constexpr int16_t kFramedPlatformOpening = 54;
// The slots of the plan's default door and default window.
constexpr int kDefaultDoorSlot = 1;
constexpr int kDefaultWindowSlot = 3;
// The lowest side of a wall face: the heights of its lower face.
constexpr int32_t kOpeningLowerFace = 2;

// The plan's default object of the opening's kind: a door's or a window's;
// null for other kinds and without a plan.
const opening* openingDefaultsOf(const opening& placed)
{
    const Wall* wall = placed.getWall();
    const plan* floor = wall != nullptr ? wall->getFloor() : nullptr;
    if (floor == nullptr || floor->getGenInfo() == nullptr) {
        return nullptr;
    }
    const int16_t type = placed.which();
    const int slot = type == kGapDoorType ? kDefaultDoorSlot : type == kGapWindowType ? kDefaultWindowSlot : -1;
    return slot < 0 ? nullptr : dynamic_cast<const opening*>(floor->getDefaultObject(slot));
}

// A gap of the opening, its default's where it has none, 0 where neither
// has one.
int32_t resolvedGap(int16_t own, const opening* defaults, int16_t (opening::*gap)() const)
{
    if (own != opening::kNoAllowance) {
        return own;
    }
    const int16_t fallback = defaults != nullptr ? (defaults->*gap)() : opening::kNoAllowance;
    return fallback == opening::kNoAllowance ? 0 : fallback;
}

// The wall's top above a point along it (divisions), false where the wall
// has no top.
bool wallTopAt(const Wall& wall, int32_t along, double& top)
{
    bool failed = false;
    const double height =
        wall.getHeightAt(wall.getPointAlong(along * gFineIncrement), WallHeightSegment::kTop, kOpeningLowerFace, failed);
    if (failed) {
        return false;
    }
    top = height / gFineIncrement;
    return true;
}

// Mulled units nest a few deep; a longer chain of parents is a loop.
constexpr int kMulledChainLimit = 64;

} // namespace

void opening::getRoughOpeningGaps(int16_t sideIndex, bool noMinimum, int32_t& sides, int32_t& top,
                                  int32_t& bottom) const
{
    // A member of a mulled unit is framed as its outermost unit: the gaps
    // are the unit's.
    const opening* unit = this;
    for (int depth = 0; unit->getParentO() != nullptr && unit->getParentO() != this && depth < kMulledChainLimit; ++depth) {
        unit = unit->getParentO();
    }
    const opening* defaults = openingDefaultsOf(*unit);
    sides = 2 * resolvedGap(unit->getSideGap(), defaults, &opening::getSideGap);
    top = resolvedGap(unit->getTopGap(), defaults, &opening::getTopGap);
    bottom = resolvedGap(unit->getBottomGap(), defaults, &opening::getBottomGap);
    // A bottom gap deeper than the opening stands above the floor goes to
    // the top.
    const int32_t height = std::max<int32_t>(unit->getBottomHeight(), 0);
    if (height < bottom) {
        top += bottom - height;
        bottom = height;
    }
    if (sideIndex == 0 || sideIndex == 1) {
        const int16_t s = unit->getSide();
        const uint32_t flags = unit->getStateFlags();
        const bool own = (s > 1 && sideIndex == 0 && (flags & kGapsSideByFlag) != 0) || (s <= 1 && sideIndex == s);
        if ((flags & (own ? kNoGapsOwnSide : kNoGapsOtherSide)) != 0) {
            sides = 0;
            top = 0;
            bottom = 0;
        }
    }
    if (!noMinimum) {
        top = top == 0 ? 1 : top;
        sides = sides == 0 ? 1 : sides;
    }
}

lobject* Wall::getNthBayOrBowWindow(int n) const
{
    for (lobject* object : getOpeningList()) {
        if (object != nullptr && (object->which() == kTrimmerBayType || object->which() == kTrimmerBowType) &&
            --n == 0) {
            return object;
        }
    }
    return nullptr;
}

int32_t trimmerCountFor(int32_t width, const wallFrameSpec& spec)
{
    if (width < spec.trimmerWidthLimits[0]) {
        return 1;
    }
    return width < spec.trimmerWidthLimits[1] ? 2 : 3;
}

void computeOpeningFraming(OpeningFramingRecord& record, const Wall& wall, const wallFrameSpec& spec,
                           const OpeningFramingContext& context)
{
    const opening* source = record.source();
    const int16_t type = source != nullptr ? source->which() : 0;
    if (type == kFramedPlatformOpening) {
        record.headerAllowance = 0;
        record.sillThickness = 0;
        record.sideAllowance = 0;
        return;
    }
    const size_t last = static_cast<size_t>(record.pointCount > 0 ? record.pointCount - 1 : 0);
    const int32_t width = toShort(record.rightJamb() - record.leftJamb());
    const int32_t topStart = record.headY[0];
    const int32_t topEnd = record.headY[last];
    record.levelTop = std::abs(topStart - topEnd) <= 1;

    // The room the wall leaves over the opening's two ends.
    double room = opening::kNoAllowance;
    const int32_t ends[2][2] = {{record.headX[0], topStart}, {record.headX[last], topEnd}};
    for (const auto& [along, top] : ends) {
        double wallTop = 0.0;
        if (context.bumpOutSide) {
            wallTop = context.topIntercept + context.topSlope * along;
        } else if (!wallTopAt(wall, along, wallTop)) {
            continue;
        }
        room = std::min(room, wallTop - top);
    }
    const int16_t available = toShort(room - spec.topPlateThickness * spec.topPlateCount);
    bool fromTable = spec.headerTableMinSpace < available;
    // An opening reaching into the wall above takes its header from the
    // table when that wall stands taller than the opening there.
    if (!fromTable && room < -2.0 * gStepsPerInch) {
        if (const Wall* above = wall.findWallAboveOrBelowAtMiddle(1, 0.0)) {
            double aboveTop = 0.0;
            if (wallTopAt(*above, (record.headX[0] + record.headX[last]) / 2, aboveTop) &&
                aboveTop > std::max(topStart, topEnd)) {
                fromTable = true;
            }
        }
    }
    int32_t header = 0;
    if (fromTable) {
        for (size_t i = 0; i < spec.headerWidthLimits.size(); ++i) {
            if (width < spec.headerWidthLimits[i]) {
                header = spec.headerDepths[i];
                break;
            }
        }
    } else {
        header = available >= 0.01 ? available : 0;
    }
    record.headerAllowance = header;

    const int32_t count = trimmerCountFor(width, spec);
    const int32_t stud = std::max<int32_t>(spec.studThickness, 1);
    if (type == kTrimmerBayType || type == kTrimmerBowType) {
        record.sideAllowance = header > 0 ? std::min<int32_t>(count, spec.bayTrimmerLimit) * stud : 0;
    } else if (context.bumpOutSide) {
        const int32_t r =
            std::min(context.framingEnd - record.rightJamb(), record.leftJamb() - context.framingStart) - stud;
        const int32_t k = r / stud;
        if (k >= 1) {
            record.sideAllowance = std::min(k, count) * stud;
        } else if (spec.fillerThickness != 0 && r / spec.fillerThickness >= 1) {
            record.flags() |= OpeningOutlineRecord::kThinJack;
            record.sideAllowance = spec.fillerThickness;
        } else {
            record.flags() |= OpeningOutlineRecord::kNoJacks;
            record.sideAllowance = 0;
        }
    } else {
        record.sideAllowance = count * stud;
    }
    record.sillThickness =
        (record.flags() & OpeningOutlineRecord::kOnFloor) != 0 ? 0 : spec.sillCount * spec.sillThickness;
}

int16_t opening::getHeaderLabelInfo(int32_t& headerDepth, int32_t& roughWidth, int32_t& plyThickness,
                                    const wallFrameSpec* spec, int16_t sideIndex) const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return 0;
    }
    if (spec == nullptr) {
        const plan* floor = wall->getFloor();
        const genPlanInfo* defaults = floor != nullptr ? floor->getGenInfo() : nullptr;
        spec = defaults != nullptr ? defaults->getWallFrameSpec() : nullptr;
    }
    if (spec == nullptr) {
        return 0;
    }
    // The opening's framing record: its rough opening on its wall, with the
    // side gaps shared by the two sides and the top gap over its head.
    int32_t sides = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    getRoughOpeningGaps(sideIndex, false, sides, top, bottom);
    bool failed = false;
    const double base =
        wall->getHeightAt(wall->getPointAlong(getPositionAlong()), WallHeightSegment::kBase, kOpeningLowerFace, failed);
    OpeningFramingRecord record;
    record.outline.source = const_cast<opening*>(this);
    record.outline.flags = OpeningOutlineRecord::kFramingRecord;
    record.pointCount = 2;
    const double half = getWidth() / gFineIncrement / 2.0;
    const double centre = getPositionAlong() / gFineIncrement;
    record.headX[0] = toInt(centre - half - sides / 2.0);
    record.headX[1] = toInt(centre + half + sides / 2.0);
    const int32_t head = toInt(base / gFineIncrement) + getTopHeight() + top;
    record.headY[0] = head;
    record.headY[1] = head;
    record.bottom = toInt(base / gFineIncrement) + getBottomHeight() - bottom;
    computeOpeningFraming(record, *wall, *spec, OpeningFramingContext());
    headerDepth = record.headerAllowance;
    roughWidth = record.rightJamb() - record.leftJamb() + 2 * record.sideAllowance;
    plyThickness = spec->headerPlyThickness;
    return spec->headerPlyCount;
}
