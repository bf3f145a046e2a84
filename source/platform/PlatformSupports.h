#pragma once
// What carries a platform from below and which way its joists run: the joist
// direction line drawn over it, the beams and marked support lines under it,
// and the trimming of a floor's members at the beams that cross them.
#include <cstdint>
#include <functional>
#include <vector>

class CADObject;
class Document;
class Line;
class lobject;
class plan;
class platForm;

// The plan that receives the platform's framing: the floor below for floors
// and ceilings of the room below (floor 0 itself for those of the foundation
// floor), the platform's own floor for a top-storey ceiling. Without that
// plan, a platform framed on floor 0 falls back to floor 1, where only
// ceiling-sort objects count (ceilingSortOnly); any other missing floor
// gives null.
plan* platformFramingPlan(const platForm& platform, const Document& document, bool& ceilingSortOnly);

// Whether the object counts as of the ceiling sort: a line by its ceiling
// joist mark, any other object by its fifth CAD flag.
bool isCeilingSortObject(const CADObject& object);

// The object kinds whose edges are walked as outlines.
bool isSupportOutlineType(int16_t type);
class polyLine;
// The object as an outline of those kinds with at least one edge, else null.
const polyLine* supportOutlineOf(const CADObject& object);

// The first joist direction line of the framing plan, in picture order, whose
// first sample point inside the platform's outline lies outside its holes.
// The samples lie min(half the length, 1 ft) from each end, then at the
// middle; a first inside sample in a hole ends the search with none.
Line* findJoistDirectionLine(const Document& document, const platForm& platform);

// Every floor or ceiling member of the floor that no rebuild may keep is cut
// where a beam or header of its own sort crosses it (members that overlap
// the beam in height); answers whether any pair was handed to the cut.
bool trimMembersAtBeams(Document& document, int32_t floor);

class frameBox;
class picture;
// Which members of a picture a fitting looks at.
using MemberFilter = std::function<bool(const frameBox&)>;

// Fits an end of the member to the nearest member of the picture that the
// filter accepts and that the member's centre line crosses within that
// member's width of the end: the end stops at its facing side and, in mode
// 5, both cuts of the end follow its line. Parallel members (within 0.2) and
// the member itself are passed over. Answers whether the end was fitted.
bool fitEndToMembers(frameBox& member, int16_t end, const MemberFilter& filter, int16_t mode, picture& where);

// Fits both ends, end 0 first, of every member of the floor's picture that
// the filter accepts, deck planks left alone, to the members the filter
// accepts (mode 5).
void fitMemberEndsOfFloor(Document& document, MemberFilter filter, int32_t floor);

// The beams, support lines and support outlines of the framing plan whose
// middle lies over the platform, in picture order, at most capacity of them.
// Support lines along a wall (within 10 in) are moved onto it, and beams that
// only repeat such a line are dropped. Answers how many were listed (0 when
// no plan was found).
int32_t collectPlatformSupports(const platForm& platform, Document& document, std::vector<CADObject*>& out,
                                int32_t capacity);
