#pragma once
// Rooms.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/HeapOptional.h"
#include "foundation/Location2.h"

#include "document/SparsePtrArray.h"
#include "model/SmartID.h"
#include "model/fillStyle.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "rooms/RoomMoldingObject.h"
#include "rooms/RoomSurfaceObjects.h"
#include "text/ScheduleRef.h"
#include "wall/Wallcovering.h"

class RoomWallSide;
struct RoomHeightKey;
class Wall;
class cabinet;
class WallVertex;
class plan;
class polyLine;
class polyLineS2;
class polyLineS;
class LayerOwner;
class textObj;
class drawingContext;
class edit;
class TovelView;
class FindInfo;
class FindInfoResult;
class BoundingBox;
class roomParam;
class platForm;
class plan3D;
struct SurfacePiece;
class basePlan;
class genPlanInfo;
class moldingObject;
class GenProp;
class GenPropList;
struct EnvelopeTally;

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

// The built-in layers of the texts a room shows under its label.
namespace RoomTextLayer {
constexpr int32_t kStandardArea = -13;
constexpr int32_t kInteriorArea = -29;
constexpr int32_t kDimensions = -14;
} // namespace RoomTextLayer

class room : public lobject, public ManagedObject, public FillInterface, public FloorSurfaceObjectOwner {
public:
    room();
    // A copy: wall sides, values, parameters, outline corners and coverings;
    // no label, no cabinets, no slot in a plan list of its own.
    room(const room& other);
    room& operator=(const room&) = delete;
    // Leaves its plan's room array, takes its wall-side links out of their
    // walls' lists.
    ~room() override;
    // Rooms are kept in blocks of their own (room.cpp): a trace of a floor
    // makes thousands of them one after another and a rebuild drops them
    // again, and rooms made together then lie together in memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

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
    // Set on a deck that the deck framing has framed: its planks and joists
    // stand for its floor, which lists no floor layers.
    uint8_t getDeckLevelFlag() const { return mDeckLevelFlag; }
    void setDeckLevelFlag(uint8_t flag) { mDeckLevelFlag = flag; }
    uint8_t getRailingBound() const { return mRailingBound; }
    int32_t getLivingArea() const { return mLivingArea; }
    const int32_t* getRoundedDimensions() const { return mRoundedDimensions; }
    const double* getDimensions() const { return mDimensions; }
    int32_t getReservedValue() const { return mReservedValue; }
    std::vector<room*>& getPredecessors() { return mPredecessors; }
    // The room's parameters; null only while a damaged record was read.
    roomParam* getRoomPar() const { return mRoomPar.get(); }
    void setRoomPar(std::unique_ptr<roomParam> par);
    // The ceiling height (height units) kept while the roof build raises the
    // room's ceiling to its neighbours', and whether it is raised now.
    int32_t getSavedCeilingHeight() const { return mSavedCeilingHeight; }
    void setSavedCeilingHeight(int32_t height) { mSavedCeilingHeight = height; }
    bool isCeilingRaised() const { return mCeilingRaised != 0; }
    void setCeilingRaised(bool raised) { mCeilingRaised = raised ? 1 : 0; }
    // The label reference.
    SmartID& getLabelRef() { return mRoomTextPtr; }
    std::vector<Wallcovering>& getWallCoverings() { return mWallCoverings; }
    const std::vector<Wallcovering>& getWallCoverings() const { return mWallCoverings; }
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
    // Marks the room stale: its plan's rooms are owed a rebuild. A framed
    // deck's framing goes first.
    void markStale();
    // A framed deck that changes asks its document to frame the decks again.
    using lobject::update;
    void update() override;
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
    // The room's own material of a part (0..9, kept in its parameters:
    // wall covering, floor covering, ceiling covering, molding material,
    // three floor underlayments, subfloor, two ceiling underlayments);
    // 0x8000 when it has none. Other parts are not kept.
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t number) override;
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
    // Asks for the fields a pass over every room of a floor reads first
    // (its class, slot, type, wall sides, plan) to be fetched ahead of their
    // use.
    void prefetchForPass() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&mSequence);
        __builtin_prefetch(&mRoomType);
        __builtin_prefetch(&mPlan);
    }
    bool contains(const Location2& point) const;
    // The room's own floor and ceiling heights in model units above its
    // floor's base (its parameter record's; the floor's default ceiling and a
    // floor at the base where it has none), and whether it has either.
    bool hasFloorAndCeiling() const;
    double getFloorHeight() const;
    double getCeilingHeight() const;
    void setFloorAndCeiling(double floor, double ceiling);

    // The room's kind bits (1 and 2: rooms without a floor of their own,
    // 4 and 16: rooms open below) and its floor kind (2: the floor is the
    // ceiling of the floor below).
    uint32_t getKindBits() const { return mKindBits; }
    // The room's second flag byte: a cross section started inside an
    // outdoor room (type 4) with any of it set stays a cross section.
    uint8_t getFlagByte2() const { return mFlagByte2; }
    void setFlagByte2(uint8_t flags) { mFlagByte2 = flags; }
    // The flag word of the room's parameter record, the one the platforms,
    // the room heights and the file read: bits 0x321 tell how the room stands
    // on the foundation below, 0x300 that its floor is a slab. A room without
    // a record reads 0; setting flags on it gives it an unset record first.
    uint32_t getRoomFlags() const;
    void setRoomFlags(uint32_t flags);
    void setKindBits(uint32_t bits) { mKindBits = bits; }
    int16_t getFloorKind() const { return mFloorKind; }
    void setFloorKind(int16_t kind) { mFloorKind = kind; }
    // Whether the room is filled in the plan, and its room type (0 for
    // none); only filled rooms of a type paint their fill.
    bool hasFill() const { return mHasFill; }
    void setFill(bool on) { mHasFill = on; }
    int16_t getRoomType() const { return static_cast<int16_t>(mRoomType); }
    // The room-finish schedule that lists the room, and its number there;
    // not stored.
    ScheduleRef& getLabelRecord() override { return mScheduleRef; }
    bool hasLabelRecord() const override { return true; }
    void setRoomType(int16_t type) { mRoomType = type; }
    // Paints the room's fill and its label; the floor paints every fill
    // before its walls.
    virtual void drawFill(drawingContext& context);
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
    // The room this one makes with its neighbours when the walls marked
    // inside a temporary slab platform are walked through: a new room of
    // the floor with this room's heights and flags, untyped and linked to
    // no wall, owned by the caller. Null when no wall of this room is
    // marked, or the walk finds no room.
    std::unique_ptr<room> mergeAcrossFlaggedWalls() const;

    // --- Decks (source/platform/DeckFraming.cpp) ---
    // A deck (type 4) of a floor above the foundation that stands over
    // nothing typed or over a deck of the floor below: its framing is made
    // by the deck framing.
    bool isFramedDeck() const;
    // What the floor below holds a foot inside the middle of the room's
    // sides longer than 16 in, the first typed room found deciding: 0
    // nothing typed, 1 a deck, 4 a room of another type (also for a room
    // outside a floor plan or without sides).
    int16_t classifyFloorBelow() const;
    // A framed deck is framed at a point inside it (none: nothing happens).
    void autoFrameDeck();
    // Frames the deck around the point.
    void frameDeckAt(const Location2& point);
    // Frames the room's ceiling through a temporary top-storey ceiling
    // platform of its outline whose edges the framing pulls back; the
    // floor number the members went to, or -1 (source/rooms/RoomCeilingFraming.cpp).
    int32_t frameCeiling();
    // Deletes the automatic framing of the deck whose floor platform lies
    // at the point, on the floor below (and on floor 1 its own floor), and
    // clears the deck-framed marks of the deck rooms over that platform.
    void removeDeckFraming(const Location2& point);
    // The deck framing's mark on a deck it has framed.
    bool isDeckFramed() const { return mDeckLevelFlag != 0; }
    void setDeckFramed(bool on) { mDeckLevelFlag = on ? 1 : 0; }

    // A room stays valid until its walls change under it; lookups along
    // walls pass over invalid rooms.
    bool isValid() const { return mValid; }
    // Whether a floor's list of the rooms along walls whose room links
    // changed holds the room: a rebuild asks it of every room, and most are
    // in none.
    bool isInLinkChangeList() const { return mLinkChangeLists != 0; }
    void countLinkChangeList(int32_t change) const { mLinkChangeLists += change; }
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
    // Adds the room's rows: wallboard sheets for its walls (and a garage's
    // shared walls), trim by running length, and its ceiling and floor
    // layers by area.
    void addMaterialListItems(matList& list) override;
    // The envelope of the building this room sees across its walls, inside
    // the area when one is given (null: everywhere), and the area rows the
    // list gets of it for each compass direction.
    void tallyEnvelope(EnvelopeTally& tally, const polyLineS* area) const;
    void addEnvelopeItems(matList& list) const;
    // The materials (defaults applied) of the floor layers (0 covering, 1-3
    // underlayments, 4 subfloor) and ceiling layers (0 covering, 1-2
    // underlayments); -32768 without a plan.
    int16_t getFloorMaterialNumber(int32_t index) const;
    int16_t getCeilingMaterialNumber(int32_t index) const;

    // --- Outlines, containment, texts and drawing ---------------------------------
    // The room's outline pieces at a height (integer units, absolute) for a
    // caller's flags (0x1 recesses at doors, 0x2 open edges adjusted, 0x4
    // openings cut as at floor level, 0x40 molding mode, 0x80 grown by 7.5,
    // 0x100 room outline polylines, 0x400 no free-wall-end pass): the
    // largest piece first, each running with the room on the right of its
    // edges. Walls on layers the filter does not display count as open sides.
    // Empty for a room without wall sides or with a side without a wall.
    void buildOutline(int32_t height, std::vector<std::unique_ptr<polyLineS>>& outlines, uint16_t flags,
                      const LayerOwner* layerFilter, uint8_t noRecess) const;
    // The pieces buildOutline hands out copies of, in the order it meets
    // them (before the largest is put first), for a caller that only
    // measures them and need not copy every edge. Given copies, each piece
    // is copied there as it is finished instead (buildOutline's own way).
    void buildOutlinePieces(int32_t height, std::vector<std::shared_ptr<polyLineS>>& pieces, uint16_t flags,
                            const LayerOwner* layerFilter, uint8_t noRecess,
                            std::vector<std::unique_ptr<polyLineS>>* copies = nullptr) const;
    // A new closed polyline (owned by the caller) with one edge along each
    // wall side of the room, in the sides' order, collinear neighbours
    // joined and edges under 3 inches dropped, running with the room on its
    // right (so of positive area round a room); null for a room with fewer
    // than three usable sides.
    polyLineS* makeOutlinePolygon() const;
    // Whether the point lies in the room, from the wall nearest to it: the
    // point faces one of the room's stretches of that wall. box (left, top,
    // right, bottom; top the larger y) is the room's wall-side box, taken when
    // null; allowance also takes points inside a wall's thickness and skips
    // the box.
    bool containsPoint(const Location2& point, const double* box, int16_t includeInvisible, uint8_t allowance) const;
    // The box round the room's wall-side points: left, top, right, bottom.
    void getWallSideBounds(double box[4]) const;
    // Fills the room's cabinets with the plan's cabinets standing in it.
    void collectCabinets(const double* box, int32_t options, int16_t includeInvisible);
    // Where a cabinet stands as rooms count it: a library cabinet's
    // position, else the far end of its depth line.
    static Location2 cabinetPlace(const cabinet& cab);
    // The openings along the room's stretches of wall, and (not for type 0)
    // the plan's objects standing in the room.
    void collectOpeningsAndObjects(const double* box, std::vector<lobject*>& out) const;
    // The slots of the rooms joined to this one through invisible walls and
    // railings (this room first), at most 39.
    void collectOpenlyConnectedRooms(std::vector<int32_t>& outSequences, const LayerOwner* layerFilter) const;
    // Where the room's text goes: its label point, kept inside the room.
    Location2 getTextPoint() const;
    // A new label text for the room (the caller owns it).
    std::unique_ptr<textObj> makeRoomText(const std::string& text) const;

    // Area numbers in display units, and their texts ("100 sq ft").
    double getStandardAreaNumber();
    double getInteriorAreaNumber();
    std::string getStandardAreaText();
    std::string getInteriorAreaText();
    // Type 0: the footprint less the rooms inside it that are not living
    // area (garages, decks, outdoor rooms), stored in livingArea.
    void computeLivingArea();
    // The type's name while the room goes by it, else its own name.
    std::string getLabelName() const;
    // "length x width" in the plan's length format.
    std::string getDimensionsText() const;
    // The room's label text, resolved in its document; null for none.
    textObj* getRoomText() const;
    // Links a label (null: none); the previous label leaves the document.
    // With addToPlan the text goes into the plan's objects.
    void setRoomText(textObj* text, bool addToPlan);
    // Deletes the room's label from its plan's objects, when it has one
    // there; the room then names no label.
    void deleteRoomText();
    int32_t getRoomTextId() const;
    void setRoomTextId(int32_t id);
    // Widens [low, high] by the label's extent, and by room for the area
    // text under it while the area or dimension layers show.
    void widenLabelRange(const drawingContext& context, double range[2]) const;

    // Confines drawing to the room's outline (grown by 7.5) within the
    // context's visible rectangle; with restore, puts the context back.
    // Answers 1 when a region was selected.
    int16_t setClipRegion(drawingContext& context, int16_t restore);
    // The point the room's label hangs on; null when neither the label point
    // nor the label's position picks this room.
    const Location2* getLabelAnchor() const;

    // The outlines the room is shown, selected and hit by, kept until the
    // room or anything it is built from changes (type 0: a band of the
    // offset's width along the outline, rebuilt for another offset).
    void getDisplayOutlines(std::vector<std::shared_ptr<polyLineS>>& out, double offset);
    void dropDisplayOutlines();
    void drawObject(drawingContext& context) override;
    void drawSelected(drawingContext& context, edit& controller) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void findHit(FindInfo& info, FindInfoResult& result) override;
    void drawLabel(drawingContext& context) override;
    // The room's extent at mid height, walls on layers the filter hides
    // counting as open sides; its floor to its ceiling.
    void addToBoundsIn(const LayerOwner* layerFilter, BoundingBox& box) const;
    // Gives the room its label when it has a type or a name and none yet,
    // and keeps the label's text its name.
    void refreshLabel();

