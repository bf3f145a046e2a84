#pragma once
// Rooms.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Location2.h"

#include "model/PendingObject.h"

class RoomWallSide;
class Wall;
class cabinet;
class WallVertex;
class plan;
class polyLineS2;

class room : public PendingObject<room, "room", 23> {
public:
    room();
    room(const room&) = delete;
    room& operator=(const room&) = delete;
    // Takes its wall-side links out of their walls' lists.
    ~room() override;

    // A room follows its walls: it is never copied, deleted, moved or
    // turned on its own.
    bool canCopy() const override { return false; }
    bool canDelete() const override { return false; }
    bool canMove() const override { return false; }
    bool canRotate() const override { return false; }
    bool isSolid() const override { return true; }
    // The id of the text that labels the room; -1 for none.
    int32_t getLabelId() const { return mLabelId; }
    void setLabelId(int32_t id) { mLabelId = id; }
    // The default name of the room's type ("Kitchen").
    const std::string& getTypeDefaultName() const { return mTypeDefaultName; }
    void setTypeDefaultName(const std::string& name) { mTypeDefaultName = name; }
    // Whether the room goes by its type's name, and its own name otherwise.
    bool usesDefaultName() const { return mUsesDefaultName; }
    void setUsesDefaultName(bool on) { mUsesDefaultName = on; }
    const std::string& getOwnName() const { return mOwnName; }
    void setOwnName(const std::string& name) { mOwnName = name; }
    // The room's own material of a part; 0x8000 when it has none.
    int16_t getMaterialNumber(int32_t part) const override
    {
        const auto found = mMaterials.find(part);
        return found != mMaterials.end() ? found->second : static_cast<int16_t>(0x8000);
    }
    void setMaterialNumber(int32_t part, int16_t number) override { mMaterials[part] = number; }
    // The group of the room's type; group 0 holds the outdoor types.
    int16_t getRoomTypeGroup() const { return mRoomTypeGroup; }
    void setRoomTypeGroup(int16_t group) { mRoomTypeGroup = group; }

    // The room's outline in the plan, corner by corner.
    const std::vector<Location2>& getOutline() const { return mOutline; }
    void setOutline(std::vector<Location2> corners) { mOutline = std::move(corners); }
    // The outline through the room's wall sides, each along the face of its
    // wall towards the room (the corners where the walls meet are the
    // outline builder's); a room that has an outline keeps it.
    void computeOutline();
    // The room's outline as closed polylines with heights at a height (in
    // model units), appended to outlines (the caller owns them): one outline
    // through the room's corners, running the positive way, none for a room
    // of fewer than three corners. The flags say what the outline is for;
    // every use gets the plain outline so far.
    void buildOutline(double height, std::vector<std::unique_ptr<polyLineS2>>& outlines, uint16_t flags) const;
    // Rooms so marked are passed over when sun shadows are cut by rooms.
    bool isSkipped() const { return mSkipped; }
    void setSkipped(bool on) { mSkipped = on; }
    // The room's slot in its floor's rooms; -1 while it has none.
    int32_t getSequence() const { return mSequence; }
    void setSequence(int32_t slot) { mSequence = slot; }
    bool contains(const Location2& point) const;
    // The heights of the room's floor and ceiling; a room may have neither.
    bool hasFloorAndCeiling() const { return mHasHeights; }
    double getFloorHeight() const { return mFloorHeight; }
    double getCeilingHeight() const { return mCeilingHeight; }
    void setFloorAndCeiling(double floor, double ceiling)
    {
        mFloorHeight = floor;
        mCeilingHeight = ceiling;
        mHasHeights = true;
    }

    // The room's kind bits (1 and 2: rooms without a floor of their own,
    // 4 and 16: rooms open below) and its floor kind (2: the floor is the
    // ceiling of the floor below).
    uint32_t getKindBits() const { return mKindBits; }
    // The room's second flag byte: a cross section started inside an
    // outdoor room (type 4) with any of it set stays a cross section.
    uint8_t getFlagByte2() const { return mFlagByte2; }
    void setFlagByte2(uint8_t flags) { mFlagByte2 = flags; }
    // The room's parameter flags: bits 0x321 tell how it stands on the
    // foundation below, 0x300 that its floor is a slab.
    uint32_t getRoomFlags() const { return mRoomFlags; }
    void setRoomFlags(uint32_t flags) { mRoomFlags = flags; }
    void setKindBits(uint32_t bits) { mKindBits = bits; }
    int16_t getFloorKind() const { return mFloorKind; }
    void setFloorKind(int16_t kind) { mFloorKind = kind; }
    // Whether the room is filled in the plan, and its room type (0 for
    // none); only filled rooms of a type paint their fill.
    bool hasFill() const { return mHasFill; }
    void setFill(bool on) { mHasFill = on; }
    int16_t getRoomType() const { return mRoomType; }
    void setRoomType(int16_t type) { mRoomType = type; }
    // Paints the room's fill and its label; the floor paints every fill
    // before its walls.
    virtual void drawFill(drawingContext&) {}
    // The depth of the structure under the room's floor (integer units), and
    // whether the room's floor has that structure at a point (its floor
    // structure query); rooms without a floor of their own have none.
    int32_t getFloorStructureDepth() const { return mFloorStructureDepth; }
    void setFloorStructureDepth(int32_t depth) { mFloorStructureDepth = depth; }
    bool hasFloorStructureAt(const Location2& point) const
    {
        return mHasFloorStructure && contains(point);
    }
    void setHasFloorStructure(bool on) { mHasFloorStructure = on; }

