#pragma once
// Rooms.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Location2.h"

#include "document/SparsePtrArray.h"
#include "model/SmartID.h"
#include "model/fillStyle.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "wall/Wallcovering.h"

class RoomWallSide;
class Wall;
class cabinet;
class WallVertex;
class plan;
class polyLineS2;
class roomParam;
class basePlan;

// Room types with a meaning of their own.
namespace RoomType {
constexpr int32_t kExterior = 0;
constexpr int32_t kUnknown = 1;
constexpr int32_t kDeck = 4;
constexpr int32_t kOpenBelow = 7;
constexpr int32_t kAttic = 28;
constexpr int32_t kLastNamed = 33;
constexpr int32_t kCeilingGroup = 200;
constexpr int32_t kFloorGroup = 201;
constexpr int32_t kUnspecified = 255;
} // namespace RoomType

class room : public lobject, public ManagedObject, public FillInterface {
public:
    room();
    // A copy: wall sides, values, parameters, outline corners and coverings;
    // no label, no cabinets, no slot in a plan list of its own.
    room(const room& other);
    room& operator=(const room&) = delete;
    // Leaves its plan's room array, takes its wall-side links out of their
    // walls' lists.
    ~room() override;

    VISITABLE_AS(room, lobject)
    int16_t which() const override { return 23; }
    int16_t getRecordType() const override { return 23; }
    lobject* clone() const override { return new room(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // A room of two wall sides on straight walls is not stored.
    bool isWrittenAsRecord() const override;
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* plan) override;
    basePlan* getBasePlanPtr() const override;
    plan* getFloorPlanPtr() const { return mPlan; }
    int32_t getTypeNameStringId() const override { return mRoomType == RoomType::kExterior ? 6225 : 6023; }
    int32_t getTypeNameStringId2() const override { return 6023; }
    const fillStyle& getFill() const override { return mFill; }
    void setFill(const fillStyle& fill) override { mFill = fill; }

    // --- The rebuild's fields ------------------------------------------------------
    double getSignedArea() const { return mSignedArea; }
    void setSignedArea(double area) { mSignedArea = area; }
    double getInteriorArea() const { return mInteriorArea; }
    void setInteriorArea(double area) { mInteriorArea = area; }
    const Location2& getLabelPoint() const { return mLabelPoint; }
    void setLabelPoint(const Location2& point) { mLabelPoint = point; }
    int16_t getArcAreaCorrected() const { return mArcAreaCorrected; }
    int16_t getRoofGroup() const { return mRoofGroup; }
    void setRoofGroup(int16_t group) { mRoofGroup = group; }
    bool isInheritPending() const { return mInheritPending != 0; }
    void setInheritPending(bool on) { mInheritPending = on ? 1 : 0; }
    void setValid(bool on) { mValid = on; }
    uint8_t getDeckLevelFlag() const { return mDeckLevelFlag; }
    uint8_t getRailingBound() const { return mRailingBound; }
    int32_t getLivingArea() const { return mLivingArea; }
    const int32_t* getRoundedDimensions() const { return mRoundedDimensions; }
    const double* getDimensions() const { return mDimensions; }
    int32_t getReservedValue() const { return mReservedValue; }
    std::vector<room*>& getPredecessors() { return mPredecessors; }
    // The room's parameters; null only while a damaged record was read.
    roomParam* getRoomPar() const { return mRoomPar.get(); }
    void setRoomPar(std::unique_ptr<roomParam> par);
    // The label reference.
    SmartID& getLabelRef() { return mRoomTextPtr; }
    std::vector<Wallcovering>& getWallCoverings() { return mWallCoverings; }
    bool getLegacyFlag() const { return mLegacyFlag; }
    // The room's name ("" for none) and whether its type's name stands for it.
    const std::string& getName() const { return mOwnName; }
    void setName(const std::string& name);
    void setUseDefaultName(bool on);
    // The type's name in capitals, or the room's own name.
    std::string getLabelText() const;
    // The type's name ("Kitchen"); "Unspecified" for 255, "" for others.
    std::string getTypeName() const;
    static std::string getRoomTypeName(int32_t type);
    // Every number that names no type of its own becomes 1 ("Unknown").
    static int32_t normalizeRoomType(int32_t type);
    // Stores the type: 255, 200, 201 as they are; above 33 reported and 1.
    void setRoomTypeChecked(int32_t type);
    // The type group of the room's type (11 for super rooms); 255 is group 6,
    // or 0 for the materials list when the room suppresses its roof.
    int16_t getRoomTypeGroup(bool forMaterials) const;

    // The room's plain outline polygon, made from its wall sides on demand.
    const std::vector<Location2>& getPlainOutline();

    // Wall sides: moved in (each pointing at this room), taken from another
    // room, reversed.
    void setWallSides(std::vector<std::unique_ptr<RoomWallSide>> sides);
    void takeWallSides(room& other);
    void reverseWallSides();
    // Files every side in its wall's list; false (and unlinked) when another
    // room of the same class holds one of the spans, whose wall's rooms then
    // go stale unless keepOthers.
    bool linkToWalls(bool keepOthers);
    // Takes every side out of its wall's list and drops the sides.
    void unlinkFromWalls();
    // Marks the room stale: its plan's rooms are owed a rebuild.
    void markStale();
    // The loop's signed area, label point, dimensions and interior area.
    void computeGeometry();
    void computeOutlineArea(bool moveLabelPoint);
    void computeDimensions();
    // The mean of the loop's points (curved sides count their midpoint too).
    Location2 computeCentroid() const;
    // This stale room continues as a newly traced one: it takes the new
    // room's sides, areas, label point and outline, and is valid again.
    void continueFrom(room& traced);
    // Moves the loop's boundary onto the walls' faces (once).
    void applyAreaCorrection();
    // Takes parameters (and type 7 or 28) from the first typed room of the
    // array whose outline holds this room's label point.
    void inheritFromContainingRoom(SparsePtrArray<room*>& rooms);
    // Whether the room's outline (corners from its wall sides) is current.
    bool hasTracedOutline() const { return mHasTracedOutline; }
    void dropTracedOutline() { mHasTracedOutline = false; }
    bool isDetached() const;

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
    // The group of the room's type; group 0 holds the outdoor types. A group
    // set here stands for the type's group.
    int16_t getRoomTypeGroup() const { return mRoomTypeGroup >= 0 ? mRoomTypeGroup : getRoomTypeGroup(false); }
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
    int16_t getRoomType() const { return static_cast<int16_t>(mRoomType); }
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

    // The room around the point, found from the walls; null for none.
    static room* findAt(plan& floor, const Location2& point);

    // A room stays valid until its walls change under it; lookups along
    // walls pass over invalid rooms.
    bool isValid() const { return mValid; }
    void invalidate() { markStale(); }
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
    plan* mPlan = nullptr;
    double mSignedArea = 0.0;
    double mInteriorArea = 0.0;
    Location2 mLabelPoint;
    int32_t mReservedValue = 0;
    int16_t mArcAreaCorrected = 0;
    int16_t mRoofGroup = 0;
    uint8_t mInheritPending = 1;
    uint8_t mReservedFlags[2] = {0, 0};
    uint8_t mDeckLevelFlag = 0;
    uint8_t mRailingBound = 0;
    std::unique_ptr<roomParam> mRoomPar;
    int32_t mLivingArea = 0;
    int32_t mRoundedDimensions[2] = {0, 0};
    double mDimensions[2] = {0.0, 0.0};
    std::vector<room*> mPredecessors;
    SmartID mRoomTextPtr;
    bool mLegacyFlag = false;
    fillStyle mFill;
    std::vector<Wallcovering> mWallCoverings;
    bool mHasTracedOutline = false;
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
    int16_t mRoomTypeGroup = -1;
    bool mHasFill = false;
    int32_t mRoomType = RoomType::kUnspecified;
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
