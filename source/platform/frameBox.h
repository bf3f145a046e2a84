#pragma once
// Framing members (every joist, rafter, beam, post, rim, plank, sill plate,
// truss and piece of wall framing) and blocking rows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/BoxInterface.h"
#include "model/SmartID.h"

class CrossBox;
class Line;
class TopoDS_Shape;
class cirArc;
class Roof;
class platForm;
class moldingObject;
class picture;
class polyLineS2;
class trussInfo;

// A framing member: a box seen from above (its centre line from end 0 to
// end 1 and its width across) with the height of its top at each end and its
// depth below that top. Its kind flags say what it is, its member type what
// it is made of.
class plan3D;
class Wall;

class frameBox : public BoxInterface {
public:
    // The kind flags, in the order they are stored.
    enum class Kind : uint8_t {
        isRafter,
        keepOnRebuild,
        isRidge,
        fromJoistRun,
        isTrimmer,
        isHeaderHighSide,
        isHeaderLowSide,
        isHeader,
        isLookout,
        isFascia,
        hasDoubleEndCut,
        roofFlag12,
        roofFlag13,
        followsRoofPlane,
        roofEndFlag0,
        roofEndFlag1,
        viewType2Only,
        isBlocking,
        staggeredRight,
        staggeredLeft,
        crossBridging,
        isBeam,
        isPost,
        noRoofFit,
        isDeck,
        isCeiling,
        isFloor,
        isTruss,
        isRimJoist,
        isSillPlate,
        isPlank,
        floorFlag32,
        alongGuideLine,
        isWallFraming,
        wallDrawSide,
        atWallSide0,
        atWallSide1,
        wallFlag38,
        wallFlag39,
        wallFlag40,
        wallFlag41,
        wallFlag42,
        wallFlag43,
        wallFlag44,
        wallFlag45,
        wallFlag46,
        centredInWall,
        wallFlag48,
        ceilingFlag49,
        ceilingFlag50,
        ceilingFlag51,
        ceilingFlag52,
        ceilingFlag53,
        ceilingFlag54,
        ceilingFlag55,
        endFlag56,
        endFlag57,
    };
    static constexpr size_t kKindCount = 57;
    // The bit of the 32-bit kind word of older files that each flag takes.
    static const std::array<uint8_t, kKindCount> kOldKindBits;

    // Member types (getMemberTypeName).
    static constexpr int16_t kLumber = 0;
    static constexpr int16_t kSolidConcrete = 7;
    static constexpr int16_t kCChannel = 8;
    static constexpr int16_t kUChannel = 9;
    // The picture flag under which new framing members are filled (beside
    // BoxInterface::kPictureFramingAxes, framing drawn as centre lines).
    static constexpr uint16_t kPictureFramingFilled = 0x40;
    // The material number that stands for the plan's default.
    static constexpr int16_t kDefaultMaterial = -32768;

    // The reinforcement of a concrete member: the long bars (size number,
    // count, the length added at each end) and the ties (size number,
    // count, the hook added twice).
    struct ConcreteInfo {
        ConcreteInfo();
        virtual ~ConcreteInfo() = default;
        ConcreteInfo(const ConcreteInfo&) = default;
        ConcreteInfo& operator=(const ConcreteInfo&) = default;
        virtual void read(baseIOStream& stream);
        virtual void write(baseIOStream& stream) const;
        bool operator==(const ConcreteInfo& other) const;

        int16_t mainBarSize = 5;
        int16_t mainBarCount = 4;
        double mainBarExtension = 20.0;
        int16_t tieBarSize = 3;
        int16_t tieCount = 8;
        double tieHookLength = 5.0;
    };
    // The length of one long bar and of one tie of a concrete member: a
    // post's bars run its depth and its ties go round its width and plan
    // length; a beam's bars run its length and its ties go round its width
    // and depth. A tie is never shorter than 0.
    double getMainBarLength() const;
    double getTieLength() const;

    frameBox();
    frameBox(const frameBox& other);
    frameBox& operator=(const frameBox& other);
    ~frameBox() override;

    VISITABLE_AS(frameBox, BoxInterface)

    int16_t which() const override { return 68; }
    int16_t getRecordType() const override { return 68; }
    lobject* clone() const override { return new frameBox(*this); }
    // The name of the member's kind; the generic name is "Framing Object".
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override { return 6068; }
    void getTypeLayerId(LayerID& id) const override;
    LayerID getLabelLayer() const override;
    void addMaterialListItems(std::vector<std::string>& items) const override;
    // Same kind when the depths are equal.
    bool isLikeMember(const frameBox& other) const;

