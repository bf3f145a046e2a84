#pragma once
// Snapping extensions: construction lines and circles anchored at a point of
// interest (a line's midpoint, an arc's centre, the point an edit started
// from). An extension snaps the cursor onto itself, meets other extensions
// and meets objects.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "edit/SnapQuery.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/PointOnSurface.h"
#include "foundation/Vector2.h"
#include "model/SnapAlgorithm.h"

class SnapObject;
class Surface;
class editGrid;
class snappingExtensionCircle;
class snappingExtensionLine;

class snappingExtension {
public:
    snappingExtension() = default;
    virtual ~snappingExtension() = default;

    // Snaps the query's candidates onto the extension.
    virtual bool snap(const SnapQuery& query, SnapSettings& result) = 0;
    // The point where this extension meets other (on the same surface)
    // nearest the candidate, within maxDistance; false without other.
    virtual bool intersect(const SnapCandidate& candidate, snappingExtension* other, SnapSettings& result,
                           double maxDistance) = 0;
    virtual bool intersectWithLine(const SnapCandidate& candidate, snappingExtensionLine& line, SnapSettings& result,
                                   double maxDistance) = 0;
    virtual bool intersectWithCircle(const SnapCandidate& candidate, snappingExtensionCircle& circle,
                                     SnapSettings& result, double maxDistance) = 0;
    // The point where the extension meets the object nearest the candidate,
    // within the query's tolerance.
    virtual bool intersectWithObject(const SnapQuery& query, const SnapCandidate& candidate, SnapObject& object,
                                     SnapSettings& result) = 0;

    // The anchor: a point of a surface.
    void setAnchor(const std::shared_ptr<const Surface>& surface, const Location3& point);
    bool hasAnchor() const { return mAnchor.has_value(); }
    // Without an anchor: the shared horizontal plane, (0, 0) and (0, 0, 0).
    std::shared_ptr<const Surface> getSurface() const;
    Location2 getAnchor2D() const;
    Location3 getAnchor3D() const;

    // The kind of target the extension was made for.
    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }

    // A snap onto the extension is taken at any distance.
    bool mUnlimited = false;
    // The object that made the extension; plain snaps name it.
    SnapObject* mOwner = nullptr;
    bool mIntersectionFlag = true;
    bool mSnapFlag2 = true;
    bool mSnapFlag1 = true;

protected:
    std::optional<PointOnSurface> mAnchor;
    // For a circle also the kind of its snaps.
    int32_t mKind = kSnapExtension;
};

// Rays from the anchor, one per angle, each with the kind of its direction.
class snappingExtensionLine : public snappingExtension {
public:
    struct Ray {
        Location2 start;
        Vector2 direction; // unit, length 1
        int32_t kind = kSnapExtension;
    };

    bool snap(const SnapQuery& query, SnapSettings& result) override;
    bool intersect(const SnapCandidate& candidate, snappingExtension* other, SnapSettings& result,
                   double maxDistance) override;
    bool intersectWithLine(const SnapCandidate& candidate, snappingExtensionLine& line, SnapSettings& result,
                           double maxDistance) override;
    bool intersectWithCircle(const SnapCandidate& candidate, snappingExtensionCircle& circle, SnapSettings& result,
                             double maxDistance) override;
    bool intersectWithObject(const SnapQuery& query, const SnapCandidate& candidate, SnapObject& object,
                             SnapSettings& result) override;

    // Takes over each of the other's directions that this line lacks (the
    // same angle with the same kind).
    void mergeDirections(const snappingExtensionLine& other);
    // A direction (degrees) with the kind of its snaps.
    void addDirection(double angleDegrees, int32_t kind);
    // angle with kind a, angle + 90 with b, angle + 180 with a, angle + 270 with b.
    void addDirections(double angleDegrees, int32_t kindA, int32_t kindB);
    // The rays whose kind the candidate allows, in angle order.
    std::vector<Ray> getRays(const SnapCandidate& candidate) const;

    const std::vector<double>& getAngles() const { return mAngles; }
    const std::vector<GenericSnapAlgorithm>& getAlgorithms() const { return mAlgorithms; }

    // Distances along a ray that a snap prefers to the grid steps.
    std::vector<double> mPreferredDistances;
    // The plan's snap grid: snaps along a ray go in its steps while it snaps.
    const editGrid* mIncrement = nullptr;

private:
    std::vector<double> mAngles;
    std::vector<GenericSnapAlgorithm> mAlgorithms;
};

// A circle about the anchor.
class snappingExtensionCircle : public snappingExtension {
public:
    bool snap(const SnapQuery& query, SnapSettings& result) override;
    bool intersect(const SnapCandidate& candidate, snappingExtension* other, SnapSettings& result,
                   double maxDistance) override;
    bool intersectWithLine(const SnapCandidate& candidate, snappingExtensionLine& line, SnapSettings& result,
                           double maxDistance) override;
    bool intersectWithCircle(const SnapCandidate& candidate, snappingExtensionCircle& circle, SnapSettings& result,
                             double maxDistance) override;
    // Where a full circle about the anchor meets the object, nearest the
    // candidate within the query's tolerance.
    bool intersectWithObject(const SnapQuery& query, const SnapCandidate& candidate, SnapObject& object,
                             SnapSettings& result) override;

    double mRadius = 0.0;
    // When not empty, snaps go only along these directions (degrees) from
    // the centre: the listed one nearest the candidate's, around the circle.
    std::vector<double> mAngles;
};

// The snap point of the kind nearest the point over several objects (the
// edges of a polyline, say); extensions gets the nearest object's
// extensions, with the directions of objects that snap to the same point
// merged in.
std::optional<Location2> findClosestSnapPoint(const std::vector<SnapObject*>& objects, int32_t kind,
                                              const Location2& point, double maxDistance,
                                              SnapExtensionList& extensions);
