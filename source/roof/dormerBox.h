#pragma once
// Dormers: a rectangle in plan over a roof (the box: the origin is the middle
// of the front side, the direction runs up the host roof, the length is the
// depth in plan, the width is measured across), the settings of its roof and
// walls, and the walls and roof planes that make it visible, held by id. The
// builder makes those walls and planes from the settings; this class keeps
// the settings, stores them and resolves its references once a plan is read.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/BoxInterface.h"
#include "model/SmartID.h"

class Document;
class Roof;
class Wall;
class opening;
class plan;
class polyLine;
class polyLineS;
class roofSec;
class wallCorner;

class dormerBox : public BoxInterface {
public:
    static constexpr int16_t kType = 64;
    static constexpr int32_t kTypeNameString = 6064;
    static constexpr int16_t kDefaultLayerId = -70;

    // Roof types, in the order of the roof type list.
    enum RoofType : int32_t {
        kHip,
        kGable,
        kShed,
        kGambrel,
        kMansard,
        kBarrel,
        kCurvedEave,
        kHipCurvedEave,
        kEyebrow,
    };
    // The roof types with a second, upper pitch above a break, and those
    // hipped at the front.
    static bool hasUpperPlanes(int32_t type)
    {
        return type == kGambrel || type == kMansard || type == kCurvedEave || type == kHipCurvedEave;
    }
    static bool isHipType(int32_t type) { return type == kHip || type == kMansard || type == kHipCurvedEave; }
    // Wall slots.
    static constexpr size_t kWallCount = 6;
    static constexpr size_t kRightWall = 0;
    static constexpr size_t kFrontWall = 1;
    static constexpr size_t kLeftWall = 2;
    static constexpr size_t kBackWall = 3;
    // Plane slots: dormPlane 0 is the footprint plane in the host roof.
    static constexpr size_t kPlaneCount = 4;
    // Roof option bits 4 and 5 (either keeps the walls of old files in their
    // rooms).
    static constexpr uint8_t kRoofFlagsKeepWallRooms = 0x30;
    static constexpr uint8_t kRoofFlags2Mask = 0x07;
    // A pitch below this stands for the plan's default roof pitch.
    static constexpr double kDefaultPitchBelow = -99.0;

    // The factory's dormer, with the default settings.
    dormerBox();
    // The plan's default dormer: the default settings and 4 feet wide. The
    // placement is not used.
    dormerBox(const pvector& placement, double width);
    // Every setting and the kept openings and corner boards as clones; no
    // walls and no planes.
    dormerBox(const dormerBox& other);
    dormerBox& operator=(const dormerBox&) = delete;
    ~dormerBox() override;

    VISITABLE_AS(dormerBox, BoxInterface)