    // --- Kind flags -------------------------------------------------------------
    bool getKind(Kind kind) const { return mKinds[static_cast<size_t>(kind)] != 0; }
    void setKind(Kind kind, bool on) { mKinds[static_cast<size_t>(kind)] = on ? 1 : 0; }
    const std::array<uint8_t, kKindCount>& getKinds() const { return mKinds; }
    // Every flag from its bit of an old 32-bit kind word.
    void setKindsFromOldWord(uint32_t word);
    // A truss that is neither a floor nor a ceiling member.
    bool isRoofTruss() const
    {
        return getKind(Kind::isTruss) && !getKind(Kind::isFloor) && !getKind(Kind::isCeiling);
    }
    bool isWallFraming() const { return getKind(Kind::isWallFraming); }
    bool isTruss() const { return getKind(Kind::isTruss); }
    bool isBeam() const { return getKind(Kind::isBeam); }
    bool isPost() const { return getKind(Kind::isPost); }
    // A floor member laid as a deck plank.
    bool isDeckPlank() const { return getKind(Kind::isFloor) && getKind(Kind::isPlank); }
    // A wall framing member flush with one face of its wall's core.
    bool isOnWallFace() const
    {
        return getKind(Kind::isWallFraming) && (getKind(Kind::atWallSide0) || getKind(Kind::atWallSide1));
    }
    // Steel-I, Steel-Box and concrete members have sections of their own.
    bool hasPlainSection() const { return mMemberType != 5 && mMemberType != 6 && mMemberType != 7; }

    // --- Wall framing roles -----------------------------------------------------------
    // What wall framing made the member for, one byte a role (the indexes of
    // FramingRole in source/wall/WallFraming.h). The roles are the twelve
    // wall framing kind flags from wallDrawSide on, so that a saved member
    // keeps them: a member of a mirrored elevation is drawn from its other
    // side, and one on its wall's first or second face stands flush with
    // that face of the core, as deep as its depth (atWallSide0, atWallSide1).
    static constexpr size_t kWallRoleCount = 12;
    static constexpr size_t kFirstWallRoleKind = static_cast<size_t>(Kind::wallDrawSide);
    static_assert(kFirstWallRoleKind + kWallRoleCount <= static_cast<size_t>(Kind::centredInWall));
    using WallRoles = std::array<uint8_t, kWallRoleCount>;
    WallRoles getWallRoles() const
    {
        WallRoles roles{};
        for (size_t i = 0; i < kWallRoleCount; ++i) {
            roles[i] = mKinds[kFirstWallRoleKind + i];
        }
        return roles;
    }
    void setWallRoles(const WallRoles& roles)
    {
        for (size_t i = 0; i < kWallRoleCount; ++i) {
            mKinds[kFirstWallRoleKind + i] = roles[i] != 0 ? 1 : 0;
        }
    }
    bool hasWallRole(size_t index) const { return index < kWallRoleCount && mKinds[kFirstWallRoleKind + index] != 0; }
    void setWallRole(size_t index, bool on)
    {
        if (index < kWallRoleCount) {
            mKinds[kFirstWallRoleKind + index] = on ? 1 : 0;
        }
    }
    // A finished member is left alone by later framing steps; a raised
    // header was grown up to a sill above it and waits for the studs to be
    // stretched to it (neither is stored).
    bool isFinished() const { return mFinished; }
    void setFinished(bool on) { mFinished = on; }
    bool isRaisedHeader() const { return mRaisedHeader; }
    void setRaisedHeader(bool on) { mRaisedHeader = on; }
    // A steel channel against a wall face turned a quarter round, so that
    // its flanges lie along the face; its centre then stands the face offset
    // off the wall's core line, across the wall (negative towards the first
    // face).
    bool isTurnedSteel() const { return mTurnedSteel; }
    void setTurnedSteel(bool on) { mTurnedSteel = on; }
    double getFaceOffset() const { return mFaceOffset; }
    void setFaceOffset(double offset) { mFaceOffset = offset; }

    // --- Numbers and links ----------------------------------------------------------
    int32_t getMemberNumber() const { return mMemberNumber; }
    void setMemberNumber(int32_t number) { mMemberNumber = number; }
    int32_t getMemberSubNumber() const { return mMemberSubNumber; }
    void setMemberSubNumber(int32_t number) { mMemberSubNumber = number; }
    const SmartIDPtr<Roof>& getRoofPlaneRef() const { return mRoofPlaneRef; }
    void setRoofPlane(Roof* plane);
    // The index of the platform the member carries among the platforms of
    // its floor, as the framing that made it set it; -1 for none. Not
    // stored.
    int16_t getPlatformIndex() const { return mPlatformIndex; }
    void setPlatformIndex(int16_t index) { mPlatformIndex = index; }
    // The number of the truss detail a truss is built to (not stored).
    int16_t getTrussSpecNumber() const { return mTrussSpecNumber; }
    void setTrussSpecNumber(int16_t number) { mTrussSpecNumber = number; }
    // The truss data a truss carries as its utility record; a member whose
    // record is of another kind (or that has none) reports internal error
    // 314008119 and has none.
    trussInfo* getTrussInfo() const;
    static constexpr long long kNotATrussMessage = 314008119;

