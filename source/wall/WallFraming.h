#pragma once
// Wall framing: a wall part becomes framing panels in the elevation of the
// wall's framing detail (x along the wall, y the height), and each panel is
// filled with plates, studs and the framing around its openings. Framing is
// never edited member by member: a rebuild deletes the wall's framing members
// and makes them again.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/ArcGeometry.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

class Document;
class Wall;
class cadDetail;
class drawingContext;
struct FloorWallIntersections;
struct StackedWallLink;
class frameBox;
class lobject;
class opening;
class picture;
class polyLineS2;
class pvector;
class wallFrameSpec;

// The unit constants of the current document (one inch, divisions per unit,
// one foot, divisions per inch).
double framingTolerance();
int framingDivisions();
double framingModule();
int framingDivisionsPerInch();
// Divisions to model units, and model units to whole divisions (rounded
// half away from zero).
double framingFromDivisions(double divisions);
int32_t framingToDivisions(double length);

// --- Role flags ----------------------------------------------------------------------
enum class FramingRole : uint8_t {
    mirrored = 0,
    onFirstFace = 1,
    onSecondFace = 2,
    curved = 3,
    jackStud = 5,
    cripple = 6,
    roughSill = 7,
    plate = 8,
    outerPlate = 9,
    endStud = 10,
};
struct FramingRoleFlags {
    std::array<uint8_t, 12> bytes{};
    bool has(FramingRole role) const { return bytes[static_cast<size_t>(role)] != 0; }
    FramingRoleFlags& set(FramingRole role, bool on = true)
    {
        bytes[static_cast<size_t>(role)] = on ? 1 : 0;
        return *this;
    }
    FramingRoleFlags with(FramingRole role, bool on = true) const
    {
        FramingRoleFlags copy = *this;
        copy.set(role, on);
        return copy;
    }
};
// The roles a member carries.
FramingRoleFlags framingRolesOf(const frameBox& member);

// --- Opening outlines ----------------------------------------------------------------
// The hole an opening leaves in the framing, in elevation along the framing
// line (absolute heights).
struct OpeningOutlineRecord {
    static constexpr uint16_t kSymbolHidden = 0x1;
    static constexpr uint16_t kFramingRecord = 0x2;
    static constexpr uint16_t kOnFloor = 0x4;
    static constexpr uint16_t kShapedHead = 0x8;
    static constexpr uint16_t kFromFloorBelow = 0x10;
    static constexpr uint16_t kFromFloorAbove = 0x20;
    static constexpr uint16_t kThinJack = 0x40;
    static constexpr uint16_t kNoJacks = 0x80;
    static constexpr uint16_t kLeftFramed = 0x100;
    static constexpr uint16_t kRightFramed = 0x200;
    static constexpr uint16_t kArchOutline = 0x400;
    // Sides where the opening meets the next opening of its mulled unit
    // across a mullion: the rough opening ends there at the mullion's
    // middle, with no trimmers beside it (the low and high ends along the
    // wall), no header over it (head) or no sill under it (bottom).
    static constexpr uint16_t kMeetsAtLowEnd = 0x800;
    static constexpr uint16_t kMeetsAtHighEnd = 0x1000;
    static constexpr uint16_t kMeetsAtHead = 0x2000;
    static constexpr uint16_t kMeetsAtBottom = 0x4000;

    double bottom = 0.0;
    std::array<double, 4> headHeights{};
    std::array<double, 4> headPositions{};
    int16_t pointCount = 0;
    uint16_t flags = 0;
    opening* source = nullptr;
    int16_t value = 0;
    double springValue0 = 0.0;
    double springLine = 0.0;
    double top = 0.0;
    int16_t rise = 0;
    std::array<double, 4> archHeights{};
    std::array<double, 4> archPositions{};
    int16_t archCount = 0;

    double leftEdge() const { return headPositions[0]; }
    double rightEdge() const { return headPositions[static_cast<size_t>(pointCount > 0 ? pointCount - 1 : 0)]; }
};

