#pragma once
// The base of the objects that sit in a wall: doors, windows, mulled units,
// piers and fireplace openings.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/StepTrace.h"
#include "foundation/Location2.h"
#include "foundation/UncopiedPointer.h"
#include "foundation/Vector2.h"
#include "model/lobject.h"
#include "openings/openingLabelInfo.h"
#include "text/ScheduleRef.h"

class Wall;
class objectLabel;
class genPlanInfo;
class plan;
class room;
class drawingContext;
class coreWindow;
struct IntRect;

class baseSymbol;
class openSymbol;
class muntinData;
class moldingObject;
template <class T>
class SparsePtrArray;
struct FramingOutlineOptions;
class wallFrameSpec;
struct OpeningOutlineRecord;
class plan3D;
class matList;
class PlotLineArray;

class opening : public lobject, public openingLabelInfo {
public:
    VISITABLE_AS(opening, lobject)

    // A member of a mulled unit goes with its unit.
    bool canCopy() const override { return !isMullMember(); }
    bool canMove() const override { return !isMullMember(); }
    // Doors, windows and mulled units have library kinds to take their
    // place; a window inside a mulled unit goes with its unit.
    bool canReplaceFromLibrary() const override
    {
        const int16_t kind = which();
        return (kind == 9 || kind == 10 || kind == 55) && !isMullMember();
    }
    bool canRotate() const override { return false; }
    bool isSolid() const override { return true; }
    // The library keeps a window (kind 3) or a doorway (kind 4) as a copy
    // of the opening.
    bool isSymbolBased() const override { return true; }
    std::unique_ptr<lobject> makeLibrarySymbol(int32_t kind) const override;
    // Whether the opening carries a muntin pattern, and the pattern made
    // again from the opening's sizes (a library copy keeps it in step).
    virtual bool hasMuntinData() const { return false; }
    virtual void rebuildMuntins() {}
    // An opening with a muntin pattern in a wall of a plan makes the
    // pattern again.
    virtual void refreshMuntins();

    // A component of a bay or a bow window unit (its wall belongs to the
    // unit, not to the opening itself).
    virtual bool isBayWindowComponent() const;
    virtual bool isBowWindowComponent() const;
    // A member of a mulled unit.
    virtual bool isMullMember() const { return getParentO() != nullptr; }
    // Whether a gable can be built over the opening, and whether it has one.
    virtual bool canMakeGable() const;
    virtual bool hasGable() const;
    // A new opening at its defaults; a copy keeps its settings and copies
    // its symbol, muntins and mouldings, but names no mate and belongs to
    // no mulled unit.
    opening();
    explicit opening(Document*);
    opening(const opening& other);
    opening& operator=(const opening& other);
    ~opening() override;

    // Where the opening sits, and the direction across its wall in which its
    // depth is measured.
    Location2 getPosition() const override { return mPosition; }
    void setPosition(const Location2& position) { mPosition = position; }
    const Vector2& getDepthDirection() const { return mDepthDirection; }
    void setDepthDirection(const Vector2& direction) { mDepthDirection = direction; }
    double getDepth() const { return mDepth; }
    void setDepth(double depth) { mDepth = depth; }

    // The opening's width along its wall (model units), and the side of the
    // wall line its depth reaches to: right for non-zero, else left.
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
    int16_t getSide() const { return mSide; }
    void setSide(int16_t side) { mSide = side; }
    // On an exterior wall (side 0 or 1), the wall face that looks outside,
    // numbered as the wall's surface offsets and the faces a door's jambs and
    // swing are drawn on: the side code counts the faces the other way round.
    // Other side codes come back as they are.
    int16_t getExteriorFace() const { return mSide == 0 ? int16_t(1) : mSide == 1 ? int16_t(0) : mSide; }

    // Where along its wall the opening sits: the distance from the wall's
    // start (model units).
    double getPositionAlong() const { return mPositionAlong; }
    void setPositionAlong(double distance) { mPositionAlong = distance; }
    // The points a dimension mark on the opening measures to, by the mark's
    // kind: its centre, or one of its jambs (the edge of its width toward
    // its wall's start or end) along the wall. Kinds it does not know
    // answer the centre, as does an opening without a wall.
    static constexpr int16_t kDimensionCentre = 1;
    static constexpr int16_t kDimensionStartJamb = 4;
    static constexpr int16_t kDimensionEndJamb = 5;
    Location2 getDimensionPoint(int16_t kind) const;
    // The heights of the opening's top and bottom above the floor, in
    // integer units.
    int32_t getTopHeight() const { return mTopHeight; }
    void setTopHeight(int32_t height) { mTopHeight = height; }
    int32_t getBottomHeight() const { return mBottomHeight; }
    void setBottomHeight(int32_t height) { mBottomHeight = height; }
    // The area the opening takes out of its wall's face: its width by its
    // top less its bottom (square model units).
    double getFaceArea() const;

    // The two updates an opening of an old file runs: one with its floor,
    // one with the document defaults. They belong to the opening model;
    // until its old data is read they only report that they ran.
    virtual void updateOldForFloor(plan&) { noteStep("opening::updateOldForFloor"); }
    virtual void updateOldForDefaults(genPlanInfo&) { noteStep("opening::updateOldForDefaults"); }

    // The wall the opening sits in; null for none. Not owned. A mulled unit
    // gives its members the same wall.
    Wall* getWall() const { return mWall; }
    virtual void setWall(Wall* wall) { mWall = wall; }
    // The opening's wall becomes the given one (null for none); a previous
    // wall lets go of the opening first.
    void setOpeningWall(Wall* wall);
    // The rooms beside the opening: on each side of its wall the room whose
    // stretch of that side holds the opening's position, first side 0, then
    // side 1; rooms without floor and ceiling heights are left out.
    std::vector<const room*> getRoomsBeside() const;
    // The heights of the rooms beside the opening: the highest of their
    // floors and the lowest of their ceilings; false without rooms.
    virtual bool getRoomHeightLimits(double& floor, double& ceiling) const;
    // The same with the opening's bottom and top above that floor (its
    // stored heights added to it); without rooms beside it the wall's own
    // bottom and top at the opening stand for the floor and the ceiling
    // (false then, and 0 for all four without a wall).
    bool getRoomHeightLimits(double& floor, double& ceiling, double& bottom, double& top) const;
    // The full form, in elevations (model units): floor and ceiling the
    // highest room floor and the lowest room ceiling on the searched faces
    // of the wall, bottom and top the opening's absolute heights above that floor.
    // The exterior face is not searched: it stands at the floor's default
    // height, as does face 0 of an interior wall until a room is found
    // there. Without rooms the wall's own bottom and top at the opening
    // stand for floor and ceiling. A platform's opening takes the lowest of
    // the floors instead. The answer is, for a negative mode, the highest
    // floor under the rooms (with mode -2, or a negative mode for a room
    // whose floor is the ceiling below, the rooms beside the parallel wall
    // under this one on the floor below), else the step from the face-0
    // room's floor up to the face-1 room's. foundRoom tells whether a room
    // was searched and found.
    double getRoomHeightLimits(double& floor, double& ceiling, double& bottom, double& top, int16_t mode,
                               bool* foundRoom = nullptr) const;
    // Openings of platforms answer true: the lowest floor beside them
    // counts, not the highest.
    virtual bool platformQuery() const { return false; }
    // The side the opening's body faces into, where it has a body of its
    // own beside the wall (a fireplace's room side); others answer their
    // side code.
    virtual int16_t getBodySide() const { return mSide; }
    // How much higher the floor of the room on face 1 is than that of the
    // room on face 0 (the step a door between them spans); 0 unless both
    // faces have a room.
    double getRoomFloorStep() const;
    // Fits the heights into the room when the rooms change: an opening the
    // target top (integer steps above the plan's zero) misses is centred on
    // it, then moved down under the room's height (at most maxTop) and up
    // onto minBottom (at least 0), the top kept under the room; a height
    // left below 3 nominal inches takes the width to 0. kNoTargetTop skips
    // the fitting. True when the width is below a nominal inch or the
    // height shrank.
    static constexpr int32_t kNoTargetTop = 2147483647;
    bool fitToRoomHeight(int32_t targetTop, int32_t maxTop, int32_t minBottom);
    // Whether the opening's top rises above its wall's own top there
    // (upward) or its bottom falls below the wall's bottom; false without a
    // wall, for an opening not built, or where the wall has no height of
    // its own.
    bool reachesBeyondWall(bool upward) const;

