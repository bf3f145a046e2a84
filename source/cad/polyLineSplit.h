#pragma once
// Splitting closed polylines into simple pieces: closed, straight-edged
// polylines without holes that do not cross themselves and have no reflex
// corner, whose union is the polygon minus its holes. Outward arcs whose
// circular segment is free are cut off along their chords as pieces of their
// own (in 7.5 degree steps); the other arcs become chords of about the given
// length; holes are cleaned with the polygon operations and joined into the
// outline along doubled seams; an outline that crosses itself is cut at its
// crossings; then each loop is cut along diagonals from its reflex corners
// until none is left. Edges of the pieces are copies of the polygon's edges
// (their attributes kept); the edges made along cuts carry the seam mark.
#include <memory>
#include <vector>

class polyLineS;

// The CAD flag bit that marks an edge made by a cut.
constexpr unsigned char kSeamEdge = 0x10;

// Appends the pieces of a closed polygon to pieces: always new polylines of
// the polygon's class, never the polygon itself, which is left as it was. An
// open polyline gives nothing.
void splitIntoSimplePieces(const polyLineS& polygon, std::vector<std::unique_ptr<polyLineS>>& pieces,
                           double chordLength);

// Cleans the holes of an outer polyline with the polygon operations (on the
// edges' chords): holes that overlap are merged, parts outside the outline
// cut away. When the outline minus its holes is not exactly one region the
// polyline is left as it was.
void normalizeHoleChain(polyLineS& outer);

// The loops that a closed polygon's outline forms where it crosses itself
// or passes through one of its corners again:
// new polylines of the polygon's class (owned by the caller) made of the
// polygon's edges in their own sense, so that a loop running the other way
// round has an area of the other sign; or the polygon itself alone when it
// does not cross itself. The polygon's further loops are not looked at. An
// open polyline gives nothing.
std::vector<polyLineS*> splitAtAllCrossings(polyLineS& polygon);