    // --- Section and heights ----------------------------------------------------------
    double getDepth() const { return mDepth; }
    void setDepth(double depth) { mDepth = depth; }
    // The default depth of a new member in the current unit system.
    static double defaultDepth();
    // The height of the member's top at an end (a truss: its bottom at end
    // 0 and its top at end 1).
    double getEndHeight(int16_t end) const;
    void setEndHeights(double start, double end)
    {
        mEndHeight[0] = start;
        mEndHeight[1] = end;
    }
    int16_t getEndCutAngle(int16_t end) const;
    void setEndCutAngle(int16_t end, int16_t minutes);
    // The cut angles of one end from a line the end is cut along: the angle
    // from the member's right normal to the line, folded into -90..90
    // degrees, in minutes; mode 0 sets the end cut, mode 1 the second cut,
    // mode 5 both.
    void setEndCutToSegment(int16_t end, int16_t mode, const pvector& line);
    int16_t getSecondCutAngle(int16_t end) const;
    void setSecondCutAngle(int16_t end, int16_t minutes);
    double getEndCutOffset(int16_t end) const;
    void setEndCutOffset(int16_t end, double offset);
    int16_t getEndBevel(int16_t end) const;
    void setEndBevel(int16_t end, int16_t bevel);
    int16_t getWallEndShift(int16_t end) const;
    void setWallEndShift(int16_t end, int16_t steps);
    int16_t getGroupShiftX() const { return mGroupShiftX; }
    int16_t getGroupShiftY() const { return mGroupShiftY; }
    void setGroupShift(int16_t x, int16_t y)
    {
        mGroupShiftX = x;
        mGroupShiftY = y;
    }
    double getRotation() const { return mRotation; }
    void setRotation(double radians) { mRotation = radians; }
    int16_t getSkewAngle() const { return mSkewAngle; }
    void setSkewAngle(int16_t minutes) { mSkewAngle = minutes; }
    int16_t getMemberType() const { return mMemberType; }
    void setMemberType(int16_t type) { mMemberType = type; }
    // The stored material number; kDefaultMaterial takes the plan's.
    int16_t getStoredMaterialNumber() const { return mMaterialNumber; }
    void setStoredMaterialNumber(int16_t number) { mMaterialNumber = number; }
    uint8_t getBoxBits() const { return mBoxBits; }
    void setBoxBits(uint8_t bits) { mBoxBits = bits & 0x03; }
    const ConcreteInfo& getConcrete() const { return mConcrete; }
    void setConcrete(const ConcreteInfo& concrete) { mConcrete = concrete; }

    // The width, depth and length in whole length steps; a member whose ends
    // lie more than half a unit apart in height is measured along its slope,
    // lengthened by the depth's share of the slope. Answers the length.
    int16_t getLumberSize(int16_t& width, int16_t& depth, int16_t& length) const;
    double getBoxLength() const { return getLength(); }

    // --- Owned parts -------------------------------------------------------------------
    CrossBox* getCrossSection() const { return mCrossSection.get(); }
    // Takes the cross box and links it to this member.
    void setCrossSection(std::unique_ptr<CrossBox> cross);
    polyLineS2* getCustomOutline() const { return mCustomOutline.get(); }
    polyLineS2* getSecondOutline() const { return mSecondOutline.get(); }
    void setCustomOutline(const polyLineS2& outline);
    void clearCustomOutline();
    void setSecondOutline(const polyLineS2& outline);
    void clearSecondOutline();
    bool hasMolding() const { return mMolding != nullptr; }

    // --- Line queries -----------------------------------------------------------------
    // Minus the distance of the projection from the nearer end while it lies
    // on the member, the distance beyond that end otherwise; nearEnd names
    // that end.
    double signedEndDistance(const Location2& point, int16_t& nearEnd) const
    {
        return mAxis.offsetBeyondNearestEnd(point, nearEnd);
    }

    // --- 3D frame ----------------------------------------------------------------------
    // The solid's frame: origin + u X + v Y + w Z for u, v, w in [0, 1]; X
    // across (the right normal, the width long), Y along the member (with
    // its rise), Z up through the depth.
    void getAxes(OrientedBox3& frame) const override;
    // The plan bounds: the box reaching past each end by its cut, twice as
    // wide for staggered blocking, from the bottom to the top of the
    // member, with a truss's label box unless the bounds are of kind 2.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The eight corners of the 3D frame, its centre with them when asked;
    // wall framing as any object, its frame being its wall's to lay out.
    void get3DBoundsIn(TovelView& view, Object3DBounds& result, bool withCentre) const override;
    // A block of cross bridging: two diagonal strips, one each side of the
    // centre line, falling from the top at end 0 to the bottom at end 1 on
    // the left and rising the other way on the right. The faces belong to
    // the owner (the blocking row). Answers the number of faces.
    int32_t buildCrossBridging(plan3D& model, frameBox& owner) const;

    // --- 3D faces (frameBoxFaces.cpp) --------------------------------------------------
    // The member's faces in a 3D view: its top outline swept down by each
    // end's depth vector, as one prism or, for I-joists and steel I members,
    // as two flanges and a web (a post: a flange at each end of its box line,
    // the web between them). Nothing for a member shorter than a tenth
    // of an inch or without depth, for a member drawn in a CAD plan, and (for
    // now) for trusses; wall framing follows its wall's faces
    // (buildWallMemberFaces). Answers the number of faces.
    // The faces belong to faceOwner (a blocking row building its blocks)
    // when one is given, else to the member.
    // The faces of every member but a steel one (I, box or concrete) go
    // through the edge pass (markOutlineEdges): only where the member's
    // surface ends or folds are their edges drawn. A steel member's faces
    // keep the edges their builder drew.
    void build3DFaces(plan3D& model) override;
    int32_t buildFaces(plan3D& model, frameBox* faceOwner = nullptr);
    // Steel I, box and concrete members.
    bool isSteelMember() const;
    // The solid of a C- or U-channel member, kept from its last 3D build
    // (FrameProfile::buildSolid); null before a build, after a build the
    // kernel refused, and after every update.
    const TopoDS_Shape* getCachedSolid() const { return mCachedSolid.get(); }
    // The box update; the kept solid no longer fits and goes.
    void update() override;
    int32_t update(int32_t flags) override;
    // The category its faces are filed under: 98 wall framing, 112 truss,
    // 109 deck and 95 other floor framing, 96 ceiling, 97 roof framing, 94
    // any other member.
    int32_t getFaceCategory() const;
    // The angular step its solids are meshed with: a curved wall's arc step
    // for a member of that wall's framing detail, else 7.5 degrees.
    double getMeshAngle() const;
    // The wall whose framing detail holds the member; null for a member of
    // any other picture.
    Wall* getOwnerWall() const;

