#pragma once
// Roof surfaces: one edge of a roof section. The plan line is the lower edge
// (the baseline) of one planar piece of roof; the surface keeps the pitch and
// plane of that piece, its 3D outline as far as the generation has built it
// (the roof edges), the links to surfaces of other sections that continue it,
// and, at the end, the roof plane made from it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "cad/Line.h"
#include "foundation/Location3.h"
#include "foundation/segment3.h"
#include "roof/roofEdge.h"

class Document;
class Roof;
class roofParms;
class roofSec;

// One node of a surface outline under construction: its segment, what lies
// across it and the index of the next node (the list starts at node 0 and
// comes back to it).
struct SurfaceOutlineNode {
    segment3 segment;
    int32_t kind = 0;
    roofSurf* surface = nullptr;
    int32_t next = 0;
};

class roofSurf : public Line {
public:
    static constexpr const char* kClassName = "roofSurf";
    static constexpr int16_t kRecordType = 251;

    // Option bits of mSurfFlags.
    static constexpr uint32_t kVertical = 0x1;
    static constexpr uint32_t kCornerBreaks = 0x2;
    static constexpr uint32_t kBreakSurface = 0x20;
    static constexpr uint32_t kContinuation = 0x80;
    static constexpr uint32_t kMergeVertical = 0x100;
    // Lies over a door or window that carries a gable over it.
    static constexpr uint32_t kOverOpening = 0x400;
    static constexpr uint32_t kUpperPitchSloped = 0x1000;
    static constexpr uint32_t kUpperPitchVertical = 0x2000;
    static constexpr uint32_t kExtendOther = 0x40000;
    static constexpr uint32_t kMovedOutAsGable = 0x80000;
    static constexpr uint32_t kPreference137Off = 0x400000;
    static constexpr uint32_t kSpecialWallSide = 0x800000;
    // A material slot that takes the default.
    static constexpr int16_t kDefaultMaterial = int16_t(0x8000);

    roofSurf();
    // A surface along the line, its geometry and attributes copied.
    explicit roofSurf(const Line& line);
    // Every member but the edges, the neighbour links, the roof plane, the
    // continuation and the construction mark.
    roofSurf(const roofSurf& other);
    // Every member: the edges copied into an array of this surface's own,
    // the links taken as they are.
    roofSurf& operator=(const roofSurf& other);
    ~roofSurf() override;

    VISITABLE_AS(roofSurf, Line)
    int16_t getRecordType() const override { return kRecordType; }
    lobject* clone() const override { return new roofSurf(*this); }
    Line* copyLine() const override { return new roofSurf(*this); }

    // --- Stream ---------------------------------------------------------------------
    // Files before the surface's current layout cannot be read and are
    // refused as damaged data; the object is then discarded by the caller.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The mirror image: the line mirrored and turned round, the outline
    // mirrored, turned round and reordered keeping its first record, the
    // plane mirrored; a chain head takes its continuations with it. A surface
    // that owns a roof plane is reported (its plane is not mirrored).
    void mirror(const pvector& axis) override;

    // The line's bounds, then the roof plane's.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // --- Edges ---------------------------------------------------------------------
    int32_t getNumEdges() const { return mNumEdges; }
    // Record i; an index out of range is reported and answers null.
    roofEdge* edge(int32_t i) const;
    const segment3& edgeSegment(int32_t i) const;
    int32_t edgeKind(int32_t i) const;
    roofSurf* edgeNeighbour(int32_t i) const;
    void setEdgeSegment(int32_t i, const segment3& segment);
    void setEdgeSavedSegment(int32_t i, const segment3& segment);
    void setEdgeKind(int32_t i, int32_t kind);
    bool isEdgeEaveMatched(int32_t i) const;
    void setEdgeEaveMatched(int32_t i, bool value);
    bool isEdgeCornerCollapsed(int32_t i) const;
    void setEdgeCornerCollapsed(int32_t i, bool value);
    // Every member of the record but its object part.
    void setEdge(int32_t i, const roofEdge& record);
    // A new array of n default records; the count is the caller's to set.
    void allocateEdges(int32_t n);
    void setNumEdges(int32_t n) { mNumEdges = n; }
    // The outline from a node list (see SurfaceOutlineNode); nodes shorter
    // than 0.01 are dropped; fewer than three left clear the outline. A
    // list that does not come back to node 0 is reported and changes nothing.
    void setEdgesFromNodes(std::span<SurfaceOutlineNode> nodes);
    // Splits the first edge that the record's segment covers in part into
    // the covered piece (naming the other surface) and the pieces before and
    // after it; 1 when an edge was split, 0 when none was.
    int32_t splitEdgeAlong(roofSurf* other, const roofEdge& record);
    // The record's segment keeps its start and direction and takes the
    // length.
    static void setEdgeLength(roofEdge& record, double length);
    // The record's segment starts at the point, its offset kept.
    static void setEdgeStart(roofEdge& record, const Location3& point);
    // Half the sum over the outline's corners of the cross products: its
    // length is the outline's area, its z the plan's signed area (positive
    // with the inside to the right).
    Location3 vectorArea() const;

