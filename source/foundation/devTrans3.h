#pragma once
// The 3D device transform of 3D and elevation views: a camera (eye, view
// offset, two angles, near and far distances, perspective or parallel
// projection) whose projected image passes through a 2D screen transform (zoom
// and pan in the image plane) into device pixels. Every 3D point drawn, every
// pick ray and every depth test of those views goes through it.
//
// The matrices: view (world -> camera), projection (camera -> normalised
// device space), the screen mapping S (normalised device space -> pixels, built
// at every update), composite = S . projection . view and its inverse, and
// deviceToCamera = inverse of S . projection. Device z is 0 on the near plane
// and -2 on the far plane.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/genTrans.h"
#include "foundation/segment3.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"

class BoundingBox;
class devTrans;
class pvector;

// What a camera object tells the view it places.
struct CameraPlacement {
    segment3 viewSegment;       // the eye as start, eye-to-target as offset
    bool perspective = false;
    double fieldOfView = 0.0;   // radians, perspective only
    double nearDist = 0.0;      // perspective only
    double headingDegrees = 0.0; // the angle of its plan direction
    double pitchRadians = 0.0;
};

// The floor data of a plan that an elevation view is fitted to. Object
// indices are slots of the plan's object list, which may be empty.
class ElevationPlanData {
public:
    // A room's floor and ceiling levels, in integer length steps.
    struct RoomLevels {
        int32_t bottom = 0;
        int32_t top = 0;
    };

    virtual ~ElevationPlanData() = default;
    // The number of slots of the plan's object list.
    virtual int32_t objectCount() const = 0;
    // Whether the slot holds an object (not an empty slot).
    virtual bool hasObject(int32_t index) const = 0;
    // Whether the object is flagged as left out of elevations.
    virtual bool isExcluded(int32_t index) const = 0;
    // Adds the plan points of the object.
    virtual void addObjectPoints(int32_t index, std::vector<Location2>& points) const = 0;
    // Adds the levels of the rooms the object belongs to.
    virtual void addRoomLevels(int32_t index, std::vector<RoomLevels>& levels) const = 0;
    // Whether the plan has a floor at the level (0 the one below the first).
    virtual bool hasFloorAt(int16_t level) const = 0;
};

class devTrans3 : public genTrans {
public:
    static constexpr int16_t kTypeNumber = 85;
    // The full view angle of a new perspective view.
    static constexpr double kDefaultFieldOfView = 0.7853981633974483;

    // A 1 x 1 device with the default view.
    devTrans3();
    // A device of xd x yd (neither 0) with the default view.
    devTrans3(double xd, double yd);
    devTrans3(const devTrans3&) = default;
    devTrans3& operator=(const devTrans3&) = default;
    ~devTrans3() override = default;

    int16_t which() const override { return kTypeNumber; }
    lobject* clone() const override { return new devTrans3(*this); }

    // --- The operations of every device transform ------------------------------
    double getDevScale() const override { return getScaleX(); }
    // Nothing for a zero size; the device rectangle grows with the width.
    void setDeviceSize(double x, double y) override;
    // Zooms so that a rectangle in current device coordinates fills the device.
    void fitToBox(const DoubleRect& rect) override;
    // Moves the image by (dx, dy); the device rectangle moves with it.
    void translate(double dx, double dy) override;
    // Makes the device the size of the rectangle, showing what it showed.
    void setDeviceRect(const DoubleRect& rect) override;
    // Zooms about the device centre to the scale; nothing when it is already
    // the scale.
    void setScale(double s) override;
    // Copies another devTrans3; another class is reported and not copied.
    void assign(const genTrans& other) override;
    // Zooms about the device origin; a negative sy also flips the y direction.
    void scaleBy(double sx, double sy) override;
    double getScaleX() const override;
    double getScaleY() const override;
    Location3 planToDeviceVector(const Location3& v) const override { return mComposite.transformVector(v); }
    Location3 planToDevice3(const Location3& p) const override { return mComposite.transformPoint(p); }
    Location3 deviceToPlanVector(const Location3& v) const override { return mInverseComposite.transformVector(v); }
    Location3 deviceToPlan3(const Location3& p) const override { return mInverseComposite.transformPoint(p); }
    bool is2D() const override { return false; }
    // Parallel views hold everything; perspective views what lies between
    // the near and far distances along the viewing direction.
    bool isInDepthRange(const Location3& p) const override;
    // From the near-plane point under the device point towards the far plane,
    // its start moved to the point of the ray nearest the eye.
    segment3 getViewRay(const Location3& devicePoint) const override;
    // Perspective views: true when the segment lies wholly nearer than the
    // near distance, otherwise the nearer end is cut back to it.
    bool clipToNearPlane(Location3& a, Location3& b) const override;
    bool isPerspective() const override { return perspective != 0; }
    // Rebuilds the screen mapping and the composite matrices. When a matrix to
    // invert is singular, the failure is reported and the transform keeps the
    // mapping of its last update, so that points still map both ways.
    void updateMatrices() override;

