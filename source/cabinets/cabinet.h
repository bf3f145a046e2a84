#pragma once
// Cabinets and other box-shaped objects: base, full height and wall cabinets,
// closet shelves, soffits and partitions, and the base of library symbol
// objects, symbol cabinets, fireplaces and architectural blocks.
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cabinets/ArchitecturalBlockComponent.h"
#include "cabinets/SurfacePartRecord.h"
#include "document/SparsePtrArray.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "materials/materialListAPI.h"
#include "model/DimensionableInterface.h"
#include "model/DistributedObjectChild.h"
#include "model/LayerID.h"
#include "model/SnapObject.h"
#include "model/Visitor.h"
#include "model/fillStyle.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "model/privilegedObject.h"
#include "shape/OrientedBox3.h"
#include "symbols/SymbolLink.h"
#include "text/ScheduleRef.h"
#include "text/labelInfo.h"

class GenProp;
class GenPropList;
class Wall;
class transform3;
class TovelView;
class BoundingBox;
struct pasteInfo;
class edit;
class drawingContext;
class plan;
class basePlan;
class Document;
class cabFaceSpec;
class defCabData;
class room;
class genPlanInfo;
class LibrarySymbolSource;
class pictIO;
class matList;
class matRecord;
class polyLine;
class polyLineS2;
class polyLineS;
class Line;
class plan3D;
class Face;
class CounterTop;
class ExtrusionPolyLine;
class moldingObject;