private:
    // What the display outlines were built from: when it changes, they go.
    uint64_t displaySignature() const;
    std::vector<std::shared_ptr<polyLineS>> mDisplayOutlines;
    double mDisplayOffset = 1.7976931348623157e308;
    uint64_t mDisplaySignature = 0;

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
    // What a rebuild asks of every room of the floor, beside the areas
    // above: kept together, so that a pass over a large floor's rooms reads
    // few lines of memory for each.
    bool mHasTracedOutline = false;
    bool mValid = true;
    ScheduleRef mScheduleRef;
    int32_t mRoomType = RoomType::kUnspecified;
    int32_t mSequence = -1;
    // How many floors' lists of rooms along changed walls hold the room.
    mutable int32_t mLinkChangeLists = 0;
    std::vector<room*> mPredecessors;
    std::unique_ptr<roomParam> mRoomPar;
    int32_t mSavedCeilingHeight = 0;
    uint8_t mCeilingRaised = 0;
    FloorSurfaceObject mFloorSurface{this};
    CeilingSurfaceObject mCeilingSurface{this};
    RoomMoldingObject mMoldings{this};
    int32_t mLivingArea = 0;
    int32_t mRoundedDimensions[2] = {0, 0};
    double mDimensions[2] = {0.0, 0.0};
    SmartID mRoomTextPtr;
    bool mLegacyFlag = false;
    fillStyle mFill;
    std::vector<Wallcovering> mWallCoverings;
    int16_t mWallMaterial = static_cast<int16_t>(-32768);
    bool mAreaFlag = false;
    double mStoredArea = 0.0;
    uint32_t mKindBits = 0;
    uint8_t mFlagByte2 = 0;
    int16_t mFloorKind = 0;
    int32_t mLabelId = -1;
    std::string mTypeDefaultName;
    bool mUsesDefaultName = true;
    std::string mOwnName;
    std::vector<Location2> mOutline;
    bool mSkipped = false;
    int16_t mRoomTypeGroup = -1;
    bool mHasFill = false;
    std::vector<std::unique_ptr<RoomWallSide>> mWallSides;
    std::vector<cabinet*> mCabinets;
    int32_t mFloorStructureDepth = 0;
    bool mHasFloorStructure = false;

