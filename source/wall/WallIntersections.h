#pragma once
// The junctions of the walls of every floor, as the wall framing reads
// them: one record per wall end that meets other walls (two for a wall that
// runs through a junction, one per half), linked into a ring around the
// junction by angle, with the platforms beside the wall end, the levels of
// the wall between them and how far the plates of each level reach along
// the wall from the junction. The records live for one framing pass.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

class Document;
class Vector2;
class Wall;
class WallVertex;
class pvector;
class platForm;
class wallFrameSpec;
struct StackedWallLink;

struct WallIntersection {
    // Flags.
    static constexpr uint16_t kEndingHalf = 0x0001;
    static constexpr uint16_t kStartingHalf = 0x0002;
    static constexpr uint16_t kThroughHalf = kEndingHalf | kStartingHalf;
    static constexpr uint16_t kOutside = 0x0008;
    static constexpr uint16_t kTaken = 0x0010;
    static constexpr uint16_t kInCorner = 0x0020;
    static constexpr uint16_t kEqualReaches = 0x0040;
    static constexpr uint16_t kTGroup = 0x0100;
    static constexpr uint16_t kSameTypeThrough = 0x0200;
    static constexpr uint16_t kAnyTop = 0x0400;
    static constexpr uint16_t kLentPlatform = 0x0800;
    static constexpr uint16_t kReceivedPlatform = 0x1000;
    static constexpr uint16_t kNextFloorPlatform = 0x2000;

    static constexpr double kNoReach = -32766.0;
    static constexpr int kLevels = 3;
    static constexpr int kPlatformEntries = 4;

    // Direction of the wall relative to the junction's reference wall, in
    // degrees [0, 360), turned by 180 for an end so that it says where the
    // wall leaves the junction.
    double angle = 0.0;
    Wall* wall = nullptr;
    int32_t end = 0;
    int32_t vertexIndex = -1;
    WallIntersection* next = nullptr;
    uint16_t flags = 0;
    std::array<platForm*, kPlatformEntries> platforms{};
    std::array<int16_t, kPlatformEntries> platformIndex{-1, -1, -1, -1};
    // reach[level][side]: along the wall from the junction, on the side-0
    // and side-1 lines of the wall's core.
    std::array<std::array<double, 2>, kLevels> reach{{{kNoReach, kNoReach}, {kNoReach, kNoReach}, {kNoReach, kNoReach}}};
    std::array<int16_t, kLevels> levelActive{};
    std::array<int16_t, kLevels> levelAdjust{};
    int32_t level = 0;

    bool has(uint16_t bit) const { return (flags & bit) != 0; }
    bool isThroughHalf() const { return has(kThroughHalf); }
    int platformCount() const;
    // The elevation at which level i starts (0 for a missing platform).
    double getLevelBottom(int i) const;
    // The first level whose bottom is a floor platform (kind 2) and whose
    // top is a floor platform of another floor or a ceiling platform of the
    // same floor; -1 for none.
    int findLevelBreak() const;
    // The mean of the level's two side reaches, moved 0.0001 away from zero.
    double meanReach(int i) const;
    void clearLevel(int i);
};

// The records of one floor.
struct FloorWallIntersections {
    // Indexed by wall slot: the records of wall starts and of wall ends.
    std::vector<WallIntersection> starts;
    std::vector<WallIntersection> ends;
    // The halves of walls that run through junctions. Sized once per floor
    // and never grown while records point into it.
    std::vector<WallIntersection> pool;
    size_t poolUsed = 0;
    size_t poolCapacity = 0;
    // Set when the pool ran out and the rest of the floor was given up.
    bool abandoned = false;

    // The record of a wall's end (0 start, 1 end); null when the wall has no
    // slot in these lists.
    WallIntersection* recordOf(const Wall& wall, int end);
    const WallIntersection* recordOf(const Wall& wall, int end) const;
    // The records of one ring, starting at the record.
    static std::vector<WallIntersection*> ringOf(WallIntersection& record);
};

// The wall's reference line moved along its right normal by the offset (a
// layer line at the offset of that layer).
pvector wallLineAtOffset(const Wall& wall, double offset);

// Where the lines of two walls, each moved along its right normal by its
// offset, cross nearest the point, a curved wall's line being its own arc
// moved by the offset (its chord runs off the arc but at its ends); false
// when they do not cross.
bool wallCurvesCross(const Wall& a, double offsetA, const Wall& b, double offsetB, const Location2& near,
                     Location2& at);
// Where the lines of two walls, each moved along its right normal by its
// offset, cross: two straight walls' lines wherever they cross (false when
// parallel within 0.01), else as wallCurvesCross, nearest the point.
bool wallLinesCross(const Wall& a, double offsetA, const Wall& b, double offsetB, const Location2& near,
                    Location2& at);
// The wall's line direction at a point on it: a straight wall's unit
// direction, a curved wall's tangent there (so that lines across it run
// along its radius).
Vector2 wallDirectionAtPoint(const Wall& wall, const Location2& point);
// The wall's line direction where it meets a junction at the vertex: a
// straight wall's unit direction, a curved wall's tangent at the vertex (its
// chord runs off up to half its turn from the way it leaves the junction).
Vector2 wallDirectionAtVertex(const Wall& wall, const WallVertex* vertex);
// The direction in which the record's wall leaves its junction: the line
// direction at the record's vertex, turned round for an end record.
Vector2 recordLeavingDirection(const WallIntersection& record);
// The record's wall line moved along its right normal by the offset, as
// seen from the junction: a curved wall's tangent line at the junction.
pvector recordLineAtOffset(const WallIntersection& record, double offset);

// Builds the records of a floor; shows "Floor: n - start". Nothing for a
// floor without a plan.
void calculateWallIntersections(Document& document, int floor, FloorWallIntersections& junctions,
                                const wallFrameSpec& spec);
// Lends the levels of walls standing on the wall below to the records of
// that wall: for each link of the stacked walls (the list ends at the entry
// of floor -1) and each end of its upper wall whose level break reaches
// past the near edge of the link's platform opening, the lower wall's
// record at the matching end takes the break's top platform as its next
// level, with the upper record's side reaches (kReceivedPlatform); the
// upper record is marked kLentPlatform. floors holds every floor's records,
// indexed by floor number.
void linkIntersectionsAcrossFloors(const std::vector<StackedWallLink>& links,
                                   std::vector<FloorWallIntersections>& floors);

// Orders a group's records by angle, links them into a ring and finds their
// platforms, levels and reaches.
void processJunctionGroup(std::vector<WallIntersection*>& group, const wallFrameSpec& spec);

// Levels and reaches of one ring (its records linked through next).
void findJunctionPlatforms(std::vector<WallIntersection*>& ring, std::vector<platForm*>& platforms);
void computeLevelReaches(std::vector<WallIntersection*>& ring, std::vector<platForm*>& platforms);
void matchCornerLevels(std::vector<WallIntersection*>& ring, std::vector<platForm*>& platforms,
                       const wallFrameSpec& spec);

// Of the records of one corner (one level shared by two or more records),
// the one whose wall runs through the corner is put first, the order kept
// around it; false when none does.
bool chooseThroughWall(std::vector<WallIntersection*>& records, const Location2& junction, const wallFrameSpec& spec);

// The reach of the level just under the record's top platform on a side (0
// or 1; 5 the mean of both moved 0.0001 away from zero); 0 without two
// platforms. top receives the level's top (its upper platform's underside).
double levelReach(const WallIntersection& record, int side, double* top = nullptr);