    // The opening's state flags (0x2000 to 0x10000 follow the shape of its
    // wall). Sets (on) or clears the bits of the mask; answers the mask when
    // set, 0 when cleared.
    uint32_t getStateFlags() const { return mStateFlags.bits; }
    uint32_t setStateFlags(uint32_t mask, bool on)
    {
        mStateFlags.bits = on ? (mStateFlags.bits | mask) : (mStateFlags.bits & ~mask);
        return on ? mask : 0;
    }

    // --- Membership of a mulled unit --------------------------------------------------
    // State flag of a member of a mulled unit; the unit it names is followed
    // only while the flag is set. A copy of an opening belongs to no unit.
    static constexpr uint32_t kMulledMemberFlag = 0x1000;
    // The mulled unit that holds the opening as one of its parts; null for
    // none. Not owned.
    opening* getParentO() const
    {
        return (mStateFlags.bits & kMulledMemberFlag) != 0 ? mMulledUnit.pointer : nullptr;
    }
    // The opening becomes a member of the unit (null: of none).
    void setParentO(opening* unit)
    {
        mMulledUnit.pointer = unit;
        setStateFlags(kMulledMemberFlag, unit != nullptr);
    }

    // The three framing settings (in integer units) the opening takes from
    // the document's wall framing.
    static constexpr int kFramingSettingCount = 3;
    int16_t getFramingSetting(int n) const { return mFramingSettings.at(static_cast<size_t>(n)); }
    void setFramingSetting(int n, int16_t value) { mFramingSettings.at(static_cast<size_t>(n)) = value; }

    // --- Rough opening framing (WallFramingOutline.cpp) ---------------------------
    // The three framing settings are the rough opening's allowances in
    // divisions: 0 above the head (the header's depth), 1 below the bottom,
    // 2 beside each jamb (the jack studs' room).
    static constexpr int kHeaderAllowanceSetting = 0;
    static constexpr int kBottomAllowanceSetting = 1;
    static constexpr int kSideAllowanceSetting = 2;
    // Framing flags: ganged with the opening before or after it along the
    // wall, the bottom allowance applies even on the floor, one thin jack a
    // side, no jacks.
    static constexpr uint16_t kFramingGangedWithPrevious = 0x1;
    static constexpr uint16_t kFramingGangedWithNext = 0x2;
    static constexpr uint16_t kFramingBottomAllowanceOnFloor = 0x4;
    static constexpr uint16_t kFramingThinJack = 0x40;
    static constexpr uint16_t kFramingNoJacks = 0x80;
    uint16_t getFramingFlags() const { return mFramingFlags; }
    // The depth the framing keeps above the rough opening for its header and
    // the width beside each jamb for its jack studs, in divisions; -1 takes
    // the defaults (a header 11 1/4 in deep, or 286 mm; one stud's width).
    int16_t getFramingHeaderDepth() const { return mFramingHeaderDepth; }
    void setFramingHeaderDepth(int16_t depth) { mFramingHeaderDepth = depth; }
    int16_t getFramingJackAllowance() const { return mFramingJackAllowance; }
    void setFramingJackAllowance(int16_t width) { mFramingJackAllowance = width; }
    void setFramingFlags(uint16_t flags) { mFramingFlags = flags; }
    // The two framing queries of the wall framing. The first answers
    // non-zero when the framing of a side (0 left, 1 right) is complete
    // whatever panels border it: the opening is ganged with its neighbour on
    // that side, whose framing serves both. The second is the height the
    // opening's framing spans, in divisions.
    int32_t getFramingSideQuery(int16_t side) const
    {
        return (mFramingFlags & (side == 0 ? kFramingGangedWithPrevious : kFramingGangedWithNext)) != 0 ? 1 : 0;
    }
    int32_t getFramingSpanQuery() const { return mTopHeight - mBottomHeight; }
    // A polygonal head: 2 to 4 points, each a distance from the left jamb
    // and a height above the opening's top, in divisions; none for a flat
    // head.
    struct HeadPoint {
        int16_t along = 0;
        int16_t rise = 0;
    };
    const std::vector<HeadPoint>& getHeadPoints() const { return mHeadPoints; }
    // At most 4 points are kept.
    void setHeadPoints(std::vector<HeadPoint> points)
    {
        if (points.size() > 4) {
            points.resize(4);
        }
        mHeadPoints = std::move(points);
    }
    // The outline the wall framing leaves open for the opening, appended to
    // records (see WallFraming.h); answers 0, or 1 when no outline was made.
    virtual int16_t addFramingOutline(std::vector<OpeningOutlineRecord>& records, int16_t side,
                                      double lineOffset, double lineRadius, int16_t levelCode,
                                      const FramingOutlineOptions& options, const double* roomLimits);
    // The rough-opening allowances in model units for the framed side, and
    // whether the bottom allowance applies on the floor too.
    void getFramingAllowances(int16_t side, double& header, double& bottom, double& sideAllowance,
                              bool& bottomOnFloor, const FramingOutlineOptions& options) const;

    // The footing's two face lines across the opening, for an opening in a
    // wall with a footing.
    void drawFootingLines(drawingContext& context) const;

