#pragma once
// Walls, railings and fences, and the curved wall of old files.
//
// A wall has a reference line (straight, or an arc for a curved wall) from
// which every offset across it is measured, positive toward side 1 (along
// the right normal (dy, -dx) of the line's direction); three parts (main,
// lower "pony" and footing) that carry its wall types and thicknesses; the
// vertices it shares with the walls it meets; the openings and electrical
// objects placed in it (which it owns); its height profile; railing
// settings and symbols; materials, coverings and mouldings.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/SparsePtrArray.h"
#include "document/WallType.h"
#include "document/basePlan.h"
#include "document/StepTrace.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "materials/MaterialObject.h"
#include "materials/materialListAPI.h"
#include "model/DimensionableInterface.h"
#include "model/SmartID.h"
#include "model/SnapObject.h"
#include "model/managedObject.h"
#include "model/lobject.h"
#include "symbols/SymbolLink.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/Wallcovering.h"

class Document;
namespace TerrainSpace {
class RetainingWall;
}
struct FloorWallIntersections;
struct WallFramingInfo;
class wallFrameSpec;
class Geom_Surface;
namespace opencascade {
template <class T>
class handle;
}
class Face;
class Line;
class LayerOwner;
class WallType;
class fillStyle;
class whatch;
struct FillSettings;
class room;
struct railingSpec;
class WallEditLine;
struct ArcGeometry;
class cabinet;
class dormerBox;
class edit;
class opening;
class platOpen;
class platForm;
class FindInfoData;
class FindInfo;
class FindInfoResult;
class BoundingBox;
class TovelView;
class snappingExtension;
class WallEditSurfaceData;
class Surface;
class RoomWallSide;
struct RoomHeightKey;
class WallPolyLine;
class matDesc;
class frameBox;
class plan;
class baseSymbol;
class cirArc;
class drawingContext;
class genPlanInfo;
struct ObjectReference;
class Face;
class Location3;
class plan3D;
struct RailingEnd;
struct RailingSection;
struct RailingSpec;
class plan3D;

// The two railing bits every wall carries (bit 0 set, bit 1 clear when new).
class RailingObject {
public:
    uint8_t getRailingBits() const { return mRailingBits; }
    void setRailingBits(uint8_t bits) { mRailingBits = static_cast<uint8_t>((mRailingBits & ~0x3) | (bits & 0x3)); }
    // Builds the members of one railing section along its path: rails or
    // panels, end newels, balusters and, on terrain, a skirt
    // (view3d/RailingSections.cpp).
    void buildRailingSection(plan3D* model, drawingContext* context, RailingSection& section);

private:
    uint8_t mRailingBits = 0x1;
};

