/*
 * Turns a mouse position into at most one snap result. snapPoint() projects the mouse onto a
 * surface, builds a query from the algorithms and candidates, and lets the running behaviour,
 * nearby objects, their intersections, extensions and finally the grid compete. The best result so
 * far sits in mCurrent and counts only while mFound is true; getSnap() hands it out afterwards.
 * Acquired and tracking extensions outlive a pass, so the acquired ones are trimmed repeatedly and
 * reset() can drop both. The order of the algorithm list matters, because intersections use their
 * position in it as rank.
 */
#include "model/SnapEngine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shell/CursorPositionDisplay.h"
#include "shell/PickSettings.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "edit/EditBehavior.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "edit/snappingExtension.h"
#include "foundation/Angles.h"
#include "foundation/GeometryMath.h"
#include "foundation/Timers.h"
#include "foundation/devTrans3.h"
#include "foundation/transform.h"
#include "host/DebugOutput.h"
#include "model/FindInfo.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapObject.h"
#include "model/SnapProjectionAlgorithm.h"
#include "model/editGrid.h"
#include "model/lobject.h"
#include "shape/Surface.h"
#include "shell/CommandIds.h"

namespace {

// Modes that never snap while no edit is active: selecting objects and the
// like.
constexpr std::array<int32_t, 6> kModesWithoutSnapping = {kCommandSelectObjects, 422, 820, 821, 822, 20185};
// Two acquired extensions of one kind this close together are one.
constexpr double kSameExtensionDistance = 1.1920929e-6;

bool prefOn(int number)
{
    return getPrefMgr().getFlag(number);
}

// At least 1, so trimAcquired() can keep one origin even when the setting is 0 or negative.
int32_t extensionLimit()
{
    return std::max<int32_t>(getPickSettings().mExtensionLimit, 1);
}

} // namespace

// Needs the main preference and at least one of the kinds. snapPoint() uses the answer to decide
// whether to gather objects at all; extensions and the grid do not depend on it.
bool isObjectSnappingActive()
{
    if (!prefOn(kPrefObjectSnappingEnabled)) {
        return false;
    }
    for (const int number : {kPrefCadSnapToEndPoints, kPrefCadSnapToMidPoints, kPrefCadSnapToCenter,
                             kPrefCadSnapToQuadrant, kPrefCadSnapToObject, kPrefCadSnapToPoints,
                             kPrefCadSnapToIntersections, kPrefCadSnapToTangents, kPrefCadSnapToPerpendicular,
                             kPrefCadSnapToOrthogonal}) {
        if (prefOn(number)) {
            return true;
        }
    }
    return false;
}

SnapEngine::SnapEngine(TovelView& view, EditInfo& editInfo) : mView(&view), mEditInfo(&editInfo) {}

SnapEngine::~SnapEngine() = default;

// Builds the ordered list of kinds to try, empty when nothing may snap. With every object
// preference on, the order is point 0, end point 1, midpoint 2, center 3, quadrant 4, intersection
// 5, extension 6, nearest 7, grid 8; with object snapping off, only extension 0 and grid 1 remain.
// The active edit may then change the list.
SnapAlgorithmList SnapEngine::prepareAlgorithms() const
{
    const edit* active = mEditInfo->getActiveEdit();
    EditBehavior* behavior = mEditInfo->getActiveBehavior();
    if (active) {
        // An edit that does not ask for object snapping still gets algorithms while a move edit
        // runs. The mode list below is consulted only when no edit is active.
        if (active->isNoSnapping() || (!active->isObjectSnapping() && !mEditInfo->getMoveEdit())) {
            return {};
        }
    } else if (std::find(kModesWithoutSnapping.begin(), kModesWithoutSnapping.end(), mEditInfo->getMode()) !=
               kModesWithoutSnapping.end()) {
        return {};
    }
    if (behavior && behavior->snapsItself()) {
        return {};
    }

    SnapAlgorithmList algorithms;
    const auto add = [&algorithms](int32_t kind) { algorithms.push_back(std::make_shared<GenericSnapAlgorithm>(kind)); };
    const bool objectSnapping = prefOn(kPrefObjectSnappingEnabled);
    if (objectSnapping) {
        const std::array<std::pair<int, int32_t>, 6> objectKinds = {{{kPrefCadSnapToPoints, kSnapPoint},
                                                                     {kPrefCadSnapToEndPoints, kSnapEndPoint},
                                                                     {kPrefCadSnapToMidPoints, kSnapMidPoint},
                                                                     {kPrefCadSnapToCenter, kSnapCenter},
                                                                     {kPrefCadSnapToQuadrant, kSnapQuadrant},
                                                                     {kPrefCadSnapToIntersections, kSnapIntersection}}};
        for (const auto& [number, kind] : objectKinds) {
            if (prefOn(number)) {
                add(kind);
            }
        }
    }
    add(kSnapExtension);
    if (objectSnapping && prefOn(kPrefCadSnapToObject)) {
        add(kSnapNearest);
    }
    add(kSnapGrid);
    // Comes last so that the edit sees the complete list and can add, drop or reorder entries.
    if (active) {
        active->adjustSnapAlgorithms(algorithms);
    }
    return algorithms;
}