    // The layer the opening lies on; -55 follows its type's default layer.
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }

    // Whether the opening is placed: it sits in a wall.
    virtual bool isPlaced() const { return mWall != nullptr; }
    // The clearance the opening keeps of its own (integer units) and its
    // second custom size (model units).
    int32_t getCustomClearance() const { return mCustomClearance; }
    void setCustomClearance(int32_t clearance) { mCustomClearance = clearance; }
    double getSecondCustomSize() const { return mSecondCustomSize; }
    void setSecondCustomSize(double size) { mSecondCustomSize = size; }

    // --- What a room's outline asks of an opening ------------------------------
    // The kind of door in effect (0 to 3 plain swinging and sliding doors);
    // 0 for every other opening.
    virtual int16_t getDoorKindInEffect() const { return mDoorKind; }
    void setDoorKind(int16_t kind) { mDoorKind = kind; }
    // The library symbol the opening is drawn by; null for none.
    baseSymbol* getSymbolPtr() const { return mSymbolPtr; }
    void setSymbolPtr(baseSymbol* symbol) { mSymbolPtr = symbol; }
    // The third option byte; bit 0x20 keeps a door's recess depth.
    uint8_t getThirdOptions() const { return mThirdOptions; }
    void setThirdOptions(uint8_t options) { mThirdOptions = options; }

    // --- 3D faces (OpeningFaces3D.cpp) -----------------------------------------------
    // An opening in a wall is built by its wall, in the wall's opening order.
    bool facesBuiltElsewhere() override;
    // The opening's faces: its side faces on both sides of the wall, then
    // the faces of its kind. Nothing without a wall, for an opening that is
    // not built, or one marked to be skipped.
    void buildFaces(plan3D& model);
    // Whether the opening is built and drawn.
    // An opening narrower than 0.1 is neither built nor drawn.
    virtual bool canBuild() const { return mWidth >= 0.1; }

    // --- In plan (OpeningPlanDrawing.cpp) ---------------------------------------------
    // The rectangle the opening takes across its wall: corners 0 and 1 on
    // face 0 at jambs 0 and 1, corners 2 and 3 on face 1 at jambs 1 and 0.
    // The jambs are square to the wall at the opening's middle, or with
    // state flag 0x4000 follow the wall at each jamb (on a curved wall the
    // two differ). False without a wall.
    bool getPlanCorners(std::array<Location2, 4>& corners) const;
    // One side of that rectangle: 0 face 0, 1 jamb 1, 2 face 1, 3 jamb 0;
    // false without a wall or for another kind.
    bool getPlanEdge(int16_t kind, Location2& from, Location2& to) const;
    // A selected opening: the opening itself, then its rectangle closed on
    // both faces; nothing without a wall.
    void drawSelected(drawingContext& context, edit& controller) override;
    using lobject::drawSelected;
    void drawSelectedRectangle(drawingContext& context);
    // The closed outline (mode -1) of the opening in plan, or open on the
    // jamb 0 side (mode 0) or the jamb 1 side (mode 1): face 0's edge, the
    // jamb at corner 1, face 1's edge, the jamb at corner 0. A face that
    // shows trim, with state flag 0x4000 or 0x8000 and unless the plan
    // ignores casings, runs round the casing: its width beyond each jamb
    // (the exterior width on face 0, the interior one on face 1), a nominal
    // inch out of the face. An opening that made its mate takes the union
    // with the mate's outline. Its elevation is the opening's top, its
    // thickness the height. Empty without a wall. The holder's previous
    // outline is deleted.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t mode) override;
    // The hole the opening cuts through its wall: the same rectangle without
    // casings, each jamb moved out along the faces by half the plan's
    // opening clearance, which also lifts the top and lowers the bottom.
    virtual polyLine* getHolePolyLine(polyLine*& holder, int32_t mode);
    // Half the plan's opening clearance in model units; 0 without a plan.
    double getHoleClearance() const;
    // Whether the outline runs round the face's casing: the face shows trim
    // and the plan does not ignore casings; a plain mate shows none on the
    // face its wall gives as its side and follows its mate on the other.
    bool showsCasingInOutline(int16_t face) const;

    // How far the trim reaches beyond the jambs, above the top and below the
    // bottom (model lengths): by default the casing and reveal of the wider
    // face at the sides and the top, nothing below.
    virtual double getSideTrim() const;
    virtual double getTopTrim() const;
    virtual double getBottomTrim() const;
    // The opening's extent: in a wall, the rectangle across the wall (a
    // nominal inch deeper each way for doors, windows and mulled units, and
    // a nominal inch toward the outside) from jamb to jamb widened by the
    // side trim (and the interior casing when it shares casings); in a box
    // of every axis, from a nominal inch under the room floor and the bottom
    // trim up to the top and its trim (3 nominal inches more for a shaped
    // head, less for a sloped sill). A made mate's extent joins it. Without
    // a wall the box of its width by its height about the origin.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // --- The mate in a double wall (OpeningOutline.cpp) ---------------------------
    // The opening the mate link names; null when it is gone.
    opening* getOpeningMate() const;
    // Makes the mate in the other wall of a double wall, or answers the one
    // there is; null for an edit copy, without a wall or its pair, or when
    // the opening does not lie wholly in its free stretch of wall. A door
    // makes a door, and so does a fireplace, bay or bow window (its mate
    // facing as the wall does there); anything else makes a window; the
    // mate of a door or window faces neither side.
    opening* makeMate();
    // The mate takes the opening's place across the wall, its size (a rough
    // hole grown by the mate casing), heights, arch and casing choice.
    void updateMate(opening& mate, Wall& paired) const;
    // The settings a mate takes from the opening: its mate kind and the
    // opening's flags of sharing, neighbours, half arches and gaps; a full
    // copy also its casing and sill choices and its label, a plain or rough
    // mate no casings, no sills and no label.
    void copySettingsTo(opening& mate) const;
    // What a full-copy mate takes of the opening's own kind (a window's
    // sash and lites, a door's type, styles, swing and hinge); nothing for
    // other kinds.
    virtual void copyFullMateSettings(opening& mate) const { (void)mate; }
    // The opening mirrored in place, for a wall that runs the other way:
    // the flags of its two jambs (shared casings, neighbours that are no
    // windows, half arches) change places.
    virtual void mirrorOpening();
    // Deletes the mate this opening made; false when it made none or the
    // mate is gone.
    bool deleteMadeMate();
    // A mate made for another opening is managed through that opening while
    // it stands; every other opening is managed on its own.
    bool isManagedObject() const override;
    // The opening as its dialog previews it, fitted into the rectangle
    // (device pixels): its outline with the arch or shaped head, the casing
    // and sill of the face looked at (outside or inside, where the wall's
    // start and end change places), a window's sashes and lites, the open
    // shutters when the treatments are shown, and the ground at its floor
    // (OpeningPreview.cpp). The scale follows the opening's size, trims
    // and, with the treatments, the room shutters take, never which
    // shutters it has.
    void drawElevation(drawingContext& context, const IntRect& area, bool outside, bool treatments);
    // The same into a dialog's display window, for the view of the context
    // the preview is asked in.
    void drawPreview(coreWindow& window, drawingContext& asked, bool outside, bool treatments);
    using lobject::drawPreview;
    // The heights above the opening's bottom (fine units) at which the
    // lowest roof plane over the opening meets its jamb 0 (left) and jamb 1
    // (right) ends; false without a wall in a plan of a document, for a side
    // code above 1, or without a roof plane above the bottom at both ends
    // (OpeningPreview.cpp).
    bool fitShapeToRoof(int32_t& leftHeight, int32_t& rightHeight) const;
    // A pick in plan finds the opening where it lies on its wall between the
    // jambs (a small length beyond them counts) at distance 0, ahead of the
    // wall it stands in; the part hit is 0 or 1 for the half toward jamb 0
    // or 1, 2 for the middle half, 3 outside the jambs. A pick off the wall
    // finds nothing.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Whether the pick point lies on the opening's wall within the pick's
    // tolerance.
    bool isPickOnWall(const FindInfo& info) const;
    // In plan an opening offers its two jambs as edges: edge 0 at the jamb
    // toward the wall's start, edge 1 toward its end. Each runs across the
    // wall with its left side outward, the way offsetEdge widens it.
    int32_t numEdges() const override;
    pvector getEdgeBox(int32_t edge) const override;
    using lobject::getEdgeBox;
    // The corner the opening reaches: 0 its wall's start, 1 its wall's end,
    // 4 none.
    virtual int16_t getChainValue() const { return 4; }
    // The faces of one side of the wall around the opening (side 0 or 1), and
    // those of the opening's own kind; an opening kind without a builder of
    // its own adds none.
    virtual void buildSideFaces(plan3D& model, int16_t side);
    virtual void buildKindFaces(plan3D& model);
    // The faces of the kind, or the library symbol that stands for them.
    void buildOwnFaces(plan3D& model);
    // The opening's place in its wall's list of openings, stamped on its 3D
    // faces; -1 when it is not there (or has no wall).
    int16_t getIndexInWall() const;
    // The wall side the opening faces, taken as its exterior: 0 or 1; 2 and
    // above for openings that face neither.
    int16_t getFacingSide() const { return getSide(); }
    // The flat threshold across the wall at the bottom of a floor-level
    // door (or of a window recessed to its main layer with a casing on side
    // 0), and its front edge dropped by a nominal inch; nothing for openings
    // that take none (OpeningFaces3D.cpp).
    void addThresholdFace(plan3D* model, double floorHeight, int16_t wallIndex);
    // State flag bits of an opening in a curved wall that ask for its faces
    // to be bent onto the wall's arc (0x4000 bends them, 0x8000 places them
    // without units); a chain is mapped when its first opening has any of
    // these bits or bits 0x1 and 0x2.
    static constexpr uint32_t kCurveMappingFlags = 0xC000;
    static constexpr uint32_t kChainCurveMappingFlags = 0xC003;
    // Whether the opening's own faces are bent with its side faces, after
    // them; kinds whose faces must follow the bent sides (some doors) answer
    // true. None by default.
    virtual bool needsLateCurveMapping() const { return false; }
    // Bit 0 leaves the opening out of its wall's build.
    uint8_t getBuildMark() const { return mBuildMark; }
    void setBuildMark(uint8_t mark) { mBuildMark = mark; }

    // --- The library symbol in 3D (OpeningSymbol3D.cpp) ------------------------------
    // The symbol's faces in the wall: its front on the exterior face midway
    // between the jambs, turned to face into the wall, its depth scaled to
    // the wall's thickness, standing on the opening's bottom; stamped with
    // the wall's number and part code 41. When the symbol shows no face of a
    // material of its own, the opening's interior and exterior casings go
    // (their widths become 0). Answers 0; -1 without a wall or a model. A
    // missing symbol is an assertion failure.
    int placeSymbol3D(plan3D* model);
    // The symbol build: kind 0 the symbol and its units, 1 the symbol only,
    // 2 the units only. The units of the symbol that are on are built one
    // by one, each as an opening of its own width at its own place (a door
    // builds its leaves there); position, width and top are the opening's
    // own again afterwards. The widths, when asked for, receive the top the
    // units take (fine units), each unit's width in divisions and a closing
    // 0. A doorway builds only its symbol. Without a model only the widths
    // are gathered.
    void buildSymbol3D(plan3D* model, int kind, std::vector<int32_t>* widths);
    // One unit of a symbol of several, at the opening's present position and
    // width; an opening kind without units of its own reports an internal
    // error and builds nothing.
    virtual void buildSymbolUnit3D(plan3D* model);
    // Whether the opening shows no leaf of its own (a doorway).
    virtual bool showsNoLeaf() const { return false; }
    // The line drawing of the opening's exterior elevation, as the library
    // keeps an object's picture (OpeningPlotLines.cpp): a copy of the
    // opening stands alone in a straight wall of its own, 1000 nominal
    // inches long and 6 thick, in a plan of its own, and is seen level from
    // its exterior face; the opening, its wall and its plan are left as they
    // were. Answers the count of lines, kind 1 and the drawing's scale with
    // the lines (the caller's); null without a drawing context or a
    // document.
    PlotLineArray* getPlotLines(drawingContext* context, int32_t& count, int32_t& kind, double& scale) override;


    // --- Placed by a click in a wall (OpeningPlacing.cpp) ---------------------------
    // Puts a new opening at the position along the wall on the side, as wide
    // as the free width allows up to its own width; the wall does not list
    // it yet.
    void placeAlongWall(Wall* wall, double position, double freeWidth, int16_t side, double ownWidth);
    // Moves the opening to the distance along its wall, its plan point
    // following on the wall; a mulled unit moves its members by as much.
    virtual void moveAlongWall(double distance);
    // Moves the opening along its wall by the distance.
    void shiftAlongWall(double distance) { moveAlongWall(getPositionAlong() + distance); }
    // The side of its wall the opening faces out on; a mulled unit's members
    // take it too.
    virtual void setExteriorSide(int16_t side) { setSide(side); }
    // Follows a change of its wall (Wall::kUpdateInPlan): unless the wall
    // is updating its openings (Wall::kUpdateFromHosted), the casings shared
    // with the neighbours are joined again and the exterior side is taken
    // from the wall at the opening (not in a side of a bay or bow window; a
    // bay or bow window only takes a side 0 or 1). Every such update marks
    // an opening of a curved wall (flag 0x2000) and redraws the wall.
    static constexpr uint32_t kInCurvedWallFlag = 0x2000;
    using lobject::update;
    int32_t update(int32_t flags) override;
    // A member of a mulled unit is deleted by its unit. A window in a side
    // of a bay or bump-out window only closes (its width 0) and stays, one
    // of a bow window stays as it is. Any other deleted opening takes its
    // made mate with it and leaves its wall's list, the neighbours that
    // shared its casings take their own again, and the wall is brought up
    // to date without it.
    void deleteFromPlan() override;
    // An opening taken out of the plan (deleted by the user, kept for undo)
    // leaves its wall, which closes its hole.
    void detach() override;
    // A door or window copied without its wall is kept as a free object of
    // its floor until a paste puts it into the wall nearest its new place
    // (OpeningFreeAttach.cpp).
    bool canBeFree() const override { return true; }
    bool isInOwner() const override { return getWall() != nullptr; }
    bool attachAt(basePlan& floor, const Location2& point) override;
    // An opening moves with its wall; one without a wall moves by itself.
    void move(const Location3& offset) override;

    // --- Stream record (OpeningRecord.cpp) -------------------------------------------
    // The opening part of every door's and window's record: the base parts,
    // then where the opening sits, its size, side, flags, shaped top,
    // rough-opening allowances and layer. Settings this program does not
    // keep yet are written at their defaults and dropped when read. A record
    // cut off or damaged throws the stream error.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // --- Sizes and unit conversion (OpeningGeometry.cpp) ---------------------------------
    // The width change of edits: never below two fine units (1/8 inch, or
    // 2 mm), then the shape is fitted again.
    virtual void changeWidth(double width);
    // The handles of the opening's edges: in plan the jambs toward the
    // wall's start and end; the top and bottom edges. A jamb goes out by a
    // positive distance, within the stretch of wall the other openings and
    // the wall's ends leave free, the opening's middle following it; the top
    // goes up, the bottom down, neither across the other. 1 when the
    // opening changed, else 0.
    static constexpr int32_t kStartJambHandle = 0;
    static constexpr int32_t kEndJambHandle = 1;
    static constexpr int32_t kTopEdgeHandle = 7;
    static constexpr int32_t kBottomEdgeHandle = 8;
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    // The plan's default object of the opening's kind, whose sizes stand for
    // the sizes this opening leaves at kSizeFromDefault; null for none.
    virtual const opening* getDefaultOpening() const { return nullptr; }
    // Whether the opening's kind takes 3 nominal inches for an unset casing
    // or lintel size (doors, windows and mulled units).
    virtual bool hasUnitTrimDefaults() const { return false; }
    // Trim size n in sub-units: the opening's own, else the default object's,
    // else 3 nominal inches for sizes 0 to 3 of doors, windows and mulled
    // units, else 0; and the same in model units.
    int16_t getSize(int n) const;
    double getSizeLength(int n) const;
    // Every length of the opening in the other unit system: model units by
    // 2.5, sub-units by 25/16 (to metric) or the other way, rounded half
    // away from zero; kSizeFromDefault stays.
    virtual void convertUnits(bool toMetric);
    // A shaped top of two or more points follows a change of the width: the
    // end segments keep their slopes, the inner points move by half the
    // change, and the top rises to the highest point.
    void adaptShapeToWidth(double oldWidth, double newWidth);

    // --- Trim on the faces of the wall (OpeningGeometry.cpp) -----------------------------
    // The second flag word's bits of the mate link.
    static constexpr uint32_t kMadeItsMate = 0x4;
    static constexpr uint32_t kMadeAsMate = 0x8;
    static constexpr uint32_t kEditCopy = 0x10;
    // Whether the face (0 or 1) of the wall shows the opening's trim: a made
    // mate of kind 0 shows none, one of kind 2 none on the face the wall
    // gives as its side at the opening; otherwise the face's casing
    // suppression bit decides (0x2000000 on the exterior face, 0x1000000 on
    // the other; in an interior wall face 0 is the exterior one with
    // 0x800000).
    bool hasTrimOnFace(int16_t face) const;

    // --- What the record stores beside the place, size and side -----------------------
    // The value that takes the plan's default object's size, and the
    // material number that takes the plan's default material.
    static constexpr int16_t kSizeFromDefault = 32766;
    static constexpr int16_t kMaterialFromDefault = -32768;
    // The option bit that keeps the opening's plan label from showing.
    static constexpr uint32_t kLabelSuppressedFlag = kLabelHiddenBit;
    // The option bits that suppress the interior and the exterior casing.
    static constexpr uint32_t kInteriorCasingSuppressed = 0x1000000;
    static constexpr uint32_t kExteriorCasingSuppressed = 0x2000000;
    bool showsLabel() const override { return isShown(); }
    // The depth offset of the opening's centre out of the wall line, in
    // sub-units.
    int16_t getDepthOffset() const;
    // The label's place along the wall from the opening's centre and across
    // it from the wall line (negative: the face of side 0), in sub-units.
    int16_t getLabelAlong() const { return mLabelAlong; }
    int16_t getLabelAcross() const { return mLabelAcross; }
    void setLabelOffsets(int16_t along, int16_t across)
    {
        mLabelAlong = along;
        mLabelAcross = across;
    }
    // The top's shape: 0 flat, 1 round, 2 arched to the arch height, 7 of
    // the arch radius, 8 to 10 further window shapes.
    uint8_t getArchType() const { return mArchType; }
    void setArchType(uint8_t type) { mArchType = type; }
    int16_t getArchHeight() const { return mArchHeight; }
    void setArchHeight(int16_t height) { mArchHeight = height; }
    int16_t getArchRadius() const { return mArchRadius; }
    void setArchRadius(int16_t radius) { mArchRadius = radius; }
    // The record's kind byte: windows keep their window layer in it, and
    // platform openings of one kind may be joined.
    uint8_t getKindValue() const { return mKindByte; }
    void setKindValue(uint8_t kind) { mKindByte = kind; }
    // The interior (0) and exterior (1) lintel extension, in sub-units.
    uint8_t getLintelExtension(int n) const { return mLintelExtension.at(static_cast<size_t>(n)); }
    void setLintelExtension(int n, uint8_t value) { mLintelExtension.at(static_cast<size_t>(n)) = value; }
    // The eight trim sizes: 0 and 1 the interior and exterior casing width,
    // 2 and 3 the lintel widths, 4 and 5 the reveals, 6 and 7 further
    // sizes; kSizeFromDefault takes the default object's.
    static constexpr int kTrimSizeCount = 8;
    int16_t getTrimSize(int n) const { return mSizes.at(static_cast<size_t>(n)); }
    void setTrimSize(int n, int16_t value) { mSizes.at(static_cast<size_t>(n)) = value; }
    // The interior (0) and exterior (1) casing material and the glass's.
    int16_t getCasingMaterial(int n) const { return mCasingMaterial.at(static_cast<size_t>(n)); }
    void setCasingMaterial(int n, int16_t material) { mCasingMaterial.at(static_cast<size_t>(n)) = material; }
    int16_t getGlassMaterial() const { return mGlassMaterial; }
    void setGlassMaterial(int16_t material) { mGlassMaterial = material; }
    // The schedule that lists the opening (-1: none).
    // --- Trim by side, shared casings, corners and fitted heights (OpeningCasings.cpp) ---
    // The index (0 interior, 1 exterior) of a wall side's trim sizes: the
    // exterior side, or side 0 of an interior wall with flag 0x800000.
    int16_t getSideIndex(int16_t side) const;
    // The side's lintel width (kind 1), reveal (kind 2) or casing width.
    int16_t getSideSize(int16_t side, int16_t kind) const;
    // How far the casing reaches beside a jamb on a side: casing and reveal
    // of that side, 0 when its casing is suppressed; side 5 the larger of
    // an exterior wall's two.
    double getCasingWidthLength(int16_t side) const;
    void setInteriorSill(bool on);
    void setExteriorSill(bool on);
    // The casing arc setting: 0 none, 1 or 2.
    int16_t getCasingArcKind() const;
    void setCasingArcKind(int16_t kind);
    // Whether the opening can share a casing at all: no library symbol
    // that keeps its own trim, no shaped top or sill slope, not a bay, bow,
    // fireplace or mulled unit.
    bool canShareCasings() const;
    // Whether the two neighbours share one casing (a gap of at most twice
    // this opening's interior casing, equal bottoms, no wall meeting this
    // one between them); the flags of both are set or cleared to match.
    bool joinWithNeighbour(opening& other);
    // The casing joins with both neighbours made again.
    void refreshJoins();
    // The end of the wall (0 or 1) the window turns the corner at, 4 for
    // none; setCornerSide answers whether the window is now a plain one.
    int16_t getCornerSide();
    bool setCornerSide(int16_t side);
    // The wall that meets the opening's wall at the corner the window
    // turns; null for a plain window or without a wall joined there.
    Wall* getCornerWall();
    // Finds the window across a corner of the wall with the same top and
    // bottom whose jamb, like this one's, reaches the corner within the
    // wall's half thickness; both become corner windows toward each other.
    bool detectCornerWindow();
    // The lowest ceiling and the highest floor of the rooms on either side
    // at the opening (sub-units); 32766 and -32766 without rooms.
    int32_t getLowestCeiling(const Wall& wall) const;
    int32_t getHighestFloor(const Wall& wall) const;
    // The heights from the library symbol's height (a door keeps its
    // bottom, other openings their top), moved under the lowest ceiling and
    // onto the highest floor and made relative to that floor; without rooms
    // the symbol's heights stand. A missing symbol throws.
    void fitHeightsToSymbol(const Wall& wall);

    // --- Rows of the materials list (OpeningMaterials.cpp) ---------------------------
    // A door, window or mulled unit adds the row of itself and the rows of
    // its jamb, casings, header and corner trim; a mate only when it copies
    // its opening whole. The first opening of a run that shares casings
    // counts the casings of the whole run, the others only themselves.
    // Hatches and platform openings have rows of their own: reaching this
    // is an internal error.
    void addMaterialListItems(matList& list) override;
    using lobject::addMaterialListItems;
    // The row of the door or window itself: its type name and size, once,
    // among the doors or the windows.
    virtual void addSymbolMaterials(matList& list);
    // The rows of one opening: its exterior door jamb, the casings round it,
    // its header unless skipped, and the corner trim of a corner window.
    void addOpeningRows(matList& list, bool skipHeader);
    void addOutlineRows(matList& list, bool skipHeader);
    // The rows of a run of openings sharing casings, from its first to its
    // last: one jamb, one set of casings and the mullion row of the joints.
    void addRunRows(matList& list, const std::vector<opening*>& run, double largestGap);
    void addHeaderRow(matList& list, double width);
    // The exterior casing of the jambs and of the head, and a door's brick
    // mould; only doors, windows and mulled units of exterior walls.
    void addExteriorCasingRows(matList& list, double jambLength, double headLength, double profileSize);
    // The casing rows of a side of the wall: exterior or interior trim.
    void addSideCasingRows(matList& list, int16_t side, double jambLength, double headLength);
    // What the casing of a side needs beyond the opening's edges for its
    // mitred corners; 0 without casing there.
    double getCasingLengthAllowance(int16_t side) const;
    // The nominal lumber width of a casing of the width in fine units:
    // millimetres as they are, else whole inches with 5 taken as 6.
    static int32_t nominalCasingWidth(int32_t fineWidth, bool metric);
    // The depth of the jamb: the wall's thickness in whole units
    // (millimetres in metric plans); 4 in (100 mm) without a wall.
    int32_t getJambDepthSize() const;
    bool isExteriorSideOf(int16_t side) const;
    // Whether a window has a sill on the side.
    bool sideHasSill(int16_t side) const;

    // --- Generic properties 0 to 36 (OpeningProperties.cpp) -------------------------
    // Doors, windows and mulled units name the 37 properties; a number
    // beyond them is an internal error. Nothing is set while the opening or
    // its symbol stands on a locked layer.
    GenPropList* getGenericPropertyList(edit& controller) override;
    void getGenericPropertyValue(int32_t index, GenProp& value) const override;
    void setGenericPropertyValue(int32_t index, const GenProp& value) override;
    bool isOnLockedLayer() const;
    // The width, when it fits twice the nearer side of the free span around
    // the opening in its wall (the wall then updates); else message
    // 272008310 and false.
    bool setWidthWithinSpan(double width);
    // The checked properties that differ taken from another opening of
    // the same kind (doors and units of doors, windows and units of
    // windows, hatches); false for any other source.
    bool copyGenericProperties(const GenPropList& selection, const lobject* source);

    // --- The plan label (OpeningLabels.cpp) ---------------------------------------------
    // The label stands on the layer of opening labels.
    static constexpr int16_t kLabelLayer = -19;
    LayerID getLabelLayer() const override;
    // The label settings of the schedule that lists the opening (doors
    // take the document's door settings, other openings the window ones).
    const objectLabel& getLabelSettings() const;
    // The schedule number text: the settings' prefix and the index plus
    // one, at least two digits.
    std::string getScheduleNumberText() const;
    // The size code of the opening's width and height in a style of 1 to 3.
    std::string getSizeCode(int style) const;
    // The label: the schedule number in a marker style, else the text by
    // the label mode (automatic: the size code, with the number in front
    // or the window kind after it as the settings ask).
    std::string getLabel() const override;
    // The text of one label line of a kind: 2 the floor number, 3 the size
    // code, 4 the rough-opening size, 5 the nominal size, 6 the header
    // over the opening; other kinds answer nothing here.
    virtual std::string getLabelLineText(int16_t kind) const;
    // The text of an automatic label in a text style of the settings: the
    // size code of that style.
    virtual std::string getAutomaticLabelText(const objectLabel& settings) const;
    // The label's place: the point on the wall line at the opening's
    // centre, moved by the label offsets along the wall and along its
    // right normal; the direction is the wall's there. False without a
    // wall (the point and direction then zero).
    bool getLabelPoint(Location2& point, Vector2& direction) const;
    Location2 getLabelPosition() const override;
    // Takes the offsets from a point: its distance along the wall from the
    // centre and its signed distance from the wall line, in sub-units.
    void setLabelPosition(const Location2& position) override;
    // Whether the view shows the label: the opening can be built, is at
    // least half a foot wide, its label layer is shown, its label (or its
    // bay, bow or bump-out unit's) is not suppressed, its wall is no
    // railing, and it is not a component of a unit that shows one label.
    bool isLabelDisplayed(const drawingContext& context) const override;
    // Draws the label in the view when it is displayed.
    void drawPlanLabel(drawingContext& context);
    // How far a pick point lies from the label; nothing when the label is
    // suppressed or its layer is filtered out.
    std::optional<double> labelPickDistance(const Location2& point, bool layerFiltered) const;
    int32_t getScheduleId() const { return mScheduleRef.getID(); }
    void setScheduleId(int32_t id) { mScheduleRef.setID(id); }
    ScheduleRef& getLabelRecord() override { return mScheduleRef; }
    bool hasLabelRecord() const override { return true; }
    // The bits of the mate link: 0x4 this opening made its mate, 0x8 it was
    // made as one, 0x10 an edit copy, 0x40 copied from the default.
    uint32_t getFlags2() const { return mFlags2; }
    void setFlags2(uint32_t flags) { mFlags2 = flags; }
    // Further bits of the same word: 0x1 the opening was fitted into a
    // dormer front, 0x2 it keeps its width when the dormer front is
    // balanced again. Sets (on) or clears the bits of the mask.
    static constexpr uint32_t kFittedToDormerFront = 0x1;
    static constexpr uint32_t kKeepsDormerWidth = 0x2;
    void setFlags2Mask(uint32_t mask, bool on) { mFlags2 = on ? (mFlags2 | mask) : (mFlags2 & ~mask); }
    // The muntins' width (kSizeFromDefault: the default object's) and the
    // signed raise of the sill at one jamb, in sub-units.
    int16_t getMuntinWidth() const { return mMuntinWidth; }
    void setMuntinWidth(int16_t width) { mMuntinWidth = width; }
    int16_t getSillSlope() const { return mSillSlope; }
    void setSillSlope(int16_t slope) { mSillSlope = slope; }
    // The gable marker line over the opening in the plan's CAD list (-1:
    // none); a copy has no marker line of its own.
    int32_t getGableLine() const { return mGableLine.value; }
    void setGableLine(int32_t line) { mGableLine.value = line; }
    // The side of the wall (0 or 1) that faces outside; -1 in an interior
    // wall.
    int16_t getOutsideSide() const { return mSide == 0 || mSide == 1 ? mSide : int16_t{-1}; }
    // The gable marker line over a door, window or mulled unit of an
    // exterior wall (a CAD line of the plan's picture marked as a gable line,
    // within 10 inches of the point 12 inches out from the wall at the
    // opening): mode 0 tells whether there is one, mode 1 deletes the first
    // found, mode 2 also makes a new one as wide as the opening and two feet
    // more. False for an opening that takes none.
    bool setGableOverOpening(int mode);
    // The slot in the plan's picture of the gable marker over the opening;
    // -1 for none, or for an opening that takes none.
    int32_t findGableLine() const;
    // The mate: 0 none or plain, 1 a rough hole in the paired wall, 2 a full
    // copy; the widening of a rough-hole mate at its side (0) and top (1).
    int32_t getMateKind() const { return mMateKind; }
    void setMateKind(int32_t kind) { mMateKind = kind; }
    int32_t getMateCasing(int n) const { return mMateCasing.at(static_cast<size_t>(n)); }
    void setMateCasing(int n, int32_t value) { mMateCasing.at(static_cast<size_t>(n)) = value; }
    // The stored reference to the mate (its record identity and target id);
    // a copy names no mate.
    struct MateReference {
        uint32_t identity = 0xFFFFFFFFu;
        uint32_t target = 0xFFFFFFFFu;
        bool operator==(const MateReference&) const = default;
    };
    const MateReference& getMateReference() const { return mMate.value; }
    void setMateReference(const MateReference& mate) { mMate.value = mate; }
    bool hasMate() const { return mMate.value.target != MateReference{}.target; }
    // The optional 32-bit value; null for none.
    const int32_t* getOptionalValue() const { return mOptionalValue.value.get(); }
    void setOptionalValue(const int32_t* value)
    {
        mOptionalValue.value.reset(value != nullptr ? new int32_t(*value) : nullptr);
    }
    // The label's text source (0 automatic, 1 and 2 the object's own text)
    // and that text, kept by the opening's label settings.
    int16_t getLabelMode() const { return static_cast<int16_t>(getMode()); }
    const std::string& getLabelText() const { return getText(); }
    void setLabelSettings(int16_t mode, const std::string& text)
    {
        setMode(mode);
        setText(text);
    }
    // The opening's own library symbol, muntin grid and mouldings, owned;
    // null for none. A moulding list is kept only while it holds a moulding.
    openSymbol* getOpeningSymbol() const { return mSymbol.value.get(); }
    void setOpeningSymbol(std::unique_ptr<openSymbol> symbol);
    muntinData* getMuntins() const { return mMuntins.value.get(); }
    void setMuntins(std::unique_ptr<muntinData> muntins);
    SparsePtrArray<moldingObject*>* getMouldings() const { return mMouldings.value.get(); }
    // A clone of the list, or none when it holds no moulding.
    void setMouldings(const SparsePtrArray<moldingObject*>* mouldings);
    // The six moulding slots of the trim (OpeningMoldings.cpp): 0 and 1 the
    // interior and exterior casing, 2 and 3 the lintels, 4 and 5 the sills.
    static constexpr int kMoldingSlotCount = 6;
    // The moulding of the slot; null for none or a slot outside 0 to 5.
    const moldingObject* getMolding(int slot) const;
    // A copy of the moulding goes into the slot (null empties it); the
    // slot's earlier moulding is deleted. The list is made when missing,
    // so that an emptied slot is kept as an empty entry.
    void setMolding(int slot, const moldingObject* molding);
    // The material children: the symbols, then, while the opening keeps a
    // moulding list, its six moulding slots (an empty slot answers null).
    // An index outside them is an assertion failure; the entry there is
    // answered when there is one.
    int32_t numMaterialChildren() const override;
    lobject* getMaterialChild(int32_t index) override;
    const lobject* getMaterialChild(int32_t index) const override;
    // The name of a moulding child: the slot's kind ("Interior Casing" and
    // so on), then the name given in brackets. A child that is no
    // moulding is an assertion failure and leaves the name as it was.
    std::string getMouldingName(const std::string& name, int32_t child) const;
    // A moulding list left without any moulding is let go.
    void releaseEmptyMoldings();
    // The second flag word's edit-copy bit.
    static constexpr uint32_t kDefaultObjectFlag = 0x20000000;
    bool isDefaultObject() const { return (getStateFlags() & kDefaultObjectFlag) != 0; }
    // The program's muntin width: 7/8 of a nominal inch.
    static int16_t programMuntinWidth();
    // Whether the stored shaped top of the last record read held more than
    // four points (the top was read flat).
    bool wasShapeCountDamaged() const { return mShapeCountDamaged; }