// What the framing code asks of the outlines.
struct FramingOutlineOptions {
    int16_t layerPart = 0;
    int16_t layer = 0;
    bool finishedSize = false;
    int16_t part = 0;
    bool fitHeadsToTop = false;
    bool bayBowAdjust = false;
};

// The head cut to a wall top: the heights of the top at the opening's left
// edge, centre and right edge (nullptr where the wall has none). A centre
// height is needed; with all three the top must be nearly level across the
// opening (2 tolerances and a fifth of its width), else nothing is cut.
// Answers whether the head changed.
bool cutHeadAtLevelTop(OpeningOutlineRecord& record, const double* left, const double* centre, const double* right);
// Keeps only the part of the head above the height; false when the head
// does not cross it twice.
bool cutHeadAtHeight(OpeningOutlineRecord& record, double height);
// Cuts the head to the framed wall's top (level code 0 or 1).
void fitOpeningHeadToWallTop(int16_t levelCode, OpeningOutlineRecord& record, const Wall& wall,
                             const FramingOutlineOptions& options);

// --- Panels ---------------------------------------------------------------------------
// One panel edge with its wall polygon edge data.
struct FramingEdge {
    // Edge flag bits (the low byte of the wall polygon edge record).
    static constexpr uint16_t kSill = 1;
    static constexpr uint16_t kRoughCut = 2;
    static constexpr uint16_t kPlatformCutPlain = 4;
    static constexpr uint16_t kHead = 8;
    static constexpr uint16_t kPlatformCutOption = 32;
    static constexpr uint16_t kBaySideWall = 64;
    static constexpr uint16_t kFirstStep = 128;
    // The second byte: second step flag, notches may be removed.
    static constexpr uint16_t kSecondStep = 0x100;
    static constexpr uint16_t kNotchEdge = 0x200;

    Location2 a;
    Location2 b;
    uint16_t flags = 0;
    double endOffset = 0.0;
    int32_t openingMark = 0;

    bool has(uint16_t bit) const { return (flags & bit) != 0; }
    double dx() const;
    double dy() const;
    double length() const;
};
using FramingLoop = std::vector<FramingEdge>;
// A panel: its outline, then its holes.
struct FramingPanel {
    std::vector<FramingLoop> loops;
    double area() const;
};
double framingLoopArea(const FramingLoop& loop);
// A panel as a closed polyline of the detail (kind 15, layer 5, holes linked)
// and back.
std::unique_ptr<polyLineS2> makePanelPolyLine(const FramingPanel& panel);
FramingPanel panelOfPolyLine(const polyLineS2& outline);
// Joins collinear neighbours (their records those of the first).
void removeRedundantFramingEdges(FramingLoop& loop, double tolerance);

// --- Opening framing records -----------------------------------------------------------
struct OpeningFramingRecord {
    OpeningOutlineRecord outline;
    // Head profile: x along the wall line and height, in divisions.
    std::array<int32_t, 4> headX{};
    std::array<int32_t, 4> headY{};
    int16_t pointCount = 0;
    int32_t bottom = 0;
    int32_t bottomCorrection = 0;
    int32_t headerAllowance = 0;
    int32_t sideAllowance = 0;
    int32_t index = 0;
    int32_t memberIndex = -1;
    int32_t groupSize = 1;
    int32_t smallestGap = 0;
    // The header's depth is headerAllowance and the trimmers' thickness a
    // side sideAllowance; the rough sill's thickness, and whether the top
    // is level (its two ends within a division).
    int32_t sillThickness = 0;
    bool levelTop = false;

    opening* source() const { return outline.source; }
    uint16_t& flags() { return outline.flags; }
    uint16_t flags() const { return outline.flags; }
    int32_t leftJamb() const { return headX[0]; }
    int32_t rightJamb() const { return headX[static_cast<size_t>(pointCount > 0 ? pointCount - 1 : 0)]; }
};

