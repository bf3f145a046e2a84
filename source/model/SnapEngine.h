#pragma once
// The snap pass of a plan window: for every mouse position it finds the best
// point to snap to among the targets of the objects near the cursor, their
// intersections, the window's extension lines and the plan's grid, and keeps
// the extension lines the window has acquired and is tracking.
#include <memory>

#include "edit/SnapQuery.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"

class EditInfo;
class SnapObject;
class TovelView;
class snappingExtension;

// Intersections are computed only while fewer objects than this are gathered.
constexpr size_t kMaxIntersectionObjects = 40;
// Seconds of intersection work per pass.
constexpr double kIntersectionTimeLimit = 0.1;
// The most acquired extensions held before the list is emptied.
constexpr size_t kMaxAcquiredExtensions = 10;

// Whether any kind of object target is switched on.
bool isObjectSnappingActive();

class SnapEngine {
public:
    // Neither is owned; both live as long as the window.
    SnapEngine(TovelView& view, EditInfo& editInfo);
    ~SnapEngine();
    SnapEngine(const SnapEngine&) = delete;
    SnapEngine& operator=(const SnapEngine&) = delete;

    // Runs the pass for a device point; afterwards isFound and getSnap tell
    // the result.
    void snapPoint(const Location2& mousePoint);
    // Copies the current snap when one was found.
    bool getSnap(SnapSettings& out) const;
    bool isFound() const { return mFound; }
    const SnapSettings& getCurrentSnap() const { return mCurrent; }

    // The algorithms a pass would use now, in order of priority; empty when
    // the pass would not snap.
    SnapAlgorithmList prepareAlgorithms() const;

    void reset(bool alsoTracking);
    void clearFeedback();
    void setFeedbackShown(bool shown) { mFeedbackShown = shown; }
    bool isFeedbackShown() const { return mFeedbackShown; }

    // While set (the window's "Skip Snaps" command until the S key is
    // released) no objects are gathered and extensions are not intersected.
    void setSkipSnaps(bool skip) { mSkipSnaps = skip; }
    bool isSkipSnaps() const { return mSkipSnaps; }
    // Whether the last pass was suppressed by the edit state.
    bool isSuppressed() const { return mSuppressed; }

    const SnapExtensionList& getAcquired() const { return mAcquired; }
    const SnapExtensionList& getTracking() const { return mTracking; }
    void clearAcquired() { mAcquired.clear(); }
    void clearTracking() { mTracking.clear(); }
    void addTracking(std::shared_ptr<snappingExtension> extension);
    // A tracking line from the point with the plan's snap grid; with
    // "Cad Restricted" on or restricted set it runs along the active angle
    // directions and along the angle and its opposite.
    void addTrackingLine(const Location3& point, double angleDegrees, bool restricted);
    // Held for the acquired list: the extensions from the front (the newest)
    // whose origins are the first limit distinct ones, all of them gone when
    // more than kMaxAcquiredExtensions are held.
    void trimAcquired();

private:
    // Makes result the current snap when nothing was found yet or it wins.
    bool offer(const SnapSettings& result, const SnapQuery& query);
    // Tries one object's targets; collects its extensions when the query
    // asks for it.
    void trySnapObject(SnapObject& object, const SnapQuery& query);
    void gatherObjects(SnapQuery& query);
    void intersectObjects(const SnapQuery& query);
    void snapExtensions(const SnapQuery& query);
    void snapToGrid(const SnapQuery& query);

    TovelView* mView;
    EditInfo* mEditInfo;
    bool mFeedbackShown = false;
    bool mSkipSnaps = false;
    bool mSuppressed = false;
    bool mFound = false;
    SnapSettings mCurrent;
    SnapExtensionList mAcquired;
    SnapExtensionList mTracking;
};
