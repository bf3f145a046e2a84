#pragma once
// Stair flights.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cad/polyLine.h"
#include "document/StepTrace.h"
#include "document/WallAttachmentLinks.h"
#include "document/SparsePtrArray.h"
#include "stairs/path.h"
#include "symbols/SymbolLink.h"

class Document;
class landing;
class matList;
class moldingObject;
class opening;
class plan;
class plan3D;
class room;
struct StairBuild3D;
class RailTransition;
class stepObj;
class Wall;
struct railingSpec;

// The railing transitions a stair section owns, one for each end and side
// (side + 2 x end). A copy of a section starts without any.
class RailTransitionTable {
public:
    static constexpr int kSlots = 4;
    RailTransitionTable() = default;
    RailTransitionTable(const RailTransitionTable&) {}
    RailTransitionTable& operator=(const RailTransitionTable&) { return *this; }
    ~RailTransitionTable();
    // Stores the transition at the slot; the one held there before goes.
    void hold(int index, RailTransition* transition);
    // Empties the slot while it holds that transition.
    void release(int index, const RailTransition* transition);
    RailTransition* get(int index) const;

private:
    std::array<RailTransition*, kSlots> mHeld{};
};

// The stored settings of a stair section, in their stream order where they
// are stored. Lengths marked fine are fine units (sixteenths of an inch,
// millimetres in a metric document); the others model units.
struct StairSectionFields {
    int16_t sorder = 0;
    int16_t lastOrder = 0;
    uint32_t flags = 0;
    uint32_t flags2 = 0;
    int16_t riserExtra = 0;     // fine
    int16_t stringerDepth = 0;  // fine
    int16_t runnerWidth = 0;    // fine
    int16_t walklineOffset = 0; // fine
    int16_t wallClearance = 0;  // fine
    double heightToReach = 0.0;
    double treadWidth = 0.0;
    int16_t numTreads = 0;
    int16_t direction = 0; // 0 up, 1 down
    double riserHeight = 0.0;
    double bestTread = 0.0;
    double staircaseBottom = 0.0;
    double staircaseRise = 0.0;
    int16_t unnamedShort = 0;
    int16_t staircaseRisers = 0;
    int16_t nosing = 0;         // fine
    int16_t treadThickness = 0; // fine
    int16_t riserThickness = 0; // fine
    int32_t prevLink = 0;
    int32_t nextLink = 0;
    std::array<uint8_t, 2> linkTail{};
    std::array<int16_t, 9> materials{};
    std::array<std::array<double, 2>, 2> flareFractions{};        // [end][point]
    std::array<std::array<std::array<int16_t, 2>, 2>, 2> flares{}; // [side][end][corner, shoulder], fine
    std::array<int16_t, 2> flareStart{};                         // fine
    std::array<std::array<int16_t, 2>, 4> flareValues{};
    float storedFloat = 0.0f;
    std::array<int16_t, 2> stepReach{}; // fine
    std::array<int16_t, 2> stepEnd{};   // fine
    int16_t extendedSteps = 0;
    std::array<int32_t, 2> outlineEdgeIndex{-1, -1};
    std::array<int16_t, 2> endIndex{-1, -1};
    int16_t balusterType = 0;
    int16_t newelType = 0;
    int16_t panelType = 0;
    int16_t railingHeight = 0;  // fine
    int16_t handrailHeight = 0; // fine
    int16_t railWidthFine = 0;  // fine
    int16_t railingHeight2 = 0; // fine
    std::array<int16_t, 2> railingSide{};
    int16_t balusterWidth = 0; // fine
    int16_t newelWidth = 0;    // fine
    uint32_t linkFlags = 0;

    bool operator==(const StairSectionFields&) const = default;
};

class stairSection : public path {
public:
    static constexpr int16_t kWhich = 46;
    static constexpr int kNumberOfStairMaterials = 9;
    static constexpr int16_t kMaterialFromDefault = int16_t(0x8000);
    // Link flags.
    static constexpr uint32_t kPrevLinkValid = 0x10;
    static constexpr uint32_t kNextLinkValid = 0x20;
    static constexpr uint32_t kChainHead = 0x40;
    // The railing byte's bits.
    static constexpr uint8_t kRailingBit0 = 0x01;
    static constexpr uint8_t kRailingBit1 = 0x02;

    stairSection();
    stairSection(const stairSection& other, bool copyLoops, bool copyIdentity);
    stairSection(const stairSection& other) : stairSection(other, true, true) {}
    stairSection& operator=(const stairSection&) = delete;
    ~stairSection() override;