    // --- Place in the wall and plan symbol (source/platform/frameBoxWallPlacement.cpp)
    // A member's outline in its detail, and one for each face.
    static constexpr size_t kMaxOutlineCorners = 6;
    using OutlineCorners = std::array<Location2, kMaxOutlineCorners>;
    using OutlineCornerPair = std::array<OutlineCorners, 2>;
    // Where a wall framing member lies across its wall: the offsets of its
    // side-0 and side-1 faces from the wall line, the wall, and the detail
    // axis it was laid out on (detail x = origin + sign x distance along the
    // wall); negative is set for a sign below zero.
    struct WallPlacement {
        double face0 = 0.0;
        double face1 = 0.0;
        Wall* wall = nullptr;
        double origin = 0.0;
        double sign = 1.0;
        bool negative = false;
    };
    // What places the members of one wall's framing: the wall's length,
    // the faces of its core, the detail axis, and the lines its members'
    // faces lie on, each made once for the members placed while the wall
    // stays as it is.
    class WallFaceLines {
    public:
        explicit WallFaceLines(Wall& wall);
        ~WallFaceLines();
        WallFaceLines(const WallFaceLines&) = delete;
        WallFaceLines& operator=(const WallFaceLines&) = delete;
        Wall& getWall() const { return mWall; }
        // The wall line moved that far toward side 1, as a copy of the wall
        // line made for it would be; the ids such a copy takes are handed
        // out each time (see passOverCopyIds).
        const Line& lineAt(double offset);
        // The height the plan cuts the wall at (cutAbove over its bottom,
        // at most 9 in under its top) where that is the same all along it:
        // every bottom and top height piece level and at one height. NaN
        // where it differs along the wall; worked out at the first call.
        double levelPlanCut(double cutAbove);
        // The face lines of another wall (a small wall of a bay or bow
        // window standing in this one), made once and kept with these.
        WallFaceLines& facesOf(Wall& wall) const;