    // --- Plane and members ---------------------------------------------------------
    const Location3& normal() const { return mNormal; }
    void setNormal(const Location3& n) { mNormal = n; }
    double getPlaneD() const { return mPlaneD; }
    void setPlaneD(double d) { mPlaneD = d; }
    double getBaseHeight() const { return mBaseHeight; }
    void setBaseHeight(double height) { mBaseHeight = height; }
    double getPitchAngle() const { return mPitchAngle; }
    void setPitchAngle(double degrees) { mPitchAngle = degrees; }
    uint32_t getSurfFlags() const { return mSurfFlags; }
    void setSurfFlags(uint32_t flags) { mSurfFlags = flags; }
    bool isVertical() const { return (mSurfFlags & kVertical) != 0; }
    bool isContinuation() const { return (mSurfFlags & kContinuation) != 0; }
    int16_t getSurfBits() const { return mSurfBits; }
    int32_t getStopHeightFine() const { return mStopHeightFine; }
    void setStopHeightFine(int32_t fine) { mStopHeightFine = fine; }
    int16_t getUpperPitch() const { return mUpperPitch; }
    void setUpperPitch(int16_t pitch) { mUpperPitch = pitch; }
    int32_t getRunFine() const { return mRunFine; }
    void setRunFine(int32_t fine) { mRunFine = fine; }
    int16_t getFloor() const { return mFloor; }
    void setFloor(int16_t floor) { mFloor = floor; }
    int16_t getSideFlags(int32_t end) const { return mSideFlags[end != 0 ? 1 : 0]; }
    void setSideFlags(int32_t end, int16_t flags) { mSideFlags[end != 0 ? 1 : 0] = flags; }
    int16_t getMaterial(int32_t i) const { return mMaterials[size_t(i)]; }
    void setMaterial(int32_t i, int16_t material) { mMaterials[size_t(i)] = material; }
    int16_t getStyle() const { return mStyle; }
    void setStyle(int16_t style) { mStyle = style; }
    int16_t getSkylightFrameHeight() const { return mSkylightFrameHeight; }
    void setSkylightFrameHeight(int16_t height) { mSkylightFrameHeight = height; }
    int16_t getSkylightFrameWidth() const { return mSkylightFrameWidth; }
    void setSkylightFrameWidth(int16_t width) { mSkylightFrameWidth = width; }
    double getBaselineShift() const { return mBaselineShift; }
    void setBaselineShift(double shift) { mBaselineShift = shift; }
    double getEdgeOffset() const { return mEdgeOffset; }
    void setEdgeOffset(double offset) { mEdgeOffset = offset; }
    // How far a gable was pushed across the gap to a gable facing it; 0
    // while it never was.
    double getGableShift() const { return mGableShift; }
    void setGableShift(double shift) { mGableShift = shift; }
    // A gable kept at its wall because another section stands in its
    // overhang: the slopes beside it get no rake overhang either.
    bool isGableOverhangRefused() const { return mGableOverhangRefused; }
    void setGableOverhangRefused(bool refused) { mGableOverhangRefused = refused; }
    int32_t getLastBaseEdge() const { return mLastBaseEdge; }
    void setLastBaseEdge(int32_t index) { mLastBaseEdge = index; }
    const std::optional<int32_t>& getWallIndex() const { return mWallIndex; }
    void setWallIndex(std::optional<int32_t> index) { mWallIndex = index; }
    const segment3& getStartLine() const { return mStartLine; }
    void setStartLine(const segment3& line) { mStartLine = line; }
    const segment3& getEndLine() const { return mEndLine; }
    void setEndLine(const segment3& line) { mEndLine = line; }
    uint32_t getSurfaceColor() const { return mColor; }
    void setSurfaceColor(uint32_t color) { mColor = color; }