    VISITABLE_AS(stairSection, path)
    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }
    int32_t getTypeNameStringId() const override { return 6046; }
    int32_t getTypeNameStringId2() const override { return 6046; }
    lobject* clone() const override { return new stairSection(*this, true, true); }
    polyLine* cloneEmpty() const override { return new stairSection(*this, false, false); }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The staircase dialog over the section's whole staircase
    // (dialogs/stairDlg.cpp).
    int32_t openDialog(edit& context) override;
    // Mirrored, the two sides change places: their corner and shoulder
    // flares (with their signs turned, the flares being measured towards
    // side 1), flare starts and outline edges swap, and the steps are laid
    // again.
    void mirror(const pvector& axis) override;
    // Moved or transformed, the outline, the steps and the tread polygons
    // follow.
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;

    // Every default of a new section (the width aside).
    void setDefaults();
    // The width a new section starts with: the width of the section edited
    // last in a document of the same unit system, else 39 in, or 100 cm in a
    // metric document.
    static double defaultWidth();
    // Forgets the width remembered from the last edit, so new sections start
    // from the unit system's own width again.
    static void forgetEditedWidth();
    // After an edit, the section is fitted to its surroundings and its
    // width becomes the one new sections start with. When that changed a
    // locked tread width, the user is asked whether to unlock the width or
    // retain it (and move the edited end to a whole number of treads).
    void registerWithDocument(basePlan* plan, bool skip) override;
    // The end an end drag moved, for the registration that follows it: the
    // edge (clamped to the edges present) and which end of it, 0 its start
    // or 1 its end. The next registration takes it; one with nothing noted
    // had no edited edge.
    void noteEditedEnd(int32_t edge, int16_t end);
    bool hasEditedEnd() const { return mEditedEdge >= 0; }

    StairSectionFields& fields() { return mFields; }
    const StairSectionFields& fields() const { return mFields; }
    uint8_t getRailingByte() const { return mRailingByte; }
    void setRailingByte(uint8_t bits) { mRailingByte = bits; }

    // Stair flag n of the one 64-bit set (0 to 31 in flags, 32 to 63 in
    // flags2).
    bool hasOptionBit(int n) const
    {
        if (n < 0 || n >= 64) {
            return false;
        }
        const uint32_t word = n < 32 ? mFields.flags : mFields.flags2;
        return (word >> (n % 32) & 1u) != 0;
    }
    void setOptionBit(int n, bool on)
    {
        if (n < 0 || n >= 64) {
            return;
        }
        uint32_t& word = n < 32 ? mFields.flags : mFields.flags2;
        const uint32_t bit = 1u << (n % 32);
        word = on ? (word | bit) : (word & ~bit);
    }

    // The railing symbols (baluster, newel, panel) and the handrail profile.
    SymbolLink& getSymbolLink(int kind);
    const SymbolLink& getSymbolLink(int kind) const;
    // The symbol of the kind (0 baluster, 1 newel, 2 panel), or null.
    int32_t numSymbols() const override { return 3; }
    baseSymbol* getSymbol(int32_t kind) const override;
    // Attaches the symbol (null: none) in place of the kind's present one,
    // which is deleted, or with keepOld handed back untouched.
    void setSymbol(int32_t kind, baseSymbol* symbol) override { setSymbol(kind, symbol, false); }
    void setSymbol(int32_t kind, baseSymbol* symbol, bool keepOld) override;
    // The kind's symbol slot, as the railing pages show it: whether its
    // mode builds the part in (not from the library), how many choices the
    // list offers, the library category the symbol comes from, the mode
    // (0 to 2; 0 to 1 for panels; else 0 is stored), and the list choice of
    // a mode and back (1 and 2 are themselves, 2 only for balusters and
    // newels, -1 stays -1, anything else 0). A negative choice stores -1.
    static constexpr int32_t kLibraryCategoryRailingSymbols = 15;
    bool isSymbolSlotNotLibrary(int kind) const;
    static int32_t getSymbolChoiceCount(int kind);
    static int32_t getSymbolCategory(int kind);
    int16_t getSymbolMode(int kind) const;
    void setSymbolMode(int kind, int16_t mode);
    static int16_t symbolModeForChoice(int kind, int32_t choice);
    static int32_t symbolChoiceForMode(int kind, int16_t mode);
    void setSymbolChoice(int kind, int32_t choice);
    // The target section takes this one's railing: its railing heights,
    // baluster and rail widths and symbol modes, a copy of each symbol that
    // comes from the library (its own symbols go) and copies of the
    // handrail moldings. A null target is a failed check.
    void copySymbolsTo(stairSection* target) const;
    // The settings every section of a staircase shares, copied to the
    // target: nosing, tread and riser thickness, the handrail molding's
    // width and height, the baluster width, railing heights, runner width,
    // walk-line offset, stringer depth, riser extra, wall clearance, the
    // link flags other than the joins, the materials, flags 16 to 31 (the
    // target keeps 0 to 15) and flags 32 to 63; with flares, the flare
    // settings, fractions and starts too. Nothing for the section itself.
    void copySettingsTo(stairSection& target, bool withFlares) const;
    // Every handrail molding's width, or its height from fine units.
    void setHandrailWidth(double width);
    void setHandrailHeightFine(int32_t heightFine);
    // The first handrail molding's height in fine units, else 2 nominal
    // inches.
    int32_t getHandrailHeightFine() const;
    SparsePtrArray<moldingObject*>& getHandrailMoldings() { return *mHandrailMoldings; }
    const SparsePtrArray<moldingObject*>& getHandrailMoldings() const { return *mHandrailMoldings; }

    // The step objects: one per tread line of the stored layout and the top
    // line, step i standing riserHeight above step i - 1.
    void buildSteps();
    int32_t getStepCount() const { return int32_t(mSteps.size()); }
    // Every tread's side links name the wall its side stands against in
    // the floor's wall list (-1 for an open side).
    void findStepSideWalls();
    // Null for a step that does not exist.
    stepObj* getStep(int32_t index) const;

    // --- Tread and riser layout -------------------------------------------------
    // The most tread positions one layout holds.
    static constexpr int kMaxStairTreads = 400;
    // The most treads an automatic count gives.
    static constexpr int16_t kMostAutomaticTreads = 99;
    // The most members a staircase's table holds while a rise is spread.
    static constexpr int kStairLandLimit = 24;
    // Stair flag numbers the layout reads.
    static constexpr int kFlagStoredCount = 1;
    static constexpr int kFlagEdgeCounts = 2;
    static constexpr int kFlagUpdatePending = 4;
    static constexpr int kFlagLockedTread = 10;
    static constexpr int kFlagFittedToFloorAbove = 11;
    static constexpr int kFlagEvenTreads = 12;
    static constexpr int kFlagWalklineAtOffset = 25;
    static constexpr int kFlagShowLabel = 28;
    static constexpr int kFlagShowWalkLine = 29;

    // The walk line's distance from side 1.
    double getWalkLineDistance() const;
    // The walk line's length (model units) at that distance, and one edge's
    // share of it (0 for an empty slot).
    double getWalkLength() const;
    double getEdgeWalkLength(int32_t edge) const;
    // Whether an edge of the walk line is an arc.
    bool hasArcEdge() const;
    // The treads laid along an edge (its line box's count, 0 without one),
    // and setting them.
    int16_t getEdgeTreads(int32_t edge) const;
    void setEdgeTreads(int32_t edge, int16_t treads);
    // The length of the walk line changes by delta (model units) at one end
    // (0 its start, 1 its end): the first or last straight edge grows or
    // shrinks along itself, never below 7 nominal inches, and every member
    // of the staircase beyond that end moves with it. False, changing
    // nothing, when that edge is an arc or missing.
    bool stretchAtEnd(int end, double delta);
    // How the side (0 or 1) stands against walls: 0 no tread's side stands
    // against a wall, 1 every tread's does, 2 some do.
    int16_t getSideStatus(int side);
    // The number of tread spacings for a tread width (fine units), with the
    // positions along the running line when asked (at most 400); store keeps
    // the result in the section and its edges' line boxes.
    int16_t layoutTreads(std::vector<double>* positions, int32_t treadWidthFine, bool store, int16_t forcedCount);
    // The positions of the stored layout; answers numTreads.
    int16_t getTreadPositions(std::vector<double>& positions) const;
    // The risers of the whole staircase for a trial tread width (fine units).
    int16_t countRunRisers(int32_t treadWidthFine, bool store);
    // The riser count for a rise once the tread width (fine units, written
    // back) is chosen.
    int16_t chooseTreadWidth(double rise, int32_t& treadWidthFine);
    // Lays the riser height and the elevations over the staircase; the
    // risers counted.
    int16_t distributeRise(int32_t treadWidthFine, double bottom, double top, int16_t risers);
    // Where the staircase splits, the members the spread did not reach take
    // the values of the member laid at their order.
    void takeParallelMembers(const std::array<polyLineS*, kStairLandLimit>& laid, int16_t countOffset,
                             int32_t treadWidthFine);
    // An end set; with a locked tread width the walk line is then made a
    // whole number of treads long by moving that end along it.
    void setEndPoint(int16_t end, const Location2& point, int16_t flags) override;
    void snapLengthToTreads(int16_t end);
    // After the end of an edge was moved by its handle: with the tread width
    // locked, the edge is scaled about its other end so that the walk line
    // again holds a whole number of treads.
    void moveEdgeEndToWholeTreads(int32_t edgeIndex, int16_t movedEnd);
    // Scales the edge about its fixed end (up to 11 trials) until its share
    // of the walk line is the target length within 1e-8; the neighbour at
    // the other end follows. False when the edge cannot be fitted.
    bool fitEdgeToLength(int32_t edgeIndex, int16_t fixedEnd, double target);
    // Fits the staircase between the floors around it; 1 when its top is
    // the floor above's, else 0.
    int16_t fitToFloors(Document* document);
    // Where a staircase going down with no floor under its foot meets the
    // ground: stepping out from the start, away from the stair, one tread
    // at a time (at most 99), the first terrain height above the stair's
    // own descent from the top (one more riser a step). False without a
    // terrain or when the ground stays below.
    bool findDescentFloor(const plan& floor, double top, double riser, double tread, double& ground) const;
    // The first (which 0) or last (which 1) member of the staircase by its
    // walk; kinds bit 0 sections only, bit 1 landings only.
    polyLineS* findRunEnd(int which, int kinds);
    // The staircase is fitted to its floors again and every section of it
    // rebuilds its steps.
    void updateStaircase(Document* document);
    // The landing joined at the start (0) or the end (1), or null.
    landing* getLandingAt(int end) const;
    // The landing links of both ends checked: an end's landing must be a
    // landing with an edge naming this section, and the edge naming this
    // end must lie on the end's cap (message 272004296 when not); an end
    // failing either loses its landing. Deep, the landing's edges naming
    // other sections that do not point back lose those links. Whether
    // anything was cleared.
    bool checkLandingLinks(bool deep);
    // After the polyline's own update, stale landing links are cleared
    // (message 272004295 when any were), the staircase is brought up to
    // date and the rooms of the document are found again.
    int32_t update(int32_t flags) override;
    using path::update;

    // --- Moving to another plan ------------------------------------------------------
    // Moved from one plan to another, the railing symbols go to the new
    // plan's document. Between different plans both must be given (a null
    // one throws the null-pointer exception); within one plan nothing moves.
    void moveBetweenPlans(basePlan* oldPlan, basePlan* newPlan);
    void transferToPlan(basePlan& from, basePlan& to) override;

    // --- Sections joined side by side into one run -------------------------------
    // A run may be split across its width into sections joined through their
    // links (prevLink at the start, nextLink at the end); one of them, the
    // chain's head, gives the others its treads.
    // The section joined at the end (0 start, 1 end) when its link is
    // valid, or null.
    stairSection* getJoinedSection(int end) const;
    // The first section marked head found walking the start links, then the
    // end links; the section itself when it is joined to nothing or none is
    // marked.
    stairSection* getChainHead();
    // This section becomes the chain's head: every other section of it takes
    // its tread width, count and riser and its first edge's length, builds
    // its steps again, and the steps of neighbours are made to meet.
    void propagateChain();
    // The steps of this section and of the one joined at the end, paired in
    // order, meet where their lines cross (their facing ends moved there);
    // false when the counts differ or a pair does not meet.
    bool alignJoinedSteps(int end);
    // Joins the end (0 start, 1 end) to the section at the object index, a
    // negative index clearing the join; the section's own index is refused
    // (reported, nothing changed). Other ends change nothing.
    void setJoinLink(int end, int32_t index);
    // Joins the candidate beside this section's side (0 or 1): both start
    // without a landing, each runs along one straight edge, one of them
    // takes joins (flag 42), their start caps lie on one line (within 0.01),
    // the candidate stands beyond that side with a gap under a nominal inch
    // and their tops lie less than 6 nominal inches apart along the run.
    // Both tops then move to meet halfway, and each names the other through
    // the link of the side facing it (start link side 0, end link side 1).
    // False, changing nothing, when any of that fails.
    static constexpr int kFlagTakesJoins = 42;
    bool joinSections(stairSection& candidate, int side);
    // Joins the side (0 or 1) to a section of the plan standing beside it
    // (the one added last tried first), where the flight starts without a
    // landing and arrives where a side-by-side run can share its top: at a
    // landing level with its top (within 2 fine units) or one riser higher
    // (within 1), or, without a landing there, on a floor platform a
    // nominal inch beyond its top end standing one riser above its top
    // (within a tenth of the fine units per nominal inch, in model units).
    // Without a join the side is unjoined. Whether it joined.
    bool joinAtEnd(int side);
    // The joins of the staircase made again: every section's join on its
    // side 1 is let go, then each section joins on its side 0 (a lone
    // section with no junction at either end on both sides), the steps are
    // built again and this section gives its chain the treads.
    void rejoinStaircase();
    // The section joined at the end lets go of this one and trims its steps
    // back to its own side facing it; this end's join is cleared.
    void unjoin(int end);
    // The side's end (side 1: each step line's end; side 0: its start) of
    // every step moves back to where the step's line crosses the band's
    // side line of the first edge, nearest the old end; a step whose line
    // does not cross it keeps its end.
    void trimStepsToSide(int side);

    // --- Placing a stair against a wall --------------------------------------------
    // Whether a stair section of the floor lies near the point: within 20
    // nominal inches beyond its band's side (half its width from its walk
    // line), with its band inside or one of its band's lines within a
    // nominal foot of the point.
    static bool isStairNear(const plan& floor, const Location2& point);
    // A band of the width centred at the distance along the wall fitted into
    // the free span of the wall around it (between its openings, or its
    // ends): the span must be at least 30 nominal inches; the band narrows
    // to the span, moves inside it, and takes up a gap of up to a foot left
    // at either end. False, changing nothing, when the span is too short.
    static bool fitToWallSpan(const Wall& wall, double& position, double& width);
    // Whether a single straight section of the floor, with no landing at
    // either end, stands square to the wall at the door: one of its ends
    // within half the wall's thickness plus a nominal inch of the wall's
    // line, beside the door's width, the section running from there to the
    // side the direction points to (from the point).
    static bool hasNearbyStair(const plan& floor, const opening& door, const Wall& wall, const Location2& point,
                               const Vector2& direction);
    // The wall a stair clicked on the point's side climbs to: the nearest
    // within 6 nominal feet, the point outside its body, whose room a foot
    // beyond has a floor more than 7 nominal inches above the height, and
    // which holds a door at the point's foot or is invisible or a railing.
    struct DoorWall {
        Wall* wall = nullptr;
        Location2 foot;             // on the wall's face on the point's side
        opening* doorway = nullptr; // the door at the foot, or null
        Vector2 towards;            // from the point towards the wall
        double beyondLevel = 0.0;   // the floor of the room beyond
        const room* beyond = nullptr;
    };
    static bool findDoorWall(plan& floor, const Location2& point, double height, DoorWall& found);
    // The same search on a room's high side: the room beyond has a floor
    // more than 7 nominal inches below the height.
    static bool findDoorWallDown(plan& floor, const Location2& point, double height, DoorWall& found);

    // --- The doorway where an end meets a wall --------------------------------------
    // The doorway of the wall the end (0 bottom, 1 top) stops in, fitted to
    // the stair's band: the wall is the given one when it is of the plan
    // tried, else the wall crossed just beyond the end; the plans tried are
    // the section's own and, for the top, the floor the stair climbs (or
    // falls) to, where the floor just beyond the end stands within a foot of
    // the stair's top (a stair running down: its bottom too). An opening
    // there is moved and sized to the band when resize is asked; without one
    // a doorway is made. Null, changing nothing, when the end has a landing,
    // no floor matches, no wall is crossed or the end is not on it.
    opening* fitEndDoorway(int end, bool resize, Wall* wall);
    // Every section of the staircase fits the doorway at its top and places
    // its rail ends at it; answers how many doorways were fitted.
    int32_t fitStaircaseDoorways();
    // Where an end of the flight stops in a door of a wall as thick as the
    // handrail is wide (a railing with a gate), each railed side's rail runs
    // on level to the door's jamb when it ends within 5 nominal inches of
    // it; the pieces made so before that no longer reach a jamb go. Without
    // a door, or at a door the flight does not end in, both ends' jamb
    // pieces go.
    void placeRailingEnds(opening* door);

    // --- Stairs made with one click ----------------------------------------------------
    // A quarter-circle stair (command 544 turns left, 545 right) whose chord
    // is centred on the point, long enough to climb the room there (its
    // floor to its ceiling and a nominal foot) at 11-in treads per 6.5-in
    // riser; added to the plan's picture and fitted. Null when nothing is
    // made.
    static stairSection* createCurvedStair(plan& floor, const Location2& point, int32_t command);
    // The radius of that quarter circle for a floor-to-ceiling height.
    static double curvedStairRadius(double floorToCeiling);
    // A new section joins the floor's picture, is recalculated and fitted
    // to the walls, junctions and floors around it.
    void placeInPlan(plan& floor);
    // A straight flight 39 nominal inches wide at 11-in treads per 6.5-in
    // riser placed by a click on a room's low side: up to the higher level
    // beyond the wall found there (its top at the wall, the doorway fitted,
    // no winders and no railings); on a room's high side, the same flight
    // standing in the low room beyond, going down; in a room open below,
    // down to the floor below (createClickStairDown); or, with neither, from
    // the nearest wall up to the floor above, turned to run along that
    // wall when it is too long for the room square to it (reported and
    // nothing made when there is no floor above). Null when nothing is
    // made: no room at the point (the plan's outside is none), a stair near
    // it or at the door, too little free wall, or a flight that would leave
    // the room.
    static stairSection* createClickStair(plan& floor, const Location2& point);
    // The click stair in a room open below: a flight from the nearest wall
    // of the room down to the floor below (reported and nothing made when
    // there is none).
    static stairSection* createClickStairDown(plan& floor, const room& open, const Location2& point);

    // --- Walls under the flight --------------------------------------------------------
    // Every visible wall of the plan crossing the flight gets height
    // segments of the kind following the treads (heights in model units,
    // tied to this section); those it made before go first. A section
    // running down cuts nothing.
    void cutWallsUnder(plan& floor, int32_t kind);

    // --- The staircase's outline ---------------------------------------------------
    // The united outline of every section (its band, or its flared outline)
    // and landing of the staircase; the highest top and lowest bottom of
    // them (model units) when asked.
    std::vector<std::shared_ptr<polyLineS>> uniteStaircaseOutline(double* top, double* bottom);
    // The first loop of that outline as a closed polyline standing from the
    // lowest bottom to the highest top; it replaces the holder's polyline.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;

    // --- Stairwell in the floor above ------------------------------------------------
    // The staircase's outline clipped to the room of the target plan around
    // the point; null when none is left.
    std::unique_ptr<polyLineS> makeStairwellHole(plan& target, const Location2& roomPoint);
    // On the last section of a staircase: walls around the stair's outline
    // in the room over its top (in its own plan for a stair running down),
    // and the room inside them an open-below room labelled "STAIRWELL".
    // Each refusal is reported when asked; answers whether it was made.
    bool makeAutoStairwell(bool report);
    // Walls along the edges of the hole that run along no wall of the
    // target plan, then the room inside them takes the settings of the
    // room around the point and the open-below kind.
    bool buildStairwell(plan& target, polyLineS& hole, const Location2& roomPoint);

    // --- Materials ---------------------------------------------------------------------
    // The nine material slots: tread, carpet runner, riser and trim, support
    // wall, railing, newels, balusters, underside and the ninth part (the
    // underside strips). A slot holding kMaterialFromDefault takes the plan
    // default of its kind.
    static constexpr int kRailingMaterialSlot = 4;
    // What a handrail molding holds to follow its section's railing.
    static constexpr int16_t kMoldingFollowsOwner = -19;
    int32_t numMaterialParts() const override { return kNumberOfStairMaterials; }
    int16_t getMaterialNumber(int32_t part) const override;
    // The slot's number, else with useDefaults the plan default for it.
    int16_t getMaterialNumber(int32_t part, bool useDefaults) const;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    // Stored; the railing slot also sets every handrail molding's material.
    void setMaterialNumber(int32_t part, int16_t material) override;
    // The resolved numbers of the slots the section shows (newels and
    // balusters only while no library symbol stands in for them).
    void collectMaterialIds(std::set<int16_t>& ids) const override;
    // Materials-list rows: the railing length, baluster and newel rows for
    // the railing settings, the railing panel symbols' rows and the
    // stringers; a missing step ends the rows.
    void addMaterialRows(matList& list, const railingSpec& spec);
    void addMaterialListItems(matList& list) override;
    // Over the treads: the rail length (model units), the balusters less
    // the posts standing among them, the newels, and the treads open on
    // each side.
    void countRailingParts(double& railLength, int32_t& balusters, int32_t& newels,
                           std::array<int32_t, 2>& openTreads) const;

    // --- 3D --------------------------------------------------------------------------
    // Flag numbers the 3D pieces read.
    static constexpr int kFlagSideStringers = 18;
    static constexpr int kFlagSkirtBoards = 19;
    static constexpr int kFlagCentralSupport = 20;
    static constexpr int kFlagOpenUnderneath = 21;
    static constexpr int kFlagOpenRisers = 22;
    static constexpr int kFlagLargeStringerBase = 23;
    static constexpr int kFlagExteriorMaterials = 24;
    static constexpr int kFlagShortRunner = 32;
    static constexpr int kFlagTopTread = 40;
    static constexpr int kFlagTopRiser = 41;
    // Builds the faces for the elevations the section has now (kept, so
    // that a later change of them is noticed).
    void build3DFaces(plan3D& model) override;
    // Answers the number of steps built; 0 without a plan.
    int32_t build3D(plan3D* model);
    // Newel posts where the flight meets a landing, on side 0 (35) and side
    // 1 (36), and their second setting (37, 38).
    static constexpr int kFlagLandingNewels0 = 35;
    // The link-flag bits of the railing's corners at a landing.
    static constexpr uint32_t kRailingCornerBits = 0xF;
    // Whether the side keeps rail pieces leading on to a landing: only a
    // side with landing newels does. A landing makes its flights' pieces
    // only where this holds, so that neither a build nor a drawing of
    // either undoes the other.
    bool keepsLandingRailPieces(int16_t side) const
    {
        return hasOptionBit(kFlagLandingNewels0 + side) || hasOptionBit(kFlagLandingNewels0 + 2 + side);
    }
    // Before a build, the rail pieces that lead on from an end go where no
    // landing is joined there any more, and on a side without landing
    // newels; those the stair made itself (to a door's jamb) stay. Without
    // a landing at the start, the railing's corner bits and side values are
    // cleared.
    void dropStaleRailPieces();
    // Faces built for other elevations than the section has now are
    // thrown away and the section is drawn again; answers whether it was.
    bool checkFacesCurrent();
    double getBuiltTop() const { return mBuiltTop; }
    double getBuiltBottom() const { return mBuiltBottom; }
    // The half width of the carpet runner over the treads (model units):
    // half the runner width, less half a nominal inch for its rounded edges
    // once it is wider than that.
    double getRunnerHalfWidth() const;
    // The carpet runner over the tread outlines the steps answered.
    void buildRunner(StairBuild3D& build, const std::vector<std::vector<Location2>>& treads);
    // Railing flags: a railing on side 0 or side 1; a handrail on side 0
    // or side 1.
    static constexpr int kFlagRailing0 = 16;
    // Newel posts at the foot of a flight standing on the floor.
    static constexpr int kFlagBottomNewels = 26;
    static constexpr int kFlagHandrail0 = 33;
    // The rail's centreline over one tread at one side (its bottom, so that
    // the molding's top meets the handrail height), with the tread's slope,
    // the molding's vertical thickness and how the rail ends there (0 free,
    // 1 the tread's side stands against a wall, 2 or 3 a wall beside the
    // next tread or the one after starts within this one: the rail stops
    // short of it, by room for a hand when the side has a wall handrail).
    struct TreadRailLine {
        Location3 start;
        Location3 end;
        double slope = 0.0;
        double railDrop = 0.0;
        int16_t endKind = 0;
        bool valid = false;
    };
    TreadRailLine getTreadRailLine(int32_t treadIndex, int side) const;
    // The handrail molding's width and height (model units): the first
    // handrail molding's, else 2 nominal inches each.
    double getHandrailWidth() const;
    double getHandrailThickness() const;
    // Both handrails with the balusters under them: the last pieces of the
    // section's 3D build.
    void buildHandrails(StairBuild3D& build);

    // --- Flared ends and tread polygons --------------------------------------------
    // Flag 0: the steps are fitted to the walls around the stair and get
    // polygons where those walls bend.
    static constexpr int kFlagWinders = 0;
    // A flare point (kind 1 at the corner, 2 the shoulder, 3 where the flare
    // leaves the band side) and the running direction there.
    struct FlarePoint {
        Location2 point;
        Vector2 direction;
    };
    FlarePoint getFlarePoint(int side, int end, int kind) const;
    // Whether a corner or shoulder flare, a flare start or extended steps
    // are set.
    bool hasFlareSettings() const;
    // Tread polygons past this index are drawn as plain treads.
    static constexpr int32_t kDrawnPolygonLimit = 128;
    // 0: nothing flares and no step reaches out, the outline is dropped; 1:
    // a new outline; 2: the new one failed its checks and the previous
    // outline and edge indexes stay.
    int32_t buildOutline();
    const polyLineS* getOutline() const { return mOutline.get(); }
    // The corners of a tread polygon or outline in order, its arcs cut into
    // short chords.
    static std::vector<Location2> getPolygonCorners(const polyLineS& polygon);
    // How much longer (or shorter) a side of the band runs along the edge
    // than its running line: the side's radius over the edge's on an arc, 1
    // on a straight edge.
    double getArcSideRatio(int side, const Line* edge) const;
    // The outline's edge that carries the side, else the side's band line
    // along the first edge.
    pvector getSideEdge(int side) const;
    // Fits the steps' ends to the outline or to the walls around the stair
    // and gives a closed polygon to every tread whose ends leave the band's
    // straight sides; whether any polygon or an outline exists.
    bool buildStepPolygons();
    // A tread's polygon (its edges: the front line marked as nosing, the
    // back as the tread's back, hidden edges carry kHiddenTreadEdge), and
    // the polygons in ascending tread order.
    struct TreadPolygon {
        int32_t tread = 0;
        std::unique_ptr<polyLineS> polygon;
    };
    static constexpr uint8_t kHiddenTreadEdge = 0x08;
    const std::vector<TreadPolygon>& getWinderLines() const { return mWinderLines; }
    const polyLineS* getTreadPolygon(int32_t tread) const;
    // The band or flared outline, tread polygons and arc centres shown,
    // from the bottom to the handrail over the top, 4 in wider all round.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Snap points: those of the flared outline when the section has one,
    // else the nearest of the bands around its edges; then its walk line's.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // The band lines of one side along every edge, from the start point to
    // the end point (side 1 runs against the running line), appended.
    void appendSideLines(const Location2& start, const Location2& end, int side, polyLineS& outline) const;
    // Treads 0 and 1 reaching out beyond the band: their open sides end in
    // a curve, the step's side behind it hidden.
    void addStepEndCurves(int32_t tread, polyLineS& polygon) const;
    // The nosing line of a step, from its side-0 end to its side-1 end (the
    // other way when reversed): the bottom and top steps lie on the start
    // and end caps, on the cap of the flight joined there when one is; the
    // others along their step. An empty line for a step that is missing.
    pvector getNosingLine(int32_t step, bool reversed) const;
    // Whether the step's line, carried on from its end nearer the point out
    // to the point, stays clear of both neighbouring steps' lines.
    bool isStepClear(int32_t step, const Location2& point) const;
    // Whether the point, where the step's line meets edge pointEdge of the
    // polygon, is the first crossing seen from the line's middle: no other
    // edge of the polygon crosses the line between the middle and it.
    bool isPointOnStepLines(int32_t step, const polyLine& polygon, int32_t pointEdge, const Location2& point) const;
    // Whether the lines first .. last (indexes into lines) lie between the
    // front step's line and the next step's: on or behind the one, on or
    // before the other.
    bool checkWinderSpan(int32_t frontStep, const std::vector<const Line*>& lines, size_t first, size_t last) const;

    // --- Drawing in plan ----------------------------------------------------------
    void drawObject(drawingContext& context) override;
    void drawTreadLines(drawingContext& context);
    // The marks of where each side's flares leave the band, at both ends.
    void drawFlareTicks(drawingContext& context) const;
    void drawWalkLine(drawingContext& context) const;
    void drawDirectionLabel(drawingContext& context) const;
    // The handrails of the railed sides over the treads, as the plan shows
    // them (the 3D build's rail runs seen from above).
    void drawPlanRailings(drawingContext& context);
    // The text of the direction label: "UP" or "DN".
    std::string getDirectionLabel() const;
    // Whether the section draws the staircase's direction label.
    bool drawsDirectionLabel() const;

    // How many edges its running line has; a section without any is dropped
    // by the repairs.
    int32_t getCount() const { return numEdges(); }
    // The junctions at its start and end; -1 for none.
    int32_t getStartLink() const { return getJunctionIndex(0); }
    int32_t getEndLink() const { return getJunctionIndex(1); }
    void setStartLink(int32_t id) { setJunctionIndex(0, id); }
    void setEndLink(int32_t id) { setJunctionIndex(1, id); }

    // The stair model's own steps; until its geometry is read they report
    // that they ran (document/StepTrace.h) and find nothing at either end.
    void connectTo(lobject*) { noteStep("stairSection::connectTo"); }
    lobject* findEndObject(int) { return nullptr; }
    void relinkInDocument(Document&) { noteStep("stairSection::relinkInDocument"); }

    // The height it is edited at: its bottom, in integer length steps.
    int32_t getHeight() const { return getBottomHeight(); }
    void setHeight(int32_t height) { setBottomHeight(height); }

    // The wall (by its slot in the floor's wall list) each end (0 bottom, 1
    // top) is fitted to; -1 for none.
    int32_t getEndWall(int end) const { return end == 0 || end == 1 ? mEndWalls[size_t(end)] : -1; }
    void setEndWall(int end, int32_t wallIndex)
    {
        if ((end == 0 || end == 1) && mEndWalls[size_t(end)] != wallIndex) {
            mEndWalls[size_t(end)] = wallIndex;
            wall_attachment_links::noteLinkChanged();
        }
    }
    // After the wall of that slot changed, the ends fitted to it fit again;
    // the fit itself is the stair model's step, which reports that it ran.
    // Answers how many ends were fitted.
    int fitEndsToWall(int32_t wallIndex)
    {
        int fitted = 0;
        for (const int32_t wall : mEndWalls) {
            if (wall >= 0 && wall == wallIndex) {
                noteStep("stairSection::fitEndsToWall");
                ++fitted;
            }
        }
        return fitted;
    }

    // The railing transitions of its ends and sides.
    RailTransitionTable& getRailTransitions() { return mRailTransitions; }
    const RailTransitionTable& getRailTransitions() const { return mRailTransitions; }

    // --- What walking on the stair asks ------------------------------------------
    // The bottom of the section and its rise to the top, in fine increments:
    // the path's two elevations.
    int32_t getBottomHeight() const { return getBottomElevation(); }
    void setBottomHeight(int32_t height)
    {
        const int32_t rise = getRise();
        setBottomElevation(height);
        setTopElevation(height + rise);
    }
    int32_t getRise() const { return getTopElevation() - getBottomElevation(); }
    void setRise(int32_t rise) { setTopElevation(getBottomElevation() + rise); }
    // Where the section starts along the whole stair's walking line.
    double getStartDistance() const { return mStartDistance; }
    void setStartDistance(double distance) { mStartDistance = distance; }
    // The walking line is the path's edges in slot order: its length, the
    // distance of a point along it (its nearest point; from the end when
    // asked), the point and the unit direction at a distance.
    double getRunLength() const;
    double getDistanceAlong(const Location2& point, bool fromEnd = false) const;
    Location2 getPointAt(double distance) const;
    Vector2 getDirectionAt(double distance) const;
    using path::getDirectionAt;
    // The line across the bottom (or the top) end from its right side to its
    // left side as one walks in, and its middle.
    pvector getEntryLine(bool top) const;
    Location2 getEntryPoint(bool top) const;
    // Whether the point lies on the walking surface: along the line and
    // within its sides.
    bool containsPoint(const Location2& point) const;
    // The top of the section, in fine increments.
    int32_t getTopHeight() const { return getTopElevation(); }
    // The height of the walking surface where the point lies along the run,
    // from the bottom at the run's start to the top at its end (fine
    // increments, unrounded).
    double getHeightAlongRun(const Location2& point) const;
    // The band's edge line along a straight edge of the walking line (false
    // for an arc or an empty slot): the edge moved out to the band's left
    // side, running the edge's way, or to its right side, running back, so
    // that the band's outline goes round clockwise as a landing's does.
    bool getSideLine(int32_t edge, bool right, pvector& line) const;