    private:
        friend class frameBox;
        mutable std::vector<std::unique_ptr<WallFaceLines>> mOtherWalls;
        Wall& mWall;
        bool mLevelCutKnown = false;
        double mLevelCutAbove = 0.0;
        double mLevelCut = 0.0;
        double mLength = 0.0;
        double mCore0 = 0.0;
        double mCore1 = 0.0;
        double mOrigin = 0.0;
        double mSign = 1.0;
        // The ids a copy of the wall line takes; -1 when not known, and the
        // lines are then made for every use.
        int32_t mLineCopyIds = -1;
        std::vector<std::pair<double, std::unique_ptr<Line>>> mLines;
        std::vector<std::unique_ptr<Line>> mMadeForOneUse;
    };
    // 1 with the record filled; 0 without an owner wall. A member tied to a
    // bay or bow window (its member number the window's place among the
    // wall's bay and bow windows, from 1, its sub-number the small wall's)
    // is placed on that small wall; 0 when the wall has no such window or
    // the window no such wall.
    int getWallPlacement(WallPlacement& record) const;
    int getWallPlacement(const WallFaceLines& faces, WallPlacement& record) const;
    // The member's outline corners on its side-0 and side-1 faces in 3D (at
    // most six a face: more is a failed check and the first six are kept),
    // a rotated member's first four turned about its long axis; the corner
    // count, -1 without a placement. The faces are those of the owner wall.
    static constexpr size_t kMaxWallCorners = 6;
    int getWallCorners(WallFaceLines& faces, std::array<Location3, kMaxWallCorners>& corners0,
                       std::array<Location3, kMaxWallCorners>& corners1, WallPlacement& record) const;
    // The member's outlines on its two faces in the detail and the wall
    // lines they are placed on, as getWallCorners finds them (ids handed
    // out as it does); the corner count, -1 without a placement.
    int getFaceOutlines(WallFaceLines& faces, OutlineCornerPair& outlines, const Line* (&lines)[2],
                        WallPlacement& record) const;
    // Corner i of a face's outline placed on its wall line.
    static Location3 placedCorner(const WallFaceLines& faces, const WallPlacement& record,
                                  const OutlineCorners& outline, const Line& line, size_t i);
    // Where a detail x lies along a face's wall line.
    static double placedAlong(const WallFaceLines& faces, const WallPlacement& record, const Line& line, double x);
    // Placing a member in its wall hands out the ids that a copy of the
    // member takes and gives back (its own and its roof plane reference's),
    // and placing it on two lines of its wall those of two copies of the wall
    // line: the ids handed out after it (its cross box's, the next members')
    // are the ones saved plans hold. A member whose copy would take other
    // ids too (its parts copied with ids of their own), or while its table
    // records a copy, is copied.
    void passOverCopyIds() const;
    // Whether the member's height range holds the plan's cut at the point:
    // cutAbove over the wall's bottom there, at most 9 in under its top.
    bool isCutByPlan(const Wall& wall, const Location2& point, double cutAbove) const;
    // The height the plan cuts the wall at at the point.
    static double planCutHeight(const Wall& wall, const Location2& point, double cutAbove);
    // Whether the member's height range holds the height.
    bool holdsHeight(double height) const;
    // The member's cross box in plan, made again: none for members that are
    // not upright wall framing cut by the plan; steel channels get their
    // section as the box's outline.
    void updatePlanSymbol();
    // The same with the faces of the owner wall found before; null when the
    // member has no owner wall. A wall framing member's kept solid goes
    // too: it stood where the wall was.
    void updatePlanSymbol(WallFaceLines* faces);
    void makeProfileSymbol();
    // A wall framing member's faces: the box between its corners on the
    // two faces of its wall, four sides and two caps facing out; a member
    // running along a curved wall follows its arc
    // (buildCurvedWallMemberFaces). Steel channels are their section's
    // solid laid between their corners (buildProfileFaces), straight on a
    // curved wall too. Nothing without a placement. Answers the number of
    // faces.
    int32_t buildWallMemberFaces(plan3D& model, frameBox* faceOwner);
    // A member running along a curved wall (a plate, a header): each edge
    // of its outline that runs along the wall, on each of the two faces,
    // follows that face's arc in curvedWallSegmentCount straight pieces from
    // the corner where it starts to the corner where it ends, its height
    // running evenly between them, so that the member's ends stand where its
    // corners in the wall put them (cut at an angle, or shifted on one face
    // only). The pieces' sides are two triangles each; an end is one face
    // where its corners lie in one plane, else two triangles. Answers the
    // number of faces.
    int32_t buildCurvedWallMemberFaces(plan3D& model, frameBox& owner, const WallFaceLines& faces,
                                       const OutlineCornerPair& outlines, const Line* const (&lines)[2],
                                       const WallPlacement& record) const;
    // The straight pieces a member of that arc length is built of on an arc
    // of that radius: eight a radian, from 1 to 30, at least 3 for a member
    // longer than two feet.
    static int curvedWallSegmentCount(double arcLength, double radius);
    // The corners of the member's top with their heights, which follow the
    // slope between the end heights; at most six (more is a failed check,
    // and the first six are kept). Answers the count.
    static constexpr size_t kMaxTopOutline = 6;
    int getTopOutline(std::array<Location3, kMaxTopOutline>& points) const;
    // What a top point at the end is moved by to reach the bottom: straight
    // down, the depth measured square to the slope.
    Location3 getEndDepthVector(int16_t end) const;

    // --- Drawing, labels and editing (frameBoxDrawing.cpp) ---------------------------
    // The outline with its end cuts (4 to 6 points); `segment` in place of
    // the centre line when given; side 1 negates wall framing end shifts.
    int getOutline(std::vector<Location2>& out, int side = 0, const pvector* segment = nullptr) const;
    int getOutline(OutlineCorners& out, int side = 0, const pvector* segment = nullptr) const;
    void drawObject(drawingContext& context) override;
    // "FTR-12" for floor and ceiling trusses, "TR-12" for others; " **"
    // in place of a missing number.
    std::string getTrussLabelText() const;
    // The truss label's position, kept in the attached truss record; (0, 0)
    // without one.
    void setLabelPosition(const Location2& position) override;
    Location2 getLabelPosition() const override;
    // Every member is picked anywhere inside its box, filled or not.
    bool isFilled() const override { return true; }
    // Moved in plan like a box, its end heights rising with the offset's z.
    // Wall framing moves in its wall's elevation like any box.
    void move(const Location3& offset) override;
    // Locked in a view of a plan marked locked or of a CAD detail; wall
    // framing elsewhere only while its cross box resolves to it; any other
    // member always.
    bool isLockedIn(const TovelView& view) const override;
    // Where the picture shows framing as centre lines, a member other than
    // a post is dimensioned by its centre line: kind 4 its start, 104 and
    // 105 its two ends.
    Location2 getDimensionPoint(int16_t kind) const override;
    // The draw-first and draw-last marks as for any object; floor and
    // ceiling members: beams and sill plates 6, deck planks 8, others 7;
    // rafters 10; other members that are no trusses 5; trusses 9, a floor
    // truss in a floor plan whose record flags it a floor truss 10.
    int getDrawOrderGroup() const override;
    // Mirrored with its end cuts.
    void mirror(const pvector& axis) override;
    // Splits the member at the point: this member keeps end 0 up to it, the
    // new piece (added to the member's picture when it has one) runs on to
    // end 1; both split ends are square. The caller owns a piece that no
    // picture took.
    frameBox* splitMember(const Location2& point);
    // The break-at-point edit: a split at a point strictly between the ends
    // of a member that is not a truss; null otherwise.
    frameBox* breakAt(const Location2& point, double tolerance);

