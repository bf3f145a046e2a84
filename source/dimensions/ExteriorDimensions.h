#pragma once
// Automatic dimensions of a building's exterior outline: for every
// direction its sides run in, the sides facing that way are gathered, the
// front run of them chosen, and dimension lines of kind 0 stacked outside it
// (the openings line, then the structure line with the outline's corners),
// plus one line for each run set back behind the front.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class RoomWallSide;
class TovelView;
class Wall;
class basePlan;
class dimenLine;
struct dimenMark;
class room;

// One feature of the outline seen along one direction: a side running that
// way, at a depth across it (growing to the direction's left: the smallest
// depth is the frontmost) and between two positions along it.
struct ListTag {
    static constexpr int ENDS = 2;

    double depth = 0.0;
    std::array<double, ENDS> ends{};
    RoomWallSide* side = nullptr;
    Wall* wall = nullptr;
    uint8_t visible = 0;
    int32_t kind = 0;

    // Throws the program's expression error for an index out of range.
    double getEnd(int index) const;
    void setEnd(int index, double value);
    static bool startsBefore(const ListTag* a, const ListTag* b) { return a->ends[0] < b->ends[0]; }
};

namespace ExteriorDimensions {

// Limits of one outline: tags per direction, directions, marks per line.
constexpr int32_t kMaxTags = 100;
constexpr int32_t kMaxDirections = 100;
constexpr int32_t kMaxMarks = 86;
// The warning for an outline with more tags in one direction than kept.
constexpr int32_t kTooManyTagsWarning = 272030004;

// Plan distances, in rounded inches: how far behind the front a side still
// counts as front, the first line's offset outside the front, and the
// spacing of the stacked lines.
constexpr double kFrontRange = 192.0;
constexpr double kFirstLineOffset = 38.0;
constexpr double kLineSpacing = 18.0;

// Internal errors of the structure line's end walls: a feature at the
// outline's first or far end that is neither a side nor holds a wall there,
// and one with neither side nor wall at all (the line is then abandoned).
constexpr long long kFirstEndWallMissing = 314012305;
constexpr long long kFarEndWallMissing = 314012306;
constexpr long long kFarEndFeatureEmpty = 314012307;

// How far a wall across the direction must lie beyond the sides' extent
// to count as sticking out of the outline, and how many such walls are
// looked at, in rounded inches and walls.
constexpr double kProtrusionMargin = 4.0;
constexpr int32_t kMaxAcrossWalls = 40;

// The sides of the outline that run along direction k of the list (which
// the first pass, k = 0, fills with every side direction met), as tags,
// followed (for an axis-aligned direction) by the walls across it that stick
// out beyond the sides' extent (kinds 1 and 2; of two in one place the one
// further to the front); smallest start and largest
// end go to extremes, the indices of the tags holding them to extremeTags.
// Answers the count.
int32_t collectListTags(room& outline, size_t k, const Location2& reference, std::vector<ListTag>& tags,
                        std::vector<Vector2>& directions, std::array<double, 2>& extremes,
                        std::array<size_t, 2>& extremeTags);

// The wall a structure line marks at the outline's first (end 0) or far
// (end 1) end, held by the tag there: the wall across the direction at the
// tag's vertex at that end (a side's corner, a protruding wall's front end),
// else a side's own wall. Null, with the internal error reported, when the
// tag is no side and none is found; abandon is set when the tag has neither
// side nor wall at the far end.
Wall* structureEndWall(const ListTag& tag, int end, const Vector2& u, bool& abandon);

// Sorts the tags front first, marks the visible ones (within the front range
// of the first, not hidden by an earlier visible one), moves them to the front
// in order of start and answers how many of them form the first run (gaps up
// to gapLimit); offset is the first-line offset less the run's front depth.
int32_t selectFrontRun(std::vector<ListTag*>& tags, double gapLimit, double& offset);

// Builds the lines of one exterior outline in the view's plan, appending
// each to lines. Answers true.
bool dimensionExteriorOutline(room& outline, TovelView& view, std::vector<dimenLine*>& lines);

// Takes the marks in order of position into the line, of two closer than an
// inch the one nearer the line; with two or more the line goes into the
// plan's dimension list (without a plan it is reported and the marks are
// dropped). Answers whether the line was installed.
bool installMarks(dimenLine& line, std::vector<dimenMark>& marks);

} // namespace ExteriorDimensions