class cabinet : public lobject,
                public privilegedObject,
                public genericLabelInfo,
                public ManagedObject,
                public DistributedObjectChild,
                public FillInterface,
                public SnapObject,
                public DimensionableInterface {
public:
    static constexpr const char* kClassName = "cabinet";
    static constexpr int16_t kType = 15;

    // The cabinet's sides: seen from in front of it, 0 the right side, 1
    // the left, 2 the back and 3 the front; sides 0 and 1 are the ends.
    static constexpr int16_t ALLSIDES = 4;
    static constexpr int16_t SIDES = 2;
    // Hardware slots: 0 door handle, 1 drawer handle, 2 hinges, 3 front
    // pilaster, 4 corner pilaster, 5 leg support.
    static constexpr int cPullCount = 6;
    static constexpr int cPullPosCount = 6;
    // Material slots: 0 countertop, 1 cabinet, 2 door/drawer/panel, 3
    // moldings, 4 backsplash, 5 cabinet glass, 6 hardware.
    static constexpr int cabNumberOfMaterials = 7;

    // The markers of settings left to the plan's default cabinet of the kind.
    static constexpr int16_t kDefault16 = 32766;
    static constexpr int32_t kDefault32 = INT_MAX;
    static constexpr int16_t kDefaultMaterial = static_cast<int16_t>(0x8000);

    // optionFlags bits.
    static constexpr uint32_t kFlatSides = 0x1;
    static constexpr uint32_t kDiagonalCornerFace = 0x2;
    static constexpr uint32_t kLegacyBackDrawers = 0x4;
    static constexpr uint32_t kLazySusan = 0x8;
    static constexpr uint32_t kStileOrGroundCover = 0x20;
    static constexpr uint32_t kGlassDoors = 0x40;
    static constexpr uint32_t kCustomCounterTop = 0x80;
    static constexpr uint32_t kBacksplashAtSides = 0x100;
    static constexpr uint32_t kDoorsInset = 0x400;
    static constexpr uint32_t kBeingPlaced = 0x800;
    static constexpr uint32_t kLegacyFillA = 0x1000;
    static constexpr uint32_t kLegacyFillB = 0x2000;
    static constexpr uint32_t kFiller = 0x4000;
    static constexpr uint32_t kFollowsSurroundings = 0x10000;
    static constexpr uint32_t kBackToeArea = 0x200000;
    static constexpr uint32_t kOutlineStale = 0x4000000;

    // The kinds.
    static constexpr uint8_t kBase = 0;
    static constexpr uint8_t kFullHeight = 1;
    static constexpr uint8_t kWall = 2;
    static constexpr uint8_t kShelf = 3;
    static constexpr uint8_t kSoffit = 4;
    static constexpr uint8_t kPartition = 5;

    // Every member at its initial value; a depth of 24 integer units.
    cabinet();
    // A box with its back's middle at the point; a negative depth faces the
    // other way. The cabinet knows its plan but is in none of its lists.
    cabinet(const Location2& point, int32_t width, int32_t depth, int32_t top, int32_t bottom, basePlan* plan);
    // A cabinet of a kind with the built-in sizes and settings of new
    // cabinets; kinds above 5 are an internal error and become base
    // cabinets. With the plan information, the material slots take the
    // plan's default materials.
    cabinet(uint8_t kind, genPlanInfo* info);
    // A cabinet made round a library symbol, which it takes: a full-height
    // cabinet for a built-in tall appliance, else a base cabinet, sized by
    // the symbol and the default cabinet of its kind in the front view's
    // plan; a door or drawer front becomes its door or drawer, a built-in
    // appliance its front appliance, a countertop fixture its fixture. Any
    // other symbol (and none) is an internal error; the cabinet then keeps
    // no symbol and deletes the one given.
    explicit cabinet(baseSymbol* symbol);
    // A cabinet read from the current record of an old record file, with
    // the records that follow it. With addToPlan it joins the plan's
    // cabinet list (at its stored number when that slot is free). A
    // cabinet read without addToPlan, or whose record could not be read
    // whole, joins no list and has the sequence number kUnplacedRecord.
    cabinet(pictIO& file, plan* floor, bool addToPlan);
    static constexpr int32_t kUnplacedRecord = -100;
    // A copy outside every plan list: no sequence number, room or outline,
    // its own copies of faces, symbols and member objects.
    cabinet(const cabinet& other);
    cabinet& operator=(const cabinet&) = delete;
    // Leaves its plan and releases every contact; deletes its faces,
    // symbols, member objects, outline and auxiliary value.
    ~cabinet() override;

    VISITABLE_AS(cabinet, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    // A copy made by the copy constructor; classes derived from the cabinet
    // make their own (none from here, to cut no object in half).
    lobject* clone() const override;
    cabinet* getPolyLine() const { return static_cast<cabinet*>(clone()); }
    // The cabinet's line drawing as the library keeps it: a copy standing
    // alone, seen level from the front with hidden lines removed, without
    // its countertop unless it keeps one in previews. Null without a view.
    PlotLineArray* getPlotLines(drawingContext* context, int32_t& count, int32_t& kind, double& scale) override;

    lobject* getObject() override { return this; }
    lobject* getOwnerObject() override { return this; }
    MaterialObject* getMaterialObject() override { return this; }
    bool isManagedObject() const override { return true; }
    privilegedObject* getPrivilegedObject() override { return this; }
    ArchitecturalBlockComponent* getOwnerLink() const override { return &mBlockComponent; }
    ArchitecturalBlockComponent* getBlockComponent() const { return &mBlockComponent; }
    bool isFreeOfBlock() const { return mBlockComponent.getOwner() == nullptr; }

    // --- Persistence ----------------------------------------------------------------
    // The cabinet data of every file version; writes today's layout.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Old record files (570 and older): the records of the cabinet's
    // symbols, faces, member objects and extra materials that follow it.
    void convertAfterRead(pictIO& file) override;

    bool canAddToLibrary() const override { return true; }
    bool canReplaceFromLibrary() const override { return true; }
    // The library keeps a cabinet module (kind 6) or an architectural block
    // (kind 19) as a copy of the cabinet, and its cabinet doors and drawers
    // (kind 5) as its library front.
    bool isSymbolBased() const override { return true; }
    std::unique_ptr<lobject> makeLibrarySymbol(int32_t kind) const override;
    // The door or drawer front the cabinet carries from the library (null
    // without one); with one the cabinet may be stored in the library as a
    // front as well as a module.
    const lobject* getLibraryFront() const { return mLibraryFront.get(); }
    void setLibraryFront(std::shared_ptr<const lobject> front)
    {
        mLibraryFront = std::move(front);
        mSecondLibraryKind = mLibraryFront != nullptr;
    }
    bool hasSecondLibraryKind() const { return mSecondLibraryKind; }
    bool isSolid() const override { return true; }
    // Cabinets push cabinets and walls and are pushed by them.
    bool isSameType(const lobject& other) const override;
    bool bumpsIntoWalls() const override { return true; }
    bool bumpsIntoCabinets() const override { return true; }
    // The plan box, from the bottom to the top height.
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t edge) const override;
    // Moves the plan box; its position is the middle of its back.
    void move(const Location3& offset) override;
    Location2 getPosition() const override;
    Location2 getInsertPoint() const override { return mDepthLine.getStart(); }
    const pvector& getBox() const override { return mDepthLine; }
    // The side handles edit on the cabinet's faces: handle 0 on face 1,
    // 1 on face 0, 2 on face 2, 3 and 21 on face 3.
    std::shared_ptr<FindInfoData> getHandleSurfaceParams(int32_t handleKind, const TovelView& view) const override;
    basePlan* getBasePlanPtr() const override { return mPlan; }
    basePlan* getPlan() const { return mPlan; }
    void setPlan(basePlan* plan) { mPlan = plan; }

    // --- The box ----------------------------------------------------------------------
    // The depth line runs from the middle of the back towards the front over
    // the depth (model units); the width (integer length units) is split
    // equally on both sides of it. Top and bottom are heights above the floor
    // in integer length units.
    const pvector& getDepthLine() const { return mDepthLine; }
    void setDepthLine(const pvector& line) { mDepthLine = line; }
    int32_t getWidth() const { return mWidth; }
    void setWidth(int32_t width) { mWidth = width; }
    int32_t getTopHeight() const { return mTopHeight; }
    void setTopHeight(int32_t height) { mTopHeight = height; }
    int32_t getBottomHeight() const { return mBottomHeight; }
    void setBottomHeight(int32_t height) { mBottomHeight = height; }
    uint8_t getKind() const { return mKind; }
    void setKind(uint8_t kind) { mKind = kind; }
    int32_t getSequenceNumber() const { return mSequenceNumber; }
    // Whether its floor plan's cabinet list holds it at its number: it is
    // part of the plan, not a copy, a working copy or a block member.
    bool isListedInFloor() const;
    virtual void setSequenceNumber(int32_t number) { mSequenceNumber = number; }
    int32_t getRoomIndex() const { return mRoomIndex; }
    void setRoomIndex(int32_t index) { mRoomIndex = index; }
    int32_t getExtraIndex() const { return mExtraIndex; }
    void setExtraIndex(int32_t index) { mExtraIndex = index; }
    // The interior depth of the box: the depth less two panel thicknesses of
    // three quarters of an inch.
    double getInteriorDepth() const;

    // The number the cabinet has in schedules (-1 none). Two groups are
    // numbered apart: plain cabinets are in the first.
    int32_t getScheduleNumber() const { return mScheduleNumber; }
    void setScheduleNumber(int32_t number) { mScheduleNumber = number; }
    virtual bool isInFirstScheduleGroup() const { return true; }
    virtual bool isInSecondScheduleGroup() const { return false; }
    // The id of the schedule that lists the cabinet (-1 none).
    int32_t getScheduleId() const { return mScheduleRef.getID(); }
    void setScheduleId(int32_t id) { mScheduleRef.setID(id); }
    ScheduleRef& getLabelRecord() override { return mScheduleRef; }
    bool hasLabelRecord() const override { return true; }

    // --- Flags ---------------------------------------------------------------------------
    uint32_t getCabinetFlags() const { return mOptionFlags; }
    void setCabinetFlags(uint32_t flags) { mOptionFlags = flags; }
    bool hasOption(uint32_t bit) const { return (mOptionFlags & bit) != 0; }
    // The plan outline is built again when next asked for (a class whose
    // outline was given to it may keep it).
    virtual void invalidateOutline() { mOptionFlags |= kOutlineStale; }
    bool isOutlineStale() const { return hasOption(kOutlineStale); }
    // The front and countertop flags (bits 0 to 7).
    uint8_t getOptionByte() const { return mMoreFlags; }
    void setOptionByte(uint8_t options) { mMoreFlags = options; }
    bool getMoreFlag(int bit) const { return (mMoreFlags >> bit) & 1; }
    void setMoreFlag(int bit, bool on);
    // The value old default cabinets stored as -1 where later ones store 0.
    int32_t getLegacyMarker() const { return mExtraIndex; }
    void setLegacyMarker(int32_t marker) { mExtraIndex = marker; }

    // Whether deleting the objects of the kinds of the bit set takes this
    // cabinet: bits 0, 1 and 2 take the base, full height and wall cabinets,
    // bit 3 every other kind.
    virtual bool isDeletedWithKinds(int32_t kinds) const
    {
        const int32_t bit = mKind <= 2 ? (1 << mKind) : 0x8;
        return (kinds & bit) != 0;
    }

    // --- Kinds ---------------------------------------------------------------------------
    bool isBase() const { return mKind == kBase; }
    bool isShelfSoffitOrPartition() const { return mKind == kShelf || mKind == kSoffit || mKind == kPartition; }
    // Fronts with doors and drawers: base, full height and wall cabinets.
    virtual bool hasFront() const { return mKind <= kWall; }
    virtual bool hasFrontToo() const { return hasFront(); }
    // One material slot: closet shelves, soffits, partitions (and the kind
    // values 10 and 11). Objects of a single material keep no front symbols.
    virtual bool isSingleMaterial() const { return isShelfSoffitOrPartition() || mKind == 10 || mKind == 11; }
    // The neighbour may be linked to a side; only plain cabinets are joined
    // at their ends.
    virtual bool acceptsSideLinks() const { return true; }
    virtual bool isPlainCabinet() const { return true; }
    virtual bool isBoxQuery() const { return true; }

    // A cabinet drawn before the others of its floor (under them).
    virtual bool drawsFirst() const { return false; }
    // Takes the height of the document's plant age; only placed plant
    // symbols have one.
    virtual void growPlant() {}
    // A cabinet that clicks on the floor never pick.
    virtual bool isExcludedFromHitTest() const { return false; }
    // The library symbol the cabinet is drawn by; null for a cabinet.
    baseSymbol* getLibrarySymbol() const { return mLibrarySymbol; }
    void setLibrarySymbol(baseSymbol* symbol) { mLibrarySymbol = symbol; }

    // The elevation of the floor under the cabinet (model units); 0 while the
    // cabinet stands in no floor plan.
    double getFloorElevation() const;
    // Whether the cabinet carries what is mounted under it at the point: its
    // plan box holds the point strictly inside.
    bool isSupportAt(const Location2& point) const;
    // The point's distances to the plan box's edges across its width
    // (distances[0]) and along its depth (distances[1]); whether both are
    // negative (the point strictly inside).
    bool boxHolds(const Location2& point, double distances[2]) const;
    // The stored countertop thickness (integer length units; 32766 default).
    int32_t getCounterTopThickness() const { return mCountertopThickness; }
    void setCounterTopThickness(int32_t thickness) { mCountertopThickness = static_cast<int16_t>(thickness); }
    int16_t getCountertopOverhang() const { return mCountertopOverhang; }
    void setCountertopOverhang(int16_t value) { mCountertopOverhang = value; }
    // The material of the countertop (slot 0).
    int16_t getCounterTopMaterial() const { return mMaterialNumbers[0]; }
    void setCounterTopMaterial(int16_t number) { mMaterialNumbers[0] = number; }
    // Whether a counter top may sit on the cabinet: base cabinets.
    virtual bool takesCounterTop() const { return mKind == kBase; }
    // The cabinet's plan box, corner by corner.
    std::vector<Location2> getFootprint() const;

    // --- Settings left to the default cabinet ---------------------------------------------
    // The plan's default cabinet of the same kind; null without a plan, for
    // kinds without one, and when that is this very cabinet.
    const cabinet* getDefaultCabinet() const;
    // The default cabinet of the cabinet's kind in the plan given.
    const cabinet* getDefaultCabinetIn(const basePlan* floor) const;
    // The separation between the items of a face (index 4, the panel
    // separation): own value, else the default cabinet's, else one inch.
    int32_t getSeparation(int which) const;
    int16_t getPanelSeparation() const { return mPanelSeparation; }
    void setPanelSeparation(int16_t value) { mPanelSeparation = value; }
    int16_t getFlatCornerWidth() const { return mFlatCornerWidth; }
    void setFlatCornerWidth(int16_t value) { mFlatCornerWidth = value; }
    int16_t getToeKickHeight() const { return mToeKickHeight; }
    void setToeKickHeight(int16_t value) { mToeKickHeight = value; }
    int16_t getToeKickDepth() const { return mToeKickDepth; }
    void setToeKickDepth(int16_t value) { mToeKickDepth = value; }
    int16_t getDoorThickness() const { return mDoorThickness; }
    void setDoorThickness(int16_t value) { mDoorThickness = value; }
    int16_t getDrawerThickness() const { return mDrawerThickness; }
    void setDrawerThickness(int16_t value) { mDrawerThickness = value; }
    int32_t getBacksplashHeight() const { return mBacksplashHeight; }
    void setBacksplashHeight(int32_t value) { mBacksplashHeight = value; }
    int32_t getBacksplashThickness() const { return mBacksplashThickness; }
    void setBacksplashThickness(int32_t value) { mBacksplashThickness = value; }
    int16_t getBevelAmount() const { return mBevelAmount; }
    // Stores at most three inches, and 0 for a value with bit 15 set.
    void setBevelAmount(int16_t value);
    uint8_t getShapeClass() const { return mShapeClass; }
    // Classes 6, 7, 8 and above 10 are an internal error and become 0.
    void setShapeClass(uint8_t value);
    int16_t getShapeParam(int which) const { return which >= 0 && which < 2 ? mShapeParams[size_t(which)] : 0; }
    void setShapeParam(int16_t value, int which);
    bool isCorner() const { return mIsCorner != 0; }
    void setCorner(bool corner) { mIsCorner = corner ? 1 : 0; }
    float getCornerSize() const { return mCornerSize; }
    void setCornerSize(float size) { mCornerSize = size; }
    int32_t getDoorStyle() const { return mDoorStyle; }
    void setDoorStyle(int32_t style) { mDoorStyle = style; }
    int32_t getDrawerStyle() const { return mDrawerStyle; }
    void setDrawerStyle(int32_t style) { mDrawerStyle = style; }
    int32_t getEndPanelStyle() const { return mEndPanelStyle; }
    void setEndPanelStyle(int32_t style) { mEndPanelStyle = style; }
    int16_t getPullKind(int which) const;
    void setPullKind(int which, int16_t kind);
    int16_t getPullPosition(int which) const;
    void setPullPosition(int which, int16_t position);
    const std::array<double, 3>& getFixtureOffset() const { return mFixtureOffset; }
    void setFixtureOffset(const std::array<double, 3>& offset) { mFixtureOffset = offset; }
    Location2 getLabelOffset() const { return Location2(mLabelOffset[0], mLabelOffset[1]); }
    Location2 getLabelPosition() const override;
    void setLabelPosition(const Location2& position) override;
    LayerID getLayer() const { return mLayer; }
    void setLayer(LayerID layer) { mLayer = layer; }
    bool ignoresFloor() const { return mIgnoreFloor != 0; }
    void setIgnoreFloor(bool ignore) { mIgnoreFloor = ignore ? 1 : 0; }
    bool isInBlock() const { return mInBlock != 0; }
    void setInBlock(bool inBlock) { mInBlock = inBlock ? 1 : 0; }
    bool isCopy() const { return mIsCopy != 0; }
    uint8_t getCopyState() const { return mCopyState; }
    // A pasted cabinet is one of its plan like any other: it is no longer
    // the temporary copy a copy made of it.
    void resetPasteState()
    {
        mIsCopy = 0;
        mCopyState = 0;
    }
    const int32_t* getAuxValue() const { return mAuxValue.get(); }
    void setAuxValue(int32_t value);

    // --- Materials --------------------------------------------------------------------------
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t number) override;

    materialListComponentObj& getListComponent() { return mListComponent; }
    materialListComponentObj* heldListComponent() override { return &mListComponent; }

    // --- Fill ----------------------------------------------------------------------------------
    const fillStyle& getFill() const override { return mFill; }
    void setFill(const fillStyle& fill) override { mFill = fill; }
    // The fill that the fill page edits for the object; none for an object
    // without a fill of its own.
    virtual FillInterface* getFillInterface() { return this; }

    // --- Symbols ---------------------------------------------------------------------------------
    baseSymbol* getFixtureSymbol() const;
    void setFixtureSymbol(baseSymbol* symbol);
    baseSymbol* getDoorSymbol() const;
    void setDoorSymbol(baseSymbol* symbol);
    baseSymbol* getDrawerSymbol() const;
    void setDrawerSymbol(baseSymbol* symbol);
    baseSymbol* getEndPanelSymbol() const;
    void setEndPanelSymbol(baseSymbol* symbol);
    baseSymbol* getPullSymbol(int which) const;
    void setPullSymbol(int which, baseSymbol* symbol);

    // --- Faces -------------------------------------------------------------------------------------
    // The face of side 0..3; null for a plain side.
    cabFaceSpec* getCabFace(int which) const;
    // Installs a face on a side (deleting the one that was there) and makes
    // itself the face's owner.
    void setCabFace(int which, cabFaceSpec* face);
    // The face of a side, made when the side has none.
    cabFaceSpec& getOrMakeCabFace(int which);

    // --- Member objects ------------------------------------------------------------------------------
    SparsePtrArray<lobject*>* getSubObjects() { return mSubObjects.get(); }
    void setSubObjects(std::unique_ptr<SparsePtrArray<lobject*>> objects);
    const lobject* getOutline() const { return mOutline.get(); }
    void setOutline(std::unique_ptr<lobject> outline) { mOutline = std::move(outline); }
    std::unique_ptr<lobject> takeOutline() { return std::move(mOutline); }

    // --- Following the wall it stands against (CabinetWallFollow.cpp) --------------------------------
    // The cabinet's direction angle (degrees): the angle of its front
    // direction.
    double getDirectionAngle() const;
    // Moves the cabinet so that its insertion point lies at the point, and
    // (when it can turn) turns it about that point to the angle.
    void placeAt(const Location2& point, double angleDegrees, bool turn);
    // The cabinet stops standing against the wall: every side that named it
    // names nothing, and it leaves the wall's side lists.
    void detachFromWall(Wall& wall);

    // --- Standing against walls and cabinets -----------------------------------------------------------
    // The unit direction from the back towards the front.
    Vector2 getFrontDirection() const { return mDepthLine.getDirection(STARTV); }
    // The two ends of a side's line, in the order that runs along a wall the
    // side stands against with the cabinet on the wall's right (side 0: back
    // to front; 1: front to back; 2: left to right; 3: right to left, as seen
    // from the front); reversed swaps them. Any other side gives the back.
    void getSideEndPoints(int16_t side, bool reversed, Location2& first, Location2& second) const;
    // The first end of the side's line (getSideEndPoints, not reversed).
    Location2 getSidePoint(int16_t side) const;
    // How far the plan box reaches along a direction.
    double getExtentAlong(const Vector2& direction) const;
    // How the cabinet stands on the line, which runs along a wall with the
    // room on its right: the side against it (0 to 3, as for the sides of
    // the cabinet), or 4 for none. It fits when that side's point lies no
    // farther than the tolerance into the room, less than 1 into the wall,
    // and the cabinet reaches onto the line; range receives where it starts
    // and ends along the line.
    int16_t fitToWallLine(const pvector& line, double tolerance, double range[2]) const;
    // The wall or cabinet a side 0 to 3 stands against; null for none or for
    // any other side.
    lobject* getNearWall(int16_t side) const;
    // Sets the object a side 0 to 3 stands against (others are ignored); a
    // different object makes the outline stale, and changing between none
    // and one runs the cabinet's update.
    void setNearWall(int16_t side, lobject* wall);
    // Which side of what it stands against a side 0 to 3 touches; a side out
    // of range is a failed check and changes nothing.
    void setFacingSide(int16_t wallSide, int16_t side);
    int16_t getFacingSide(int16_t side) const;
    void setAgainstSide(int16_t value, int16_t side) { setFacingSide(value, side); }
    int16_t getAgainstSide(int16_t side) const { return getFacingSide(side); }
    // The stored number of what a side stands against: a wall's sequence
    // number, 10000 plus a cabinet's, or -1.
    int32_t getAgainstSeq(int16_t side) const;
    void setAgainstSeq(int16_t side, int32_t value);
    // The cabinets joined at side 0 (right) and 1 (left).
    cabinet* getSideNeighbour(int16_t side) const;
    // The cabinet that turns a corner with this one at side 0 or 1 (the
    // joined cabinet; it holds this one at its opposite side).
    cabinet* getFrCorner(int16_t side) const { return getSideNeighbour(side); }
    void setSideNeighbour(int16_t side, cabinet* neighbour);
    int32_t getSideNeighbourSeq(int16_t side) const;
    // Sets the stored number of the cabinet joined at side 0 or 1 (block
    // members store a fellow member's index); other sides are ignored.
    void setSideNeighbourSeq(int16_t side, int32_t value)
    {
        if (side >= 0 && side < SIDES) {
            mSideNeighbourSeq[size_t(side)] = value;
        }
    }
    // Appends the outline at a height (integer length steps) as consecutive
    // point pairs, one side each, clockwise from the right side; answers how
    // many points were added (at most 12).
    int32_t getCrossSection(int32_t height, std::vector<Location2>& points, std::span<lobject* const> planObjects) const;
    // The pieces of the plan outline exposed at a height (integer length
    // steps above the floor), as point pairs: mode 1 for the room finder
    // (walls count as nothing, sides shared with a cabinet that spans the
    // height are cut back), mode 0 for module-line ticks on a context that
    // shows them. An end that turns the corner with a partner is left open
    // and the back and front run on to meet the partner's; with the run
    // being outlined given, an end towards a partner outside it is closed.
    // Answers the number of points added (always even).
    int16_t getOutlineAtHeight(int32_t mode, int32_t height, std::vector<Location2>& points,
                               drawingContext* context, const std::vector<const cabinet*>* run = nullptr) const;
    // Whether the height (integer length steps) lies within the cabinet's
    // range above the floor.
    bool spansHeight(int32_t height) const;

protected:
    // The legacy front of files before version 196: items from packed values
    // (kind in the top 4 bits, the height of the item's top in the low 12),
    // with separations between them; the low 4 bits of the count are used.
    virtual void buildFrontFromPackedItems(const int16_t* packed, int count);

