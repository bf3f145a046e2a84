#pragma once
// Roof planes.
#include <array>
#include <cstdint>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "cad/polyLine.h"
#include "document/SparsePtrArray.h"
#include "model/SmartID.h"
#include "roof/RoofLayer.h"
#include "roof/roofBaseline.h"

class Line;
class Document;
class picture;
class Wall;
class edit;
class roofEd;
class roofSurf;
class roofParms;
class genPlanInfo;
class plan3D;
class Face;
class viewScene;
class moldingObject;
class rCurveData;
class RoofSoffit;
class curveRoofEdge;
class segment3;
class Location3;
struct RoofEdgeTotals;
class Roof;

// An edge of a roof plane, with an end number the roof edge analysis uses.
struct RoofEdgeRef {
    Roof* plane = nullptr;
    int32_t edge = 0;
    int32_t end = 0;
};

class Roof : public polyLineS {
public:
    static constexpr const char* kClassName = "Roof";
    static constexpr int16_t kWhich = 50;

    Roof();
    // A copy of the plane without its soffits, owner, walls or caches; its
    // layer slots belong to the copy. With copyLoops its loops are copied the
    // same way and chained to the copy.
    Roof(const Roof& other, bool copyLoops);
    Roof(const Roof& other) : Roof(other, false) {}
    Roof& operator=(const Roof&) = delete;
    // A copy with its loops.
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    // Takes the other plane's geometry, materials, framing sizes, molding
    // and trim objects; the soffits and curved parts go.
    void copyFrom(const Roof& other);
    // copyFrom, then the kind, hole settings, option bytes and the style.
    void assign(const Roof& other);
    // The settings that roof generation hands from the default roof plane to
    // the planes it builds: four flag bits, the build options, framing sizes,
    // molding, trim objects, thickness and layer slots.
    void copyStyle(const Roof& other);
    static constexpr uint32_t kStyleFlags = 0x800 | 0x20000 | 0x200000 | 0x10000;
    // Sizes of old files in integer steps: widths and depths of pairs 0, 1,
    // 3, 2 and 4. A 0 keeps the default plane's size (or the built-in one);
    // depths 2 and 4 are nominal sizes whose actual sizes go to pairs 3 and 4
    // while pairs 5 and 6 keep the nominal ones.
    void setLegacyFramingSizes(const std::array<int32_t, 5>& widths, const std::array<int32_t, 5>& depths,
                               const Roof* defaults);
    ~Roof() override;

