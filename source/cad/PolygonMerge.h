#pragma once
// The crossing walk of the polygon merge: given the points where the edges
// of two closed outlines meet, the outlines of their union, intersection or
// difference are traced edge by edge, switching from one outline to the
// other at every crossing. Unlike the ring operations of PolygonBoolean the
// walk keeps the edges themselves (arcs stay arcs, each piece a copy of the
// edge it lies on).
#include <cstdint>
#include <vector>

class Line;
class polyLineS;

// One point where an edge of one outline meets an edge of the other.
struct mergePoint {
    double x = 0.0;
    double y = 0.0;
    // The point's distance along the first edge from its start.
    double position = 0.0;
    // The edge of each outline that passes through the point.
    Line* plin[2] = {nullptr, nullptr};
    // Where the point lies on each edge: 0 its start, 1 its end, 2 inside.
    int16_t end[2] = {2, 2};
    // 1 or -1 while no walk has passed the crossing, its sign choosing the
    // edge a walk leaves along; a walk doubles it when it passes.
    int16_t mark = 1;

    // For a record whose two edges belong to one polyline: cuts out the loop
    // between them. The edge whose forward run from the point turns the loop
    // counter-clockwise (the twist of a clockwise outline) ends at the point,
    // the edges after it up to the other edge are deleted, and the other edge
    // starts at the point; either edge left shorter than 0.0001 goes too.
    // False, and nothing changed, for edges of different polylines or edges
    // that only touch.
    bool cutLoop();
};

// The end code of a point inside an edge.
constexpr int16_t kInsideEdge = 2;

// --- Kinds of crossing records (the mark) ---------------------------------------------
// +1 / -1: a crossing, its sign telling which way the second outline crosses
// the first (for line hits: +1 the line enters, -1 it leaves); +2 / -2: a
// touching contact; 100: to be removed; 0: to be dropped by the last clean-up.
constexpr int16_t kCrossingEnters = 1;
constexpr int16_t kCrossingLeaves = -1;
constexpr int16_t kTouchingPositive = 2;
constexpr int16_t kTouchingNegative = -2;
constexpr int16_t kCrossingRemoved = 100;
constexpr int16_t kCrossingDropped = 0;

// Whether two edge ends are one vertex: the same end of the same edge, or
// ends (not insides) of two edges that are each other's neighbours there.
bool edgeEndsMeet(const Line* a, int16_t ea, const Line* b, int16_t eb);

// Whether two records are one crossing: marks of the same sign (0 counting
// as positive) and edge ends meeting pairwise, first with first and second
// with second, or crosswise.
bool isSameCrossing(const mergePoint& a, const mergePoint& b);

// One outline of a merge result, walked from crossing start: a new closed
// polyline of the template's class and kind (the caller owns it), or null
// when the walk does not close. flag or an operation kind other than the
// union (0) makes the walk leave the start crossing along the other edge.
// Every crossing passed has its mark doubled. Pieces of edges that do not
// belong to the template are offered to its setRoofSurface first.
polyLineS* traceMergedOutline(polyLineS& templatePoly, std::size_t start, std::vector<mergePoint>& crossings,
                              bool flag, int16_t kind);

// Walks once from every crossing whose mark still has a magnitude below 2
// and sorts what the walks give by signed area: outlines of positive area
// are appended to outlines, those of negative area to holes, each list
// largest magnitude first; outlines of almost no area (below 0.00001) are
// deleted. A list with an odd number of records, or a record without both
// edges, is refused with its report; nothing is walked then. With
// walkOddLists an odd list is reported and still walked (the merge keeps the
// loops that close).
void traceMergedOutlines(polyLineS& templatePoly, std::vector<mergePoint>& crossings, bool flag, int16_t kind,
                         std::vector<polyLineS*>& outlines, std::vector<polyLineS*>& holes,
                         bool walkOddLists = false);