// What the header and trimmers of an opening in a side wall of a bay or bow
// window depend on: the wall's top along the side wall (intercept + slope x
// position, divisions) and the framing's extent there (divisions).
struct OpeningFramingContext {
    bool bumpOutSide = false;
    double topIntercept = 0.0;
    double topSlope = 0.0;
    int32_t framingStart = 0;
    int32_t framingEnd = 0;
};

// Fills the record's header depth, trimmer thickness, sill thickness and
// level flag from the room the wall leaves above the opening and the
// framing settings: the header table when the room less the top plates is
// more than its minimum (or the opening reaches into a taller wall above),
// else a header filling the room; one, two or three trimmers a side by the
// opening's width; the filler flag (kThinJack) or no trimmer (kNoJacks) in
// a bump-out side wall without room for one.
void computeOpeningFraming(OpeningFramingRecord& record, const Wall& wall, const wallFrameSpec& spec,
                           const OpeningFramingContext& context);
// The number of trimmers a side of an opening of the width (divisions).
int32_t trimmerCountFor(int32_t width, const wallFrameSpec& spec);

// --- The framing context of one wall part -------------------------------------------
// The edges of the panel being filled by where they lie along x, so that a
// vertical line meets only the edges near it: buckets of equal width over
// the edges' extent, each listing, in loop order, the edges that reach into
// it. An edge moved after the index was made is always looked at.
struct FramingZoneIndex {
    const FramingPanel* zone = nullptr;
    double minX = 0.0;
    double bucketWidth = 0.0;
    std::vector<const FramingEdge*> edges;
    // Each edge's loop and place in it.
    std::vector<std::pair<uint32_t, uint32_t>> places;
    std::vector<std::vector<uint32_t>> buckets;
    // Emptied buckets, their room kept for the next panel's.
    std::vector<std::vector<uint32_t>> spareBuckets;
    std::vector<uint32_t> moved;
    // The edges that rise (up > 0.95) and fall (up < -0.95) steeply, by the x
    // of their start, ascending.
    std::vector<uint32_t> rising;
    std::vector<uint32_t> falling;

    void build(const FramingPanel& panel);
    void clear();
    void markMoved(const FramingEdge* edge);
    // The edge is back where it was indexed.
    void markRestored(const FramingEdge* edge);
    bool covers(const FramingPanel& panel) const { return zone == &panel; }
    // The edges that may reach x, in loop order.
    void edgesNear(double x, std::vector<const FramingEdge*>& out) const;
    // The edges that may overlap [x0, x1] along x with some length, in loop
    // order (their numbers in edges).
    void edgesAcross(double x0, double x1, std::vector<uint32_t>& out) const;
};

// The vertical members of a wall part by the x they had when indexed, in
// buckets along x: a stud's overlap search reads the few buckets near it
// rather than walking a tree, and indexing a member allocates nothing once
// the buckets have grown. Entries come back ordered by their x and, at equal
// x, in the order they were indexed.
class FramingStudIndex {
public:
    struct Entry {
        double x = 0.0;
        uint64_t order = 0;
        frameBox* member = nullptr;
    };

    void add(double x, frameBox* member);
    // Takes the member out: looked for under x first (where it is indexed
    // when it has not moved), else everywhere.
    void remove(double x, const frameBox* member);
    void clear();
    bool empty() const { return mCount == 0; }
    // The entries whose x lies in [lo, hi], ordered as above; valid until
    // the next search.
    const std::vector<Entry>& entriesWithin(double lo, double hi) const;

private:
    static constexpr double kBucketWidth = 8.0;
    // Keys beyond this many buckets from zero (or not finite) wait in a
    // list of their own that every search reads.
    static constexpr double kFarthestBucket = 1.0e7;
    bool bucketOf(double x, int64_t& bucket) const;