class Wall : public lobject,
             public RailingObject,
             public ManagedObject,
             public DimensionableInterface,
             public MaterialObject,
             public SnapObject {
public:
    VISITABLE_AS(Wall, lobject)

    static constexpr const char* kClassName = "Wall";
    static constexpr int16_t kTypeNumber = 6;
    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }

    // A wall with the defaults of a new wall: no plan, no vertices.
    Wall();
    // A copy outside any plan list with its own two vertices, clones of the
    // source's openings, electrical objects, symbols and mouldings.
    Wall(const Wall& other);
    Wall& operator=(const Wall&) = delete;
    // Deletes the openings and electrical objects it hosts, its symbols,
    // mouldings and coverings, and leaves its vertices and plan list.
    ~Wall() override;
    lobject* clone() const override { return new Wall(*this); }

    // The materials, geometry, attributes and hosted objects of the source.
    Wall& assign(const Wall& source);
    // The source's line and heights; own two vertices.
    void takeGeometryFrom(const Wall& source);
    // Every setting of the source; the wall keeps its own identity, plan
    // slot, line and hosted objects.
    void copyAttributes(const Wall& source);
    // The source's coverings, clones of its openings and of its electrical
    // objects.
    void assignAttachments(const Wall& source);

    bool isSolid() const override { return true; }
    // A straight wall can become an arc.
    bool canChangeToArc() const override { return true; }
    // Whether the wall is joined to another wall at an end.
    virtual bool isJoined() const { return false; }
    // Whether the align commands are offered for the wall (WallAlign.cpp).
    virtual bool canAlignWithWallAbove(edit& controller) const;
    virtual bool canAlignWithWallBelow(edit& controller) const;
    // The wall's outline as a polyline that stands in for the wall while it
    // is edited on the surface the parameters name; it refers to the wall.
    std::unique_ptr<WallPolyLine> makeWallPolyLine(const std::shared_ptr<FindInfoData>& params, edit& controller) const;
    // A dragged wall stops at other walls; its bump outline is its plan
    // polygon (the reference line when it has no thickness).
    bool bumpsIntoWalls() const override { return true; }
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t edge) const override;

    // --- Persistence ------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Records before the layout that stores the railing symbols inside the
    // wall announce each symbol by a non-zero 32-bit value and store it in
    // an old symbol record after the wall's record: the announced symbols
    // are read from there and linked as they were stored.
    void convertAfterRead(pictIO& file) override;
    bool announcedRailingSymbol(int32_t kind) const
    {
        return kind >= 0 && kind < 3 && mAnnouncedSymbols[size_t(kind)] != 0;
    }
    // Files older than the layout with part records left the offset of the
    // wall's line from its vertices pending: the document reader moves each
    // such wall sideways by it after every floor was read, once.
    static void applyPendingWallOffsets(Document& document, int32_t version);
    // The offset a read left pending for this wall (0 for none).
    double getPendingOffset() const;

    // --- Plans and documents --------------------------------------------------------
    basePlan* getPlan() const { return mPlan; }
    basePlan* getBasePlanPtr() const override { return mPlan; }
    int32_t getPlanIndex() const { return mPlanIndex; }
    void setPlanIndex(int32_t index) { mPlanIndex = index; }
    // The floor the wall stands on (its plan when that is a floor plan).
    plan* getFloor() const;
    // Puts the wall into the plan (null: no plan) without taking a slot.
    void setFloor(plan* floor);
    void setPlan(basePlan* owner) { mPlan = owner; }
    bool needsJoinPlan() const override { return true; }
    // Into the target plan's wall list, its wall types, symbols, hosted
    // objects and materials following; across floors the heights follow the
    // difference of the base elevations.
    void moveToPlan(basePlan* target, basePlan* source) override;
    void joinPlan(basePlan* owner) override;
    // Clears the wall's slot in its plan's list when the slot holds it.
    void removeFromPlanList();
    void detach() override;
    void registerWithDocument(basePlan* owner, bool skip) override;
    lobject* getOwner() const override { return mOwnerObject; }
    void setOwnerObject(lobject* owner) { mOwnerObject = owner; }
    bool isManagedObject() const override { return mOwnerObject == nullptr && mDormer == nullptr; }
    lobject* getDormer() const { return mDormer; }
    void setDormer(lobject* dormer) { mDormer = dormer; }
    // --- Dormers standing in the wall (WallDormers.cpp) ---
    // The dormer whose front is this wall at the distance along it: the
    // dormer of its own front wall, else, of the wall dormers whose side
    // walls end on it, the one whose origin lies nearest; null for none.
    dormerBox* findDormerAtWallPosition(double x) const;
    // After the wall moved (deleting false) every wall dormer standing
    // against it comes back onto its face where it stood square to it, and
    // falls due for rebuilding; when the wall is being deleted
    // (deleting true) they go with it. True when there was one.
    bool followHostWall(bool deleting);
    // Openings, electrical objects, the symbols and coverings, each put at
    // the front of the vector.
    void addMember(std::vector<lobject*>& members);
    // A change of the wall in its plan: update(kUpdateInPlan).
    void update() override;

    // --- Hosted objects -----------------------------------------------------------
    // The openings in the wall, in order along it; the wall owns them.
    std::vector<lobject*>& getOpeningList() { return mOpenings; }
    const std::vector<lobject*>& getOpeningList() const { return mOpenings; }
    // Each opening of the wall makes its muntin pattern again.
    virtual void refreshOpeningMuntins();
    // Makes the wall the host (and owner) of the opening: it leaves a
    // previous host (which is updated unless flag bit 1 asks for quiet) and
    // goes into the list after the openings at or before its place along
    // the wall. Then a straight wall clears the state bits 0x1E000 of the
    // opening, a curved one sets 0x2000. Answers 1 after a quiet add, the
    // state-flag result with flag bit 2, else 0.
    static constexpr int32_t kAddQuiet = 1;
    static constexpr int32_t kAddAnswerFlags = 2;
    int32_t addOpening(opening* placed, int32_t flags, bool registerWithDocument);
    // addOpening with flags 0 and registration; 0 for none.
    int32_t attachOpening(opening* placed);
    void insertOpening(lobject* placed);
    // Takes the opening out of the list only; true when it was listed.
    bool unlinkOpening(const lobject* placed);
    // Takes the opening out of the list and, when this wall is its host,
    // leaves it without a host; true when it was listed.
    bool detachOpening(opening* placed);
    void deleteAllOpenings();
    // The hatches of the wall nearest before the distance (the hatch's own
    // place when a hatch is given, which is passed over) and nearest at or
    // after it: start becomes the previous one's end plus the gap (0 without
    // one), end the next one's start less the gap (the wall's length
    // without one). Answers the two, null where there is none.
    std::pair<whatch*, whatch*> findHatchNeighbours(const whatch* hatch, double distance, double gap,
                                                    double& start, double& end) const;

    // --- Platform openings (WallPlatformOpenings.cpp) ------------------------------
    // The automatic platform openings go and a railing's are laid out again
    // from its bottoms, the platforms under it and the openings a floor's
    // roof edge left on it, and cut again to the stairs beside it when they
    // had been; run at each update of the wall.
    void refreshPlatformOpenings();
    // Deletes every platform opening of the wall that no roof edge or
    // builder made (platOpen::isAutomatic), and clears the railing's mark of
    // openings cut to its stairs; without that mark a rising one is kept.
    void removeAutomaticPlatformOpenings();
    // Only for railings: the gaps between the floor openings along the
    // railing are covered with openings over each stretch of one bottom
    // height; the floor openings get theirs; overlapping neighbours give way
    // by their bottoms and the first and last reach 3 in beyond their ends.
    // A railing without openings stands on the deck under its middle.
    void layoutRailingOpenings();
    // The next stretch of one bottom height from current on (current below
    // 0 starts at 0): its end in next and spanEnd, current and next moved
    // onto the edges of the floor platform it crosses where a different or
    // higher floor lies beyond. Answers the stretch's bottom height.
    double findNextOpeningSpan(double& next, double& current, double& spanEnd) const;
    // Covers [start, end] with new openings around the roof-edge openings
    // of the wall (first origin byte), each of those with one of its own
    // shape; gaps of 6 in or less stay open.
    void fillPlatformOpeningGaps(const platOpen* reference, double start, double end, double bottom);
    // A new automatic opening over [start, end] in the wall, its top from
    // the template's bottom or the wall's tops (limited by the floor over an
    // outside room), its bottom from the reference's top or the bottom
    // height; a neighbour ending within 4 in that is alike takes it instead.
    platOpen* addPlatformOpening(const platOpen* reference, const platOpen* templateOpening, double bottom,
                                 double start, double end);
    // The opening of a platform's edge line where it runs along the wall
    // (ends within 6.1 in of the wall's ends moved onto them), marked as a
    // floor's (kind 2) or another platform's; its stretch in segment. An
    // opening of the same mark over the same stretch is taken again rather
    // than doubled. Null when the line does not run along the wall.
    platOpen* makeRoofEdgeOpening(pvector& segment, plan& floor, int16_t type, const platForm& platform,
                                  const Line& edgeLine);
    // Every bay and bow window of the wall updates itself; then the footing
    // of a foundation wall follows its bottoms.
    void updateBumpOutWindows();
    // The side code (0 to 4) of the wall at a position along it: the face
    // that looks outside there, numbered as the surface offsets and the room
    // link lists number the faces (getExteriorSide numbers them the other
    // way round, as an opening placed there takes its side); 4 undecided.
    int16_t getSideAt(double position, int32_t command) const
    {
        const int16_t side = getExteriorSide(position, command);
        return side == 0 || side == 1 ? int16_t(1 - side) : side;
    }
    void deleteAllElectricalObjects();
    // The electrical objects the wall hosts, each once; the wall owns them.
    std::vector<lobject*>& getMountedObjects() { return mMounted; }
    const std::vector<lobject*>& getMountedObjects() const { return mMounted; }
    std::vector<lobject*>& getElectricals() { return mMounted; }
    // Adds an electrical object (owned from now on) once: it is marked wall
    // mounted and joins the wall's plan.
    void addElectricalObject(lobject* object);
    // The wall's identity and that of everything it hosts join a document
    // or are released.
    void setDocument(managedDocument& document) override;
    void releaseIdentity() override;
    // Where an object placed on the wall sits: the side it belongs to (0 or
    // 1) and its distance along the wall from the start; false for an
    // object that keeps no place on a wall.
    static bool getMountedPlace(const lobject& object, int16_t& side, double& along);

    // --- Reference line -----------------------------------------------------------
    const Line& getRefLine() const { return *mRefLine; }
    // The wall's reference line, from its start to its end.
    const pvector& getReferenceLine() const;
    void setReferenceLine(const pvector& line);
    // Replaces the reference line by a clone of the line (or arc).
    void setReferenceLine(const Line& line);
    const pvector& getPVector() const { return getReferenceLine(); }
    void setPVector(const pvector& line) { setReferenceLine(line); }
    const pvector& getBox() const override { return getReferenceLine(); }
    Vector2 getDirection() const { return getReferenceLine().getVector(); }
    // The wall's length along its line: the arc length for a curved wall.
    // Every place along the wall (openings, heights, room links, clicks) is
    // a distance along the same line, so 0 to this length spans the wall.
    double getLength() const;
    // The straight distance between the wall's ends (the chord of a curved
    // wall).
    double getChordLength() const { return getReferenceLine().getLength(); }
    // The point at a distance from the start along the reference line: round
    // the arc of a curved wall (beyond the ends it goes on round the circle,
    // on a straight wall along the line).
    Location2 getPointAlong(double distance) const;
    // The distance from the start of the point's place on the line: its
    // projection on a straight wall, its radial projection measured round
    // the arc on a curved one (negative before the start, past the length
    // beyond the end).
    double getDistanceAlong(const Location2& point) const;
    // Unit normals: left (-dy, dx), right (dy, -dx), and the unit direction.
    Vector2 getLeftNormal() const;
    Vector2 getRightNormal() const;
    Vector2 getUnitDirection() const;
    // The signed distance of a point from the reference line, positive on
    // side 1 (to the right of the line): on a curved wall the radial
    // distance from the arc.
    double getSignedDistance(const Location2& point) const;
    // The signed offset from the reference line of a layer boundary of the
    // main part on a side, `layer` steps out from the main layer (100 the
    // outermost): side 0 lies at negative offsets, side 1 at positive ones.
    double getSideBoundaryOffset(int16_t side, int16_t layer) const;
    // Whether the reference line runs the same way as the segment (within
    // the tolerance on the unit directions).
    bool isSameDirectionAsLine(const pvector& line, double tolerance) const;
    // The first wall of the plan whose reference line passes within
    // `distance` of the point (its projection inside the line, widened by
    // the tolerance); null for none.
    static Wall* findUnderPoint(plan& floor, const Location2& point, double distance, double tolerance);
    // Where the point's place along the wall (getDistanceAlong) lies: 2
    // between the ends, 0 at the start, 1 at the end, 3 beyond an end.
    int16_t classifyPoint(const Location2& point, double tolerance) const;
    // How far the point's place along the wall (getDistanceAlong) lies
    // beyond the nearer end (zero or negative between the ends); end
    // receives that end (0 start, 1 end).
    double getNearestEndDistance(const Location2& point, int16_t& end) const;
    // The unit tangent of the wall line at the point's projection, in the
    // sense from the start to the end: along an arc it turns with the arc,
    // so at an end point it is that end's tangent (straight walls are the
    // same everywhere).
    Vector2 getTangentAt(const Location2& point) const;
    // The start for end 0, the end point for any other end.
    Location2 getEndPoint(int16_t end) const override { return getReferenceLine().getEndPoint(end == 0 ? STARTV : ENDV); }
    // A wall whose reference line is an arc: kept with the line, since the
    // room trace and the dimension passes ask it at every step.
    bool isCurved() const final { return mCurvedLine; }

    // --- Height profile -------------------------------------------------------------
    // The wall's height of a kind at a point (model units) from its height
    // segments (findSegmentHeight): side 0 or 1 that face, 2 or more the
    // lower face. Without a segment of the kind, and for the room kind 4,
    // failed is set and the answer is the plan's room floor (kind 2) or
    // ceiling height with the floor's base; 0 on a wall outside a plan.
    double getHeightAt(const Location2& point, int32_t kind, int32_t side, bool& failed) const;
    // The same with an extra offset along the line, the lookup's result
    // code and the index of the segment used.
    double getHeightAt(const Location2& point, int32_t kind, int32_t side, bool& failed, double extra, int& code,
                       int32_t& index) const;
    // --- Settling the height segments ------------------------------------------------
    // The last layer index of the main part (its layer count less 2, never
    // below 0).
    int16_t getLastHeightLayer() const;
    // Adds a segment through insertHeightSegment with its layers clamped: a
    // last layer above 9 (or below 0) becomes the last layer index.
    void addHeightSegment(const WallHeightSegment& segment, int32_t stepCount = 0, bool invertFirst = false,
                          bool compareFlag = false);
    void removeEmptyHeightSegments();
    // Stretches each layer's first and last top and bottom to the wall's
    // ends (-t/2 and L + t/2); join also closes the gaps between them.
    void trimHeightSegmentsToWall(bool join);
    // Pending platform tops and bottoms become tops and bottoms where no
    // other segment of that kind covers the wall.
    void fillHeightGapsFromPlatforms();
    // A wall without a top (or bottom) gets one on each side from the
    // platform or room heights, or from the walls joined at its ends.
    void addDefaultTopAndBottom();
    // The heights of a newly drawn wall: its default top and bottom, the
    // foundation top offset, its bottoms lowered and its footing made as the
    // foundation asks; nothing off a floor or on a floor without room
    // defaults.
    void setDefaultHeights();
    // A new foundation wall's bottoms go under the floor structure beside it
    // as the rebuild takes them (not when a joined wall gave them).
    void lowerFoundationBottoms();
    // The footing of a foundation wall follows its bottoms.
    void applyFoundationHeights();
    // On a foundation wall of a plan whose default foundation has a drop
    // and a second value, unless its core material or that of the wall on
    // it says otherwise: its tops (but those from platform edges) come down
    // by the drop, and the bottoms of the walls standing on it that sat on
    // the old top are marked as measured from the foundation. With
    // rebuiltTopsOnly only the tops a rebuild makes anew (the platforms')
    // come down, so that a pass run again never lowers a top twice.
    void applyFoundationTopOffset(bool rebuiltTopsOnly = false);
    // Whether a top or bottom segment of the kind (0 both) lies on the wrong
    // side of the other kind's line at 0.5, 0.1 or 0.9 of its stretch.
    bool checkTopBottomOrder(int32_t kind) const;
    // --- Steps of the wall-height pass ------------------------------------------------
    // Removes a short segment at a wall end that steps away from its
    // neighbour where the wall joined there does not carry the step; the
    // index then moves back one. True when removed.
    bool removeShortEndSegment(int16_t& index);
    // Empties tops that lie well under the wall's lowest bottom and, on a
    // railing, tops above the roof over them; the count of tops above the
    // lowest bottom.
    int32_t dropTopsBelowFloor(Document& document, double lowestBottom, double railingMidTop);
    // Empties short tops standing up between their neighbours.
    void removeTopSpikes();
    // Sloped tops (roof or raised) with a small gap meet where they cross.
    void joinSlopedSegmentsAtCrossing();
    // Tops meeting at nearly one height meet at their lines' crossing.
    void mergeTopSegmentsAtCrossing();
    // Whether the wall is a filler stub beside a closed run of walls that the
    // pass deletes; when the run closes, every wall at the stub's shared end
    // gets a top at the lowest top there first.
    bool isRedundantShortWall();
    // The tops of a curved wall's side levelled where they differ little.
    void flattenCurvedWallTops(Document& document, int16_t side);
    std::vector<WallHeightSegment>& getHeightSegments() { return mHeightSegments; }
    const std::vector<WallHeightSegment>& getHeightSegments() const { return mHeightSegments; }

    // --- Parts ----------------------------------------------------------------------
    WallPart& getMainPart() { return mMainPart; }
    const WallPart& getMainPart() const { return mMainPart; }
    WallPart& getLowerPart() { return mLowerPart; }
    const WallPart& getLowerPart() const { return mLowerPart; }
    WallPart& getFootingPart() { return mFootingPart; }
    const WallPart& getFootingPart() const { return mFootingPart; }
    // The part of a part code: 3 the footing part, 2 the lower part of a
    // pony wall, anything else the main part.
    // Inline: the layer offset queries ask for a part on every call.
    WallPart& getPart(int code) { return const_cast<WallPart&>(static_cast<const Wall&>(*this).getPart(code)); }
    const WallPart& getPart(int code) const
    {
        return code == 3 ? mFootingPart : (code == 2 && isPonyWall() ? mLowerPart : mMainPart);
    }
    // Which part a plan view shows and edits: 2 without a plan, 3 while the
    // footing part is shown, else 1, or 2 for a pony wall whose display part
    // (or, with 0, the plan's setting) asks for the lower part.
    int getCurrentPart() const { return getPrimaryPartKind(); }
    int32_t getDisplayPart() const { return mDisplayPart; }
    void setDisplayPart(int32_t part) { mDisplayPart = part; }
    bool isShowingFootingPart() const { return mShowFootingPart != 0; }
    void setShowFootingPart(bool on) { mShowFootingPart = on ? 1 : 0; }

    // The main part's thickness (its wall type's, or its own).
    double getThickness() const { return mMainPart.getThickness(); }
    // Stores the main part's own thickness; a railing's mouldings take the
    // new thickness as their width and its member size follows it.
    void setThickness(double thickness);
    // The wall types of the main part, of the lower part (0 when the wall has
    // none) and of the footing part; 0 is no wall type.
    int16_t getWallTypeIndex() const { return mMainPart.getWallTypeIndex(); }
    void setWallTypeIndex(int16_t index) { mMainPart.setWallTypeIndex(index); }
    int16_t getLowerWallTypeIndex() const { return mLowerPart.getWallTypeIndex(); }
    void setLowerWallTypeIndex(int16_t index) { mLowerPart.setWallTypeIndex(index); }
    int16_t getThirdWallTypeIndex() const { return mFootingPart.getWallTypeIndex(); }
    void setWallTypeIndexes(int16_t main, int16_t lower, int16_t third)
    {
        mMainPart.setWallTypeIndex(main);
        mLowerPart.setWallTypeIndex(lower);
        mFootingPart.setWallTypeIndex(third);
    }
    // A wall with a lower part of its own wall type (an index above 0).
    bool isPonyWall() const { return mLowerPart.getWallTypeIndex() > 0; }
    // The offset of a part's surface on a side from the reference line: its
    // centre offset less (side 0) or plus (side 1) half its thickness; part
    // codes as getPart, the lower part falling back to the main part.
    // Inline (below the class), as the junction, room, roof and drawing
    // code ask for offsets in their inner loops.
    [[gnu::always_inline]] double getSurfaceOffset(int16_t side, int part) const;
    // The offset of a layer line of a part (see WallPart::getOffsetFromType
    // and the queries block below).
    [[gnu::always_inline]] double getLayerLineOffset(int16_t side, int32_t steps, int part) const;

    // The line of the plan that walls are measured by: 0 the wall line, 1
    // the first surface, 2 and 3 the main layer's faces, 4 the second
    // surface. The plan's setting; 0 without a plan or for a value outside
    // those five.
    int getReferenceKind() const;
    static int oppositeReferenceKind(int kind);
    // An edit copy of the line of the current part (the main part when
    // forced) at the reference kind, with where it starts along the wall.
    WallEditLine getEditLine(bool forceMainPart) const;
    // Takes an edited line back: the current part (the main part with
    // keepPart) lies under it, what the wall holds follows the moved start
    // and the wall gets its own two vertices.
    void setEditLine(const WallEditLine& line, bool keepPart);

    // --- Vertices -------------------------------------------------------------------
    // The vertices along the wall, the start vertex first, the end vertex
    // last.
    std::vector<WallVertexPtr>& getVertices() { return mVertices; }
    const std::vector<WallVertexPtr>& getVertices() const { return mVertices; }
    // The first or last vertex; null without vertices.
    WallVertex* getEndVertex(int16_t end) const;
    // The end (0 or 1) whose vertex is the given one; -1 for neither.
    int16_t getVertexEnd(const WallVertex* vertex) const;
    // Two new vertices at the line's ends, each listing the wall; the end
    // offsets become 0.
    void createEndVertices(bool notify);
    // Takes the wall out of every vertex it holds and drops them.
    void releaseVertices();
    void rebuildOwnVertices();
    // Takes a vertex into the list by its place along the line (the wall is
    // added to its list); one the wall holds already is refused (314013501).
    void insertVertexOrdered(const WallVertexPtr& vertex);
    double getEndOffset(int16_t end) const { return end == 0 || end == 1 ? mEndOffsets[size_t(end)] : 0.0; }
    void setEndOffset(int16_t end, double offset)
    {
        if (end == 0 || end == 1) {
            mEndOffsets[size_t(end)] = offset;
        }
    }
    // Moves the wall sideways by d toward side 1 (its line offset parallel
    // by -d, a parallel offset moving along the left normal) while its
    // shared end vertices stay: such an end keeps its vertex and its end
    // offset drops by d; an unshared vertex moves along.
    void offsetWall(double distance);
    // The stretches between consecutive points of the wall's point list.
    int32_t getSegmentCount() const { return mVertices.size() < 2 ? 0 : int32_t(mVertices.size()) - 1; }

    // --- Vertex operations: trimming, joining and taking lines -----------------
    // Makes the wall's own two vertices when it has fewer than two.
    void ensureVertices();
    // Inserts the vertex before entry `index` when there is one, else appends
    // it; answers the index used. The vertex is not told of the wall.
    int32_t insertVertexAt(int32_t index, const WallVertexPtr& vertex);
    // Appends the two vertices; each lists the wall (with notify every wall
    // at it is updated).
    void addEndVertices(const WallVertexPtr& start, const WallVertexPtr& end, bool notify);
    // Sets the wall up from a line: new vertices at the ends where none is
    // given, into the plan's wall list (first free slot) when a plan is
    // given, the main part's thickness and the railing flags; no attached
    // walls.
    void initFromLine(const pvector& line, const WallVertexPtr& start, const WallVertexPtr& end, double thickness,
                      basePlan* owner, uint32_t railingFlags);
    // Trims or extends one end to the point along the line: what lies along
    // the wall follows, the rooms are found again, vertices beyond the new
    // end leave, and the end gets a vertex of its own when its old one now
    // lies inside the wall. Nothing for a length below 2^-23 or a change
    // below 2^-23.
    void moveEndTo(int16_t end, const Location2& point);
    // What lies along the wall follows a change of its line: the start moved
    // forward along the line by `shift`.
    void followLineChange(const Line& oldLine, const Line& newLine, double shift);
    // The openings, electrical objects and height segments keep their places
    // in the plan when the start moves forward by `shift`.
    void shiftAttachments(const Line& oldLine, const Line& newLine, double shift);
    // Takes the vertex out of the wall; when one wall is left at it, a vertex
    // in its middle is dropped there too, and an end that kept an offset
    // gets its end point back.
    void unlinkVertex(const WallVertexPtr& vertex);
    // Two vertices this close (a thousandth of a nominal inch) are one point.
    static double vertexMergeTolerance();
    // Joins the vertex with a vertex of this wall at the same point (within
    // vertexMergeTolerance): the walls of the wall's own vertex move to the
    // given one, which takes its place in each of them. True when joined.
    bool mergeVertex(const WallVertexPtr& vertex);
    // Takes the vertex into the wall unless it lists the wall already or
    // joins one of the wall's vertices at its point.
    void linkVertexIfNew(const WallVertexPtr& vertex);
    // Moves the end to the vertex's point, then joins it as linkVertexIfNew.
    void moveEndAndMerge(int16_t end, const WallVertexPtr& vertex);
    // The crossings of the two reference lines (lines or arcs), at most
    // `capacity`; answers their number.
    int16_t intersectReferenceLines(const Wall& other, Location2* points, int capacity) const;

    // --- Deleting and outlines ---------------------------------------------------
    // Takes the wall out of its plan and deletes it (nothing without a plan):
    // a wall met alone at an end gets its end back afterwards, a deck
    // railing's rooms are found again, the floor's rooms fall due.
    void deleteFromPlan() override;
    // The plan outline of the current part, made when first asked and
    // dropped by update; null for a part without an outline.
    const polyLineS2* getOutlinePolyLine() const;
    // A new plan outline of the main part.
    std::unique_ptr<polyLineS2> getMainOutline() const;
    // The face surface at the offset toward side 1. For a straight wall the
    // plane through the start moved along the right normal, the right normal
    // its normal and the wall's direction its x axis; for a curved wall the
    // cylinder about the arc's centre through the offset line. Its normal
    // (du x dv) looks out of side 1. Null when the geometry has none.
    opencascade::handle<Geom_Surface> makeSurfaceAtOffset(double offset) const;
    // The (u, v) parameters on the surface at the offset of a point of the
    // elevation frame (x along the wall line from its start, y the height):
    // the point itself on a plane; on a cylinder the angle, growing along
    // the wall, of the cylinder's point whose radial projection on the wall
    // line lies x round its arc, and the height.
    Location2 getSurfaceParameters(const Location2& elevation, double offset) const;
    // The surface the face at the offset toward side 1 is edited on, its
    // points laid out as the wall's elevation outline lays them: u the place
    // along the wall from its start, v the height. For a straight wall the
    // upright plane through the start moved along the right normal, u along
    // the wall; for a curved wall the upright cylinder of that face about the
    // arc's centre, trimmed to the wall's length, u the distance round the
    // wall's arc to the place the face point's radius crosses it (so that a
    // face point and the wall line's point at the same place share u). Its
    // normal (du x dv) looks out of side 1. A curved wall whose face has no
    // radius there is edited on the plane through its chord.
    std::shared_ptr<const Surface> makeEditSurfaceAtOffset(double offset) const;

    // --- Railings in 3D (wall/WallRailingFaces.cpp) ------------------------------------
    // The description the railing builder reads: the record its railing
    // bits give (RailingSpec::fromWall), completed by the wall.
    void makeRailingSpec(RailingSpec& spec) const;
    // What of a railing record is the wall's own, after the record is built
    // from its railing bits: the railing type and baluster style (the symbol
    // modes), the newel height, its own spacings and baluster size where it
    // has them, its symbols, its rail material and its first railing part's
    // profile for the top rail.
    void completeRailingSpec(RailingSpec& spec) const;
    // What stands at both ends of the railing.
    void getRailingEnds(RailingEnd* ends) const { computeRailingEnds(ends); }
    // Builds the railing's sections between its platform openings; answers
    // the underside of a solid railing's top rail (fine units), else 0.
    int16_t buildRailingFaces(plan3D* model, drawingContext* context);
    // One stretch between distances along the wall, split at its doors and
    // (railings that are not solid) windows.
    void buildRailingRun(plan3D* model, drawingContext* context, const RailingSpec& spec, const RailingEnd* ends,
                         double start, double end, int16_t startCode, int16_t endCode, int32_t heightFine);
    // One piece: its ends, its newels at the newel spacing and its sections.
    void buildRailingPiece(plan3D* model, drawingContext* context, const Location2& start, const Location2& end,
                           int16_t startCode, int16_t endCode, const RailingSpec& spec, const RailingEnd* ends,
                           int32_t heightFine);
    // The wall's top height at a distance along it, in the document's fine
    // units, rounded.
    int32_t railingSectionHeightFine(double along) const;

    // --- Railing description and defaults ------------------------------------------
    // Fills the railing builder's description from the wall: its railing
    // block, symbols, rail profile, mouldings (which take the rail material)
    // and whether it stands outside.
    void fillRailingSpec(railingSpec& spec) const;
    // A railing takes the baluster (kind 0) or newel (kind 1) mode of the
    // plan defaults' prototype of its kind (fence, deck railing or railing),
    // and a copy of the prototype's symbol when that mode is 2.
    void applyRailingDefaults(int32_t kind);

    // --- Second pass of the oldest files -------------------------------------------
    // Files that named a wall's vertices after its record: the numbers of the
    // floor's vertex table, ended by 0.
    baseIOStream& readReferences(baseIOStream& stream) override;

    // Reverses the wall: its line, its vertices, and the places along it of
    // its openings and height segments.
    void flip();
    // Breaks the wall in two at the point: the new wall continues from the
    // point to the old end and takes the vertices, openings and height
    // segments beyond it; null (nothing changes) when the wall stands on no
    // floor. The object-wide splitAt answers whether it split.
    Wall* splitAtPoint(const Location2& point);
    bool splitAt(const Location2& point) override { return splitAtPoint(point) != nullptr; }
    // Joins the other wall, which continues this one through the shared
    // vertex, into this wall (its openings, mounted objects and height
    // segments keep their places in the plan) and deletes it.
    void absorb(Wall* other, WallVertex* sharedVertex);
    // Whether this wall may absorb the other: they must be alike in every
    // setting that shows (materials, flags and options, thickness, kind,
    // wall types, line; railings also their railing settings). The joining
    // code passes this wall as the reference, whose state bits 1 to 3 and
    // layer the other must share, and whose baluster it must have; a line
    // that does not continue this one's is allowed when asked.
    bool canMergeWith(const Wall* other, const Wall* reference, bool allowStraightMismatch) const;

    // --- Flags --------------------------------------------------------------------
    uint32_t getWallFlags() const { return mWallFlags; }
    void setWallFlags(uint32_t flags) { mWallFlags = flags; }
    // A wall that is never joined with a neighbour.
    bool isNoMerge() const { return mNoMerge != 0; }
    void setNoMerge(bool on) { mNoMerge = on ? 1 : 0; }
    // Ten option bytes that must agree for two walls to be joined (0 to 9;
    // any other reads 0 and changes nothing): the wall options 15, 16, 17,
    // 11, 13, 14, 19, 25, 28 and 29.
    static constexpr int kMergeOptionCount = 10;
    uint8_t getMergeOption(int which) const;
    void setMergeOption(int which, uint8_t value);
    // The option of retaining walls, which two walls must share to be joined.
    virtual bool getWallOption18() const { return mWallOption18 != 0; }
    void setWallOption18(bool on) { mWallOption18 = on ? 1 : 0; }
    // The wall's kind byte (not stored).
    uint8_t getWallKind() const { return mWallKind; }
    void setWallKind(uint8_t kind) { mWallKind = kind; }
    // The wall's 32-bit state word (not stored); bits 12 and 13
    // (kHiddenFromQueries) keep it out of the floor's wall queries.
    static constexpr uint32_t kHiddenFromQueries = 0x3000;
    uint32_t getStateFlags() const { return mStateFlags; }
    void setStateFlags(uint32_t flags) { mStateFlags = flags; }
    // Two bytes that keep the wall out of the side query (which 0 or 1;
    // any other reads 0 and changes nothing).
    uint8_t getSideQueryExclusion(int which) const { return which == 0 || which == 1 ? mSideQueryExclusions[which] : 0; }
    void setSideQueryExclusion(int which, uint8_t value)
    {
        if (which == 0 || which == 1) {
            mSideQueryExclusions[which] = value;
        }
    }
    // The two options that bring default walls of old files up to date: 0
    // the no-locate flag, 1 the no-room-definition flag (any other index
    // reads 0 and changes nothing).
    uint8_t getFixUpOption(int which) const;
    void setFixUpOption(int which, uint8_t value);
    // An invisible wall separates rooms but is neither drawn nor met.
    bool isInvisible() const { return mInvisible != 0; }
    void setInvisible(bool on) { mInvisible = on ? 1 : 0; }
    bool isBeam() const { return mBeam != 0; }
    void setBeam(bool on) { mBeam = on ? 1 : 0; }
    bool isNoLocate() const { return mNoLocate != 0; }
    void setNoLocate(bool on) { mNoLocate = on ? 1 : 0; }
    bool isRailing() const { return mRailing != 0; }
    void setRailing(bool on) { mRailing = on ? 1 : 0; }
    bool hasNoRoomDefinition() const { return mNoRoomDefinition != 0; }
    void setNoRoomDefinition(bool on) { mNoRoomDefinition = on ? 1 : 0; }
    // A furred wall lines another wall and bounds no room of its own.
    bool isFurred() const { return mFurred != 0; }
    void setFurred(bool on) { mFurred = on ? 1 : 0; }
    // Links with the furred walls laid against it, as a furred wall does
    // (the flag of legacy bit 26).
    bool attachesLikeFurred() const { return mWallOption26 != 0; }
    void setAttachesLikeFurred(bool on) { mWallOption26 = on ? 1 : 0; }
    // Whether rooms are found along the wall: neither the no-room-definition
    // nor the furred flag is set.
    bool takesRooms() const { return mNoRoomDefinition == 0 && mFurred == 0; }
    bool isFoundationWall() const { return mFoundationWall != 0; }
    void setFoundationWall(bool on) { mFoundationWall = on ? 1 : 0; }
    // A wall of the attic under a roof: the rooms beside it are those of the
    // floor below.
    bool isAtticWall() const { return mAtticWall != 0; }
    void setAtticWall(bool on) { mAtticWall = on ? 1 : 0; }
    bool isAutoGenerated() const { return mAutoGenerated != 0; }
    void setAutoGenerated(bool on) { mAutoGenerated = on ? 1 : 0; }
    // The face of an attic wall that other attic walls join to: 1 its side
    // 1, 0 its side 0. Set by the attic step; not stored.
    uint8_t getAtticFaceSide() const { return mAtticFaceSide; }
    void setAtticFaceSide(uint8_t side) { mAtticFaceSide = side != 0 ? 1 : 0; }
    // The wall takes its bottom from the roof planes (gable and dormer
    // walls). Set by the attic step; not stored.
    bool hasRoofBottom() const { return mRoofBottom != 0; }
    void setRoofBottom(bool on) { mRoofBottom = on ? 1 : 0; }
    // The roof plane edges along the wall are fitted to its faces when the
    // wall heights follow the roofs. Not stored yet.
    bool fitsRoofEdges() const { return mFitsRoofEdges != 0; }
    void setFitsRoofEdges(bool on) { mFitsRoofEdges = on ? 1 : 0; }
    // A height-locked wall keeps the heights it has through the height
    // pass's clean-ups; a filler wall is a short piece closing a gap between
    // walls, which the pass may delete. Neither is stored with the wall.
    bool isHeightLocked() const { return mHeightLocked != 0; }
    void setHeightLocked(bool on) { mHeightLocked = on ? 1 : 0; }
    bool isFillerWall() const { return mFillerWall != 0; }
    void setFillerWall(bool on) { mFillerWall = on ? 1 : 0; }
    // Marks of the stacked-wall search of the framing pass and of the
    // platform link: a wall that is never framed together with the wall
    // above or below it (no stack); one that the floor platform beside it
    // stops at (platform stop), which lets the wall above stand on it
    // whatever the rooms; and one that every platform along it passes
    // (platform pass), whatever its core material. None is stored with the
    // wall, and all start clear.
    bool hasNoStackFlag() const { return mNoStack != 0; }
    void setNoStackFlag(bool on) { mNoStack = on ? 1 : 0; }
    bool hasPlatformStopFlag() const { return mPlatformStop != 0; }
    void setPlatformStopFlag(bool on) { mPlatformStop = on ? 1 : 0; }
    bool hasPlatformPassFlag() const { return mPlatformPass != 0; }
    void setPlatformPassFlag(bool on) { mPlatformPass = on ? 1 : 0; }
    // A wall that holds objects attached to it (its electrical objects) is
    // left out when platform edges are linked to the walls along them: its
    // heights keep what the platforms' outlines give it.
    bool isSkippedByPlatformLink() const { return !mMounted.empty(); }
    bool isDeckRailing() const { return isRailing() && (mRailingFlags & 0x20000) != 0; }
    bool isFence() const { return isRailing() && (mRailingFlags & 0x6000) != 0; }

    // --- Railings -------------------------------------------------------------------
    // The railing type and options.
    uint32_t getRailingFlags() const { return mRailingFlags; }
    void setRailingFlags(uint32_t flags) { mRailingFlags = flags; }
    // A railing's height in divisions; an unset height (0) gives 36 inches.
    int32_t getRailingHeight() const;
    double getRailingHeightLength() const;
    void setRailingHeight(int32_t height) { mRailingHeight = height; }
    int16_t getNewelSpacing() const { return mNewelSpacing; }
    int16_t getBalusterSpacing() const { return mBalusterSpacing; }
    int16_t getBalusterWidth() const { return mBalusterWidth; }
    int16_t getNewelWidth() const { return mNewelWidth; }
    int32_t getNewelHeight() const { return mNewelHeight; }
    int16_t getRailValue() const { return mRailValue; }
    void setRailingSizes(int16_t newelSpacing, int16_t balusterSpacing, int16_t balusterWidth, int16_t newelWidth,
                         int32_t newelHeight)
    {
        mNewelSpacing = newelSpacing;
        mBalusterSpacing = balusterSpacing;
        mBalusterWidth = balusterWidth;
        mNewelWidth = newelWidth;
        mNewelHeight = newelHeight;
    }
    // The number of the railing's baluster symbol; -1 for none.
    int32_t getBalusterSymbolNumber() const { return mBalusterSymbolNumber; }
    void setBalusterSymbolNumber(int32_t number) { mBalusterSymbolNumber = number; }
    // The railing symbols: kind 0 baluster, 1 newel, 2 panel; another kind
    // reports 314007940 and gives none.
    SymbolLink* getSymbolLink(int32_t kind);
    int32_t numSymbols() const override { return 3; }
    int16_t getSymbolMode(int32_t kind) const;
    // Values outside 0 to 2 are stored as 0.
    void setSymbolMode(int32_t kind, int16_t mode);
    // A negative value stores 255 (unset), any other the valid mode.
    void setSymbolModeChecked(int32_t kind, int16_t mode);
    // The symbol target of a kind (0 baluster, 1 newel, 2 panel); another
    // kind reports 314007940 and gives none.
    baseSymbol* getSymbol(int32_t kind) const override;
    // Takes the symbol as the kind's target (the old one is deleted).
    void setSymbol(int32_t kind, baseSymbol* symbol) override;
    // The symbols of the railing part ids 48 (baluster), 47 (newel) and 46
    // (panel).
    lobject* getPartObject(int32_t index) override;
    // -1 stays; kinds 0 to 2 keep modes 1 and 2, anything else gives 0.
    static int16_t validateSymbolMode(int32_t kind, int16_t mode);
    static int16_t symbolModeOf(int16_t mode) { return mode == 1 || mode == 2 ? mode : 0; }
    // A symbol kind takes part unless its mode is 2 (the library symbol).
    bool symbolKindUsed(int32_t kind) const;
    static int32_t symbolKindColumns(int32_t kind) { return kind >= 0 && kind <= 2 ? 2 : 0; }
    static int32_t symbolKindDefaultMaterial(int32_t kind) { return kind >= 0 && kind <= 2 ? 0x8000 : 0; }
    static int32_t symbolKindMask(int32_t kind) { return kind >= 0 && kind <= 2 ? 15 : 0; }
    // The rail profile's width when set, else the wall's thickness; its
    // height in divisions when set, else 2 nominal inches.
    double getRailWidth() const;
    int32_t getRailHeight() const;
    // Sets the width (length units) or the height (divisions) of every
    // railing part.
    void setRailWidth(double width);
    void setRailHeightFine(int32_t height);
    // What the wall dialog offers for a new rail: the wall's thickness, and
    // 2 nominal inches in divisions.
    double getDefaultRailWidth() const { return getThickness(); }
    static int32_t defaultRailHeightFine();
    // "Pony wall", "Fencing", "Deck Railing", "Railing", "Attic wall",
    // "Foundation wall", "Invisible wall" or "Wall".
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override { return isCurved() ? 6008 : 6006; }
    // The three railing prototypes of the plan defaults: 0 railing, 1 fence,
    // 2 deck railing; another kind fails a check and gives none.
    static std::unique_ptr<Wall> makeDefaultRailing(int kind);
    // Turns the wall into a railing with the standard values.
    void makeRailing();

    // The mouldings of the wall (owned); a new wall has one.
    SparsePtrArray<lobject*>& getMouldings() { return *mMouldings; }
    const SparsePtrArray<lobject*>& getMouldings() const { return *mMouldings; }
    std::vector<Wallcovering>& getCoverings() { return mCoverings; }
    const std::vector<Wallcovering>& getCoverings() const { return mCoverings; }
    std::vector<SmartID>& getAttachedWallIds() { return mAttachedWallIds; }

    // --- Layer and materials ----------------------------------------------------------
    // The wall keeps its own layer (-55 follows the walls' default layer).
    // A footing wall (foundation wall with its footing) is always on the
    // footings layer; any other wall reports its stored layer.
    void getLayerId(LayerID& id) const override;
    void setLayerId(LayerID id) override { mLayerId = id; }
    // The wall's own material numbers of its four parts (0x8000: the
    // default); parts outside 0 to 3 read 0x8000 and change nothing.
    uint16_t getWallMaterial(int32_t part) const;
    void setWallMaterial(int32_t part, uint16_t number);
    int16_t getSideMaterial(int entry) const { return static_cast<int16_t>(getWallMaterial(entry)); }
    void setSideMaterial(int entry, int16_t number) { setWallMaterial(entry, static_cast<uint16_t>(number)); }
    int32_t numMaterialParts() const override { return 4; }
    lobject* getOwnerObject() override { return this; }
    // The part's own number, else the default: a railing's from the plan's
    // railing defaults, a wall with a type the first (part 1) or last real
    // (part 2) layer's, else the plan's wall material; 0x8000 without one.
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t number) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;

    // --- Cabinets standing against the wall -------------------------------------
    // Adds a cabinet to those standing against a side (0 or 1), once.
    void registerCabinet(int16_t side, cabinet* cab);
    // The cabinet leaves both sides' lists.
    void unregisterCabinet(const cabinet* cab);
    // The cabinets standing against a side; empty for any other side.
    const std::vector<cabinet*>& getSideCabinets(int16_t side) const;

    // --- Footing ----------------------------------------------------------------
    // The footing under a foundation wall: its width (the thickness of the
    // wall's footing part) and its height, in base units. A wall has one when
    // it is a foundation wall and the document's foundation does not stand
    // on piers.
    double getFootingThickness() const { return mFootingPart.getOwnThickness(); }
    void setFootingThickness(double thickness) { mFootingPart.setOwnThickness(thickness); }
    double getFootingHeight() const { return mFootingHeight; }
    void setFootingHeight(double height) { mFootingHeight = height; }
    // The length of the roof return at the wall's ends, in divisions.
    int32_t getRoofReturnLength() const { return mRoofReturnLength; }
    void setRoofReturnLength(int32_t length) { mRoofReturnLength = length; }
    // The rest of the roof return settings, as the return builder reads them:
    // the switch that asks for returns (byte 0) and the two option bytes that
    // turn a return's flag bit and its attached list off (bytes 1 and 2);
    // the eave extension (divisions); the return's kind; the soffit option.
    uint8_t getRoofReturnByte(int which) const
    {
        return which == 0 ? mRoofReturnFlag1 : which == 1 ? mRoofReturnFlag2 : which == 2 ? mRoofReturnFlag3 : 0;
    }
    void setRoofReturnByte(int which, uint8_t value)
    {
        (which == 0 ? mRoofReturnFlag1 : which == 1 ? mRoofReturnFlag2 : mRoofReturnFlag3) = value;
    }
    int32_t getRoofReturnExtension() const { return mRoofReturnSize; }
    void setRoofReturnExtension(int32_t length) { mRoofReturnSize = length; }
    int32_t getRoofReturnKind() const { return mRoofReturnKind; }
    void setRoofReturnKind(int32_t kind) { mRoofReturnKind = kind; }
    uint8_t getRoofReturnSoffitOption() const { return mRoofReturnOption; }
    void setRoofReturnSoffitOption(uint8_t option) { mRoofReturnOption = option; }
    bool hasFooting() const;
    // The wall's own rows (addMaterialListRows): its row by height and
    // length, its layers and framing, the forms and the concrete of its
    // footing over the stretch of the wall the list gathers.
    void addMaterialListItems(matList& list) override;
    materialListComponentObj* heldListComponent() override { return &mListComponent; }

    // === Queries, object behaviour and footings ======================================
    // (WallQueries.cpp, WallBehaviour.cpp, WallFooting.cpp)

    // --- Line and direction ---------------------------------------------------------
    // The distance of the point along the line from its start; for an arc the
    // radius times the angle swept from the start (as getDistanceAlong).
    double getDistanceFromStart(const Location2& point) const { return getDistanceAlong(point); }
    // The foot of the perpendicular from the point on the infinite line; on
    // a curved wall the foot on its circle along the radius.
    Location2 projectPoint(const Location2& point) const;
    // True unless the point is farther (by the sum of the coordinate
    // differences) from the end point than from the start point.
    bool isNearerEnd(const Location2& point) const;
    // Unit normals at a point: (-dy, dx) and (dy, -dx) on a straight wall,
    // radial on a curved one. Offsets across the wall grow along the right
    // normal, toward side 1.
    Vector2 getLeftNormalAt(const Location2& point) const;
    Vector2 getRightNormalAt(const Location2& point) const;
    // Direction tests against a unit direction, another wall or another
    // object's box line, within the tolerance.
    bool isParallelTo(const Vector2& direction, double tolerance) const;
    bool isParallelToWall(const Wall& other, double tolerance) const;
    bool isParallelToObject(const lobject& other, double tolerance) const;
    bool isSameDirectionAs(const Vector2& direction, double tolerance) const;
    bool isSameDirectionAsWall(const Wall& other, double tolerance) const;
    bool isPerpendicularTo(const Vector2& direction, double tolerance) const;
    bool isPerpendicularToWall(const Wall& other, double tolerance) const;
    // Both curved about the same centre (sameSense: the same turning
    // direction), or both straight and parallel (sameSense: pointing the
    // same way); a curved and a straight wall answer false.
    bool isCoaxialWith(const Wall& other, bool& sameSense) const;
    double dot(const Vector2& direction) const;
    double cross(const Vector2& direction) const;
    double crossWithWall(const Wall& other) const;

    double getAngleDegrees() const { return getDirection().getAngleDegrees(); }
    // The compass direction the wall's face on a side (0 or 1) looks to at
    // the middle of the wall, against the north of the floor's picture: 0
    // North, 1 East, 2 South, 3 West. Each direction takes the quarter of
    // bearings from 45 degrees before it up to (not including) 45 degrees
    // after it, so a face at exactly 45 degrees goes to the next direction
    // clockwise. A wall outside a plan takes north up the plan.
    int16_t getCompassDirection(int16_t side) const;
    // From the distance d of the point from the start: d with end 0 while d
    // is below length - d, else length - d with end 1.
    double getNearerEndDistance(const Location2& point, int16_t& end) const;
    // Whether the point's projection lies on the line (an arc: within
    // 0.00001 of its length).
    bool isWithinExtent(const Location2& point) const;
    // The tangent at an end (0 the start, any other the end).
    Vector2 getEndTangent(int16_t end) const;
    // The distance of the point along the line measured from the end (round
    // the arc of a curved wall).
    double getDistanceFromEnd(int16_t end, const Location2& point) const;
    // (d . v) times the lengths of both vectors.
    double dotScaled(const Vector2& v) const;
    // The reference line as an arc; a straight wall answers a shared default
    // arc (centre (0, 0), radius 0, clockwise).
    const cirArc& getArc() const;
    // The arc that places on the line are measured round: the line's own arc
    // when it is curved and has a size; null when places lie on the straight
    // line.
    static const ArcGeometry* arcOfPlaces(const Line& line);
    // The distance from an end of the line, along it, of a point's projection
    // (also beyond the ends); round the arc to the point's radial projection
    // on a curved line, as the line's length is.
    static double placeFromEnd(const Line& line, int16_t end, const Location2& point);
    Location2 getArcCenter() const;
    double getArcRadius() const;
    // The arc's turning direction code (0 clockwise).
    int16_t getArcDirection() const;
    // How far the arc's middle stands off its chord: the sagitta, positive
    // for a counter-clockwise arc and negative for a clockwise one (an arc
    // past a half circle reaches out beyond its centre); 0 for a straight
    // wall or an arc of no radius.
    double getArcBulge() const;

    // --- Parts, wall types and layers (kind: a part code as getPart) ---------------
    // The main layer's table line of the part's wall type, and the number of
    // the type's table lines.
    int32_t getMainLayerIndex(int kind) const;
    uint8_t getLayerCount(int kind) const;
    // Whether the main layer is the outermost layer on the side (0 or 1).
    bool isMainLayerAtSurface(int16_t side, int kind) const;
    // The side (0 or 1) a table line of the part lies on; 4 for none.
    int16_t getLineSide(int32_t line, int kind) const;
    // The table line n layers out from the main layer on the side; -1 when
    // there is none. A part without a wall type has only its two surfaces.
    int32_t getLineAtLevel(int16_t side, int32_t n, int kind) const;
    // getLayerLineOffset (above): n = 0 the main layer's faces, any large n
    // (100) the outer surfaces; a part without a wall type answers its
    // surface. Walls outside a plan fail the check "pln != NULL" and are
    // answered as if they had no wall type.
    // The offset of a table line of the part's type (clamped to the last).
    double getLayerBoundaryOffset(int32_t line, int kind) const;
    double getMainLayerThickness(int kind) const;
    double getMainLayerCenterOffset(int kind) const;
    // -10 the reference line (0.0); a negative code the main part's side-0
    // line, a positive one its side-1 line (the main layer's face for codes
    // of magnitude below 2, the outer surface otherwise); -11 and 0 the
    // middle of the two.
    double getOffsetForSideCode(int32_t code) const;
    // The line measurements refer to: 0 the reference line, 1 the side-0
    // surface, 2 and 3 the main layer's faces, 4 the side-1 surface. The
    // plans keep no setting of their own yet: 1 in a plan, 0 outside.
    int getPlanWallLineMode() const;
    // The gap between this wall and the other across them.
    double getClearanceTo(const Wall& other) const;
    double getWallTypeThickness(int kind) const;
    bool isWallTypeSymmetric() const;
    // Moves the lower and footing parts across by delta.
    void shiftLowerParts(double delta);

    // --- Kinds and joins ---------------------------------------------------------------
    bool isSolidRailing() const { return isRailing() && (mRailingFlags & 0x4) != 0; }
    // Not invisible, not a beam, option byte 7 clear and no railing unless a
    // solid one.
    bool isOrdinaryWall() const;
    // 0 the walls rank alike at a junction, 1 this wall ranks below the
    // other, 2 above it.
    int getJoinPrecedence(const Wall& other) const;
    bool hasKind5HeightSegment() const;
    // Both visible railings, not solid, and at the point one's height lies
    // more than the other's railing height below the other's.
    static bool railingsAtDifferentHeights(const Wall& a, const Wall& b, const Location2& point);
    // The retaining-wall byte.
    bool isRetainingWall() const { return getWallOption18(); }
    void setRetainingWall(bool on) { setWallOption18(on); }
    // A retaining wall's terrain companion, made on first use and kept while
    // the wall lives; null for any other wall (none is made for it).
    TerrainSpace::RetainingWall* getRetainingWallObject();
    // Moving into another plan's document takes the three railing symbols
    // there too (their blocks and meshes join that document's tables).
    void transferToPlan(basePlan& from, basePlan& to) override;
    // A wall of a bay or bow window: the window's main wall when it has one;
    // any other wall answers itself.
    Wall* getMainWallOfOwner();
    // Where a line object lies against the wall, from the directions of its
    // line and of the wall's left normal: 0 or 2 along the normal (2 against
    // it), 1 or 3 across it; (0, 1) without an object.
    int16_t getSideCodeRelativeTo(const lobject* object) const;
    // The side whose room at the distance along the wall is of type group 0
    // (the last such), else the first of group 9, else 4; a room of type 0
    // ends the look; 0 without room links.
    int16_t getRoomSideAt(double distance) const;
    // The layer display byte: clear while the wall's layer is hidden.
    bool isOnDisplayedLayer() const { return mDisplayState != 0; }
    void setOnDisplayedLayer(bool on) { mDisplayState = on ? 1 : 0; }
    uint8_t getWallOption7() const { return mWallOption7; }
    void setWallOption7(uint8_t value) { mWallOption7 = value; }
    uint8_t getWallOption12() const { return mWallOption12; }
    void setWallOption12(uint8_t value) { mWallOption12 = value; }
    uint8_t getWallOption29() const { return mWallOption29; }
    void setWallOption29(uint8_t value) { mWallOption29 = value; }
    // Option 15 keeps the wall's framing detail as it stands; option 17
    // frames the wall through its corners; option 28 turns the corner order.
    // Option 11 lets the wall above stand on this one in the framing
    // whatever the rooms beside it.
    uint8_t getWallOption11() const { return mWallOption11; }
    void setWallOption11(uint8_t value) { mWallOption11 = value; }
    uint8_t getWallOption15() const { return mWallOption15; }
    void setWallOption15(uint8_t value) { mWallOption15 = value; }
    uint8_t getWallOption17() const { return mWallOption17; }
    uint8_t getWallOption28() const { return mWallOption28; }

    // --- Vertices ----------------------------------------------------------------------
    // The vertex at the index, the last one for an index beyond the list;
    // null without vertices.
    WallVertex* getVertex(size_t index) const;
    int32_t getVertexIndex(const WallVertex* vertex) const { return getPointIndex(vertex); }
    bool isEndVertex(const WallVertex* vertex) const;
    bool usesVertex(const WallVertex* vertex) const;
    // The first nearest vertex, or its index; none (-1) when it lies at
    // maxDistance or farther.
    WallVertex* findNearestVertex(const Location2& point, double maxDistance) const;
    int32_t findNearestVertexIndex(const Location2& point, double maxDistance) const;
    // The nearest vertex that an ordinary (or solid railing) other wall uses.
    WallVertex* findNearestJoinedVertex(const Location2& point) const;
    // The vertex an upright edge of the wall's elevation outline stands at
    // (x along the wall): the start or end edge its wall end's vertex, any
    // other the joined vertex nearest that point of the wall line, when
    // another wall there passes within 1.1 of its thickness of the point.
    // Null for an edge that is not upright, or for no such vertex.
    WallVertex* findVertexForLine(const Line& line) const;
    // Whether the end may move to the point: always when it does not grow
    // the wall; growing, not with an end offset or when another wall at the
    // end's vertex does not end there.
    bool canExtendEndTo(int16_t end, const Location2& point) const;
    bool canMoveEndTo(int16_t end, const Location2& point) const;
    // The end's vertex is this wall's alone and no inner vertex lies farther
    // from the other end than the point.
    bool isInEndSegment(int16_t end, const Location2& point) const;
    // Another vertex of this wall at the vertex's point gives its walls to
    // the vertex, which takes its place in their lists; true when merged.
    bool mergeCoincidentVertex(const WallVertexPtr& vertex);

    // --- Wall line references ------------------------------------------------------------
    // The floor, the slot and the table line of the main part whose offset is
    // nearest to the record point's; nothing outside a plan.
    void makeReference(ObjectReference& record) const override;
    // The reference line moved across by the recorded table line's offset.
    pvector resolveReference(const ObjectReference& record) const override;

    // --- Materials and railing symbols --------------------------------------------------
    // The wall's number of a part (0 to 3), or with useDefault its default;
    // useDefault without plan defaults fails the check "gInfo != NULL".
    int16_t getMaterialNumber(const genPlanInfo* planInfo, int32_t which, bool useDefault) const;
    int16_t getDefaultMaterialNumber(const genPlanInfo* planInfo, int32_t which) const;
    // A railing's default of a part: its railing defaults object's, else the
    // plan's railing, panel or wall material.
    int16_t getRailingDefaultMaterial(const genPlanInfo* planInfo, int32_t which) const;
    // The plan default object of the railing's kind: 15 fencing, 23 deck
    // railing, 4 other railings.
    int32_t getRailingDefaultKind() const;
    // Parts 0 to 3; 4 or more fail the check "which < wNUMWALLMAT" and store
    // nothing. Material 0 of a railing goes to its mouldings as well.
    void setMaterialNumberChecked(int32_t which, int16_t number);
    int32_t numMaterialChildren() const;
    lobject* getMaterialChild(int32_t index) const;

    // --- Railing sizes and footing ----------------------------------------------------
    // The railing's member size (integer units; 0 follows the thickness).
    int16_t getMemberSize() const { return mNewelWidth; }
    void setMemberSize(int16_t size) { mNewelWidth = size; }
    // Makes the wall a railing with the standard sizes (makeRailing).
    void resetRailingDefaults() { makeRailing(); }
    // The footing width and height of the document's foundation.
    void resetFootingFromFoundation();
    bool isAutoFootingBottom() const { return mAutoFootingBottom != 0; }
    // Switching it on rebuilds the footing.
    void setAutoFootingBottom(bool on);

    // --- Openings and heights ----------------------------------------------------------
    // The top and bottom heights follow the rooms and floors unless the
    // display-and-height flags 0x100 and 0x200 turn them off; never for a
    // retaining wall. Turning one on again has the document's rooms rebuilt.
    bool isTopHeightAuto() const;
    bool isBottomHeightAuto() const;
    // Whether the platforms over and under the wall give it its tops and
    // bottoms: the same switches, so a height the user fixed is never
    // replaced by a platform's.
    bool takesTopFromPlatforms() const { return isTopHeightAuto(); }
    bool takesBottomFromPlatforms() const { return isBottomHeightAuto(); }
    void setTopHeightAuto(bool on);
    void setBottomHeightAuto(bool on);
    // One height segment of kind 5 over the whole wall at the height.
    void setUniformHeight(double height);
    // The point moved along the right normal by acrossOffset and back along
    // the wall by alongOffset; on a curved wall pulled onto the arc of that
    // offset (flag kOpeningPointChord: the chord of secondOffset, then on by
    // the rest; kOpeningPointAlongArc: back along the arc itself and across
    // there; kOpeningPointLayerTest: on a counter-clockwise arc pulled only
    // when the middle of the main layer lies below acrossOffset).
    static constexpr uint32_t kOpeningPointLayerTest = 0x2;
    static constexpr uint32_t kOpeningPointAlongArc = 0x4;
    static constexpr uint32_t kOpeningPointChord = 0x10;
    Location2 getOpeningLinePoint(const Location2& point, double acrossOffset, double alongOffset, uint32_t flags,
                                  double secondOffset) const;
    // The owning window's end normal is not kept here: the right normal.
    Vector2 getEndNormal(int16_t end, const Location2& point) const;
    // Repairs openings read with impossible places or sizes, each repair
    // reported (272032199 place, 272032200 width, 272032201 clearances).
    void checkOpenings();
    // The height at which a new pony wall splits: the document's pony split
    // height above the bottom when it fits below the top, else half way.
    // A wall not on a floor fails its check and answers 0.
    double getDefaultSplitHeight() const;

    // --- Footings -------------------------------------------------------------------------
    // The footing bottom segments (kind 16), one under each bottom segment
    // one footing height lower.
    void rebuildFootingSegments();
    // With rebuild (and the automatic footing bottom on) the footing
    // segments are made again and stepped where the bottom steps by a
    // footing height or more; with adjust the footing lines reach under a
    // crossing foundation wall's footing at T-junctions.
    void updateFooting(bool rebuild, bool adjust);
    void refreshFooting();
    void adjustFootingLines();
    // Moves the end point of a footing layer line back along the wall's
    // tangent at the wall end by the length.
    void extendFootingLine(int32_t line, int16_t wallEnd, double length);
    double getFootingCenterOffset() const;
    // While set, the wall's drawing draws its footing.
    bool isDrawingFooting() const { return mDrawingFooting != 0; }
    void setDrawingFooting(bool on) { mDrawingFooting = on ? 1 : 0; }
    // The two face lines of the footing, drawn while the footing is.
    void drawFooting(drawingContext& context) const;
    // The first wall at the vertex, other than this one, that does not rank
    // below it at the junction; null for none.
    Wall* getOtherWallAt(const WallVertex* vertex) const;

    // --- Rooms beside the wall -------------------------------------------------
    // The index of a point in the wall's point list; -1 when it is not one.
    int32_t getPointIndex(const WallVertex* vertex) const;
    // The position of a point on a side: its distance along the wall from the
    // start (side 0) or from the end (side 1).
    double getVertexPosition(const WallVertex* vertex, int16_t side) const;
    // The first link of the rooms on a side (0 or 1); null for none.
    RoomWallSide* getRoomSides(int16_t side) const;
    bool hasRoomLinks() const { return mRoomSides[0] != nullptr || mRoomSides[1] != nullptr; }
    // Files a finished room's link into the list of its side, in the order of
    // the start points along that side. A link starting where another one
    // does goes before it when one of the two rooms is a super room and the
    // other is not, or both are super rooms of different types; otherwise the
    // link is not filed, its room is invalidated and the answer is false.
    bool linkRoomWallSide(RoomWallSide& link);
    void unlinkRoomWallSide(RoomWallSide& link);
    // The link of a side whose stretch holds the distance (measured on that
    // side), skipping invalid and super rooms; with lastCandidate also the
    // link a distance in a gap runs into, and the last one beyond them all.
    RoomWallSide* findRoomWallSide(int16_t side, double distance, bool lastCandidate) const;
    // Side 0 at the distance for a nonzero selector, else side 1 at the
    // wall's length minus the distance (the distance is always from the start).
    RoomWallSide* getRoomWallSideAt(int selector, double distance, bool lastCandidate) const;
    // A changed wall's rooms go stale and its floor's rooms are rebuilt.
    void rebuildRoomsAfterChange();
    // The list head of a side, for the room code that files links in order.
    RoomWallSide** getRoomSideHead(int16_t side);
    // Marks the rooms on both sides stale (their floor owes a rebuild).
    void invalidateRooms();
    // The wall side a room trace turns onto at a vertex of this wall, walked
    // on side currentSide; null to go on along this wall. The chosen side
    // goes to chosenSide. In a key mode (flags 0x30) the walk keeps to wall
    // sides whose rooms across have the key (and extra value) given.
    Wall* findNextWallAtVertex(const WallVertex* vertex, int16_t currentSide, int16_t& chosenSide, int32_t flags,
                               bool skipNoRoomDefinition, const RoomHeightKey* key = nullptr,
                               int16_t keyExtra = 0) const;
    // The wall point that begins the stretch of a side holding a position
    // measured on that side (never the side's last point).
    WallVertex* getPointBefore(double distance, int16_t side) const;

    // --- Framing queries the room outline asks ---------------------------------
    // The material of the part's main layer (the plan's default wall or
    // foundation wall material without a wall type); null outside a plan.
    matDesc* getMainLayerMaterial(int part) const;
    // The n-th opening of the wall (from 1, in the wall's opening order)
    // that is a bay or a bow window; null when there are fewer.
    lobject* getNthBayOrBowWindow(int n) const;
    // Whether framing leaves the wall out: no main layer material, or an
    // invisible wall, or (any mode but 1) no wall standing on it.
    bool skipsFraming(int mode) const;

    // --- Junctions and layer line segments -------------------------------------------
    // The side (0, 1; 4 for none) and level of a line of the part: lines up
    // to the main layer's index M lie on side 0 at level M - i, later ones on
    // side 1 at level i - M - 1 (a reversed type uses n - M - 2 for M).
    std::pair<int16_t, int32_t> getLineLevel(int32_t line, int kind) const;
    // getLineAtLevel, or the outermost line of the side where the side has
    // no line at that level.
    int32_t getLineAtLevelOrOutermost(int16_t side, int32_t level, int kind) const;
    // The number of layer lines of the part (2 without a wall type) and its
    // main layer index as placed on the wall (mirrored for a reversed type).
    int32_t getPartLineCount(int kind) const;
    int32_t getPartMainLine(int kind) const;
    // Builds the layer line segments of the part of a kind (3 the footing
    // part, 2 the lower part of a pony wall, else the main part) unless they
    // are current.
    void generateLayerLines(int kind);
    // The segments of every part are stale (the wall or a neighbour changed).
    void invalidateLayerLines();
    // The neighbour wall on each side at a vertex of this wall and their end
    // codes there (0 starts, 1 ends, 2 runs through); the wall itself on a
    // side where none is found.
    void findNeighboursAt(const WallVertex* vertex, std::array<Wall*, 2>& walls, std::array<int16_t, 2>& ends) const;
    // The wall joined at an end on a side (null for none) and its end code.
    Wall* getNeighbourOnSide(int16_t end, int16_t side, int16_t& neighbourEnd) const;
    // The wall leaves each of its vertices in turn, its end offsets become 0
    // and it gets two private vertices at its ends.
    void resetVertices();
    // A furred wall's host at a point: of the hosts still there, the one
    // whose nearer-end distance of the point is largest, leaving out those
    // farther than 1.5 clearances beyond an end; null for none.
    Wall* getFurredHost(const Location2& point) const;
    // The same among the walls of a list of attached-wall ids.
    Wall* getFurredHost(const Location2& point, const std::vector<SmartID>& attached) const;
    // The angle step (radians) a curved wall's arc is drawn in as straight
    // pieces; 7.5 degrees for a straight wall.
    double getArcStep() const;
    // === Walls that follow each other ==================================================
    // (WallUpdate.cpp, WallAttachments.cpp, WallNeighbours.cpp, WallDraw.cpp,
    // WallLineLists.cpp)

    // --- Change propagation -------------------------------------------------------------
    // Update flags: the wall changed in its plan; the call comes from an object
    // the wall hosts (which is not called back).
    static constexpr int32_t kUpdateInPlan = 0x2;
    static constexpr int32_t kUpdateFromHosted = 0x8;
    // The plain update marks the wall's own caches invalid; with kUpdateInPlan
    // on a wall that holds its own slot of its plan, the change reaches the
    // attached walls, the openings, the joins, the heights, the stairs, the
    // rooms of the floor and the document's rebuild marks.
    int32_t update(int32_t flags) override;
    // Whether a change of the wall makes the document find its rooms again.
    bool needsDocumentRebuild() const;
    // The places along a wall of the length where the change looks for
    // stairs: every module (a foot, 30 cm) below the length, or half way on
    // a wall shorter than two modules.
    static std::vector<double> stairProbePositions(double length);
    // Every other wall at each of the wall's vertices, vertex by vertex (a
    // wall met at two vertices is listed twice).
    void collectConnectedWalls(std::vector<Wall*>& walls) const;
    bool hasConnectedWalls() const;
    bool isConnectedTo(const Wall& other) const;
    // The rooms of the links of side list 0, then 1: no room, invalid rooms
    // and the types 200 and 201 left out; duplicates kept.
    void collectRooms(std::vector<room*>& rooms) const;
    // This wall and the walls connected to it take their display byte from
    // the layers; a wall whose byte changed makes the walls at it join again.
    void refreshLayerVisibility(const LayerOwner& layers);
    // Moves the wall parallel to itself by the distance toward side 1 while
    // its joins follow; nothing below 2^-23.
    void offsetSideways(double distance);
    // Adds the wall when it is a retaining wall.
    void collectIfRetaining(std::vector<Wall*>& walls) const;
    bool isSkipNextUpdate() const { return mSkipNextUpdate != 0; }
    void setSkipNextUpdate(bool on) { mSkipNextUpdate = on ? 1 : 0; }
    // Temporary walls built around a single opening are never drawn.
    bool isNoDraw() const { return mNoDraw != 0; }
    void setNoDraw(bool on) { mNoDraw = on ? 1 : 0; }

    // --- Attachments when the line changes ------------------------------------------
    // The side cabinets keep their place against the wall when its start moved
    // forward by `shift`: one now beyond an end of the new line is detached.
    void moveSideCabinets(const Line& oldLine, const Line& newLine, double shift);
    void addSideCabinet(cabinet* cab, int16_t side) { registerCabinet(side, cab); }
    // Before the absorbed wall is deleted, the dimension marks on it move to
    // this wall; a dimension left with two marks on this wall at one place
    // (within 0.5 along it) goes when it has fewer than three marks, else
    // loses the second. Dimensions that go are taken out of toDelete (when
    // given) and deleted.
    void takeOverDimensions(Wall* absorbed, std::vector<lobject*>* toDelete);

    // --- Neighbours, stacked and attached walls ----------------------------------------
    // The wall on the floor above (direction 1) or below (2) that stands in
    // line with this one at the distance along it, searched within the
    // distance (the other floor's pick distance below 0.01 x the unit
    // tolerance); null for none.
    Wall* findWallAboveOrBelow(int16_t direction, double searchDistance, double along) const;
    Wall* findWallAboveOrBelowAtMiddle(int16_t direction, double searchDistance) const;
    // The wall of another floor's plan that stands in line with this one at
    // the distance along it (parallel, or coaxial with about this radius
    // when both are curved), within the search distance (below 0.01 x the
    // unit tolerance: that plan's pick distance); null for none.
    Wall* findWallInLine(double along, plan& other, double searchDistance = 0.0) const;
    // The stretch of this wall's reference line that the other wall's
    // projection covers (a curved wall by its chord); noOverlap when they do
    // not overlap.
    pvector getOverlapWithWall(const Wall& other, bool& noOverlap) const;
    Wall* findAtticWallAbove() const;
    // The first wall at the vertex other than this one that this wall does
    // not yield to.
    Wall* findOtherWallAtVertex(const WallVertex* vertex) const;
    // Fills the vertex's two neighbour slots with the walls that leave it at
    // the smallest and the largest angle from this wall (turning from this
    // wall's direction leaving the vertex); a vertex in the middle of this
    // wall may name this wall itself.
    void findNeighboursAtVertex(WallVertex& vertex) const;
    // Rebuilds the links to the furred and attaching walls that lie against
    // this one (both ways); two furred walls against each other are reported
    // (272004911) and linked.
    void updateAttachedWalls();
    bool hasAttachedWalls() const { return !mAttachedWallIds.empty(); }
    // The attached wall the point lies deepest inside; null for none.
    Wall* findAttachedWallAt(const Location2& point) const;
    // 4 when no attached wall holds the point, else the side the attached
    // wall lies on (1 right of the line).
    int16_t getAttachedSide(const Location2& point) const;
    int16_t getAttachedSideAt(double along) const { return getAttachedSide(getPointAlong(along)); }
    // The attached wall that holds the whole width of the opening (both its
    // edges along this wall); null for none.
    Wall* findAttachedWallForOpening(const opening& placed) const;
    // The other wall of a double wall at the opening, where its mate
    // stands: the attached wall that holds the opening's whole width.
    Wall* getPairedWall(const opening& placed) const { return findAttachedWallForOpening(placed); }
    // The larger of the main and lower thickness of both walls, summed.
    double getThicknessSum(const Wall& other) const;
    // The gap across two parallel walls between their main parts.
    double getGapTo(const Wall& other) const;
    // Whether the other wall's ends, projected on this wall, overlap it.
    bool overlapsAlong(const Wall& other) const;
    // The two end points of a boundary's lines of a part; 1 (nothing set)
    // when the boundary has no lines, else 0.
    int getLayerEndPoints(std::array<Location2, 2>& points, int32_t boundary, int partCode);

    // --- Plan drawing ------------------------------------------------------------------
    // The wall's default layer by kind ("Walls,  Normal" and the others).
    void getTypeLayerId(LayerID& id) const override;
    // The plan box of the two outer surfaces of its main part (and of a
    // pony wall's lower part and the footing) from end to end, its heights
    // and what it carries; nothing for a wall that defines no room when the
    // plan's second state flag is set.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Its own layer and the layers that steer the drawing of wall layers.
    void addToLayerList(std::set<LayerID>& layers) const override;
    void drawObject(drawingContext& context) override;
    void drawBody(drawingContext& context);
    void drawLayerFills(drawingContext& context);
    // The fill over [from, to] along the wall on every layer of the part
    // shown (the band between the faces of a wall without a type), as a
    // hatch draws its stretch.
    void drawFillBetween(drawingContext& context, double from, double to, const fillStyle& fill);
    // One band between two boundaries of a part over [from, to] along the
    // wall; flag: the fill of a hatch area (single-colour mode fills by mode 4).
    void drawLayerFill(drawingContext& context, double from, double to, int32_t boundaryI, int32_t boundaryJ,
                       int partCode, const fillStyle& fill, bool flag);
    // How many pieces a curved band of the arc length and radius is filled
    // in at the scale (device units per model unit): 3 to 120.
    static int32_t curvedFillSegmentCount(double arcLength, double radius, double scale);
    void drawLines(drawingContext& context);
    void drawLayerLines(drawingContext& context, bool perLayer);
    // "-" + the wall type's name + "-L" + the boundary counted from 1.
    std::string getLayerDrawName(int32_t boundary) const;
    // The wall type the plan shows the active part with; null for an untyped
    // part, an invisible wall, a beam or a railing that is not solid.
    const WallType* getDrawableWallType() const;
    // 1 for a wall without a wall type; else, over the layers of the shown
    // part's type (a pony wall's lower part) from the second on: 2 when a
    // layer's material is framing (class 0), 1 when one is of class 1, 6 or 7.
    int16_t getLayerMaterialFlags() const;
    bool isOpeningShown(const opening& placed) const;
    void drawOpenings(drawingContext& context, bool firstPass);
    // The layer lines of a part (code as getPart) are made again when stale.
    void refreshLineLists(int partCode);
    // The boundaries of a part's layers: its wall type's lines, 2 untyped.
    int32_t getPartBoundaryCount(int partCode) const;
    // 0 or 1 by the boundary's side of the main layer; 4 out of range.
    int16_t getBoundarySide(int32_t boundary, int partCode) const;
    // The wall that continues this one in line at the end; null for none.
    Wall* findInlineContinuation(int16_t end) const;
    // The wall that continues this one in line at the end that lies at the
    // point (measured along the wall, within half its thickness or a tenth
    // of an inch); null when the point is at neither end or nothing
    // continues there.
    Wall* findContinuationAt(const Location2& point) const;

    // --- Conversions after reading older files ---------------------------------
    // Each belongs to the wall model; until its data is read they only report
    // that they ran (document/StepTrace.h).
    // Files up to 1333: the walls of the whole document take the offsets
    // their records left pending.
    static void convertDocumentWalls(Document& document, int32_t version)
    {
        noteStep("Wall::convertDocumentWalls");
        applyPendingWallOffsets(document, version);
    }
    // Files 1284 to 1348.
    void applyReadRepair() { noteStep("Wall::applyReadRepair"); }
    // Files below 1370.
    void convertBefore1370(int32_t) { noteStep("Wall::convertBefore1370"); }
    // Every file.
    void updateAfterRead() { noteStep("Wall::updateAfterRead"); }
    // Files below 1515, then the joins of the document's walls are redone.
    void convertBefore1515(int32_t) { noteStep("Wall::convertBefore1515"); }
    static void rejoinDocumentWalls(Document&) { noteStep("Wall::rejoinDocumentWalls"); }
    // Joins the wall to the other walls of its floor (WallOverlapResolver);
    // reports that it ran.
    void resolveOverlaps();

    // === Drawing and editing with the mouse ========================================
    // (WallHandles.cpp, WallInsertJoin.cpp)

    // The line the plan shows as the wall's reference (its edit line) is set
    // to run from the start point to the end point, and the wall follows it.
    void setEndEdge(int32_t value, const Location2& start, const Location2& end) override;
    // Moves and transforms go through the edit line.
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;
    // The edit line moves by the distance along its left normal.
    void offsetParallel(double distance);
    // An end of the edit line moves to the point (0 the start; its place
    // along the wall follows); a line shorter than 2^-23 is not taken.
    void setEndPoint(int16_t end, const Location2& point, int16_t flags) override;
    void setEditEnds(int16_t end, const Location2& point);
    // Takes an edit line one end of which moved, as setEditEnds does.
    void takeEditEnds(const WallEditLine& line);
    // The end of the edit line (the line of the plan's reference kind), not
    // of the wall's own line.
    Location2 getEditEndPoint(int16_t end) const;
    // The edit line's pvector, whichever edge is asked for.
    pvector getEdgeBox(int32_t edge) const override;
    using lobject::getEdgeBox;
    // Whether the wall may be stretched as a straight line: a straight wall.
    bool canStretchStraight() const;
    // Mirrors the wall across the axis with what stands on its sides: the
    // cabinets and room links of the two sides exchange, the side codes of
    // its openings and electrical objects mirror, and the wall is flipped.
    void mirror(const pvector& axis);
    // A wall just put into its floor shares the vertices of the other walls'
    // ends that its own ends lie on (within vertexMergeTolerance); answers
    // how many of its ends were joined.
    int shareEndVerticesOnFloor();
    // The next update of the wall leaves its overlaps with other walls alone
    // once (set on both halves of a broken wall).
    void skipNextUpdate() { mSkipNextUpdate = 1; }
    bool isSkippingNextUpdate() const { return mSkipNextUpdate != 0; }

    // --- Support of the wall dialog, the rooms and the framing (WallSupport.cpp)
    // Updates the wall, then every wall joined at either end vertex.
    void updateWithJoinedWalls();
    // After the thickness changed from the old one: the dimensions attached
    // to the wall follow (when the plan has a document), and the cabinets on
    // each side move off the wall line by half the change.
    void applyThicknessChange(basePlan* context, double oldThickness);
    // False for an attic wall and for a wall with a room of type group 0 (or
    // a room flagged 0x4) on either side; true otherwise.
    bool noRoomOfGroupZero() const;
    // Frames the wall into its framing detail with the floor's junction
    // records; framed tells whether the wall now has (or keeps) a detail.
    void buildFraming(const wallFrameSpec& spec, WallFramingInfo& info, FloorWallIntersections& junctions,
                      bool& framed);

    // --- 3D faces (WallFaces3D.cpp) ---------------------------------------------
    // The floor's 3D model asks the wall for its faces.
    void build3DFaces(plan3D& model) override;
    // The wall's faces, those of its parts' layers, of its openings and of
    // its coverings; the wall's own side faces learn the rooms they face.
    void buildFaces(plan3D& model);
    // The layer solids of the parts the wall shows (the main part, the lower
    // part of a pony wall, the footing part while it is shown) go stale, or
    // are refreshed from their profiles.
    void invalidatePartSolids();
    virtual void refreshPartSolids();
    // The rooms of the floor below under each side of the wall (used by
    // attic walls); -1 for none. Side 0 the left, 1 the right.
    void findRoomsBelow();
    int32_t getRoomBelow(int16_t side) const { return side == 0 || side == 1 ? mRoomsBelow[size_t(side)] : -1; }
    // The room number a face of the wall looks into, set on the face (-1
    // for none); the centroid gives the place along the wall.
    void setFaceRoom(Face& face, const Location3& centroid) const;
    // Faces of the model from the index on that carry this wall's number and
    // are wall-side faces (kinds 51 to 53) take their rooms and then the
    // rooms' materials; nothing for a negative or too large index.
    void tagFaceRooms(plan3D& model, int32_t fromIndex) const;
    // A solid straight railing's sloped caps over its stair openings (plain
    // platform openings with a height and a rise): one quad across the
    // railing's thickness, 1.5 inches over the opening's bottom at its low
    // end.
    void buildRailingStairCaps(plan3D& model);

    // --- Side areas (WallSideAreas.cpp) ---------------------------------------------
    // One of the ten height groups of a side: the length it holds (in length
    // steps; 0 an empty group) and its height.
    struct HeightGroup {
        int32_t length = 0;
        double height = 0.0;
    };
    static constexpr size_t kHeightGroupCount = 10;
    // The area of a side (0 or 1) of a part (0 the whole wall, 1 the upper
    // and 2 the lower part of a pony wall) between two places along it,
    // from its side profile; a railing less its plain platform openings;
    // never negative.
    double getSideAreaBetween(int16_t side, int32_t part, double from, double to) const;
    // The area of a whole side, or of the window [from, to] of it: level
    // spans go by their height into the first free or matching one of the
    // groups (when given), the rest into the remainder.
    double getSideArea(HeightGroup* groups, double& remainder, int16_t side, int32_t part, const double* window) const;
    // The area of the wall's openings (bay, bow, pier and hatch openings left
    // out); platformOnly takes only platform openings without flags.
    double getOpeningsArea(bool platformOnly) const;

    // --- Aligning with the wall above or below (WallAlign.cpp) ---------------------
    // How far the wall finds its partner on the floor above or below:
    // max(5 x the nominal inch, 0.35 x its thickness).
    double getAlignSearchDistance() const;
    // The partner above (true) or below at a place along the wall; null for
    // none.
    Wall* findAlignPartner(bool above, double along) const;
    // The signed move along the wall's right normal that puts its surface on
    // the partner's matching surface (the side that faces an exterior room
    // at the pick point, this wall's first, else side 0); the partner's
    // reference radius for two curved walls; the largest double for a
    // curved wall over a straight one.
    double getAlignmentOffset(const Wall& other, const Location2& pick, uint32_t flags) const;
    // Moves the wall onto its partner at the pick point; false when it has
    // none. A curved wall takes its partner's centre and radius.
    bool alignWithWallAboveOrBelow(bool above, const Location2& pick);
    // Gives the curved wall's arc the partner's centre and radius, its own
    // angles and way round kept; false when either is not an arc.
    bool alignArcWithPartner(const Wall& partner);

    // --- Primary part and the wall's layers in 3D ---------------------------------
    // The part selector of the part that stands for the wall: 2 without a
    // plan, 3 for a footing wall, else by the primary-part choice (0 follows
    // the plan's option 69), the lower part only for a pony wall.
    int getPrimaryPartKind() const;
    // The faces of one layer surface of a wall part: every face of this wall
    // in its plan's model with the face's layer index and kind.
    void collectSameSurfaceFaces(const Face& face, std::vector<Face*>& out) const;

    // --- The specification dialog and the roof and railing values it edits (dialogs/wallDlg.cpp)
    // Runs the wall dialog over the controller's selection; its result.
    int32_t openDialog(edit& context) override;
    // The stored roof values, -1 meaning the default (pitches in divisions
    // per foot of run, or minutes of arc in metric documents).
    int16_t getDialogLowerPitch() const { return mLowerPitch; }
    void setDialogLowerPitch(int16_t pitch) { mLowerPitch = pitch; }
    int16_t getDialogUpperPitch() const { return mUpperPitch; }
    void setDialogUpperPitch(int16_t pitch) { mUpperPitch = pitch; }
    int32_t getDialogUpperPitchStart() const { return mUpperPitchStart; }
    void setDialogUpperPitchStart(int32_t height) { mUpperPitchStart = height; }
    int32_t getDialogRoofLength() const { return mRoofLength; }
    void setDialogRoofLength(int32_t length) { mRoofLength = length; }
    int16_t getLowerTypeForSplit() const { return mLowerTypeForSplit; }
    void setLowerTypeForSplit(int16_t type) { mLowerTypeForSplit = type; }
    void setRailValue(int16_t value) { mRailValue = value; }

