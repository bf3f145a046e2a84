#pragma once
// The common base of the transforms that map plan coordinates to device
// coordinates (pixels or printer dots): the 2D devTrans of plan windows,
// layouts, printing and previews, and the 3D transform of 3D and elevation
// views. Drawing code works through this interface without knowing which one
// a view uses. They are plan objects, so that plan files can store them and
// they copy like any object; they carry no layer or material data of their own.
#include <cmath>
#include <cstdint>
#include <optional>

#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/segment3.h"
#include "model/lobject.h"

class baseIOStream;

// The pixel aspect of the screen, negative so that plan y grows upwards while
// device y grows downwards: -1 until start-up sets it once from the screen.
// Every device transform built afterwards takes it as its aspect.
extern double screenAspect;

class genTrans : public lobject {
public:
    ~genTrans() override = default;

    // The absolute number of device units per plan unit.
    virtual double getDevScale() const = 0;
    // Takes a new device size.
    virtual void setDeviceSize(double x, double y) = 0;
    // Fits the mapping so that a rectangle in current device coordinates fills
    // the device (a zoom).
    virtual void fitToBox(const DoubleRect& rect) = 0;
    // Moves the device image by (dx, dy).
    virtual void translate(double dx, double dy) = 0;
    // Makes a device rectangle the whole device.
    virtual void setDeviceRect(const DoubleRect& rect) = 0;
    virtual void setScale(double s) = 0;
    // Copies another transform of the same class.
    virtual void assign(const genTrans& other) = 0;
    // Scales the device image; a zero sy means sy = sx.
    virtual void scaleBy(double sx, double sy) = 0;
    // Signed per-axis scales.
    virtual double getScaleX() const = 0;
    virtual double getScaleY() const = 0;
    // Vectors are plain 3D vectors (Location3), mapped without their start.
    virtual Location3 planToDeviceVector(const Location3& v) const = 0;
    virtual Location3 planToDevice3(const Location3& p) const = 0;
    virtual Location3 deviceToPlanVector(const Location3& v) const = 0;
    virtual Location3 deviceToPlan3(const Location3& p) const = 0;
    virtual bool is2D() const = 0;
    virtual bool isInDepthRange(const Location3& p) const = 0;
    // The ray in plan coordinates under a device point: its start and offset.
    virtual segment3 getViewRay(const Location3& devicePoint) const = 0;
    // Cuts a segment at the near plane; true when it is wholly hidden.
    virtual bool clipToNearPlane(Location3& a, Location3& b) const = 0;
    virtual bool isPerspective() const = 0;
    // Brings the derived matrices up to date after a change.
    virtual void updateMatrices() = 0;

    // Stream form, after the object part: xDev, yDev, the device rectangle and
    // the aspect.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    void setAspect(double a)
    {
        aspect = a;
        updateMatrices();
    }

    double getXDev() const { return xDev; }
    double getYDev() const { return yDev; }
    double getAspect() const { return aspect; }
    const DoubleRect& getDeviceRect() const { return deviceRect; }

protected:
    // A 1 x 1 device.
    genTrans();
    // A device of xd x yd; both must not be 0.
    genTrans(double xd, double yd);
    genTrans(const genTrans&) = default;
    genTrans& operator=(const genTrans&) = default;

    // The genTrans part of the stream, with the object part before it. Streams
    // older than the moved flags keep one more int16 after it, which is
    // returned for the class that owns it.
    std::optional<int16_t> readGenTransPart(baseIOStream& stream);
    void writeGenTransPart(baseIOStream& stream);
    // Takes a new device size whose width is r = x / xDev times the old one
    // (xDev not 0), and multiplies every coordinate of the device rectangle by
    // r. Nothing, and no r, when r is 0 or not finite.
    std::optional<double> resizeDevice(double x, double y)
    {
        const double r = x / xDev;
        if (r == 0.0 || !std::isfinite(r)) {
            return std::nullopt;
        }
        xDev = x;
        yDev = y;
        deviceRect = {deviceRect.x0 * r, deviceRect.y0 * r, deviceRect.x1 * r, deviceRect.y1 * r};
        return r;
    }

    double xDev = 1.0;
    double yDev = 1.0;
    double aspect = -1.0;
    DoubleRect deviceRect{0.0, 0.0, 1.0, 1.0};
};