    VISITABLE_AS(Roof, polyLineS)
    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }

    // --- The stream -------------------------------------------------------------------
    // Written in the newest layout; read in every stored one.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // A soffit travels only inside its owner's record.
    bool isWrittenAsRecord() const override;
    // Before writing and after reading: a degenerate baseline takes the
    // default length (reported), an all-zero normal becomes vertical.
    void validate();
    // Cut values that old files stored for "no cut" on the edges of holes.
    static constexpr double kOldNoCut = 127.0;
    static constexpr int32_t kShortBaselineMessage = 272003091;

    // --- From a roof surface of the roof build (RoofFromSurface.cpp) -------------------
    // The surface's plan line as the baseline (one too short to have a
    // direction takes the unit length), its heights, plane, pitch, floor,
    // option bits, materials, skylight frame and fill style; then validated.
    void setFromSurface(const roofSurf& surface);
    // The surface the plane was made from; not owned.
    const roofSurf* getSourceSurface() const { return mSourceSurface; }
    void setSourceSurface(const roofSurf* surface) { mSourceSurface = surface; }
    // A plane the roof build made carries this flag bit, stored with it, so
    // that a rebuild of a reopened plan (where no plane knows its surface
    // any more) still replaces it and keeps the planes the user made. A copy
    // of a plane is the user's and does not carry it.
    static constexpr uint32_t kMadeByRoofBuild = 0x400000;
    bool isMadeByRoofBuild() const { return (mFlags & kMadeByRoofBuild) != 0; }

    // --- Baseline and plane ----------------------------------------------------------
    // --- Queries (RoofQueries.cpp) ------------------------------------------------------
    // The edge running the baseline's way (within 0.05) whose middle lies
    // farthest up the plane from the baseline (far: the ridge side) or
    // nearest (the eave side); the first edge when none runs that way; null
    // without edges.
    Line* findEaveOrRidgeEdge(bool far) const;
    // The height at the point of the surface the thickness below the top of
    // the covering, measured square to the plane (the thickness taken along
    // the normal first for planes flagged 0x800).
    double getLowerSurfaceHeightAt(double thickness, const Location2& point) const;
    // The first edge of the plane parallel to the line (0.0001) whose middle
    // lies nearer the line than the distance and which overlaps more than
    // 0.95 of the line's length; null for none.
    static Line* findEdgeAlongLine(const Line& line, const Roof& plane, double distance);
    // Of the polyline's corners, the ones nearest to and farthest from the
    // baseline's line: the lower of the plane's heights there, its corner
    // written to point.
    double getLowestHeightOver(const polyLine& outline, Location2& point) const;
    // The part of the line (taken endless, positions along it from its
    // start) between its first and last crossings of the outline. Where a
    // crossing lies on a free edge or on another plane's edge, a plane that
    // is neither a ceiling nor a truss base plane pulls that end in by the
    // fascia width of the document's default roof plane. Whether more than
    // an inch is left; false with fewer than two crossings.
    bool getSpanAlong(const pvector& line, Document& document, double& start, double& end) const;
    roofBaseline& getBaseline() { return mBaseline; }
    const roofBaseline& getBaseline() const { return mBaseline; }
    // The unit normal (x, y, z): normal · X = plane constant on the plane.
    using Normal = std::array<double, 3>;
    const Normal& getNormal() const { return mNormal; }
    void setNormal(const Normal& normal) { mNormal = normal; }
    double getPlaneConstant() const { return mPlaneD; }
    void setPlaneConstant(double d) { mPlaneD = d; }
    double getBaselineSlope() const { return mBaselineSlope; }
    void setBaselineSlope(double degrees) { mBaselineSlope = degrees; }
    bool isSlopeFromEnd() const { return mSlopeFromEnd != 0; }
    void setSlopeFromEnd(bool on) { mSlopeFromEnd = on ? 1 : 0; }
    int16_t getFloor() const { return mFloor; }
    void setFloor(int16_t floor) { mFloor = floor; }
    int32_t getHoleMode() const { return mHoleMode; }
    void setHoleMode(int32_t mode) { mHoleMode = mode; }
    bool isJoinedToHost() const { return mJoinHost != 0; }
    void setJoinedToHost(bool on) { mJoinHost = on ? 1 : 0; }
    uint8_t getOptionByte(int32_t i) const { return i >= 0 && i < 4 ? mOptionBytes[size_t(i)] : uint8_t(0); }
    void setOptionByte(int32_t i, uint8_t b)
    {
        if (i >= 0 && i < 4) {
            mOptionBytes[size_t(i)] = b;
        }
    }
    uint8_t getBuildOption(int32_t i) const { return i >= 0 && i < 4 ? mBuildOptions[size_t(i)] : uint8_t(0); }
    void setBuildOption(int32_t i, uint8_t b)
    {
        if (i >= 0 && i < 4) {
            mBuildOptions[size_t(i)] = b;
        }
    }
    double getExtraLength() const { return mExtraLength; }
    void setExtraLength(double length) { mExtraLength = length; }
    int32_t getFineLength() const { return mFineLength; }
    void setFineLength(int32_t length) { mFineLength = length; }
    int16_t getSkylightFrameHeight() const { return mSkylightFrameHeight; }
    int16_t getSkylightFrameWidth() const { return mSkylightFrameWidth; }
    void setSkylightFrame(int16_t height, int16_t width)
    {
        mSkylightFrameHeight = height;
        mSkylightFrameWidth = width;
    }
    bool getDisplayFlag() const { return mDisplayFlag != 0; }
    void setDisplayFlag(bool on) { mDisplayFlag = on ? 1 : 0; }
    bool getAuxOption() const { return mAuxOption != 0; }
    void setAuxOption(bool on) { mAuxOption = on ? 1 : 0; }

    // --- Geometry (RoofGeometry.cpp) ---------------------------------------------------
    // A line in space: start point, unit direction and length.
    struct Line3D {
        Normal start{};
        Normal direction{1.0, 0.0, 0.0};
        double length = 0.0;
    };
    // The baseline in space: the plan baseline at the base height when it is
    // level; a sloped one rises along the plane from its reference point (the
    // end point with the slope measured from the end, then running back).
    Line3D get3DBaseline() const;
    // The pitch in degrees: the stored pitch for a level baseline, else the
    // angle of the normal from the vertical.
    double getPlanePitch() const;
    // The reference kinds of heights and offsets: the top of the covering,
    // the plane's reference surface, the bottom of the rafters, the bottom
    // of the ceiling framing.
    static constexpr int32_t kTopOfCovering = 0;
    static constexpr int32_t kReferenceSurface = 1;
    static constexpr int32_t kBottomOfRafters = 2;
    static constexpr int32_t kBottomOfCeiling = 3;
    // The height of the surface of the reference kind over a plan point.
    double getHeightAt(double x, double y, int32_t kind) const;
    // The offset of the reference kind from the plane's reference surface
    // along the normal; a hole answers for its outer plane.
    double getLayerOffset(int32_t kind, bool withThickness) const;
    // The outer offset of the first layer (0 without layers); a hole answers
    // for its outer plane.
    double getRoofingOffset() const;
    double getKind3LayerThickness() const;
    // The least, middle and greatest signed distance of the vertices from the
    // baseline (uphill positive); (0, 100, 100) without edges.
    std::array<double, 3> getRunRange() const;
    // The floor of the plan the plane's picture belongs to; -1 (reported)
    // without a picture; a picture outside a plan is a failed check that
    // throws the program's exception.
    int16_t getFloorNumber() const;
    // The floor of the plane's plan; 1 outside a plan.
    int16_t getPlanFloor() const;
    // Rebuilds the normal and the plane constant from the baseline, base
    // height, pitch and baseline slope.
    void recompute();
    // Takes the other plane's baseline, base height, pitch and baseline
    // slope: the two lie in one plane.
    void copyBaselineFrom(const Roof& other);
    // Every contained loop takes the outer plane's baseline settings.
    void propagateBaseline();
    // Spikes (an edge running straight back on the one before) and short
    // cross edges go; answers whether an edge went.
    bool removeSpikes();

    // The plan move, transform and mirror carry the baseline, the soffits and
    // the curved parts along and re-derive the plane; a move with a height
    // raises the plane and its loops.
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    // The baseline is mirrored and runs the other way, so that the uphill
    // side is mirrored with the outline.
    void mirror(const pvector& axis) override;
    // Validates, removes spikes, updates the outline, then hands the
    // baseline to the loops.
    int32_t update(int32_t flags) override;
    using polyLineS::update;
    // The outline clean-up: edges of no length that are not locked go, and
    // collinear neighbours are merged. Any change marks the plane changed;
    // answers whether there was one.
    bool cleanUpOutline();
    // The changed mark: set by the clean-up, never copied. Ending an edit
    // of a marked plane clears the mark and analyses the document's roof
    // edges again.
    bool isOutlineChanged() const { return mChanged != 0; }
    // What ends every edit of the plane: the clean-up of its outline, the
    // object's registration, and the edge analysis when the mark is set.
    void registerWithDocument(basePlan* plan, bool skip) override;
    static constexpr uint32_t kGeometryChanged = 0x2000000;
    static constexpr uint32_t kSoffitLeftMirrored = 0x10000000;
    static constexpr uint32_t kSoffitRightMirrored = 0x20000000;
    static constexpr int32_t kReversedOutlineMessage = 272003084;
    // Deleting a roof plane while roofs rebuild themselves asks whether to
    // stop rebuilding them; the rooms and fascia are due again; a hole's
    // outer plane is updated after it.
    void deleteFromPlan() override;
    static constexpr int32_t kAskStopRebuildingRoofs = 272032270;
    static constexpr uint32_t kKeepsRoomsValid = 0x8000000;
    // The update option of roof generation's own updates.
    static constexpr int32_t kGeneratedUpdate = 4;

    // --- Edge record accessors ---------------------------------------------------------
    // The plan segment of an edge (an empty one beyond the edges).
    pvector getEdgeSegment(int32_t edge) const;
    // A plan segment lifted onto the top of the covering: its 3D start point
    // and the vector to its end.
    std::pair<Normal, Normal> getEdge3DSegment(const pvector& segment) const;
    Line* getEdgeEndLink(int32_t edge, int end) const;
    void clearEdgeEndLink(int32_t edge, int end);
    uint8_t isEdgeFree(int32_t edge) const;
    void setEdgeFree(int32_t edge, uint8_t value);
    uint8_t isEdgeLevel(int32_t edge) const;
    void setEdgeLevel(int32_t edge, uint8_t value);
    uint8_t isEdgeJoined(int32_t edge) const;
    void setEdgeJoined(int32_t edge, uint8_t value);
    uint8_t isEdgeCounted(int32_t edge) const;
    void setEdgeCounted(int32_t edge, uint8_t value);
    uint8_t isEdgeWallJunction(int32_t edge) const;
    void setEdgeWallJunction(int32_t edge, uint8_t value);
    uint8_t hasEdgeStartCap(int32_t edge) const;
    void setEdgeStartCap(int32_t edge, uint8_t value);
    uint8_t hasEdgeEndCap(int32_t edge) const;
    void setEdgeEndCap(int32_t edge, uint8_t value);
    uint8_t isEdgePartialJoin(int32_t edge) const;
    void setEdgePartialJoin(int32_t edge, uint8_t value);
    void setEdgeFurtherFlag(int32_t edge, uint8_t value);
    int32_t getEdgeJoinCode(int32_t edge) const;
    void setEdgeJoinCode(int32_t edge, int32_t code);
    double getEdgeLowerOffset(int32_t edge) const;
    void setEdgeLowerOffset(int32_t edge, double offset);
    double getEdgeCut(int32_t edge, int end) const;
    void setEdgeCut(int32_t edge, int end, double value);
    // Gives the edge line a fresh edge record; a record of another kind goes
    // first, one of this kind stays.
    static void setRoofSurface(Line& edge);

    // --- Molding and trim objects ----------------------------------------------------
    moldingObject* getMolding() const { return mMolding.get(); }
    void setMolding(std::unique_ptr<moldingObject> molding);
    SparsePtrArray<lobject*>& getTrimObjects() { return mTrimObjects; }
    // Copies of the objects replace the trim objects.
    void replaceTrimObjects(const std::vector<const lobject*>& objects);

    // --- Soffits ------------------------------------------------------------------------
    static constexpr int32_t kSoffitSlots = 4;
    Roof* getSoffit(int32_t slot) const { return slot >= 0 && slot < kSoffitSlots ? mSoffits[size_t(slot)] : nullptr; }
    // The plane takes the soffit (owned; its owner becomes this plane) into
    // the slot; answers false for a slot outside 0-3 or a plane that is a
    // soffit itself.
    bool setSoffitAt(int32_t slot, Roof* soffit);
    Roof* getOwnerPlane() const { return mOwnerPlane; }

    // --- Kinds ---------------------------------------------------------------------
    // One class serves every kind of plane, told apart by flags and by the
    // chain of loops: roof plane, ceiling plane and its holes, truss base
    // plane, hole, skylight hole and soffit.
    static constexpr uint32_t kCeilingPlane = 0x4000;
    static constexpr uint32_t kTrussBasePlane = 0x8000;
    static constexpr int32_t kKindMessageCode = 272004884;
    static constexpr int32_t kRoofPlaneNameId = 6050;
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override { return kRoofPlaneNameId; }
    // The default layer of the plane's kind: 11 ceiling planes and their
    // holes, 12 truss base planes, 14 soffits, 13 holes, 10 roof planes.
    void getTypeLayerId(LayerID& id) const override;
    // The plane's own layer and, but for holes and skylights, its
    // baseline's.
    void addToLayerList(std::set<LayerID>& layers) const override;
    bool isSoffit() const { return mIsSoffit != 0; }
    void setSoffit(bool on) { mIsSoffit = on ? 1 : 0; }
    bool isSkylight() const { return mIsSkylight != 0; }
    void setSkylight(bool on) { mIsSkylight = on ? 1 : 0; }
    bool isCeilingPlane() const { return (mFlags & kCeilingPlane) != 0; }
    bool isTrussBasePlane() const { return (mFlags & kTrussBasePlane) != 0; }

    // --- Framing sizes and layers --------------------------------------------------
    // Eight (width, depth) pairs of the plane's framing members and trim
    // boards; pair 0 the rafters, whose depth is also the structure layer's.
    static constexpr int32_t kFramingPairs = 8;
    using FramingSizes = std::array<double, 2 * kFramingPairs>;
    // The defaults of the current unit system.
    static FramingSizes defaultFramingSizes();
    static double defaultThickness();
    double getFramingSize(int32_t pair, bool depth) const
    {
        return pair >= 0 && pair < kFramingPairs ? mFramingSizes[static_cast<size_t>(2 * pair + (depth ? 1 : 0))] : 0.0;
    }
    void setFramingSize(int32_t pair, bool depth, double size)
    {
        if (pair >= 0 && pair < kFramingPairs) {
            mFramingSizes[static_cast<size_t>(2 * pair + (depth ? 1 : 0))] = size;
        }
    }
    // A thickness below the depth of framing pair 3.
    double getThickness() const { return mThickness; }
    void setThickness(double thickness) { mThickness = thickness; }
    // The covering layer slots, top first.
    std::vector<RoofLayer>& getLayers() { return mLayers; }
    const std::vector<RoofLayer>& getLayers() const { return mLayers; }
    // The plane's soffit layer (roof/RoofSoffit.h), made when first asked
    // for.
    RoofSoffit& getSoffitLayer();
    // Roof framing has framed every layer; whether a layer still waits.
    void markLayersFramed();
    bool hasUnframedLayer() const;

    // --- Edge records -----------------------------------------------------------------
    // The record of an edge; null (after a failed check) for an edge without
    // one or an index beyond the edges.
    roofEd* getEdgeRecord(int32_t edge) const;
    // The edge lies against a wall: neither free nor level.
    void markWallJunction(int32_t edge);
    // end 0 the start corner, any other the end corner.
    uint8_t getCornerFlag(int32_t edge, int end) const;
    void setCornerFlag(int32_t edge, int end, uint8_t value);
    // The length of the edge on the plane, its ends lifted onto the surface.
    double getEdgeLength3D(int32_t edge) const;
    // The joined length of a shared edge and the partners recorded for it,
    // each counted once: a second call for the same edge from the other side
    // gives 0.
    double measureJoinedLength(int32_t edge, const RoofEdgeRef* partners, int32_t count);

    bool isSolid() const override { return true; }
    // The plane's faces of the face's kind and surface index; none for the
    // faces of kind 71, which stand alone.
    void collectRelatedFaces(const Face& face, std::set<Face*>& related) override;
    // A skylight cut into a roof plane: a contained loop with the skylight
    // flag.
    virtual bool isSkylightHole() const { return isSkylight() && isContained(); }
    // Whether the edit's selected edge carries a curved edge on a layer
    // surface: its curved join can be made straight.
    virtual bool canStraightenSelectedEdge(edit& controller) const;
    // Whether the edge line has an edge record with a curved edge on any of
    // the four layer surfaces.
    static bool hasCurvedJoin(const Line* edge);
    // The edge's curved edges on all four layer surfaces go, so that the
    // plane follows the straight edge there again; the curves of its other
    // edges, and the neighbour's own, stay. False for an edge without a
    // record or outside a roof plane.
    static bool straightenCurvedJoin(Line& edge);
    // An edit takes the roof: it is to be rebuilt when the selection ends.
    void prepareSelection(edit&) { mRebuildAtSelectionEnd = true; }
    bool isRebuildAtSelectionEndDue() const { return mRebuildAtSelectionEnd; }

    // The roof's flag word; bit 25 tells that edges were put into its
    // outline since the roof was last generated.
    static constexpr uint32_t kEdgesChanged = 1u << 25;
    uint32_t getRoofFlags() const { return mFlags; }
    void setRoofFlags(uint32_t flags) { mFlags = flags; }
    bool haveEdgesChanged() const { return (mFlags & kEdgesChanged) != 0; }
    void markEdgesChanged() { mFlags |= kEdgesChanged; }
    // The height of the baseline (model units); planes move with the storeys
    // under them.
    double getBaseHeight() const { return mBaseHeight; }
    void setBaseHeight(double height) { mBaseHeight = height; }
    double getElevation() const override { return mBaseHeight; }
    void setElevation(double elevation) override { mBaseHeight = elevation; }

    // --- What the materials list reads --------------------------------------------
    // Planes flagged so stay out of the roof areas of the list.
    static constexpr uint32_t kNotCounted = 0x1;
    static constexpr uint32_t kNotCountedSecond = 0x4000;
    // The plane's pitch in degrees from the horizontal, and in radians.
    double getPitchAngle() const { return mPitchAngle; }
    void setPitchAngle(double degrees) { mPitchAngle = degrees; }
    double getPitch() const { return mPitchAngle * (std::numbers::pi / 180.0); }
    void setPitch(double radians) { mPitchAngle = radians * (180.0 / std::numbers::pi); }
    // The lengths (base units) of the plane's edges of the two edge kinds the
    // list counts (ridges and hips, valleys).
    double getEdgeLength(int kind) const { return kind == 0 || kind == 1 ? mEdgeLengths[kind] : 0.0; }
    void setEdgeLength(int kind, double length)
    {
        if (kind == 0 || kind == 1) {
            mEdgeLengths[kind] = length;
        }
    }
    // The plane's five material numbers (part 0 its covering); 0x8000 for
    // none of its own.
    static constexpr int32_t kMaterialCount = 5;
    int16_t getMaterialNumber(int32_t part) const override
    {
        return part >= 0 && part < kMaterialCount ? mMaterials[static_cast<size_t>(part)]
                                                  : lobject::getMaterialNumber(part);
    }
    void setMaterialNumber(int32_t part, int16_t number) override
    {
        if (part >= 0 && part < kMaterialCount) {
            mMaterials[static_cast<size_t>(part)] = number;
        } else {
            lobject::setMaterialNumber(part, number);
        }
    }
    // Whether the plane adds rows of its own to the list.
    bool isListed() const { return mListed || (isSkylight() && isContained()); }
    void setListed(bool on) { mListed = on; }

    // --- The plane's surface --------------------------------------------------------
    // Flag bits that keep a plane from standing over walls and platforms.
    static constexpr uint32_t kNotAbove = 0x1 | (1u << 14) | (1u << 15);
    // The plane rises from its baseline, which stands at the plane's
    // elevation, at its pitch; the plane lies on the baseline's right. The
    // height over a point of the layer's reference surface (0 top of
    // covering, 1 reference surface, 2 bottom of rafters, 3 bottom of
    // ceiling). On a curved plane the strip of the segment given answers, or
    // with -1 the strip under the point (the first or last strip extended
    // beyond the outer generators). A plane without a baseline of its own
    // rises from its outline's first edge as one sheet.
    double getSurfaceHeightAt(const Location2& point, int32_t layer, int32_t segment) const;
    // The height of the flat plane alone.
    double getFlatSurfaceHeightAt(const Location2& point, int32_t layer) const;
    // The rise per unit run at the point; 0 for a flat plane.
    double getSlopeAt(const Location2& point, int32_t layer) const;
    // The direction along which the plane keeps its height: its baseline's;
    // (1, 0) without edges.
    Vector2 getLevelDirection() const;
    // From the distance start along the line (a line or an arc), where the
    // height of the surface layer next changes the way it runs: end, with
    // last set when no change comes before the line's end (end is then the
    // line's length). The plane is one sheet, so along a straight line its
    // height runs at one rate to the end; along an arc it bends all the way,
    // and is followed in sixteen equal steps of the arc's length.
    void findNextHeightChange(const Line& line, int32_t layer, double start, double& end, bool& last) const;