    std::vector<std::vector<Entry>> mBuckets;
    int64_t mFirstBucket = 0;
    // Buckets [mUsedFrom, mUsedTo) may hold entries.
    int64_t mUsedFrom = 0;
    int64_t mUsedTo = 0;
    std::vector<Entry> mFar;
    uint64_t mNextOrder = 0;
    size_t mCount = 0;
    mutable std::vector<Entry> mFound;
};

// The noted headers and rough sills of a wall part by where they lie along
// x, so that joining a header with a sill asks only those whose stretch comes
// near the member's rather than every one. Level members are indexed by the
// least x of their axis: the framing moves a header or a sill only where it
// joins the two, which tells the index. Steep members (which laying studs and
// taking them up to raised headers move unannounced) and those whose span or
// width is not a finite number are asked every time; whatever changes widths
// elsewhere (turned steel members) marks the index stale, and a stale index is
// read again from the noted members when next asked.
class HeaderSillSpans {
public:
    void clear();
    void markStale() { mStale = true; }
    // One noting of the member (a member noted twice has two entries).
    void add(frameBox* member);
    // Takes one of the member's entries out.
    void drop(const frameBox* member);
    // The members that could lie near enough along x to be joined with
    // `member` (every one that is, perhaps more), in no particular order:
    // `noted` itself, or `out` filled.
    const std::vector<frameBox*>& nearby(const frameBox& member, const std::vector<frameBox*>& noted,
                                         std::vector<frameBox*>& out);

private:
    void empty();

    FramingStudIndex mLevel;
    std::vector<frameBox*> mAlwaysAsked;
    // Bounds over the level entries, grown as they come: the widest member,
    // the longest stretch along x and the longest run |dx| + |dy|.
    double mWidest = 0.0;
    double mLongest = 0.0;
    double mLongestRun = 0.0;
    bool mStale = true;
};

// Where a vertical line crosses an edge of the panel being framed.
struct FramingCrossing {
    double y = 0.0;
    const FramingEdge* edge = nullptr;
};

struct FramingCollector {
    int32_t ownerId0 = 0;
    int32_t ownerId1 = 0;
    std::vector<frameBox*> members0;
    std::vector<frameBox*> members1;
};

