#pragma once
// Windows that push out of their host wall: a short chain of small walls of
// their own, each holding a window, standing on a floor surface of their
// own, with a hole the width of the unit cut into the host wall.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "openings/opening.h"
#include "rooms/RoomSurfaceObjects.h"

class Wall;
class TovelView;
class edit;

// What the floor and ceiling outlines of the rooms read of a bay or bow
// window standing in a wall: the points of its footprint on the room's side
// of the wall (the first and the last on the wall's face), the wall side it
// stands out from, its flags (0x01: the ceiling does not follow it) and the
// height of its ceiling over its floor (model units).
class BayFootprint {
public:
    static constexpr uint32_t kCeilingStaysFlat = 0x01;

    const std::vector<Location2>& getFootprint() const { return mFootprint; }
    void setFootprint(std::vector<Location2> points) { mFootprint = std::move(points); }
    int16_t getFootprintSide() const { return mSide; }
    void setFootprintSide(int16_t side) { mSide = side; }
    uint32_t getFootprintFlags() const { return mFlags; }
    void setFootprintFlags(uint32_t flags) { mFlags = flags; }
    double getFootprintCeiling() const { return mCeiling; }
    void setFootprintCeiling(double height) { mCeiling = height; }
    // The footprint with its first and last side carried on to the line
    // through a and b, the face line an outline follows along the wall (the
    // wall's surface, or the face of its main layer): an end within reach of
    // the line (the wall's thickness) then lies on it. Ends farther off, and
    // sides that run parallel to the line, stay as they are.
    std::vector<Location2> footprintOnLine(const Location2& a, const Location2& b, double reach) const;

private:
    std::vector<Location2> mFootprint;
    int16_t mSide = 0;
    uint32_t mFlags = 0;
    double mCeiling = 0.0;
};

class BumpOutWindow : public opening, public FloorSurfaceObjectOwner, public BayFootprint {
public:
    VISITABLE_AS(BumpOutWindow, opening)

    // Option bits the bump-out code reads; the others are only kept.
    static constexpr uint32_t kNoDepthDimension = 0x10;
    static constexpr uint32_t kNoRadiusDimension = 0x20;
    static constexpr uint32_t kTrimAllowanceOne = 0x40;
    static constexpr uint32_t kTrimAllowanceTwo = 0x80;
    static constexpr uint32_t kIgnoreFirstCasing = 0x200;
    // Bit of the opening's option byte that marks the plan's simplified
    // drawing and build.
    static constexpr uint8_t kSimplifiedBit = 0x08;

    // An empty object for reading.
    explicit BumpOutWindow(Document* document);
    // A unit placed at the position along the host wall, standing out on
    // the side (0 left of the wall's direction, 1 right); the wall does not
    // list it yet.
    BumpOutWindow(Document* document, double position, int16_t side, Wall* host);
    // A copy has a floor surface of its own with the source's data.
    BumpOutWindow(const BumpOutWindow& other);
    BumpOutWindow& operator=(const BumpOutWindow&) = delete;
    ~BumpOutWindow() override;

    // The floor surface's owner is the unit; it is no slab.
    lobject* getOwnerObject() const override { return const_cast<BumpOutWindow*>(this); }
    bool hasSlabFloor() const override { return false; }
    FloorSurfaceObject& getFloorSurface() { return mFloorSurface; }
    const FloorSurfaceObject& getFloorSurface() const { return mFloorSurface; }

    uint32_t getBumpOutFlags() const { return mBumpOutFlags; }
    virtual void setBumpOutFlags(uint32_t flags) { mBumpOutFlags = flags; }
    double getSideSin() const { return mSideSin; }
    double getSideCos() const { return mSideCos; }
    void setSideCos(double cosine) { mSideCos = cosine; }
    void setSideSin(double sine) { mSideSin = sine; }

    // The side the unit stands out on: codes above 1 count as 0.
    int16_t getOutSide() const { return getSide() == 1 ? int16_t(1) : int16_t(0); }
    // The face of the host wall the unit stands out of: openings name their
    // sides crossed with the wall's faces, so side 1 stands out of face 0
    // (the wall's left) and side 0 out of face 1 (its right).
    int16_t getOutFace() const { return getOutSide() == 1 ? int16_t(0) : int16_t(1); }
    // The simplified mark: true clears it, false sets it.
    void setSimplified(bool on);
    bool isSimplified() const { return (getThirdOptions() & kSimplifiedBit) != 0; }

    // --- What each kind builds --------------------------------------------------------
    virtual void updateWallHeights() = 0;
    virtual void buildWalls() {}
    // How far across the host wall the footprint reaches: its half extent
    // and the offset of its middle from the wall line toward the unit.
    virtual void getDepthRange(const TovelView* view, double& halfExtent, double& centreOffset) const = 0;
    // The direction of the mitre line where the first (end 0) or last (1)
    // small wall meets the host wall.
    virtual Vector2 getJointMitreVector(int16_t end) const = 0;
    virtual std::vector<Wall*> getWalls() const = 0;
    // The walls in the order the chain runs from the opening's start end.
    virtual std::vector<Wall*> getWallChain() const { return getWalls(); }
    virtual std::vector<opening*> getWindows() const = 0;
    // Both throw std::bad_function_call for an empty function.
    void forEachWall(const std::function<void(Wall&)>& function) const;
    virtual void forEachWindow(const std::function<void(opening&)>& function) const;
    // The walls, the windows, the heights and the host's piers again from
    // the unit's parameters.
    virtual void rebuild() = 0;
    // tan of half the turn from the host wall to the first small wall; 0
    // for a unit that has not been built.
    virtual double getMitreFactor() const { return 0.0; }
    // The shift along the host wall where a host layer line meets the first
    // small wall: the layer line's offset times the mitre factor, negated on
    // side 0.
    double getJointShift(int16_t side, int32_t layer, int part) const;