    // The first room of the plan whose outline holds the point; null for none.
    static room* findAt(plan& floor, const Location2& point);

    // A room stays valid until its walls change under it; lookups along
    // walls pass over invalid rooms.
    bool isValid() const { return mValid; }
    void invalidate() { mValid = false; }
    // Super rooms (types 200 and 201) gather other rooms; wall lookups pass
    // over them.
    bool isSuperRoom() const { return mRoomType == 200 || mRoomType == 201; }
    // The room's links to the wall sides around it, in outline order.
    const std::vector<std::unique_ptr<RoomWallSide>>& getWallSides() const { return mWallSides; }
    // Appends a link to the stretch of a wall side between two of its points.
    RoomWallSide& addWallSide(Wall* wall, int16_t side, WallVertex* start, WallVertex* end);
    // Files every link in its wall's list (stopping at a refused one, which
    // leaves the room invalid); answers whether all were filed.
    bool linkWallSides();
    void unlinkWallSides();

    // The cabinets standing in the room; not owned.
    std::vector<cabinet*>& getCabinets() { return mCabinets; }
    // Each cabinet of the room that stands free on a side takes a wall of the
    // room it stands against there as its near wall (straight, visible walls
    // that are neither beams nor railings): backs always, right and left
    // sides of cabinets that have no library symbol or whose symbol asks for
    // it. The cabinet must stand within half a unit of the wall's face (1 in
    // metric documents) and at least half of it along the face.
    void attachCabinetsToWalls();

    // --- What the materials list reads ------------------------------------------
    // The material of the room's walls; -32768 when it has none of its own.
    int16_t getWallMaterial() const { return mWallMaterial; }
    void setWallMaterial(int16_t number) { mWallMaterial = number; }
    // The room's stored area (counted area units, tenths of them in metric
    // units), kept from its outline while the area flag is set.
    bool hasAreaFlag() const { return mAreaFlag; }
    void setAreaFlag(bool on) { mAreaFlag = on; }
    double getStoredArea() const { return mStoredArea; }
    void refreshArea();
    // The room as its walls bound it when its railings are left out: null
    // when the room itself is that room (it has no railing, or fewer than
    // three other wall sides); else a new room of the other wall sides,
    // which the caller owns.
    std::unique_ptr<room> outlineWithoutRailings() const;
    // Adds the rows of the surfaces of the room's walls.
    void addMaterialListItems(matList& list) override;

private:
    int16_t mWallMaterial = static_cast<int16_t>(-32768);
    bool mAreaFlag = false;
    double mStoredArea = 0.0;
    uint32_t mKindBits = 0;
    uint32_t mRoomFlags = 0;
    uint8_t mFlagByte2 = 0;
    int16_t mFloorKind = 0;
    int32_t mLabelId = -1;
    std::string mTypeDefaultName;
    bool mUsesDefaultName = true;
    std::string mOwnName;
    std::vector<Location2> mOutline;
    double mFloorHeight = 0.0;
    double mCeilingHeight = 0.0;
    bool mHasHeights = false;
    bool mSkipped = false;
    std::map<int32_t, int16_t> mMaterials;
    int16_t mRoomTypeGroup = 1;
    bool mHasFill = false;
    int16_t mRoomType = 0;
    bool mValid = true;
    std::vector<std::unique_ptr<RoomWallSide>> mWallSides;
    std::vector<cabinet*> mCabinets;
    int32_t mSequence = -1;
    int32_t mFloorStructureDepth = 0;
    bool mHasFloorStructure = false;
};

// The heights of a room's floor and ceiling on its floor plan, measured from
// the plan's own elevation, or with the base from where that elevation is
// measured (ceiling mode above 0). A room without heights (or none) has its
// floor at the plan's level and its ceiling at the plan's ceiling. Without a
// plan the answer is 0, reported as an internal error.
double getRoomFloorHeight(const room* r, const plan* floor, bool withBase);
double getRoomCeilingHeight(const room* r, const plan* floor, int32_t mode);