private:
    // The wall type of the index's magnitude in the wall's document, when the
    // wall is in a plan of a document with per-plan defaults whose table holds
    // the index; null otherwise. Reads the parts' types: the parts are the
    // wall's own, so the wall stands for their owner.
    [[gnu::always_inline]] const WallType* wallTypeInTable(int16_t index) const;
    // The offset queries' full rules (WallPart.cpp), kept out of their common
    // path: no plan, no defaults, an index beyond the table, or a layer line
    // the type does not have.
    double surfaceOffsetByFullRules(int16_t side, int part) const;
    double layerLineOffsetByFullRules(int16_t side, int32_t steps, int part) const;

    // Every replacement of the reference line goes through here, so that
    // the kept curved flag always tells the line's kind.
    void replaceRefLine(std::unique_ptr<Line> line);

    std::unique_ptr<Line> mRefLine;
    basePlan* mPlan = nullptr;
    int32_t mPlanIndex = -1;
    // Whether mRefLine is an arc (replaceRefLine keeps it).
    bool mCurvedLine = false;
    WallPart mMainPart;
    WallPart mLowerPart;
    WallPart mFootingPart;
    std::vector<WallVertexPtr> mVertices;
    std::vector<lobject*> mOpenings;
    std::vector<lobject*> mMounted;
    std::vector<WallHeightSegment> mHeightSegments;
    std::array<RoomWallSide*, 2> mRoomSides{};
    std::array<double, 2> mEndOffsets{};
    lobject* mOwnerObject = nullptr;
    uint32_t mWallFlags = 1;
    uint8_t mDisplayState = 1;
    uint8_t mSkipNextUpdate = 0;
    uint8_t mWallOption12 = 0;
    uint8_t mRoofReturnFlag1 = 0;
    uint8_t mRoofReturnFlag2 = 0;
    uint8_t mRoofReturnFlag3 = 0;
    int16_t mLowerPitch = -1;
    int16_t mUpperPitch = -1;
    int32_t mUpperPitchStart = -1;
    int32_t mRoofLength = -1;
    int32_t mRoofReturnLength;
    int32_t mRoofReturnSize = 0;
    int32_t mRoofReturnKind = 0;
    uint8_t mRoofReturnOption = 0;
    int32_t mRailingHeight = 0;
    uint8_t mFoundationWall = 0;
    uint8_t mShowFootingPart = 0;
    uint8_t mAutoFootingBottom = 1;
    double mFootingHeight;
    std::array<uint16_t, 4> mMaterials{0x8000, 0x8000, 0x8000, 0x8000};
    std::array<std::vector<cabinet*>, 2> mSideCabinets;
    // Railing block.
    int16_t mNewelSpacing;
    int16_t mBalusterSpacing;
    uint32_t mRailingFlags = 8;
    int16_t mBalusterWidth;
    int16_t mNewelWidth = 0;
    int32_t mNewelHeight;
    int16_t mRailValue = 0;
    std::array<int16_t, 3> mSymbolModes{};
    // The symbol announcements of an old record, until the symbols are read.
    std::array<int32_t, 3> mAnnouncedSymbols{};
    int16_t mLowerTypeForSplit = 0;
    uint8_t mWallOption13 = 0;
    uint8_t mWallOption14 = 0;
    uint8_t mWallOption26 = 0;
    uint8_t mFurred = 0;
    uint8_t mWallOption28 = 0;
    std::vector<SmartID> mAttachedWallIds;
    uint8_t mInvisible = 0;
    uint8_t mBeam = 0;
    uint8_t mNoLocate = 0;
    uint8_t mNoRoomDefinition = 0;
    uint8_t mAtticWall = 0;
    uint8_t mAutoGenerated = 0;
    uint8_t mRailing = 0;
    uint8_t mWallOption7 = 0;
    uint8_t mNoDraw = 0;
    uint8_t mRoomSearchMark = 0;
    uint8_t mWallOption11 = 0;
    uint8_t mWallOption15 = 0;
    uint8_t mWallOption16 = 0;
    uint8_t mWallOption17 = 0;
    uint8_t mWallOption19 = 0;
    uint8_t mWallOption25 = 0;
    uint8_t mWallOption29 = 0;
    uint8_t mNoMerge = 0;
    uint8_t mAtticFaceSide = 0;
    uint8_t mRoofBottom = 0;
    uint8_t mFitsRoofEdges = 0;
    uint8_t mHeightLocked = 0;
    uint8_t mFillerWall = 0;
    uint8_t mNoStack = 0;
    uint8_t mPlatformStop = 0;
    uint8_t mPlatformPass = 0;
    std::unique_ptr<SparsePtrArray<lobject*>> mMouldings;
    std::array<int32_t, 2> mRoomsBelow{-1, -1};
    SymbolLink mBalusterSymbol{0};
    SymbolLink mNewelSymbol{1};
    SymbolLink mPanelSymbol{2};
    LayerID mLayerId = -55;
    uint8_t mWallOption18 = 0;
    lobject* mDormer = nullptr;
    std::vector<Wallcovering> mCoverings;
    int32_t mDisplayPart = 0;
    int32_t mExtraWallValue = -1;
    uint8_t mDrawingFooting = 0;

    // The kind, state word, railing baluster symbol and side-query
    // exclusions: kept on the wall and copied with it, not stored.
    uint32_t mStateFlags = 0;
    uint8_t mWallKind = 0;
    int32_t mBalusterSymbolNumber = -1;
    std::array<uint8_t, 2> mSideQueryExclusions{};

    // The wall's rows in the materials list, kept between builds.
    materialListComponentObj mListComponent;

    // The plan outline of the current part, made on demand.
    mutable std::unique_ptr<polyLineS2> mOutlineCache;
    // Reading: a vertex of the floor's table joins the wall (with endsFirst
    // after the two ends, before the last); the wall ends with its own two
    // vertices when it got none.
    void takeReadVertex(const WallVertexPtr& vertex, bool endsFirst);
    void finishReadVertices(const std::array<double, 2>& offsets);

    void forgetPendingOffset() const;
    // Runs a change on the wall's edit line and takes the line back.
    template <class Change>
    void throughEditLine(Change&& change);
    void setHeightAutoBit(uint32_t bit, bool on);

    void initialiseParts();
    uint8_t* mergeOptionByte(int which);
    // A new wall with this wall's settings (not its line, vertices or
    // attached objects).
    std::unique_ptr<Wall> cloneSettings() const;
    // Moves the places along the wall of its openings and height segments
    // by the offset.
    void shiftAttachedPositions(double offset);
    void editLine(const pvector& line);
    void readLegacyFlagWord(uint32_t word, int32_t version);
    void readVertices(baseIOStream& stream);
    void convertLegacyRailing();
    // The caches of the wall itself: layer lines, pieces and outline.
    void updateOwnCaches();
    void drawCurvedLayerFill(drawingContext& context, const std::vector<Location2>& corners, int16_t pattern,
                             const FillSettings& settings);