    // --- Placing (frameBlocking.cpp) ---------------------------------------------------
    // Takes the axis and width and joins the end of the picture's objects;
    // a picture that fills framing fills the box; a member placed in the
    // framing picture of a wall becomes wall framing of depth 0.
    void place(const pvector& axis, double width, picture& where);
    // Placed under (floor platforms) or as (others) a platform: numbered by
    // its floor and identity, as deep as the platform's structure, its top
    // at the structure's top. The picture must be a floor plan's.
    void placeOnPlatform(const pvector& axis, double width, picture& where, const platForm& platform);

    // --- Ends and heights (frameBlocking.cpp) ------------------------------------------
    // Moves an end to the point's projection, its height following the
    // member's slope.
    virtual void setCorner(int16_t end, const Location2& point);
    // Moves an end onto the facing side of another member (its centre line
    // offset by half its width toward this member); false when the lines do
    // not cross.
    bool moveEndToLine(int16_t end, const frameBox& edge);
    // Moves an end to where the centre line crosses the line; false when
    // they do not cross.
    bool moveEndOntoLine(int16_t end, const pvector& line);
    // Moves an end onto the facing side of the edge member (fitToEdge) or
    // onto the segment's line (fitToSegment) when one is given; then the
    // end heights come from the roof plane's top surface over each end, or
    // without a plane the member is updated. False, with nothing changed,
    // when the end's line misses the edge.
    bool fitToEdge(int16_t end, const frameBox* edge, const Roof* roofPlane);
    bool fitToSegment(int16_t end, const pvector* segment, const Roof* roofPlane);
    // Fits an end to an outline edge: the end moves to where the centre line
    // crosses the edge and is cut along the edge there; an end on an arc
    // whose two long sides both meet the arc (or any end with mode bit 2)
    // is marked as cut twice. Mode bit 1 leaves the sides of an end on an
    // arc alone. With mode bit 2 a side that passes the end of a straight
    // edge and meets its straight neighbour there makes a corner cut: each
    // side's cut runs from the centre crossing to that side's crossing and
    // the answer is 2. Answers 0 when the centre line misses the edge, else 1.
    int16_t fitEndToEdge(int16_t end, const Line& edge, int16_t mode);
    // Cuts an end that reaches past the corner where a straight edge meets
    // its straight neighbour along both: the end's pivot is the corner, each
    // side cut follows the edge that side meets. Nothing changes when the
    // corner lies outside the member's width or an edge is an arc.
    void cutEndAlongEdge(int16_t end, const Line& edge);
    // --- Cut ends (MemberEnds.cpp) ------------------------------------------------------
    // A unit segment from the end point along the end's cut (which 1 the
    // second cut of a double-cut end).
    pvector getEndCutLine(int16_t end, int16_t which) const;
    // Moves the member x to its right, keeping both ends on their cut lines.
    void shiftSideways(double x);
    // Narrows the member to the strip its two end cuts leave when they cross
    // inside its width; false when they do not (or by at most 0.001).
    bool narrowToEndCuts();
    // Splits the member where its centre line crosses the segment strictly
    // between its ends: this member ends at the segment, the new piece (a
    // copy, in the member's picture) starts there. Null for no crossing.
    frameBox* splitAtLine(const pvector& segment);
    // The top's height at the point's projection.
    double heightAt(const Location2& point) const;
    // Turns the member in its vertical plane about the horizontal line
    // through one end square to it (right-handed about the right normal: a
    // positive angle lifts end 1 about end 0 and drops end 0 about end 1),
    // then takes its plan axis and both end heights from the turned centre
    // line; turned past the vertical, its plan direction reverses.
    void rotateAboutEnd(int16_t end, double radians);
    // A side of the box: 0 left, 1 right (reversed), 2 start, 3 end, 4 the
    // centre line.
    virtual pvector getMemberSide(int kind) const;

    // --- Identity ---------------------------------------------------------------------
    // The member's parts that are named by identity (its cross box, roof
    // plane reference and outlines) leave or join a document with it.
    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;

    // --- Persistence --------------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The member's own part, after its box.
    void readMembers(baseIOStream& stream);
    // Files up to the version whose members stored no attached record: an
    // attached record is dropped, and a truss information record that
    // follows the member in the file is read and becomes its label record.
    // A cut one fails the file.
    void convertAfterRead(pictIO& file) override;
    void writeMembers(baseIOStream& stream) const;

private:
    // The member's faces as its builder draws them, before the edge pass.
    int32_t buildMemberFaces(plan3D& model, frameBox* faceOwner);
    // The faces of a steel channel's solid (its type's section along it),
    // the solid made at the first build and kept; nothing for a member
    // narrower than single-precision epsilon, or whose solid the kernel
    // refuses. A wall framing member's solid is laid between its corners
    // in the wall (faces given); any other's along its own frame.
    int32_t buildProfileFaces(plan3D& model, frameBox& owner, WallFaceLines* faces);
    // The kept solid's faces, owned by the owner and filed under the
    // member's category; none when the kernel cannot mesh it.
    int32_t meshSolid(plan3D& model, frameBox& owner);
    // The solid of a wall framing member's section laid on its end faces
    // between its corners on the wall's two faces; a null shape without
    // four corners.
    TopoDS_Shape buildWallProfileSolid(WallFaceLines& faces) const;
    // The update flag of a fitted end, and the roof surface a fitted
    // member's top follows.
    static constexpr int32_t kFitUpdateFlags = 4;
    static constexpr int32_t kRoofTopSurface = 1;
    bool fitHeightsToRoof(const Roof* roofPlane);
    void readKinds(baseIOStream& stream);
    // Members of old files whose kind word cannot be right.
    void repairOldKinds(baseIOStream& stream);
    void copyStored(const frameBox& other);
    // The cross box and outlines the member has.
    std::vector<CADObject*> ownedParts() const;

