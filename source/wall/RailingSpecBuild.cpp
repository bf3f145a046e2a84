// The railing parameter record a railing's style bits give: its rails,
// newels and balusters, from which railings and their transitions take
// their sizes.
#include <algorithm>
#include <cmath>

#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "view3d/RailingSections.h"
#include "wall/Wall.h"

namespace {

// The railing bits of a wall's kind word.
constexpr uint32_t kStyleBalusters = 0x1;
constexpr uint32_t kStyleMiddleRail = 0x2;
constexpr uint32_t kStyleSolid = 0x4;
constexpr uint32_t kStyleNoNewelPosts = 0x8;
constexpr uint32_t kStylePostsToBeam = 0x10;
constexpr uint32_t kStylePostsToCeiling = 0x20;
constexpr uint32_t kStyleExterior = 0x40;
constexpr uint32_t kStyleRaisedShoe = 0x80;
constexpr uint32_t kStyleNoRail = 0x100;
constexpr uint32_t kStyleNoShoe = 0x200;
constexpr uint32_t kStylePanels = 0x400;
constexpr uint32_t kStyleNoEndNewels = 0x800;
constexpr uint32_t kStyleSquareNewels = 0x1000;
constexpr uint32_t kStyleFollowsTerrain = 0x2000;
constexpr uint32_t kStyleOnTerrain = 0x4000;
// End codes that carry a newel, and the code of an end post.
constexpr int16_t kRailingEndPostCode = 5;

// Both these sizes and the width scaled by gLengthSubdivisions are compared directly in build, so
// the two must be in the same fine steps.
int16_t inches(double n)
{
    return toShort(n * gStepsPerInch);
}

// Code 3 is left out because the other railing carries that newel, and code 5 because
// countEndPosts counts it, so no end is counted by both.
bool carriesNewel(int16_t code)
{
    return code == 0 || code == 1 || code == 2 || code == 6;
}

} // namespace

void RailingSpec::clear()
{
    *this = RailingSpec();
    newelSides = 0;
    // build never writes this field, so a reused record would keep its old material without this
    // reset to the default number.
    materialIndex = 0x8000;
}

void RailingSpec::build(uint32_t style, double halfThickness, int32_t height, int16_t value)
{
    flags = 0;
    if ((style & kStyleNoEndNewels) == 0) {
        flags = (style & kStyleSquareNewels) != 0 ? kNewelsAtEnds | kSquareNewels : kNewelsAtEnds;
    }
    // Following the terrain wins when both terrain bits are set.
    if ((style & kStyleFollowsTerrain) != 0) {
        flags |= kFollowsTerrain;
    } else if ((style & kStyleOnTerrain) != 0) {
        flags |= kOnTerrain;
    }
    if ((style & kStyleExterior) != 0) {
        flags |= kExterior;
    }
    newelSides = 4;
    const int16_t w = toShort(2.0 * halfThickness * gLengthSubdivisions);
    railWidth = w;
    // Balusters are half as wide as the rail but at least 1 inch. A 3 inch rail gives 1.5 inch
    // balusters at a spacing of 6 inches; a 1.5 inch rail gives 1 inch balusters at 5.5.
    balusterSize = std::max<int16_t>(inches(1.0), static_cast<int16_t>(w / 2));
    balusterSpacing = toShort(4.5 * gStepsPerInch + balusterSize);
    newelSpacing = toShort(8.0 * gUnitsPerFoot * gLengthSubdivisions);
    hasOption24 = 0;
    styleValue = value;
    // The record keeps heights in 16 bits: a taller railing is held at the
    // largest height it can keep (reported) instead of wrapping round to a
    // negative one.
    const int32_t m = height > 0 ? toShort(double(height)) : inches(36.0);

    // Entries 0 to 2 the top rail, 3 to 5 the bottom rail, 6 to 11 two more.
    rails = {};
    rails[0] = {w, inches(2.0), static_cast<int16_t>(m)};
    rails[1].width = w;
    rails[2].width = 0;
    if ((style & (kStyleNoShoe | kStylePanels)) != 0) {
        rails[1].width = 0;
    } else if ((style & kStyleRaisedShoe) != 0) {
        rails[1].depth = inches(1.5);
        rails[1].height = inches(5.5);
    } else {
        rails[1].depth = inches(1.0);
        rails[1].height = inches(1.0);
    }
    if ((style & kStyleSolid) != 0) {
        flags |= kSolid;
        if ((style & kStyleNoNewelPosts) != 0) {
            flags &= ~kNewelsAtEnds;
        }
        rails[1].width = 0;
        rails[0].depth = inches(1.5);
    } else if ((style & kStyleBalusters) != 0) {
        flags |= kBalusters;
    } else if ((style & kStyleMiddleRail) != 0) {
        addMiddleRail(m, (style & kStyleNoShoe) == 0);
    } else if ((style & kStylePanels) != 0) {
        // The top rail's own entry becomes the panel: at most 1 inch thick and nearly as deep as
        // the railing is high. A 36 inch railing with a raised shoe gets a depth of 32 inches.
        rails[0].width = std::min(rails[0].width, inches(1.0));
        rails[0].depth = static_cast<int16_t>((style & kStyleRaisedShoe) != 0 ? m - inches(4.0) : m - 2);
        flags |= kPanels;
    } else if ((style & kStyleNoRail) != 0) {
        rails[0].width = 0;
    }
    balusterSymbol = nullptr;
    newelSymbol = nullptr;
    panelSymbol = nullptr;
    if ((style & kStyleNoNewelPosts) != 0) {
        flags |= kPostsToRail;
    } else if ((style & kStylePostsToBeam) != 0) {
        flags |= kPostsToCeiling | kOverheadBeam | kBeamToEnd;
        // The beam takes the full width w, so a top rail thinned for panels or removed does not
        // narrow it.
        rails[kOverheadBeamRail] = {w, inches(8.0), 0};
    } else if ((style & kStylePostsToCeiling) != 0) {
        flags |= kPostsToCeiling;
    }
}