private:
    // Every member at its initial value.
    void initMembers();
    // The only writers of the contact and end-link slots: they keep the
    // named cabinet's list of the cabinets that name it.
    void setAgainstSlot(size_t side, lobject* object);
    void setEndSlot(size_t side, cabinet* neighbour);
    // Takes one entry of the cabinet off the list of those naming this one.
    void forgetNamer(const cabinet* namer);
    // Every slot that names the cabinet is emptied.
    void dropLinksTo(const cabinet& gone);
    // The stored numbers of what the sides stand against and of the joined
    // cabinets, from the links (not for block members).
    void refreshLinkNumbers();
    void readFixtureAndDoors(baseIOStream& stream, int32_t v);
    void readFill(baseIOStream& stream, int32_t v);
    void readMoreFlags(baseIOStream& stream, int32_t v);
    void convertLegacyFront(int32_t v, const uint8_t legacyBytes[4], const uint8_t colourCodes[3]);
    void dropFrontSymbols(bool reportFirst);
    void moveFixtureIntoAppliance();

    int32_t mRoomIndex = -1;
    pvector mDepthLine;
    int32_t mWidth = 0;
    int32_t mTopHeight = 0;
    int32_t mBottomHeight = 0;
    double mAppliedFloorElevation = 0.0;
    LayerID mLayer = kTypeDefaultLayer;
    std::array<int32_t, SIDES> mSideNeighbourSeq{-1, -1};
    SymbolLink mFixtureSymbol;
    SymbolLink mDoorSymbol;
    std::array<SymbolLink, cPullCount> mPullSymbols;
    SymbolLink mDrawerSymbol;
    SymbolLink mEndPanelSymbol;
    std::array<double, 3> mFixtureOffset{};
    int16_t mFlatCornerWidth = kDefault16;
    uint8_t mHasSubObjects = 0;
    uint8_t mIgnoreFloor = 0;
    uint8_t mInBlock = 0;
    ScheduleRef mScheduleRef;
    fillStyle mFill;
    std::unique_ptr<lobject> mOutline;
    double mLabelOffset[2] = {0.0, 0.0};
    std::array<int32_t, ALLSIDES> mAgainstSeq{-1, -1, -1, -1};
    std::array<int16_t, ALLSIDES> mAgainstSide{};
    std::array<lobject*, ALLSIDES> mAgainstObject{};
    uint8_t mIsCopy = 0;
    int16_t mPanelSeparation = kDefault16;
    uint8_t mIsCorner = 0;
    std::array<int16_t, cabNumberOfMaterials> mMaterialNumbers;
    uint8_t mKind = kBase;
    uint8_t mShapeClass = 0;
    int16_t mBevelAmount = 0;
    int16_t mToeKickHeight = kDefault16;
    int16_t mToeKickDepth = kDefault16;
    int16_t mAppliedFloorHeight = 0;
    int16_t mCountertopThickness = kDefault16;
    int16_t mCountertopOverhang = kDefault16;
    int16_t mDoorThickness = kDefault16;
    int16_t mDrawerThickness = kDefault16;
    int32_t mBacksplashHeight = kDefault32;
    int32_t mBacksplashThickness = kDefault32;
    uint32_t mOptionFlags = 0x04010000;
    uint8_t mMoreFlags = 0x78;
    float mCornerSize = 0.0F;
    uint8_t mCopyState = 0;
    int32_t mDoorStyle = 0;
    int32_t mDrawerStyle = 0;
    int32_t mEndPanelStyle = 0;
    int32_t mSequenceNumber = -1;
    int32_t mExtraIndex = -1;
    basePlan* mPlan = nullptr;
    std::unique_ptr<SparsePtrArray<lobject*>> mSubObjects;
    std::array<int16_t, 2> mShapeParams{};
    std::array<int16_t, cPullCount> mPullKinds{};
    std::array<int16_t, cPullPosCount> mPullPositions;
    std::array<std::unique_ptr<cabFaceSpec>, ALLSIDES> mFaceSpecs;
    std::array<cabinet*, SIDES> mSideNeighbour{};
    // The cabinets whose contacts or end links name this one, once for each
    // such slot: whether or not this cabinet names them back, they forget it
    // when it is deleted.
    std::vector<cabinet*> mNamedBy;
    // Bit s set: contact slot s names a cabinet (known without looking at
    // the object, which may be in its own destruction).
    uint8_t mAgainstCabinetBits = 0;
    std::unique_ptr<int32_t> mAuxValue;

    // The cabinet's own materials-list rows.
    materialListComponentObj mListComponent;

    // Not stored: the schedule numbering of the plan lists, the library
    // symbol of derived classes drawn by one, the block link.
    int32_t mScheduleNumber = -1;
    baseSymbol* mLibrarySymbol = nullptr;
    std::shared_ptr<const lobject> mLibraryFront;
    bool mSecondLibraryKind = false;
    mutable ArchitecturalBlockComponent mBlockComponent;

    // What the read of a record of an old record file found for its
    // conversion step: the fixture and door symbol flags, the hardware
    // flags, which sides have faces in the records, the stream version.
    struct LegacyRecordState {
        int32_t fixtureFlag = 0;
        int32_t doorSymbolFlag = 0;
        std::array<int32_t, cPullCount> hardwareFlags{};
        std::array<int32_t, ALLSIDES> faceMarkers{};
        std::array<int32_t, ALLSIDES> faceFlags{};
        int32_t version = 0;
    };
    std::unique_ptr<LegacyRecordState> mLegacy;