void SnapEngine::snapPoint(const Location2& mousePoint)
{
    basePlanWindow* window = mView->getWindow();
    if (!window || !mView->getDocument()) {
        return;
    }

    SnapQuery query(*mView);
    EditBehavior* behavior = mEditInfo->getActiveBehavior();
    std::shared_ptr<const Surface> surface = behavior ? behavior->getEditSurface() : nullptr;
    std::optional<Location3> cursor;
    // The behaviour's own surface goes with its own projection; without one, the view's default
    // surface is used. Either way the cursor can stay empty when the projection yields no point.
    if (behavior && surface) {
        cursor = behavior->projectMousePoint(*mView, mousePoint, surface);
    } else {
        surface = mView->getDefaultSurface();
        cursor = projectDevicePoint(*mView, mousePoint, *surface);
    }

    // The position display follows the cursor while no drag runs.
    static Location3 previousCursor;
    // previousCursor is static and so shared by all engines; the display is updated only when the
    // point differs from it.
    if (cursor && !mEditInfo->getMoveEdit() && cursor->distanceTo(previousCursor) != 0.0) {
        getCursorPositionDisplay().update(*cursor);
    }
    if (cursor) {
        previousCursor = *cursor;
    }

    // The old result is dropped before any of the early returns below, so getSnap() cannot hand
    // out a snap from an earlier mouse position.
    mSuppressed = mEditInfo->isSnappingSuppressed();
    mFound = false;
    mCurrent.init();
    // Acquired and tracking extensions survive this return, so they are still there once
    // suppression ends. An empty algorithm list, below, discards them.
    if (mSuppressed || !cursor) {
        return;
    }

    const SnapAlgorithmList algorithms = prepareAlgorithms();
    if (algorithms.empty()) {
        mFound = false;
        mAcquired.clear();
        mTracking.clear();
        return;
    }
    query.mAlgorithms = algorithms;
    // The cursor is the first candidate and allows every prepared algorithm; snapToGrid() works
    // from the front candidate.
    query.mCandidates.emplace_back(*cursor, algorithms, true);
    query.mSurface = surface;
    query.mPlan = mView->getBasePlanPtr();
    // The query points at the engine's own lists rather than at copies, so changes to them during
    // the pass show through it.
    query.mAcquired = &mAcquired;
    query.mTracking = &mTracking;
    // Measured at the cursor's place on the surface, then used as one value for all candidates,
    // including the intersection test.
    query.mTolerance =
        editProjection(mView->getDevTrans3(), surface).pickToleranceAt(surface->toParameterPoint(*cursor));
    query.setProjection(mView->is3DView() ? SnapQuery::kProjectLineOfSite : SnapQuery::kProjectXY);
    // Runs after the defaults are set, so what the edit info changes in the query stands.
    mEditInfo->configureSnapQuery(query);

    mEditInfo->collectSnapCandidates(query);
    if (getPickSettings().mExtensionLimit < 1) {
        getPickSettings().mExtensionLimit = 1;
    }
    // From here on trySnapObject() only offers results and adds nothing to mAcquired.
    query.mCollectExtensions = false;

    if (behavior) {
        SnapSettings own;
        if (behavior->provideSnap(query, own)) {
            offer(own, query);
        }
        lobject* edited = behavior->getEditObject();
        // The cast also yields null for a behaviour without an edited object, so
        // acceptsSnapTarget() is not asked about null here.
        if (auto* editObject = dynamic_cast<SnapObject*>(edited); editObject && behavior->acceptsSnapTarget(edited)) {
            trySnapObject(*editObject, query);
        }
    }

    if (isObjectSnappingActive() && !mSkipSnaps && query.mPlan) {
        gatherObjects(query);
    }
    intersectObjects(query);
    // Roads of the plan's terrain offer their snaps here once terrain
    // exists.
    snapExtensions(query);
    // Must follow all other sources, as the grid is used only when none of them found anything.
    snapToGrid(query);
    trimAcquired();
}