    int32_t mMemberNumber = -1;
    int32_t mMemberSubNumber = -1;
    SmartIDPtr<Roof> mRoofPlaneRef;
    std::unique_ptr<moldingObject> mMolding;
    std::array<uint8_t, kKindCount> mKinds{};
    std::array<int16_t, 2> mEndCutAngle{};
    double mDepth = 9.25;
    std::array<double, 2> mEndHeight{};
    std::array<int16_t, 2> mWallEndShift{};
    int16_t mGroupShiftX = 0;
    int16_t mGroupShiftY = 0;
    std::unique_ptr<CrossBox> mCrossSection;
    double mRotation = 0.0;
    int16_t mSkewAngle = 0;
    std::array<int16_t, 2> mSecondCutAngle{};
    std::array<double, 2> mEndCutOffset{};
    std::array<int16_t, 2> mEndBevel{};
    int16_t mMemberType = kLumber;
    int16_t mMaterialNumber = kDefaultMaterial;
    uint8_t mBoxBits = 0;
    std::unique_ptr<polyLineS2> mCustomOutline;
    std::unique_ptr<polyLineS2> mSecondOutline;
    ConcreteInfo mConcrete;
    // Derived from the fields above; never copied nor stored.
    std::shared_ptr<const TopoDS_Shape> mCachedSolid;

    int16_t mPlatformIndex = -1;
    int16_t mTrussSpecNumber = 0;
    bool mFinished = false;
    bool mRaisedHeader = false;
    bool mTurnedSteel = false;
    double mFaceOffset = 0.0;
};

// One member crossed by a blocking row: where along the row its centre line
// crosses, its width, and its index in the row's picture (-1 fresh).
struct blockEntry {
    blockEntry() = default;
    blockEntry(double atPosition, double ofWidth, int32_t index = -1)
        : position(atPosition), width(ofWidth), memberIndex(index)
    {
    }
    virtual ~blockEntry() = default;
    blockEntry(const blockEntry&) = default;
    blockEntry& operator=(const blockEntry&) = default;
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;
    bool operator==(const blockEntry& other) const
    {
        return position == other.position && width == other.width && memberIndex == other.memberIndex;
    }

    double position = 0.0;
    double width = 0.0;
    int32_t memberIndex = -1;
};

// The framing members of a picture sorted into a grid of plan cells by the
// box of their centre lines, so that a blocking row looks only at the
// members near it. Built once the members are in place; the rows rebuilt
// through it keep it true of themselves (a row whose ends moved out of the
// box it was sorted in by is looked at by every row after), no other member
// may move while it is in use.
class FramingMemberIndex {
public:
    explicit FramingMemberIndex(picture& framing);

    // The picture indices, ascending, of the members whose box meets the
    // box (x0, y0)-(x1, y1), and of those that are always looked at.
    void candidates(double x0, double y0, double x1, double y1, std::vector<int32_t>& out) const;
    const picture& getPicture() const { return *mPicture; }
    // A member now reaches over (x0, y0)-(x1, y1). A member the index was
    // not built with (a row placed after it, at picture index
    // pictureIndex) is looked at from now on wherever its box is met.
    void memberMoved(const lobject* member, double x0, double y0, double x1, double y1, int32_t pictureIndex = -1);

private:
    struct MemberBox {
        double x0, y0, x1, y1;
        int32_t index;
    };
    const picture* mPicture = nullptr;
    double mLeft = 0.0;
    double mBottom = 0.0;
    double mCell = 1.0;
    int32_t mColumns = 1;
    int32_t mRows = 1;
    // Cell c holds mBoxes[mCellMembers[mCellStart[c]] .. mCellMembers[mCellStart[c + 1]]).
    std::vector<int32_t> mCellStart;
    std::vector<int32_t> mCellMembers;
    std::vector<MemberBox> mBoxes;
    // The blocking rows, by the place of their box in mBoxes.
    std::vector<std::pair<const lobject*, size_t>> mRowBoxes;
    // Picture indices, ascending, looked at whatever the box.
    std::vector<int32_t> mAlways;
    // Members placed since the index was built, with their boxes, looked
    // through one by one.
    std::vector<std::pair<const lobject*, MemberBox>> mAdded;
};

// A row of blocking: a member across the members it braces, with one entry
// per member crossed.
class frameBlocking : public frameBox {
public:
    frameBlocking();
    // A new row in a picture: placed as a member; in the framing picture of
    // a wall a wall framing row, staggered when the wall framing settings
    // ask new blocking so; then its entries found (through the index of the
    // picture's members when one is given, which then knows the row too).
    frameBlocking(const pvector& axis, double width, picture& where, FramingMemberIndex* index = nullptr);
    // A new row on a platform, in the platform's floor plan picture: placed
    // as a platform member, its block style from the floor's framing entry,
    // then its entries found (through the index of the picture's members
    // when one is given, which then knows the row too).
    frameBlocking(const pvector& axis, double width, picture& where, const platForm& platform,
                  FramingMemberIndex* index = nullptr);
    frameBlocking(const frameBlocking& other) = default;