struct WallFramingInfo {
    Wall* fwall = nullptr;
    Wall* hostWall = nullptr;
    int16_t part = 0;
    double originX = 0.0;
    double direction = 1.0;
    std::vector<OpeningFramingRecord> openings;
    // For a small wall of a bay or bow window: the x of its framed
    // outline's two ends (divisions).
    int32_t framedStart = 0;
    int32_t framedEnd = 0;
    uint16_t options = 0;
    double topAtStart = 0.0;
    double topRise = 0.0;
    FramingCollector* collector = nullptr;
    // The junction records of the wall's floor, when the framing pass has
    // them: the panels then get the studs and plate laps of the junctions.
    FloorWallIntersections* junctions = nullptr;
    // The links of the walls stacked for the pass (ended by the entry of
    // floor -1), when the framing pass made them: a lower wall frames the
    // openings of the wall on it over their shared stretch.
    const std::vector<StackedWallLink>* stackedWalls = nullptr;
    // The openings of the walls of the floor below that rise above their
    // wall's top, and of the floor above that reach below their wall's
    // bottom, when the framing pass gathered them for the wall's floor: the
    // wall frames those that stand on its line.
    std::vector<opening*>* openingsBelow = nullptr;
    std::vector<opening*>* openingsAbove = nullptr;
    // The stud layout origin along the wall line (model units), from the
    // framing reference marker that applies to the wall.
    double layoutOrigin = 0.0;
    // A wall framed as if from its other end (the end side wall of a bay,
    // which runs from the front back to the host): the divisions are
    // counted from a point alongShift (under one division) before its start,
    // so that its end falls on one, endDivisions from there; the openings'
    // places are rounded on that grid and their jambs snapped to the panel
    // as they would be from that end. detailX and alongX read from there.
    bool fromEnd = false;
    double alongShift = 0.0;
    int32_t endDivisions = 0;
    // The member type every member takes (lumber, steel channels ...), the
    // framing settings' one.
    int16_t memberType = 0;
    // The vertical members made for this wall part by their x, so that the
    // overlap search of a new stud looks only near it; the widest one's
    // width bounds the search.
    FramingStudIndex verticalMembers;
    double widestVertical = 0.0;
    void indexVertical(frameBox* member);
    void unindexVertical(frameBox* member);
    // The headers and rough sills of the picture being framed, so that
    // joining a header with a sill looks at them alone: gathered from the
    // picture when first asked, then kept up as members are made, copied
    // and deleted. frameWallPartInto starts each part afresh.
    std::vector<frameBox*> headersAndSills;
    const picture* headersAndSillsOf = nullptr;
    // The same members by where they lie along x, in step with the list.
    HeaderSillSpans headerSillSpans;
    // Those nearby asks of it, and those of them a join takes up, kept
    // between calls.
    std::vector<frameBox*> headerSillCandidates;
    std::vector<frameBox*> headerSillsNear;
    void forgetHeadersAndSills();
    // Keeps the member when it is a header or a rough sill of the picture
    // whose list is kept.
    void noteHeaderOrSill(frameBox* member, const picture& where);
    // Gives a noted header or sill a new axis and width, moving it in the
    // index too.
    void moveHeaderOrSill(frameBox* member, const pvector& axis, double width);
    // Those of them the picture holds now, in its order.
    std::vector<frameBox*> headersAndSillsIn(picture& where);
    // Every one noted for the picture (gathered first when the list is of
    // another picture), also those it no longer holds, in the order noted.
    const std::vector<frameBox*>& notedHeadersAndSills(picture& where);
    // The edges of the panel being filled, while it is filled.
    FramingZoneIndex zoneEdges;
    // The lists laying a stud fills (its crossings with the panel's edges,
    // the edges near it, the members in its way), kept here between studs
    // so that laying one allocates nothing once they have grown; a
    // thread's own lists would be found through a call at every use.
    std::vector<FramingCrossing> studCrossings;
    std::vector<const FramingEdge*> edgesNearStud;
    std::vector<frameBox*> studsInTheWay;
    // The lists filling a panel fills (its work copy, the plates it trims,
    // the members it turns and snaps, the openings it borders), kept the
    // same way from one panel to the next.
    FramingPanel panelZone;
    std::vector<frameBox*> panelPlates;
    std::vector<frameBox*> panelMembers;
    std::vector<int32_t> borderedOpenings;

    // Detail x of a distance along the wall line, and back.
    double detailX(double along) const { return along * direction + originX; }
    double alongX(double x) const { return (x - originX) * direction; }
};

// --- Members and the detail ------------------------------------------------------------
// The framing material of the wall part: the material of the main layer of
// its wall type (the lower part's for part 2 of a pony wall), else the
// plan's default wall framing material (the foundation wall one for a
// foundation wall); kDefaultMaterial when neither is set.
int16_t wallFramingMaterial(const Wall& wall, int16_t part);
// A member on the axis in the picture with the roles; wall framing, its
// material from the wall type when asked; registered with the collector.
frameBox* makeWallFramingMember(const pvector& axis, double width, picture& where, const FramingRoleFlags& flags,
                                bool useWallTypeMaterial, WallFramingInfo& info);