public:
    // --- Rooms across floors (source/rooms/RoomAllFloors*.cpp) -----------------------
    // The room's height key for the tracing flags (0x10 floor mode, 0x20
    // ceiling mode, 0x40 no structure, 0x80 alternative floor height);
    // extra gets the roof group where the mode asks for it, flagBits the
    // kind bits of a floor key.
    RoomHeightKey getHeightKey(int32_t flags, int16_t& extra, int32_t& flagBits) const;
    void setRoundedDimension(int index, int32_t value) { mRoundedDimensions[index == 0 ? 0 : 1] = value; }
    // The room on the floor above (direction 1) or below (any other) at the
    // point (else at the label point) that holds that point; null for none
    // and for an exterior room. foundation (when given) becomes 1 when a
    // wall of the room found is a foundation wall.
    room* findRoomOnAdjacentFloor(int16_t direction, const Location2* point, int16_t* foundation);
    // The typed rooms of the floor below (direction < 1) or above found a
    // foot inside the middle of each wall side and at the label point,
    // without repeats; answers how many probes found none.
    int32_t collectRoomsOnAdjacentFloor(int16_t direction, std::vector<room*>& rooms);
    // Fits the ceiling to the floors of the rooms above; keepHigher keeps a
    // higher old ceiling without asking where part of the room has no room
    // above. 1 when the stored ceiling changed.
    int16_t fitCeilingToFloorAbove(int16_t keepHigher);
    // Absolute elevations (model units) of the floor and the ceiling.
    double getFloorElevation() const;
    double getCeilingElevation() const;
    void setFloorElevation(double elevation);
    void setCeilingElevation(double elevation);
    // The elevation (model units) objects in the room stand on: its own
    // floor, or for a room without a floor of its own the floor of the
    // room below.
    double getStandingElevation();
    // Sets the absolute ceiling or floor elevation and carries the change to
    // the floor above or below and to the stem walls; answers whether the
    // last value set changed.
    int16_t moveCeilingElevation(double x);
    int16_t moveFloorElevation(double x);
    // In an elevation view edge 1 is the ceiling, raised by the distance,
    // and edge 3 the floor, lowered by it; other edges do not move.
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    // The room traced again past its invisible walls and railings from the
    // first stretch of ordinary walls on: a new probe room of this room's
    // type (the caller owns it), or null when the room is closed, or no
    // probe has three sides and an area above 2500.
    room* findRoomInsideOpenWalls() const;
    // The room traced past its railings (mode 0) or its "No Locate" walls
    // (other modes) from the first side at or after position that is not
    // one: a new probe room (the caller owns it), this room when that probe
    // has fewer than three sides, or null (a closed room, no such side).
    // position comes back past the sides the probe has accounted for.
    struct WallSidesProbe {
        size_t position = 0;
        int16_t mode = 0;
    };
    room* findRoomWallSidesRoom(WallSidesProbe& probe);
    // --- Materials with the floor's room defaults (RoomMaterialDefaults.cpp) ---
    // The room's material number of a part (0..9); an unset part (0x8000)
    // takes the default when useDefault is set. The marker 0x8001 ("as the
    // next layer") is answered as it stands unless followSameAs is set: then
    // a floor or ceiling layer takes the material of the layer under it, and
    // a stack of such layers ends on the plan's floor (or on-grade slab) or
    // ceiling default.
    int16_t getMaterialNumber(const genPlanInfo* defaults, int32_t part, bool useDefault,
                              bool followSameAs = false) const;
    // The default of a part: the floor's room defaults by the room's floor
    // kind, then the plan's default material of the part's kind.
    int16_t getDefaultMaterialNumber(const genPlanInfo* defaults, int32_t part) const;
    using lobject::getDefaultMaterialNumber;

    // The room dialog on the rooms of the edit's selection,
    // at the edit's pick point; nothing (0) while the edit holds updates
    // back. Built with the dialog (source/dialogs/RoomDialog.cpp).
    int32_t openDialog(edit& context) override;

    // --- Material parts, properties and label fields (RoomProperties.cpp) ------------
    // Four public parts ("Walls", "Floor Covering", "Ceiling Covering",
    // "Moldings"); the exterior room has one, "Exterior Walls".
    int32_t numMaterialParts() const override;
    std::string getMaterialPartName(int32_t part) const override;
    // The public parts' materials with their defaults.
    void collectMaterialIds(std::set<int16_t>& ids) const override;
    // The name of the part's material (with defaults) in the plan's table;
    // empty when the table has none. Throws without a plan.
    std::string getMaterialName(int32_t part) const;
    // The molding of a kind (0 base, 1 chair rail, 2 crown): its height and
    // distance above the floor (integer units; the floor's defaults for
    // unset values, never below 0, the distance at most the room's height),
    // and the room's molding when it has a profile, else the floor's.
    int32_t getMoldingHeight(int kind) const;
    int32_t getMoldingElevation(int kind) const;
    moldingObject* getMolding(int kind) const;
    // Material children: the base molding, chair rail and crown of the
    // room's parameters (null when missing or without a profile), then the
    // wall coverings in order; the wall coverings alone without parameters.
    int32_t numMaterialChildren() const override;
    lobject* getMaterialChild(int32_t index) override;
    const lobject* getMaterialChild(int32_t index) const override;
    // "Chair Rail (text)" for a molding child, "Wall Covering 2" for the
    // second covering; "" for an index the room has no child at.
    std::string getMaterialChildName(const std::string& text, int32_t index) const;
    // 38 properties; the value's tag is 1 for a room of negative area. Sets
    // change nothing on the exterior room.
    GenPropList* getGenericPropertyList(edit& controller) override;
    void getGenericPropertyValue(int32_t index, GenProp& value) const override;
    void setGenericPropertyValue(int32_t index, const GenProp& value) override;
    // Sets each checked property whose value differs on the source room;
    // ceiling height and floor-from-below take the point given (else the
    // label point). False when the source is no room.
    bool applyGenericProperties(const GenPropList& changes, const lobject* source, const Location2* contextPoint);
    // The plan's floor number as text; empty without a plan.
    std::string getFloorNumberText() const;
    // The text of one label field; the area fields (29, 30) add their
    // number to the running total of their code (times 100 in metric).
    // Codes the room does not answer give an empty text.
    std::string getLabelFieldText(uint8_t code, std::map<int16_t, double>* totals);

    // --- How the floor surface is built (RoomSurfaceBuildMode.cpp) ------------------
    // 0: the room builds no floor surface; 1: it builds one; -1: it builds
    // one a hair lower, under the floor of the room of the floor above that
    // stands on it (outFlag is then set).
    int getSurfaceBuildMode(bool& outFlag) const;

    // --- The area correction kept in step with the rooms across (RoomGeometry.cpp) ---
    // The signed area of the loop through the links' wall points.
    double loopArea() const;
    // The loop's area corrected again for the rooms now across its walls.
    void refreshAreaCorrection();

    // --- Heights, structure and limits in height units (RoomHeights.cpp) ---------------
    // getRoomCeilingHeight / getRoomFloorHeight on the room's plan.
    int32_t getCeilingHeight(int32_t mode) const;
    int32_t getFloorHeight(bool withBase) const;
    // The stored values as they stand (int_max: unset).
    void setCeilingHeightRaw(int32_t height);
    int32_t getFloorHeightRaw() const;
    void setFloorHeightRaw(int32_t height);
    // Rooms of the outdoor, garage, open-below and attic groups are not.
    bool isLivingSpace() const;
    // 7 for slabs and rooms on grade, else the room's own type; 32766 unset.
    int16_t getFloorStructureType() const;
    // The lowered-ceiling framing (kind 0), ceiling platform (1), floor
    // platform (2: structure and subfloor) or subfloor (3) thickness; the
    // framing entry of the floor in the roof settings stands for values the
    // room leaves unset.
    int32_t getStructureValue(const plan* floor, int32_t kind) const;
    // Whether the room shows heights, its height text (ceiling less floor)
    // and that of its lowered ceiling; "N/A" where there is none.
    bool hasHeightTexts() const;
    std::string getHeightText() const;
    std::string getAltHeightText() const;
    // The highest ceiling below (with this floor's structure) and the lowest
    // floor above (less its structure) of the overlapping rooms of the floors
    // around; flags 0x1 a room above, 0x2 below, 0x4 two floors below.
    int32_t getNeighbourHeightLimits(int32_t& highestBelow, int32_t& lowestAbove) const;
    // Sets the railing-bound flag: the room's railings outmeasure its walls
    // and the band they enclose is wider than the room.
    void updateRailingBound();

    // --- Links along the same wall (RoomLines.cpp) -------------------------------------------
    // Joins neighbouring links on one wall: on one face into one link; on
    // both faces (only walls flagged for it with onlyFlaggedWalls) a wall end
    // poking into the room loses both, others keep the longer run.
    void mergeWallSidesOnSameWall(bool onlyFlaggedWalls);

    // --- The label through the rebuild (RoomLabel.cpp) -------------------------------------
    // The room's label; a reference that names none any more is reported and
    // dropped. Only rooms of a document have labels.
    textObj* getLabel();
    // Shows or hides the label (its never-displayed bit): a room off its
    // walls does not show its label until a loop continues it.
    void showLabel(bool shown);

