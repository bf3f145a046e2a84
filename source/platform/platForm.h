#pragma once
// Floor and ceiling platforms: the horizontal slab under a room or deck, the
// ceiling of a room (the floor structure of the storey above) or the ceiling
// of the top storey under the roof. A platform is a closed polygon with a top
// elevation and a thickness, owned by one floor plan; its holes are further
// loops of its chain, each a platform itself. Every edge carries a platEd.
#include <cstdint>
#include <vector>

#include "cad/polyLine.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class CADObject;
class FloorPlatformBoxes;
class Document;
class Wall;
class genPlanInfo;
class plan3D;
class platEd;
class plan;
class room;
struct IntRect;

class platForm : public polyLineS {
public:
    // Kinds.
    static constexpr int32_t kCeilingBelow = 1; // ceiling of the room below, kept on the floor above
    static constexpr int32_t kFloor = 2;        // floor of a room or deck on its own floor
    static constexpr int32_t kTopCeiling = 3;   // ceiling of a top-storey room, kept on its own floor

    // Flag bits.
    static constexpr uint32_t kNoFaces = 0x01;          // not built in 3D, not split, not framed
    static constexpr uint32_t kNoFacesShared = 0x02;    // as kNoFaces, when the room below shares the reason
    static constexpr uint32_t kRetaining = 0x04;        // a retaining wall along the outline; foundation floors
    static constexpr uint32_t kDepthModeZero = 0x08;    // the top is built with the rim
    static constexpr uint32_t kMonolithicSlab = 0x10;   // a slab with footing
    static constexpr uint32_t kKeepJoistDirection = 0x20;
    static constexpr uint32_t kDeck = 0x40;
    static constexpr uint32_t kNoFacesBoth = 0x80;      // with kNoFaces when the room asks for both
    static constexpr uint32_t kRimOnMovedEdges = 0x100;
    static constexpr uint32_t kCeilingFraming = 0x200;  // temporary ceiling platforms of the room framing

    // Either of the first two flags leaves the platform out of 3D views and
    // the materials list; 0x04 and 0x10 make a floor count as another floor.
    static constexpr uint32_t kExcludedFromList = kNoFaces | kNoFacesShared;
    static constexpr uint32_t kNotRoomFloor = kRetaining | kMonolithicSlab;
    // The floor structure type of a monolithic slab.
    static constexpr int16_t kSlabFloorType = 7;

    // An empty closed platform with every member at its default.
    platForm();
    // A copy of the outline and the members (not the interior point, the
    // plan or the faces); with withHoles, copies of the holes too.
    platForm(const platForm& src, bool withHoles);
    // A platform of any polyline's outline: every edge gets a fresh edge
    // record (one that already is a platform edge record stays).
    explicit platForm(const polyLine& src);
    platForm& operator=(const platForm&) = delete;

    VISITABLE_AS(platForm, polyLineS)
    int16_t which() const override { return 52; }
    int16_t getRecordType() const override { return 52; }
    // A copy without holes.
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    // The object copy: holes included.
    platForm* copyWithHoles() const { return new platForm(*this, true); }
    int32_t getTypeNameStringId() const override { return 6052; }
    int32_t getTypeNameStringId2() const override { return 6052; }
    // -58 for floor platforms, -59 for the others.
    int16_t getDefaultLayer() const override;

    // The members of another platform (a value copy; nothing from another
    // class); then this platform joins the other's plan.
    void assignValuesFrom(const polyLine& src);

    // Edges taken in get a platform edge record unless they carry one.
    int32_t appendEdge(Line* edge) override;
    int32_t insertEdge(Line* edge, int32_t index) override;
    // A new edge (an arc when asked) with a new edge record.
    static Line* makeEdge(bool arc);