    // --- Shared behaviour -------------------------------------------------------------
    // In 3D (BumpOutFaces3D.cpp): each small wall's solid with its window,
    // then the faces the kind adds round the hole in the host wall. A unit
    // of width 0 builds nothing.
    void buildKindFaces(plan3D& model) override;
    // A horizontal face a unit adds round the hole in its host wall: the
    // hole's bottom (kind 62) over a unit above the floor, its top (kind 63)
    // under one whose top stays under the ceiling; its height and outline.
    struct HoleFace {
        static constexpr int32_t kBottom = 62;
        static constexpr int32_t kTop = 63;
        int32_t kind = 0;
        double height = 0.0;
        std::vector<Location2> outline;
    };
    // Whether the unit cuts its hole into the host wall's layers: a bow
    // drawn simplified stands on the wall uncut.
    virtual bool cutsHostWall() const { return true; }
    // The faces on a side of the host wall (0 or 1); none here.
    virtual std::vector<HoleFace> getHoleFaces(int16_t side) const;
    // The faces of both sides, owned by the unit: the bottom looks up, the
    // top down.
    void buildHoleFaces(plan3D& model);
    // A pick finds the unit on any of its small walls (within the pick's
    // tolerance), as well as between its jambs in the host wall.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The header over the unit's width, then the rows of each window of
    // its small walls that can be built (a bow's section windows are
    // copies of its master window: its rows once for each section).
    void addMaterialListItems(matList& list) override;
    using opening::addMaterialListItems;
    // Every pier of the host wall is fitted again.
    void updateHostPiers();
    // A change in the plan marks the document's rooms for detection; a
    // change of the unit itself first lets go of the rooms at its host wall.
    void update() override;
    // The bay, box and bow window dialog (its roof and dimension options).
    int32_t openDialog(edit& context) override;
    int32_t update(int32_t flags) override;
    void deleteFromPlan() override;
    void collectMembers(std::vector<lobject*>& members) override;
    // The plan footprint: the opening's stretch of the host wall with a
    // margin and a label allowance, across the wall by the kind's depth
    // range; in 3D boxes from a foot below the bottom to the top.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The vertical limits of the hole the unit cuts into its host wall on
    // the side; false without a host wall.
    bool getHoleLimits(double& floor, double& ceiling, double& top, double& bottom, int16_t side) const;
    // How much further the hole reaches on the face the unit stands out
    // of: a foot down under a unit above the floor, a third of a foot up
    // over one under the ceiling; both 0 without a host wall.
    void getOutFaceHoleGrowth(double& lower, double& raise) const;
    // Where a layer line of the host wall meets the same layer line of the
    // first (end 0) or last (end 1) small wall, from the opening's end on
    // the host wall's reference line.
    Vector2 getLayerCornerOffset(int16_t end, int16_t side, int32_t layer, int part) const;

    // The footprint the rooms read, from the small walls' inner faces and
    // the host wall's face on the room's side.
    void refreshFootprint();
    // The unit's outline outside: the small walls' outer faces in the
    // order of the chain, its first and last points where the first and
    // last wall's outer face meets the line (a face line of the host wall,
    // as a roof edge follows it). Empty for a unit of width 0.
    std::vector<Location2> getOuterOutline(const Location2& lineStart, const Vector2& lineDirection) const;

    // The small walls' tops under a roof (in the order of getWalls): when
    // the top reaches the ceiling (within 1.0), or the roof over the host
    // wall comes down over the unit (isRoofedByHostEave), each wall's top
    // at its ends comes down to the roof above it there where that roof
    // stands more than two nominal inches under the top; one that dips
    // lower over a wall's middle lowers the start as much. Each wall gets a
    // start height and a slope along it; without a roof, the top and 0.
    void getRoofHeights(double top, double ceiling, std::vector<double>& starts, std::vector<double>& slopes) const;

protected:
    // The auto-fit mark of a small wall: its window follows the wall's span.
    static constexpr uint32_t kAutoFitMark = 0x1;
    // A small wall takes every setting of the host wall but keeps its
    // auto-fit mark; it belongs to the unit, in the host's plan.
    void takeHostSettings(Wall& wall) const;
    // Every small wall's top and bottom from the rooms at the host wall: a
    // bottom on the floor of a layered host wall lowered through the floor
    // platform under the unit, one above the floor a foot lower; a top under
    // the ceiling a third of a foot higher, one at the ceiling under the
    // roof over each wall (getRoofHeights); a pony host wall's split height
    // along each wall.
    void fillWallHeights();
    // The small walls' inner (or outer) faces met in turn, closed at each
    // end on the line.
    std::vector<Location2> faceOutline(const Location2& lineStart, const Vector2& lineDirection, bool outer) const;


private:
    FloorSurfaceObject mFloorSurface;
    uint32_t mBumpOutFlags = 0;
    double mSideSin = 0.0;
    double mSideCos = 0.0;
};

// The footprint of a bay (type 11) or bow (type 12) window standing in a
// wall; null for any other object of the wall.
inline const BayFootprint* footprintOfWindow(const lobject* object)
{
    if (object == nullptr || (object->which() != 11 && object->which() != 12)) {
        return nullptr;
    }
    return dynamic_cast<const BumpOutWindow*>(object);
}