public:
    // --- Sizing defaults and member objects (CabinetDefaults.cpp) ---------------------------
    // The cabinet defaults record of the cabinet's plan; null without a plan.
    defCabData* getDefaultCabinetData() const;
    // Whether the cabinet's width snaps: plain cabinets (type 15) of the
    // base, full height and wall kinds that are not fillers, while the
    // plan's defaults switch snapping on with a positive increment.
    bool snapsWidth() const;
    // The width step in model units; 0 without defaults.
    double getWidthIncrement() const;
    // The tolerance of neighbour matching in model units; one integer
    // length step without defaults.
    double getSizeIncrement() const;
    // The number of member objects (occupied slots).
    int32_t getMemberCount() const;
    const SparsePtrArray<lobject*>* getMemberArray() const { return mSubObjects.get(); }

    // --- Geometry (CabinetGeometry.cpp) ----------------------------------------------------------
    // The cabinet's bounds are its full extent.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The whole plan extent of the box (countertop overhang, end panels, a
    // fixture reaching past the sides, a front appliance, a bow front) and
    // the side neighbours and cabinets it stands against, which redraw with
    // it; outside plan boxes also the vertical range from the bottom to the
    // top with the backsplash and what stands on it.
    virtual void addFullExtent(TovelView* view, BoundingBox& box) const;
    // The line of a side 0..5: 0 right, 1 left, 2 back, 3 front, 4 and 5 the
    // inner sides of corner cabinets; all zero for a side the cabinet lacks.
    pvector getSide(int16_t side) const;
    // Whether a corner cabinet has a diagonal face.
    bool hasDiagonalCornerFace() const;
    // The outward unit normal of a side 0..3.
    Vector2 getSideNormal(int16_t side) const;
    // The box frame: origin at the front-left corner at the bottom; x across
    // the width, y towards the back over the rounded depth, z up over the
    // height.
    using Axes = OrientedBox3;
    Axes getAxes() const;
    // The depth rounded to whole integer length steps.
    double getRoundedDepth() const;
    // The middle of the depth line (no outline cached here).
    Location2 getCentre() const;
    // Places the label on the depth line by kind and depth.
    void setLabelAnchor();
    // The line along which a fixture of the symbol's depth sits.
    pvector getSymbolBox(const baseSymbol& symbol) const;
    // Keeps the absolute heights when the floor under the cabinet moves.
    void applyFloorChange();
    int16_t getAppliedFloorHeight() const { return mAppliedFloorHeight; }
    void setAppliedFloorHeight(int16_t height) { mAppliedFloorHeight = height; }
    // The type letters of the label code for the materials list.
    std::string getCodePrefix() const;
    // Corner pilasters, front pilasters and leg supports at the ends.
    struct EndHardwareCount {
        int32_t cornerPilasters = 0;
        int32_t frontPilasters = 0;
        int32_t legSupports = 0;
    };
    EndHardwareCount countEndHardware() const;
    // How far the point lies outside the box across (first) and along
    // (second) the axis; negative inside.
    std::pair<double, double> getPointOffsets(const Location2& point) const;

    // --- Faces, sides and front items (CabinetFronts.cpp) -------------------------------------
    // The face type of a side (0 without a face) and its setter: codes above
    // 7 are ignored; a side without a face gets one unless the code is 0.
    int16_t getFaceType(int side) const;
    void setFaceType(int side, int16_t code);
    // The side's own code, else the default cabinet's for that side, else 7
    // for the front and 3 for the other sides.
    int16_t getResolvedFaceType(int side) const;
    // The resolved code with the automatic ones decided: 3 and 5 give 1
    // where the side stands against something (or, at the ends, is joined
    // to a neighbour), else 2 and 4.
    int16_t getSideFinish(int side) const;
    int32_t getFaceItemCount(int side) const;
    // Out-of-range items are internal errors and read as size 0, kind 2.
    int32_t getFaceItemSize(int32_t index, int side) const;
    int16_t getFaceItemKind(int32_t index, int side) const;
    void setFaceItemKind(int16_t kind, int32_t index, int side);
    // Appends an item, making the face first when the side has none.
    bool appendFaceItem(int16_t kind, int32_t size, int side);
    // Separations: 0 left end, 1 right end, other values the panel
    // separation; 32766 resolves through the default cabinet to one inch.
    int32_t getSeparation(int which, int side, bool* fromDefault) const;
    void setSeparation(int16_t value, int which, int side);
    // Door overlays 0 sideways, 1 top and bottom, 2 the third; unset ones
    // follow the default cabinet's front, else 0.
    int16_t getDoorOverlay(int index, int side, bool* fromDefault = nullptr) const;
    void setDoorOverlay(int16_t value, int index, int side);
    // -1 integer step (-2 in metric documents) for inset doors.
    int16_t getSidewaysOverlay(int side) const;
    int16_t getVerticalOverlay(int side) const;
    // The height of the front between countertop and toe kick.
    int32_t getFaceHeight() const;
    // The elevation of the top of front item n (integer length steps).
    int32_t getFaceItemTop(int32_t n, int side) const;
    // Fits the face of a side 0..3 (4: all four) to the face height.
    virtual void updateFaces(int side);
    // The automatic fronts: by kind and size, and around an appliance (the
    // front takes the symbol when it places it; else the caller keeps it).
    void buildStandardFront();
    void buildApplianceFront(baseSymbol* symbol);
    // What the front holds, for labels and the materials list.
    struct FrontSummary {
        int32_t special = 0;
        int32_t drawerCount = 0;
        int32_t doubleDrawerCount = 0;
        int32_t doorCount = 0;
        int32_t hingeSide = 4;
        int32_t drawerHandleCount = 0;
        int32_t drawerRunnerCount = 0;
        int32_t doorHandleCount = 0;
        int32_t hingeCount = 0;
    };
    FrontSummary getFrontSummary() const;
    int32_t countDoorItems() const;
    int32_t countHardwareItems() const;
    bool isSimpleFront() const;
    // Whether the side's neighbour is a cabinet within the heights (mu).
    bool neighbourOverlapsHeight(int side, double low, double high) const;
    Wall* getAgainstWall(int side) const;
    cabinet* getAgainstCabinet(int side) const;

    // --- Resolved settings, kinds and labels (CabinetSettings.cpp) ------------------------------
    // Each takes the default cabinet's value (one level) when its own holds
    // the marker and resolve is set, else the built-in value.
    int32_t getBacksplashHeight(bool resolve) const;
    int32_t getBacksplashThickness(bool resolve) const;
    int32_t getCountertopThickness(bool resolve) const;
    int32_t getCountertopOverhang(bool resolve) const;
    int32_t getToeKickHeight(bool resolve) const;
    int32_t getToeKickDepth(bool resolve) const;
    int32_t getFlatCornerWidth(bool raw) const;
    // A class above 10, or 6, 7 or 8, is an internal error and becomes 0.
    void validateShapeClass();
    // The resource string of the kind's name.
    int32_t getTypeNameStringId() const;
    // The general name of every kind: "Cabinet".
    int32_t getTypeNameStringId2() const override { return kCabinetTypeName; }
    static constexpr int32_t kCabinetTypeName = 6015;
    // The layer a new cabinet of the kind goes on.
    int32_t getDefaultLayerNumber() const;
    // A cabinet lies on its stored layer, or on its kind's layer while it
    // keeps the type default; a member of a block that lends its layer to
    // its members lies on the block's.
    void getTypeLayerId(LayerID& id) const override { id = LayerID(getDefaultLayerNumber()); }
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }
    const LayerObject& getLayerSource() const override;
    LayerObject& getMutableLayerSource() override;
    // Its own layer, its label's when it shows one, the layers its plan
    // drawing uses, and the countertop layer for a standard countertop.
    void addToLayerList(std::set<LayerID>& layers) const override;
    // "Cabinets, Labels"
    LayerID getLabelLayer() const override { return LayerID(kCabinetLabelLayer); }
    static constexpr int32_t kCabinetLabelLayer = -20;
    bool isStandardDepth() const;
    bool isStandardHeight() const;
    // The automatic label code, such as B24 or W3630L.
    std::string getLabelCode() const;

    // --- Doors, drawers and hardware (CabinetStyles.cpp) ----------------------------------------
    int32_t getSymbolStyle(int kind) const;
    void setSymbolStyle(int kind, int32_t value);
    static int32_t styleFromChoice(int kind, int32_t index);
    int32_t choiceFromStyle(int kind) const;
    void setStyleFromChoice(int kind, int32_t index);
    static int32_t getLastStyleChoice(int kind);
    static int32_t getSymbolFilterMask(int kind);
    static int32_t getSymbolKindCode(int kind);
    static int16_t getLibraryPullKind(int slot);
    int32_t getResolvedDoorStyle(bool resolve) const;
    int32_t getResolvedDrawerStyle(bool resolve) const;
    int32_t getResolvedEndPanelStyle(bool resolve) const;
    int16_t getResolvedPullKind(int slot, bool resolve) const;
    int16_t getPullPosition(int index, bool resolve) const;
    int32_t getDoorThickness(bool resolve) const;
    int32_t getDrawerThickness(bool resolve) const;
    bool usesBuiltInStyle(int kind) const;
    // Old style codes: a front style of 3 and the old default hardware
    // kinds become the markers.
    void convertLegacyStyleCodes();
    double getDoorRecess(bool isDrawer) const;
    double getFrontProjection(bool isDrawer) const;
    // How many of the symbol the materials list counts.
    int32_t getSymbolQuantity(const baseSymbol* symbol) const;

    // --- Materials (CabinetMaterials.cpp) ---------------------------------------------------------
    // Single-material kinds keep one slot (slot 1) that every index reads
    // and writes; an index above 6 reads unset.
    int32_t numMaterialParts() const override;
    // The names of the material parts, by part number (an empty name for a
    // part that is not offered): a soffit's ground cover or soffit, a
    // closet shelf's shelf, a partition's partition, the seven parts of the
    // other kinds; the doors, drawers and panels of the third part only as
    // far as no library symbol stands for them, the glass only with glass
    // doors.
    void addMaterialListItems(std::vector<std::string>& items) const override;
    // The symbols, then the member objects.
    int32_t numMaterialChildren() const override;
    // The material numbers of the parts the kind uses, as they resolve: a
    // closet shelf's and a partition's part 1, a soffit's parts 1 and 3,
    // the seven parts of the other kinds.
    void collectMaterialIds(std::set<int16_t>& ids) const override;
    // The slot's number; an unset one resolved through the default cabinet
    // and the plan's default materials when resolve is set.
    int16_t getMaterialNumber(int32_t index, bool resolve) const;
    int16_t getDefaultMaterialNumber(int32_t index) const override;
    // The same, resolved through the given plan's default cabinet and
    // default materials (for a cabinet that is not told its plan yet).
    int16_t getMaterialNumberIn(const basePlan& floor, int32_t index) const;
    int16_t getDefaultMaterialNumberIn(const basePlan& floor, int32_t index) const;
    // Numbers at or beyond the plan's material count (65 without a table)
    // become unset.
    void clearUndefinedMaterials(int32_t materialCount);
    // The moldings take the moldings slot (else the default cabinet's,
    // else -10).
    void applyMoldingMaterial();
    // What the countertop of the cabinet lists: its area, its exposed edge
    // and its backsplash length (model units).
    struct CountertopQuantities {
        double area = 0.0;
        double edge = 0.0;
        double backsplash = 0.0;
    };
    CountertopQuantities getCountertopQuantities() const;

    // --- Symbols of the slots and the front (CabinetSymbols.cpp) ----------------------------------
    // Index 0 fixture, 1 door, 2 drawer, 3 end panel, 4..9 hardware, then
    // the symbols of the front items, then those of the member objects.
    int32_t numSymbols() const override;
    baseSymbol* getSymbol(int32_t index) const override;
    // Links the symbol into slot 0..9; the old one is deleted unless keep
    // is set (the caller then owns it).
    void setSymbol(int32_t index, baseSymbol* symbol) override { setSymbol(index, symbol, false); }
    void setSymbol(int32_t index, baseSymbol* symbol, bool keep) override;
    // The parts 0 (fixture), 1 to 3 (door, drawer, end panel) and 4 to 9
    // (hardware) as the dialogs choose them.
    int32_t getPartChoiceCount(int32_t part) const override;
    int32_t getPartLibraryCategories(int32_t part) const override;
    int32_t getPartSymbolKind(int32_t part) const override;
    int32_t getPartStyle(int32_t part) const override;
    void setPartStyle(int32_t part, int32_t style) override;
    int32_t getPartChoice(int32_t part) const override;
    void setPartChoice(int32_t part, int32_t choice) override;
    void setPartToDefault(int32_t part) override;
    bool partUsesBuiltInChoice(int32_t part) const override;
    // The style and symbol a front item of the kind is drawn with.
    std::pair<int32_t, baseSymbol*> getItemStyleAndSymbol(int16_t itemKind) const;
    baseSymbol* getFrontItemSymbol(int32_t item, int side) const;
    // The first front item symbol that is a front appliance, with its item.
    std::pair<baseSymbol*, int32_t> getFrontApplianceSymbol() const;
    bool hasFrontAppliance() const { return getFrontApplianceSymbol().first != nullptr; }
    bool hasUndercounterAppliance() const;
    int32_t countFrontSymbolItems() const;
    baseSymbol* getFrontSymbol(int32_t n) const;
    static int32_t getPartIdForItemKind(int16_t itemKind);
    // Styles left to the default become built-in ones.
    bool resolveStyleDefaults();
    // The symbols of styles left to the default are dropped, or taken again
    // as copies of the default cabinet's.
    void dropDefaultStyleSymbols();
    void attachDefaultStyleSymbols();
    // The library symbols of styles left to the default, copied from the
    // default cabinet of the same kind.
    virtual void inheritDefaultSymbols(const cabinet& defaultCabinet);
    // Leaves the style of the symbol kind 1..9 to the default cabinet.
    void useDefaultStyle(int kind);

    // --- More geometry: rooms, dimension lines, elevation faces (CabinetPlacement.cpp) ----------
    // The room holding the middle of the depth line becomes the cabinet's
    // room (none for rooms of type 0); the room, or null.
    room* updateRoomIndex();
    // The side a dimension of the attach kind measures.
    pvector getDimensionSideLine(int32_t attachKind) const;
    // The side moved out by the countertop overhang where the countertop
    // runs past it.
    pvector getSideWithOverhang(int16_t side) const;
    // Whether the cabinet has a countertop of its own.
    bool hasAutomaticCountertop() const;
    // The face elevation views show, from the viewer's left to right, with
    // its mid height and height (model units, above the floor).
    struct FrontFaceLine {
        pvector line;
        double midHeight = 0.0;
        double height = 0.0;
    };
    FrontFaceLine getFrontFaceLine() const;

    // --- Dimension points (CabinetDimensionPoints.cpp) ------------------------------------------
    // Attach codes of the points a cabinet offers dimension lines: 1 the
    // middle of the back, 4..7 sides 0..3 at the bottom, 14..17 the same
    // sides past the countertop overhang, 104..107 the sides for the tops
    // option; 400 the fixture symbol, 401 the front appliance.
    static constexpr int16_t kFixturePoint = 400;
    static constexpr int16_t kFrontAppliancePoint = 401;
    // With the view's fixtures option, the fixture points; in a plan view,
    // with its sides or tops option, the sides whose start lies on the line
    // (not a side standing against a wall that lies on the line itself),
    // and with the tops option every side's top code.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // Offers the dimension line the front appliance (401) and the fixture
    // symbol (400) that the cabinet holds, with the view's pick tolerance;
    // nothing in a 3D view.
    void addFixtureDimensionPoints(dimenLine& line, TovelView& view);
    // The middle of the line a fixture point's symbol sits on; the origin
    // without that symbol or for another code.
    Location2 getFixtureDimensionPoint(int16_t kind) const;
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // The point of an attach code, taking a side line's start.
    Location2 getDimensionPoint(int16_t kind) const override;
    // The point of a mark's code for that dimension line: a side line's
    // middle when it runs the dimension line's way.
    bool getAttachPoint(Location2& point, const dimenLine& line, const dimenMark& mark) const override;
    // Makes the symbol the fixture and places it: along the depth line, or
    // on the bisector of a corner cabinet.
    void placeCornerFixture(baseSymbol* symbol);
    // Whether the cabinet takes the symbol as its new fixture: never into a
    // body that is a library symbol; a front appliance or a top fixture
    // replaces one of its kind only when the user agrees, and a sink goes
    // into a front of several drawers or appliances only when the user
    // agrees; a symbol that is neither is refused.
    bool acceptsFixtureSymbol(const baseSymbol& symbol);
    // Takes a copy of the library symbol, made for the view's document, as
    // the cabinet's front appliance (the front laid out round it) or its
    // top fixture; false, with nothing changed, for a cabinet in no floor
    // plan or a symbol it does not accept.
    bool setFixtureFromLibrary(TovelView& view, const baseSymbol& librarySymbol);
    // How far along the depth line a fixture of a cabinet that is no corner
    // starts: 0 unless it is a corner fixture (flag 0x400), which takes the
    // nearer to the back of two places, 3 inches back from the front and
    // centred in the free depth, but never behind the back.
    double getDefaultFixtureOffset(const baseSymbol* symbol) const;
    // Sinks and cooktops set into a top drawer: the drawer becomes a blank
    // area for an apron sink and a false drawer otherwise.
    static bool isApronSymbol(const baseSymbol& symbol);
    void applyApronRule(const baseSymbol& symbol);

    // --- Materials-list rows (CabinetListRows.cpp) --------------------------------------------------
    // The cabinet row's kind value (kind, plus 6 for a corner) and size
    // text; -1 for a base cabinet whose front holds an undercounter
    // appliance (no cabinet row), else 0.
    int32_t getListCategory(matRecord& row, int32_t& code) const;
    // Such as "Filler Full Height Cabinet" or "Corner Base Cabinet".
    std::string getListDescription() const;
    // Width, depth (whole integer units) and height in model units.
    double getListWidth() const;
    double getListDepth() const;
    double getListHeight() const;
    // Width x depth x height in the materials-list length format, with the
    // unit marks or without them.
    std::string getSizeText(bool unitMarks = true) const;
    // The list text of hardware slot 0 (door handles), 1 (drawer handles)
    // or 2 (hinges) with its count; empty when there is nothing to list.
    std::string getHardwareDescription(int slot) const;
    // The cabinet row, its countertop rows and its drawer runners.
    void addMaterialListItems(matList& list) override;
    using lobject::addMaterialListItems;
    // Base cabinets list their countertop area, edge and backsplash; wall
    // cabinets the backsplash area under them.
    void addCountertopRows(matList& list) const;
    // The strips that fill the gaps beside the cabinet up to the walls and
    // cabinets against its ends; a gap shared in halves with a neighbour is
    // listed whole by the cabinet listed first.
    void addFillerRows(matList& list) const;
    // The one row of a soffit's boxing: its material's area over the faces
    // that show.
    void addSoffitBoxRow(matList& list) const;
    // A temporary copy made for copying lists no filler strips.
    void setIsCopy(bool copy) { mIsCopy = copy ? 1 : 0; }

    // --- Plan outline and its adjustment (CabinetOutline.cpp) -------------------------------------
    // The side code of each edge of the outline, in its order: sides 0, 3,
    // (4, 5,) 1, 2 clockwise, with kFlatCornerEdge for each flat-corner cut.
    static constexpr int16_t kFlatCornerEdge = 12;
    std::vector<int16_t> getOutlineSideCodes() const;
    // The line of edge `edge` of the plan outline as edits and dimensions
    // address it: the outline's own edge for a flat-corner cut, else the
    // side line of the edge's side; the front when there is no such edge.
    pvector getEdgeBox(int32_t edge) const override;
    using lobject::getEdgeBox;
    // For a handle that stands for a side of the box, edge `edge` (0..3,
    // another index 0) of that side of the 3D frame (getAxes), in the
    // side's own face coordinates; for a handle that does not, the outline
    // edge as above.
    pvector getEdgeBox(HandleSide handle, int32_t edge) const;
    // The side a handle edge stands for: 0 right, 1 left, 2 back, 3 (and
    // 21) front, none for any other; and back from a side to its edge
    // (top 7, bottom 8, none 6).
    static HandleSide getSideHandleIdentity(int32_t handleEdge);
    static int16_t sideFromHandleIdentity(HandleSide side);
    // The side a handle edge stands for when the object is edited in the
    // view: a cabinet answers by the handle edge as above; an architectural
    // block by the side that faces along the view's direction.
    virtual HandleSide getSideHandleIdentity(int32_t handleEdge, const TovelView& view) const;
    // The plan outline as a new closed polyline (the caller owns it), with
    // its flat corners cut. Adjusted, its sides are first moved onto the walls
    // and cabinets that stand against them; a gap shared in halves with a
    // cabinet then enters the pair of sides into the counted pairs of the
    // list being built, when one is given.
    std::unique_ptr<polyLineS2> buildOutlinePolyLine(bool adjusted, matList* counting = nullptr) const;
    // How far the adjustment moves the start and the end of a side (0..3)
    // outward: the part of the gap to what stands against it that this
    // cabinet closes.
    std::array<double, 2> getOutlineAdjustment(int16_t side, matList* counting = nullptr) const;
    // Whether flat corners are cut: a positive resolved width and no corner
    // pilaster.
    bool cutsFlatCorners() const;
    // The side line (0..3) without the part the flat corners cut off: the
    // front end of a side, both ends of the front; the whole line where no
    // corner is cut.
    pvector getFlatCornerSideLine(int16_t side) const;
    // --- Floor changes and sloped soffit faces (CabinetHeights.cpp) -----------------------------------
    // The face height of a soffit with a drop measured along the slope the
    // drop gives it over its depth; the plain face height otherwise.
    double getSlopedHeight() const;
    // The floor elevation the cabinet's faces were built on.
    double getAppliedFloorElevation() const { return mAppliedFloorElevation; }
    void setAppliedFloorElevation(double elevation) { mAppliedFloorElevation = elevation; }
    // Built faces standing on another floor elevation than the one under
    // the cabinet now are out of date: the cabinet is invalidated in its
    // plan, which updates it.
    void checkFloorChanged();

    // --- Labels and soffit length (CabinetLabels.cpp) -------------------------------------------------
    // A soffit keeps a length of its own in the backsplash thickness (0 when
    // unset); other kinds read 0 and store nothing.
    int32_t getSoffitLength() const;
    void setSoffitLength(int32_t length);
    // Cabinets with a front, and those a schedule lists, show their label.
    bool showsLabel() const override;
    // By the label mode: the description, the materials-list text or the
    // typed text.
    std::string getLabel() const override;
    // The name of an undercounter appliance in the front, else the label
    // code.
    // (privilegedObject already names its stored description getDescription.)
    virtual std::string getLabelDescription() const;
    // The text a label or schedule shows for a finish code: unfinished,
    // finished, paneled, a face of items (6, 7) or unknown.
    static std::string getFinishText(int16_t code);
    // The text of the side's finish with the automatic codes decided.
    std::string getSideFinishText(int side) const;
    // The texts schedules show in the cabinet's row: its floor, its size,
    // the library door, drawer and end panel it uses, and the finishes of
    // its left, right and back sides; the general texts otherwise.
    std::string getScheduleColumnText(const schedule& table, int32_t column) const override;

    // --- Parts and material children (CabinetParts.cpp) ----------------------------------------------
    // Below numSymbols the symbols, beyond them the member objects; null
    // (an internal error without member objects) past them.
    lobject* getMaterialChild(int32_t index) override;
    const lobject* getMaterialChild(int32_t index) const override;
    // The symbol a surface part is made of: 29 the end panel, 32 the door,
    // 67 the drawer; for parts 30, 31 and the parts of surface groups 4 to
    // 6 the object the cabinet's surface part record of that code names;
    // null for other parts.
    lobject* getPartObject(int32_t part) override;

    // --- Faces copied and joined edges marked (CabinetFaceLinks.cpp) ---------------------------------
    // Deletes the four faces.
    void deleteCabFaces();
    // Each side takes a copy of the other cabinet's face, or none.
    void copyCabFaces(const cabinet& other);
    // Every stored contact and end-neighbour number becomes -1.
    void clearAgainstSeq();
    // Marks (line flag 0x10) the edges of an outline of at least 3 edges
    // whose side has a cabinet against it that overlaps the heights.
    void markJoinedOutlineEdges(polyLine& outline, double low, double high) const;

    // --- Materials of faces and symbols (CabinetMaterials.cpp) ----------------------------------------
    // The fixture, door, drawer, end panel and six hardware symbol slots
    // whose materials follow the cabinet's.
    static constexpr int32_t kSymbolSlotCount = 10;
    // The library door symbol's door (-11) and glass (-22) placeholders take
    // the cabinet's door material, or its glass with glass doors, and glass;
    // resolved in the cabinet's plan, or in the plan given.
    void applyDoorMaterials();
    void applyDoorMaterials(const basePlan& floor);
    // The material number an object built on the cabinet keeps beyond the
    // slots (a fireplace's own material), cleared with them; null for none.
    virtual int16_t* getExtraMaterialSlot() { return nullptr; }

    // --- Material names across documents (CabinetMaterials.cpp) ----------------------------------------
    // Records, for a trip to another document, the descriptions the numbers
    // of the faces' item symbols, the ten slot symbols, the member objects
    // and the seven slots stand for in the table (null: the cabinet's plan's;
    // nothing of the cabinet's own without one). A slot left to its default
    // forgets what it had recorded.
    void recordMaterials(const genPlanInfo* info) override;
    // Forgets what the cabinet, its faces, its symbols and its members
    // recorded.
    void dropRecordedMaterials() override;
    // On arrival: each recorded description is found in (or added to) the
    // table and its number stored in the slot it was recorded for; the faces,
    // symbols and members resolve theirs; nothing stays recorded.
    void propagateAttribute(genPlanInfo& info);
    void registerMaterials(genPlanInfo& defaults) override { propagateAttribute(defaults); }
    // The cabinet leaves its document: it records its materials there, so
    // that their names go with it, leaves its plan (and the plan's cabinet
    // list) and gives up the identities of itself and its members.
    void detachFromDocument();
    void releaseFromDocument() override { detachFromDocument(); }
    // The symbols the cabinet holds take their plan blocks and meshes into
    // the new document and belong to it from then on; nothing happens
    // within one document. Both must be given.
    void transferSymbols(Document* from, Document* to);
    // Every library symbol the cabinet holds, each once: its faces' items',
    // its ten slots', and the one a kind of placed symbol holds of its own.
    virtual void collectHeldSymbols(std::vector<baseSymbol*>& symbols) const;
    // Between the plans of two documents the symbols go with the cabinet.
    void transferToPlan(basePlan& from, basePlan& to) override;

    // --- Library door, drawer, end panel and hardware symbols (CabinetLibrarySymbols.cpp) ----------
    // The door, drawer or end panel symbol becomes one the library object
    // makes for the plan's document, and the style the library style;
    // single-material kinds take none.
    virtual void setLibraryDoor(LibrarySymbolSource& source);
    virtual void setLibraryDrawer(LibrarySymbolSource& source);
    virtual void setLibraryEndPanel(LibrarySymbolSource& source);
    // The identifier by which the door style and hardware properties name
    // a library symbol: stable for the symbol's name, never negative.
    static int32_t getLibrarySymbolId(const baseSymbol& symbol);
    // The door style property: a negative value drops the door symbol and
    // stores the style ~value; otherwise the source's door symbol must carry
    // the identifier, and a clone of it becomes the door with the library
    // style (an internal error and no change when it does not).
    void setDoorStyleFromProperty(const cabinet& source, int32_t value);
    // A hardware property for a slot (0..5): a negative value drops the
    // slot's symbol and stores the kind ~value; a given symbol is taken
    // (owned); otherwise the source's symbol in the slot must carry the
    // identifier and its clone is taken. A taken symbol sets the slot's
    // library kind.
    void setPullFromProperty(const cabinet& source, int slot, int32_t value, baseSymbol* symbol = nullptr);
    // The symbol a part of the 3D model stands for: 0 the fixture, 5 the
    // door, 6 the cabinet itself; null for others.
    virtual lobject* getSymbolForPart(int32_t part);

    // A cabinet pasted alone at a point is placed there as a new cabinet of
    // its kind (turned against the nearest wall or lined up with the nearest
    // cabinet, no narrower than it is), quietly; then it is updated, which
    // finds what it stands against (one of several pasted at once too).
    void paste(pasteInfo& info);

    // Two cabinets are the same when they would be built and listed alike:
    // kind, sizes, shape, settings as they resolve, materials, styles,
    // symbols, faces and member objects (what a replace of same objects
    // looks for).
    bool isSameAs(const lobject* other) const override;
    // A temporary copy for copying and editing: marked as a copy, in the
    // room it stands in, standing against what this cabinet stands against
    // and joined at its ends as this one is (without the walls and cabinets
    // knowing it: a copy's contacts release nothing of theirs), its outline
    // built.
    std::unique_ptr<cabinet> makeCopyClone() const;
    // What an edit drags in the cabinet's place: its copy clone, so that a
    // dragged or copied cabinet keeps knowing what it stood against.
    EditObjectCopy getOutlineList() const;
    EditObjectCopy makeEditCopy() const override;

    // The stored outline, rebuilt first when it is missing or stale.
    const polyLine* getPlanOutline();
    bool isInsideOutline(const Location2& point);

    // A click inside the plan outline hits the cabinet at distance 0; one
    // outside it lies as far away as the nearest outline edge.
    void findHit(FindInfo& info, FindInfoResult& result) override;

    // --- Snapping to the cabinet (CabinetOutline.cpp) -------------------------------------------
    // The cursor snaps to the plan outline; a cabinet whose outline gives
    // no target there offers the targets of its plain box (its width across
    // the depth line, about its centre).
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // Lines meet the cabinet where they cross its outline.
    void getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points) override;
    void getIntersectionsWith(lobject& object, const ::transform& toPlan, std::vector<Location2>& points) override;
    using lobject::getObject;

