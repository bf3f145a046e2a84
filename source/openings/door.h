#pragma once
// Doors.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "model/PendingObject.h"
#include "openings/opening.h"

class door : public PendingObject<door, "door", 9, 9, opening> {
public:
    explicit door(Document*) { setTopHeight(defaultTopHeight()); }

    lobject* clone() const override { return new door(*this); }
    // Doors take 3 nominal inches for unset casings and lintels.
    bool hasUnitTrimDefaults() const override { return true; }

    // --- The swing -------------------------------------------------------------
    // What of the swing a user may change: everything, only how far the
    // leaves open, or nothing (a door that slides or folds).
    static constexpr int32_t kSwingFree = 0;
    static constexpr int32_t kSwingAngleOnly = 1;
    static constexpr int32_t kSwingFixed = 2;
    int32_t getSwingType() const { return mSwingType; }
    void setSwingType(int32_t type) { mSwingType = type; }
    // The three things a swing edit may change.
    bool canSetSwingAngle() const { return mSwingType != kSwingFixed; }
    virtual bool canChangeHingeSide() const { return mSwingType == kSwingFree; }
    virtual bool canChangeSwingSide() const { return mSwingType == kSwingFree; }
    // How far the leaves stand open from the wall, in degrees (0 closed).
    double getSwingAngle() const { return mSwingAngle; }
    void setSwingAngle(double degrees) { mSwingAngle = degrees; }
    // The jamb a single leaf hangs on: 0 the one toward its wall's start, 1
    // the other.
    int16_t getHingeSide() const { return mHingeSide; }
    void setHingeSide(int16_t side) { mHingeSide = side != 0 ? 1 : 0; }
    // The side of the wall the leaves open to: 0 its left, 1 its right.
    int16_t getOpeningDirection() const { return mOpeningDirection; }
    void setOpeningDirection(int16_t direction) { mOpeningDirection = direction != 0 ? 1 : 0; }
    // One leaf hinged at one jamb, or two leaves hinged at both. A hinged
    // door with two leaves is of the double hinged kind, and one of that
    // kind given a single leaf is a plain hinged door again.
    int32_t getLeafCount() const { return mLeafCount; }
    void setLeafCount(int32_t count);
    // A door that swings to both sides of its wall.
    bool isTwoWay() const { return mTwoWay; }
    void setTwoWay(bool twoWay) { mTwoWay = twoWay; }
    // Door flags: 0x80 keeps the hinge side, unless 0x40 frees it again.
    static constexpr uint8_t kFlagHingeFixed = 0x80;
    static constexpr uint8_t kFlagHingeFree = 0x40;
    uint8_t getDoorFlags() const { return mDoorFlags; }
    void setDoorFlags(uint8_t flags) { mDoorFlags = flags; }
    bool hingeSideMayChange() const
    {
        return (mDoorFlags & kFlagHingeFixed) == 0 || (mDoorFlags & kFlagHingeFree) != 0;
    }
    // A copy of the door whose swing geometry a drag reads and changes
    // without touching the door.
    std::unique_ptr<door> makeSwingEditCopy() const { return std::make_unique<door>(*this); }
    // The points the leaves hang on, on the wall's reference line; none
    // without a wall.
    std::vector<Location2> getHingePoints() const;
    // One ray per leaf and swing side, from its hinge to the tip of the open
    // leaf (its length the leaf's width); a two-way door lists the rays on
    // its second side after those on its first. None without a wall.
    std::vector<pvector> getSwingRays() const;
    // Opens the leaf of swing ray `handle` along the ray: the swing angle
    // becomes the angle from the closed leaf to the ray (at most 180); a ray
    // on the other side of the wall turns the opening direction over when it
    // may change, and closes the door otherwise.
    void setSwingFromRay(int32_t handle, const pvector& ray);
    // Whether the point lies on an open leaf of a hinged door in a wall:
    // within half the tolerance of the leaf's line, between its hinge and
    // its tip (each leaf of a door with two).
    bool hitsSwing(const Location2& point, double tolerance) const;
    // The kind of door: 0 a doorway, 1 hinged, 2 hinged with two leaves, 3
    // sliding, 4 pocket, 5 bifold, 6 garage; -1 when its placing command
    // named none. Old files kept one default door of the kinds below 2 and
    // one of the others. Only hinged doors swing freely; a double hinged
    // door has two leaves. The kind is what the room outlines read as the
    // opening's door kind.
    static constexpr int32_t kKindDoorway = 0;
    static constexpr int32_t kKindHinged = 1;
    static constexpr int32_t kKindDoubleHinged = 2;
    static constexpr int32_t kKindSliding = 3;
    static constexpr int32_t kKindPocket = 4;
    static constexpr int32_t kKindBifold = 5;
    static constexpr int32_t kKindGarage = 6;
    int32_t getDoorKind() const { return getDoorKindInEffect(); }
    void setDoorKind(int32_t kind);
    // The kind a door placed with the command takes (335-339, 525, 20051,
    // 526); -1, reported, for any other command.
    static int32_t kindForCommand(int32_t command, bool inRailing);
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