// Replaces the wall's framing detail by a new empty one (kind 8) on its
// plan; null without a plan.
cadDetail* createWallFramingDetail(Wall& wall);
// Empties the wall's detail of its framing objects. skip: the wall is not
// framed; keep: the detail holds the user's notes. Answers the detail.
cadDetail* clearWallFramingDetail(Wall& wall, bool& skip, bool& keep);
// A pass that clears walls one after another asks for the old framing of
// the walls coming next while it frames this one: the objects of the wall
// two ahead, the members' plan symbols of the wall one ahead (whose objects
// were asked for a wall earlier). Nothing changes; only memory is read.
void prefetchOldWallFraming(const Wall& wall, bool symbols);
// Whether the rebuild's framing step has walls to frame, and the pass's end.
bool isWallFramingDue(Document& document);
void finishWallFramingPass(Document& document);
// The objects of the wall's framing detail are updated while they are at
// hand, as refreshWallFramingDetails would update them; false when the
// wall's plan has no document to tell, and nothing was updated.
bool updateWallFramingObjects(Wall& wall);
// The walls of each floor, by slot, whose framing objects a pass updated
// as it framed them and nothing changed after (null where not).
using UpdatedWallFraming = std::vector<std::vector<const Wall*>>;
// Every object of every wall's framing detail is updated and drawn again
// in the windows that show its plan; the framing step ends with it. Walls
// noted in updated are only drawn again.
void refreshWallFramingDetails(Document& document, const UpdatedWallFraming* updated = nullptr);
void markMembersFinished(cadDetail& detail);
void clearOpeningRecords(WallFramingInfo& info);
void addMidHeightBlocking(const wallFrameSpec& spec, WallFramingInfo& info, Wall& wall,
                          const std::vector<FramingPanel>& panels);
// Whether the member is one wall framing makes and rebuilds.
bool isWallFramingObject(const lobject& object);

// The x axis of a wall's framing detail as the framing lays it out: the
// wall's line, and the detail x of a distance d along it, origin + sign x d
// (from the wall's start, or back from its end when the settings draw the
// elevation mirrored).
// The elevation's x runs along the wall line: along the arc of a curved
// wall, so that members laid out on it keep their spacing round the arc.
// The point of the line at a distance from the start, and the distance
// from the start of a point's place on the line (negative before the
// start, beyond the length past the end).
Location2 framingPointAlong(const Wall& wall, double along);
double framingDistanceAlong(const Wall& wall, const Location2& point);

// The line a wall's framing elevation was laid out along: its reference
// line, and on a curved wall the arc, along which x is measured.
struct WallFramingAxis {
    pvector line;
    std::optional<ArcGeometry> arc;
    double origin = 0.0;
    double sign = 1.0;

    // The plan point at a distance from the line's start, and the distance
    // from the start of a plan point's place on the line.
    Location2 pointAlong(double along) const;
    double distanceAlong(const Location2& point) const;
};
WallFramingAxis wallFramingAxisOf(const Wall& wall);
// Moves every framing member of the picture from into the picture to (the
// same picture: in place), each keeping its place in the plan: its start x,
// read on the old axis, becomes a plan point, whose distance along the new
// axis's line gives its new x.
void moveFramingMembers(picture& from, const WallFramingAxis& oldAxis, picture& to, const WallFramingAxis& newAxis);
// Every member of the wall's framing detail makes its plan symbol again;
// with markFinished each is first marked finished.
void refreshWallFramingSymbols(Wall& wall, bool markFinished = false);
// Draws the plan symbols of the wall's framing members whose layer the
// context shows.
void drawWallFramingProfiles(const Wall& wall, drawingContext& context);
// When fromWall is joined into toWall: the members of fromWall's framing
// detail move into toWall's, and toWall's own are laid out on its new line,
// each keeping its place in the plan (the axes are those the walls had
// before the join). Nothing unless toWall has a framing detail; fromWall's
// members only when it has one too.
void moveWallFraming(Wall& toWall, const WallFramingAxis& toBefore, Wall& fromWall, const WallFramingAxis& fromBefore);