    // --- Plan link ---------------------------------------------------------------------
    void joinPlan(basePlan* plan) override;
    // An outline taken out of its plan (deleted, or kept for Undo) leaves its
    // floor's platform list as well: what reads the list (the 3D model, a
    // save, the materials list, the next rebuild) never meets a platform the
    // user deleted, and the rebuild never deletes one that Undo keeps.
    void detach() override;
    basePlan* getBasePlanPtr() const override;
    plan* getPlatformPlan() const { return mPlatformPlan; }
    // The list index (the slot in the plan's platform list); -1 for none.
    int32_t getListIndex() const { return getPictureIndex(); }

    // --- Members ------------------------------------------------------------------------
    double getElevation() const override { return mElevation; }
    void setElevation(double elevation) override { mElevation = elevation; }
    // The depth below the elevation, in sixteenths of an inch.
    int16_t getThicknessSteps() const { return mThickness; }
    void setThicknessSteps(int16_t steps) { mThickness = steps; }
    // The same in model units.
    double getThickness() const override;
    // The underside: elevation - thickness.
    double getUnderside() const { return mElevation - getThickness(); }
    const Location2& getInteriorPoint() const { return mInteriorPoint; }
    void setInteriorPoint(const Location2& point) { mInteriorPoint = point; }
    int16_t getFloorNo() const { return mFloorNo; }
    void setFloorNo(int16_t floor) { mFloorNo = floor; }
    int32_t getPlatKind() const { return mPlatKind; }
    void setPlatKind(int32_t kind) { mPlatKind = kind; }
    uint32_t getPlatFlags() const { return mPlatFlags; }
    void setPlatFlags(uint32_t flags) { mPlatFlags = flags; }
    bool hasPlatFlag(uint32_t flag) const { return (mPlatFlags & flag) != 0; }
    int32_t getRoomNo() const { return mRoomNo; }
    void setRoomNo(int32_t index) { mRoomNo = index; }
    int32_t getRoomNo2() const { return mRoomNo2; }
    void setRoomNo2(int32_t index) { mRoomNo2 = index; }
    int32_t getLinkedPlatNo() const { return mLinkedPlatNo; }
    void setLinkedPlatNo(int32_t value) { mLinkedPlatNo = value; }
    const Vector2& getAuxVector() const { return mAuxVector; }
    void setAuxVector(const Vector2& direction) { mAuxVector = direction; }
    int16_t getMaterialNo() const { return mMaterialNo; }
    void setMaterialNo(int16_t number) { mMaterialNo = number; }
    int16_t getFloorType() const { return mFloorType; }
    void setFloorType(int16_t type) { mFloorType = type; }
    int16_t getExtraThickness() const { return mExtraThickness; }
    void setExtraThickness(int16_t steps) { mExtraThickness = steps; }
    uint8_t getTagByte() const { return mTagByte; }
    void setTagByte(uint8_t tag) { mTagByte = tag; }

    // --- Loops ------------------------------------------------------------------------------
    // The next hole (of an outline: the first), null at the end.
    platForm* nextHole() const;

    // The loop before this one as a platform; null for the first loop (and,
    // after the assertion, for a loop before it of another class).
    platForm* getPreviousLoop() const;
    // Whether the zero-length edge at index between two edges running the
    // same way, one with a roof below and one without, points outward
    // against the side that setbacks move it to (PlatformRoofCuts.cpp).
    bool isEdgeFacingOut(int32_t index) const;

