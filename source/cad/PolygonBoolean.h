#pragma once
// Boolean combination of closed polylines (lines and arcs, with their hole
// chains): intersection, union, difference and intersection-then-difference
// on the polygon engine's edge list. Arcs stay arcs, and every result edge is
// a copy of the input edge it came from with its new geometry.
//
// Results are new closed polylines: the outline of one face with positive
// signed area, its holes (the hole chain) with negative signed area and the
// default fill. A result takes the class and settings of the first input, or
// of the one input all its edges came from when that input is of the same
// class. A numerical failure of the engine is retried on input rotated about
// the origin by 19 and 41 degrees and once more unrotated; when every attempt
// fails, the failure goes to the debugger output (with "Display Internal
// Errors" on), the results are left empty and the operation answers false.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Location2.h"

class Line;
class lobject;
class polyLine;
class polyLineS;
class transform;

// The list form in which the polyline operations take and give polylines.
using PolyLineSPtrList = std::vector<std::shared_ptr<polyLineS>>;
// Model objects whose outline is a closed polyline; null entries are skipped.
using PolyObjectList = std::vector<const lobject*>;

// Operations on polyline lists; attempt is 0 for every caller but the
// retries. Each answers whether it succeeded; on failure results is empty.
bool intersectPolyLines(const PolyLineSPtrList& inputs, PolyLineSPtrList& results, int32_t attempt = 0);
bool unitePolyLines(const PolyLineSPtrList& inputs, PolyLineSPtrList& results, int32_t attempt = 0);
// first minus every polyline of others.
bool subtractPolyLines(const std::shared_ptr<polyLineS>& first, const PolyLineSPtrList& others,
                       PolyLineSPtrList& results, int32_t attempt = 0);
// Both sides of piece cut by cover, from one overlay: inside is what lies in
// both (as intersectPolyLines({piece, cover}) gives it), outside what lies in
// piece only (as subtractPolyLines(piece, {cover}) gives it). On failure
// both are empty.
bool cutPolyLine(const std::shared_ptr<polyLineS>& piece, const std::shared_ptr<polyLineS>& cover,
                 PolyLineSPtrList& inside, PolyLineSPtrList& outside, int32_t attempt = 0);
// Inside every polyline of first and outside every polyline of second.
bool intersectAndSubtractPolyLines(const PolyLineSPtrList& first, const PolyLineSPtrList& second,
                                   PolyLineSPtrList& results, int32_t attempt = 0);

// Operations on model objects (their polyline copies). Codes: 1 intersection
// of the first list, 2 its union, 3 the one object of the first list minus
// the second list, 4 intersection of the first minus the second. Code 3
// with other than one object, or another code, throws DCELException.
bool doPolyLineOp(const PolyObjectList& first, const PolyObjectList& second, int16_t code,
                  PolyLineSPtrList& results);
bool intersectObjects(const PolyObjectList& objects, PolyLineSPtrList& results);
bool intersectObjectsToValues(const PolyObjectList& objects, std::vector<polyLineS>& values);
bool intersectTwoObjects(const lobject* a, const lobject* b, PolyLineSPtrList& results);
bool uniteObjects(const PolyObjectList& objects, PolyLineSPtrList& results);
bool uniteTwoObjects(const lobject* a, const lobject* b, PolyLineSPtrList& results);
bool subtractObjects(const lobject* object, const PolyObjectList& others, PolyLineSPtrList& results);
bool subtractTwoObjects(const lobject* a, const lobject* b, PolyLineSPtrList& results);
// Whether the two have area in common.
bool objectsOverlap(const lobject* a, const lobject* b);
// Whether no two of the objects' boxes (grown by half the point tolerance)
// overlap; false for a single object.
bool boundsAreDisjoint(const PolyObjectList& objects);

// The object's outline as a new polyline of the object's polyline class
// (with its holes), owned by the caller; null for an object without one.
polyLineS* copyPolyLineOf(const lobject* object);

// The forward and inverse rotation of a retry attempt (none for 0 and 3).
std::pair<std::shared_ptr<transform>, std::shared_ptr<transform>> getPolyOpRotation(int32_t attempt);
// The failure text for the debugger output, only with "Display Internal
// Errors" on.
void reportPolyOpFailure(const std::string& description);
// Tests: called in every attempt once its results are written (before they
// are turned back); may throw to make the attempt fail. Answers the hook it
// replaces.
using PolyOpAttemptHook = std::function<void(int32_t attempt, const PolyLineSPtrList& results)>;
PolyOpAttemptHook setPolyOpAttemptHook(PolyOpAttemptHook hook);

// Combines two closed polylines: kind 0 the union, 1 the intersection, 2 the
// difference (first minus second), through the two-object operations above.
// New polylines, owned by the caller, are appended to results. Nothing
// happens when second is null. A polyline that is not closed is reported as
// an internal error and the operation goes on (an open polyline bounds no
// area). False when the operation failed (nothing appended).
bool mergePolyLines(polyLine* first, polyLine* second, std::vector<polyLine*>& results, int16_t kind);

// The area of the part of a that lies inside b (square model units); the
// area of a alone when b is null. Both are closed; an operation that fails
// counts as no overlap.
double intersectionArea(const polyLine& a, const polyLine* b);

// A point where two edges cross as segments.
struct EdgeCrossing {
    Location2 point;
};

// Appends a record for every point where the two edges (lines or arcs) cross
// within both of them, their ends included; nothing when they do not cross.
void findEdgeCrossings(const Line* a, const Line* b, std::vector<EdgeCrossing>& crossings);
