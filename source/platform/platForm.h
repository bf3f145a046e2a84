#pragma once
// Floor and ceiling platforms and decks.
#include <cstdint>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

class plan;

class platForm : public PendingObject<platForm, "platForm", 52, 52, polyLineS> {
public:
    // The first floor platform of the plan whose outline holds the point;
    // null for none.
    static platForm* findFloorAt(plan& floor, const Location2& point);

    // The elevation of the platform's top (model units) and the depth of
    // its structure below it (integer units).
    double getElevation() const { return mElevation; }
    void setElevation(double elevation) { mElevation = elevation; }
    int16_t getStructureDepth() const { return mStructureDepth; }
    void setStructureDepth(int16_t depth) { mStructureDepth = depth; }
    // A ceiling platform covers the rooms below it; the others are floors
    // and decks that objects stand on.
    bool isCeiling() const { return mCeiling; }
    void setCeiling(bool ceiling) { mCeiling = ceiling; }
    // The first closed platform of the plan whose outline holds the point:
    // a ceiling platform above the point, else a floor platform or deck
    // under it; null for none.
    static platForm* findPlatformAt(plan& floor, const Location2& point, bool above);

    // --- What the materials list reads ------------------------------------------
    // Kind 2: the floor of a room.
    static constexpr int16_t kRoomFloorKind = 2;
    // Either of the first two flags leaves the platform out of the materials
    // list; 0x04 and 0x10 make a room's platform count as another floor.
    static constexpr uint16_t kExcludedFromList = 0x03;
    static constexpr uint16_t kNotRoomFloor = 0x04 | 0x10;
    int16_t getKind() const { return mKind; }
    void setKind(int16_t kind) { mKind = kind; }
    uint16_t getPlatformFlags() const { return mPlatformFlags; }
    void setPlatformFlags(uint16_t flags) { mPlatformFlags = flags; }
    // The platform's surface material (a plan default material number) and
    // its thickness value that the surface row counts by.
    int16_t getSurfaceMaterial() const { return mSurfaceMaterial; }
    void setSurfaceMaterial(int16_t number) { mSurfaceMaterial = number; }
    double getMaterialThickness() const { return mMaterialThickness; }
    void setMaterialThickness(double value) { mMaterialThickness = value; }
    // The thickness of its boards, in integer length steps.
    int16_t getBoardThickness() const { return mBoardThickness; }
    void setBoardThickness(int16_t steps) { mBoardThickness = steps; }
    // Its framing material (7 solid concrete).
    int16_t getFramingMaterial() const { return mFramingMaterial; }
    void setFramingMaterial(int16_t material) { mFramingMaterial = material; }
    // The index of its room among the rooms of its floor; -1 for none.
    int32_t getRoomIndex() const { return mRoomIndex; }
    void setRoomIndex(int32_t index) { mRoomIndex = index; }

private:
    int16_t mKind = 0;
    uint16_t mPlatformFlags = 0;
    int16_t mSurfaceMaterial = 0;
    double mMaterialThickness = 0.0;
    int16_t mBoardThickness = 0;
    int16_t mFramingMaterial = 0;
    int32_t mRoomIndex = -1;
    double mElevation = 0.0;
    int16_t mStructureDepth = 0;
    bool mCeiling = false;
};
