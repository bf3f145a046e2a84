#pragma once
// Doors.
#include "model/PendingObject.h"
#include "openings/opening.h"

class door : public PendingObject<door, "door", 9, 9, opening> {
public:
    explicit door(Document*) {}

    // Whether the hinges and the swing can change sides.
    virtual bool canChangeHingeSide() const { return false; }
    virtual bool canChangeSwingSide() const { return false; }
    double getSwingAngle() const { return mSwingAngle; }
    void setSwingAngle(double degrees) { mSwingAngle = degrees; }
    // The kind of door; old files kept one default door of the kinds below
    // 2 and one of the others.
    int32_t getDoorKind() const { return mDoorKind; }
    void setDoorKind(int32_t kind) { mDoorKind = kind; }
    // How far a door of two swings reaches beyond the wall on its second
    // side, and that side (as the opening's own side).
    double getSecondDepth() const { return mSecondDepth; }
    void setSecondDepth(double depth) { mSecondDepth = depth; }
    int16_t getSecondSide() const { return mSecondSide; }
    void setSecondSide(int16_t side) { mSecondSide = side; }
    // The door's material part that colours 3D faces of a kind: its trim
    // faces (40 inside, 85 outside) take the interior and exterior trim, its
    // leaf faces (42) the door itself; -1 for other kinds.
    virtual int32_t getFacePartOfKind(int32_t faceKind) const
    {
        switch (faceKind) {
        case 40:
            return kPartInteriorTrim;
        case 42:
            return kPartLeaf;
        case 85:
            return kPartExteriorTrim;
        default:
            return -1;
        }
    }
    // The door's material parts.
    static constexpr int32_t kPartLeaf = 0;
    static constexpr int32_t kPartGlass = 1;
    static constexpr int32_t kPartInteriorTrim = 3;
    static constexpr int32_t kPartExteriorTrim = 4;

    // Brings its geometry up to date with its wall.
    void refreshGeometry() { ++mRefreshes; }
    int getRefreshes() const { return mRefreshes; }

private:
    double mSwingAngle = 90.0;
    int32_t mDoorKind = 0;
    double mSecondDepth = 0.0;
    int16_t mSecondSide = 0;
    int mRefreshes = 0;
};
