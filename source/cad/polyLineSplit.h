#pragma once
// Splitting closed polylines into simple pieces: closed, straight-edged
// polylines that do not cross themselves and have no reflex corner, whose
// union is the polygon. The outline is first cut at the points where it
// crosses itself (a figure-eight gives two loops), then each loop is cut
// along diagonals from its reflex corners until none is left. Edges of the
// pieces are copies of the polygon's edges (their attributes kept); the edges
// made along cuts carry the seam mark.
//
// So far for straight edges and polygons without loops: a polygon with loops
// is answered as it stands.
#include <vector>

class polyLineS;

// The CAD flag bit that marks an edge made by a cut.
constexpr unsigned char kSeamEdge = 0x10;

// The pieces of a closed polygon: new polylines of the polygon's class
// (owned by the caller), or the polygon itself alone when it is already
// simple (and for a polygon with loops). An open polyline gives nothing.
std::vector<polyLineS*> splitIntoSimplePieces(polyLineS& polygon);

// The loops that a closed polygon's outline forms where it crosses itself
// or passes through one of its corners again:
// new polylines of the polygon's class (owned by the caller) made of the
// polygon's edges in their own sense, so that a loop running the other way
// round has an area of the other sign; or the polygon itself alone when it
// does not cross itself. The polygon's further loops are not looked at. An
// open polyline gives nothing.
std::vector<polyLineS*> splitAtAllCrossings(polyLineS& polygon);
