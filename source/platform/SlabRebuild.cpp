/*
 * Turns flagged platforms of the floor above into automatic slabs on the floor below, and
 * separately tests whether a wall's tops stand over a platform. The rebuild first lifts the old
 * automatic slabs out of the floor, then builds an outline with holes for each flagged platform
 * and matches it against the lifted slabs. Slabs move through unique_ptr until the floor's picture
 * takes them, so an old slab that finds no match is destroyed on return. The pass also changes
 * platform flags on the upper floor.
 */
#include "platform/SlabRebuild.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Slab.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "platform/platForm.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

// The subtype of the slabs the rebuild makes.
constexpr uint8_t kAutomaticSlab = 4;
constexpr uint32_t kRisesOverPlatformsFlag = 0x100;

// The area's sign gives the sense of the outline, so its magnitude is tested and either sense
// passes.
bool isUsableSlab(const Slab& slab)
{
    return slab.numEdges() >= 3 && std::fabs(const_cast<Slab&>(slab).getSignedArea()) > 0.0;
}

// Compares each pair of edge start points. If either outline has no edges the result stays 1e300,
// which is too far for any match.
double nearestCornerDistance(const polyLine& a, const polyLine& b)
{
    double best = 1e300;
    for (const Line* p : a.getEdges()) {
        for (const Line* q : b.getEdges()) {
            const Location2 u = p->getStart();
            const Location2 v = q->getStart();
            best = std::min(best, std::hypot(u.x - v.x, u.y - v.y));
        }
    }
    return best;
}

// A hole of a slab platform that is itself the outline of a higher slab
// platform of the same floor: that one stands on its own.
platForm* higherSlabFilling(const polyLineS& hole, const platForm& owner, plan& above)
{
    const double area = const_cast<polyLineS&>(hole).getSignedArea();
    const Location2 at = hole.getPosition();
    SparsePtrArray<platForm*>& list = above.getPlatforms();
    for (int32_t i = 0; i < list.size(); ++i) {
        platForm* m = list.getAt(i);
        if (m == nullptr || m == &owner) {
            continue;
        }
        const double own = m->getSignedArea();
        const Location2 there = m->getPosition();
        // A hole runs opposite to its platform, hence the negative bounds. With own = 100 the
        // hole's area must lie between -150 and -75; a platform of zero or negative area never
        // passes.
        if (area <= -1.5 * own || area >= -0.75 * own) {
            continue;
        }
        if (std::hypot(at.x - there.x, at.y - there.y) > 12.0 * gRoundUnitsPerInch || !hole.isInside(there)) {
            continue;
        }
        if (m->getElevation() > owner.getElevation()) {
            return m;
        }
    }
    return nullptr;
}

// A slab piece over one loop's edges.
std::unique_ptr<Slab> slabOf(const polyLine& loop)
{
    auto piece = std::make_unique<Slab>();
    piece->copyEdgesFrom(loop);
    piece->setClosed(true);
    piece->recalculate();
    return piece;
}

} // namespace

