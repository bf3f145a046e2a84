#pragma once
// Roof returns: at a gable corner, where a sloped edge of a roof plane that
// runs along the gable wall meets the plane's eave, a small plane turns the
// eave's roof along the gable wall. The returns are rebuilt for the whole
// document after the roof planes exist: every return plane is marked so
// that the next rebuild removes it first, and every eave step a return put
// into a plane is marked so that the next rebuild takes it out again.
#include <cstdint>

class Document;
class Roof;
class dormerBox;

namespace roof_returns {

// Plane flag bits: a return plane; an eave step put in at the end (28) or
// at the start (29) of a return edge.
constexpr uint32_t kReturnPlane = 1u << 27;
constexpr uint32_t kStepAtEdgeEnd = 1u << 28;
constexpr uint32_t kStepAtEdgeStart = 1u << 29;

// Every return plane of the document goes and every plane's marked eave
// steps are taken out; then each edge of every other plane, at its start
// and then at its end, is tried for a return (makeRoofReturn). Answers the
// return planes made; changed (when given) tells whether any outline
// changed: a return plane gone or made, a step taken out or put in.
int32_t rebuildRoofReturns(Document& document, bool* changed = nullptr);

// Whether the plane's edge end (0 start, 1 end) can be a return corner:
// the edge rises on the plane away from that end (slope along it above
// 0.05), the neighbouring edge there runs with the baseline (or the edge
// runs square to the baseline and the two turn back on each other), and
// the neighbour lies on the plane's side of the corner.
bool acceptsReturnCorner(const Roof& plane, int32_t edge, int end);

// The return at the edge's end: the gable wall under the edge and the eave
// wall under the neighbouring edge are looked for from the top floor down
// to floor 1; their settings (those of the eave wall's dormer, else the
// gable wall's) shape a new return plane beside the plane, and with an
// eave extension the plane's eave is stepped out past the edge. Answers
// whether a return plane was made.
bool makeRoofReturn(Roof& plane, int32_t edge, int end);

// Takes out the eave steps the plane's step marks tell of, where the step
// still joins its eave and the edge beyond as a return left them: the step
// edge goes and the two edges meet again. The marks are cleared in every
// case; answers whether a step went.
bool removeEaveSteps(Roof& plane);

// The return planes whose eave corners lie along the dormer's ridge line
// (from the end of its plane 1's baseline edges to the start of its plane
// 3's, within a unit) are deleted. Nothing without both planes or outside
// a document. Answers how many went.
int32_t removeReturnsUnderDormer(dormerBox& dormer);

} // namespace roof_returns