    // --- Wall heights (PlatformWallHeights.cpp) ----------------------------------------------
    // The floor whose walls meet the platform: which 1 the walls under it
    // (that take its underside as their top), 2 those standing on it. A
    // floor structure carries its own floor's walls and ends those of the
    // floor below, a top ceiling ends its own floor's and carries the floor
    // above's. Null for none.
    plan* getPlanFor(const Document& document, int32_t which) const;
    // The segments of this loop's platform for the wall's layers: tops
    // (kind 1) at the underside, bottoms (kind 2) at the top (the underside
    // for a platform without faces, and for the attic walls on a ceiling),
    // over the stretches of the wall that lie on the platform.
    void addHeightsToWall(Wall& wall, int32_t kind, int16_t firstLayer, int16_t lastLayer);
    // Tops (which 1) or bottoms (which 2) for the walls of the plan whose
    // bounds meet the platform's, in list order (of the candidates, their
    // slots ascending, when given); a beam under a floor structure hangs
    // from it by its depth.
    void setWallHeights(plan& walls, int32_t which, const std::vector<IntRect>& wallBounds,
                        const IntRect& platformBounds, const std::vector<int32_t>* candidates = nullptr);

    // --- Roofs (PlatformsAgainstRoofs.cpp) ----------------------------------------------------
    // Every edge of this loop takes the roof heights along it.
    void setEdgeRoofHeights(Document& document, int32_t mode);
    // Splits the platform where its edges, moved by their setbacks and then
    // by their offsets, would make its outline cross itself; the pieces
    // (with the outlines unchanged) larger than a quarter square foot go to
    // out, the smaller ones are deleted; this platform stays undeleted, in
    // out when it is one of those pieces (the caller deletes it otherwise).
    void applyEdgeOffsets(std::vector<platForm*>& out);

    // --- Queries ------------------------------------------------------------------------------
    // The wall that forms edge i: on the platform's floor, or the floor
    // below for kind 1 above floor 0; null when there is none.
    Wall* getEdgeWall(int32_t edge) const;
    // The floor below the platform (side 1) or above it (any other side):
    // a top-storey ceiling lies over its own floor and under the next, the
    // others under their own floor and over the one below. Null for none.
    plan* getAdjacentFloorPlan(const Document& document, int32_t side) const;
    // What the floor below the given floor plan holds a foot inside the
    // middle of the platform's edges longer than 16 in, inside the platform:
    // 0 nothing typed, 1 a deck, 4 a room of another type; the first typed
    // room found decides.
    int16_t classifyFloorBelow(const plan& floor) const;
    // The largest rim height (model units) over the outline and its holes of
    // the edges that carry a rim; false when none does.
    bool getMaxRimHeight(double& height) const;

    // --- Stream -------------------------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The platform's own part, after the polyline part, in the stream's
    // version (read) and the newest layout (write).
    void readMembers(baseIOStream& stream);
    void writeMembers(baseIOStream& stream) const;
    // Files of the oldest versions keep the edges as records after the
    // platform: they are taken in here.
    void convertAfterRead(pictIO& file) override;

protected:
    polyLineS* copyAsLoop() const override;

private:
    // Every edge carries a platform edge record owned by it.
    void giveEdgesRecords();
    void copyMembersFrom(const platForm& src);

    double mElevation = 0.0;
    int16_t mThickness = 0;
    Location2 mInteriorPoint;
    int16_t mFloorNo = -1;
    int32_t mPlatKind = kFloor;
    uint32_t mPlatFlags = 0;
    int32_t mRoomNo = -1;
    int32_t mRoomNo2 = -1;
    int32_t mLinkedPlatNo = 0;
    Vector2 mAuxVector{1.0, 0.0, 0.0};
    int16_t mMaterialNo = -32768;
    int16_t mFloorType = 32766;
    int16_t mExtraThickness = 0;
    uint8_t mTagByte = 0;
    plan* mPlatformPlan = nullptr;

public:
    // --- The material of the platform's surface (PlatformSurfaceMaterial.cpp) ---
    // The room the platform was made from, by its index or else around its
    // interior point: on the platform's own floor, or on the floor below for
    // the ceiling of the room below. Null for none.
    const room* getSourceRoom() const;
    // The material number the platform's surface is listed with: its own
    // number, where a floor that stands for the layer above it (0x8001)
    // takes its room's floor covering, and a ceiling without a number of its
    // own takes its room's ceiling covering, each with the defaults of the
    // floor and plan and with "as the next layer" followed.
    int16_t getSurfaceMaterialNumber(const genPlanInfo* defaults) const;

public:
    // --- 3D faces (PlatformFaces.cpp) ---
    void build3DFaces(plan3D& model) override;
    // The faces no room surface supplies: the top where nothing stands on
    // it, the underside where nothing below covers it and the rim band.
    // Answers 0, or the flag value of a platform that builds none.
    int32_t buildFaces(plan3D& model);
    // A monolithic slab: its block with the footing below the floor.
    void buildSlabFaces(plan3D& model);