public:
    // --- Height keys of the rooms along the wall (source/rooms/RoomAllFloorsKeys.cpp) ---
    // The key of the room whose link covers the stretch leaving point index
    // pointIndex along `side`: startsHere 1 the link on side itself, 0 the
    // link across on the other side. Without a link: value 0x80000004 and
    // key flags 8, extra and flagBits 0.
    RoomHeightKey getRoomKeyAt(int16_t side, int32_t pointIndex, int16_t startsHere, int32_t flags, int16_t& extra,
                               int32_t& flagBits) const;
    // The link covering that stretch (the same choice); null for none.
    RoomWallSide* findRoomWallSideByPoint(int16_t side, int32_t pointIndex, int16_t startsHere) const;
    // === The wall's rows in the materials list (WallMaterialRows.cpp) ==============
    // One row named after the wall's height at the middle of its run
    // ("<height> high Wall"), counting the run's length: the list's range
    // along the wall, all of the wall without one; then its layer and
    // foundation rows. A railing adds its railing rows first. An invisible
    // wall, and a wall without height, add nothing; a railing that is not
    // solid nothing more.
    void addMaterialListRows(matList& list);
    // The corner boards and quoins of the plan on this wall follow it
    // (wallCorner.cpp).
    void updateCorners();
    // When the wall is split: the corners at this wall's end (end code 1)
    // name the new wall instead, or no wall when there is none.
    void relinkCornersAtEnd(Wall* fresh);
    // Every reference of the plan's corners to this wall names the other.
    void replaceInCorners(Wall* replacement);
    // A railing's rows: one run between each two openings (and the wall's
    // ends), each with the end codes of its two ends, then its counts of
    // balusters, newels and end posts.
    void addRailingRows(matList& list);
    // The rows of the layers of each part's wall type over the part's side
    // areas (less its openings), in the list's range along the wall: siding
    // before the main layer, framing for it, wall board after it; a layer
    // counted by framing members lists the members of the wall's framing.
    void addLayerRows(matList& list, plan& floorPlan);
    // The rows of the members of the wall's framing detail (none without
    // one) that the list takes, within its range; the first plate, rough
    // sill or curved member carries the widths of the wall's doors.
    void addFramingRows(matList& list, const matDesc* material);
    // One member's row by its role; carried is added to a plate's running
    // length (and used up). A length override of 0 or less takes the
    // member's own length.
    void addFramingMemberRow(matList& list, double& carried, const frameBox& member, double lengthOverride) const;
    // The concrete of a foundation wall or grade beam along the list's
    // range (all of the wall without one), of the piers and fireplaces set
    // in it, and the closing row of the pier or pad concrete.
    void addFoundationRows(matList& list);
    // Data file entries of the framing rows (group "F") and of the grade
    // beam (group "FO").
    static constexpr int32_t kStudEntry = 1;
    static constexpr int32_t kCrippleEntry = 2;
    static constexpr int32_t kPlateEntry = 3;
    static constexpr int32_t kCurvedPlateEntry = 4;
    static constexpr int32_t kBlockingEntry = 5;
    static constexpr int32_t kHeaderPieceEntry = 10;
    static constexpr int32_t kHeaderRunEntry = 11;
    static constexpr int32_t kGradeBeamEntry = 30;
    static constexpr int32_t kRoundPierEntry = 120;
    static constexpr int32_t kPierConcreteEntry = 140;
    static constexpr int32_t kPadConcreteEntry = 150;
    static constexpr int32_t kFireplaceFootingEntry = 170;
    // The list's category of that row: foundation walls with the
    // foundation, the others with the framing.
    static constexpr int32_t kWallRowCategory = 6;
    static constexpr int32_t kFoundationWallRowCategory = 3;
    // The row's item number and unit type (a running length).
    static constexpr int32_t kWallRowItem = 100;
    static constexpr int8_t kWallRowUnitType = 11;

