#pragma once
// Where a face's outline crosses the plane of another face, and the pieces
// built from a run of a face's vertices closed by cut points: the primitives
// beneath the splits of the hidden-surface orderings.
#include <cstdint>
#include <vector>

#include "foundation/Location3.h"
#include "view3d/FaceTexCoords.h"

class Face;

// One crossing of an outline with a plane. Kinds: 0 inside an edge (the
// vertex is the edge's start), 1 at a single vertex on the plane, 2 along a
// run of vertices on the plane, 3 a touch that does not cut.
struct PlaneCrossing {
    Location3 point;
    int16_t vertex = 0;
    int16_t kind = 0;
};

// Internal-error codes of the cut.
constexpr long long kOddPlaneCrossings = 314000383;
constexpr long long kPlaneCrossingIndexOutOfRange = 314000332;
constexpr long long kSubFaceBufferOverrun = 314000334;
// Shown for wall faces that have more edges than edge flags.
constexpr int kTooManyWallEdgesMessage = 272010063;

// The tolerance of the cut: 1000 x the machine epsilon.
constexpr double kPlaneCutTolerance = 1000.0 * 2.220446049250313e-16;

// The position of p's projection on the line from a to b as a fraction of
// |ab|; 0 when |ab| is below the tolerance.
double fractionAlongSegment(const Location3& a, const Location3& b, const Location3& p);
// For a wall face (kind 51): the warning that it has too many edges.
void reportTooManyWallEdges(const Face& face);
// Appends to each non-empty list the pair between its pairs a and b at the
// point's fraction from vertex a to vertex b; nothing unless a and b index
// every non-empty list (and one is non-empty).
void appendInterpolatedTexCoords(int32_t a, const Location3* vertices, int32_t b, const Location3& point,
                                 std::vector<TexCoordPair>& first, std::vector<TexCoordPair>& second);
// Appends to the lists the face's texture and pattern coordinates (those it
// has) at the point's fraction along its edge a.
void appendEdgeTexCoords(int32_t a, const Face& face, const Location3& point, std::vector<TexCoordPair>& first,
                         std::vector<TexCoordPair>& second);
// Puts the visible part of a cut (the segment) on the closing edge from the
// last vertex back to the first: up to two new vertices, the edge between
// them drawn, each new vertex given the coordinates between the closing
// edge's ends in the lists that are given and not empty. Answers true when
// the face then has more than 32 edges.
bool insertSegmentOnClosingEdge(Location3* vertices, int32_t& count, uint32_t& edgeBits, const Location3* segment,
                                int32_t capacity, std::vector<TexCoordPair>* first = nullptr,
                                std::vector<TexCoordPair>* second = nullptr);