private:
    // The reader's steps for trim sizes, casing materials, schedule, flags
    // and rough-opening allowances (files from the trim sizes on), and the
    // placement rules of files that stored whether the opening sat in a
    // wall.
    void readTrimAndFlags(baseIOStream& stream, int16_t type);
    void placeAsOldFileDid(baseIOStream& stream, bool placedInWall);

public:
    // Whether the record holds data this reader knows: false for records of
    // earlier builds that wrote none (the opening keeps its defaults) and for
    // the layouts of older files, which the caller steps over.
    static bool holdsCurrentRecord(baseIOStream& stream);
    // A new door's or window's top: 80 nominal inches above the floor.
    static int32_t defaultTopHeight();

protected:
    // One nominal inch in sub-units, as a byte.
    static uint8_t nominalInchByte();
    // A holder whose copy starts at the value the holder started with.
    template <class T>
    struct ResetOnCopy {
        T value{};
        T fresh{};
        ResetOnCopy() = default;
        explicit ResetOnCopy(T initial) : value(initial), fresh(initial) {}
        ResetOnCopy(const ResetOnCopy& other) : value(other.fresh), fresh(other.fresh) {}
        ResetOnCopy& operator=(const ResetOnCopy&) { return *this; }
    };
    // An owned object that a copy of the opening copies; what copying and
    // deleting one means is the opening's own (a moulding list deletes its
    // mouldings with it).
    template <class T>
    struct OwnedCopy {
        struct Deleter {
            void operator()(T* object) const { destroy(object); }
        };
        std::unique_ptr<T, Deleter> value;
        OwnedCopy() = default;
        OwnedCopy(const OwnedCopy& other) : value(copyOf(other.value.get())) {}
        OwnedCopy& operator=(const OwnedCopy& other)
        {
            if (this != &other) {
                value.reset(copyOf(other.value.get()));
            }
            return *this;
        }
        static T* copyOf(const T* from);
        static void destroy(T* object);
    };