public:
    // === Picks, selection and the wall as a plain plan object (WallPick.cpp,
    // WallObjectOps.cpp) ==================================================
    // The pick of a plan window: the wall at the distance of its outline (a
    // point inside it at the smallest distance there is); with "Select Room
    // Before Wall" on, a pick on a side surface answers the room on that
    // side; a curved wall is also found by its centre in the snap and centre
    // searches; a dormer's wall answers the dormer.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The rectangle pick, against the outline of the current part.
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    // The outline's distance from the point as a wall hit (part
    // kWallHitPart): never negative, the smallest positive double inside;
    // false when the wall has no outline.
    static constexpr int16_t kWallHitPart = 2;
    bool getPickDistance(const Location2& point, FindInfoResult& result) const;
    // The reference line's position: the middle of a straight wall, the
    // centre of a curved one.
    Location2 getPosition() const override;
    void addPositionTo(std::vector<Location2>& points) const override;
    // The side surface a 3D pick lands on: the part from the face kind (52
    // the lower part, 64 the third, else the main part); a wall that is not a
    // railing takes the side the face knows (0 or 1, -1 unknown); otherwise
    // the side whose outward normal looks toward the viewer by at least the
    // threshold; null when neither does.
    std::shared_ptr<WallEditSurfaceData> pickEditSurface(int16_t faceKind, int16_t knownSide,
                                                         const Location3& towardViewer, const Location2& point,
                                                         double threshold) const;
    void getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView& view,
                            const Face& face) const override;
    // Selecting a wall the program made or repaired tells the user to check
    // it (message kAutoGeneratedWallMessage).
    static constexpr int32_t kAutoGeneratedWallMessage = 272032225;
    void reportAutoGenerated() const;
    // Marking the faces stale marks the parts' solids stale too.
    void setFacesValid(bool valid) override;
    // False for a wall a window embeds; otherwise true while the wall is in
    // no floor or its slot there holds another object.
    bool needsUpdate() const;
    lobject* getMaterialChild(int32_t index) override;
    // Links the symbol (0 baluster, 1 newel, 2 panel); the old one is deleted
    // unless keepOld, when it only leaves the wall.
    void setSymbol(int32_t kind, baseSymbol* symbol, bool keepOld) override;
    // A copy of the reference line (an arc for a curved wall) at the signed
    // offset from it, positive toward side 1.
    std::unique_ptr<Line> makeOffsetLine(double offset) const;
    // The document the wall's identity belongs to; null outside one.
    Document* getDocument() const;
    // The wall line that dimensions measure: the plan's wall line of the
    // main part (or of the part shown), and the distance along the wall of
    // its start.
    struct DimensionLine {
        std::unique_ptr<Line> line;
        double startDistance = 0.0;
    };
    DimensionLine getDimensionLine(bool forMainPart) const;
    // The railing settings a railing in a plan falls back on: the plan's
    // prototype of its kind (fence, deck railing or railing); null for a
    // wall that is no railing or is in no plan.
    const Wall* getRailingDefaultsObject() const;
    // A new outline of the main part (of all its edges for index -1, else of
    // that edge alone) in place of what the holder held, which is deleted;
    // the caller owns it. The cached outline of the part shown is the other
    // getOutlinePolyLine.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;
    // The lines a wall offers to snapping (WallSnapLines.cpp): the plan's
    // wall line of the part shown and its two surfaces, each once.
    std::vector<std::unique_ptr<Line>> makeSnapLines() const;
    // The snap point of the kind (0 an end, 1 a middle, 17 the nearest point)
    // nearer than the tolerance on the nearest of those lines, with the
    // extension lines it offers there; false for none.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                         std::vector<std::shared_ptr<snappingExtension>>& extensions,
                         Location2& result) const override;

    // --- Edge edits through the edit line (WallEdgeEdits.cpp) ----------------------
    // In plan the wall moves sideways by the distance along its left normal
    // (the edge does not matter); edited on a surface (the edit carries
    // surface parameters) the edit's proxy moves that edge and applies
    // itself to the wall.
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    // Asked of the wall's own reference line.
    bool edgeQueryAtEnd(int32_t edge, int16_t query, bool atEnd) override;
    // These change the edit line and give it back to the wall; the wall
    // stays the object (the end edit answers the wall itself, the curving
    // no replacement).
    lobject* curveEdgeAtEnd(int32_t edge, bool atEnd) override;
    lobject* endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t flags) override;
    void edgeOperation(int32_t edge, int16_t operation) override;
    // The edit line's answers; the wall is left as it is.
    pvector getEdgeBox(int32_t edge, int16_t end) const override;
    bool edgeOperation2(int32_t edge, int16_t operation) override;
    // The curve drags reshape the wall's edit line: its arc is the edit
    // line's (none for a straight wall), and an arc given to the edge is
    // given to the edit line, which the wall takes back.
    bool canCurveEdges() const override { return true; }
    bool getArcRecord(edit* context, int16_t end, int32_t edge, ArcGeometry& arc) const override;
    bool setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc) override;

    // --- Drawing while selected (WallSelectedDraw.cpp) -------------------------------
    // The outline of the wall part shown, built from the edit line, drawn as
    // a selected polyline; nothing for a wall of no length.
    void drawSelected(drawingContext& context, edit& controller) override;
    using lobject::drawSelected;

    // --- The wall as a snap target (WallSnapObject.cpp) ------------------------------
    // The plan object of the snap interface is the wall itself.
    using lobject::getObject;
    // The crossings of the wall's snap lines with the other object, and
    // with its snap lines when it is a wall too.
    void getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points) override;
    void getIntersectionsWith(lobject& object, const ::transform& toPlan, std::vector<Location2>& points) override;
    // The ends and middles of the wall's snap lines.
    void addSnapPoints(std::vector<Location2>& points) const override;

    // --- Mouldings, lower-part alignment and lines met at vertices (WallSubObjects.cpp)
    // The wall's sub-objects are its mouldings, slot by slot.
    const std::vector<lobject*>* getSubObjects() const override;
    // Puts the line of the lower part that the code names under the same line
    // of the main part, moving the lower and the footing part sideways by the
    // same amount, and remembers the code (getLowerAlignment). The codes:
    // 0 the outer surfaces of side 0, 1 the main layer's face on side 0, 2
    // the main layer's middle, 3 its face on side 1, 4 the outer surfaces of
    // side 1; -1 changes nothing.
    void alignLowerParts(int32_t code);
    int32_t getLowerAlignment() const { return mExtraWallValue; }
    // The offset from the reference line of the line the code names in the
    // part (the codes of alignLowerParts); 0 for any other code.
    static double getAlignmentLineOffset(const WallPart& part, int32_t code);
    // Which part of the wall another wall meets at a point and height:
    // kFootingJoinClass within the footing's height there (from its bottom
    // up by the footing height), else 1, the wall itself.
    static constexpr int32_t kFootingJoinClass = 3;
    int32_t getJoinClassAt(const Location2& point, double height) const;
    // Whether the footing, at the end that meets the other wall's side,
    // meets the other wall's footing.
    bool meetsFootingAtEnd(const Wall& other, int16_t end) const;

    // --- Curved walls: offset arcs, side-line crossings, clearances (WallCurvedLines.cpp) ---
    // The ray from the end point along the end tangent.
    pvector getEndRay(int16_t end) const;
    // The wall's arc moved by the offset (positive toward side 1), into the
    // arc given or a new one (the caller's); null for a straight wall.
    cirArc* makeOffsetArc(double offset, cirArc* arc = nullptr) const;
    // The crossings (at most two) of the two walls' lines: code -10 the
    // reference lines, any other code copies at each wall's offset for that
    // side code.
    int16_t intersectLines(const Wall& other, std::array<Location2, 2>& points, int32_t code) const;
    // Where the walls' lines of the side code cross, taken back onto their
    // reference lines (not for code 10), within the tolerance (times the
    // unit scale) of both walls' extents; answers how many, the first kept
    // first.
    int16_t getSideLineCrossings(const Wall& other, std::array<Location2, 2>& points, double tolerance,
                                 int32_t code) const;
    // The crossing of getSideLineCrossings nearer the reference point; false
    // (and the origin) when there is none.
    bool getNearestSideLineCrossing(const Wall& other, const Location2& reference, double tolerance, int32_t code,
                                    Location2& point) const;
    // The same worked out on copies of the two walls, for walls whose own
    // state may not be disturbed.
    bool getNearestSideLineCrossingOfCopies(const Wall& other, const Location2& reference, double tolerance,
                                            int32_t code, Location2& point) const;
    // Where the line crosses the wall's circle within the tolerance of the
    // wall's extent: a crossing ahead of the line's start lowers extents[1],
    // one behind it raises extents[0]. Answers 3 for none ahead, the code of
    // the wall's end within the tolerance of one ahead, else 2.
    int16_t getArcCrossingsAlong(const pvector& line, std::array<double, 2>& extents, double tolerance) const;
    // How far across the straight wall this curved wall leaves it clear,
    // toward its side 0 (extents[0], negative) and side 1 (extents[1]), and
    // what bounds each: 3 nothing, 2 the arc, 0 or 1 that end of the
    // straight wall.
    void getCurvedWallClearances(const Wall& straight, std::array<double, 2>& extents,
                                 std::array<int16_t, 2>& codes) const;

    // --- Footing sides and alignment with another wall (WallFootingAlign.cpp) -----------
    // At the vertex, on which sides the height lies between the footing's
    // bottom and the wall's: 2 both, 1 side 0 only, 0 side 1 only, 3 neither.
    int16_t getFootingSides(const WallVertex& vertex, double height) const;
    // How far the wall must move along its right normal so that the line the
    // flags choose lies on the other wall's matching line at the point (for
    // two curved walls the radius its arc must take); the largest double for
    // a curved wall against a straight one. Flag 0x8000 (or walls running
    // opposite ways) lets the rooms beside the walls choose the side;
    // otherwise the low 16 bits: 0 and 1 side 0, 2 the centre, 3 and above
    // side 1, 0 and 4 the outer surfaces rather than the main layer's faces.
    double getAlignmentOffset(const Wall& other, const Location2& point, int32_t flags) const;

    // --- Cabinets after a split (WallSplitCabinets.cpp) --------------------------------
    // Run on the wall a split made: the split wall's side cabinets that stand
    // on this wall come over to it, those across its start stand against
    // neither, the others stay.
    void takeCabinetsAfterSplit(Wall& splitWall);

    // --- Snapping while the wall is drawn or dragged (WallDragSnap.cpp) ------------
    // A drag of a wall also snaps its points onto the matching line of a
    // parallel wall (the offset snap, put first).
    bool adjustsSnapAlgorithms() const override { return true; }
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;
    // The two ends of the edit line, carried by the drag, each naming the
    // wall and its reference kind: they snap to end points (with end-point
    // snapping on) and onto parallel walls' matching lines.
    void addEndPointSnapTargets(SnapTargetList& targets) const override;
    // Makes a snap candidate the wall's own point on its reference-kind line.
    void nameSnapCandidate(SnapCandidate& candidate) const;

