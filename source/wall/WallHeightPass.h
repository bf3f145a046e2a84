#pragma once
// The document-wide pass that settles every wall's height segments after the
// platforms and roofs have been rebuilt.
#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

class Document;
class Line;
class Location2;
class Vector2;
class platForm;
class Wall;
class WallHeightSegment;
class lobject;
class polyLine;
struct mergePoint;

// The layers' own tops and bottoms (kinds 14 and 15) laid over the list:
// each replaces, over its stretch, the platform tops (bottoms) of its first
// layer that it overlaps by more than the tolerance, what lies more than the
// tolerance before and after it keeping its own heights. Afterwards only
// tops and bottoms are left.
void applyHeightOverrides(std::vector<WallHeightSegment>& list, double tolerance);

// The tops and bottoms that bound one side (0 or 1) of one part of a wall
// (0 the whole wall, 1 above a pony split, 2 below it) along a side line of
// the given length that starts startOffset along the wall: the segments of
// the side's face layer, the split taken as the part's bottom or top,
// shifted and clipped to the line, those measured from the default
// foundation brought down by its height, the layers' own tops and bottoms
// laid over them; a top or bottom the side lacks is taken from the other
// side (unless recursive), a curved wall's positions scale to the side's
// radius, roof-made bottoms are fitted to the roof (fitBottomToRoof), and
// pieces under two tolerances go where another of their kind remains.
// Appended to out.
void collectSideSegments(const Wall& wall, double lineLength, double startOffset, int16_t side,
                         std::vector<WallHeightSegment>& out, int part, bool recursive);

// How much longer than the wall line a side's line of a part runs: the
// ratio of the side's radius to the wall's on a curved wall, else 1.
double sideLineScale(const Wall& wall, int16_t side, int part);

// A bottom made by a roof plane, of a wall set to follow the roof (option
// 12) whose main wall type has more than two layers and is not symmetric,
// on the side (0 or 1; 2 and 3 their main layer faces) where the wall's room
// lies: its heights become the roof's over the side's outer layer line of
// the part (the lower part of a pony wall) at its two ends. Positions are
// along the side line of collectSideSegments (startOffset along the wall).
void fitBottomToRoof(const Wall& wall, WallHeightSegment& segment, int16_t side, int part, double startOffset);

// The same fit for a segment whose positions are distances along the wall
// (the height segments a layer's outline is built from).
void fitBottomToRoofAlongWall(const Wall& wall, WallHeightSegment& segment, int16_t side);

// Options bit 0: attic floors only; bit 1: a redundant short wall stays (the
// pass run from the wall's own change, which goes on with the wall; the next
// document rebuild removes it). wall: only that wall, whose own end tops are
// then trimmed and no other wall's, or null for all.
constexpr int32_t kWallHeightsAtticOnly = 0x1;
constexpr int32_t kWallHeightsKeepWall = 0x2;
void computeWallHeights(Document& document, int32_t options, Wall* wall);

// At each joined end of every wall (only the walls of the object's floor
// when one is given), on each side: the tops before the one that runs from
// two inches past the corner to 42 inches from the end (or the middle) are
// emptied where they end nearer the end than that; past a wall running on
// in line at the same flat top, nearer than half the thickness. Empty
// segments are then removed.
void trimWallEndTops(Document& document, const lobject* object);

// After the platforms have handed out their segments: on every floor each
// wall's pending platform segments fill the stretches nothing else covers
// and its first and last tops and bottoms reach the wall's ends (joined
// across gaps with addDefaults); with addDefaults every wall but an attic
// wall that still lacks a top or a bottom then gets its default one.
void settleWallHeights(Document& document, bool addDefaults);

// Raises the side-1 platform tops of the walls of every floor with a floor
// above (or of one wall) to a roof plane running parallel over them, less
// than two feet higher, unless a wall of the floor above stands on the wall.
// Answers the number of floors less 1.
int32_t raiseTopsToParallelRoofs(Document& document, Wall* wall);

// Where the floor platform of the floor above stands higher than a wall's
// top beside it, the wall's top on that side steps up to the platform's
// underside (kind 14) over the stretch where the wall in line above stands
// on the platform, and that wall's bottom steps to the platform's top (kind
// 15). Every visible wall of every floor with a floor above; nothing without
// the document's plan defaults.
void addStepUpSegments(Document& document);