// --- Outline, panels, rough openings -------------------------------------------------
// The part's elevation outline in detail x; fills part, originX, direction,
// fwall and hostWall. Empty when the part has no height.
FramingLoop buildFramingOutline(Wall& wall, int16_t part, WallFramingInfo& info);
// Wall ends (first and second step edges) that rise less than half a
// tolerance between sloped neighbours are moved along the wall until they
// rise half a tolerance.
void widenSmallSteps(FramingLoop& loop);
// A notch of the top, a short level edge between two verticals one of
// which is shorter than a module, is filled where the sloped edge beyond
// the short vertical meets the other vertical within a module.
void removeSmallNotches(FramingLoop& loop);
// Fits a part's outline (x along the wall, before it is moved to detail x)
// to the junction records of its floor: first the vertical steps of its top
// and bottom near a wall end slide to the join offset of the junction there
// (slideEdgeSteps), then each end edge is replaced by one vertical piece per
// level of its junction, each at that level's join offset, joined by level
// edges where the offsets differ (splitEndEdgesAtLevels).
void fitFramingOutlineToJunctions(const Wall& wall, FramingLoop& loop, FloorWallIntersections& junctions);
void slideEdgeSteps(const Wall& wall, FramingLoop& loop, FloorWallIntersections& junctions);
void splitEndEdgesAtLevels(const Wall& wall, FramingLoop& loop, FloorWallIntersections& junctions);
void prepareFramingPanels(WallFramingInfo& info, FramingLoop outline, std::vector<FramingPanel>& panels);
void cutRoughOpenings(Wall& wall, std::vector<FramingPanel>& panels, WallFramingInfo& info, const wallFrameSpec& spec);
// Joins ganged neighbours from record start; answers the record to go on
// from.
size_t joinAdjacentOpenings(WallFramingInfo& info, const wallFrameSpec& spec, size_t start);
// The rough opening's head points (left to right), bottom and side bottoms in
// detail coordinates.
struct RoughOpeningProfile {
    std::vector<Location2> head;
    double bottom = 0.0;
    double bottomLeft = 0.0;
    double bottomRight = 0.0;
};
RoughOpeningProfile roughOpeningProfile(const WallFramingInfo& info, const OpeningFramingRecord& record,
                                        double headerAllowance, double sideAllowance);
// Whether the opening's left (detailSide 0) or right (1) side, as the
// detail shows it, meets the next opening of its mulled unit.
bool meetsNeighbourAt(const WallFramingInfo& info, const OpeningFramingRecord& record, int detailSide);
FramingLoop roughOpeningOutline(const OpeningFramingRecord& record, const WallFramingInfo& info);
// Turns the part's outline records into framing records (divisions), with
// the allowances of their openings.
void makeOpeningFramingRecords(const std::vector<OpeningOutlineRecord>& outlines, WallFramingInfo& info);

// --- Plates, studs and openings ------------------------------------------------------
bool frameFramingPanel(FramingPanel& panel, picture& where, const wallFrameSpec& spec, WallFramingInfo& info,
                       bool isLastPanel);
// A later plate lying on an earlier one (parallel, its axis nearer than 0.9
// of the earlier's width) is cut back to what sticks out beyond it, the
// longer piece when both ends do; shorter than a tolerance it goes. Plates
// of parts framed before (finished) stay as they are.
void trimOverlappingPlates(picture& where, WallFramingInfo& info);
// A plate near a parallel edge of the panel (its axis within two widths of
// the edge's line) with more than a tolerance of its width beyond that line
// runs out of the panel: it is cut back to what lies beyond the edge's
// stretch, the longer piece when both ends do, and goes when less than a
// tolerance is left. Edges of rough openings count only when a platform cut
// made them; plates of parts framed before stay as they are.
void trimPlatesAtPanelEdges(const FramingPanel& panel, picture& where, WallFramingInfo& info);
// Members whose foot lies a little inside a header that grew up to a sill
// above it (marked raised when it grew) start on the header's upper face;
// the mark is then cleared.
void snapStudsToRaisedHeaders(picture& where);
// Steel channels against a wall face (C- and U-channels with a face role)
// are turned a quarter round towards their face: width and depth swap, the
// centre moves off the core line to sit just inside the face, and the face
// role gives way to the turned mark.
void rotateSteelFaceMembers(picture& where);
// Of the upright C-channel studs not yet turned, the last along the
// elevation is turned half round, so that the wall's last stud opens
// towards the others.
void turnLastChannelStud(picture& where);
// Placing modes of vertical members.
constexpr int kPlainMember = 0;
constexpr int kOpeningMember = 1;
constexpr int kJunctionMember = -1;
frameBox* placeVerticalMember(const FramingPanel& zone, WallFramingInfo& info, const wallFrameSpec& spec, double x,
                              double yLow, double yHigh, double width, picture& where, FramingRoleFlags flags,
                              double rotation, int32_t depth, int mode, bool clip);