public:
    // --- Placing an opening in the wall (WallOpeningPlacement.cpp, WallFreeSpan.cpp)
    // The side (0 or 1) that faces outside at the position along the wall for
    // the placing command, from the rooms along both sides; 4 when the rooms
    // leave it open. The rooms of list f of the room links are those of side
    // 1 - f. A dormer's wall answers 0.
    static constexpr int16_t kSideUndecided = 4;
    int16_t getExteriorSide(double position, int32_t command) const;
    // The new opening of the command at a click on the wall, fitted into the
    // free stretch around the click and facing outside; not yet added to the
    // wall (addOpening does that). elevation is the click's height in
    // integer length steps, kNoClickElevation for a plan click. The library
    // object (commands 522, 525 and 526 only) may be an opening or a symbol;
    // creationData goes unchanged to the constructors. Null when there is no
    // room for it. A wall without a plan throws.
    static constexpr int32_t kNoClickElevation = 2147483647;
    opening* createOpening(const Location2& point, int32_t elevation, int32_t command, lobject* libraryObject,
                           const void* creationData, bool preview);
    // The point moved parallel to the wall by the distance (back for
    // direction 1): along the line, or round the arc at the point's radius.
    Location2 movePointAlong(const Location2& point, double distance, int16_t direction) const;
    // The stretch [spanStart, spanEnd] around the position along the wall
    // that no other opening takes (those outside the band of heights, in
    // integer steps, are passed), less the clearances at the wall's ends;
    // answers the opening that bounds it nearest the position, or null. A
    // hatch, or a position more than 0.01 off the wall, answers null with
    // the whole wall.
    static constexpr int32_t kNoBandTop = 2147483647;
    static constexpr int32_t kNoBandBottom = -2147483647 - 1;
    opening* findFreeSpan(const opening* placing, double position, double& spanStart, double& spanEnd,
                          int32_t command, const void* extra, int32_t bandTop, int32_t bandBottom, bool flag1,
                          bool flag2) const;

