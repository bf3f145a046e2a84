#pragma once
// The records of one snap request: the positions to snap (candidates), the
// query that carries them with the projection, tolerance and surface of the
// request, and the result of a snap with the ranking of two results.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"

class SnapAlgorithm;
class SnapObject;
class SnapProjectionAlgorithm;
class Surface;
class TovelView;
class basePlan;
class snappingExtension;

using SnapAlgorithmList = std::vector<std::shared_ptr<const SnapAlgorithm>>;
using SnapExtensionList = std::vector<std::shared_ptr<snappingExtension>>;

// One position to snap, with the algorithms that may act on it in order of
// priority (the first ranks highest).
class SnapCandidate {
public:
    SnapCandidate() = default;
    SnapCandidate(const Location3& point, SnapAlgorithmList algorithms, bool cursor = false);

    // Whether one of the algorithms produces that kind.
    bool allows(int32_t kind) const;
    // The position of the first algorithm of that kind: the list's size when
    // none has it, the largest value for an empty list.
    size_t rankOf(int32_t kind) const;

    Location3 mPoint;
    // The object the position comes from, or none.
    SnapObject* mObject = nullptr;
    SnapAlgorithmList mAlgorithms;
    int32_t mCode = 0;
    // Set for the candidate made from the cursor position.
    bool mCursor = false;
};

// The snap candidates an object being dragged offers for its own points:
// each point moved by the drag's displacement, snapping through one generic
// algorithm of the point's kind.
class SnapTargetList {
public:
    SnapTargetList() = default;
    explicit SnapTargetList(const Location3& displacement) : mDisplacement(displacement) {}

    const Location3& getDisplacement() const { return mDisplacement; }
    // A candidate at the point plus the displacement.
    void addPoint(const Location3& point, int32_t kind);

    std::vector<SnapCandidate> mCandidates;

private:
    Location3 mDisplacement;
};

class SnapQuery;

// The result of a snap. A fresh result has kind kSnapNone and no object.
class SnapSettings {
public:
    SnapSettings();
    // Back to a fresh result.
    void init();

    // The snapped point, with one reference point (the reference list
    // emptied first).
    void setPoint(const Location3& point, const Location3& reference);
    const Location3& getPoint() const { return mPoint; }
    void setKind(int32_t kind) { mKind = kind; }
    void copyCandidate(const SnapCandidate& candidate) { mCandidate = candidate; }
    // Moves a point of the surface by the result: onto the snapped point for
    // the cursor's own candidate, else by the candidate's snap offset, both
    // carried onto the surface along the line of sight. A projection that
    // misses leaves the point unchanged.
    void applyTo(TovelView& view, Location2& surfacePoint, const std::shared_ptr<const Surface>& surface) const;
    // The object snapped to; it also becomes the owner of every extension
    // of the result.
    void setObject(SnapObject* object);

    // Whether this result beats best for the query: the rank of each result
    // is the position of its kind in its own candidate's algorithm list, the
    // lower wins; at equal rank the result whose point lies nearer to its
    // candidate's point on the screen (through the query's projection) wins;
    // at equal distance best stays.
    bool ranksAbove(const SnapSettings& best, const SnapQuery& query) const;

    Location3 mPoint;
    int32_t mKind;
    SnapCandidate mCandidate;
    SnapObject* mObject = nullptr;
    // The anchors of the extensions that made the result.
    std::vector<Location3> mReferencePoints;
    // The extension lines the result brings along.
    SnapExtensionList mExtensions;
    bool mFlag1 = true;
    bool mFlag2 = true;
};

class SnapQuery {
public:
    // Projection modes of setProjection.
    static constexpr int kProjectXY = 0;
    static constexpr int kProjectLineOfSite = 1;
    static constexpr int kProjectOnSurface = 2;

    // A query in the view, on the default horizontal surface, projecting
    // straight down.
    explicit SnapQuery(TovelView& view);
    ~SnapQuery();
    SnapQuery(const SnapQuery&) = delete;
    SnapQuery& operator=(const SnapQuery&) = delete;

    TovelView& getView() const { return *mView; }
    const SnapProjectionAlgorithm& getProjection() const { return *mProjection; }
    // 0 straight down, 1 along the line of sight, 2 along the line of sight
    // kept only on the query's surface; other modes change nothing.
    void setProjection(int mode);

    // The codes the window's snap pass works through, in order: 2 and 3
    // while the layer kCodeLayer is displayed in the view, else 1 and 4.
    static constexpr int32_t kCodeLayer = -75;
    std::vector<int32_t> mCodes;
    // The query point on the surface and in the model.
    Location2 mQueryPoint;
    Location3 mQueryPoint3D;

    // The first candidate, made from the cursor. The query must have one.
    const SnapCandidate& getCursorCandidate() const { return mCandidates.front(); }

    // The first is the cursor candidate.
    std::vector<SnapCandidate> mCandidates;
    SnapAlgorithmList mAlgorithms;
    // The pick distance in surface units.
    double mTolerance = 0.0;
    std::shared_ptr<const Surface> mSurface;
    basePlan* mPlan = nullptr;
    // The snap objects gathered near the candidates, in a stable order.
    std::vector<SnapObject*> mObjects;
    // The extension lists of the window's snap engine; null when the query
    // belongs to none.
    SnapExtensionList* mAcquired = nullptr;
    SnapExtensionList* mTracking = nullptr;
    // Whether results add their extension lines to the acquired list.
    bool mCollectExtensions = false;

private:
    TovelView* mView;
    std::unique_ptr<SnapProjectionAlgorithm> mProjection;
};
