#pragma once
// Cutting closed polylines along straight chords between two points of their
// boundary. When both ends lie on the same loop the polygon falls in two;
// when one lies on the outer loop and the other on a hole, the hole joins
// the outer loop through a two-way bridge. Chord edges are copies of their
// neighbouring edges, so they keep their kind of edge record; on roof
// planes the two sides of a cut refer to each other.
#include "foundation/Location2.h"
#include "foundation/pvector.h"

class Line;
class polyLineS;

// The flag bit of an edge made along a chord (the cut-edge mark).
bool isChordEdge(const Line& edge);

// Cuts the polygon along the line at the first pair of boundary crossings
// (holes included) used: with a reference point, only a pair one of whose
// crossings lies within the limit of it (limit, or 1 unit when below 1e-9).
// Answers the piece cut off (owned by the caller), or null when nothing was
// cut off (also when the line only bridged holes).
polyLineS* cutPolygonAlongLine(polyLineS& polygon, const pvector& line, const Location2* reference, bool mark,
                               double limit);

// Both edges lie in one polyline: the edges after `first` up to and with
// `second` become a new polygon, closed from second's end back to the start
// of the first of them; the rest is closed from first's end to the start of
// the edge after second. Holes inside the new polygon go with it. Null when
// one side has no area (then one polygon stays) or the polyline is not a
// closed polygon.
polyLineS* splitPolygonAlongChord(Line& first, Line& second, bool mark, bool extend);

// The edges lie in the outer loop and in a hole (either way round): the
// hole's edges join the outer loop through a bridge there and one back, and
// the hole goes.
void bridgeHoleAlongChord(Line& first, Line& second);

// A copy of the neighbour of `after` that runs the chord's way (or of
// `after` itself) along the chord, put right after `after`. With extend, a
// neighbour running the chord's way is lengthened instead and null is
// answered; also null when `after` has no next edge.
Line* makeChordEdge(Line& after, const pvector& chord, bool mark, bool extend);

// Cuts the polygon of the edge along a chord from one end of the edge (the
// start for end 0, the end for end 1) to the point on the target edge. A
// point more than 0.2 units inside the target splits it there; otherwise
// the chord runs to the target's nearer end. Answers the piece cut off
// (owned by the caller), or null when nothing was cut off: when one side
// would have no area, or when the target lies in a hole, which then joins
// the outer loop along the chord.
polyLineS* cutPolygonAtChord(Line& edge, int16_t end, Line& target, const Location2& point);

// The two chord edges of a cut refer to each other through their roof edge
// records; edges without such records are left alone.
void linkChordEdges(Line& a, Line& b);