public:
    // --- Openings at a point of the wall (WallOpeningsAtPoint.cpp) ---------------
    // Which opening the point lies at, and where on it: kNearStart or kNearEnd
    // inside it within a quarter of its width of that edge, kInside further
    // in, kNoOpening when none (found is then null). A given type (0 none)
    // must match; without one piers and hatch-only openings are passed;
    // type 1 looks at the members of mulled units too, and a member found
    // answers as its unit. With casing a door's casing widens its reach. Of
    // openings that hold the point the later one wins. With planFilter only
    // openings the plan takes count, with layerFilter only those on layers
    // its layer set shows. A wall a window embeds only tests the candidate
    // given in found.
    static constexpr int16_t kNearStart = 0;
    static constexpr int16_t kNearEnd = 1;
    static constexpr int16_t kInside = 2;
    static constexpr int16_t kNoOpening = 3;
    int16_t findOpeningNear(const Location2& point, bool planFilter, bool layerFilter, opening*& found, int16_t type,
                            bool casing) const;
    // The opening at the point with the part of it the point is on (a
    // fireplace by how far it reaches out of the wall), and the point's
    // signed distance from the wall line; a hinged door is also found on
    // its open leaf within the plan's pick distance (part is left as it
    // was). With planFilter only openings the plan takes. Null for none.
    opening* findOpeningPartAt(const Location2& point, int16_t& part, double& distance, bool planFilter) const;
    // Takes the opening out of the list and deletes it; nothing for null.
    void deleteOpening(opening* placed);