    // --- Plane and side lines (RoofSurfacePlanes.cpp) ----------------------------------
    // The plane rising from the baseline at the pitch, to the right of the
    // baseline's direction.
    void computePlane();
    // The line where this plane meets the other's, oriented (see the .cpp)
    // and 3000 units long.
    segment3 planeIntersection(const roofSurf& other) const;
    // The lines where this plane meets those of the surfaces before and
    // after it in the loop, and the side flags; true when the surface is
    // too short to stay (its side lines cross behind its start).
    bool computeSideLines();
    // Whether the baseline and the two surfaces beside it, neighbours of
    // each other and parallel to it, close a wedge.
    bool surfaceCloses() const;

    // --- Outline (RoofSectionLevels.cpp) -----------------------------------------------
    // The surface's roof edges rebuilt as its outline from the baseline up to
    // height x, bounded by its two side lines: a trapezoid with a horizontal
    // top edge (kind -3) where the side lines are still apart at x, the
    // triangle up to their meeting point where they meet below x. With x at
    // or below 0 the outline runs up to the meeting point (and has no
    // top edge). A flat or vertical surface, or one whose side lines cannot
    // bound it, is left without edges. The mode bits are kept for callers.
    void buildOutline(double x, int32_t mode);
    // The height of the surface's plane over a plan point; the base height
    // for a vertical plane.
    double planeHeightAt(const Location2& point) const;

    // --- Repairs (RoofSurfaceRepairs.cpp) ----------------------------------------------
    // Flag of a surface whose pitch and run are the same all round its loop.
    static constexpr uint32_t kSharedPitchRun = 0x100000;
    // Whether every surface of the section beside this one, both ways round
    // up to a gable (0x1), a knee wall (0x200) or the loop's end, has its
    // pitch and run; if so the surface is marked 0x100000. Never with the
    // roof defaults' 0x4000000.
    bool sharesPitchAroundLoop(const roofParms& parms);
    // Whether the surface ends at a kept break (bit 0x20).
    bool endsAtKeptBreak() const;
    // Same flags, and both pitches on the same side of 89 degrees (89 itself
    // matching neither).
    bool isSameKindForMerge(const roofSurf& other) const;
    // The distance an eave edge moves within the plane to give the overhang:
    // the rise over the sine of the pitch, the rise taken from the gable run
    // (0x2000) or from the shared run (0x100000) when those flags are set;
    // beyond both 4 eave runs and 96 units, the eave run over the cosine.
    double getOverhangRun(double gableRun, double eaveRun, double& rise) const;
    // The height of the surface's plane over a plan point, from its line.
    double heightAt(double x, double y) const;
    // Moves edge a within the plane, square to itself, by x (outward and down
    // for x > 0); its neighbours meet it again. Answers the distance moved
    // (negative for x < 0), 0 when the edge is shorter than 0.1 units, a
    // neighbour shorter than 0.01 would be crossed or the lines do not meet;
    // a failed move changes nothing. A moved surface drops its roof plane.
    double moveEdge(int32_t a, double x);
    // Edges not nearly vertical running against edge 0 become kind -5.
    void markGableSideEdges();
    // Removes the records strictly between a and b (forward from a, wrapping);
    // with swap the two change roles first. The indices come back as they
    // are after the removal.
    void removeEdgeRange(int32_t& a, int32_t& b, bool swap);
    // Removes the edges next to edge i shorter than 0.001 whose further
    // neighbour is not nearly parallel to them, when edge i is at least a
    // foot long; the removed indices come back in order. True when any went.
    bool removeTinyNeighbours(int32_t i, std::vector<int32_t>& removed);