// Leaves out unchanged when there is no snap.
bool SnapEngine::getSnap(SnapSettings& out) const
{
    if (mFound) {
        out = mCurrent;
    }
    return mFound;
}

// Tracking extensions stay unless asked for, while acquired ones always go. The view is redrawn
// only when feedback is on it and it still has a window.
void SnapEngine::reset(bool alsoTracking)
{
    if (mFeedbackShown && mView->getWindow()) {
        mView->refresh();
    }
    mFeedbackShown = false;
    mFound = false;
    mAcquired.clear();
    if (alsoTracking) {
        mTracking.clear();
    }
}

void SnapEngine::clearFeedback()
{
    if (mFeedbackShown) {
        mView->refresh();
    }
    mFeedbackShown = false;
}

void SnapEngine::addTracking(std::shared_ptr<snappingExtension> extension)
{
    mTracking.push_back(std::move(extension));
}

void SnapEngine::addTrackingLine(const Location3& point, double angleDegrees, bool restricted)
{
    auto line = std::make_shared<snappingExtensionLine>();
    line->setAnchor(mView->getDefaultSurface(), point);
    line->mIncrement = mView->getSnapGrid();
    // Without restriction the line gets no directions here. With it, the line takes the collected
    // angles plus the given angle and its opposite, so 30 adds the directions of 30 and 210
    // degrees.
    if (prefOn(kPrefCadRestricted) || restricted) {
        std::vector<double> directions;
        collectAngleDirections(directions);
        for (const double direction : directions) {
            line->addDirection(direction, kSnapExtension);
        }
        line->addDirection(normalizeAngleDegrees(angleDegrees), kSnapExtension);
        line->addDirection(normalizeAngleDegrees(angleDegrees + 180.0), kSnapExtension);
    }
    mTracking.push_back(std::move(line));
}

// Limits the acquired extensions by distinct origin, not by number. New ones are inserted at the
// front, so the oldest origins fall out: with a limit of 2 and origins A, B, A, C, the first three
// stay and C goes. A list above kMaxAcquiredExtensions is emptied altogether.
void SnapEngine::trimAcquired()
{
    if (mAcquired.size() > kMaxAcquiredExtensions) {
        mAcquired.clear();
        return;
    }
    const size_t limit = static_cast<size_t>(extensionLimit());
    std::vector<Location3> origins;
    SnapExtensionList kept;
    for (auto& extension : mAcquired) {
        const Location3 origin = extension->getAnchor3D();
        const bool known = std::any_of(origins.begin(), origins.end(), [&origin](const Location3& other) {
            return nearlyEqual(origin.distanceTo(other), 0.0, 100000.0);
        });
        // Further extensions from a kept origin do not use up the limit.
        if (known) {
            kept.push_back(std::move(extension));
        } else if (origins.size() < limit) {
            origins.push_back(origin);
            kept.push_back(std::move(extension));
        }
    }
    mAcquired = std::move(kept);
}

// The first result is taken unranked, since mCurrent holds nothing to compare with. Later ones
// must rank above the current one, so otherwise the earlier stays.
bool SnapEngine::offer(const SnapSettings& result, const SnapQuery& query)
{
    if (mFound && !result.ranksAbove(mCurrent, query)) {
        return false;
    }
    mCurrent = result;
    mFound = true;
    return true;
}