private:
    uint8_t mBuildMark = 0;

    baseSymbol* mSymbolPtr = nullptr;
    int16_t mDoorKind = 0;
    uint8_t mThirdOptions = 0;
    Location2 mPosition;
    Vector2 mDepthDirection{0.0, 1.0, 1.0};
    double mDepth = 0.0;
    double mPositionAlong = 0.0;
    double mWidth = 0.0;
    int16_t mSide = 0;
    int32_t mTopHeight = 0;
    int32_t mBottomHeight = 0;
    Wall* mWall = nullptr;
    std::array<int16_t, kFramingSettingCount> mFramingSettings{};
    uint16_t mFramingFlags = 0;
    int16_t mFramingHeaderDepth = -1;
    int16_t mFramingJackAllowance = -1;
    std::vector<HeadPoint> mHeadPoints;
    // The state flag word; its copy leaves out the membership of a mulled
    // unit, and an assignment keeps the membership the opening has.
    struct StateFlagWord {
        uint32_t bits = 0;
        StateFlagWord() = default;
        StateFlagWord(const StateFlagWord& other) : bits(other.bits & ~kMulledMemberFlag) {}
        StateFlagWord& operator=(const StateFlagWord& other)
        {
            bits = (bits & kMulledMemberFlag) | (other.bits & ~kMulledMemberFlag);
            return *this;
        }
    };
    StateFlagWord mStateFlags;
    // The mulled unit that holds the opening; a copy starts without one, and
    // an assignment keeps the opening's own.
    UncopiedPointer<opening> mMulledUnit;
    LayerID mLayer{kTypeDefaultLayer};
    int16_t mLabelAlong = 0;
    int16_t mLabelAcross = scaledCount(-12.0);
    int16_t mArchRadius = scaledCount(10.0);
    uint8_t mArchType = 0;
    int16_t mArchHeight = 0;
    uint8_t mKindByte = 0;
    std::array<uint8_t, 2> mLintelExtension{nominalInchByte(), nominalInchByte()};
    std::array<int16_t, kTrimSizeCount> mSizes{kSizeFromDefault, kSizeFromDefault, kSizeFromDefault, kSizeFromDefault,
                                               kSizeFromDefault, kSizeFromDefault, kSizeFromDefault, kSizeFromDefault};
    std::array<int16_t, 2> mCasingMaterial{kMaterialFromDefault, kMaterialFromDefault};
    ScheduleRef mScheduleRef;
    uint32_t mFlags2 = 0;
    int16_t mMuntinWidth = kSizeFromDefault;
    int16_t mSillSlope = 0;
    int16_t mGlassMaterial = kMaterialFromDefault;
    ResetOnCopy<int32_t> mGableLine{-1};
    int32_t mMateKind = 0;
    std::array<int32_t, 2> mMateCasing{mateCasingDefault(), mateCasingDefault()};
    ResetOnCopy<MateReference> mMate;
    OwnedCopy<int32_t> mOptionalValue;
    OwnedCopy<openSymbol> mSymbol;
    OwnedCopy<muntinData> mMuntins;
    OwnedCopy<SparsePtrArray<moldingObject*>> mMouldings;
    bool mShapeCountDamaged = false;
    // A count scaled by the unit system (1 or 2.5 a nominal inch), rounded;
    // one nominal inch in sub-units; 3 1/2 nominal inches in sub-units,
    // truncated.
    static int16_t scaledCount(double count);
    static int32_t mateCasingDefault();
    int32_t mCustomClearance = 0;
    double mSecondCustomSize = 0.0;

