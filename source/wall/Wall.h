#pragma once
// Walls, railings and fences, and the curved wall of old files.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/StepTrace.h"
#include "foundation/pvector.h"
#include "model/PendingObject.h"
#include "wall/WallHeightSegment.h"

// A wall, railing or fence.
class cabinet;
class edit;
class FindInfoData;
class RoomWallSide;
class WallPolyLine;
class WallVertex;
class plan;

class Wall : public PendingObject<Wall, "Wall", 6> {
public:
    bool isSolid() const override { return true; }
    // A straight wall can become an arc.
    bool canChangeToArc() const override { return true; }
    // Whether the wall is joined to another wall at an end.
    virtual bool isJoined() const { return false; }
    virtual bool canAlignWithWallAbove(edit&) const { return false; }
    virtual bool canAlignWithWallBelow(edit&) const { return false; }
    // The wall's outline as a polyline that stands in for the wall while it
    // is edited on the surface the parameters name; it refers to the wall.
    std::unique_ptr<WallPolyLine> makeWallPolyLine(const std::shared_ptr<FindInfoData>& params, edit& controller) const;
    // A dragged wall stops at other walls; its bump outline is its plan
    // polygon (the reference line when it has no thickness).
    bool bumpsIntoWalls() const override { return true; }
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t edge) const override;
    Wall() = default;
    Wall(const Wall&) = delete;
    Wall& operator=(const Wall&) = delete;
    // Deletes the objects placed on it.
    ~Wall() override;

    // The objects attached to the wall (its openings among them); not owned.
    std::vector<lobject*>& getOpeningList() { return mOpenings; }
    const std::vector<lobject*>& getOpeningList() const { return mOpenings; }
    // The objects placed on the wall; the wall owns them.
    std::vector<lobject*>& getMountedObjects() { return mMounted; }
    const std::vector<lobject*>& getMountedObjects() const { return mMounted; }
    // Where an object placed on the wall sits: the side it belongs to (0 or
    // 1) and its distance along the wall from the start; false for an
    // object that keeps no place on a wall.
    static bool getMountedPlace(const lobject& object, int16_t& side, double& along);

    // The wall's reference line, from its start to its end.
    const pvector& getReferenceLine() const { return mReferenceLine; }
    void setReferenceLine(const pvector& line) { mReferenceLine = line; }
    double getLength() const { return mReferenceLine.getLength(); }
    // The point at a distance from the start along the reference line.
    Location2 getPointAlong(double distance) const { return mReferenceLine.getPointAlong(distance, STARTV); }
    // The distance of the point's projection from the start.
    double getDistanceAlong(const Location2& point) const { return mReferenceLine.distanceAlong(STARTV, point); }
    // The wall's height of a kind at a point (model units): the first height
    // segment of that kind, taken between its start and end heights at the
    // point's place along the wall; the surface is not told apart yet.
    // Without such a segment, or on a wall without length, failed is set and
    // the answer is 0.
    double getHeightAt(const Location2& point, int32_t kind, int32_t surface, bool& failed) const;
    double getThickness() const { return mThickness; }
    // The area (square base units) of the wall's surface on a side between
    // two places along it: the length between them times the wall's mean
    // height there (its top above its base; heights run straight between
    // the ends of their stretch). 0 without a top height.
    double sideSurfaceArea(int16_t side, int32_t part, double from, double to) const;
    // The signed distance of a point from the reference line, positive to
    // its left.
    double getSignedDistance(const Location2& point) const;
    // The signed offset from the reference line of the boundary of a layer
    // on a side (side 0 to the left, side 1 to the right). The wall's layers
    // come with its wall type; until they are known every layer's boundary
    // is the wall's surface on that side.
    double getSideBoundaryOffset(int16_t side, int16_t layer) const;
    // Whether the reference line runs the same way as the segment (within
    // the tolerance on the unit directions).
    bool isSameDirectionAsLine(const pvector& line, double tolerance) const;
    // The first wall of the plan whose reference line passes within
    // `distance` of the point (its projection inside the line, widened by
    // the tolerance); null for none.
    static Wall* findUnderPoint(plan& floor, const Location2& point, double distance, double tolerance);
    void setThickness(double thickness) { mThickness = thickness; }
    // The wall's 32-bit state word; bits 12 and 13 (kHiddenFromQueries)
    // keep it out of the floor's wall queries.
    static constexpr uint32_t kHiddenFromQueries = 0x3000;
    uint32_t getStateFlags() const { return mStateFlags; }
    void setStateFlags(uint32_t flags) { mStateFlags = flags; }
    // Where the point's projection lies on the reference line: 2 between
    // the ends, 0 at the start, 1 at the end, 3 beyond an end.
    int16_t classifyPoint(const Location2& point, double tolerance) const
    {
        return mReferenceLine.classifyPoint(point, tolerance);
    }
    // How far the point's projection lies beyond the nearer end (zero or
    // negative between the ends); end receives that end (0 start, 1 end).
    double getNearestEndDistance(const Location2& point, int16_t& end) const
    {
        return mReferenceLine.offsetBeyondNearestEnd(point, end);
    }
    // The wall's direction at the point, from its start (straight walls are
    // the same everywhere).
    Vector2 getTangentAt(const Location2&) const { return mReferenceLine.getDirection(STARTV); }
    Location2 getEndPoint(int16_t end) const override { return mReferenceLine.getEndPoint(end); }
    // A wall with no length or curve: the wall model has only straight
    // walls so far.
    bool isCurved() const { return false; }
    // Two bytes that keep the wall out of the side query (which 0 or 1;
    // any other reads 0 and changes nothing).
    uint8_t getSideQueryExclusion(int which) const { return which == 0 || which == 1 ? mSideQueryExclusions[which] : 0; }
    void setSideQueryExclusion(int which, uint8_t value)
    {
        if (which == 0 || which == 1) {
            mSideQueryExclusions[which] = value;
        }
    }
    // The floor the wall stands on; null while it is on none. Not owned.
    plan* getFloor() const { return mFloor; }
    void setFloor(plan* floor) { mFloor = floor; }
    // The end (0 or 1) whose vertex is the given one; -1 for neither.
    int16_t getVertexEnd(const WallVertex* vertex) const;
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
    // A wall that is never joined with a neighbour.
    bool isNoMerge() const { return mNoMerge != 0; }
    void setNoMerge(bool on) { mNoMerge = on ? 1 : 0; }
    // Ten option bytes that must agree for two walls to be joined (0 to 9;
    // any other reads 0 and changes nothing).
    static constexpr int kMergeOptionCount = 10;
    uint8_t getMergeOption(int which) const
    {
        return which >= 0 && which < kMergeOptionCount ? mMergeOptions[size_t(which)] : 0;
    }
    void setMergeOption(int which, uint8_t value)
    {
        if (which >= 0 && which < kMergeOptionCount) {
            mMergeOptions[size_t(which)] = value;
        }
    }
    // The option of retaining walls, which two walls must share to be joined.
    virtual bool getWallOption18() const { return mWallOption18 != 0; }
    void setWallOption18(bool on) { mWallOption18 = on ? 1 : 0; }
    // The wall's kind byte.
    uint8_t getWallKind() const { return mWallKind; }
    void setWallKind(uint8_t kind) { mWallKind = kind; }
    // A railing's height in integer length steps; 0 stands for 36 inches.
    int32_t getRailingHeight() const;
    void setRailingHeight(int32_t height) { mRailingHeight = height; }
    // The number of the railing's baluster symbol; -1 for none.
    int32_t getBalusterSymbolNumber() const { return mBalusterSymbolNumber; }
    void setBalusterSymbolNumber(int32_t number) { mBalusterSymbolNumber = number; }
    // The wall keeps its own layer (-55 follows the walls' default layer).
    void getLayerId(LayerID& id) const override { id = mLayerId; }
    void setLayerId(LayerID id) override { mLayerId = id; }
    // An invisible wall separates rooms but is neither drawn nor met.
    bool isInvisible() const { return mInvisible != 0; }
    void setInvisible(bool on) { mInvisible = on ? 1 : 0; }
    // The wall's 32-bit option flags: bits 13 and 14 mark the wall that
    // serves as default of kind 15, bit 17 with the railing flag the
    // default of kind 23.
    uint32_t getOptionFlags() const { return mOptionFlags; }
    void setOptionFlags(uint32_t flags) { mOptionFlags = flags; }
    // The two byte options that bring walls of old files up to date (0 and 1
    // name them; any other index reads 0 and changes nothing).
    uint8_t getFixUpOption(int which) const { return which == 0 || which == 1 ? mFixUpOptions[which] : 0; }
    void setFixUpOption(int which, uint8_t value)
    {
        if (which == 0 || which == 1) {
            mFixUpOptions[which] = value;
        }
    }
    // The shared vertices the wall ends at; the floor's vertex table owns
    // them.
    std::vector<WallVertex*>& getVertices() { return mVertices; }
    const std::vector<WallVertex*>& getVertices() const { return mVertices; }
    // The wall's beam, railing and no-room-definition flags.
    bool isBeam() const { return mBeam != 0; }
    void setBeam(bool on) { mBeam = on ? 1 : 0; }
    bool isRailing() const { return mRailing != 0; }
    void setRailing(bool on) { mRailing = on ? 1 : 0; }
    bool hasNoRoomDefinition() const { return mNoRoomDefinition != 0; }
    void setNoRoomDefinition(bool on) { mNoRoomDefinition = on ? 1 : 0; }
    // A furred wall lines another wall and bounds no room of its own.
    bool isFurred() const { return mFurred != 0; }
    void setFurred(bool on) { mFurred = on ? 1 : 0; }
    // Whether rooms are found along the wall: neither the no-room-definition
    // nor the furred flag is set.
    bool takesRooms() const { return mNoRoomDefinition == 0 && mFurred == 0; }
    // The stretches between consecutive points of the wall's point list.
    int32_t getSegmentCount() const { return mVertices.size() < 2 ? 0 : int32_t(mVertices.size()) - 1; }

    // --- Cabinets standing against the wall -------------------------------------
    // Adds a cabinet to those standing against a side (0 or 1), once.
    void registerCabinet(int16_t side, cabinet* cab);
    // The cabinet leaves both sides' lists.
    void unregisterCabinet(const cabinet* cab);
    // The cabinets standing against a side; empty for any other side.
    const std::vector<cabinet*>& getSideCabinets(int16_t side) const;

    // A pony wall is split into an upper and a lower part, the lower part
    // with a wall type of its own (an index above 0).
    void setLowerWallTypeIndex(int16_t index) { mLowerWallTypeIndex = index; }
    // The stretches of the wall's heights along its length.
    std::vector<WallHeightSegment>& getHeightSegments() { return mHeightSegments; }
    const std::vector<WallHeightSegment>& getHeightSegments() const { return mHeightSegments; }

    // --- Surfaces ---------------------------------------------------------------
    // The wall's own material numbers: entry 1 for the outer side (side 0),
    // entry 2 for the inner side (side 1); 0x8000 leaves the side to the
    // room and the wall type.
    int16_t getSideMaterial(int entry) const { return mSideMaterials.at(static_cast<size_t>(entry)); }
    void setSideMaterial(int entry, int16_t number) { mSideMaterials.at(static_cast<size_t>(entry)) = number; }
    // The wall types of the main part, of the lower part (0 when the wall has
    // none) and of the third part; 0 is no wall type.
    int16_t getWallTypeIndex() const { return mWallTypeIndex; }
    int16_t getLowerWallTypeIndex() const { return mLowerWallTypeIndex; }
    int16_t getThirdWallTypeIndex() const { return mThirdWallTypeIndex; }
    void setWallTypeIndexes(int16_t main, int16_t lower, int16_t third)
    {
        mWallTypeIndex = main;
        mLowerWallTypeIndex = lower;
        mThirdWallTypeIndex = third;
    }
    bool isFoundationWall() const { return mFoundationWall; }
    void setFoundationWall(bool on) { mFoundationWall = on; }
    // The footing under a foundation wall: its width (the thickness of the
    // wall's third part) and its height, in base units. A wall has one when
    // it is a foundation wall and the document's foundation does not stand
    // on piers.
    double getFootingThickness() const { return mFootingThickness; }
    void setFootingThickness(double thickness) { mFootingThickness = thickness; }
    double getFootingHeight() const { return mFootingHeight; }
    void setFootingHeight(double height) { mFootingHeight = height; }
    bool hasFooting() const;
    // The wall's own rows: the forms and the concrete of its footing over
    // the stretch of the wall the list gathers.
    void addMaterialListItems(matList& list) override;
    // A wall with a lower part of its own wall type.
    bool isPonyWall() const { return mLowerWallTypeIndex > 0; }
    // A wall of the attic under a roof: the rooms beside it are those of the
    // floor below.
    bool isAtticWall() const { return mAtticWall; }
    void setAtticWall(bool on) { mAtticWall = on; }

    // The offset of a part's surface on a side from where its wall type puts
    // it: part 0 the main part, 1 the lower part, 2 the third part (any other
    // part reads 0 and changes nothing).
    double getSurfaceOffset(int part, int16_t side) const;
    void setSurfaceOffset(int part, int16_t side, double offset);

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

    // --- Conversions after reading older files ---------------------------------
    // Each belongs to the wall model; until its data is read they only report
    // that they ran (document/StepTrace.h).
    // Files up to 1333: the walls of the whole document.
    static void convertDocumentWalls(Document&, int32_t) { noteStep("Wall::convertDocumentWalls"); }
    // Files 1284 to 1348.
    void applyReadRepair() { noteStep("Wall::applyReadRepair"); }
    // Files below 1370.
    void convertBefore1370(int32_t) { noteStep("Wall::convertBefore1370"); }
    // Every file.
    void updateAfterRead() { noteStep("Wall::updateAfterRead"); }
    // Files below 1515, then the joins of the document's walls are redone.
    void convertBefore1515(int32_t) { noteStep("Wall::convertBefore1515"); }
    static void rejoinDocumentWalls(Document&) { noteStep("Wall::rejoinDocumentWalls"); }
    // Resolves its overlaps with the other walls of its floor (the overlap
    // resolver's work; reports that it ran).
    void resolveOverlaps() { noteStep("Wall::resolveOverlaps"); }