    // Stream form: the genTrans part, view, projection, the angles, the view
    // segment, depth range, flags, screen transform, window size and view
    // angle. Older forms are read as their version stored them.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // --- The camera ---------------------------------------------------------------
    // Parallel, from (1, 1, 1) along (-1, -1, -1) with both angles 0, near 24,
    // far 2400.
    void setDefaultView();
    Location3 getEyePoint() const { return mViewSegment.getStart(); }
    // The unit vector of the view offset.
    Location3 getViewDirection() const { return mViewSegment.getOffset().normalized(); }
    const Location3& getViewOffset() const { return mViewSegment.getOffset(); }
    // The point the camera looks at: eye + offset.
    Location3 getTarget() const { return mViewSegment.getEndPoint(ENDV); }

    void setView(const transform3& view);
    void resetScreen();
    void setDepthRange(double nearDistance, double farDistance);
    // The camera at a distance from the target, seen under the two angles
    // (degrees): zenith 0 looks straight down; azimuth 0 with zenith 90 stands
    // on the -y side looking towards +y.
    void placeByAngles(const Location3& target, double distance, double azimuthDegrees, double zenithDegrees);
    // placeByAngles with the screen reset and the depth range centred on the
    // target; for previews, elevations and shape objects.
    void placeCamera(const Location3& target, double distance, double azimuthDegrees, double zenithDegrees);
    void setZenith(double zenithDegrees);
    void setAzimuth(double azimuthDegrees);
    // Zooms the image by f and moves the camera to f times its distance.
    void zoomBy(double f);
    // Takes the view of a camera object.
    void placeFromCamera(const CameraPlacement& camera);
    // Makes the whole box seen, looking the way the view looks: a parallel
    // view zooms and pans its image so that the box's picture fills the
    // device; a perspective view clears its image zoom and moves the eye
    // back along the viewing direction until the sphere round the box fits
    // the field of view. False, leaving the view as it is, for an empty box
    // or one whose picture has no size.
    bool fitToExtents(const BoundingBox& extents);
    // A parallel elevation looking along the line (from its start side) over
    // the listed objects of the plan, or over all its objects when none are
    // listed.
    void placeForElevation(const pvector& line, const std::vector<int32_t>& objectIndices,
                           const ElevationPlanData& plan);

    // --- Matching the 2D transform of a plan view ------------------------------
    // A 2D transform with this device, aspect, rectangle and per-axis scale,
    // placing the world origin where this one does.
    void toDevTrans(devTrans& out) const;
    // Zooms and pans this one so that it scales and places the world origin
    // as the 2D transform does.
    void matchDevTrans(const devTrans& flat);

    // --- Depth and device points ---------------------------------------------------
    // The device depth at a distance along the viewing direction from the eye;
    // in perspective, measured for the device point (x, y).
    double depthAt(double x, double y, double distance) const;
    double depthAtCentre(double distance) const { return depthAt(xDev / 2.0, yDev / 2.0, distance); }
    // The world vector along the bottom edge of the device, at the depth of
    // the target.
    Vector3 bottomEdgeVector() const;
    Location3 mapDevicePoint(const Location2& p, double z) const { return deviceToPlan3(Location3(p, z)); }
    // planToDevice3 split into the device point and its depth.
    Location2 planToDevice(const Location3& p, double& depth) const { return planToDevice3(p).getLocation2(depth); }