void SnapEngine::trySnapObject(SnapObject& object, const SnapQuery& query)
{
    SnapSettings result;
    if (!object.trySnap(query, result)) {
        return;
    }
    offer(result, query);
    if (!query.mCollectExtensions) {
        return;
    }
    for (const auto& extension : result.mExtensions) {
        const Location3 origin = extension->getAnchor3D();
        // The same extension turns up again with each mouse move over its object; matching kind
        // and origin keeps it from piling up.
        const bool held = std::any_of(mAcquired.begin(), mAcquired.end(), [&](const auto& other) {
            return other->getKind() == extension->getKind() &&
                   other->getAnchor3D().distanceTo(origin) < kSameExtensionDistance;
        });
        if (!held) {
            mAcquired.insert(mAcquired.begin(), extension);
        }
    }
}

// Fills the query with the distinct snap objects hit around each candidate. Distinctness matters
// to intersectObjects(), which would otherwise pair an object with itself.
void SnapEngine::gatherObjects(SnapQuery& query)
{
    basePlanWindow* window = mView->getWindow();
    std::vector<SnapObject*> objects;
    const auto keep = [&objects](lobject* object) {
        auto* snapObject = dynamic_cast<SnapObject*>(object);
        if (snapObject && std::find(objects.begin(), objects.end(), snapObject) == objects.end()) {
            objects.push_back(snapObject);
        }
    };
    for (const SnapCandidate& candidate : query.mCandidates) {
        FindInfo info(*mView);
        info.mPoint = Location2(candidate.mPoint.x, candidate.mPoint.y);
        info.mTolerance = query.mTolerance;
        info.mMode = kFindSnapObjectsMode;
        // Objects the running behaviour refuses (what it reshapes) give no
        // targets.
        const EditBehavior* behavior = mEditInfo->getActiveBehavior();
        info.mFilter = [behavior](lobject* object) {
            return object && SnapProjectOnSurface::isSnapObject(*object) &&
                   (behavior == nullptr || behavior->acceptsSnapTarget(object));
        };
        windowHitTest(*window, info);
        for (const FindInfoResult& hit : info.getResults()) {
            keep(hit.mObject);
        }
    }
    const size_t p = static_cast<size_t>(std::max<int32_t>(getPickSettings().mPickDistance, 0));
    const size_t n = query.mCandidates.size();
    // Too many hits give no object targets at all instead of an arbitrary part. With pick distance
    // 5 and one candidate the bound is 25 objects; with distance 3 it is 10, because 9 is below
    // the floor of 10 per candidate.
    if (objects.size() > std::max(p * p * n, 10 * n)) {
        objects.clear();
    }
    query.mObjects = std::move(objects);
}

void SnapEngine::intersectObjects(const SnapQuery& query)
{
    SimpleTimer timer("Snapping");
    const std::vector<SnapObject*>& objects = query.mObjects;
    // The position of the intersection algorithm serves as the rank of every intersection; the
    // list size means intersections are not wanted.
    size_t r7 = query.mAlgorithms.size();
    for (size_t i = 0; i < query.mAlgorithms.size(); ++i) {
        if (query.mAlgorithms[i]->getKind() == kSnapIntersection) {
            r7 = i;
            break;
        }
    }
    const ::transform identity;
    for (size_t i = 0; i < objects.size(); ++i) {
        trySnapObject(*objects[i], query);
        // Pairs grow with the square of the count, so at this size each object is still tried
        // alone but no pairs are.
        if (objects.size() >= kMaxIntersectionObjects) {
            continue;
        }
        for (size_t j = i + 1; j < objects.size(); ++j) {
            std::vector<Location2> points;
            objects[i]->getIntersections(*objects[j], identity, points);
            if (points.empty() || r7 == query.mAlgorithms.size()) {
                continue;
            }
            const std::shared_ptr<const Surface> surface = objects[i]->getSurface();
            for (const Location2& point : points) {
                // Running out of time ends the whole pass, including the single tries of the
                // remaining objects; what was found so far stays.
                if (timer.getElapsedSeconds() > kIntersectionTimeLimit) {
                    host::outputDebugString("Snapping took too long\n");
                    return;
                }
                for (const SnapCandidate& candidate : query.mCandidates) {
                    // Intersection points are in the parameter coordinates of the first object's
                    // surface, so the candidate is converted to them before measuring.
                    const Location2 onSurface = surface->toParameterPoint(candidate.mPoint);
                    if (onSurface.distanceTo(point) < query.mTolerance &&
                        (!mFound || r7 < mCurrent.mCandidate.rankOf(mCurrent.mKind))) {
                        // Written directly instead of through offer(), as the rank was compared
                        // above. That test is strict, so an intersection does not replace a result
                        // of equal rank.
                        mCurrent.init();
                        mCurrent.mCandidate = candidate;
                        mCurrent.mPoint = surface->getPoint(point);
                        mCurrent.mObject = objects[i];
                        mCurrent.mKind = kSnapIntersection;
                        mFound = true;
                    }
                }
            }
        }
    }
}