// The first (or, with wantLast, the last) of the count segments of the kind
// that apply to the side: side 0 takes those starting at layer 0 (first
// layer at most 0), side 1 those reaching past it (last layer not 0), any
// other side every one. Null for none.
const WallHeightSegment* findHeightSegment(const WallHeightSegment* segments, size_t count, int32_t kind, bool wantLast,
                                           int32_t side);

// A height segment adjusted for one layer of a wall before the layer's
// outline is built from it: on the main layer a flat segment made from a
// platform edge is levelled to the wall's own profile, a flat top raised to
// a roof snaps to a floor platform just beside the wall, and a flat top from
// a roof settles onto the roof plane over the main layer's faces; sloped
// segments are left alone there. On any other layer a roof-made bottom is
// fitted to the roof over that side's outer face (fitBottomToRoofAlongWall,
// side 1 for the layers past the main one). skipPlatformSnap turns the
// platform snap off.
void snapSegmentForLayer(const Wall& wall, WallHeightSegment& segment, int32_t layer, int32_t mainLayer,
                         bool skipPlatformSnap);

// Whether the straight line runs along the wall (either way) within the
// tolerance; a line of no length does not.
bool wallRunsAlong(const Wall& wall, const Line& line, double tolerance);

// The wall's line moved sideways by the offset (toward side 1): a straight
// wall's reference line moved along its right normal; a curved wall's own
// arc moved by the offset.
std::unique_ptr<Line> makeWallLineAt(const Wall& wall, double offset);

// A distance along such a line from its start as a place along the wall: on
// a curved wall the place round the wall's own arc (an offset arc is longer
// or shorter than the wall's by the ratio of the radii).
double wallPlaceOnLine(const Wall& wall, const Line& line, double distance);

// The (enter, leave) hits of a line of the wall made by makeWallLineAt with
// the closed polyline and its holes, at most maximumCount, positions at the
// wall's own places (wallPlaceOnLine). The hits name no line of their own:
// whoever needs the line holds it. Answers their number.
int32_t intersectWallLineWithPolyLine(const Wall& wall, const Line& line, const polyLine& outline,
                                      std::vector<mergePoint>& hits, int32_t maximumCount, double tolerance);
// The same for the wall's line moved sideways by the offset, made for the
// search only.
int32_t intersectWallLineWithPolyLine(const Wall& wall, double offset, const polyLine& outline,
                                      std::vector<mergePoint>& hits, int32_t maximumCount, double tolerance);

// Whether the platform holds the point inside its outline and outside its
// holes.
bool platformHoldsPoint(const platForm& platform, const Location2& point);

// The unit normal of a straight platform edge at the point pointing into
// the platform: to the edge's right for an outline kept clockwise (holes the
// other way round), to its left for one drawn the other way round.
Vector2 normalIntoPlatform(const platForm& platform, const Line& edge, const Location2& point);

// The nearest straight wall of the wall's floor running parallel to it
// whose line lies on the side (0 left, 1 right) within the distance across
// the point at the position along the wall, and whose span reaches there;
// null for none.
Wall* findParallelWall(const Wall& wall, int16_t side, double distance, double position);

// A wall without rooms on either side and with a single bottom stands on
// the floor platform under its middle when that platform's top is higher.
void raiseBottomToPlatform(Wall& wall);

// The flat segments (pony splits aside) that start at the platform's top
// (with toUnderside) or at its underside, as they are or once shift is added,
// move to its underside (its top).
void snapFlatSegmentsToPlatform(bool toUnderside, double shift, const platForm& platform,
                                std::vector<WallHeightSegment>& segments);

// Fits the end segment of a wall at the end (0 or 1) to a floor platform
// whose edge crosses the wall there: a short bottom lying more than an inch
// below the floor, within the thickness of the wall the edge runs along, is
// taken into the next bottom along the wall or, without one, raised to the
// floor. Empty segments are removed.
void fitEndSegmentToPlatform(Wall& wall, int16_t end, double thickness, const Line& edge,
                             const platForm& platform);

// For every other wall ending at one of the wall's shared vertices, its end
// segment there is fitted to the platform edge running along the wall, over
// the wall's main layer thickness.
void fitJoinedWallEndsToPlatform(Wall& wall, const Line& edge, const platForm& platform);

// Whether a part of the wall (0 the whole wall, 1 the part above a pony
// split, 2 the part below it) stands with some height: a sloped bottom, or a
// top at least a nominal inch above the bottom at the middle or a tenth from
// either end of a bottom or top segment. A wall whose samples all fell back
// to the room heights counts as having height.
bool partHasHeight(const Wall& wall, int part);
