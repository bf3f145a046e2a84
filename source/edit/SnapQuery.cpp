/*
 * Ranks the results of a snap request and applies one to a surface point. A query takes its codes
 * and first projection from its view. Two results compare first by where their kind stands in
 * their own candidate's algorithm list, then by the screen distance that the query's projection
 * measures.
 */
#include "edit/SnapQuery.h"

#include <limits>

#include "shell/TovelView.h"
#include "edit/snappingExtension.h"
#include "foundation/PointOnSurface.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapProjectionAlgorithm.h"
#include "shape/Surface.h"

SnapCandidate::SnapCandidate(const Location3& point, SnapAlgorithmList algorithms, bool cursor)
    : mPoint(point), mAlgorithms(std::move(algorithms)), mCursor(cursor)
{
}

bool SnapCandidate::allows(int32_t kind) const
{
    return rankOf(kind) < mAlgorithms.size();
}

size_t SnapCandidate::rankOf(int32_t kind) const
{
    // An empty list must not answer its size: 0 would be the best rank, while the largest value
    // loses to every listed kind and makes allows() false.
    if (mAlgorithms.empty()) {
        return std::numeric_limits<size_t>::max();
    }
    for (size_t i = 0; i < mAlgorithms.size(); ++i) {
        if (mAlgorithms[i] && mAlgorithms[i]->getKind() == kind) {
            return i;
        }
    }
    return mAlgorithms.size();
}

void SnapTargetList::addPoint(const Location3& point, int32_t kind)
{
    SnapAlgorithmList algorithms{std::make_shared<GenericSnapAlgorithm>(kind)};
    mCandidates.emplace_back(point + mDisplacement, std::move(algorithms));
}

SnapSettings::SnapSettings()
{
    init();
}

void SnapSettings::init()
{
    mPoint = Location3();
    mKind = kSnapNone;
    mCandidate = SnapCandidate();
    mObject = nullptr;
    mReferencePoints.clear();
    mExtensions.clear();
    mFlag1 = true;
    mFlag2 = true;
}

void SnapSettings::setPoint(const Location3& point, const Location3& reference)
{
    mPoint = point;
    mReferencePoints.assign(1, reference);
}

bool SnapSettings::ranksAbove(const SnapSettings& best, const SnapQuery& query) const
{
    const size_t rank = mCandidate.rankOf(mKind);
    const size_t bestRank = best.mCandidate.rankOf(best.mKind);
    // The ranks may come from two different lists. In a list of kinds 5 and 7, kind 7 ranks 1 and
    // loses to a result ranking 0 in its own list; a kind missing there ranks 2.
    if (rank != bestRank) {
        return rank < bestRank;
    }
    const SnapProjectionAlgorithm& projection = query.getProjection();
    return projection.deviceDistance(mCandidate.mPoint, mPoint) <
           projection.deviceDistance(best.mCandidate.mPoint, best.mPoint);
}

SnapQuery::SnapQuery(TovelView& view)
    : mSurface(Surface::sharedDefault()), mView(&view), mProjection(std::make_unique<SnapProjectXY>(view))
{
    // The layer is looked up only here, so showing or hiding it later leaves the codes of this
    // query as they are.
    mCodes = view.isLayerDisplayed(LayerID(kCodeLayer)) ? std::vector<int32_t>{2, 3} : std::vector<int32_t>{1, 4};
}

SnapQuery::~SnapQuery() = default;

void SnapQuery::setProjection(int mode)
{
    switch (mode) {
    case kProjectXY:
        mProjection = std::make_unique<SnapProjectXY>(*mView);
        break;
    case kProjectLineOfSite:
        mProjection = std::make_unique<SnapProjectLineOfSite>(*mView);
        break;
    case kProjectOnSurface:
        mProjection = std::make_unique<SnapProjectOnSurface>(*mView, mSurface);
        break;
    default:
        break;
    }
}

void SnapSettings::setObject(SnapObject* object)
{
    mObject = object;
    // Only extensions already in the list get the owner, so fill mExtensions first.
    for (const auto& extension : mExtensions) {
        if (extension) {
            extension->mOwner = object;
        }
    }
}

void SnapSettings::applyTo(TovelView& view, Location2& surfacePoint, const std::shared_ptr<const Surface>& surface) const
{
    const std::optional<PointOnSurface> snapped = projectAlongLineOfSight(view, surface, mPoint);
    if (!snapped) {
        return;
    }
    if (mCandidate.mCursor) {
        surfacePoint = snapped->getParametricLocation();
        return;
    }
    const std::optional<PointOnSurface> from = projectAlongLineOfSight(view, surface, mCandidate.mPoint);
    if (!from) {
        return;
    }
    // Only the offset counts: with a at (10, 20) and b at (13, 18), a surface point (50, 50) moves
    // to (53, 48).
    const Location2 a = from->getParametricLocation();
    const Location2 b = snapped->getParametricLocation();
    surfacePoint = Location2(surfacePoint.x + (b.x - a.x), surfacePoint.y + (b.y - a.y));
}