protected:
    // A loop is copied as a plane of its own.
    polyLineS* copyAsLoop() const override;

private:
    void readGeometryBlock(baseIOStream& stream, int32_t v);
    void readSoffitLinks(baseIOStream& stream);
    void readCurveBlock(baseIOStream& stream, int32_t v);
    void readFramingSizes(baseIOStream& stream, int32_t v);
    void replaceOldHoleCuts();
    void copyLayersFrom(const Roof& other);
    void deleteSoffits();
    Document* getPlaneDocument() const;
    // While roofs rebuild by themselves, an edit of a roof plane asks whether
    // to stop that.
    void askToStopRebuildingRoofs();
    void copyMoldingAndTrimsFrom(const Roof& other);
    // The default roof plane of the document the stream reads into; null
    // without one.
    static const Roof* defaultPlaneOf(const baseIOStream& stream);

    uint8_t mIsSoffit = 0;
    uint8_t mIsSkylight = 0;
    int32_t mHoleMode = 2;
    uint8_t mJoinHost = 0;
    uint8_t mWritingAsLink = 0;
    std::array<uint8_t, 4> mOptionBytes{};
    std::array<uint8_t, 4> mBuildOptions{1, 1, 1, 1};
    uint8_t mAuxOption = 0;
    uint8_t mDisplayFlag = 0;
    uint8_t mChanged = 0;
    double mExtraLength = 0.0;
    roofBaseline mBaseline;
    const roofSurf* mSourceSurface = nullptr;
    double mBaselineSlope = 0.0;
    int16_t mSlopeFromEnd = 0;
    double mPlaneD = 0.0;
    Normal mNormal{1.0, 0.0, 0.0};
    int16_t mFloor = -1;
    int16_t mSkylightFrameHeight = 0;
    int16_t mSkylightFrameWidth = 0;
    int32_t mFineLength = 0;
    std::unique_ptr<moldingObject> mMolding;
    SparsePtrArray<lobject*> mTrimObjects;
    std::array<Roof*, kSoffitSlots> mSoffits{};
    Roof* mOwnerPlane = nullptr;
    std::shared_ptr<rCurveData> mCurveData;
    std::array<std::unique_ptr<Roof>, 4> mCurvedParts;
    double mBaseHeight = 0.0;
    double mPitchAngle = 0.0;
    uint32_t mFlags = 0;
    std::array<int16_t, kMaterialCount> mMaterials{int16_t(0x8000), int16_t(0x8000), int16_t(0x8000),
                                                   int16_t(0x8000), int16_t(0x8000)};
    FramingSizes mFramingSizes = defaultFramingSizes();
    double mThickness = defaultThickness();
    std::vector<RoofLayer> mLayers;
    // Made when first asked for; a copy of the plane makes its own.
    std::unique_ptr<RoofSoffit> mSoffitLayer;
    double mEdgeLengths[2] = {0.0, 0.0};
    bool mListed = false;
    bool mRebuildAtSelectionEnd = false;
    // Set on the curved-edge versions a plane keeps; never stored.
    bool mCurvedVersion = false;