    // The roof settings of the straight wall under the surface's line (the
    // longest overlap, parallel, between its faces give or take 0.1 units)
    // when its far side is the outside: full gable (vertical, may take a
    // neighbour's pitch), high shed or gable, knee wall, slope extended
    // downward, the pitch, the upper pitch from its start height and the
    // run. Walls of other floors and curved walls are not looked at.
    void applyWallSettings(Document& document, int16_t floor);
    // A wall's pitch value as degrees: minutes of arc in a metric document,
    // rise in sixteenths per foot of run otherwise.
    static double wallPitchDegrees(int32_t value, bool metric);

    // --- Gable lines (RoofGableLines.cpp) ---
    // Made from a gable line: with kVertical and kCornerBreaks on a piece
    // that a gable line made vertical.
    static constexpr uint32_t kGableLinePiece = 0x8;
    // Splits the surface where gable lines drawn just inside its wall lie
    // along it: the stretch along each such line becomes a vertical piece.
    // The pieces before the surface's own (last) stretch are appended to
    // pieces in order along the line, then the surface itself, which now
    // keeps only the last stretch. A line that split the surface leaves the
    // list. The second rules reach 5 feet in from the surface, the first 9
    // units.
    void splitAtGableLines(std::vector<roofSurf*>& pieces, std::vector<const Line*>& gableLines, bool secondRules);

    // One overhang move the first round could not make in full: the edge and
    // the distance still to go.
    struct OverhangMove {
        roofSurf* surface = nullptr;
        int32_t edge = 0;
        double distance = 0.0;
        segment3 corner;
    };
    // The most overhang moves recorded in one build.
    static constexpr size_t kMostOverhangMoves = 48;
    // Moves edge a out by its overhang (a matched eave by its matched or the
    // gable overhang, a free eave by its overhang run from the default rise)
    // and records what the move could not make.
    void collectOverhangMove(const roofParms& parms, int32_t a, double defaultRise, std::vector<OverhangMove>& moves);

    // The mark of an edge along a knee wall.
    static constexpr uint32_t kKneeWall = 0x200;
    // Outcomes of joinKneeWall.
    static constexpr int32_t kKneeJoined = 0;
    static constexpr int32_t kKneeNothingDone = 1;
    static constexpr int32_t kKneeNotYet = 2;
    // This knee-wall edge and its partner across the wall (the lower
    // section's gable, the higher section's eave) meet where the lower
    // roof, run on past the wall, reaches the higher eave's height: the
    // higher eave moves back and the lower section grows by as much, and is
    // limited to that height. The outcome in state; with lastTry, a move
    // its neighbours cannot take is reported. Other problems are reported
    // with report, the edge marked. With a document, a lower roof that
    // would come less than 13 units above the ceiling beside the wall is
    // refused.
    void joinKneeWall(bool lastTry, bool report, int32_t& state, Document* document = nullptr);

    // Edge marks that wall settings give: the roof continues downward over
    // a bump of the outline at this edge ("Extend Slope Downward").
    static constexpr uint32_t kExtendSlopeDown = 0x800;
    // An edge marked kExtendSlopeDown on the outer side of a bump of its
    // section (a bay set out from an eave wall): the bump becomes a section
    // of its own, its baseline lowered so that its roof continues the main
    // eave's plane downward, closed by a gable on the eave line. Without
    // apply it only tells whether that can be done. When it cannot, the
    // reason is reported (with report) with the edge marked.
    bool extendSlopeDownward(bool apply, bool report);

    // Whether moving the edge by x along its right normal would make a
    // neighbouring edge vanish or turn round.
    bool wouldCollapseNeighbour(double x) const;