private:
    // Notes the rooms along the wall as owed a new count of rooms across.
    void noteLinksChangedAt(const Wall& wall) const;
    // An own-listed room tells its document that rooms changed.
    void afterElevationChange();

public:
    // --- Floor and ceiling surfaces in 3D (RoomSurfaceFaces.cpp) -------------------
    // Adds the room's floor (ceiling false) or ceiling faces to the model:
    // pieces of its outline cut by the platforms under or over it.
    // The faces belong to owner, or to the room when none is given.
    void addSurfaceFaces(plan3D& model, bool ceiling, FaceObject* owner = nullptr) const;
    // A room's faces in 3D are those of its floor and ceiling surfaces and
    // of its moldings, each built as the object it is.
    void build3DFaces(plan3D& model) override;
    // One edge of the rectangle a wall side spans in elevation, along its
    // wall from the side's start to its end and from the room's floor F to
    // its ceiling C: which 0 the start edge (start, F)-(start, C), 1 the top,
    // 2 the end edge (end, C)-(end, F), 3 the bottom (end, F)-(start, F);
    // x is the position along the wall, y the elevation. All zero for a side
    // or a which it does not have.
    pvector getEdgeBox(int32_t edge, int16_t which) const override;
    using lobject::getEdgeBox;
    // The floor and ceiling surface objects.
    FloorSurfaceObject& getFloorSurface() { return mFloorSurface; }
    CeilingSurfaceObject& getCeilingSurface() { return mCeilingSurface; }
    // The object that holds the room's molding faces.
    RoomMoldingObject& getMoldingObject() { return mMoldings; }
    // The member objects: the floor and ceiling surfaces, the moldings, then
    // the wall coverings in order. Their faces are dropped with the room's own.
    void collectMembers(std::vector<lobject*>& members) override;
    // The surface owner: the room itself; a garage or slab room (or any room
    // of a floor marked for slabs) whose floor is a slab on grade.
    lobject* getOwnerObject() const override { return const_cast<room*>(this); }
    bool hasSlabFloor() const override;
    // The surface of the kind (1 ceiling, 2 floor) of this room's outline,
    // with owning's faces: added to the model (lowered by stepDown), or
    // handed to pieces; with neither, only their area is answered, that of
    // their parts inside clip when one is given.
    double buildSurfacePieces(const FaceObject& owning, plan3D* model, int16_t kind, double stepDown, int32_t faceKind,
                              const polyLine* clip, std::vector<SurfacePiece>* pieces) const;
    // The area (square model units) of the room's outlines at the height of
    // its floor (kind 2) or ceiling (other kinds); with an area, only of
    // their parts inside it.
    double getSurfaceOutlineArea(int16_t kind, const polyLine* area = nullptr) const;
    // Whether a platform counts for the room's surface of the kind.
    bool acceptsPlatform(const platForm& platform, int16_t kind) const;