uint16_t frameOpening(picture& where, OpeningFramingRecord& record, FramingPanel& zone, const wallFrameSpec& spec,
                      WallFramingInfo& info);
// Joins the header or rough sill with a sill or header of another opening
// that sits on it: the sill goes (or keeps what sticks out beyond the
// header) and the header grows up to the sill's upper face. Answers whether
// a pair was joined.
bool joinHeaderAndSill(frameBox& member, picture& where, WallFramingInfo& info);
// Deletes a member this pass made: out of the picture, the vertical index
// and the collector; a record whose header it was no longer has one (the
// other members keep their slots).
void deleteFramingMember(frameBox* member, picture& where, WallFramingInfo& info);
// A copy of the member on another axis, added to the picture and the
// collector.
frameBox* copyFramingMember(const frameBox& member, const pvector& axis, picture& where, WallFramingInfo& info);
// The picture's framing members (its frameBox objects), in its order.
std::vector<frameBox*> framingMembersOf(picture& where);
// The picture's members, in its order, into the list given (emptied
// first), so that a caller asking often keeps one list.
void framingMembersOf(picture& where, std::vector<frameBox*>& members);
// Keeps of the headers and rough sills those the picture holds, each once,
// in its order.
void keepHeadersAndSillsHeldBy(picture& where, std::vector<frameBox*>& members);

// --- Junctions ---------------------------------------------------------------------
// Corner studs and cap plate laps at the wall's two ends, backing studs and
// cap plate gaps where other walls end against it; w is the stud width.
void frameWallJunctions(FloorWallIntersections& junctions, const FramingPanel& zone, const wallFrameSpec& spec,
                        double w, picture& where, WallFramingInfo& info);
// The cap (outermost top) plate whose upper face lies at topY nearest to x;
// end is the end near x, or 2 when x lies more than a tolerance inside it.
// Null when none reaches within a tolerance of x.
frameBox* findCapPlateAt(picture& where, double x, double topY, int& end);
// Whether the wall's top slopes on both sides of the point (half a module
// before and after it); false where a height comes from the room.
bool isSlopedTopAt(const Wall& wall, const Location2& point);
// The detail x of the middle of the other wall's two face lines across this
// wall's faces, ascending, and the mitre of the first (divisions). True when
// some pair does not cross.
bool crossingsWithWallFaces(const WallFramingInfo& info, const Wall& other, const Location2& point,
                            std::array<double, 2>& xs, int32_t& mitre);

// --- The driver ---------------------------------------------------------------------
// Frames one part of the wall into the detail (made when null): outline,
// panels, rough openings, each panel, blocking, members finished. False when
// the part gives no panel or no detail could be made.
bool frameWallPartInto(Wall& wall, int16_t part, const wallFrameSpec& spec, WallFramingInfo& info, cadDetail*& detail);
// Frames one wall in the order the framing pass gives: clears its detail,
// builds the panels of the part, cuts the rough openings, frames each panel,
// adds the blocking and finishes the members. Answers the detail (null when
// the wall is not framed and had none).
cadDetail* frameWallPart(Wall& wall, const wallFrameSpec& spec, int16_t part = 0);

// The internal reports of the framing ("incr > 0" ...), for the tests; each
// report also goes to the messaging system.
std::vector<std::string>& framingReports();
