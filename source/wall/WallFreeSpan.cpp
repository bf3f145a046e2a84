// The free stretch of a wall around a position: what the walls met at its
// ends, the trim of the opening and the other openings in the wall leave.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kFreeSpanHatchKind = 28;
constexpr int16_t kFreeSpanPlatformOpeningKind = 54;
constexpr int16_t kFreeSpanDoorKind = 9;
constexpr int16_t kFreeSpanWindowKind = 10;
constexpr int32_t kFreeSpanHatchCommand = 355;
constexpr double kFreeSpanOffWall = 0.01;

// The commands that stand for the plan's default door or window.
bool standsForDefaultDoorOrWindow(int32_t command)
{
    return (command >= 335 && command <= 339) || command == 20051 || command == 341;
}

// The trim a door or a window keeps clear at each side: its casing, three
// nominal inches.
double freeSpanTrim(const opening* placing, int32_t command)
{
    if (placing != nullptr) {
        const int16_t kind = placing->which();
        return kind == kFreeSpanDoorKind || kind == kFreeSpanWindowKind ? 3.0 * gRoundUnitsPerInch : 0.0;
    }
    return standsForDefaultDoorOrWindow(command) ? 3.0 * gRoundUnitsPerInch : 0.0;
}

bool heightsOverlap(int32_t bottomA, int32_t topA, int32_t bottomB, int32_t topB)
{
    return bottomA < topB && bottomB < topA;
}

} // namespace

opening* Wall::findFreeSpan(const opening* placing, double position, double& spanStart, double& spanEnd,
                            int32_t command, const void*, int32_t bandTop, int32_t bandBottom, bool, bool) const
{
    const double length = getLength();
    spanStart = 0.0;
    spanEnd = length;
    const bool hatch =
        command == kFreeSpanHatchCommand || (placing != nullptr && placing->which() == kFreeSpanHatchKind);
    if (hatch || position < -kFreeSpanOffWall || position > length + kFreeSpanOffWall) {
        return nullptr;
    }
    // At each end half the thickness of the wall met there (of this wall
    // when none), and the trim, unless the wall is a railing or an attic wall.
    const double trim = isRailing() || isAtticWall() ? 0.0 : freeSpanTrim(placing, command);
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        const Wall* met = nullptr;
        if (const WallVertex* vertex = getEndVertex(end)) {
            met = getOtherWallAt(vertex);
        }
        const double allowance = (met != nullptr ? met->getThickness() : getThickness()) / 2.0 + trim;
        if (end == 0) {
            spanStart += allowance;
        } else {
            spanEnd -= allowance;
        }
    }
    // The other openings: the one nearest the position is answered; those
    // before it raise the start, those at or after it lower the end.
    const bool banded = bandTop != kNoBandTop || bandBottom > kNoBandBottom + 1;
    opening* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (lobject* object : mOpenings) {
        auto* other = dynamic_cast<opening*>(object);
        if (other == nullptr || other == placing) {
            continue;
        }
        const int16_t kind = other->which();
        if (kind == kFreeSpanHatchKind || kind == kFreeSpanPlatformOpeningKind) {
            continue;
        }
        if (placing != nullptr) {
            if (!heightsOverlap(placing->getBottomHeight(), placing->getTopHeight(), other->getBottomHeight(),
                                other->getTopHeight())) {
                continue;
            }
        } else if (banded &&
                   !heightsOverlap(bandBottom, bandTop, other->getBottomHeight(), other->getTopHeight())) {
            continue;
        }
        const double reference = other->getPositionAlong();
        const double half = other->getWidth() / 2.0;
        if (std::fabs(reference - position) < nearestDistance) {
            nearestDistance = std::fabs(reference - position);
            nearest = other;
        }
        if (reference < position) {
            spanStart = std::max(spanStart, reference + half);
        } else {
            spanEnd = std::min(spanEnd, reference - half);
        }
    }
    return nearest;
}
