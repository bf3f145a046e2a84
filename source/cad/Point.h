#pragma once
// The CAD point: a marker drawn as a small X of fixed screen size at one
// plan location. Points live in a picture's point list; the picture creates
// them where the user clicks and deletes them. A point stores nothing of its
// own in files.
//
// Also the conversion of plan rectangles to integer device rectangles that
// many drawing and refresh paths share.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/TransformTypes.h"
#include "model/SnapObject.h"
#include "model/lobject.h"

class picture;

class point : public lobject, public SnapObject {
public:
    explicit point(const Location2& location);
    point(const point& other);
    point& operator=(const point&) = delete;
    // Leaves its picture's list; when it was the selected point, the first
    // point remaining there becomes selected.
    ~point() override;

    VISITABLE_AS(point, lobject)

    lobject* clone() const override { return new point(*this); }
    int16_t which() const override { return 69; }
    int32_t getTypeNameStringId() const override { return 6069; }
    int32_t getTypeNameStringId2() const override { return 6069; }

    Location2 getPosition() const override { return mLocation; }
    void setLocation(const Location2& location) { mLocation = location; }
    void move(const Location3& offset) override;
    bool isSelected() const { return mSelected; }
    void setSelected(bool on) { mSelected = on; }
    picture* getOwnerPicture() const { return mOwner; }
    void setOwnerPicture(picture* owner) { mOwner = owner; }

    basePlan* getBasePlanPtr() const override;
    // Without a picture none; a point of the view's plan belongs to it.
    bool belongsToView(const TovelView& view) const override;
    // The device rectangle of the marker with a margin of 3 pixels.
    void addBoundsIn(TovelView& view, BoundingBox& box, const TwoThreeTrans& transforms) override;
    // The X: a selected point in the moving colour 4 pixels wide, any other
    // with a 2-pixel handle-fill X inside that.
    void drawObject(drawingContext& context) override;

    // Kind 4 only: the location, strictly within the tolerance.
    bool getSnapGeometry(int32_t kind, const Location2& at, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // A point crosses nothing.
    void getIntersections(SnapObject&, const ::transform&, std::vector<Location2>&) override {}
    void getIntersectionsWith(lobject&, const ::transform&, std::vector<Location2>&) override {}

private:
    Location2 mLocation;
    bool mSelected = false;
    int32_t mReserved1 = 0;
    int16_t mReserved2 = 0;
    picture* mOwner = nullptr;
};

// Rounded half away from zero; values beyond the 32-bit range give its
// nearer end (reported as an internal error when report is set).
int32_t saturatingToLong(double value, bool report);
// left and top floored, right and bottom raised, each saturated.
IntRect roundRectToRECT(double left, double top, double right, double bottom, bool report);

// Invalidates the point's marker in the view; nothing without a view.
void refreshPoint(point& marker, TovelView* view);
// Deletes the point and invalidates where its marker was.
void deletePointAndRefresh(point* marker, TovelView* view);
