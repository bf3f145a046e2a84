#pragma once
// Joining the ends of polyline edges after one of them moved, and the two
// ways an edge's end follows a point: a curve keeping its circle, or a
// stretch that keeps the edge's shape. The polyline operations that move
// edges (polyLine::moveEdge and its relatives) are built on these.
#include <cstdint>
#include <set>

#include "foundation/Location2.h"

class Line;
class cirArc;

// Edges that a join turned round, for the caller to take out.
using FlippedEdgeSet = std::set<Line*>;

// Moves an end of an edge to a point keeping its curve: an arc keeps centre
// and radius (the end goes to the point's radial projection on its circle,
// with allowFlip turning the arc round the circle when the point lies beyond
// its other end); a line's end slides to the point's projection on its line.
void moveEdgePoint(Line& edge, int16_t end, const Location2& point, bool allowFlip);

// Stretches an end of an edge to a point: a line's end slides to the
// point's projection on its line; an arc becomes the similar arc of the same
// sweep whose chord ends at the point's projection on the chord line.
void stretchEdgeEndTo(Line& edge, int16_t end, const Location2& point);

// Whether the edge keeps its line when its polyline is edited (CAD flag bit
// 5).
bool isLockedEdge(const Line& edge);

// Moves end pEnd of p and end qEnd of q to the crossing of the two edges
// nearest the midpoint of those ends (arcs taking part as their circles).
// Answers 0 when joined, 1000 for a missing edge, else the gap left between
// them. Edges the join turned round go into the set when one is given.
double joinEdgeEnds(Line* p, int16_t pEnd, Line* q, int16_t qEnd, FlippedEdgeSet* flipped);

// Limits a change of an arc edge's radius (a new radius when absolute is
// set) so that the far ends of its neighbours can still be reached; answers
// the change (the radius when absolute is set).
double clampArcRadiusChange(cirArc* arc, double change, int16_t absolute);

// With neighbours P before and N after a flipped edge, extends P and N to
// their crossing and takes the edge out (a neighbour folding back is taken
// out with it). Answers whether the edge went.
bool collapseFlippedEdge(Line* edge, FlippedEdgeSet& flipped);