    // --- The room beside an edge (PlatformRoomLink.cpp) ---
    // A floor platform takes as its room the room a foot inside it from the
    // point of the edge, when that room's label lies inside the platform.
    // Answers whether roomNo was set.
    bool relinkRoomAt(const Line& edge, const Location2& point);

    // --- Supports and joist lines (PlatformSupports.cpp, PlatformSplit.cpp) ---
    // The joist direction: the joist direction line drawn over the platform,
    // else the stored direction of a platform that keeps it (without
    // supports), else the direction of most edge length among the supports
    // (the platform's own edges without any) turned a quarter right. Zero
    // without any edge.
    Vector2 computeJoistDirection(const std::vector<CADObject*>& supports) const;
    // The joist direction lines of the framing plan that lie inside the
    // platform (a sample point inside its outline and outside its holes),
    // in picture order, at most capacity; answers how many.
    int32_t findJoistLines(const Document& document, std::vector<Line*>& out, int32_t capacity,
                           bool middleOnly) const;

    // --- Edge rooms (PlatformEdgeRooms.cpp) ---
    // Each edge of the outline and its holes that lies on a wall face learns
    // the room beyond that wall: mode 1 from the tops of the walls below it
    // (a top-storey ceiling on its own floor, other platforms above floor 1
    // on the floor below), mode 2 from the bottoms of its own floor's walls
    // (floor platforms). Edges continuing the previous edge's link take it.
    void linkEdgeRooms(Document& document, int32_t mode);
};

// --- The plan's platform list and its lookups ------------------------------------------------

// Whether the closed loop holds the point (its box first, then its outline).
bool loopHoldsPoint(const polyLine& loop, const Location2& point);

// The platform over (mode 1) or under (mode 2) a point of a floor: the one
// whose list the floor's platforms over or under it are kept on. Mode 1
// gives the highest, mode 2 the lowest (reverse turns either round), any
// other mode chooses like mode 1 and gives the lowest. A platform that holds
// the point outside its holes beats one that holds it in a hole; with
// skipHoles such a platform is no candidate at all. Equal elevations keep the
// earlier platform of the list. Null for none.
// With boxes standing for the list the lookup reads (given, or of a live
// PlatformLookupScope), only the platforms whose boxes hold the point are
// weighed: the same answer, for callers that look up many points.
platForm* findPlatformAt(plan* floor, const Location2& point, int mode, bool reverse, bool skipHoles,
                         const FloorPlatformBoxes* boxes = nullptr);
// The plan whose platform list findPlatformAt reads for the floor and mode
// (null for none), and whether it weighs only top-storey ceilings there.
plan* platformListFor(plan* floor, int mode, bool& topCeilingsOnly);
// The highest (kind 1) or lowest (other kinds) platform of the plan's own
// list that holds the point outside its holes: kind 2 looks at floor
// platforms only, other kinds at every other platform.
platForm* findPlanPlatformAt(plan& floor, const Location2& point, int32_t kind);
// The platform's height at a point (0 when none is found): the top for
// kind 2 and on the attic, the underside otherwise. status is 1 on entry, 2
// when checkFlags finds a platform without faces there, 0 when found.
double getPlatformElevationAt(plan& floor, const Location2& point, int32_t kind, bool attic, bool checkFlags,
                              int32_t& status);