    VISITABLE_AS(frameBlocking, frameBox)

    int16_t getRecordType() const override { return 249; }
    lobject* clone() const override { return new frameBlocking(*this); }

    const std::vector<blockEntry>& getEntries() const { return mEntries; }
    void setEntries(std::vector<blockEntry> entries) { mEntries = std::move(entries); }

    // The box update, then the entries found again.
    int32_t update(int32_t flags) override;
    // Finds the members the row crosses (one entry each, neighbours closer
    // than 2 in merged) and trims the row's ends at the members it runs
    // into or along.
    void rebuildEntries();
    // The same, the members near the row taken from an index of the row's
    // picture instead of walking them all: the same entries and ends.
    void rebuildEntries(FramingMemberIndex& index);
    // Drops the entries whose member is gone or no longer crosses the row
    // where the entry says.
    void validateEntries();
    // Adds the point's distance along the row to every position; entries
    // then within an inch of end 0 go.
    void shiftEntries(const Location2& point);
    // Moves an end onto the facing side of a member, keeping the entries
    // where they were in the plan.
    void trimEndToLine(int16_t end, const frameBox& edge);
    // Moving an end drops the entries it passes.
    void setCorner(int16_t end, const Location2& point) override;
    // A staggered row (first block on the right) answers for a footprint
    // twice its width.
    pvector getMemberSide(int kind) const override;
    // A row offers no snap targets: its blocks are not objects of the plan.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // The blocks between the crossed members, each drawn as a member.
    void drawObject(drawingContext& context) override;
    // The blocks as members (copies of the row), in order along the row.
    std::vector<std::unique_ptr<frameBox>> makeBlocks(bool sloped) const;
    // Each block's faces, owned by the row.
    void build3DFaces(plan3D& model) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    // The walk over the given picture indices, ascending (every member when
    // null).
    void rebuildEntriesOver(const std::vector<int32_t>* candidates);

    std::vector<blockEntry> mEntries;
};

// Checks the entries of every blocking row of the plan's picture (rows that
// are deck planks or beams are left alone).
void validatePlanBlocking(picture& framing);

// New members placed in a picture (frameBox::place, placeOnPlatform).
frameBox* createFramingMember(const pvector& axis, double width, picture& where);
frameBox* createPlatformMember(const pvector& axis, double width, picture& where, const platForm& platform);

// Fits an end of a plank onto an outline edge (the edge's corners taken
// along) and narrows the plank when the fitting turned it round. Answers the
// fitting's result.
int16_t trimPlankEnds(frameBox& member, int16_t end, const Line& edge);
// Where a member ends close to tangent on a circle (centre, radius), it is
// split there and both pieces are cut to the circle. Answers the second
// piece, or null.
frameBox* fitMemberToArc(const cirArc& arc, frameBox& member);
// Copies the cut of the source's end onto the target's end; between ends
// that face opposite ways the first and second cuts swap and the offset
// changes sign.
void copyEndCut(frameBox& target, int16_t targetEnd, const frameBox& source, int16_t sourceEnd);

// The name of a member type ("Lumber", "I-Joist" ...); "unknown" for
// numbers past the last.
std::string getMemberTypeName(int16_t type);

// The next smaller nominal lumber size of a section size.
double lumberSizeStep(double value);
// The actual size of a nominal lumber size: the nearest standard size, or 2
// units less above the largest.
double actualLumberSize(double nominal);

// Among the framing members of the picture of the kind the flag selects
// (posts with it, beams without), the one whose line is nearest the point:
// only members whose perpendicular distance is below maxDistance plus half
// their width and onto which the point projects count; the first of equal
// distances wins. Null when none counts.
frameBox* findNearestFramingMember(const Location2& point, double maxDistance, picture& frames, bool postKind);

// --- Joining members of a deck (DeckMemberJoins.cpp) -------------------------------------------

// Lists of new members the callers own; a deleted member leaves a null slot.
using frameBoxList = std::vector<frameBox*>;
// Members of different platform pieces that continue each other (parallel,
// on one line, at one height and depth, at most 3.1 widths apart) are
// joined into the first; members of the second list that ran into the gap
// are pulled back to the joined member's face. Then every member of the
// first list cuts back the first member of the second list lying side by
// side over it.
void joinCollinearMembers(frameBoxList& members, frameBoxList& crossing);
// The members of the list that end square against the joined member near
// the point, reaching past its near face, are fitted to that face.
void trimMembersAtJoin(frameBoxList members, const Location2& point, const frameBox& joined);
// The first member of the list lying side by side over the member is cut
// back to where the overlap begins; one left shorter than 6 in is deleted.
void cutBackOverlappingMember(const frameBox& member, frameBoxList& list);
// The corner members of two rows, matched by index, are fitted to each
// other's sides with the gap between them, until a pair that meets at less
// than about 45 degrees.
void joinCornerRows(double gap, frameBoxList& rowA, frameBoxList& rowB);
// The edge of one outline that lies between the two edges (one edge apart
// either way round); null otherwise.
Line* edgeBetween(const Line* first, const Line* second);
