#pragma once
// How a snap request carries points onto its surface and measures on the
// screen: straight down (plan views), along the line of sight (3D views), or
// along the line of sight kept only for points lying on one surface.
#include <memory>
#include <optional>

#include "foundation/Location3.h"
#include "foundation/PointOnSurface.h"

class Surface;
class TovelView;
class devTrans3;
class lobject;

// The view's 3D device transform with a surface: converts between device
// points, points of the surface and model points, and measures pixels per
// surface unit.
class editProjection {
public:
    editProjection(const devTrans3& transform, std::shared_ptr<const Surface> surface);

    // The view ray through the device point met with the surface; nothing
    // when the ray misses.
    std::optional<Location2> devicePointToSurface(const Location2& devicePoint) const;
    // The surface point's model point, mapped to the device.
    Location2 surfaceToDevicePoint(const Location2& surfacePoint) const;
    // The model point mapped to the device, then onto the surface.
    std::optional<Location2> projectToSurface(const Location3& point) const;
    // The mean of the device lengths of one surface unit along each surface
    // axis at the point.
    double devicePixelsPerUnit(const Location2& surfacePoint) const;
    // The application's pick distance in surface units at the point.
    double pickToleranceAt(const Location2& surfacePoint) const;
    // The "Bump Distance" preference in surface units at the point.
    double bumpDistanceAt(const Location2& surfacePoint) const;

    const Surface& getSurface() const { return *mSurface; }

private:
    // Pixels divided by pixels per unit; 0 where the surface has no extent
    // on the screen.
    double toSurfaceUnits(double pixels, const Location2& surfacePoint) const;

    const devTrans3* mTransform;
    std::shared_ptr<const Surface> mSurface;
};

class SnapProjectionAlgorithm {
public:
    explicit SnapProjectionAlgorithm(TovelView& view) : mView(&view) {}
    virtual ~SnapProjectionAlgorithm() = default;

    virtual std::unique_ptr<SnapProjectionAlgorithm> clone() const = 0;
    // The point moved onto the surface, or nothing when it cannot be.
    virtual std::optional<PointOnSurface> project(const std::shared_ptr<const Surface>& surface,
                                                  const Location3& point) const = 0;
    // Whether the two points lie within the pick distance on the screen.
    virtual bool isWithinPickDistance(const Location3& a, const Location3& b) const;
    // The distance in device pixels of the two points' images under the
    // view's 3D device transform.
    virtual double deviceDistance(const Location3& a, const Location3& b) const;

    TovelView& getView() const { return *mView; }

private:
    TovelView* mView;
};

class SnapProjectXY : public SnapProjectionAlgorithm {
public:
    using SnapProjectionAlgorithm::SnapProjectionAlgorithm;
    std::unique_ptr<SnapProjectionAlgorithm> clone() const override;
    // Along the vertical line through the point.
    std::optional<PointOnSurface> project(const std::shared_ptr<const Surface>& surface,
                                          const Location3& point) const override;
};

class SnapProjectLineOfSite : public SnapProjectionAlgorithm {
public:
    using SnapProjectionAlgorithm::SnapProjectionAlgorithm;
    std::unique_ptr<SnapProjectionAlgorithm> clone() const override;
    // Along the view ray through the point's device image.
    std::optional<PointOnSurface> project(const std::shared_ptr<const Surface>& surface,
                                          const Location3& point) const override;
};

class SnapProjectOnSurface : public SnapProjectionAlgorithm {
public:
    SnapProjectOnSurface(TovelView& view, std::shared_ptr<const Surface> surface);
    std::unique_ptr<SnapProjectionAlgorithm> clone() const override;
    // As along the line of sight, kept only when the surface point lies
    // within FLT_EPSILON of the given point.
    std::optional<PointOnSurface> project(const std::shared_ptr<const Surface>& surface,
                                          const Location3& point) const override;
    // b must lie on this projection's surface, then the base test.
    bool isWithinPickDistance(const Location3& a, const Location3& b) const override;

    // Whether objects of the class take part: only snap objects do.
    static bool isSnapObject(const lobject& object);

    const std::shared_ptr<const Surface>& getSurface() const { return mSurface; }

private:
    std::shared_ptr<const Surface> mSurface;
};

// Line of sight: the device image of the point, and the view ray through it
// met with the surface.
std::optional<PointOnSurface> projectAlongLineOfSight(TovelView& view, const std::shared_ptr<const Surface>& surface,
                                                      const Location3& point);
