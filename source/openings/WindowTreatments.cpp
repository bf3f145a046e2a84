// Where a window's shutters can stand beside its jambs.
#include <cmath>

#include "foundation/Units.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"

namespace {

// Openings closer than this along their wall meet.
double meetingDistance()
{
    return 0.5 * gRoundUnitsPerInch;
}

} // namespace

void nwindow::updateNeighbourJoins()
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const double start = getPositionAlong() - getWidth() / 2.0;
    const double end = getPositionAlong() + getWidth() / 2.0;
    uint32_t flags = mTreatmentFlags;
    for (const lobject* object : wall->getOpeningList()) {
        const auto* other = dynamic_cast<const opening*>(object);
        if (other == nullptr || other == this) {
            continue;
        }
        const double otherStart = other->getPositionAlong() - other->getWidth() / 2.0;
        const double otherEnd = other->getPositionAlong() + other->getWidth() / 2.0;
        if (std::fabs(otherEnd - start) <= meetingDistance()) {
            flags &= ~kShutterAtStart;
        }
        if (std::fabs(otherStart - end) <= meetingDistance()) {
            flags &= ~kShutterAtEnd;
        }
    }
    mTreatmentFlags = flags;
}