public:
    // --- How the opening cuts the layers of its wall (OpeningCutData.cpp) -----------
    // Which layer of a wall part the opening's cut is keyed to: 1 the first
    // layer, 0, 2, 3 and others the last; 4 a recessed opening, which cuts
    // only the layers on either side of the main layer.
    virtual int16_t getCutKind() const { return mCutKind; }
    void setCutKind(int16_t kind) { mCutKind = kind; }
    // The rough-opening allowances in stored length units: a shift along the
    // wall, a width (half of it on each side) and a drop of the bottom;
    // kNoAllowance for none. One the opening leaves unset (kNoAllowance) is
    // the plan's default door's.
    static constexpr int16_t kNoAllowance = 32766;
    enum RoughOpeningAllowance { kAllowanceShift = 0, kAllowanceWidth = 1, kAllowanceBottom = 2 };
    std::array<int16_t, 3> getRoughOpeningAllowances() const;
    void setRoughOpeningAllowance(RoughOpeningAllowance which, int16_t value);
    // The same three values as the framing reads them: the rough-opening
    // gap at each side, above and below the unit (kNoAllowance takes the
    // value of the plan's default door or window).
    int16_t getSideGap() const { return mRoughOpening[0]; }
    int16_t getTopGap() const { return mRoughOpening[1]; }
    int16_t getBottomGap() const { return mRoughOpening[2]; }
    void setRoughOpeningGaps(int16_t side, int16_t top, int16_t bottom) { mRoughOpening = {side, top, bottom}; }
    // Per-side suppression of the rough-opening gaps (bits of the flag
    // word): on the side the opening faces (its side setting, or for a
    // recess setting above 1 side 0 when kGapsSideByFlag is set), and on
    // the other side.
    static constexpr uint32_t kNoGapsOtherSide = 0x1000000;
    static constexpr uint32_t kNoGapsOwnSide = 0x2000000;
    static constexpr uint32_t kGapsSideByFlag = 0x800000;
    // The gaps the framing leaves around the opening (divisions): both side
    // gaps together, the top and the bottom one. Defaults stand in for
    // unset gaps; a bottom gap deeper than the opening's bottom moves the
    // rest to the top; a side index of 0 or 1 whose suppression bit is set
    // gives none; unless noMinimum, no top gap or side gaps are 1.
    void getRoughOpeningGaps(int16_t sideIndex, bool noMinimum, int32_t& sides, int32_t& top, int32_t& bottom) const;
    // The header of the opening as its label tells it: the depth, the rough
    // width (the rough opening and the trimmers of both sides) and the ply
    // thickness, in divisions; answers the ply count, 0 without a wall or
    // framing settings (the plan's when spec is null).
    int16_t getHeaderLabelInfo(int32_t& headerDepth, int32_t& roughWidth, int32_t& plyThickness,
                               const wallFrameSpec* spec, int16_t sideIndex) const;
    // Platform openings and bump-out windows keep their own size in the
    // layers they cut: no allowances.
    bool takesRoughOpeningAllowances() const;

