// What lies along a wall when its line is shortened, lengthened or cut: the
// openings and electrical objects keep their places in the plan (or go when
// the wall no longer holds them), and the height profile follows the new
// ends.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "cad/Line.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

constexpr double kAttachmentEpsilon = 1.1920928955078125e-7; // 2^-23

} // namespace

void Wall::shiftAttachments(const Line& oldLine, const Line& newLine, double shift)
{
    const double oldLength = oldLine.getBox().getLength();
    const double newLength = newLine.getBox().getLength();
    const double cutAtEnd = oldLength - newLength - shift;
    const double half = mMainPart.getThickness() / 2.0;

    // Openings follow the start; one that no longer fits goes.
    std::vector<lobject*> kept;
    std::vector<lobject*> leaving;
    for (lobject* object : mOpenings) {
        auto* placed = dynamic_cast<opening*>(object);
        if (placed == nullptr) {
            kept.push_back(object);
            continue;
        }
        const double at = placed->getPositionAlong() - shift;
        const bool pastStart = shift > 0.0 && at - placed->getWidth() / 2.0 < -kAttachmentEpsilon;
        const bool pastEnd = cutAtEnd > 0.0 && at + placed->getWidth() / 2.0 > newLength + kAttachmentEpsilon;
        if (pastStart || pastEnd) {
            leaving.push_back(object);
            continue;
        }
        placed->setPositionAlong(at);
        kept.push_back(object);
    }
    mOpenings.swap(kept);
    for (lobject* object : leaving) {
        if (auto* placed = dynamic_cast<opening*>(object)) {
            placed->setWall(nullptr);
        }
        delete object;
    }

    // Electrical objects keep half the thickness from either end.
    std::vector<lobject*> mounted;
    std::vector<lobject*> unmounted;
    for (lobject* object : mMounted) {
        auto* fixture = dynamic_cast<Electrical*>(object);
        if (fixture == nullptr) {
            mounted.push_back(object);
            continue;
        }
        Location2 position = fixture->getStoredPosition();
        const double at = position.x - shift;
        if (at < half || at + half > newLength) {
            unmounted.push_back(object);
            continue;
        }
        position.x = at;
        fixture->setStoredPosition(position);
        mounted.push_back(object);
    }
    mMounted.swap(mounted);
    for (lobject* object : unmounted) {
        delete object;
    }

    // Height segments shift with the start and are held to the new ends.
    const double full = 2.0 * half;
    std::map<int32_t, size_t> firstOfKind;
    std::map<int32_t, size_t> lastOfKind;
    std::vector<WallHeightSegment> segments;
    segments.reserve(mHeightSegments.size());
    for (WallHeightSegment segment : mHeightSegments) {
        segment.setPosition(0, segment.getPosition(0) - shift);
        segment.setPosition(1, segment.getPosition(1) - shift);
        if (segment.getPosition(1) < -1.0) {
            continue;
        }
        if (segment.getPosition(0) < -full) {
            segment.stretchTo(0, -full);
        }
        if (segment.getPosition(0) > newLength + 1.0) {
            continue;
        } else if (segment.getPosition(1) > newLength + full) {
            segment.stretchTo(1, newLength + full);
        }
        firstOfKind.emplace(segment.getKind(), segments.size());
        lastOfKind[segment.getKind()] = segments.size();
        segments.push_back(segment);
    }
    const double tolerance = gRoundUnitsPerInch;
    if (std::fabs(shift) < tolerance) {
        for (const auto& [kind, index] : firstOfKind) {
            if (segments[index].getPosition(0) > 0.0) {
                segments[index].stretchTo(0, -full);
            }
        }
    }
    if (std::fabs(cutAtEnd) < tolerance) {
        for (const auto& [kind, index] : lastOfKind) {
            if (segments[index].getPosition(1) < newLength) {
                segments[index].stretchTo(1, newLength + full);
            }
        }
    }
    mHeightSegments.swap(segments);
}