    lobject* clone() const override { return new dormerBox(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeNameString; }
    int32_t getTypeNameStringId2() const override { return kTypeNameString; }
    int16_t getDefaultLayer() const override { return kDefaultLayerId; }
    // The box origin: the middle of the front side.
    Location2 getPosition() const override { return getAxis().getStart(); }
    // A dormer is moved and edited through its own tools, never picked as a
    // plain object.
    bool isLocked() const override { return true; }
    bool isSelectable() const override { return false; }

    // --- Settings ------------------------------------------------------------------
    double getWallHeight() const { return mWallHeight; }
    void setWallHeight(double value) { mWallHeight = value; }
    int32_t getWallType() const { return mWallType; }
    void setWallType(int32_t value) { mWallType = value; }
    int32_t getRoofType() const { return mRoofType; }
    void setRoofType(int32_t value) { mRoofType = value; }
    double getOverhang() const { return mOverhang; }
    void setOverhang(double value) { mOverhang = value; }
    double getPitch() const { return mPitch; }
    void setPitch(double value) { mPitch = value; }
    double getShedPitch() const { return mShedPitch; }
    void setShedPitch(double value) { mShedPitch = value; }
    double getUpperPitch() const { return mUpperPitch; }
    void setUpperPitch(double value) { mUpperPitch = value; }
    double getBreakDistance() const { return mBreakDistance; }
    void setBreakDistance(double value) { mBreakDistance = value; }
    uint8_t getRoofFlags() const { return mRoofFlags; }
    void setRoofFlags(uint8_t value) { mRoofFlags = value; }
    uint8_t getRoofFlags2() const { return mRoofFlags2; }
    void setRoofFlags2(uint8_t value) { mRoofFlags2 = value & kRoofFlags2Mask; }
    int32_t getStructureDepth() const { return mStructureDepth; }
    void setStructureDepth(int32_t value) { mStructureDepth = value; }
    int32_t getRafterDepth() const { return mRafterDepth; }
    void setRafterDepth(int32_t value) { mRafterDepth = value; }
    int32_t getJoistDepth() const { return mJoistDepth; }
    void setJoistDepth(int32_t value) { mJoistDepth = value; }
    int32_t getWindowTrim() const { return mWindowTrim; }
    void setWindowTrim(int32_t value) { mWindowTrim = value; }
    uint8_t getReturnUse() const { return mReturnUse; }
    void setReturnUse(uint8_t value) { mReturnUse = value; }
    int32_t getReturnLength() const { return mReturnLength; }
    void setReturnLength(int32_t value) { mReturnLength = value; }
    int32_t getReturnEaveExtension() const { return mReturnEaveExtension; }
    void setReturnEaveExtension(int32_t value) { mReturnEaveExtension = value; }
    int32_t getReturnType() const { return mReturnType; }
    void setReturnType(int32_t value) { mReturnType = value; }
    uint8_t getReturnSoffitOption() const { return mReturnSoffitOption; }
    void setReturnSoffitOption(uint8_t value) { mReturnSoffitOption = value; }
    double getHostSpan() const { return mHostSpan; }
    void setHostSpan(double value) { mHostSpan = value; }
    int32_t getWindowRange(size_t i) const { return mWindowRange[i]; }
    void setWindowRange(size_t i, int32_t value) { mWindowRange[i] = value; }
    uint8_t getRoomBehind() const { return mRoomBehind; }
    void setRoomBehind(uint8_t value) { mRoomBehind = value; }
    double getRoomCeiling() const { return mRoomCeiling; }
    void setRoomCeiling(double value) { mRoomCeiling = value; }

    // The placement at the last build or invalidation.
    struct Placement {
        double x = 0.0;
        double y = 0.0;
        double dx = 0.0;
        double dy = 0.0;
        double length = 0.0;
    };
    const Placement& getLastPlacement() const { return mLastPlacement; }
    void setLastPlacement(const Placement& placement) { mLastPlacement = placement; }
    // The box placement as it stands.
    Placement currentPlacement() const;

    // --- Walls, planes and kept parts --------------------------------------------------
    // Each resolves through the document; null when the reference is empty or
    // the object is gone.
    Wall* getSourceWall() const;
    void setSourceWall(Wall* wall);
    Wall* getWall(size_t slot) const;
    void setWall(size_t slot, Wall* wall);
    // Slots 0-3 are dormPlane, 4-7 dormPlaneE.
    Roof* getPlane(size_t slot) const;
    void setPlane(size_t slot, Roof* plane);
    const SmartIDPtr<Wall>& getWallReference(size_t slot) const { return mDormWall[slot]; }
    const SmartIDPtr<Roof>& getPlaneReference(size_t slot) const;

    // --- Linking walls and planes (DormerParts.cpp) ---------------------------------
    // A wall or plane belongs to one slot of one dormer: linking one that
    // has a dormer already, or into a slot that holds one, fails the check
    // and links it all the same; the part then points back to this dormer.
    bool setDormWall(Wall* wall, int32_t wallNo);
    // The slot 0-5 of the wall, -1 when it is none of this dormer's.
    int32_t findDormWall(const Wall* wall) const;
    // The wall leaves its dormer and its slot. Always true.
    bool removeDormWall(Wall* wall);
    bool setDormPlane(Roof* plane, int32_t roofNo);
    bool setDormPlaneE(Roof* plane, int32_t roofNo);
    int32_t findDormPlane(const Roof* plane) const;
    int32_t findDormPlaneE(const Roof* plane) const;
    // The plane leaves its slot of either array; a plane of neither is left
    // alone. Always true.
    bool removeDormPlane(Roof* plane);
    // A wall or plane that points back to this dormer says so as it goes,
    // so that the dormer never clears a pointer in a part already gone.
    void forgetPart(const lobject* part);
    // The walls and planes pointing back to this dormer (each cleared when
    // the dormer goes first).
    size_t linkedPartCount() const { return mLinkedWalls.size() + mLinkedPlanes.size(); }
    Roof* getDormPlane(size_t i) const { return i < kPlaneCount ? getPlane(i) : nullptr; }
    Roof* getDormPlaneE(size_t i) const { return i < kPlaneCount ? getPlane(kPlaneCount + i) : nullptr; }
    // Whether the dormer has been built: a wall, or for an eyebrow its
    // footprint and its first plane.
    bool hasDormerParts() const;
    // The dormer's parts, in this order: the openings of its front
    // (collectFrontOpenings: the kept ones, else those of the front wall
    // between its sides, for a wall dormer the house wall's there), then
    // its walls by slot and its roof planes (dormPlane, then dormPlaneE).
    void collectParts(std::vector<lobject*>& parts) const;
    // Its parts with the openings of its walls, the soffits of its roof
    // planes and its kept lines: all built again where the dormer lands, so
    // a drag of the dormer never snaps onto them.
    void collectBuiltParts(std::vector<const lobject*>& parts) const override;
    // The floor plan the dormer stands on; null when it is on none.
    plan* getFloorPlan() const;
    // The wall the dormer's front stands in: its own front wall, else the
    // building wall both its side walls end on (a wall dormer), looked for
    // again at the last placement when the current one finds none; an
    // eyebrow without a front wall takes the wall nearest its front side.
    // With positions, the two places along that wall where the dormer
    // meets it (sorted, except for an eyebrow). Null when there is none.
    Wall* findHostWall(std::array<double, 2>* positions, bool useLastPlacement) const;
    // --- Settings as the builder reads them (DormerSettings.cpp) ----------------------
    // The wall type of the dormer walls: its own when above 0, else the
    // plan's default for dormer walls, which is none (0).
    int16_t getDormerWallType() const;
    // That type's thickness; the program's default wall thickness without
    // a type.
    double getDormerWallThickness() const;
    // The roof pitch in degrees; a pitch below -99 stands for the plan's
    // default (rise 0.5 per run without roof settings).
    double getDormerPitch() const;
    // The shed pitch for a shed dormer, else getDormerPitch.
    double getDormerMainPitch() const;
    // The roof height for the room under the dormer: the height of the
    // underside of the rafters half-way along the first roof plane's level
    // line moved sideways by the offset; of a roof with an upper plane, the
    // higher of the two when the lower pitch is not the steeper, else the
    // lower. 0 after the check when the dormer has no roof plane.
    double getDormerRidgeHeight(double offset) const;
    // The surface materials of the planes and walls into the dormer, and
    // back onto the planes and walls that exist; a missing part leaves its
    // entries.
    void captureDormerMaterials();
    void applyDormerMaterials() const;
    // Whether the point lies beyond the wall's outer face on the side the
    // vector points to.
    static bool isBeyondWallFace(const Location2& point, const Wall& wall, const Vector2& vector);
    // Whether another dormer of the same container stands beside this one:
    // running the same way, their axes overlapping or less than 2 in
    // apart, and less than 6 in between their sides. A dormer in no
    // container counts as near.
    bool isNearOtherDormer() const;

    // --- Openings of the front wall kept across a rebuild (DormerOpenings.cpp) ---
    // mRoofFlags2 bit: a kept opening keeps its width, so the front is not
    // balanced.
    static constexpr uint8_t kKeptOpeningKeepsWidth = 0x04;
    // The openings of the front: copies of the kept ones while there are
    // any, else the openings of the front wall strictly inside the stretch
    // the dormer meets it over (for a wall dormer only those whose room
    // reaches above the host roof at the dormer); none without a front wall
    // or a footprint in a host roof plane.
    std::vector<opening*> collectFrontOpenings() const;
    // The front openings go from the wall into the target's kept list, each
    // placed by its offset from the middle of the stretch; with a source
    // dormer the target keeps clones of the source's, which stay. False
    // without a front wall or a footprint.
    static bool takeFrontOpenings(dormerBox& target, const dormerBox* source);
    // The kept openings go into the front wall at their offsets from the
    // middle of the stretch; the outer ones widen to the stretch when its
    // two end gaps are alike, or when one is negative, and one that ends up
    // narrower than 6 in is deleted. The list is empty afterwards.
    void fitOpenings();
    // Kept openings taken from a house wall (the front of a wall dormer) go
    // back into that wall where they stood, when a build ends without the
    // front to fit them to; the list is empty afterwards. Openings with no
    // house wall to go back to (a free-standing dormer's, or read from a
    // file) stay kept.
    void returnKeptOpenings();

    // --- The footprint in the host roof (DormerFootprint.cpp) ---------------------
    // The roof plane the dormer's own roof meets the host roof with: the
    // shed plane, the upper plane of the two-pitch types, else the first.
    Roof* getPlaneMeetingHost() const;
    // A plane in the host roof plane (contained in it) that marks where the
    // dormer stands, between its side walls' inner lines (inset from the
    // box sides) from the front, less the wall thickness (the inset without
    // a wall), up to where the dormer roof meets the host: for a shed the
    // line through hitPoint across the dormer, else the valleys down from
    // hitPoint, where the ridge meets the host. A box shorter than that
    // thickness is lengthened to it first. Linked as the footprint. Null,
    // after the check, without the plane that meets the host.
    Roof* makeDormerFootprint(Roof& hostPlane, const Wall* wall, double inset, const Location2& hitPoint);
    // Brings the footprint's front out to the host wall's outer face: the
    // front edge (the first running along the box's right normal) moves
    // back by the host wall's thickness and widens by the inset at both
    // ends, and the footprint steps round the wall's ends over that depth.
    // Nothing for an eyebrow, or without a footprint or a host wall.
    void fitFootprintToWall(double inset);
    // Of the outline's edges running down the host roof (against its
    // baseline's direction; with the sign turned for a contained outline),
    // the one whose end lies farthest from the host's baseline; -1 for
    // none, or without a footprint in a host plane.
    int32_t findEdgeFacingHost(const polyLine& outline) const;

    // --- The dormer's roof planes (DormerRoofPlanes.cpp) --------------------------
    // The planes of one part of the dormer roof, in the slots the dormer
    // keeps them in (slot 0 is the footprint's): the main plane, the end
    // plane (a hip end, or the shed plane), and the main plane's mirror
    // image across the dormer's axis.
    static constexpr size_t kMainPlane = 1;
    static constexpr size_t kEndPlane = 2;
    static constexpr size_t kOutlinePlane = 3;
    struct PlaneRecord {
        std::array<Roof*, kPlaneCount> planes{};
    };
    // Gives a new dormer roof plane the dormer's settings: the document's
    // roof plane style, the floor, the option bits of the dormer roof.
    void applyDormerRoofSettings(Roof& plane) const;
    // The plane over one eave edge E (the wall line the roof rises from):
    // its outline from the eave line beyond the walls (E moved out by the
    // eave offset) up to the ridge, the hip or the break by the type, its
    // baseline E, pitch and the base height that puts its underside on the
    // wall top at the wall's outer face (layerInset in from E). Made in the
    // picture of the dormer's plan; null (after the check) for an edge the
    // type has no plane for.
    Roof* makeDormerRoofPlane(const pvector& eave, double eaveOffset, double layerInset, double wallTop,
                              double breakDistance);
    // Runs the edge into the host roof's surface: its end up the dormer
    // (its far end when it runs the dormer's way, else its start) moves to
    // where the edge, lifted onto the plane, meets the host. True when it
    // does not meet it.
    bool trimPlaneEdgeToHost(Roof& plane, int32_t edgeIndex, const Roof& hostPlane) const;
    // Runs every edge of the plane along the dormer into the host roof
    // (for a shed plane, whose level line runs across the dormer). When
    // one does not meet it, the message that the dormer cannot be fitted
    // (for a shed: whether its pitch is too steep for the host) and true.
    bool finishDormerPlane(Roof& plane, const Roof& hostPlane) const;
    // Whether the dormer stands wholly on the host plane: the roof found
    // under each corner of the box (for an eyebrow, half-way back at its
    // rear corners) is the host. The first corner where it is not gives
    // the warning and false.
    bool checkCornersOnHost(const Roof& hostPlane) const;
    // The mirror image of the plane across the dormer's axis, in the same
    // picture; null when the dormer is in none.
    Roof* makePlaneOutline(const Roof& plane);
    // The dormer roof over the host plane: the main plane (with its upper
    // plane for the two-pitch types) over the right side wall, the end
    // plane of the hip types, or the shed plane. A two-pitch roof whose
    // break lies within an inch of the ridge falls back to one pitch (a
    // Gambrel or Curved Eave to Gable, a Mansard or Hip Curved Eave to Hip)
    // and keeps that type. The planes run into the host; true when one
    // does not meet it (the message is out).
    bool makeDormerRoofPlanes(const Roof& hostPlane, PlaneRecord& planes, PlaneRecord& upperPlanes);

    // --- The dormer's walls (DormerWalls.cpp) --------------------------------------
    // The message a wall in the dormer's way, or walls that do not join, give.
    static constexpr int32_t kWallInTheWay = 272003203;
    // Makes the dormer's walls inside its box: the two side walls, the
    // invisible back wall and, without a host wall (the building wall the
    // front stands in), a front wall; an eyebrow gets its front wall only.
    // A wall found at the box's outline other than the host wall where the
    // front meets it, or walls that do not join, give kWallInTheWay and no
    // walls. 0 when built.
    int32_t buildWalls(Wall* hostWall);

    // --- The builder (DormerBuilder.cpp) ---------------------------------------------
    // Builds the dormer's parts again at the point of the floor: the roof
    // plane under the point is the host; the dormer runs up it as deep as
    // its walls' height takes, its front on the outer face of the wall it
    // stands at; its roof, footprint and walls are made and its kept
    // windows and materials put back. Whatever stops it is said (a message)
    // and leaves the dormer with its settings and without parts. Answers 0
    // when built, else the message code; -1 when nothing was tried (no
    // document, or a build already running).
    int32_t buildDormer(plan& floor, const Location2& point);

    // Every wall and roof plane of the dormer leaves it and its plan, after
    // their materials and the front's openings were kept and the room
    // behind the dormer (when it has side walls) was noted.
    void removeParts();
    // The dormer goes with its walls and roof planes; the host roof plane
    // closes where it stood.
    void deleteFromPlan() override;

    const std::vector<std::unique_ptr<opening>>& getHostOpenings() const { return mHostOpenings; }
    void addHostOpening(std::unique_ptr<opening> element);
    const std::vector<std::unique_ptr<polyLineS>>& getOwnedLines() const { return mOwnedLines; }
    void addOwnedLine(std::unique_ptr<polyLineS> line);
    lobject* getKeptCornerBoard(size_t i) const;
    void setKeptCornerBoard(size_t i, std::unique_ptr<lobject> board);

    int32_t getLegacyWallIndex(size_t i) const { return mLegacyWallIndex[i]; }
    int32_t getLegacyPlaneIndex(size_t i) const { return mLegacyPlaneIndex[i]; }
    int16_t getLegacyPlaneFloor(size_t i) const { return mLegacyPlaneFloor[i]; }

    // Material numbers of the planes (dormPlane then dormPlaneE, five each)
    // and of the walls (four each); kNoMaterial is unset. Not stored.
    int16_t getPlaneMaterial(size_t plane, size_t part) const { return mPlaneMaterials[plane][part]; }
    int16_t getWallMaterial(size_t wall, size_t part) const { return mWallMaterials[wall][part]; }

    // --- Persistence ------------------------------------------------------------------
    // The box part, then the settings, the references and the kept openings.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The dormer's own fields after the box part, in the layout of the
    // stream's version (written: the newest).
    void readOwnFields(baseIOStream& stream);
    void writeOwnFields(baseIOStream& stream);
    // Once the document is read: old files name the walls and planes by
    // their index in the plan's object list, which becomes a reference; the
    // walls and planes get this dormer as their parent.
    void resolveReferences(Document& document, plan& floorPlan, int32_t version);
    // --- Roof sections under the dormer (RoofDormerSections.cpp) ---
    // The box sides in wall-slot order: right side, front, left side, back
    // (the right and left sides from the front to the back).
    std::array<pvector, 4> getSideLines() const;
    // False when the roof section is the dormer's own footprint (its four
    // edges lie along the four dormer walls), so the main roof builds none
    // there. True otherwise, after a notch that the section makes round the
    // dormer's three walls was closed: the section's edge then runs straight
    // past the dormer, whose own roof sits on the main one. A further loop
    // of a section runs the other way round.
    bool trimSection(roofSec& section);
    // Readies itself for the roof rebuild on the floor.
    void prepareForRoofRebuild(int16_t floor) { mRoofFloor = floor; }
    int16_t getRoofFloor() const { return mRoofFloor; }

    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;

    // --- Operations of the plan object (dormerBox.cpp) --------------------------------
    // The box moves, and its roof planes and kept lines with it by the same
    // displacement.
    void move(const Location3& offset) override;
    // The box's plan bounds; in height, from its lowest roof plane (0
    // without one) up to the top of its walls.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Records the placement as it stands, against which the builder tells
    // whether the dormer moved.
    void invalidate() override;
    // The box's update; a dormer in a document makes its rooms and fascia
    // due again, which brings the roof rebuild back.
    int32_t update(int32_t flags) override;
    using BoxInterface::update;
    // A drag or resize works on a preview of the dormer's roof outlines
    // (dormTempDraw); the dormer is built again when the edit ends.
    EditObjectCopy makeEditCopy() const override;
    // A move made by an edit (a drag that ends): the move, then the dormer
    // is built again where it now stands.
    void moveIn(drawingContext& context, const Location3& offset) override;
    // A side moved by an edit (a resize that ends): the box takes the new
    // width and the dormer is built again at it. The depth follows from the
    // wall height and the host's slope, so an edit's drag of the front or
    // the back (box edges 1 and 3) changes nothing and answers 0. Without
    // an edit only the box changes.
    int32_t offsetEdge(int32_t edge, double offset, edit* context = nullptr) override;
    // Whether the box edge (negative ones counted from the end) is the
    // back (1) or the front (3).
    static bool isDepthEdge(int32_t edge);

private:
    // Every plane and wall material unset.
    void clearMaterials();
    std::vector<SmartID*> references();
    // The further loops of the copied dormer's planes become clones in this
    // dormer's own lines, or, when it has no such planes, its own lines.
    void keepPlaneLoops(const dormerBox& source);

    double mWallHeight;
    int32_t mWallType = 0;
    int32_t mRoofType = kGable;
    double mOverhang;
    double mPitch = 45.0;
    double mShedPitch = 14.036243467926479;
    double mUpperPitch = 14.036243467926479;
    double mBreakDistance;
    uint8_t mRoofFlags = 0;
    uint8_t mRoofFlags2 = 0;
    int32_t mStructureDepth;
    int32_t mRafterDepth;
    int32_t mJoistDepth;
    int32_t mWindowTrim;
    uint8_t mReturnUse = 0;
    int32_t mReturnLength;
    int32_t mReturnEaveExtension = 0;
    int32_t mReturnType = 0;
    uint8_t mReturnSoffitOption = 0;
    SmartIDPtr<Wall> mSourceWall;
    std::array<SmartIDPtr<Wall>, kWallCount> mDormWall;
    std::array<SmartIDPtr<Roof>, kPlaneCount> mDormPlane;
    std::array<SmartIDPtr<Roof>, kPlaneCount> mDormPlaneE;
    // Every part whose back pointer names this dormer; a copy links none.
    std::vector<Wall*> mLinkedWalls;
    std::vector<Roof*> mLinkedPlanes;
    void linkWall(Wall* wall);
    void linkPlane(Roof* plane);
    std::vector<std::unique_ptr<opening>> mHostOpenings;
    // The house wall the kept openings were taken from and the middle of
    // the stretch their offsets are from; not written (a rebuild takes and
    // puts back within one run).
    SmartIDPtr<Wall> mKeptFromWall;
    double mKeptFromMiddle = 0.0;
    // The build's steps; buildDormer puts the kept openings back after it.
    int32_t buildDormerSteps(plan& floor, const Location2& point);
    std::vector<std::unique_ptr<polyLineS>> mOwnedLines;
    double mHostSpan = 0.0;
    std::array<int32_t, 2> mWindowRange = {0, 0};
    std::array<std::unique_ptr<lobject>, 2> mKeptCornerBoards;
    uint8_t mRoomBehind = 0;
    double mRoomCeiling = 0.0;
    Placement mLastPlacement;
    std::array<int32_t, kWallCount> mLegacyWallIndex = {};
    std::array<int32_t, 2 * kPlaneCount> mLegacyPlaneIndex = {};
    std::array<int16_t, 2 * kPlaneCount> mLegacyPlaneFloor = {};
    std::array<std::array<int16_t, 5>, 2 * kPlaneCount> mPlaneMaterials;
    std::array<std::array<int16_t, 4>, kWallCount> mWallMaterials;
    int16_t mRoofFloor = -1;
};
