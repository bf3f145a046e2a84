#pragma once
// Crossing outlines made simple, narrow necks found and cut, and the checks
// of region outlines. The members of the polyline classes that belong here
// are declared in cad/polyLine.h (findSelfIntersection, splitSelfIntersecting,
// validate, splitAtNecks ...); these are the operations on lists of them.
//
// A piece counts as an outline when its signed area is positive and as a
// hole when it is negative.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"

class Line;
class polyLine;
class polyLineS;

// Exactly two edges with an arc among them, or more than two edges.
bool isProperPolygonShape(const polyLine& poly);

// Replaces the one polyline of the list by its pieces that do not cross
// themselves: the piece of largest area (of the outline's sign unless
// keepNegative) first, small pieces dropped, further outlines appended and
// negative pieces made holes of the first outline containing them (dropped
// when none does). False when nothing was split.
bool resolveToSimple(std::vector<polyLineS*>& polyA, bool keepNegative);

// resolveToSimple of list[index], keeping its holes (split too with
// splitHoles; a hole that fits no piece is cut out of all of them) and, for
// a hole, its place in its container. Further outline pieces are appended.
bool resolveSelfIntersections(std::vector<polyLine*>& list, int32_t index, bool splitHoles, bool keepNegative);

// Cuts the hole out of every outline of the list; an outline may become
// several (appended) or none (erased). The hole is reversed; the caller
// keeps it.
void subtractHole(polyLine* hole, std::vector<polyLine*>& outlines);

// The first edge of the outline carries a truss edge record.
bool isTrussOutline(const polyLineS* poly);

// Two edges of a and b (the same polyline, or an outline and a hole) that
// face each other closer than width along more than minLength: kind 0 two
// lines, 1 two arcs, 2 any other pair; -1 for none. point is the middle of
// the overlap; a hit within 2 max(minLength, width) of exclude is passed
// over; with more given, the search goes on to tell whether there is a
// second neck.
int16_t findNeck(polyLine* a, polyLine* b, Line*& edgeA, Line*& edgeB, Location2* point, bool* more,
                 double minLength, double width, double angleTolerance, const Location2* exclude);

// The stretch of a along which b runs back within width; failed 0 when
// there is one.
pvector nearEdgeOverlap(Line* a, pvector& out, Line* b, double width, int16_t& failed);

// The segment along the arc's radius from its point at distance from end
// which to the other edge, and its length; failed set when the ray misses.
double radialGap(int16_t which, pvector& out, Line* arc, int16_t& failed, Line* other, double distance);

// Removes the facing stretches of a and b from their polyline(s), leaving
// two gaps; edges[0] and edges[1] are the edges before them.
void cutAtNeck(Line* edges[2], double width, int32_t kind, Line* a, Line* b);

// Splits p at its necks into further closed polylines (p stays the first
// piece) and joins holes that touch it through a neck; every piece is
// appended to out.
void splitAtNecks(polyLine* p, std::vector<polyLine*>& out, double minLength, double width, bool alwaysJoinHoles);

// Splits a closed polygon (positive area) where it is narrower than twice
// the distance: a copy shrunk by the distance (halved up to 8 times while
// shrinking turns an edge round) falls apart into simple pieces there, and
// each is grown back. True with the pieces in the list and the polygon
// deleted; false with the polygon alone in the list.
bool splitAtNarrowings(polyLineS* polygon, double distance, std::vector<polyLine*>& pieces);