private:
    int16_t mCutKind = 0;
    std::array<int16_t, 3> mRoughOpening{kNoAllowance, kNoAllowance, kNoAllowance};

public:
    // --- Chains of joined openings and their corner trim (OpeningChains.cpp) --------
    // Chain flag bit: the opening is joined to the next one along its wall.
    static constexpr uint8_t kJoinedToNext = 0x4;
    uint8_t getChainFlags() const { return mChainFlags; }
    void setChainFlags(uint8_t flags) { mChainFlags = flags; }
    // The next (1) or previous (0) door, window or mulled unit along the
    // wall whose height range overlaps this one's; null for none.
    opening* getNeighbour(int16_t next) const;
    // Whether the neighbour can be joined to this opening: the two meet
    // along the wall (within a unit of tolerance).
    virtual bool canJoinWith(const opening& other) const;
    // The casing kind and the trim width (stored length units) of the
    // opening's trim.
    int16_t getCasingKind() const { return mCasingKind; }
    void setCasingKind(int16_t kind) { mCasingKind = kind; }
    int16_t getTrimWidth() const { return mTrimWidth; }
    void setTrimWidth(int16_t width) { mTrimWidth = width; }
    // The side the opening's own trim is on (0 or 1).
    virtual int16_t getOwnSide() const { return getSide() != 0 ? 1 : 0; }
    // The style bits the corner rules read (0x40 reaches the wall's start,
    // 0x80 its end); none for openings without a style.
    virtual uint16_t getCornerStyle() const { return 0; }
    // The plan point where the opening's edge toward the corner it reaches
    // (its wall's start for corner value 0, else its end) meets the wall's
    // surface on the side.
    Location2 getCornerPoint(int16_t side) const;
    // The faces joining the opening to the next one of its chain on a side;
    // an opening kind without a builder of its own adds none.
    virtual void buildPairConnection(plan3D& model, opening& next, int16_t side);

