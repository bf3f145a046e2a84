#pragma once
// Roof sections: a closed outline at a height whose every edge is a roof
// surface (a baseline with the pitch of the plane rising from it), from which
// the automatic roof generation grows the roof. Further loops of the chain
// are holes or further pieces of the same section. While a build runs the
// sections are held by a roof master; those kept afterwards stand in a plan
// as roof baseline polylines.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "foundation/segment3.h"

class Document;
class plan;
class roofMaster;
class roofParms;
class roofSurf;

class roofSec : public polyLineS {
public:
    static constexpr const char* kClassName = "roofSec";
    static constexpr int16_t kWhich = 53;

    // Bits of mSecFlags.
    static constexpr int16_t kRaised = 0x1;
    static constexpr int16_t kTakenIntoLevel = 0x2;
    static constexpr int16_t kLimitSet = 0x4;
    // Bits of mSecBits.
    static constexpr uint8_t kDefaultCeiling = 0x1;
    // A section the generation kept in a plan as a roof baseline.
    static constexpr uint8_t kGeneratedSection = 0x2;

    roofSec();
    // A copy of the outline (every edge as a roof surface) and the members;
    // with withLoops the further loops too, each copied the same way.
    roofSec(const roofSec& src, bool withLoops);
    roofSec& operator=(const roofSec&) = delete;
    // A section in a master leaves it.
    ~roofSec() override;