public:
    // --- Walls joined at the ends, as the terrain reads them (WallJoinQueries.cpp) ---
    // The flag-word bits that keep the wall's tops (kind 1) and bases (kind
    // 2) as they are: heights taken from the ground leave such a kind alone.
    static constexpr uint32_t kFixedTopHeights = 0x100;
    static constexpr uint32_t kFixedBaseHeights = 0x200;
    bool hasFixedTopHeights() const { return (mWallFlags & kFixedTopHeights) != 0; }
    bool hasFixedBaseHeights() const { return (mWallFlags & kFixedBaseHeights) != 0; }
    // The wall joined at end 0 or 1, searched on the side the wall-line mode
    // names (1 and 2 side 0, 3 and 4 side 1; see getReferenceKind); null when
    // none, or when the wall has no vertex at that end.
    Wall* findJoinedWall(int16_t end, int32_t mode) const;
    // Where this wall's line of the mode (0 the reference line, 1 and 4 the
    // outer surfaces, 2 and 3 the main layer's faces) meets the face of the
    // joined wall that looks toward this wall's body; of several crossings
    // (curved walls) the one nearest this wall's end. False (and the end
    // point) when they do not meet, as for a wall that runs on in line.
    bool intersectWithJoinedWall(int32_t mode, int16_t end, const Wall& other, Location2& point) const;
    // The corners of an end (0 start, 1 end) with the walls joined there:
    // for each side, the joined wall met first turning from this wall
    // toward the side (null for none) and how far into the wall from the
    // end that side's outer face meets the joined wall's face bounding the
    // corner (at least -thickness; -thickness where they do not meet), and
    // whether any of the faces met.
    struct EndCorners {
        double offsets[2] = {0.0, 0.0};
        Wall* joined[2] = {nullptr, nullptr};
        bool crossed = false;
    };
    EndCorners getEndCorners(int16_t end) const;
    // The offset from the reference line of the main part's line of the
    // wall-line mode.
    double getWallLineModeOffset(int32_t mode) const;
    // Parallel to the other object's box line within the tolerance and
    // pointing the same way.
    bool isSameDirectionAsObject(const lobject& other, double tolerance) const;
    // --- Dimensions: points, marks, attach points (WallDimensionPoints.cpp, WallDimensionMarks.cpp)
    // Attachment codes: 0 a curved wall's centre; 1 the reference line; 2
    // and 7 the main layer's faces, 3 its middle, 4 and 5 the surfaces, 6
    // the main layer less the type option; 21-27 the same at a curved
    // wall's second crossing; 200/201 (300/301) the start and end of the
    // last (first) boundary's layer line, 204/205 (304/305) the ends of its
    // pieces where other walls meet it.
    static constexpr int16_t kCrossingCodeStep = 20;
    // The points the wall offers a dimension line in the view.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // The marks a straight wall offers (4, 1, 5); a curved one per end, and
    // at its second crossing.
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // The reference point: the start of the wall line.
    Location2 getDimensionPoint(int16_t kind) const override;
    bool getAttachPoint(Location2& point, const dimenLine& line, const dimenMark& mark) const override;
    // A mark's point along the line is where getAttachPoint puts it now
    // (measureAlong, shared); its kind is corrected for a curved wall.
    void adjustDimensionKind(const dimenLine& line, int16_t& kind) override { flipCurvedDimensionSide(line, kind); }
    // A curved wall's crossing code names the crossing behind the arc's
    // centre along the line (1-7) or ahead of it (21-27); when both ends of
    // the line lie on the other side of the centre, the code moves to the
    // other range, so the mark stays on the crossing the line reaches.
    void flipCurvedDimensionSide(const dimenLine& line, int16_t& code) const;
    // Points for 3D views: the wall's crossings (and along it its layer
    // line points) for a line near its face and not behind the camera.
    void addSurfaceDimensionPoints(dimenLine& line, TovelView& view);
    // The wall type boundary of a crossing code (codes above 20 less 20).
    int32_t getDimensionLayerIndex(int16_t code, int part) const;
    // The offset from the reference line of a crossing code's line.
    double getDimensionLineOffset(int16_t code, int part) const;
    // A new line (an arc on a curved wall) of a crossing code.
    std::unique_ptr<Line> makeDimensionLine(int16_t code, int part) const;
    // The point of a crossing code's line at a vertex of the wall: at an
    // end the line's point nearest the vertex; at an inner vertex the first
    // end of another wall's line of that code there that lies on this
    // wall's line (else this line's end).
    Location2 getDimensionPointAtVertex(int32_t vertex, int16_t code, int part) const;
    // Moves the ends of a layer line of the wall, where more than two walls
    // meet at that end, onto the nearest surface or main layer face of the
    // other walls there that run across it; an end already on one stays.
    void extendLineToJoinedWalls(Line& line) const;
    // Points for plan views: crossings, or the ends for a line along the
    // wall.
    void addPlanDimensionPoints(dimenLine& line, const pvector& segment, TovelView& view, double tolerance);
    // A stretch of the wall the dimension line may cross, and whether it is
    // in use.
    struct DimensionCrossing {
        pvector segment;
        bool used = false;
    };
    void addCrossingDimensionPoints(TovelView& view, const std::array<DimensionCrossing, 2>& crossings,
                                    dimenLine& line, const Location2& start, double tolerance);
    void addEndDimensionPoints(TovelView& view, dimenLine& line, const pvector& segment, double tolerance);
    // The ends and junction points of the layer line of the side the
    // measured point lies on.
    void addJunctionDimensionPoints(dimenLine& line, const Location2& measured, TovelView& view);
    // 4 (6 with option 0x1000) plus the side of the point; count: how many
    // lines were candidates.
    int16_t getCrossingAttachKind(uint32_t options, const Location2& point, int32_t& count, int16_t offset) const;
    // The automatic dimensions of the wall for the edit, added to the
    // edit's plan; those that only measure the wall itself are dropped.
    void buildAutoDimensions(edit& controller);
    // On which side of the dimension, and how far, the mark's point lies (0
    // for a temporary dimension).
    double getDimensionSide(const dimenLine& line, const dimenMark& mark) const;
    // Adds the plan's dimension lines that measure to the wall's end
    // vertices (their marks there set relative); true when any was added.
    bool collectEndDimensions(std::vector<dimenLine*>& references) const;
    void addRelativeReferences(basePlan* plan, std::vector<dimenLine*>& references) const override;
    using lobject::addRelativeReferences;

    // --- Material parts and railing symbol materials (WallMaterialParts.cpp) ---
    // The railing symbols' targets (baluster, newel, panel), empty links
    // skipped; the vector is emptied first.
    void getSymbolTargets(std::vector<lobject*>& targets) const;
    // The materials the wall shows (defaults applied): a railing parts 0
    // and 3, 1 without a newel symbol and 2 without a baluster symbol; a
    // solid wall parts 1 and 2.
    void collectMaterialIds(std::set<int16_t>& ids) const override;
    // The names of the material parts; a railing's newel (baluster) part is
    // unnamed while a symbol brings its own materials.
    void addMaterialListItems(std::vector<std::string>& items) const override;
    // The label of material child index: a covering's type name and number,
    // a railing symbol's name with the old label in brackets; otherwise the
    // label stays.
    void getPartLabel(std::string& label, int32_t index) const;
    // Sets the bit in the entry of every material part a railing symbol
    // takes from the wall; a symbol's index outside the array is dropped
    // (reported while bit 1 of the railing bits is set).
    void readShortArray(int16_t* useArray, int32_t length, int16_t bit);
    using lobject::readShortArray;
    // The materials of the wall types of the wall's parts, once each.
    void collectWallTypeMaterialIds(std::vector<int16_t>& ids) const;

    // --- Railing ends and railing counts (WallRailingEnds.cpp) -------------------
    // The top of the railing at a plan point.
    double getRailingTopAt(const Location2& point) const;
    // A railing's top for kind 1, else the height of the kind at the point.
    double getSurfaceHeightAt(const Location2& point, int32_t kind, bool& failed, int32_t side) const;
    // The walls met at end 0 or 1 (appended, in the vertex's order) and,
    // each possibly none, the stop wall, the higher, level and lower
    // railing. Nothing for a wall that is no railing.
    void classifyRailingEnd(int16_t end, std::vector<Wall*>& met, Wall*& stop, Wall*& higher, Wall*& level,
                            Wall*& lower) const;
    // The two end records (ends[0], ends[1]); the caller zeroes their
    // points and normals.
    void computeRailingEnds(RailingEnd* ends) const;
    // The balusters, newels and end posts of every run of the railing.
    void countRailingParts(int32_t& balusters, int32_t& newels, int32_t& endPosts) const;

    // --- Faces in views limited to chosen walls (WallSceneLimits.cpp) -------------------
    // A view limited to chosen walls shows a face of the wall when it lists
    // the wall, or when the face lies at or beyond an end of the wall and a
    // wall met at that end is listed.
    bool isFaceShownIn(const Face& face, const viewScene& scene) override;
    // One surface of a wall: its faces of the face's kind and surface index.
    void collectRelatedFaces(const Face& face, std::set<Face*>& related) override;
};

inline const WallType* Wall::wallTypeInTable(int16_t index) const
{
    const WallTypeTableLink* link = mPlan != nullptr ? mPlan->getWallTypeLink() : nullptr;
    const std::vector<std::shared_ptr<WallType>>* types = link != nullptr ? link->types : nullptr;
    if (types == nullptr) {
        return nullptr;
    }
    const size_t at = index < 0 ? static_cast<size_t>(-static_cast<int32_t>(index)) : static_cast<size_t>(index);
    return at < types->size() ? (*types)[at].get() : nullptr;
}

inline double Wall::getSurfaceOffset(int16_t side, int part) const
{
    const WallPart& chosen = getPart(part);
    const int16_t index = chosen.getWallTypeIndex();
    double thickness = chosen.getOwnThickness();
    if (index != 0) {
        const WallType* type = wallTypeInTable(index);
        if (type == nullptr) [[unlikely]] {
            return surfaceOffsetByFullRules(side, part);
        }
        thickness = type->getThickness();
    }
    const double half = thickness / 2.0;
    return side == 0 ? chosen.getCentreOffset() - half : chosen.getCentreOffset() + half;
}

inline double Wall::getLayerLineOffset(int16_t side, int32_t steps, int part) const
{
    const WallPart& chosen = getPart(part);
    const int16_t index = chosen.getWallTypeIndex();
    if (mPlan == nullptr) [[unlikely]] {
        return layerLineOffsetByFullRules(side, steps, part);
    }
    if (index == 0) {
        const double half = chosen.getOwnThickness() / 2.0;
        return side == 0 ? chosen.getCentreOffset() - half : chosen.getCentreOffset() + half;
    }
    const WallType* type = wallTypeInTable(index);
    if (type == nullptr) [[unlikely]] {
        return layerLineOffsetByFullRules(side, steps, part);
    }
    // A mirrored type is the same build-up seen from the other side.
    const bool mirrored = index < 0;
    const int16_t typeSide = mirrored ? static_cast<int16_t>(1 - side) : side;
    const int32_t count = type->getLineCount();
    const int32_t main = type->getMain();
    const int32_t line = typeSide == 0 ? std::max(main - steps, 0) : std::min(main + 1 + steps, count - 1);
    if (static_cast<uint32_t>(line) >= static_cast<uint32_t>(count)) [[unlikely]] {
        return layerLineOffsetByFullRules(side, steps, part);
    }
    const double fromCentre = type->getOffset(line) - type->getThickness() / 2.0;
    return (mirrored ? -fromCentre : fromCentre) + chosen.getCentreOffset();
}

// Walks a wall's vertices from the first (or, reversed, the last), from
// startIndex when that is not negative; an index outside the list answers
// none.
class WallVertexIterator {
public:
    WallVertexIterator(const Wall& wall, bool reverse, int32_t startIndex);
    // The vertex at the current index, then one place on (back when reversed).
    WallVertex* next();

private:
    const Wall& mWall;
    bool mReverse;
    int64_t mIndex;
};

// The wall-line mode seen from the wall's other side: 1 and 4, 2 and 3
// exchange; anything else gives 0.
int mirrorWallLineMode(int mode);
// Reverses the order of the height segments and mirrors each one along a
// wall of the length: [s, e] with heights (hs, he) becomes [L - e, L - s]
// with heights (he, hs).
void reverseHeightSegments(std::vector<WallHeightSegment>& segments, double length);
// Rounds both heights up to whole units in imperial documents for kinds 0
// and 2; otherwise leaves them.
void roundUpHeights(double& a, double& b, int kind);

// The curved wall of old files: a Wall that reads the old curved-wall layout
// and is written back as a Wall.
class cirWall_v11 : public Wall {
public:
    VISITABLE_AS(cirWall_v11, Wall)
    static constexpr const char* kClassName = "cirWall_v11";
    lobject* clone() const override { return new cirWall_v11(*this); }
    // The wall record, then the arc of its reference line (WallCurvedRecord.cpp):
    // stored angles that disagree with the wall's ends give way to them, and
    // a wall whose arc cannot be its own goes once the file is read.
    baseIOStream& read(baseIOStream& stream) override;
};