int32_t rebuildMonolithicSlabs(plan& below)
{
    Document* document = below.getDocument();
    plan* above = document != nullptr ? document->getFloorPlan(below.getFloorNumber() + 1) : nullptr;
    // Returning here, before anything is taken out, leaves the existing automatic slabs in place.
    if (above == nullptr) {
        return 0;
    }
    // The automatic slabs made last time, taken out of the floor.
    picture& objects = below.getPicture();
    std::vector<std::unique_ptr<Slab>> old;
    for (int32_t i = 0; i < objects.getObjectList().size(); ++i) {
        auto* slab = dynamic_cast<Slab*>(objects.getObjectList().getAt(i));
        // An automatic slab with under three edges or no area is not collected and stays in the
        // floor.
        if (slab != nullptr && slab->isNotContained() && slab->getPolyType() == kAutomaticSlab && isUsableSlab(*slab)) {
            slab->recalculate();
            objects.takeObjectAt(i);
            old.emplace_back(slab);
        }
    }
    const foundation* footing = findDefaultFoundation(&below);
    int32_t made = 0;
    SparsePtrArray<platForm*>& platforms = above->getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        platForm* platform = platforms.getAt(i);
        if (platform == nullptr || !platform->hasPlatFlag(platForm::kMonolithicSlab)) {
            continue;
        }
        auto fresh = slabOf(*platform);
        for (const polyLineS* hole = platform->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            if (platForm* higher = higherSlabFilling(*hole, *platform, *above)) {
                // The hole is not cut in this slab, and without the flag the loop passes over the
                // higher platform if its slot is still to come.
                higher->setPlatFlags(higher->getPlatFlags() & ~platForm::kMonolithicSlab);
                continue;
            }
            std::unique_ptr<Slab> piece = slabOf(*hole);
            piece->setHole(true);
            fresh->addContained(piece.release(), true);
        }
        fresh->recalculate();
        // An old slab at this height, near and of the same sense, keeps its
        // identity and takes the new outline.
        std::unique_ptr<Slab> kept;
        // The first match wins, not the nearest. Entries already claimed are null and must be
        // tested first, so one old slab serves at most one platform. A single pair of corners
        // within 36 inches is near enough.
        for (std::unique_ptr<Slab>& candidate : old) {
            if (candidate == nullptr ||
                std::fabs(candidate->getElevation() - platform->getElevation()) >= 2.0 * gFineIncrement ||
                nearestCornerDistance(*candidate, *fresh) > 36.0 * gRoundUnitsPerInch ||
                (candidate->getSignedArea() > 0.0) != (fresh->getSignedArea() > 0.0)) {
                continue;
            }
            kept = std::move(candidate);
            break;
        }
        if (kept != nullptr) {
            // The old holes go before the new ones arrive. The transfer must precede the move
            // below, which destroys the temporary slab.
            kept->deleteLoops();
            fresh->transferEdgesAndHoles(kept.get());
            fresh = std::move(kept);
            fresh->recalculate();
        }
        // Set for kept and new slabs alike; the type is what lets the next rebuild find them.
        fresh->setPolyType(kAutomaticSlab);
        fresh->setElevation(platform->getElevation());
        fresh->setThickness(platform->getThickness());
        if (footing != nullptr) {
            fresh->setFootingSize(footing->getFootingWidth(), footing->getFootingHeight());
        }
        objects.addObject(fresh.release());
        ++made;
    }
    return made;
}

bool wallRisesAbovePlatform(const Wall& wall, const pvector& line, const platForm& platform)
{
    if ((wall.getWallFlags() & kRisesOverPlatformsFlag) == 0) {
        return false;
    }
    // The line may run against the wall, so its two ends are ordered along the wall first.
    const double from = std::min(wall.getDistanceAlong(line.getPointAlong(0.0, STARTV)),
                                 wall.getDistanceAlong(line.getPointAlong(line.getLength(), STARTV)));
    const double to = std::max(wall.getDistanceAlong(line.getPointAlong(0.0, STARTV)),
                               wall.getDistanceAlong(line.getPointAlong(line.getLength(), STARTV)));
    const double inch = gRoundUnitsPerInch;
    double covered = 0.0;
    double weighted = 0.0;
    for (const WallHeightSegment& segment : wall.getHeightSegments()) {
        const double a = segment.getPosition(0);
        const double b = segment.getPosition(1);
        // Dropping segments under an inch also keeps b - a away from zero in the interpolation
        // below.
        if (segment.getKind() != WallHeightSegment::kTop || std::fabs(b - a) < inch) {
            continue;
        }
        // Clips the segment to the line's span: a span of 0 to 100 and a segment from 60 to 140
        // give 60 to 100.
        const double lo = std::max(from, std::min(a, b));
        const double hi = std::min(to, std::max(a, b));
        if (!(hi > lo)) {
            continue;
        }
        // The segment's mean height over the stretch it covers.
        auto heightAt = [&](double s) {
            return segment.getHeight(0) + (segment.getHeight(1) - segment.getHeight(0)) * (s - a) / (b - a);
        };
        covered += hi - lo;
        weighted += (hi - lo) * (heightAt(lo) + heightAt(hi)) / 2.0;
    }
    // For a 100 in line, 40 in at mean height 100 and 20 in at 130 cover 60, over half, and
    // average 6600 / 60 = 110, so the underside must be below 104. The tests on covered come first
    // and guard the division.
    return covered > line.getLength() / 2.0 && covered > 0.0 &&
           weighted / covered > platform.getUnderside() + 6.0 * inch;
}