private:
    uint8_t mChainFlags = 0;
    int16_t mCasingKind = 0;
    int16_t mTrimWidth = 0;

public:
    // --- Trim and jambs as room outlines read them ---------------------------------
    // Per side of the wall (0 or 1): whether the opening has a casing there
    // and its width, whether it has a jamb there and the jamb's two offsets
    // from the wall surface (kind 0 the frame, kind 2 the trim), in integer
    // length units. A room outline across the opening reaches past its width
    // by the jamb depth, the sum of the two offsets. Until the opening model
    // fills them in from its frame and trim settings, a new opening has no
    // casing, jambs with no depth, and a size count of 0.
    bool hasCasing(int16_t side) const { return sideTrim(side).casing; }
    int32_t getCasingWidth(int16_t side) const { return sideTrim(side).casing ? sideTrim(side).casingWidth : 0; }
    void setCasing(int16_t side, bool present, int32_t width)
    {
        sideTrim(side).casing = present;
        sideTrim(side).casingWidth = width;
    }
    bool hasJamb(int16_t side) const { return sideTrim(side).jamb; }
    void setJamb(int16_t side, bool present) { sideTrim(side).jamb = present; }
    // Kinds 0 and 2; any other kind has no offset.
    int32_t getSideOffset(int16_t side, int16_t kind) const
    {
        return kind == 0 ? sideTrim(side).frameOffset : kind == 2 ? sideTrim(side).trimOffset : 0;
    }
    void setSideOffsets(int16_t side, int32_t frame, int32_t trim)
    {
        sideTrim(side).frameOffset = frame;
        sideTrim(side).trimOffset = trim;
    }
    // The jamb depth on a side in integer units: 0 without a jamb there.
    int32_t getJambDepth(int16_t side) const
    {
        return hasJamb(side) ? getSideOffset(side, 0) + getSideOffset(side, 2) : 0;
    }
    // How many sizes the opening's unit is given in; an open room edge
    // across a door or window follows its wall only from 2 on.
    int16_t getSizeCount() const { return mSizeCount; }
    void setSizeCount(int16_t count) { mSizeCount = count; }

private:
    struct SideTrim {
        bool casing = false;
        int32_t casingWidth = 0;
        bool jamb = true;
        int32_t frameOffset = 0;
        int32_t trimOffset = 0;
    };
    const SideTrim& sideTrim(int16_t side) const { return mSideTrim[side != 0 ? 1 : 0]; }
    SideTrim& sideTrim(int16_t side) { return mSideTrim[side != 0 ? 1 : 0]; }
    std::array<SideTrim, 2> mSideTrim{};
    int16_t mSizeCount = 0;

public:
    // --- Openings in views limited to chosen walls and rooms (WallSceneLimits.cpp) --------
    // A limited view shows the opening when it lists its wall and, when
    // there are rooms on both sides of it, at least one of them.
    bool isFaceShownIn(const Face& face, const viewScene& scene) override;
public:
    // --- Sides, mulled neighbours and arches (OpeningQueries.cpp) ---------------------
    // Whether a wall side (0 or 1) is the opening's own: the side its side
    // code names, or, for codes above 1, side 0 when kGapsSideByFlag is set.
    bool isOwnSide(int16_t side) const;
    // Whether the casing on the side meets at corner pieces instead of
    // mitres (0x800 on the own side, 0x400 on the other).
    bool testCornerOption(int16_t side) const;
    // The lintel on the side: 0 none, 1 a lintel, 3 one with wrapped ends.
    int16_t getLintelMode(int16_t side) const;
    // The mulled units that hold the opening, innermost first (at most 20):
    // their count, 0 for an opening that is no member or has no wall, -1
    // when its wall does not list the outermost unit.
    int32_t getMullChain(std::vector<opening*>& chain) const;
    // The outermost mulled unit holding the opening; the opening itself
    // when it is no member.
    const opening* getMullRoot() const;
    // The openings beside this one in its side-by-side units: the member
    // before it and the one after it, taken down to an opening when they
    // are units themselves; null where there is none.
    void getMullNeighbours(const opening*& previous, const opening*& next) const;
    // 2 for an opening that is no member; otherwise 0 when the member above
    // it in its first stacked unit overlaps it along the wall by more than
    // 0.001 (or the unit does not hold it), else 1.
    int16_t isHeadFree() const;
    // 2 for an opening that is no member; 0 when some stacked unit holds it
    // (or the unit holding it) above its first member; else 1.
    int16_t isAtStackBottom() const;
    // A flat head: no arch and a flat shaped top (a unit: its own bit); a
    // flat bottom: not reflected (0x200) and no sill slope.
    virtual bool hasFlatHead() const;
    virtual bool hasFlatBottom() const;
    // The arch options that can be offered for a width and height: bit 0
    // reflect to the bottom, bit 1 half arches.
    static constexpr uint32_t kHalfArchLeft = 0x20000;
    static constexpr uint32_t kHalfArchRight = 0x40000;
    static constexpr uint32_t kArchReflected = 0x200;
    static int32_t getArchOptions(double width, double height, uint8_t archType, uint32_t flags, double archHeight);
    // Keeps the arch settings legal for a width under a height limit (model
    // units) and answers what changed: bit 0 the type, bit 1 the flags, bit
    // 2 the arch height, bit 3 the radius.
    static int32_t constrainArch(double width, double heightLimit, uint8_t& archType, uint32_t& flags,
                                 double& archHeight, double& radius);
};