    VISITABLE_AS(roofSec, polyLineS)
    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }
    int32_t getTypeNameStringId() const override { return 6053; }
    int32_t getTypeNameStringId2() const override { return 6053; }
    // A copy without loops.
    lobject* clone() const override { return new roofSec(*this, false); }
    polyLine* cloneEmpty() const override;
    // A copy with its loops.
    roofSec* makeCopy() const { return new roofSec(*this, true); }

    // --- Stream -------------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The section's own part, after the polyline part, in the stream's
    // version; the polyline's flag byte and layer are read already.
    void readMembers(baseIOStream& stream);
    // A section's edges are roof surfaces, written with the line's tag; a
    // plain line record becomes a surface, anything else is refused.
    Line* makeEdgeFromRecord(baseIOStream& stream) override;
    Line* readEdgeObject(baseIOStream& stream, bool marked) override;
    int16_t edgeRecordTag(const Line& edge) const override;

    // The mirror image: every loop's surfaces mirrored and their order
    // turned, so that each loop keeps its turning sense; the reference point
    // mirrored.
    void mirror(const pvector& axis) override;
    // With roof edges built, the start of every surface's first roof edge
    // in 3D; without, the outline's own bounds.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // A plain line edge becomes a roof surface in its place.
    void setRoofSurface(Line* edge) override;

    // --- Surfaces and loops ----------------------------------------------------------
    // Edge i as a surface; a missing one throws the null check.
    roofSurf* surface(int32_t i) const;
    // Edge i as a surface; null for an index outside the loop, an empty
    // slot or an edge of another kind.
    roofSurf* surfaceOrNull(int32_t i) const;
    // The distance of the point from the line, positive on its right (the
    // inside of a section, where its edges move for a positive distance).
    static double rightOfLine(const pvector& line, const Location2& point);
    roofSec* firstLoop() const;
    roofSec* nextLoop() const;
    roofSec* nextLoopOfChain() const;

    // --- Surface planes (RoofSurfacePlanes.cpp) -----------------------------------------
    // Every loop of the chain from this one on: the surfaces' planes, then
    // the degenerate surfaces removed.
    void prepareSection();
    // Removes and deletes every surface of this loop whose side lines make
    // it degenerate, the one before it examined again after each removal.
    void removeDegenerateSurfaces(int32_t count);
    // One surface that starts a chain of neighbours, as it was before the
    // chain was stretched.
    struct ChainRecord {
        int32_t edge = -1;
        roofSurf* surface = nullptr;
        pvector line;
        segment3 endLine;
    };
    // Every surface of every loop that starts a chain of neighbours runs to
    // the end of the chain's last surface and takes its end line; the old
    // lines are answered for restoreNeighbourChains.
    std::vector<ChainRecord> stretchNeighbourChains();
    static void restoreNeighbourChains(std::vector<ChainRecord>& snapshot);

    // --- Levels (RoofSectionLevels.cpp) -------------------------------------------------
    // Raises the section to height h: at h within 0.005 of the height
    // (h > 0) nothing changes and 1 is answered; otherwise the section is
    // marked raised and every surface not continuing another rebuilds its
    // outline up to h. The low bit of the answer says that every surface is
    // vertical.
    int32_t raiseTo(double h);
    // The raise the generation makes to an event: as raiseTo, but a height
    // however little above the section (more than a millionth) is raised
    // to, so that events that follow each other closely each get a level.
    int32_t raiseToEvent(double h);
    // The next height above the section at which a further loop starts, or
    // at which the plane of a sloped surface of a loop passes over a corner
    // where two vertical surfaces turn back into the section (the further
    // loops of an outer section asked too); -1 for none.
    double nextEventHeight() const;
    // Lowers r to the height of the plane of a sloped surface of this loop
    // over the point, when that lies more than 0.1 u above lowest and the
    // point lies inside both of the surface's side lines (within 12 u).
    void lowerEventAtPoint(const Location2& point, double lowest, double& r) const;
    // Lowers r (negative: none yet) to the lowest height at which the
    // section's shape changes: a surface's side lines meet, or a corner
    // turning back into the section reaches the plane of a surface across
    // from it; then to a surface's stop height where it lies lower.
    void eventFromSideLines(double& r) const;
    // The sections of the next level, made from the top edges of the raised
    // surfaces at height m: each ring of top edges that still encloses an
    // area, split where it touches itself, gives a section whose surfaces
    // keep the pitches of the surfaces below (which they name as their
    // chain head). The caller owns what is answered.
    std::vector<roofSec*> makeNextLevel(double m) const;

    // --- Holes (RoofSectionHoles.cpp) ---------------------------------------------------
    // Hands the further loops of this section on to the sections of its
    // next level: a raised loop by its own next level, any other by a
    // prepared copy. Each goes to the first new section round a point inside
    // it; it is deleted there when that section stands at or above the
    // loop's limit height, becomes a further loop of it when it lies wholly
    // inside and force is set or the loop was raised, and is cut out of it
    // otherwise. Every new section then refreshes its lowest loop height.
    void distributeLoops(std::vector<roofSec*>& newSections, bool force) const;
    // Cuts the hole out of section index of the vector: the first piece
    // takes its place, further pieces are appended, and the old section and
    // the hole are deleted (a section cut away whole leaves the vector).
    // False when the vector is left empty of sections or an input is missing.
    static bool subtractLoop(std::vector<roofSec*>& sections, size_t index, roofSec* hole);
    // A copy of a further loop, without loops of its own and with its
    // planes and side lines, to be handed on to a next level.
    roofSec* prepareHoleCopy() const;

    // --- Preparation (RoofSectionPreparation.cpp) -------------------------------------
    // When any surface has an edge offset: a copy with its loops, every such
    // edge moved by minus its offset, kept in slot (replacing what was
    // there) and answered; otherwise this section.
    roofSec* applyEdgeOffsets(std::unique_ptr<roofSec>& slot);
    // Where a gable and a sloped surface run on in one direction: a break
    // surface of length 0 between them at height h, or, for a gable that
    // may merge, the sloped surface run over it.
    void insertGableBreaks(double h, double tolerance);
    // Two break surfaces of length 0 at every convex corner between two
    // surfaces that ask for corner breaks, at the pitch.
    void insertCornerBreaks(double pitch);
    // Every surface of every loop standing more than 1 above the section
    // becomes a wall plane at the section's height.
    void makeVerticalAbove();
    // The eaves on both sides of a gable take one pitch (the one nearer the
    // default when both are breaks); breaks between two pieces of one eave
    // that differ in their extension bit are removed.
    void harmonisePitches(double defaultPitch);
    // This piece of a cut section takes over the source's break surfaces
    // where its outline runs on through them.
    void copyGableEnds(const roofSec& source);

    // --- Clean-ups before building (RoofSectionCleanups.cpp) ----------------------------
    // Parallel sloped edges of one pitch (within 0.01 degrees) that jog by
    // less than 3 units move onto one line, so that one roof surface covers
    // both; pieces that gable lines made are left. A move may close the
    // edge between them to nothing but never turns a neighbour round.
    void alignParallelEdges();
    // An edge no longer than maxLength between two neighbours that run the
    // same way is a connector (roofSurf::kBreakSurface) when exactly one of
    // them is vertical; between two vertical ones a sloped edge is none.
    void markShortEdgesBetween(double maxLength);
    // A straight edge no longer than maxLength goes into its neighbour
    // (previous first) when that is at least as long and runs the same way.
    void absorbShortEdges(double maxLength);
    // Eaves in line on both sides of a notch reaching into the section
    // become one surface spanning it (the notch's edges go) when the notch
    // is no deeper than half its width, no edge of it is bearing, and (with
    // a cut above 0) the roof over the gap, half the gap up the slope of
    // the notch's first edge, stays 0.1 units below the cut. Eaves of one
    // line that differ in pitch, kind or wall settings stay apart. An eave
    // nearly in line with another (less than 2.1 units off) is reported
    // once while warned is clear (which it then sets). Answers the number
    // of notches spanned.
    int32_t bridgeNotches(double cut, bool& warned);
    // Whether edge i can move by the distance along its right normal
    // without turning a neighbour round.
    bool canMoveEdgeBy(int32_t i, double distance) const;
    // A short edge (under 2.1 units) in a jog between a gable and an eave
    // that run on the same way is turned square to them and becomes a
    // connector carrying the eave's flags and pitch, running from the
    // gable's line towards the eave's: a gable after the eave is drawn
    // across to just past the eave's line.
    void fixShortConnectors();
    // Edges that run within the tolerance of a standard plan angle (but not
    // on it) are turned onto it, about their start or end, and meet their
    // neighbour there again; an edge more than 0.013 radians off only when
    // that swings its far end by less than 4 units. With a plan and
    // useWalls a straight wall at the edge's midpoint must run at that
    // angle.
    void snapEdgesToWallAngles(plan* floorPlan, bool useWalls, double tolerance);
    // A bearing gable facing another across a gap of under 12 units is
    // pushed over the gap, one unit past the other gable's line, so that
    // the two roofs meet.
    void separateFacingGables();

    // --- Joining the edges of a new section (RoofEdgeJoining.cpp) -----------------------
    // What joinRoofEdges did to the outline.
    enum class EdgeJoin { kNone, kEndsMoved, kConnectorAdded, kPreviousMerged, kEdgeMerged };
    // Joins edge (the later) to previous, the edge before it. Edges that run
    // the same way (0.01): more than 0.1 units apart with exactly one of
    // them vertical, a vertical connector is put between them; in line
    // (within 0.1 units), of one kind and one set of roof settings and
    // neither along a curved wall, the shorter goes into the longer, which
    // then meets its neighbour on that side again. Edges that turn and do
    // not touch (0.01) have their ends moved to where their lines cross.
    EdgeJoin joinRoofEdges(int32_t previous, int32_t edge);
    // Moves the touching ends of an edge and its neighbour (the edge before
    // or after it) to where their lines cross; false when they do not.
    bool meetNeighbourAt(int32_t edge, int32_t neighbour);
    // joinRoofEdges round the whole outline, closing it last, until nothing
    // more joins; three edges always stay.
    void joinEdgesAround();

    // --- Eave heights (RoofSectionEaves.cpp) -------------------------------------------
    // Edges whose pitch or own overhang differs from the defaults move so
    // that their fascia comes to the height of the default eave's fascia
    // (the default overhang times the default slope below the baseline);
    // their overhang shrinks or grows by as much. Edges of uniform runs
    // follow a raise of the section. A move that would turn a neighbour
    // round is not made.
    // First every bearing gable whose neighbours turn away from it is given
    // its overhang where none of the sections is in the way
    // (roofSurf::lowerGableWallEave).
    void levelEaveHeights(const roofParms& parms, const std::vector<roofSec*>& sections = {});
    // Bearing edges beside eaves whose overhang runs out to another distance
    // than the edge's own or the gable overhang: a gable moved out goes on
    // out to that distance (unless a neighbour would turn round); another
    // edge records it as its offset.
    void adjustEavesAtGableOverhangs(Document& document);
    // The moves of levelEaveHeights: offsets by edge (along the right
    // normal), the number counted, the raise, the edges of uniform runs and
    // the number of vertical edges.
    void applyEaveOffsets(std::vector<double>& offsets, int32_t counted, double raise,
                          const std::vector<int32_t>& uniformEdges, int32_t verticalCount);

    // --- Alcoves (RoofSectionAlcoves.cpp) -----------------------------------------------
    // The notch narrower than size whose longest edge is shortest: the edges
    // after a right turn of the outline, each shorter than size, up to the
    // next right turn. Notches at gables or connectors are passed over.
    // False when there is none.
    bool findAlcove(double size, int32_t& first, int32_t& last) const;
    // Fills every alcove narrower than size: its edges go and the edges on
    // both sides meet (where their lines cross less than twice the overhang
    // beyond them), or are joined by one edge.
    void fillAlcoves(double overhang, double size);
    // fillAlcoves on this section with size, then on each further piece of
    // its chain (holes left alone) with size or the overhang and 4 units,
    // whichever is less: a piece's eaves overhang the wall below it. At
    // most 32 pieces; a 33rd is reported and ends the walk.
    void fillChainAlcoves(double overhang, double size);

    // Every knee-wall edge of the section and its chained loops joins its
    // partner across the wall (roofSurf::joinKneeWall); those whose
    // neighbours could not take the move yet are tried once more after
    // the others. The document (when given) answers the ceiling heights.
    void joinKneeWalls(bool report, Document* document = nullptr);
    // Edges shorter than distance go (not connectors nor edges carrying the
    // slope on down), their neighbours meeting where they were; neighbours
    // running one way (direction: cross product) with the later one's end
    // within distance of the first one's line become the first, when both
    // build the same roof (flags, pitch, height, run and upper pitch).
    void mergeCollinearEdges(double distance, double direction);
    // Every edge of the section that asks for its slope to be extended
    // downward gets roofSurf::extendSlopeDownward once; answers how many
    // bumps became sections of their own (each added to the master).
    int32_t extendSlopesDownward(bool report);

    // --- Fix-step clean-ups (RoofSectionFixes.cpp) --------------------------------------
    // Gable-line pieces whose end is a connector reach on to the nearest
    // crossing edge less than 6 units away; the connector takes that edge's
    // roof data.
    void extendGableLinePieces();
    // An edge pitched at another edge's upper pitch moves (by under 3 units)
    // so that it lines up with that edge's upper roof part.
    void alignPitchChangeEdges();

    // --- Members ------------------------------------------------------------------------
    int16_t getSecFlags() const { return mSecFlags; }
    void setSecFlags(int16_t flags) { mSecFlags = flags; }
    double getHeight() const { return mHeight; }
    // The height, and the lowest height among the chain's loops.
    void setHeight(double h);
    double getLowestLoopHeight() const { return mLowestLoopHeight; }
    void setLowestLoopHeightValue(double h) { mLowestLoopHeight = h; }
    double getLimitHeight() const { return mLimitHeight; }
    void setLimitHeight(double h) { mLimitHeight = h; }
    int32_t getHeightFine() const { return mHeightFine; }
    void setHeightFine(int32_t fine) { mHeightFine = fine; }
    roofMaster* getOwnerMaster() const { return mOwner; }
    void setOwnerMaster(roofMaster* master) { mOwner = master; }
    const Location2& getRefPoint() const { return mRefPoint; }
    void setRefPoint(const Location2& p) { mRefPoint = p; }
    int16_t getFloor() const { return mFloor; }
    void setFloor(int16_t floor) { mFloor = floor; }
    int16_t getGroup() const { return mGroup; }
    void setGroup(int16_t group) { mGroup = group; }
    uint8_t getSecBits() const { return mSecBits; }
    void setSecBits(uint8_t bits) { mSecBits = uint8_t(bits & 0x3); }
    bool isGenerated() const { return (mSecBits & kGeneratedSection) != 0; }
    // The outline's update; a kept section changed while roofs are rebuilt
    // automatically makes the document's rooms and fascia due again, which
    // brings the roof rebuild back.
    int32_t update(int32_t flags) override;
    using polyLineS::update;

protected:
    polyLineS* copyAsLoop() const override { return new roofSec(*this, false); }

private:
    void reset();
    // raiseTo with the least rise that counts.
    int32_t raiseAbove(double h, double least);
    void giveEdgesSurfaces();

    int16_t mSecFlags = 0;
    double mHeight = -1.0;
    double mLowestLoopHeight = -1.0;
    double mLimitHeight = -1.0;
    int32_t mHeightFine = 0;
    roofMaster* mOwner = nullptr;
    Location2 mRefPoint;
    int16_t mFloor = 0;
    int16_t mGroup = 0;
    uint8_t mSecBits = 0;
};
