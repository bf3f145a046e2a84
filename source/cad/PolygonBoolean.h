#pragma once
// Boolean combination (union, intersection, difference) of closed straight-
// edged regions in the plan.
//
// The core works on point rings: a region is an outline ring with hole rings,
// every ring a list of vertices whose closing edge from the last vertex back
// to the first is implied. Results are given with their outlines
// counter-clockwise (positive signed area) and their holes clockwise, without
// repeated vertices and without vertices in the middle of a straight run.
// The polyline operations on top of it take the rings from the polylines'
// edges (outline first, then the loops of its hole chain) and build new
// polylines from the result rings.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"

class Line;
class polyLine;
class polyLineS;

// The list form in which the polyline operations take and give polylines.
using PolyLineSPtrList = std::vector<std::shared_ptr<polyLineS>>;

namespace polygonBoolean {

using Ring = std::vector<Location2>;

struct Region {
    Ring outline;
    std::vector<Ring> holes;
};

enum class Operation : int16_t {
    unite = 0,     // the area inside a region of either list
    intersect = 1, // the area inside a region of both lists
    subtract = 2,  // the area inside a region of the first list and outside every region of the second
};

// Twice the signed area of a ring (positive when counter-clockwise).
double doubleSignedArea(const Ring& ring);

// Combines the regions of the first list with those of the second. The result
// regions replace the contents of result, ordered by their outline's area,
// largest first (equal areas keep the order in which they were found). False
// when the geometric kernel failed; result is then empty. Rings with fewer
// than three distinct vertices or no area are left out of the input.
bool combine(const std::vector<Region>& first, const std::vector<Region>& second, Operation operation,
             std::vector<Region>& result);

} // namespace polygonBoolean

// Combines two closed polylines: kind 0 the union, 1 the intersection, 2 the
// difference (first minus second). Holes of both (their hole chains) count.
// New polylines, owned by the caller, are appended to results: each a copy of
// first's class and settings with the result's outline as its edges and the
// result's holes as further loops. Nothing happens when second is null. A
// polyline that is not closed is reported as an internal error and the
// operation goes on with its edges taken as closed. A failure of the
// geometry kernel gives no result.
void mergePolyLines(polyLine* first, polyLine* second, std::vector<polyLine*>& results, int16_t kind);

// first minus every polyline of others, holes of all of them taken into
// account. results is cleared and receives the pieces, each a new polyline of
// first's class with its holes as loops. A null first gives nothing; no
// others give a copy of first. attempt is kept for the callers that retry an
// operation; every attempt runs the same way here.
void subtractPolyLines(const std::shared_ptr<polyLineS>& first, const PolyLineSPtrList& others,
                       PolyLineSPtrList& results, int32_t attempt = 0);

// A point where two edges cross as segments.
struct EdgeCrossing {
    Location2 point;
};

// Appends a record for every point where the two edges (lines or arcs) cross
// within both of them, their ends included; nothing when they do not cross.
void findEdgeCrossings(const Line* a, const Line* b, std::vector<EdgeCrossing>& crossings);
