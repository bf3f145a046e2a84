/*
 * Finds snap targets on a single object, either one of a given kind near the candidates or the
 * point closest to a fixed reference. Both algorithms leave the result untouched until they have a
 * hit, then reset it and fill in point, kind, candidate and object.
 */
#include "model/SnapAlgorithm.h"

#include "shell/PickSettings.h"
#include "edit/SnapQuery.h"
#include "edit/snappingExtension.h"
#include "model/SnapObject.h"
#include "model/SnapProjectionAlgorithm.h"

#include <limits>

std::unique_ptr<SnapAlgorithm> GenericSnapAlgorithm::clone() const
{
    return std::make_unique<GenericSnapAlgorithm>(*this);
}

bool GenericSnapAlgorithm::apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const
{
    const SnapProjectionAlgorithm& projection = query.getProjection();
    double best = std::numeric_limits<double>::max();
    bool found = false;
    for (const SnapCandidate& candidate : query.mCandidates) {
        if (!candidate.allows(mKind)) {
            continue;
        }
        Location3 target;
        SnapExtensionList extensions;
        if (!object.snapPoint(target, projection, query.mTolerance, mKind, candidate.mPoint, extensions)) {
            continue;
        }
        const double distance = projection.deviceDistance(candidate.mPoint, target);
        if (!found || distance < best) {
            // Resetting on each improvement keeps nothing from a candidate that was beaten.
            result.init();
            result.mPoint = target;
            result.mKind = mKind;
            result.mCandidate = candidate;
            // The object may return extensions of another kind or empty entries; the kind is
            // stamped here, since acquired extensions are later compared by it.
            for (const auto& extension : extensions) {
                if (extension) {
                    extension->setKind(mKind);
                }
            }
            result.mExtensions = std::move(extensions);
            result.setObject(&object);
            best = distance;
            found = true;
        }
    }
    return found;
}

std::unique_ptr<SnapAlgorithm> ClosestPointSnapAlgorithm::clone() const
{
    return std::make_unique<ClosestPointSnapAlgorithm>(*this);
}

bool ClosestPointSnapAlgorithm::apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const
{
    if (query.mCandidates.empty()) {
        return false;
    }
    const SnapCandidate& cursor = query.getCursorCandidate();
    if (!cursor.allows(kSnapClosestPoint)) {
        return false;
    }
    const SnapProjectionAlgorithm& projection = query.getProjection();
    Location3 target;
    SnapExtensionList extensions;
    // The search starts from the reference, which may be far away, so the tolerance is unlimited.
    // The screen distance to the cursor decides below: with a pick distance of 5, a target at
    // exactly 5 is accepted and one at 5.1 refused.
    if (!object.snapPoint(target, projection, std::numeric_limits<double>::max(), kSnapNearest, mReference,
                          extensions)) {
        return false;
    }
    if (projection.deviceDistance(cursor.mPoint, target) > getPickSettings().mPickDistance) {
        return false;
    }
    result.init();
    result.mPoint = target;
    result.mKind = kSnapClosestPoint;
    result.mCandidate = cursor;
    result.setObject(&object);
    return true;
}