private:
    void replaceDoorMaterialPlaceholders(int16_t panel, int16_t glass);
    // Whether an item of the front shows the symbol.
    bool frontHoldsSymbol(const baseSymbol* symbol) const;
    SymbolLink* slotLink(int index);
    const SymbolLink* slotLink(int index) const;

public:
    // --- Surface part records of the 3D body (CabinetParts.cpp) ---------------------------------------
    // Kept by the 3D build for the objects its parts are made of; copies of
    // the cabinet start without them.
    void setSurfacePartRecords(std::vector<SurfacePartRecord> records) { mSurfaceParts = std::move(records); }
    const std::vector<SurfacePartRecord>& getSurfacePartRecords() const { return mSurfaceParts; }

private:
    std::vector<SurfacePartRecord> mSurfaceParts;

public:
    // --- In the plan: membership, collections, units (CabinetInPlan.cpp) -------------------------
    // Knows the plan when it is a floor plan.
    void joinPlan(basePlan* plan) override;
    // Gives up its slot in the plan's cabinet list (block members have none).
    void detach() override;
    // Moves into the floor plan of the target: list slot, room, members.
    void moveToPlan(basePlan* target, basePlan* source) override;
    // The cabinets that share the cabinet's list: its floor's, in index
    // order (none outside a floor plan or for a block member without block).
    void collectPlanCabinets(std::vector<cabinet*>& list) const;
    // Schedule selection by kind bits (0x1 base .. 0x40 other kinds); a
    // cabinet not selected loses its schedule reference.
    bool isSelectedByKindMask(int32_t mask);
    // What a fixture (placement class 3) or furniture (class 4) schedule of
    // the mask lists of the cabinet: its fixture symbol and its front's
    // appliance symbol, each when it matches.
    virtual void collectMatchingSymbols(int32_t kindClass, uint32_t mask, std::vector<lobject*>& list);
    // Whether the plan box overlaps another cabinet's of overlapping height
    // by more than half a square model unit.
    bool overlapsOtherCabinet() const;
    // Lengths between imperial and metric integer units; a kind that keeps
    // sizes of its own converts those too.
    virtual void convertUnits(bool toMetric);
    // Draws the plan symbol, then the plan label.
    void drawObject(drawingContext& context) override;
    // The cabinet as the edit controller shows it selected: on the edit
    // surface of the controller's surface parameters (the context's own
    // surface for the shared default), the plan outline in the selection
    // highlight colour, then the cabinet as drawObject draws it. In the
    // single-colour NOT-XOR feedback the outline is left to drawObject,
    // which draws it whole there, so no edge cancels itself out.
    void drawSelected(drawingContext& context, edit& controller) override;
    using lobject::drawSelected;

    // --- Placing against walls and neighbours (CabinetPlaceNew.cpp) ---------------------------------
    // The cabinet tool: a new cabinet at the point, fitted to its
    // surroundings and put into the view's plan (the floor given); null when
    // none was placed.
    static cabinet* createCabinetAt(TovelView* view, plan* floor, const Location2& point, uint8_t kind, bool filler,
                                    int32_t width, int32_t depth, int32_t top, int32_t bottom);
    // Fits the cabinet into its surroundings; true when it failed (the
    // caller deletes the cabinet). Kind codes 0..5 set the kind, 100 and
    // 101 keep it (100 keeps the position as reference).
    bool placeNewCabinet(TovelView* view, int32_t kindCode, bool isSymbol, int32_t minimumWidth, bool quiet);
    // The first orientation of a new cabinet at the point; the wall whose
    // surface its back was put against, if any.
    Wall* orientNewCabinetAt(TovelView* view, const Location2& point, int32_t kindCode);
    Wall* placeFillerAt(TovelView* view, const Location2& point, int32_t kindCode);
    // The wall nearest the point; within a foot the back is put on its
    // surface facing away (attached set).
    Wall* findNearestWall(TovelView* view, const Location2& point, bool& attached, double& distance);
    // The nearest cabinet of the plan that the kind code lines up with.
    static cabinet* findNearestCabinet(plan& floor, const Location2& point, int32_t kindCode, double offsets[2],
                                       TovelView* view, const std::vector<const lobject*>& excluded);
    // This cabinet when the kind code lines up with it and the point is
    // within the pick distance (which a hit lowers). A cabinet answers for
    // itself whether or not all is set; a block with all set answers for
    // its members.
    virtual cabinet* pickByKind(const Location2& point, int32_t kindCode, double& pickDistance, bool& contained,
                                bool all);
    static bool linesUpWithKind(int32_t kindCode, uint8_t candidateKind);
    // What each side touches: the object (wall or cabinet), its touching
    // side and the gap (32766 nothing, negative overlap). With a reach, a
    // cabinet farther from a side than the reach may go unfound (its side
    // then holds the wall beyond, or nothing): the placing and connecting
    // runs, which look no farther, then look only at the cabinets near this
    // one.
    static constexpr double kAnyReach = 1e300;
    void findAgainstObjects(lobject* objects[4], double gaps[4], int16_t sides[4], double reach = kAnyReach);
    void findNeighbourCabinets(lobject* objects[4], double gaps[4], int16_t sides[4],
                               const std::vector<const lobject*>& excluded, int32_t mode, double reach = kAnyReach);
    // The side contact test of side P against the candidate; P may switch
    // to its opposite in mode 4.
    bool findFacingSide(int16_t& P, const cabinet& candidate, int32_t mode, int16_t& Q, double& gap) const;
    // The cabinets meeting this one at an inside corner at its right (0)
    // and left (1) end.
    void findEndCabinets(cabinet* ends[2]) const;
    // The links again from the stored numbers, after reading or moving.
    virtual void linkAgainstObjects();
    // The nearest wall and gap per side (largest double without one).
    void findNearestWalls(Wall* walls[4], double gaps[4]) const;

    // --- Contacts and joins (CabinetConnect.cpp) ----------------------------------------------------
    // Releases the contacts with the object on every side that names it;
    // with the cabinet itself, every contact and both end links.
    void detachFrom(const lobject* object);
    void detachSide(int16_t side);
    // Rebuilds the contacts and end joins with the surroundings.
    virtual void reconnect();
    // The fellow members of a block member: nothing for a cabinet (a block
    // answers the members of the block that holds the cabinet).
    virtual void collectSiblings(std::vector<cabinet*>& list, const cabinet& member) const;
    // The object update, the room, the contacts.
    using lobject::update;
    void update() override;
    // Turns the cabinet about its position by the angle (radians).
    void turnBy(double radians);
    // The raw contact of a side, without the update setNearWall runs.
    void setContact(int16_t side, lobject* object, int16_t facingSide);
    void setEndLink(int16_t side, cabinet* neighbour) { setEndSlot(size_t(side), neighbour); invalidateOutline(); }

    // --- Editing (CabinetEdit.cpp) ------------------------------------------------------------------
    // Whether the cabinet may change size (no manufacturer lock here).
    // The sizes and limits below are virtual so that an object whose size
    // carries a symbol's scales (a placed symbol) follows every resize the
    // edit handles, the dialog and scaling make.
    bool canResize() const override { return true; }
    // Width and depth limits in model units.
    virtual std::pair<double, double> getWidthLimits() const;
    virtual std::pair<double, double> getDepthLimits() const;
    // The length of the front the doors are sized by (a bow front's bow
    // is limited on the way).
    double getFrontLength();
    // The edit's width (integer steps): automatic doors switch between
    // single and double at 24.01 inches of front.
    virtual void resizeWidth(int32_t width);
    // The edit's depth (model units): angled fronts keep their step, bows
    // and soffit drops their shape.
    virtual void resizeDepth(double depth);
    void setDepthIu(int32_t depth);
    // The depth without limits or shape changes; negative turns it round.
    void setRawDepth(double depth);
    virtual void setTopAndBottom(int32_t top, int32_t bottom);
    int32_t getEffectiveFlatCornerWidth() const;
    void clampFlatCorner(bool keep);
    // Drags the edge of a side (0 right, 1 left, 2 back, 3 front, 4 and 5
    // a corner's inner edges, 7 top, 8 bottom, 12 the flat corner) by the
    // distance, within the limits; the opposite edge stays.
    void offsetEdge(int16_t side, double distance);
    // Scales about the point (fy 0: as fx); nothing when it would grow past
    // the integer range.
    void scale(const Location2& centre, double fx, double fy) override;
    // Reflects the cabinet in the line; end and angled shapes swap sides.
    virtual void mirror(const pvector& line);

    // --- Generic properties (CabinetProperties.cpp) -------------------------------------------------
    // The 53 named properties, their values, and setting one from a source
    // cabinet's value (the door style and hardware take the source's
    // library symbols).
    static std::vector<std::string> getGenericPropertyNames();
    GenPropList* getGenericPropertyList(edit& controller) override;
    void getGenericPropertyValue(int32_t index, GenProp& value) const override;
    void setGenericPropertyValue(int32_t index, const GenProp& value) override;
    void setGenericPropertyValue(const lobject* source, int32_t index, const GenProp& value);
    // Copies the selected properties of another cabinet; false for another
    // object, or for a kind change of a base, full height or wall cabinet.
    bool copyGenericProperties(const GenPropList& selection, const lobject* source);
    // A hardware slot as the property reads it: a library symbol's number,
    // else the complement of the kind.
    int32_t getPullPropertyValue(int slot) const;
    // The number a library symbol is known by in the properties.
    static int32_t librarySymbolId(const baseSymbol& symbol);
    void setDoorStyleFromProperty(int32_t value, const cabinet* source);
    void setPullFromProperty(int slot, int32_t value, const cabinet* source);
    // A copy of the member objects (moldings) replaces them; an empty or
    // missing array removes them.
    void setMoldings(const SparsePtrArray<lobject*>* moldings);

    // --- The label in plan views (CabinetLabel.cpp) -----------------------------------------------
    // The label text in lines: the automatic code of base and full height
    // cabinets is split before its first 'x', or a long one after its last
    // digit (before any '-'); anything else is one line.
    static std::vector<std::string> splitLabelText(const std::string& text, bool split);
    std::vector<std::string> buildLabelLines() const;
    // A string of the text label and the line it is written along.
    struct LabelLine {
        std::string text;
        pvector placement;
    };
    // The text label's strings on their placement lines: two lines across
    // the cabinet (along its width, as its x axis runs), through the points
    // one label text height behind and in front of the label position, the
    // strings taking them in order; where text along them is turned round
    // to stay upright, the two lines change places, so that the first
    // string still reads above the second.
    std::vector<LabelLine> getLabelLines() const;
    // The label a plan view shows, after the plan symbol: nothing in a 3D
    // view, for a hidden label, or while the cabinet's layer or the label
    // layer is hidden; throws VixException for a context without a view.
    void drawPlanLabel(drawingContext& context);
    // Each label string along its placement line at the label text height,
    // on the label layer in its colour (in single-colour mode the moving
    // colour), over a transparent background.
    void drawTextLabel(drawingContext& context);
    // The marker circle round the cabinet: centred on the middle of the
    // depth line, 0.6 times the larger of the width and the depth.
    void drawLabel(drawingContext& context) override;

    // --- 3D measures and side tests (cabinet3DMeasures.cpp) --------------------------------------
    // Surface kinds of the faces a cabinet adds to a 3D model; each picks
    // the cabinet's material slot its part is made of.
    static constexpr int32_t kSurfaceFrontItem = 29;
    static constexpr int32_t kSurfaceHardware = 30;
    static constexpr int32_t kSurfaceBox = 31;
    static constexpr int32_t kSurfaceDoor = 32;
    static constexpr int32_t kSurfaceToeKick = 33;
    static constexpr int32_t kSurfaceCountertop = 34;
    static constexpr int32_t kSurfaceGlass = 35;
    static constexpr int32_t kSurfaceSoffit = 36;
    static constexpr int32_t kSurfaceShelfBody = 37;
    static constexpr int32_t kSurfaceDrawerFront = 67;
    static constexpr int32_t kSurfaceBacksplash = 68;
    // The side tags of 3D outline edges (besides the sides 0 to 3 and the
    // flat-corner edge 12): arc runs on the start and on the end side of an
    // end shape, both read as the front.
    static constexpr int16_t kTagArcRunStart = 10;
    static constexpr int16_t kTagArcRunEnd = 11;
    // An outline edge carries its side tag in the low 16 bits of its line
    // tag, and beside it whether it carries a front. A side that is not
    // exposed is marked hidden with the edge's locked flag, so that the
    // outline's offset (the countertop overhang, the toe-kick inset) leaves
    // it on the side line: a countertop stops at the wall behind it.
    static constexpr int32_t kEdgeTagMask = 0xFFFF;
    static constexpr int32_t kEdgeFrontFace = 0x10000;
    static int16_t getEdgeTag(const Line& edge);
    static void setEdgeTag(Line& edge, int16_t tag);
    static bool isFrontFaceEdge(const Line& edge);
    static void setFrontFaceEdge(Line& edge, bool on);
    static bool isHiddenEdge(const Line& edge);
    static void setHiddenEdge(Line& edge, bool on);
    // How an outline edge shows; where two box faces meet, the face of the
    // higher class runs through and the other stops short.
    enum OutlineEdgeClass : int16_t {
        kEdgeNone = 0,
        kEdgeBackAgainstWall = 1,
        kEdgeSideCovered = 2,
        kEdgeBackOpen = 3,
        kEdgeSideOpen = 4,
        kEdgeSideFront = 5,
        kEdgeBackFront = 6,
        kEdgeFront = 7,
    };
    // The panel switch of a side (bits 4, 5 and 3 of the option byte for
    // the sides 0, 1 and 2; every other side is always on).
    bool getSideSwitch(int16_t side) const;
    bool hasNoSideSwitches() const;
    // The side an edge tag stands for: the arc-run tags read as the front;
    // the six edges of a corner cabinet map by their direction.
    int16_t getEdgeSide(const Line& edge) const;
    // Elevations (model units, absolute) between which the box body runs:
    // above the toe kick and, on a base cabinet, below the countertop.
    void getBoxExtent(double& top, double& bottom) const;
    // The kind of front section i with its top and bottom (integer steps
    // above the floor); -1 for an index outside the front's sections.
    int16_t getFrontSectionSpan(int32_t index, int32_t& top, int32_t& bottom) const;
    // Front frame widths of one integer step or less: no face frame.
    bool hasFramelessFront() const;
    // How far the box front lies behind the door plane; never more than the
    // depth.
    double getFrontRecess() const;
    double getPanelThickness() const;
    bool hasPlainFlatSides() const;
    // Classes without an end shape: normal, angled front, bow front.
    bool hasPlainEnds() const;
    // Whether the edge of a side is a visible edge of the outline of the
    // surface kind.
    bool isSideExposed(int16_t side, int32_t kind) const;
    // Two hinges up to a door of 36 inches, three above.
    static int32_t getHingeCount(double doorHeight);
    // The elevation of a molding a distance (model units) below the top, or
    // above the bottom, and the surface kind it lies on (countertop, box or
    // toe kick).
    double getMoldingElevation(double distance, bool fromBottom, int32_t& kind) const;
    // Whether the other cabinet carries the same molding at this molding's
    // height: its first molding within 0.1 inch of that elevation must have
    // the same profile, offset and material. The index is that molding's
    // slot in the other cabinet's list.
    bool findMatchingMolding(const moldingObject& molding, const cabinet& other, int32_t& index) const;
    // The back face matches the front.
    bool hasFrontOnBack() const;
    // The lowest bottom of an opening or door section of the front, or the
    // top without side panels.
    double getLowestOpenSectionBottom() const;
    double getBottomPanelElevation() const;
    // The class of an outline edge for the surface kind; a null edge is a
    // failed check and gives kEdgeNone.
    int16_t classifyOutlineEdge(int32_t kind, const Line* edge) const;
    // By how much (negative) a box face along edge i of the outline stops
    // short at its start and its end; a keep flag leaves its end at 0.
    void getEdgeEndInsets(int32_t kind, const polyLine& outline, int32_t index, int32_t count, double insets[2],
                          const bool keep[2]) const;
    // How far the fixture symbol reaches past a side (model units, never
    // below 0).
    double getFixtureOverhang(int16_t side) const;
    // Whether this cabinet's fixture, or its neighbour's on the side,
    // overhangs the side between them by more than an inch.
    bool hasOverhangingFixture(int16_t side) const;
    // Whether side a stands free beside the neighbour on side k: the
    // neighbour's side a lies more than an inch behind this one's.
    bool isSideExposedBeside(int16_t a, int16_t k) const;

    // --- Outline shapes (cabinet3DOutline.cpp) --------------------------------------------------
    // Edge i (0..5) of the 3D outline: sides 1, 2, 0, 3, 4, 5 in turn, an arc
    // for a bowed front or a bowed diagonal corner face; tagged, and marked
    // hidden where its side is not exposed for the kind.
    std::unique_ptr<Line> makeOutlineEdge(int32_t index, int32_t kind) const;
    // The box edge of a side (the second back or front edge of a corner
    // cabinet with second set).
    std::unique_ptr<Line> makeSideEdge(int16_t side, bool second) const;
    // The four-edge box outline of the surface kind, closed (right, back,
    // left, front edges).
    std::unique_ptr<CounterTop> makeBoxOutline(int32_t kind) const;
    // The point and radius that shape an end of the class from the four box
    // corners (front-right, back-right, back-left, front-left).
    void getEndShape(const Location3 corners[4], Location2& centre, double& radius) const;
    // The shaped outline of an end, radius-end or peninsula cabinet from its
    // four-edge box outline; null when that does not have four edges, empty
    // after an internal error for a class without an end shape.
    std::unique_ptr<CounterTop> makeEndOutline(const polyLine& box, int32_t kind, int32_t& frontStart,
                                               int32_t& frontCount) const;
    // Tags the short straight edges continuing an arc as its arc runs.
    static void markArcRuns(polyLine& outline, int32_t arcIndex);
    // Replaces the corner before edge i of the outline by an edge along the
    // chord, rounded for a rounded flat corner; answers the new edge.
    Line* insertCornerEdge(polyLine& outline, int32_t index, const pvector& chord) const;

    // --- Outline polygons (cabinet3DOutlinePolygon.cpp) --------------------------------------------
    // Edge marks of an outline polygon: against a wall, covered by a
    // neighbour (no exposed face).
    static constexpr int32_t kEdgeAgainstWall = 0x40000;
    static constexpr int32_t kEdgeCovered = 0x80000;
    // The toe-kick depth limited by the box (integer steps).
    int32_t getToeKickInset() const;
    // How far, per unit of outline offset, the end of a wing of a corner
    // cabinet with a diagonal face and the side of the neighbour there move
    // for the offset face to meet the neighbour's offset front; 0 when the
    // diagonal has no length and for cabinets that are not corner cabinets.
    double getCornerOffsetFactor() const;
    // The closed outline of the box (31), the toe kick (33) or the
    // countertop (34), with the box's elevation and thickness; the edges
    // before the front edges and the shaped front's count come back. With a
    // list, every simple piece of it (the first is the result). Null when
    // nothing is left.
    virtual std::unique_ptr<CounterTop> getOutline(int32_t kind, int32_t& frontStart, int32_t& frontCount,
                                                   std::vector<std::unique_ptr<CounterTop>>* pieces) const;
    // The 45-degree cut of the corner at the start of edge i, its length
    // the width; failed where a wall, an attached cabinet or a near
    // neighbour stands at the corner or the edges are not square.
    pvector getCornerCut(const polyLine& outline, int32_t index, double width, bool& failed) const;
    // Cuts the corner pilasters or flat corners into the outline (classes 0
    // and 5); answers the corners counted.
    int32_t insertCornerPieces(polyLine& outline, bool toeKick) const;

    // --- Box panels and strips (cabinet3DPanels.cpp) ------------------------------------------------
    // A slab of a closed outline in the model: faces of the surface kind
    // from top - thickness up to top (parts 1 top, 2 bottom, 4 side flag, 8
    // sides), owned by the cabinet and carrying its plan index.
    void addSlab(plan3D& model, const polyLineS& outline, int32_t kind, double top, double thickness, int16_t parts,
                 std::vector<Face*>* made = nullptr);
    bool hasTopPanel() const;
    void buildBoxPanels(plan3D& model, const polyLineS& outline);
    void buildTopPanel(plan3D& model, const polyLineS& outline);
    void buildBottomPanel(plan3D& model, const polyLineS& outline);
    void buildReducedBottomPanel(plan3D& model, const polyLineS& outline, double z);
    // A four-sided slab between two segments.
    void buildSlabBetween(plan3D& model, double top, double bottom, int32_t kind, const pvector& a,
                          const pvector& b);
    // A band of faces between two distances along an outline, closed on its
    // inner side by a second polyline.
    struct StripRequest {
        plan3D* model = nullptr;
        int32_t kind = kSurfaceBox;
        double start = 0.0;
        double end = 0.0;
        double top = 0.0;
        double bottom = 0.0;
        Vector2 startDirection;
        Vector2 endDirection;
        const polyLine* outline = nullptr;
        const polyLine* inner = nullptr;
        int32_t mode = 0;
        bool clamp = false;
    };
    // Answers the faces built (none for an empty strip).
    int32_t buildOutlineStrip(const StripRequest& request);
    // The from side's face becomes the to side's, mirrored; the to side's
    // previous face comes back (null for none) to be put back afterwards.
    std::unique_ptr<cabFaceSpec> copyCabFace(int16_t fromSide, int16_t toSide);
    // The closed vertical rectangle over p and q between the elevations.
    static void makeVerticalRectangle(const Location2& p, const Location2& q, double top, double bottom,
                                      Location3 out[5]);

    // --- Panel end lines of a cabinet build (cabinet3DPanels.cpp) ------------------------------------
    // Where the box panel of a side ended when its end was extended, by side
    // code, for the start and the end of the panel: the toe kick of the same
    // side ends on the same line. Cleared when a cabinet's build begins.
    struct PanelEndLines {
        std::array<std::optional<pvector>, 4> starts;
        std::array<std::optional<pvector>, 4> ends;
        void clear()
        {
            starts.fill(std::nullopt);
            ends.fill(std::nullopt);
        }
    };
    PanelEndLines& getPanelEndLines() { return mPanelEndLines; }
    void beginPanelBuild() { mPanelEndLines.clear(); }

    // --- Side, back and toe-kick panels (cabinet3DSidePanels.cpp) -------------------------------------
    // A run of outline edges (from index start up to, not including, end)
    // as an open polyline, with the directions its two ends are cut along
    // (mitred where the outline turns gently or at a short corner edge) and,
    // with a panel depth, its copy moved that far into the outline.
    struct OutlineRun {
        std::unique_ptr<polyLine> run;
        std::unique_ptr<polyLine> inner;
        Vector2 startDirection;
        Vector2 endDirection;
        bool mitred[2] = {false, false};
    };
    static bool getOutlineRun(const polyLine& outline, int32_t start, int32_t end, double depth, OutlineRun& out);
    // The index after the run of edges that starts at index i: an arc with
    // the arc-run edges before and after it, else the edge alone.
    static int32_t getRunEnd(const polyLine& outline, int32_t i);
    // From edge i on: the lengths of the straight pieces leading into an
    // arc (tag 10) and of those continuing it (tag 11), the edge between
    // them, and the index of the edge after the run. A missing outline or
    // edge is the missing-object error.
    static int32_t getArcRunLengths(const polyLine* outline, int32_t i, double lengths[2], const Line** arc);
    // The unit direction of travel of an outline edge at its start or end.
    static Vector2 getEdgeTravelDirection(const Line& edge, bool atEnd);
    struct PlainPanelRequest {
        plan3D* model = nullptr;
        int32_t kind = kSurfaceBox;
        const polyLine* face = nullptr;
        const polyLine* inner = nullptr;
        Vector2 startDirection;
        Vector2 endDirection;
        double insets[2] = {0.0, 0.0};
    };
    // The box (31) or toe-kick (33) panel of one run of outline edges;
    // answers the faces built.
    int32_t buildPlainPanels(const PlainPanelRequest& request);
    // How far the cabinets at the two ends of a side cover it: per end the
    // point where the cover begins on the side line, the direction the
    // covering cabinet continues in there, and whether that end is covered.
    // End 0 is the start of the side's outline edge. Only a FRONT side with
    // a cabinet joined at an end is covered here; every other end keeps the
    // end point of the side line, uncovered.
    struct SideCover {
        Location2 ends[2];
        Vector2 directions[2];
        bool covered[2] = {false, false};
    };
    SideCover getSideCover(int16_t side, int32_t kind) const;
    // The parts of a side with nothing against it that the covering cabinets
    // at its ends reach over (classes 0, 4 and 5): strips along the first
    // edge of the face polyline from each end to the covered point. Answers
    // the faces built. With the stretch a face frame's end stiles leave
    // open (positions along the face), the strips stop at the stiles: what
    // a stile already covers gets no second face.
    int32_t buildExposedSideRemainder(plan3D& model, int32_t kind, int16_t side, const polyLine& face,
                                      const polyLine& inner, const std::pair<double, double>* open = nullptr);
    // Whether the toe kick of a side is open: the side is exposed for the
    // toe kick.
    bool isToeKickOpen(int16_t side) const;
    // The plain side and back panels of the box outline, then the toe
    // kick; the panel end lines start empty for each build.
    void buildBodyPanels(plan3D& model);
    void buildSidePanels(plan3D& model);
    void buildToeKick(plan3D& model);

    // --- Drawer boxes (cabinet3DDrawerBoxes.cpp) ----------------------------------------------------
    // The boxes behind the drawers of the front whose opening runs along the
    // line (insets at its two ends); answers the number of front sections.
    int32_t buildDrawerBoxes(plan3D& model, const pvector& faceLine, double leftInset, double rightInset);
    // One box behind the drawer front line between the elevations: two
    // sides, a back and a bottom.
    void buildDrawerBox(plan3D& model, const pvector& frontLine, double leftInset, double rightInset, double upper,
                        double lower);

    // --- Door, drawer and hinge hardware (cabinet3DHardware.cpp) --------------------------------------
    // Where the handles of a front leaf (line along the leaf, section kind,
    // top and bottom elevations) go: points on the leaf line and elevations.
    struct HandleSpot {
        Location2 point;
        double z = 0.0;
    };
    std::vector<HandleSpot> getHandleSpots(const pvector& leaf, int16_t kind, double top, double bottom) const;
    // The elevations of a door leaf's hinges: two, three over 36 inches,
    // in from the ends by the hinge position (at most a third of the door).
    std::vector<double> getHingeElevations(double top, double bottom) const;
    // The handles of one leaf, moved out onto the front face; answers the
    // faces built. Built outside any face-list scope, the handles (and
    // likewise the hinges) are cleaned up as one build of their own.
    int32_t buildFrontHandle(plan3D& model, const pvector& leaf, int16_t kind, double top, double bottom);
    // One handle of the hardware index's kind along the line (out of the
    // front, one inch) at the elevation.
    int32_t buildHandle(plan3D& model, const pvector& line, double z, int hardware, bool leftDoor);
    // The built-in hinges of a door leaf.
    int32_t buildDoorHinges(plan3D& model, const pvector& leaf, int16_t kind, double top, double bottom);

    // --- Door, drawer and panel fronts (cabinet3DFronts.cpp) ----------------------------------------
    // The front of one leaf (line along the face, its right normal out of
    // the cabinet) by the style of its section kind, then its handles and
    // hinges; answers the front faces built.
    int32_t buildFront(plan3D& model, const pvector& leaf, double top, double bottom, int16_t hingeSide,
                       int32_t sideCode, int16_t kind);
    // The byte tag a slab front gives its outer and inner faces and the
    // side faces along its bottom and its far end.
    static constexpr uint8_t kFrontFaceMark = 1;
    // A slab leaf, bevelled when the bevel fits into half its height; its
    // faces take the grain of the leaf (down a door, along a drawer).
    int32_t buildSlabFront(plan3D& model, const pvector& leaf, double top, double bottom, int32_t sideCode,
                           int16_t kind);
    // A framed leaf: stiles and rails 2.5 in wide round a recessed centre,
    // or a glass one for glass doors; nothing, after an internal error
    // report, when its bottom is not below its top.
    int32_t buildFramedFront(plan3D& model, const pvector& leaf, double top, double bottom, int32_t sideCode,
                             int16_t kind);
    // The library symbol fitted into the leaf.
    int32_t buildLibraryFront(plan3D& model, const pvector& leaf, baseSymbol& symbol, double top, double bottom,
                              int32_t sideCode, int16_t hingeSide, int16_t kind);
    void buildFrontHandles(plan3D& model, const pvector& leaf, double top, double bottom, int16_t hingeSide,
                           int16_t kind);
    // The surface kind of a leaf's faces: 29 panels, 32 doors (35 glass
    // doors in a plain style), 67 drawers and the rest.
    int32_t getFrontSurfaceKind(int16_t kind, bool plainStyle) const;
    // The style letter of a framed front: "s" for glass doors, else "c".
    const char* getFramedFrontStyleLetter(int16_t kind) const;
    // The handle kind of a leaf: a double door's leaves are a left and a
    // right door by their hinge side.
    static int16_t getHandleKind(int16_t kind, int16_t hingeSide);

    // --- Face frames (cabinet3DFaceFrames.cpp) ---------------------------------------------------------
    struct FaceFrameRequest {
        plan3D* model = nullptr;
        const polyLine* face = nullptr;
        const polyLine* inner = nullptr;
        double insets[2] = {0.0, 0.0};
        int32_t edgeIndex = 0;
        int32_t frontStart = 0;
    };
    // The end stiles, centre stiles, appliance fillers and blank-area panels
    // of one face that carries front sections, and the part of its side a
    // covering partner leaves to close; answers the frame pieces built.
    int32_t buildFaceFrame(const FaceFrameRequest& request);

    // Where the pieces of a walk over the body go: faces into a model, or
    // materials-list rows into a list (the same walk serves both).
    struct BuildTarget {
        plan3D* model = nullptr;
        std::vector<matRecord>* rows = nullptr;
    };
    // --- The 3D build (cabinet3DBuild.cpp) -----------------------------------------------------------
    // Base, full height and wall cabinets are built part by part along
    // their outline; the others are one prism.
    bool isBoxType() const;
    void build3DFaces(plan3D& model) override;
    void build3D(plan3D& model);
    // A library symbol's mesh built at the cabinet, turned from the
    // symbols' own front direction onto the cabinet's, its base lifted to
    // the elevation: at the far end of the reference line, in the
    // symbol's box, or from the middle of the back.
    void placeSymbol3D(plan3D& model, baseSymbol& symbol, double elevation);
    // The fixture symbol on the cabinet's top, unless it stands at the far
    // end; the symbols of the front's sections at the bottoms of their
    // sections.
    void placeFixtureSymbol(plan3D& model);
    // A soffit's rise (fine units): its top slopes up by it from the back
    // to the front. Soffits keep it where other kinds keep the backsplash
    // thickness; 0 for the other kinds.
    int32_t getSoffitRise() const;
    // The body of a soffit whose top slopes up to its front.
    void buildSoffitBody(plan3D& model);
    void placeSectionSymbols(plan3D& model);
    // The placement of a symbol at a point, its own front direction turned
    // onto the direction.
    static transform3 symbolPlacement(const Location2& at, const Vector2& direction);
    // The walk over the body outline: face frames, fronts and panels into
    // the target's model, or the rows of fronts into its list.
    void buildAlongOutline(const BuildTarget& target);
    // The countertop slab of this cabinet alone, with the backsplash along
    // its edges against walls.
    void buildCountertop(plan3D& model);

    // --- Backsplashes (cabinet3DBacksplash.cpp) ----------------------------------------------------
    // End-cap bits of a backsplash run: close its start, close its end.
    static constexpr uint8_t kBacksplashStartCap = 4;
    static constexpr uint8_t kBacksplashEndCap = 8;
    // One piece of a backsplash run: where it starts along the run (model
    // units) and its height (fine units); it ends where the next one starts.
    struct BacksplashSpan {
        double start = 0.0;
        int32_t height = 0;
    };
    // The pieces of a run from s to e at elevation z, height fine units
    // high, cut down where the openings of the wall behind it reach into it
    // (at most ten); none when nothing is left.
    std::vector<BacksplashSpan> getBacksplashSpans(const Wall* wall, const Location2& s, const Location2& e, double z,
                                                   int32_t height) const;
    // One backsplash run from s to e (their elevation its base), its pieces
    // extruded with the profile thickness wide towards the end directions
    // (the side the backsplash stands on, mitred where runs meet), capped
    // by the cap bits; surface kind 68, this cabinet's plan index.
    void buildBacksplashRun(const Wall* wall, plan3D& model, int32_t height, int32_t thickness, const Location3& s,
                            const Location3& e, const Location2 directions[2], uint8_t caps);
    // The backsplash along the edges of a countertop slab that lie against
    // walls (its sides only with backsplash at sides).
    void buildCountertopBacksplash(plan3D& model, const polyLineS& countertop);
    // What a base cabinet adds by itself: a free-standing back when it
    // always shows one and no wall is behind it, and sides beside taller
    // neighbours with backsplash at sides.
    void buildBaseCabinetBacksplash(plan3D& model);
    // A wall cabinet's backsplash height: down to the top of the base
    // cabinet's backsplash under it, the base cabinet against the same wall
    // that overlaps its back most (by more than an inch).
    void updateWallBacksplashHeight();
    // The backsplash hanging below a wall cabinet against a wall.
    void buildWallCabinetBacksplash(plan3D& model);
    // The backsplash of a base or wall cabinet that does not follow
    // countertop edges.
    void buildBacksplash(plan3D& model);
    // The rows of the fronts, panels and their hardware.
    void addFrontRows(matList& list);

    // --- Fitting outlines to walls and neighbours (cabinet3DFitting.cpp) ------------------------
    // Fit switches: only against a neighbour whose heights hold the
    // elevation; split off and mark covered the part along what stands there.
    static constexpr uint32_t kFitHeightTest = 0x1;
    static constexpr uint32_t kFitMarkCovered = 0x2;
    // Cuts the back (edge 1) and front (edge 3) of a four-edge outline where
    // they meet the lines and rebuilds the side between the cuts: end 0 the
    // left side (edge 2), end 1 the right (edge 0). False, the outline as it
    // was, when either does not meet its line.
    static bool trimOutlineEnd(polyLine& outline, int16_t end, const pvector& line1, const pvector& line2);
    // The toe kick of a bow front, its outline offset by x: the short edges
    // beside the arc moved in by x, the arc and the sides cut to them, and
    // the short edges tagged as the arc's runs. Needs six edges and the arc
    // two edges before the end; false otherwise. A null outline or edge is
    // the missing-object error.
    static bool trimBowFrontToeKick(polyLine* outline, double x);
    // The line the outline's edge of a side 0..3 is to lie on: the surface
    // of the wall there, or the neighbour's facing side (stretched by its
    // overhang for the countertop, its inset for the toe kick); without
    // anything there, this side reversed.
    pvector getSideReferenceLine(int16_t side, int32_t kind) const;
    // Moves the two side edges of a four-edge outline onto the walls and
    // neighbours at them (half-way to a cabinet of the same kind of class),
    // or cuts it to a corner partner's back and front or a neighbour's own
    // countertop; skip (two flags, may be null) leaves a side alone.
    void fitOutlineToNeighbours(polyLine& outline, int32_t kind, double elevation, uint32_t flags,
                                const bool* skip) const;
    // The outline edge of a side tag (the last of two on a corner cabinet).
    std::unique_ptr<Line> getCustomOutlineEdge(int16_t tag, bool last) const;
    // The edge of the neighbour's own countertop in the plan that runs along
    // the side within three inches of its middle.
    bool findCustomCountertopEdge(const cabinet& neighbour, const pvector& side, pvector& edgeLine) const;

    // --- Moldings in 3D (cabinet3DMoldings.cpp) ---------------------------------------------------
    // One molding run: the polyline the molding is swept along (the molding
    // copied into it at its elevation), the cabinet that owns it and the
    // molding's slot there. A run joined into another is emptied.
    struct MoldingRun {
        std::unique_ptr<ExtrusionPolyLine> run;
        const cabinet* owner = nullptr;
        int32_t index = -1;
    };
    using MoldingRunList = std::vector<MoldingRun>;
    // The runs of every molding of the cabinet.
    void addMoldingRuns(MoldingRunList& runs) const;
    // The runs of one molding along the exposed edges of the outline at its
    // elevation; none for a molding without width or height, or outside
    // the cabinet's height.
    void addMoldingRun(MoldingRunList& runs, const moldingObject& molding, int32_t index) const;
    // Joins runs of equal moldings whose ends lie within half an inch,
    // cutting them where their edges meet or making edges in line one;
    // a run whose end meets its own start closes.
    static void joinMoldingRuns(MoldingRunList& runs);
    // The faces of the joined runs this cabinet owns.
    void buildMoldings(plan3D& model);
    // The cabinets that continue the molding from this one, walking over
    // the sides and corner partners (this one first, unless excluded).
    void collectMoldingGroup(const moldingObject& molding, std::vector<const cabinet*>& list,
                             const cabinet* exclude) const;
    bool hasMatchingMolding(const moldingObject& molding) const;

    // --- Pilasters, modules and legs (cabinet3DPilasters.cpp) -------------------------------------
    // Whether a front pilaster stands at end 0 or 1 of the front: 0 none, 1
    // this cabinet's own, 2 at a joint with a neighbour, 3 the neighbour's.
    // The width is the pilaster width (the symbol is fitted to it); the
    // centre its middle's distance from that end of the front line.
    int16_t getFrontPilasterExtent(int16_t end, double& width, double& centre) const;
    // The front pilaster at an end of a front run (0 its start, 1 its
    // finish) between the elevations, with its block in the toe-kick
    // recess; in list mode its row.
    void buildFrontPilaster(const BuildTarget& target, const polyLine& front, int16_t end, double top, double bottom);
    // The corner pilaster on an inserted corner edge.
    void buildCornerPilaster(const BuildTarget& target, const Line& edge, double top, double bottom);
    // Divides outline edge i into two or three equal modules by the module
    // setting, over the part of the front line left between partners and
    // pilasters.
    void splitFrontEdge(polyLine& outline, int32_t index) const;
    // The legs at end 0 or 1 of the straight run of cabinets along the
    // outline's front or back edge i: the corners of the run's two ends
    // (first, by end) and the depth there (the starts of second). Answers
    // the cabinet at the far end, or null where no legs stand.
    const cabinet* getLegPoints(const polyLine& outline, int32_t index, int16_t end, pvector first[2],
                                pvector second[2]) const;
    // The leg symbol at that end, fitted to half the run and half the
    // depth, from the floor up to the top; in list mode its row.
    void buildLegs(const BuildTarget& target, const polyLine& outline, int32_t index, int16_t end, double top,
                   double floor);
    // A hardware symbol's mesh standing on the line's start, facing along
    // it, its base at the elevation; of the surface kind (the box unless
    // said), this cabinet's plan index.
    void placeHardwareAlong(plan3D& model, baseSymbol& symbol, const pvector& line, double elevation, bool mirrored,
                            int32_t kind = kSurfaceBox);
    // A pilaster of the hardware slot out of the point by its depth, from
    // the bottom up, or its row in list mode; answers how far its block
    // reaches out (half the depth for a corner piece), negative in list mode.
    double placePilaster(const BuildTarget& target, int slot, baseSymbol& symbol, const Location2& at,
                         const Vector2& out, double depth, double bottom);
    // The block under a pilaster: the rectangle as wide as given about the
    // line, from the cabinet's bottom up to the top.
    void buildPilasterBlock(plan3D& model, const pvector& line, double width, double top);
    // The block under a pilaster bounded by the corners, from the cabinet's
    // bottom up to the top.
    void buildPilasterBlockOutline(plan3D& model, const std::vector<Location2>& corners, double top);

    // --- Front sections (cabinet3DSections.cpp) ---------------------------------------------------
    // Section kinds that take the style's symbol (doors, drawers, panels).
    static bool hasStyledKind(int16_t kind);
    // The hinge side of a leaf of the kind: the single (or first) leaf, or
    // the second leaf of a double.
    static int16_t getLeafHingeSide(int16_t kind, bool secondLeaf);
    // The front line of the cabinet reversed (or, for a run of outline
    // edges, from the run's end to its start), cut back at an end where a
    // corner partner's front meets it so that the fronts clear the
    // partner's; status 1 when it was cut, else 0. A run of more than one
    // edge or of one curved edge is not cut.
    pvector getTrimmedFrontLine(int32_t& status, const polyLine* run) const;
    // The leaves of a run of outline edges that carries front sections (its
    // open polyline, the edge index, the index after the run and the
    // number of edges before the front).
    void buildFrontFaces(const BuildTarget& target, const polyLine& front, int32_t edgeIndex, int32_t after,
                         int32_t frontStart);
    // The sections of the front laid out along the line from its start;
    // status 1 keeps a narrow automatic double door single.
    void buildFaceSections(const BuildTarget& target, const pvector& line, int32_t status, int32_t sideCode);
    void buildDoubleLeaf(const BuildTarget& target, const pvector& line, double upper, double lower, int16_t kind,
                         int32_t sideCode);
    // One leaf: its front in the model, or its rows in the list.
    void buildSection(const BuildTarget& target, const pvector& line, double upper, double lower, int16_t hinge,
                      int32_t sideCode, int16_t kind);
    // The panels of a paneled end or back (its run's open polyline); they
    // follow the door rows of the front.
    void buildPaneledSide(const BuildTarget& target, const polyLine& run);
    void buildPanels(const BuildTarget& target, const pvector& line, int32_t sideCode);
    void buildFullPanel(const BuildTarget& target, const pvector& line, int32_t sideCode);
    void buildSinglePanel(const BuildTarget& target, const pvector& line, int32_t sideCode);
    void buildPanelPerDoorRow(const BuildTarget& target, const pvector& line, int32_t sideCode);
    int32_t countStyledSections() const;
    int32_t countDoorRows() const;
    // The upper and lower elevations (absolute) of front section i, moved
    // out by the top and bottom overlap for styled kinds.
    void getSectionLeafSpan(int32_t index, double& upper, double& lower) const;

    // --- The plan symbol (CabinetInPlan.cpp) ----------------------------------------------------------
    // The filled box, its outline edges (left out where they lie against a
    // wall or run along a neighbour), the module lines and the face
    // indicator.
    void drawPlanSymbol(drawingContext& context);
    void drawPlanFill(drawingContext& context, const polyLine* outline);
    // Plain: every edge whole (single-colour and fill-less drawing).
    void drawOutlineEdges(drawingContext& context, const polyLine* outline, bool plain);
    // The pieces of a side that reach past the ends of the wall it stands
    // against, as pairs of points.
    void clipSideAgainstWall(const pvector& edge, int16_t side, std::vector<Location2>& points) const;
    // The piece p-q as a pair of points, unless it is shorter than a
    // thousandth of an inch.
    static void appendSegment(const Location2& p, const Location2& q, std::vector<Location2>& points);
    // The sides shared with a neighbouring module: whole lines, or with
    // ticks only their first and last 3 plan units.
    void drawModuleLines(drawingContext& context, bool ticks);
    // Whether module lines are drawn as end ticks on the module-line layer:
    // the plan's cabinet defaults say module lines go on that layer, and
    // the cabinet is on a floor plan.
    bool drawsModuleLineTicks() const;
    // The lazy-susan symbol of a corner cabinet: a circle, or a disc round
    // the middle closed by a chord or by a corner.
    void drawLazySusan(drawingContext& context);
    // The first symbol of the front's sections that is drawn in plan inside
    // the cabinet; none without one.
    baseSymbol* findPlanFixtureSymbol() const;
    // That symbol's plan drawing fitted into its box in the cabinet.
    void drawFixtureSymbol(drawingContext& context, baseSymbol& symbol);
    bool showsFaceIndicator(const drawingContext& context) const;
    void drawFaceIndicators(drawingContext& context);
    // A V on the edge's middle, its arms (at most 4 inches) opening to the
    // edge's right.
    void drawFaceIndicatorChevron(drawingContext& context, const pvector& edge) const;
    // What a size edit shows on the cabinet while it runs (0 none).
    int16_t getEditDimensionState() const { return mEditDimensionState; }
    void setEditDimensionState(int16_t state) { mEditDimensionState = state; }
    // The temporary dimension of that edit: the width along the FRONT
    // (state 2), 22 in out for wall cabinets and soffits and 10 in for the
    // others, or the depth along the RIGHT side (state 3), -8 in; nothing in
    // any other state (CabinetLabel.cpp).
    void drawEditDimension(drawingContext& context) const;
    // The countertop slabs of the cabinets (each cabinet's countertop
    // outline), merged where they overlap or touch.
    static void makeCountertopSlabs(const std::vector<const cabinet*>& group,
                                    std::vector<std::unique_ptr<CounterTop>>& slabs);
    // Whether the other cabinet's countertop joins this one's: a base
    // cabinet with the same top, countertop and backsplash.
    bool sharesCountertopWith(const cabinet& other) const;
    // The cabinets whose countertops join this one's, walking over shared
    // sides; answers the one with the lowest plan index, or at once a lower
    // one when asked to stop there.
    const cabinet* collectCountertopGroup(std::vector<const cabinet*>& list, bool stopAtLower,
                                          const cabinet* exclude) const;
    // The slabs of this cabinet alone, or of its whole group.
    void buildCountertopPieces(std::vector<std::unique_ptr<CounterTop>>& slabs, bool single) const;
    // The plan outline of a fixture symbol that cuts its opening into the
    // countertop (a sink): its width-by-depth box where it stands on the
    // cabinet; empty for any other fixture.
    std::vector<Location2> getFixtureCutOut() const;
    // Cuts that opening into the slab when the slab holds all of it.
    bool cutFixtureOpening(CounterTop& slab) const;

    // --- Rows of fronts and hardware (CabinetListRows.cpp) -------------------------------------------
    // The front, handle and hinge rows of one leaf, appended in that order.
    void addSectionRows(std::vector<matRecord>& rows, const pvector& leaf, double upper, double lower,
                        int16_t kind) const;
    std::optional<matRecord> makeFrontRow(double width, double height, int16_t kind, int32_t style,
                                          const baseSymbol* symbol) const;
    std::optional<matRecord> makeHandleRow(int16_t kind) const;
    std::optional<matRecord> makeHingeRow(int16_t kind, double height) const;
    // Hardware 3 front pilaster, 4 corner pilaster, 5 leg symbol.
    std::optional<matRecord> makePilasterRow(int hardware, bool wide) const;
    std::optional<matRecord> makeLegRow(int hardware, double a, double b) const;

private:
    PanelEndLines mPanelEndLines;
    int16_t mEditDimensionState = 0;

public:

private:
    bool mReconnecting = false;
};

class plan;

// The cabinet of the plan whose plan box holds the point, with the point's
// distances to the box's edges across its width (distances[0]) and along
// its depth (distances[1]): both negative inside. Null when no cabinet
// holds the point strictly inside.
cabinet* findCabinetAt(plan& floor, const Location2& point, double distances[2]);
// The first cabinet of the kind whose plan box holds the point strictly
// inside; null when there is none.
cabinet* findCabinetOfKindAt(plan& floor, const Location2& point, uint8_t kind);

// The cabinets of a plan window in their layers: the merged countertop
// fills, every cabinet's symbol and label, the countertop outlines, then
// the labels again on top.
void drawPlanCabinets(drawingContext& context, const std::vector<cabinet*>& cabinets);
// Only the fill of a countertop slab.
void drawCountertopFill(drawingContext& context, const CounterTop& top);