private:
    void readMaterials(baseIOStream& stream);
    void readSymbols(baseIOStream& stream);
    void readHandrailMoldings(baseIOStream& stream);
    void restoreDefaultFill();
    // The stored mode of a railing symbol kind; null for another kind.
    int16_t* symbolModeField(int kind);
    void refitAfterMove();
    // A locked tread width changed by the registration of an edit: asks
    // whether to unlock it or retain the old width; retained, the edited
    // end moves so the walk line holds a whole number of old treads, and
    // the staircase beyond follows. No edited edge unlocks it unasked.
    void keepLockedTreadWidth(int32_t edge, int16_t end, double oldTread);

    StairSectionFields mFields;
    uint8_t mRailingByte = kRailingBit0;
    SymbolLink mBalusterSymbol{0};
    SymbolLink mNewelSymbol{1};
    SymbolLink mPanelSymbol{2};
    std::unique_ptr<SparsePtrArray<moldingObject*>> mHandrailMoldings;
    double mStartDistance = 0.0;
    std::array<int32_t, 2> mEndWalls{-1, -1};
    RailTransitionTable mRailTransitions;
    std::vector<std::unique_ptr<stepObj>> mSteps;
    // The end the last end drag moved, until the registration after it.
    int32_t mEditedEdge = -1;
    int16_t mEditedEdgeEnd = 0;
    // Rebuilt with the steps, never stored nor copied.
    std::shared_ptr<polyLineS> mOutline;
    std::vector<TreadPolygon> mWinderLines;
    double mBuiltTop = 0.0;
    double mBuiltBottom = 0.0;
    // The walls (by slot in the floor's list) the last cut under the flight
    // gave height segments; never stored.
    std::vector<int32_t> mCutWallSlots;
    bool mCutWallsKnown = false;
};