    // --- State ------------------------------------------------------------------
    const transform3& getComposite() const { return mComposite; }
    const transform3& getInverseComposite() const { return mInverseComposite; }
    const transform3& getDeviceToCamera() const { return mDeviceToCamera; }
    const transform3& getView() const { return mView; }
    const transform3& getProjection() const { return mProjection; }
    const ::transform& getScreen() const { return mScreen; }
    double getNearDist() const { return nearDist; }
    double getFarDist() const { return farDist; }
    double getZenith() const { return zenith; }
    double getAzimuth() const { return azimuth; }
    bool areAnglesValid() const { return anglesValid != 0; }
    bool isCameraPlaced() const { return cameraPlaced != 0; }
    double getOrthoSize() const { return orthoSize; }
    // The size of the shorter side of a parallel view's window; it takes
    // effect when the projection is next rebuilt (placeCamera does).
    void setOrthoSize(double size) { orthoSize = size; }
    double getFieldOfView() const { return fieldOfView; }
    bool isFlipPending() const { return pendingFlip != 0; }
    int16_t getUpdateStamp() const { return updateStamp; }
    bool isDirty() const { return dirty != 0; }

    // --- What a 3D view keeps with its transform (not streamed) -----------------------
    // The generation the view's faces were projected with: 0 until a view
    // gives the transform one (nextGeneration), then a byte that is never 0.
    uint8_t getGeneration() const { return mGeneration; }
    void setGeneration(uint8_t generation) { mGeneration = generation; }
    // A byte from the program-wide counter: starts at 1 and skips 0 when it wraps.
    static uint8_t nextGeneration();
    // Set when the view clips its faces by the camera's view volume.
    bool isCameraClipped() const { return mCameraClip != 0; }
    void setCameraClipped(bool on) { mCameraClip = on ? 1 : 0; }
    // The part of the projected picture the window shows (x0, y0, x1, y1).
    struct Window2D {
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
    };
    const Window2D& getWindow2D() const { return mWindow2D; }
    void setWindow2D(const Window2D& window) { mWindow2D = window; }
    // The width the view's picture is laid out for (the device width).
    double getReferenceWidth() const { return xDev; }
    void setClipDistances(double nearDistance, double farDistance) { setDepthRange(nearDistance, farDistance); }

private:
    uint8_t mGeneration = 0;
    uint8_t mCameraClip = 0;
    Window2D mWindow2D;

    // Rebuilds the projection from the depth range, the window size and the
    // screen transform, then updates.
    void rebuildProjection();
    // Rebuilds the view from the angles, or from the eye and offset; the
    // caller updates.
    void rebuildView();
    // The view window size (width, height) for the current device.
    Location2 viewWindowSize() const;
    // The screen mapping S of the next update (consumes the pending flip).
    transform3 makeScreenMapping();
    // The view segment that placeByAngles would make, without changing anything.
    static segment3 segmentFromAngles(const Location3& target, double distance, double azimuthDegrees,
                                      double zenithDegrees);
    void readLegacy(baseIOStream& stream);
    // Older streams hold no screen transform: the one matching the stored
    // projection is worked out from the device corners.
    void deriveScreenFromProjection();

    int16_t perspective = 0;
    int16_t cameraPlaced = 0;
    transform3 mComposite;
    transform3 mInverseComposite;
    transform3 mDeviceToCamera;
    transform3 mView;
    transform3 mProjection;
    double zenith = 0.0;
    double azimuth = 0.0;
    uint8_t anglesValid = 1;
    double nearDist = 24.0;
    double farDist = 2400.0;
    uint8_t dirty = 0;
    // The view offset and the eye.
    segment3 mViewSegment;
    ::transform mScreen;
    double orthoSize = 1.0;
    double fieldOfView = kDefaultFieldOfView;
    uint8_t pendingFlip = 0;
    int16_t updateStamp = 0;
};
