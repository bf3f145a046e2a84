#pragma once
// A wall covering: a horizontal band of surface material on a wall face
// between two heights (wainscoting, a band of tile). It belongs to one wall
// or to a room; its layer, plan and bounds are its owner's.
#include <cstdint>
#include <vector>

#include "model/lobject.h"

class RoomWallSide;
class Wall;
class baseIOStream;
class matList;
class room;

class Wallcovering : public lobject {
public:
    // Side flag bits: bit 0 covers side 1 of the wall, bit 1 side 0.
    static constexpr uint8_t kSide1 = 0x1;
    static constexpr uint8_t kSide0 = 0x2;
    // The materials-list category of covering rows.
    static constexpr int32_t kRowCategory = 16;

    // Side 1, from 36 to 44 nominal inches, the default covering material.
    Wallcovering();
    // Copies material, heights and side bits; no owner.
    Wallcovering(const Wallcovering& other);
    // Copies material, heights and side bits; keeps the owners.
    Wallcovering& operator=(const Wallcovering& other);
    void assignValues(const Wallcovering& other) { *this = other; }

    VISITABLE_AS(Wallcovering, lobject)

    lobject* clone() const override { return new Wallcovering(*this); }
    int32_t getTypeNameStringId() const override { return 8794; }

    // Top, bottom (doubles), material (u16), side flags (after version 1072).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    uint16_t getMaterial() const { return mMaterialNumber; }
    void setMaterial(uint16_t number) { mMaterialNumber = number; }
    uint8_t getSideFlags() const { return mSideFlags; }
    void setSideFlags(uint8_t flags) { mSideFlags = flags; }
    double getTopHeight() const { return mTopHeight; }
    double getBottomHeight() const { return mBottomHeight; }
    void setHeights(double bottom, double top)
    {
        mBottomHeight = bottom;
        mTopHeight = top;
    }

    // A covering belongs to a room or to a wall (not owned).
    Wall* getOwnerWall() const { return mOwnerWall; }
    void setOwnerWall(Wall* wall) { mOwnerWall = wall; }
    room* getOwnerRoom() const { return mOwnerRoom; }
    void setOwnerRoom(room* owner) { mOwnerRoom = owner; }
    lobject* getOwner() const override;

    // Material, heights and side bits alike (owners aside).
    bool equals(const Wallcovering& other) const;

    // Moving only raises or lowers the band.
    void move(const Location3& offset) override;

    // The layer is the owner's (-23 without one); it cannot be set.
    void getLayerId(LayerID& id) const override;
    void setLayerId(LayerID id) override;

    // The area of the band over a length of wall, in square model units: 0
    // when the bottom lies above the top.
    double getBandArea(double length) const;

    // --- Plan data and the materials list -----------------------------------------
    // The default material kind of coverings in the plan data, and the item
    // of their rows.
    static constexpr int kDefaultMaterialKind = 39;
    static constexpr int32_t kRowItem = 1;
    // The owner room's floor, else the owner wall's floor; null for none.
    basePlan* getBasePlanPtr() const override;
    // The band's material, the plan's default covering material when unset.
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t number) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    // One surface row of the band's material over its area along the
    // length, when the list has plan data, the material is found there and
    // the bottom does not lie above the top.
    void addMaterialRow(matList& list, double length) const;
    static void addMaterialRows(matList& list, const std::vector<Wallcovering>& coverings, double length);
    // The rows of the coverings along a wall side that bounds a room.
    static void addRoomSideRows(matList& list, const RoomWallSide& side, double length);
    // The owner room with the walls around it, then the owner wall.
    void collectLinkedObjects(std::vector<lobject*>& linked) const;

private:
    uint16_t mMaterialNumber = 0x8000;
    uint8_t mSideFlags = kSide1;
    double mTopHeight;
    double mBottomHeight;
    double mBaseElevation = 0.0;
    room* mOwnerRoom = nullptr;
    Wall* mOwnerWall = nullptr;
};