// build doubles the half width again. The wall's own settings must go in last, because build
// overwrites the spacings and clears the symbols.
void RailingSpec::fromWall(const Wall& wall)
{
    clear();
    build(wall.getRailingFlags(), wall.getRailWidth() / 2.0, wall.getRailingHeight(), wall.getRailValue());
    wall.completeRailingSpec(*this);
}

// Needs rails[0] and rails[1] filled already, since the bottom rail moves to entry 2 and the
// middle one takes entry 1. With a raised shoe at 5.5 inches, a 36 inch railing has its middle
// rail at (36 + 5.5) / 2 = 20.75 inches; without a shoe, at 18.
void RailingSpec::addMiddleRail(int32_t railingHeight, bool keepShoe)
{
    const RailEntry bottom = rails[1];
    int32_t m = railingHeight;
    if (keepShoe) {
        rails[2] = bottom;
        m += bottom.height;
    }
    rails[1] = {railWidth, rails[0].depth, static_cast<int16_t>(m / 2)};
    rails[3].width = 0;
}

int32_t RailingSpec::countEndPosts(double length, const int16_t endCodes[2]) const
{
    if (has(kSolid) || length < 2.0 * railWidth * gFineIncrement) {
        return 0;
    }
    return int32_t(endCodes[0] == kRailingEndPostCode) + int32_t(endCodes[1] == kRailingEndPostCode);
}

int32_t RailingSpec::countNewels(double length, const int16_t endCodes[2]) const
{
    if (has(kSolid)) {
        return 0;
    }
    int32_t n = int32_t(carriesNewel(endCodes[0])) + int32_t(carriesNewel(endCodes[1]));
    if (newelSpacing > 0) {
        // A run of 20 feet at the standard 8 foot spacing adds 2 newels to those of its ends.
        n += static_cast<int32_t>(length / (newelSpacing * gFineIncrement));
    }
    // A run shorter than two rail widths counts one newel at most, even when both ends carry one.
    return length < 2.0 * railWidth * gFineIncrement && n > 0 ? 1 : n;
}

int32_t RailingSpec::countSpacingDifference(double length) const
{
    if (balusterSpacing <= 0 || newelSpacing <= 0) {
        return 0;
    }
    // The quotients are subtracted before the cut to a whole number: 240 inches at spacings of 6
    // and 96 gives 40 - 2.5 = 37.5, so 37, where cutting each first would give 38.
    return static_cast<int32_t>(length / (balusterSpacing * gFineIncrement) - length / (newelSpacing * gFineIncrement));
}