public:
    // --- Hit-test cache (RoomHitCache.cpp) --------------------------------------------
    // What the hit test measures again and again, kept with the display
    // outlines and dropped with them: the box of the wall-side points and the
    // thickest wall round the room, and the straight edges (x0, y0, x1, y1)
    // of each display outline, empty for an outline with an arc.
    // The fill outlines and the plain bounds (no layer filter) are kept the
    // same way, checked against the display signature.
    struct HitCache {
        bool boxValid = false;
        double box[4] = {0.0, 0.0, 0.0, 0.0};
        double thickest = 0.0;
        std::vector<std::vector<std::array<double, 4>>> edges;
        bool fillValid = false;
        std::vector<std::shared_ptr<polyLineS>> fill;
        bool boundsValid = false;
        // min x, min y, max x, max y of the outlines; empty when none.
        bool boundsEmpty = true;
        double bounds[4] = {0.0, 0.0, 0.0, 0.0};
        uint64_t keptSignature = 0;
    };
    // The cached wall-side box (as getWallSideBounds) and thickest wall.
    const HitCache& hitCacheBox();
    // Whether the hit test at the point, with the tolerance, finds nothing by
    // the cached box alone (a room without wall sides never refuses).
    bool hitBoxRefuses(const Location2& point, double tolerance);
    // Whether the point lies within the distance of an edge of the display
    // outline at index (the cached straight edges, or the outline's own test).
    bool isOnDisplayOutline(size_t index, const Location2& point, double distance) const;