    // --- A leaf taken from the library ----------------------------------------------
    // The door leaf the door carries from the library (null without one). A
    // door with one may be stored in the library as a door as well as a
    // doorway.
    const lobject* getLibraryDoor() const { return mLibraryDoor.get(); }
    void setLibraryDoor(std::shared_ptr<const lobject> leaf) { mLibraryDoor = std::move(leaf); }
    bool hasSecondLibraryKind() const { return mLibraryDoor != nullptr; }
    // A doorway is kept as the door; a door (kind 7) as its library door.
    std::unique_ptr<lobject> makeLibrarySymbol(int32_t kind) const override;

    // Brings its geometry up to date with its wall.
    void refreshGeometry() { ++mRefreshes; }
    int getRefreshes() const { return mRefreshes; }

    // --- Placed by a click in a wall (OpeningPlacing.cpp) ---------------------------
    // A door of the placing command (335-339, 20051, 525, 526) at the
    // position along the wall, on the side, as wide as the free width allows
    // up to the command's own width.
    door(Document* document, double position, double freeWidth, int16_t side, Wall* wall, int32_t command,
         const void* creationData, bool preview);
    // The command the door was placed with; 0 for one made otherwise.
    int32_t getPlacingCommand() const { return mPlacingCommand; }
    // The width a door of the command takes when the wall has room for it.
    static double ownWidthFor(int32_t command);
    // The side of the wall (0 or 1) whose room has the lower floor, by more
    // than a nominal inch; 4 when that is not so, or when either room is
    // missing or of type 0. updateThresholdSide finds it from the rooms.
    int16_t getThresholdSide() const { return mThresholdSide; }
    void updateThresholdSide();

    // --- Its wall reversed or mirrored (DoorWallReversal.cpp) -----------------------
    // Its wall now runs the other way: the leaf keeps its jamb and the side
    // it opens to, so both are named from the other end.
    void followWallReversal();
    // Its wall was mirrored: the leaf opens to the mirrored side.
    void followWallMirror();

    // --- Stream record (DoorRecord.cpp) ----------------------------------------------
    // The opening part, then the door's own: its kind (which brings back
    // whether it swings and a hinged door's leaves), hinge and swing side,
    // swing angle, two-way swing and threshold side; the leaf's and
    // hardware's settings this program does not keep are written at a new
    // door's values.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The leaf's and hardware's settings of the record that this program
    // stores but does not use yet: thickness, the flag bits it does not
    // keep itself, lite pattern, leaf style, materials, rails, lites, ray
    // mullions, garage sections, hardware styles and positions. A door read
    // from a file keeps those it read and writes them back; a new door has
    // none and writes a new door's values.
    struct StoredLeafSettings {
        uint8_t thickness = 0;
        uint32_t otherFlags = 0;
        uint8_t litePattern = 0;
        int16_t leafStyle = 0;
        int16_t leafMaterial = 0;
        int16_t handleMaterial = 0;
        uint8_t railWidth = 0;
        int16_t bottomRail = 0;
        uint32_t lites = 0;
        uint8_t rayMullions = 0;
        int16_t garageSections = 0;
        std::array<int16_t, 5> hardwareStyles{};
        std::array<int16_t, 4> hardwarePositions{};
        bool operator==(const StoredLeafSettings&) const = default;
    };
    const std::optional<StoredLeafSettings>& getStoredLeafSettings() const { return mStoredLeafSettings; }
    // The values this door writes when it has read none.
    StoredLeafSettings newDoorLeafSettings() const;

private:
    std::optional<StoredLeafSettings> mStoredLeafSettings;
    std::shared_ptr<const lobject> mLibraryDoor;
    int32_t mPlacingCommand = 0;
    int16_t mThresholdSide = 4;

    // The direction along the wall from hinge i toward the leaf's closed
    // tip, and the side the leaves open to as a unit vector.
    Vector2 closedDirection(size_t hinge) const;
    Vector2 openingNormal() const;

    double mSwingAngle = 90.0;
    int32_t mSwingType = kSwingFree;
    int16_t mHingeSide = 0;
    int16_t mOpeningDirection = 0;
    int32_t mLeafCount = 1;
    bool mTwoWay = false;
    uint8_t mDoorFlags = 0;
    double mSecondDepth = 0.0;
    int16_t mSecondSide = 0;
    int mRefreshes = 0;
};