private:
    std::array<int16_t, 3> mSideMaterials{static_cast<int16_t>(0x8000), static_cast<int16_t>(0x8000),
                                          static_cast<int16_t>(0x8000)};
    int16_t mWallTypeIndex = 0;
    int16_t mLowerWallTypeIndex = 0;
    int16_t mThirdWallTypeIndex = 0;
    bool mFoundationWall = false;
    double mFootingThickness = 0.0;
    double mFootingHeight = 0.0;
    bool mAtticWall = false;
    // What the wall queries read of every wall, side by side.
    pvector mReferenceLine;
    double mThickness = 0.0;
    uint32_t mStateFlags = 0;
    std::vector<WallHeightSegment> mHeightSegments;
    uint8_t mInvisible = 0;
    uint8_t mBeam = 0;
    uint32_t mOptionFlags = 0;
    std::array<uint8_t, 2> mFixUpOptions{};
    std::vector<WallVertex*> mVertices;
    uint8_t mRailing = 0;
    uint8_t mNoRoomDefinition = 0;
    uint8_t mFurred = 0;
    uint8_t mNoMerge = 0;
    std::array<uint8_t, kMergeOptionCount> mMergeOptions{};
    uint8_t mWallOption18 = 0;
    uint8_t mWallKind = 0;
    int32_t mRailingHeight = 0;
    int32_t mBalusterSymbolNumber = -1;
    LayerID mLayerId = -55;
    // Not owned; each cabinet names the wall as its near wall.
    std::array<std::vector<cabinet*>, 2> mSideCabinets;
    std::vector<lobject*> mOpenings;
    std::vector<lobject*> mMounted;
    std::array<std::array<double, 2>, 3> mSurfaceOffsets{};
    // The rooms' links of side 0 and side 1; the rooms own them.
    std::array<RoomWallSide*, 2> mRoomSides{};
    std::array<uint8_t, 2> mSideQueryExclusions{};
    plan* mFloor = nullptr;

    // A new wall with this wall's settings (not its line, vertices or
    // attached objects).
    std::unique_ptr<Wall> cloneSettings() const;
    // Moves the places along the wall of its openings and height segments
    // by the offset.
    void shiftAttachedPositions(double offset);
};

// The curved wall of old files: a Wall that reads the old curved-wall layout
// and is written back as a Wall.
class cirWall_v11 : public PendingObject<cirWall_v11, "cirWall_v11", 6, 6, Wall> {
};