private:
    // Fills the edges of the cache from the display outlines just built.
    void cacheDisplayOutlineEdges();
    // The display outlines for the offset, built when they are not kept:
    // the room's own list, valid until the next change of the room.
    const std::vector<std::shared_ptr<polyLineS>>& keptDisplayOutlines(double offset);
    // Drops the kept fill outlines and bounds when what they are made of
    // changed since they were kept.
    void checkKeptOutlines() const;
    // The cache, made the first time it is asked for: most rooms are traced
    // and measured without a hit test or a drawing, and without the cache
    // inline a room record stays under a kilobyte (the allocator's small
    // blocks), which a trace makes thousands of.
    HitCache& keptHitCache() const
    {
        if (!mHitCache) {
            mHitCache.emplace();
        }
        return *mHitCache;
    }
    mutable HeapOptional<HitCache> mHitCache;
};

// The heights (integer height units) of a room's floor and ceiling above its
// floor's base elevation, or with the base added (withBase; ceiling mode above
// 0); ceiling mode 2 takes a lowered ceiling where the room has one. The
// room's own plan stands for the plan given; values the room leaves unset (or
// no room) are the floor's: its default ceiling, its base for the floor.
// Without a plan the answer is 0, reported as an internal error.
int32_t getRoomFloorHeight(const room* r, const plan* floor, bool withBase);
int32_t getRoomCeilingHeight(const room* r, const plan* floor, int32_t mode);
// A structure thickness (kinds as room::getStructureValue) on a floor; a room
// without its parameter record (or no room) takes every value from the floor.
// Without a floor the answer is 0, reported as an internal error.
int32_t getRoomStructureValue(const room* r, const plan* floor, int32_t kind);
// The same in model units.
double getRoomFloorLevel(const room* r, const plan* floor, bool withBase);
double getRoomCeilingLevel(const room* r, const plan* floor, int32_t mode);
