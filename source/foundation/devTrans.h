#pragma once
// The 2D plan-to-device mapping of plan windows, layouts, printing, previews
// and blocks: an affine transform from plan to device coordinates, kept with
// its inverse. Its x scale is device units per plan unit; its y scale is
// normally negative (the x scale times the aspect).
#include <cmath>
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/TransformTypes.h"
#include "foundation/genTrans.h"
#include "foundation/transform.h"

class devTrans : public genTrans {
public:
    static constexpr int16_t kTypeNumber = 84;

    // A 1 x 1 device, identity mapping.
    devTrans();
    // A device of xd x yd showing a plan extent of width x height from the
    // plan origin, which maps to the device origin.
    devTrans(double xd, double yd, double width, double height);
    devTrans(const devTrans&) = default;
    devTrans& operator=(const devTrans&) = default;
    ~devTrans() override = default;

    int16_t which() const override { return kTypeNumber; }
    lobject* clone() const override { return new devTrans(*this); }

    double getDevScale() const override;
    void setDeviceSize(double x, double y) override;
    void fitToBox(const DoubleRect& rect) override;
    void translate(double dx, double dy) override;
    void setDeviceRect(const DoubleRect& rect) override;
    // The 2D mapping has no scale of its own to set.
    void setScale(double s) override;
    void assign(const genTrans& other) override;
    void scaleBy(double sx, double sy) override;
    double getScaleX() const override { return mForward.xscale; }
    double getScaleY() const override { return mForward.yscale; }
    // x and y through the mapping, z kept.
    Location3 planToDeviceVector(const Location3& v) const override;
    Location3 planToDevice3(const Location3& p) const override;
    Location3 deviceToPlanVector(const Location3& v) const override;
    Location3 deviceToPlan3(const Location3& p) const override;
    bool is2D() const override { return true; }
    bool isInDepthRange(const Location3&) const override { return true; }
    // Straight down from the plan point under the device point.
    segment3 getViewRay(const Location3& devicePoint) const override;
    bool clipToNearPlane(Location3&, Location3&) const override { return false; }
    bool isPerspective() const override { return false; }
    void updateMatrices() override;
    // The plan-to-device transform, and replacing it (its inverse follows).
    virtual const ::transform& getTransform() const { return mForward; }
    void setPlanTransform(const ::transform& forward)
    {
        mForward = forward;
        updateMatrices();
    }

    // Stream form: the genTrans part, flags, then the forward, inverse and
    // third transforms.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    Location2 planToDevice(const Location2& p) const { return mForward.mapPoint(p); }
    Location2 deviceToPlan(const Location2& p) const { return mInverse.mapPoint(p); }
    // Both corners mapped, not reordered.
    DoubleRect planToDevice(const DoubleRect& r) const
    {
        const Location2 a = planToDevice(Location2(r.x0, r.y0));
        const Location2 b = planToDevice(Location2(r.x1, r.y1));
        return {a.x, a.y, b.x, b.y};
    }
    DoubleRect deviceToPlan(const DoubleRect& r) const
    {
        const Location2 a = deviceToPlan(Location2(r.x0, r.y0));
        const Location2 b = deviceToPlan(Location2(r.x1, r.y1));
        return {a.x, a.y, b.x, b.y};
    }
    // Both corners mapped and rounded to whole pixels, halves to even; not
    // reordered.
    IntRect planToDeviceRect(const DoubleRect& r) const
    {
        const DoubleRect d = planToDevice(r);
        return {roundToPixel(d.x0), roundToPixel(d.y0), roundToPixel(d.x1), roundToPixel(d.y1)};
    }
    DoubleRect deviceToPlanRect(const IntRect& r) const
    {
        return deviceToPlan(DoubleRect{static_cast<double>(r.left), static_cast<double>(r.top),
                                       static_cast<double>(r.right), static_cast<double>(r.bottom)});
    }

    // Moves the plan origin to the device centre and makes the device rectangle
    // the whole device.
    void centreOnOrigin();
    // The plan region seen through the device rectangle stays within the
    // coordinates that integer plan lengths can hold; reports when it does not.
    bool isWithinRange() const;
    // The scales are plausible for a stored view: finite, x not negative, y not
    // positive, and not absurdly out of proportion.
    bool isSane() const;

    int16_t getFlags() const { return flags; }
    // Set on the transform a printout draws through; not stored.
    bool isPrinting() const { return mPrinting; }
    void setPrinting(bool on) { mPrinting = on; }
    const ::transform& getInverse() const { return mInverse; }
    const ::transform& getThird() const { return mThird; }

    // The nearest whole pixel, halves to the even neighbour; values beyond the
    // 32-bit range are held at its ends and NaN gives 0.
    static int32_t roundToPixel(double value)
    {
        if (!(value == value)) {
            return 0;
        }
        if (value >= 2147483647.0) {
            return INT32_MAX;
        }
        if (value <= -2147483648.0) {
            return INT32_MIN;
        }
        double whole = std::floor(value);
        const double fraction = value - whole; // exact
        if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
            whole += 1.0;
        }
        return static_cast<int32_t>(whole);
    }

private:
    // The 3D device transform fills a 2D one that matches it.
    friend class devTrans3;

    int16_t flags = 0;
    bool mPrinting = false;
    ::transform mForward;
    ::transform mInverse;
    // Stored and copied with the others; the mapping does not use it.
    ::transform mThird;
};

// Widens the rectangle in x or in y so that its proportions match a device of
// xd x yd, keeping it centred. The result is how many times larger than the
// device the widened rectangle is: 1e10 when a device size is 0; the width
// ratio, with the rectangle unchanged, when the width or the height is
// negligible.
double adjustRectToAspect(DoubleRect& rect, double xd, double yd);
