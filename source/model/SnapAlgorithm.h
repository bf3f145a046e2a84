#pragma once
// Snap algorithms: each asks objects for one kind of snap target. The kinds
// are the vocabulary shared by the snap pass, the objects and the results.
#include <cstdint>
#include <memory>

#include "foundation/Location3.h"

class SnapObject;
class SnapQuery;
class SnapSettings;

// Snap kinds.
constexpr int32_t kSnapEndPoint = 0;
constexpr int32_t kSnapMidPoint = 1;
constexpr int32_t kSnapCenter = 2;
constexpr int32_t kSnapQuadrant = 3;
constexpr int32_t kSnapPoint = 4;
constexpr int32_t kSnapWallAngleIntersection = 5;
constexpr int32_t kSnapWallOffset = 6;
constexpr int32_t kSnapIntersection = 7;
constexpr int32_t kSnapClosestPoint = 13;
constexpr int32_t kSnapNearest = 17;
constexpr int32_t kSnapExtension = 18;
constexpr int32_t kSnapGrid = 19;
// The kind of a fresh result: nothing snapped.
constexpr int32_t kSnapNone = 20;

class SnapAlgorithm {
public:
    virtual ~SnapAlgorithm() = default;

    virtual std::unique_ptr<SnapAlgorithm> clone() const = 0;
    // The kind of target it produces.
    virtual int32_t getKind() const = 0;
    // Tries the object for the query; on success fills result and answers
    // true.
    virtual bool apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const = 0;
};

// Asks the object for its nearest target of its kind at every candidate that
// lists an algorithm of that kind, and keeps the target nearest on the screen
// to its candidate (the earlier candidate at equal distance).
class GenericSnapAlgorithm : public SnapAlgorithm {
public:
    explicit GenericSnapAlgorithm(int32_t kind) : mKind(kind) {}

    std::unique_ptr<SnapAlgorithm> clone() const override;
    int32_t getKind() const override { return mKind; }
    bool apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const override;

private:
    int32_t mKind;
};

// The point of an object nearest to a reference point (the far end of a line
// being drawn, say), offered when the cursor is near it.
class ClosestPointSnapAlgorithm : public SnapAlgorithm {
public:
    explicit ClosestPointSnapAlgorithm(const Location3& reference) : mReference(reference) {}

    std::unique_ptr<SnapAlgorithm> clone() const override;
    int32_t getKind() const override { return kSnapClosestPoint; }
    bool apply(const SnapQuery& query, SnapSettings& result, SnapObject& object) const override;

    const Location3& getReference() const { return mReference; }

private:
    Location3 mReference;
};
