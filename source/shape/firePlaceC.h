#pragma once
// Free-standing fireplaces.
#include <utility>

#include "cabinets/cabinet.h"
#include "model/TypedObject.h"
#include "shape/firePlace.h"

class TovelView;
class firePlaceO;
class plan;

class firePlaceC : public TypedObject<firePlaceC, "firePlaceC", 17, 17, cabinet> {
public:
    firePlaceC() = default;
    // A fireplace of the default sizes with its back's middle at the point,
    // facing -y, in the plan but in none of its lists.
    firePlaceC(const Location2& point, plan* floor);
    // The Fireplace tool off every wall: a fireplace of the default sizes
    // at the point, fitted to its surroundings and put into the plan's
    // list; null when it finds no room there.
    static firePlaceC* createAt(TovelView* view, plan* floor, const Location2& point);
    // A free-standing fireplace in the box of a wall fireplace, with its
    // width (stored units) and its fireplace sizes.
    firePlaceC(const firePlaceO& inWall, int32_t width);
    // A copy with its own fireplace sizes, outside every plan list (as a
    // cabinet is copied), so that a fireplace can be kept in the library
    // and placed from it.
    lobject* clone() const override { return new firePlaceC(*this); }
    // The cabinet's record, then the fireplace's; a fireplace carries no
    // countertop, backsplash, toe kick, corner or moldings, and the
    // cabinet's sizes are set from the fireplace's.
    baseIOStream& read(baseIOStream& stream) override
    {
        cabinet::read(stream);
        mFirePlace.read(stream);
        clearCabinetParts();
        setMoldings(nullptr);
        syncCabinet();
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        cabinet::write(stream);
        mFirePlace.write(stream);
        return stream;
    }

    // Sizes as the edit handles and the dialog change them: 48 to 240 wide;
    // from just deeper than the firebox (1 without one) to 240 deep.
    std::pair<double, double> getWidthLimits() const override { return {48.0, 240.0}; }
    std::pair<double, double> getDepthLimits() const override;
    // The fireplace takes the width (integer steps) by its own rule, and the
    // cabinet the width taken.
    void resizeWidth(int32_t width) override;
    // At least the fireplace's smallest depth; the masonry behind the
    // firebox takes what the firebox leaves.
    void resizeDepth(double depth) override;
    // The body is as high as the cabinet; the firebox stays 2 below it.
    void setTopAndBottom(int32_t top, int32_t bottom) override;

    // The cabinet's width, height and depth follow the fireplace's.
    void syncCabinet();
    // The fireplace's sizes are converted with the cabinet's, which then
    // follow them.
    void convertUnits(bool toMetric) override;
    // Where the fireplace stands: its back's middle and its facing.
    FireplaceFrame getFrame() const;
    // The fireplace dialog for the selected fireplaces; positive after OK.
    int32_t openDialog(edit& context) override;
    // The body with its firebox and the hearth, on the fireplace's layer.
    void drawObject(drawingContext& context) override;
    // The cabinet's extent with the hearth, and with the plan's clearances
    // shown the clearance round the fireplace.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Whether the plan the fireplace stands on shows fireplace clearances.
    bool showsClearance() const;
    // A fireplace is no cabinet of a kind the plan labels with its code.
    bool showsLabel() const override { return false; }
    // The fireplace's faces, standing on the cabinet's floor and bottom.
    void build3DFaces(plan3D& model) override;

    firePlace& getFirePlace() { return mFirePlace; }
    const firePlace& getFirePlace() const { return mFirePlace; }

    // A fireplace is one material and has no front, no side links and no
    // ends that join.
    bool acceptsSideLinks() const override { return false; }
    bool isPlainCabinet() const override { return false; }
    bool isBoxQuery() const override { return false; }
    bool hasFront() const override { return false; }
    bool hasFrontToo() const override { return false; }
    bool isSingleMaterial() const override { return true; }

protected:
    void buildFrontFromPackedItems(const int16_t*, int) override {}

private:
    // The cabinet values a fireplace has no use for, set to none.
    void clearCabinetParts();

    firePlace mFirePlace;
};
