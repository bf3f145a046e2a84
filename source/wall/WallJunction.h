#pragma once
// Where the layer lines of walls that share a vertex end, and the builder of
// a wall part's layer line segments: each line of a part stops on the
// matching line of the wall it meets, lines of a wall that runs through a
// vertex are broken where another wall ends against its side, and openings
// cut every line of their wall.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/Location2.h"

class Wall;
class WallPart;
class WallVertex;
class lobject;

// The most layer lines of a part, and the most levels of a side, the join
// arrays hold; larger wall types are reported and cut to these.
constexpr int MAXWALLLINE = 11;
constexpr int MAXWALLLEVEL = 10;
// The source named by the join code's checks and internal errors.
constexpr const char* kGenerateLineListSource = "GenerateLineList";
// A wall lies on the line of another wall it is attached to.
constexpr int kWallOnWallLineMessage = 272010054;
// A gap was asked for a line beyond the part's arrays.
constexpr int kGapLineOutOfRange = 314010055;

// The end points of a part's layer lines at one junction, and where the
// lines of a through wall are broken by the calling wall.
struct JunctionPoints {
    std::array<Location2, MAXWALLLINE> points{};
    // Which side of the other wall the calling wall lies on: 0, 1; 4 on its
    // line; 5 across it.
    int16_t side = 0;
    std::array<Location2, MAXWALLLEVEL> gapStarts{};
    std::array<Location2, MAXWALLLEVEL> gapEnds{};
    std::array<uint16_t, MAXWALLLEVEL> levelUsed{};
};

// The point where layer line `line` of the wall meets line `otherLine` of the
// other wall near their shared vertex. fallback is set when the lines do not
// cross properly and the wall's own line at the vertex was taken instead.
Location2 layerLineMeetPoint(const Wall& wall, int32_t line, const WallVertex& vertex, const Wall& other,
                             int32_t otherLine, int kind, bool& fallback);
// For two curved walls joined at the wall's end: whether their lines of a
// side end radially at the vertex instead of at their crossing (the arcs do
// not meet, or meet too far from the end).
bool curvedJoinNeedsRadialEnd(const Wall& wall, int16_t end, int16_t side, const Wall& other, int kind,
                              bool mainLayer);
// The two lines of the wall, at the level of the through wall's line, that
// bound the wall where it ends against the through wall: first the one met
// earlier going along the through wall, then the other (the outermost lines
// when that level does not exist on the wall).
std::pair<int32_t, int32_t> matchingLayerLines(const Wall& throughWall, int32_t throughLine, const Wall& wall,
                                               int16_t wallEnd, int kind);

// The junction of the wall with owall at their shared vertex meetAt (see
// JunctionPoints). owallEnd 0 or 1 forces owall's end code there. With
// withGaps the gaps in owall's lines are found when owall runs through the
// vertex. result.side is read as the starting side and written.
void computeJunction(const Wall& wall, const WallVertex* meetAt, const Wall* owall, JunctionPoints& result,
                     bool withGaps, int kind, int16_t owallEnd);
// The gaps the wall makes in the lines of the wall it ends against, which
// runs through their shared vertex.
void findJunctionGaps(const Wall& wall, const WallVertex& vertex, const Wall& throughWall, JunctionPoints& result,
                      int16_t wallEnd, int kind);
// Where the wall meets a short wall whose other end meets a wall beyond
// it, near enough to count: the lines of one side of the wall end on the
// wall beyond instead, when that is no further than twice the walls'
// thickness (or a foot) off.
void lookPastShortWall(const Wall& wall, const WallVertex& meetAt, const Wall& owall,
                       std::array<Location2, MAXWALLLINE>& points, int kind);
// The pair of owall's lines that line i of the wall ends on at a junction.
std::pair<int32_t, int32_t> matchJunctionLines(const Wall& wall, int16_t wallEnd, int32_t line, const Wall& owall,
                                               int16_t owallEnd, int16_t side, double cross, int kind);

// Builds the layer line segments and end lines of one part of a wall for
// one run.
class WallLineListBuilder {
public:
    WallLineListBuilder(Wall& wall, WallPart& part, int kind) : mWall(wall), mPart(part), mKind(kind) {}

    // Every list of the part, then its valid flag; nothing for a wall in no
    // plan.
    void build();
    // The end points of the part's lines at one end, and the neighbour walls
    // on each side (null for none).
    void findEndPoints(int16_t end, std::array<Location2, MAXWALLLINE>& points, std::array<Wall*, 2>& endWalls);
    // The square end of a free end, moved past lower walls met there.
    void buildFreeEnd(int16_t end, std::array<Location2, MAXWALLLINE>& points);
    // The railing rule at one end: sets or clears the end bit and answers the
    // railings whose railing flag it cleared (set again by the caller).
    std::vector<Wall*> markRailingEnds(int16_t end);

private:
    void buildEnd(int16_t end, std::array<Wall*, 2>& endWalls, std::array<Location2, MAXWALLLINE>& points);
    bool addSegment(int16_t side, int32_t line, const Location2& from, Wall* fromWall, lobject* fromOpening,
                    const Location2& to, Wall* toWall, lobject* toOpening = nullptr);
    void cutOpenings(size_t& cursor, const WallVertex* vertex);
    void addEndCap(const std::array<Location2, MAXWALLLINE>& points, int16_t end, bool core);
    void addStepLines(int16_t end, bool core);
    int32_t lineCount() const;
    int32_t mainLine() const;

    Wall& mWall;
    WallPart& mPart;
    int mKind;
    std::array<Location2, MAXWALLLINE> mRunning{};
    std::array<Wall*, 2> mStartWalls{};
    std::array<lobject*, 2> mStartOpenings{};
};

// Whether preference 225 "Show wall ends" is on.
bool showWallEnds();
// Pairs of walls that are not expected to join cleanly where one lies on the
// other: a railing with a wall of option byte 12, or (unless either is an
// attic wall) a wall that takes no rooms with one that does.
bool wallsNotExpectedToJoin(const Wall& a, const Wall& b);

// A wall that goes forgets that its overlap with another was reported.
void forgetOverlapReported(const Wall* wall);
