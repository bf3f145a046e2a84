#pragma once
// The model-facing polygon merge: the crossing walk that traces the loops of
// a union, intersection or difference along crossing lists (used instead of
// the ring operations when "Use Old Polyline Boolean Operations" is on),
// subtraction with a plausibility guard, union of a list in place,
// intersection-then-difference of two lists, and untangling of a polyline
// that crosses itself.
#include <cstdint>
#include <functional>
#include <vector>

#include "cad/PolygonBoolean.h"

class polyLine;
class polyLineS;

// Preference 178: combinations run on the crossing walk.
bool usesOldPolylineBooleans();

// Tests: called with the outlines the crossing walk traced, before holes are
// sorted to them; may add or remove loops. Answers the hook it replaces.
using TracedLoopsHook = std::function<void(int16_t kind, std::vector<polyLineS*>& outlines)>;
TracedLoopsHook setTracedLoopsHook(TracedLoopsHook hook);

// The crossing walk for mergePolyLines: kind 0 union, 1 intersection, 2
// difference; results (owned by the caller) are appended, largest area first.
void mergeByCrossingWalk(polyLine* first, polyLine* second, std::vector<polyLine*>& results, int16_t kind);

// self minus other, holes of both taken into account; results whose area is
// at most minimumArea are dropped. True only when the guard replaced an
// implausibly small result by a copy of self.
bool subtractPolyLine(polyLine& self, const polyLine* other, std::vector<polyLine*>& results, double minimumArea);
// subtractPolyLine, then tidyPolyLineList of the results with the split
// value and the edge tolerance; answers what the subtraction answered.
bool subtractPolyLineAndTidy(polyLine& self, const polyLine* other, std::vector<polyLine*>& results,
                             double splitValue, double edgeTolerance, double minimumArea);
// Each entry has its redundant edges merged (edges under the edge tolerance
// go) and is split at its necks (the split value the least length of a
// neck, the edge tolerance its width): the entry becomes the first piece,
// the others are appended. Then every entry that crosses itself is split
// into simple pieces, and entries left empty are removed.
void tidyPolyLineList(std::vector<polyLine*>& list, double splitValue, double edgeTolerance);
// When the results hold less than half the area first minus second leaves
// (outlines and net areas both), they are replaced by one copy of first and
// the answer is true.
bool isPlausibleDifference(const polyLine& first, const polyLine& second, std::vector<polyLine*>& results);
// Deletes a result of at most minimumArea (true), else its holes of at most
// that area.
bool dropIfSmall(polyLine* polyline, double minimumArea);
// Whether self holds other: a test point of other inside self, other's area
// no larger, and (unless ignored) the same orientation.
bool containsPolyLine(const polyLine& self, const polyLine& other, bool ignoreOrientation);

// Replaces the polylines of the list (at least two) by their union. When the
// union fails the list keeps its polylines; so does a pair whose union
// answers more than one loop.
void unitePolyLineList(std::vector<polyLine*>& list);
// Inside every polyline of first and outside every polyline of second.
void intersectAndSubtractLists(const PolyLineSPtrList& first, const PolyLineSPtrList& second,
                               PolyLineSPtrList& results);
// 1 when the outline of a polyline that crosses itself was replaced by its
// first untangled loop, 0 when nothing changed.
int16_t untangleSelfCrossings(polyLine& polyline);