    // --- Gable overhangs (RoofGableOverhangs.cpp) --------------------------------------
    // A bearing gable whose two neighbours turn away from it moves out by its
    // own overhang or the gable overhang (plus any earlier offset), when
    // checkGableWallClearance lets it; it is then marked kMovedOutAsGable and
    // its offset cleared, and the answer is false. Other edges, gables moved
    // already and gables that stay answer true. With countNeighbours a gable
    // between two neighbours that each count (their further neighbour
    // vertical, or they are no connectors) stays.
    bool lowerGableWallEave(const roofParms& parms, bool countNeighbours, const std::vector<roofSec*>& sections);
    // Whether the gable's overhang is free: the edge moved out by its
    // overhang crosses no outline of the sections, and no gable that has
    // not moved out stands beside an edge of theirs along a knee-wall
    // neighbour of this one. When it is not free, gables moved out beside
    // such edges go back to their walls.
    bool checkGableWallClearance(const roofParms& parms, const std::vector<roofSec*>& sections);
    // The drop of the edge's eave for an overhang, by the rules of
    // getOverhangRun (the overhang standing for the gable run), drop the
    // one given for a plain edge.
    double getEaveDrop(double overhang, double normalOverhang, double drop) const;

    // Looks past the next three edges of the section for a bearing gable
    // that faces this one across a gap of under 12 units; pushes this one
    // over the gap (1 unit past it) and answers whether it did.
    bool pushFromFacingGable();

    // --- Links ---------------------------------------------------------------------
    roofSurf* getChainHead() const { return mChainHead; }
    void setChainHead(roofSurf* head) { mChainHead = head; }
    roofSurf* getNextInChain() const { return mNextInChain; }
    void setNextInChain(roofSurf* next) { mNextInChain = next; }
    roofSurf* getNextNeighbour() const { return mNextNeighbour; }
    roofSurf* getPrevNeighbour() const { return mPrevNeighbour; }
    // Makes next the surface that continues this one (the two links name
    // each other); null unlinks.
    void linkNextNeighbour(roofSurf* next);
    Roof* getRoofPlane() const { return mRoofPlane.get(); }
    void setRoofPlane(std::unique_ptr<Roof> plane);
    std::unique_ptr<Roof> takeRoofPlane();

    // The section of this surface (of its chain head for a continuation).
    roofSec* neighbourSection() const;
    // The outer loop of that section, or null.
    roofSec* sectionFirstLoop() const;
    // The surface after (which 1) or before (which 0) this one in its
    // section, wrapping round; null outside a section.
    roofSurf* adjacentSurface(int32_t which) const;
    // The distance from the line of the first edge after this one round the
    // section that points the other way and has this one's middle on its
    // inner side; the largest double for none.
    double distanceToFacingEdge() const;
    // The surface's edge index in its section; -1 outside one.
    int32_t edgeIndexInSection() const;

private:
    friend struct SurfaceStream;
    void resetMembers();
    void copyValues(const roofSurf& other);
    void deleteChain();

    double mBaseHeight = 0.0;
    double mPlaneD = 0.0;
    Location3 mNormal{1.0, 0.0, 0.0};
    std::unique_ptr<roofEdge[]> mEdges;
    int32_t mEdgeCapacity = 0;
    int32_t mNumEdges = 0;
    roofSurf* mChainHead = nullptr;
    roofSurf* mNextNeighbour = nullptr;
    roofSurf* mPrevNeighbour = nullptr;
    int16_t mSurfBits = 1;
    double mPitchAngle = 0.0;
    std::unique_ptr<Roof> mRoofPlane;
    int32_t mStopHeightFine = -1;
    int16_t mUpperPitch = -1;
    std::optional<int32_t> mWallIndex;
    int32_t mRunFine = -1;
    int16_t mFloor = 0;
    roofSurf* mNextInChain = nullptr;
    uint32_t mSurfFlags = 0;
    segment3 mStartLine;
    segment3 mEndLine;
    std::array<int16_t, 2> mSideFlags{};
    std::array<int16_t, 5> mMaterials{};
    int16_t mStyle = 0;
    int16_t mSkylightFrameHeight = 0;
    int16_t mSkylightFrameWidth = 0;
    uint32_t mColor = 0;
    double mBaselineShift = 0.0;
    int32_t mLastBaseEdge = 0;
    double mEdgeOffset = 0.0;
    double mGableShift = 0.0;
    bool mGableOverhangRefused = false;
};