// Tries the extensions alone, then in pairs, then against the gathered objects, each hit competing
// through offer(). Trimming first keeps the number of pairs down.
void SnapEngine::snapExtensions(const SnapQuery& query)
{
    trimAcquired();
    const auto offerSnaps = [&](const SnapExtensionList& extensions) {
        for (const auto& extension : extensions) {
            SnapSettings result;
            if (extension->snap(query, result)) {
                offer(result, query);
            }
        }
    };
    offerSnaps(mAcquired);
    offerSnaps(mTracking);

    if (!mSkipSnaps) {
        const auto meet = [&](snappingExtension& a, snappingExtension& b) {
            for (const SnapCandidate& candidate : query.mCandidates) {
                SnapSettings result;
                if (a.intersect(candidate, &b, result, query.mTolerance)) {
                    offer(result, query);
                }
            }
        };
        // Each pair meets once: two acquired and one tracking extension make three pairs, each
        // tried at every candidate.
        for (size_t i = 0; i < mAcquired.size(); ++i) {
            for (size_t j = i + 1; j < mAcquired.size(); ++j) {
                meet(*mAcquired[i], *mAcquired[j]);
            }
            for (const auto& tracking : mTracking) {
                meet(*mAcquired[i], *tracking);
            }
        }
        for (size_t i = 0; i < mTracking.size(); ++i) {
            for (size_t j = i + 1; j < mTracking.size(); ++j) {
                meet(*mTracking[i], *mTracking[j]);
            }
        }
        const auto meetObjects = [&](const SnapExtensionList& extensions) {
            for (const auto& extension : extensions) {
                for (SnapObject* object : query.mObjects) {
                    for (const SnapCandidate& candidate : query.mCandidates) {
                        SnapSettings result;
                        if (extension->intersectWithObject(query, candidate, *object, result)) {
                            offer(result, query);
                        }
                    }
                }
            }
        };
        meetObjects(mAcquired);
        meetObjects(mTracking);
    }
    trimAcquired();
}

void SnapEngine::snapToGrid(const SnapQuery& query)
{
    const editGrid* grid = mView->getSnapGrid();
    if (mFound || !grid || query.mCandidates.empty()) {
        return;
    }
    const SnapCandidate& first = query.mCandidates.front();
    Location2 snapped;
    if (!grid->snapPoint(Location2(first.mPoint.x, first.mPoint.y), snapped)) {
        return;
    }
    // The grid works in x and y only, so its point is carried to the surface along a vertical ray.
    // Where the ray misses the surface there is no grid snap.
    const std::optional<Location2> onSurface =
        query.mSurface->intersectRay(Location3(snapped, 0.0), Location3(0.0, 0.0, 1.0));
    if (!onSurface) {
        return;
    }
    mCurrent.init();
    mCurrent.mPoint = query.mSurface->getPoint(*onSurface);
    mCurrent.mKind = kSnapGrid;
    mCurrent.mCandidate = first;
    mFound = true;
}