public:
    // --- The walls whose heights the plane sets (RoofWalls.cpp) ---
    const std::vector<SmartIDPtr<Wall>>& getWalls() const { return mWalls; }
    void clearWalls() { mWalls.clear(); }
    // Adds the wall unless the list holds it already; answers whether it did.
    bool addWall(Wall* wall);
    // Whether a height segment of the wall other than its top comes from
    // this plane.
    bool setsHeightOf(const Wall& wall) const;

private:
    std::vector<SmartIDPtr<Wall>> mWalls;

public:
    // --- The dormer whose plane this is (null for none); copies belong to
    // no dormer ---
    lobject* getParentDormer() const { return mParentDormer; }
    void setParentDormer(lobject* dormer) { mParentDormer = dormer; }

private:
    lobject* mParentDormer = nullptr;

public:
    // --- Surfaces and layer slots (RoofGeometry.cpp) ---
    // A plane in space parallel to the roof plane: a point on it (over the
    // baseline's start), its unit normal (pointing up) and the directions of
    // its parameters: x up the slope, square to the baseline, and y along
    // the baseline.
    struct Surface {
        Normal point{};
        Normal normal{0.0, 0.0, 1.0};
        Normal xDirection{1.0, 0.0, 0.0};
        Normal yDirection{0.0, 1.0, 0.0};
        // The height of the surface over a plan point.
        double heightAt(double x, double y) const;
        // The surface parameters (u, v) of the point of the surface over a
        // plan point, and back.
        std::array<double, 2> toParameters(double x, double y) const;
        std::array<double, 2> toPlan(double u, double v) const;
    };
    // The plane's surface moved by the offset along its normal (positive
    // up); a hole answers with its outer plane's.
    Surface getSurface(double offset) const;
    // At the top of the first layer, and at the bottom of the last one (the
    // reference surface without layers).
    Surface getTopSurface() const;
    Surface getBottomSurface() const;
    // Rebuilds the layer slots from the plane's kind: none for a truss base
    // plane, the structure and the ceiling for a ceiling plane or a hole,
    // else covering, sheathing, structure and ceiling. Slots that stay keep
    // their thickness; each is numbered and takes the default of its kind
    // when new. Answers the number of slots.
    int32_t resetLayers();

    // --- Materials by slot (RoofFaces3D.cpp) ---
    // The material slots of the lobject material operations: 4 "Roof
    // Surface", 5 "Fascia", 6 "Ceiling", 10 "Soffit/Eave", 11 "Sheathing" of
    // a roof plane; 7 "Skylight Frame", 8 "Skylight Glass" of a hole; 6
    // "Ceiling Surface" of a ceiling or truss base plane. The stored part of
    // a slot, -1 for an index without one.
    int32_t storedPartOfSlot(int32_t index) const;
    // The stored number of the slot; 0x8000 for none, unless resolved: the
    // default of the slot then.
    int16_t getSlotMaterialNumber(const genPlanInfo* defaults, int32_t index, bool resolve) const;
    void setSlotMaterialNumber(int32_t index, int16_t number);
    // The slot's default: the roof defaults' number of its roof material
    // kind, or the plan's default of that kind's object kind when that is
    // unset; 0x8000 without plan defaults or roof defaults.
    int16_t getSlotDefaultMaterialNumber(const genPlanInfo* defaults, int32_t index) const;
    // The slots of the plane's kind, and their names ("" for the others).
    std::vector<int32_t> getMaterialSlots() const;
    void getMaterialPartNames(std::vector<std::string>& names) const;
    // The material slot of a face of the plane, by its kind and layer.
    int32_t getFaceMaterialIndex(const Face& face) const;
    static constexpr int32_t kFaceKindFascia = 71;   // 'G'
    static constexpr int32_t kFaceKindSoffit = 72;   // 'H'
    static constexpr int32_t kFaceKindCeiling = 73;  // 'I'
    static constexpr int32_t kFaceKindSkylight = 83; // 'S'

    // --- 3D faces (RoofFaces3D.cpp) ---
    // Nothing for a soffit, a plane flagged 0x1, one of fewer than three
    // edges or a hole. With "New Roof 3D 2" on the layer slots build their
    // faces, else the legacy builder runs with the document's roof defaults.
    void build3DFaces(plan3D& model) override;
    void setFacesValid(bool valid) override;
    // Roof faces stay out of wall elevations (view kind 4) and floor
    // cameras (kind 7).
    bool isFaceShownIn(const Face& face, const viewScene& scene) override;
    // The legacy builder: the top faces over the outline, raised by half a
    // unit, kind 'F' ('I' on a ceiling or truss base plane), and the
    // underside, kind 'I', lowered by the rafter depth along the normal;
    // every face of the plane's stored roof material.
    void buildLegacyFaces(plan3D& model, const roofParms& defaults);
    // The plan's general information; null outside a document.
    genPlanInfo* getPlanDefaults() const;

    // --- Edge faces (RoofEdgeFaces.cpp) ---
    // Whether the edge gets an edge face (a fascia board, a hole's rim): at
    // least 0.01 long, free (or, on a plane roof updates reach, joined to
    // no plane), and neither marked without one nor split at a wall.
    bool hasEdgeFace(int32_t edge) const;
    // Level in 3D with the plane rising square to it, or, on a plane with
    // a sloped baseline, running with the baseline.
    bool isEaveEdge(int32_t edge) const;
    // From the edge's ends on the plane down to the bottom of its edge
    // face: plumb, as deep as the fascia of an eave (pair 6) or of a rake
    // (pair 5), or a hole's rafters (pair 0), measured square to the plane;
    // a cut end leans along the edge by its cut value.
    std::array<Normal, 2> getEdgeEndVectors(int32_t edge) const;
    // One quadrilateral face per edge with an edge face, of kind 'G' ('I'
    // for a hole): from the edge half a unit over the plane down by the end
    // vectors. Nothing for a truss base plane or an outer ceiling plane.
    // Answers the faces built.
    int32_t buildEdgeFaces(plan3D& model);
    static constexpr uint32_t kNotUpdatedByDocument = 0x8000000;

    // --- Edge analysis (RoofEdgeJoins.cpp) ---
    static constexpr uint32_t kNoFaces = 0x1;
    static constexpr uint32_t kSquareSides = 0x800;
    static constexpr uint32_t kLeftOption = 0x10000000;
    static constexpr uint32_t kRightOption = 0x20000000;
    // The wall of any floor that lies under the stretch [from, to] of the
    // edge (parallel, the edge on one of its faces within half a unit) and
    // reaches over the compared plane's height there: its top above, its
    // bottom below. outside tells that the edge lies on the wall's outer
    // face. Null for none, or for an edge joined to a plane.
    Wall* findWallUnderEdge(int32_t edge, double from, double to, const Document& document, const Roof& compared,
                            bool* outside, double tolerance) const;
    // Marks on the edge's line whether a wall lies under the whole edge
    // (reaching over other's height there within the tolerance), and whether
    // that wall is open: a railing (without wall flag 0x10) or
    // an invisible wall. An edge found on the wall's outer face when outside
    // is wanted (on its inner face when it is not) moves across by the
    // thickness of the wall's layers on that side: inward for the outer face,
    // outward for the inner one. Without a document nothing changes.
    void markEdgeOverWall(int32_t edge, bool outsideWanted, double tolerance, const Roof& other);
    // Every edge of this soffit and of its holes is marked over walls
    // against the plane it lies under, outside wanted, with a tolerance that
    // reaches from that plane's surface down past its rafters.
    void markSoffitEdgesOverWalls(const Roof& other);
    // The marks markEdgeOverWall leaves in an edge line's flag byte.
    static constexpr uint8_t kEdgeOverWall = 0x08;
    static constexpr uint8_t kEdgeOverOpenWall = 0x20;
    // Whether the free edge lies on the surface of another outer plane.
    bool edgeLiesOnOtherPlane(int32_t edge, Document& document) const;
    // The caps where a join ends short of the corner of either plane.
    void markEndCaps(int32_t edge, Roof& other, int32_t otherEdge);
    // The lower-line offsets of a joined pair: where the two surfaces, each
    // lowered by its rafter depth, meet.
    void setJoinLowerOffsets(int32_t edge, Roof& other, int32_t otherEdge);
    // Whether the corner at the edge's end (0 start) turns outward on a
    // plane falling along the edge.
    bool isConvexCorner(int32_t edge, int end) const;
    // The cut values of two fascia edges meeting at this edge's end (0
    // start, 1 end) and the other edge's opposite end.
    void computeEndCut(int32_t edge, Roof& other, int32_t otherEdge, int end);

    // --- Quantities (RoofAreas.cpp) ---
    // Adds the plane's edges by their records to the totals; with an area,
    // only the parts of the edges inside it. eaves counts the eaves, a part
    // of an eave by its part.
    void addEdgeLengths(RoofEdgeTotals& totals, double& eaves, const polyLineS* area) const;

    // --- Curve data (RoofCurves.cpp) ---
    // A plane with curve data is a barrel surface of flat strips; without,
    // it is flat.
    rCurveData* getCurveData() const { return mCurveData.get(); }
    const std::shared_ptr<rCurveData>& getSharedCurveData() const { return mCurveData; }
    // The plane takes the curve data and becomes its owner.
    void setCurveData(std::shared_ptr<rCurveData> curve);
    // New curve data of its own with the curve angle (degrees); the curve
    // data before is let go.
    rCurveData* makeCurveData(double curveAngle);
    void clearCurveData();
    // The curved edge of an edge on a layer surface (null for none, or for
    // an edge out of range or without a record); clearing lets it go.
    curveRoofEdge* getCurvedEdge(int32_t edge, int32_t ctype) const;
    void clearCurvedEdge(int32_t edge, int32_t ctype);
    // Whether an edge of the plane or of its loops holds a curved edge on
    // the plane's own layer.
    bool hasCurvedEdges() const;
    // The same on a layer surface (0..3).
    bool hasCurvedEdgesOn(int32_t ctype) const;
    // The document of the plane; null outside one.
    Document* getDocumentOfPlane() const { return getPlaneDocument(); }
    // --- Curved-edge versions (RoofCurvedVersions.cpp) ---
    // The version of a layer (0..3): a copy of the plane whose edges that
    // hold a curve on that layer are replaced by the curve's used part.
    // Null when none is kept.
    Roof* getLinkedPlane(int32_t ctype) const;
    // Keeps the version (null lets the kept one go); a version is marked as
    // one and keeps no versions of its own.
    void setLinkedPlane(int32_t ctype, std::unique_ptr<Roof> version);
    // Lets every version go; unless keepCurves, every edge's curves too.
    void clearLinkedPlanes(bool keepCurves);
    // The layer's version, made again when refresh is set or the plane's
    // edge count no longer agrees with it; null for a plane without curved
    // edges. A version that cannot be made leaves the plane straight-edged.
    // ctype 4 brings every layer up to date and answers null.
    Roof* getCurvedPlane(int32_t ctype, bool refresh);
    // The layer's version, made from the plane; null without curved edges
    // on the layer, or with failed set when a curve cannot be cut against
    // its neighbours or the version turns over.
    std::unique_ptr<Roof> makeCurvedPlane(int32_t ctype, bool& failed);
    // Draws the plane along its curves: the layer-1 version of the plane
    // when it has one, else the plane as it stands.
    void drawCurved(drawingContext& context);
    void drawObject(drawingContext& context) override;
    bool isCurvedVersion() const { return mCurvedVersion; }
    // Whether the edge shrinks to nothing between the layer-1 cuts of the
    // curves on its neighbours.
    bool isEdgeCollapsed(int32_t edge, double tolerance) const;
    // Every edge of the plane and its loops takes its index as its source
    // edge.
    void numberEdges();

    // The line the curve runs along: from the reference point (the
    // baseline's start, or its end with the slope measured from the end)
    // with the baseline's direction and length, or those of the curve's
    // own direction line when the curve does not follow the baseline.
    pvector getCurveDirectionLine() const;

    // --- Plane geometry (RoofCurves.cpp) ---
    // The pitch in degrees, with a sloped baseline the angle of the normal
    // from the vertical.
    double getEffectivePitch() const;
    // The unit normal derived from the baseline, pitch and baseline slope.
    Location3 getComputedNormal() const;
    // A horizontal line of the plane: the baseline when it is level.
    pvector getLevelLine() const;
    // The baseline in space, from the base height.
    segment3 getBaselineSegment() const;
    // The plane constant of the layer's flat surface.
    double getLayerPlaneOffset(int32_t ctype) const;
    void setBaselineSegment(const pvector& line);

    // --- Heights, normals and slopes of flat and curved planes (RoofCurveQueries.cpp) ---
    // The unit normal at the point; with perpendicular set, without its part
    // along the baseline.
    Location3 getNormalAt(const Location2& point, int32_t ctype, bool perpendicular) const;
    double getNormalZAt(const Location2& point, int32_t ctype, bool perpendicular) const;
    // The horizontal part of the normal, negative where the surface falls
    // away from the baseline (past the crown of an arc).
    double getSignedSlopeSine(const Location2& point, int32_t ctype, bool perpendicular) const;
    double getSignedSlopeTangent(const Location2& point, int32_t ctype, bool perpendicular) const;
    double getSlopeAngleAt(const Location2& point, int32_t ctype) const;
    // Along a plan line, at its start (end 0) or its end: the rise per unit
    // run, the rise over the line's length, the cosine of the slope.
    double getSlopeAlong(const pvector& line, int end, int32_t ctype) const;
    Location3 getSlopeVectorAlong(const pvector& line, int end, int32_t ctype) const;
    double getSlopeCosineAlong(const pvector& line, int end, int32_t ctype) const;
    // The line lifted onto one strip (the one under the chosen end).
    segment3 getSurfaceSegment(const pvector& line, int end, int32_t ctype) const;
    // The highest point of the surface along the line; its plan point to
    // point when given.
    double getHighestPointAlong(const pvector& line, int32_t ctype, Location2* point = nullptr) const;
    // Where a line in space meets the layer surface: up to two points,
    // ordered along the line.
    std::vector<Location3> intersectLine(const segment3& line, int32_t ctype) const;
    // The one nearer the line's start (its end with fromEnd); found false
    // for none.
    Location3 intersectLineNearest(const segment3& line, int32_t ctype, bool fromEnd, bool& found) const;
    struct LevelOffset {
        int32_t count = 0;
        int32_t segment = -1;
        bool rising = false;
        double offset = 0.0;
        // A second crossing of a curved plane.
        int32_t segment2 = -1;
        bool rising2 = false;
        double offset2 = 0.0;
        bool above = false;
    };
    // Where the layer reaches the height: the plan distance from the
    // baseline.
    LevelOffset getLevelOffset(double z, int32_t ctype) const;
    // The step between a curved plane's stations (7.5 degrees for a flat
    // plane).
    double getCurveStepAngle() const;
    // The lowest end of the first and last generators of the layer; the
    // most negative double for a flat plane.
    double getCurveLowestHeight(int32_t ctype) const;
    // The target becomes the profile of the layer along the plan line from
    // one distance to the other: points (distance, height + lift) at both
    // distances and wherever the line crosses a generator between them (of
    // two closer than 0.1 units one), in rising order or reversed.
    void getHeightProfile(const pvector& line, double from, double to, int32_t ctype, double lift, polyLine& target,
                          bool reversed) const;
    // Stepping along a straight line under a curved plane: from the
    // distance, the next crossing with a generator of the strip there goes
    // to next (next stays at from without one), and outer tells whether it
    // is the roof's outermost generator the way the line runs. Answers the
    // strip the step starts in (0 for a flat plane, with outer set).
    int32_t findGeneratorCrossing(const Line& along, int32_t ctype, double from, double& next, bool& outer) const;
    // The closed outlines of the parts of the region (a closed polyline
    // whose outline the contours end on) cut off by the plane's contours at
    // the height: each contour turned round, closed along the region's
    // outline from its last point forward to its first. Without any,
    // answers whether the whole roof lies below the height.
    bool getCurvedOutlines(double z, const polyLineS* region, std::vector<std::unique_ptr<polyLineS>>& outlines) const;

    // --- Soffits of the plane (SoffitRebuild.cpp, SoffitFaces.cpp) ---
    // Bit 11 of the flag word: sizes square to the plane (kSquareSides);
    // bit 17: the soffits are built level (boxed); bit 30: a rake runs on
    // into a neighbouring plane.
    static constexpr uint32_t kLevelSoffits = 1u << 17;
    static constexpr uint32_t kRakeContinues = 1u << 30;
    // Deletes the four soffits (taking each out of its picture first).
    void deleteAllSoffits();
    // A zero-length edge at one end (0 start, 1 end) of the edge: a copy of
    // the neighbour there, placed at that end, running the way the
    // neighbour at the other end runs back, both its flag bytes marked.
    void insertCornerEdge(int32_t edge, int end);
    // The corner edge of a continued rake on a three-edge plane whose one
    // soffit has four edges.
    void addGableCornerEdge(std::vector<Roof*>& eavePA);
    // How far a level soffit hangs below the plane at its eave, and the
    // depth of a level soffit from the wall (fine units; 0 for none). Not
    // stored.
    double getSoffitDropValue() const { return mSoffitDrop; }
    void setSoffitDropValue(double drop) { mSoffitDrop = drop; }
    int32_t getLevelSoffitDepth() const { return mLevelSoffitDepth; }
    void setLevelSoffitDepth(int32_t depth) { mLevelSoffitDepth = depth; }
    // How far the plane's lowest surface lies below the plane.
    double getLayer3Depth() const;

    // Soffit pieces: copies of the soffits, each level (a boxed soffit) or
    // sloped, their fascia edges marked; with split, cut at re-entrant
    // corners.
    using SoffitPieces = std::vector<std::shared_ptr<Roof>>;
    // Plan stretches of piece edges that get no upright face.
    using RangeList = std::vector<pvector>;
    void buildSoffitPieces(SoffitPieces& pieces, const roofParms& defaults, bool split, RangeList* ranges = nullptr);
    void classifySoffitPieces(SoffitPieces& pieces) const;
    // A piece cut off the soffit piece along the extension of one of its
    // edges running with the baseline, from a re-entrant corner to the
    // piece's far side; null when none can be cut.
    std::shared_ptr<Roof> splitSoffitPiece(const roofParms& defaults, Roof& piece, bool simplify) const;
    // The piece edge that the edge's line meets beyond its end (0 start, 1
    // end) by more than a unit, within four reaches of the roof defaults'
    // overhang (at least 18 units); null for none.
    Line* findExtensionHit(const roofParms& defaults, const Roof& piece, const Line& edge, int end,
                           Location2& hit) const;
    // A piece cut off the soffit piece along a line parallel to the baseline
    // where it crosses a piece edge lying on a free (not level) edge of the
    // plane: the line lies the depth (fine units, the level soffit's depth)
    // in from the plane edge ahead of the piece, or on the baseline when no
    // edge is ahead of a plane whose rake runs on. Null when nothing was
    // cut off or the depth is not positive.
    std::shared_ptr<Roof> cutSoffitAcross(double depth, Roof& piece) const;
    bool isLevelPiece() const { return (mPieceFlags & 0x1) != 0; }
    void setLevelPiece(bool on) { mPieceFlags = uint8_t(on ? (mPieceFlags | 0x1) : (mPieceFlags & ~0x1)); }
    bool isStripPiece() const { return mStripPiece != 0; }
    // A piece that lies level: a boxed piece of a plane with level soffits,
    // or a strip.
    bool isFlatSoffitPiece(const Roof& piece) const;
    // The piece takes the pitch of its soffit plane and is moved up or down
    // onto it.
    void setPieceSlope(Roof& piece, const RangeList& ranges) const;
    // Where the piece meets a soffit of a neighbouring plane, the edge moves
    // to the line where the two planes' lowest surfaces meet.
    void mitreSoffitPiece(Roof& piece) const;
    // The per-edge finishing: on a plane without level soffits a level
    // piece's fascia edge gives a level strip (appended to the pieces, its
    // stretch to the ranges) and the piece gives way to it.
    void finishSoffitPiece(Roof& piece, SoffitPieces& pieces, RangeList& ranges) const;
    // A four-sided strip along the edge, the width deep on its inner side,
    // its ends along the edge's neighbours; overflow tells that a
    // neighbour is shorter than the width. Null when a neighbour never
    // meets the far side.
    std::shared_ptr<Roof> makeEdgeStrip(const Roof& piece, int32_t edge, double width, bool& overflow) const;
    double getPieceHeight() const { return mPieceHeight; }
    // The plane edge running with the baseline that lies nearest ahead of
    // the point (the point on its baseline side); null for none.
    Line* findEdgeAhead(const Location2& point) const;
    // The height of a level soffit piece: the plane's height at its eave
    // minus the drop; failed set (and 0 answered) when no eave is found.
    double getSoffitDrop(const Roof& piece, double drop, Location2& at, bool& failed) const;

    // A plane through a point with a unit normal.
    struct SoffitPlane {
        Normal point{};
        Normal normal{0.0, 0.0, 1.0};
        double heightAt(double x, double y) const;
    };
    SoffitPlane getSoffitPlane(const Roof& piece, const RangeList& ranges) const;
    // The soffit faces of the plane: each piece flat on its soffit plane,
    // kind 72; level pieces closed up to the roof by upright faces along
    // their wall-side and cut edges. Answers the faces built.
    int32_t buildSoffitFaces(plan3D& model, SoffitPieces& pieces, const roofParms& defaults);
    int32_t addSoffitSurfaceFace(plan3D& model, const Roof& piece, const RangeList& ranges);
    int32_t addSoffitEdgeFaces(plan3D& model, const Roof& piece, const RangeList& ranges);
    // Faces over the simple pieces of the outline, each corner at the height
    // the function gives, turned up or down, of the kind, layer index and
    // material. Answers the faces built.
    int32_t addLiftedFaces(plan3D& model, const polyLineS& outline, const std::function<double(double, double)>& height,
                           bool up, int32_t kind, int32_t layer, int16_t material);
    // The four corners of the upright face under a piece edge, or none.
    std::vector<Location3> makeSoffitEdgeFace(const Roof& piece, int32_t edge, const RangeList& ranges) const;

    // --- Soffit outlines and their edges (SoffitRebuild.cpp) ---
    // The outline's edges that lie along one of the plane's walls (parallel,
    // the edge's middle over the wall within half its thickness and within
    // its length) move onto the wall's face on the plane's side, the edges
    // beside them following. Answers whether any moved.
    bool fitOutlineToWalls(Roof& outline) const;
    // The edge of the plane an edge of a derived polygon came from (its
    // source edge, carried in the line's tag; -1 for none).
    static int32_t getSourceEdge(const Line& edge);
    static void setSourceEdge(Line& edge, int32_t index);
    // Every edge of the derived polygon takes the index of the plane's first
    // edge that runs its way (0.0001), passes within 0.01 units of its middle
    // and covers more than 0.9 of it; -1 when none does.
    void matchEdges(polyLine& derived) const;
    // The edge's source edge when that is an edge of this plane running
    // roughly its way (0.7) and covering more than 0.2 of it; else -1.
    int32_t matchEdge(const Line& edge) const;
    // matchEdges with each of the plane's soffits.
    void rematchSoffitEdges();

    // --- Holes and skylights through a rebuild (RoofHoles.cpp) ---
    // The kinds of a hole's rim: square to the plane, plumb, or plumb
    // across the slope and square along it.
    static constexpr int32_t kRimSquare = 1;
    static constexpr int32_t kRimPlumb = 2;
    static constexpr int32_t kRimPlumbSquare = 3;
    static constexpr uint32_t kPlumbSquareSides = 0x1000;
    static constexpr double kFullCut = 10000.0;
    // The hole's rim: its skylight and join flags, every edge free with
    // join code 1, and by the kind the rim flags and the cut values of the
    // edges; a "Plumb/Square" rim needs four edges, others become plumb.
    void setHoleKind(int32_t kind, bool isSkylight, bool joinHost);
    // The rim kind the flags give: square, plumb/square, else plumb.
    int32_t getRimKind() const;
    // A hole the user made outlives a rebuild of the plane it cuts: the
    // first bit of its polyline flag byte (stored with it).
    bool isKeptThroughRebuild() const;
    void setKeptThroughRebuild(bool keep);
    // Whether the plane is a roof surface: not a ceiling or truss base
    // plane, a soffit or a hole.
    bool isRoofSurface() const;
    // Before its plane is rebuilt: each hole of the plane leaves its chain
    // and its picture; kept ones go to the list (owned there), the others
    // (and those a dormer built) are deleted. The plane itself stays for the
    // caller to delete.
    using HoleList = std::vector<std::unique_ptr<Roof>>;
    static void takeOffHoles(Roof& plane, HoleList& holes);
    // Makes the free hole a hole of the roof plane and the ceiling plane of
    // the document that contain it (mode 1 roof planes only, 2 ceiling
    // planes only, else both; a copy of the hole goes into the second):
    // it takes the plane's geometry (its own frame and glass materials and
    // frame sizes stay), layer and picture, and the rim. Answers whether a
    // plane took it. The hole must be in no picture or in a plane's.
    bool attachHole(Document& document, int32_t rimKind, int32_t mode);
    // After the rebuild: each hole of the list goes into the roof plane
    // that contains it (or, without one, the ceiling plane), keeping its rim
    // and skylight flag; a hole no plane contains is deleted. The list is
    // emptied; answers the holes attached.
    static int32_t attachHoles(HoleList& holes, Document& document);
    // After a move or an update: a hole its plane no longer contains goes
    // into the plane that now holds it, keeping its rim and skylight flag. False for a soffit, a
    // plane with its third option byte set, a polygon in no plan, or when
    // no plane took it; true when nothing needed doing.
    bool reattachHole();
    // Whether a roof plane of the document (any floor, not flagged 0x1 or
    // 0x8000, in the polygon's picture when it has one) contains the
    // polygon; ceilingHit tells whether a ceiling plane does. False for a
    // polygon with an arc.
    static bool overlapsPlanes(const polyLine& polygon, bool& ceilingHit, Document& document);

    // --- Skylights drawn by the user (RoofHoles.cpp) ---
    // The message when a skylight is drawn across a plane's outline.
    static constexpr int32_t kSkylightOutsideMessage = 272008027;
    // The outline becomes the rectangle of the two corners, from the top
    // left corner round by the top right one, each edge with a fresh edge
    // record. Corners nearer than the pick distance give nothing (false)
    // unless enlarge is set: then a square of two feet centred on the
    // current corner. A target plane hands over its baseline and pitch.
    bool setSkylightRectangle(const Location2& anchor, const Location2& current, double pickDistance, bool enlarge,
                              const Roof* target);
    // The first roof plane of the floor's picture that holds the polygon
    // and is no ceiling plane (planes flagged 0x1 or 0x8000 are passed over,
    // and so is the polygon itself); null for none, and for a polygon with
    // an arc.
    static Roof* findRoofPlaneAround(const polyLine& polygon, Document& document, const picture* floor);
    // A drawn skylight goes into the roof plane of its floor that holds it:
    // kept through rebuilds, a skylight joined to its host, and cut through
    // the ceiling under it too when the ceiling hole is automatic (mode 0,
    // else 1), its rim "Square Sides". False, and nothing changed, when no
    // plane takes it.
    bool placeSkylight(Document& document, const picture* floor, bool automaticCeilingHole);
    // The frame sizes a hole shows and keeps when its own are not positive:
    // 4 inches high, 2 inches wide (integer length steps).
    static int16_t defaultSkylightFrameHeight();
    static int16_t defaultSkylightFrameWidth();

    // A hole opens the roof hole dialog, a plane the polyline dialog.
    int32_t openDialog(edit& controller) override;
    // Out of the plan as a deletion kept for undo takes it: a hole also
    // leaves its plane's chain, so that the plane no longer holds or writes
    // it, and the plane is brought up to date. A plane leaves the floor's
    // list that holds it, with or without a picture link.
    void detach() override;
    // A skylight hole's row of the materials list: its width along the
    // baseline by its length up the slope, of the entry for a rectangle
    // square to the baseline or of the one for any other shape.
    void addMaterialListItems(matList& list) override;

    // --- Plane services (RoofPlaneServices.cpp) ---
    // The polyline's edge move; on a plane of at most four edges whose edge
    // before and after the moved one have no length (a triangle's apex
    // edge), the edge goes back a unit against the move, so that it keeps
    // a length of its own.
    int32_t offsetEdge(int32_t index, double distance, edit* context) override;
    using polyLineS::offsetEdge;
    // A copy of the plane with its loops, every joined edge moved out by the
    // rafter depth (doubled with the first option byte) and every edge with
    // a lower-line offset by that offset. Where that makes the outline
    // cross itself the move is halved, up to four tries; then an unmoved
    // copy comes back.
    std::unique_ptr<Roof> outlineWithJoinOffsets() const;
    // How far the arc of a curved plane (a negative radius) rises over the
    // chord; 0 on a flat plane, for a positive radius, and for a chord the
    // arc cannot span.
    double curveRise(const Normal& chord) const;

private:
    double mSoffitDrop = 0.0;
    int32_t mLevelSoffitDepth = 0;
    uint8_t mPieceFlags = 0;
    uint8_t mStripPiece = 0;
    double mPieceHeight = 0.0;
};

// The cotangent of the angle between two vectors; 0 when they are (nearly)
// parallel.
double cotBetween(const std::array<double, 3>& v, const std::array<double, 3>& w);
