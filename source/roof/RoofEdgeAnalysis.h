#pragma once
// The steps of the roof edge analysis that tests and benchmarks reach on
// their own: the edge links with or without a box index, the pairs of edges
// whose boxes come near, the roof-return pass, and the wall under a stretch
// of an edge.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"

class Document;
class Roof;
class Wall;

namespace roof_edges {

// Links the edges of different planes (and of a plane's own loops) that lie
// on each other, both ways. With boxIndex the candidate pairs come from a
// box index of the edges; the links are those of the every-pair walk.
// Answers whether an end of a linked edge's partner lies inside the edge
// (more than a unit from its ends), where the splits at neighbours' ends
// have work to do.
bool linkAdjacentEdges(Document& document, bool boxIndex);

// The same in two steps: the planes' edges gathered plane by plane in the
// walk's order, then linked.
class LinkedEdges {
public:
    struct Edge {
        Roof* plane = nullptr;
        int32_t planeIndex = 0;
        int32_t edge = 0;
        Segment3 segment;
        Vec3 unit{};
        bool contained = false;
    };
    void gather(Roof& plane);
    bool link(bool boxIndex);

private:
    std::vector<Edge> mEdges;
    int32_t mPlanes = 0;
};

// The pairs (a < b) of segments whose 3D boxes, each widened by the margin,
// meet, in increasing order (by a, then b).
std::vector<std::pair<size_t, size_t>> nearEdgePairs(size_t count, const std::function<Segment3(size_t)>& segment,
                                                     double margin);

// Whether the analysis walks every pair of edges and every wall instead of
// asking its indexes (the box grid of edges, the floors' wall indexes), and
// marks the free edges after the whole join walk rather than plane by plane
// as it goes: the same results, slowly; for checking the quick forms.
// Process-wide, off unless set.
void setPlainSearches(bool plain);
bool plainSearches();

// Deletes the roof-return planes (those the document's roof updates leave
// alone).
void removeRoofReturnPlanes(Document& document);

// The wall under the stretch [from, to] (plan distances along the edge) of
// the plane's edge, as Roof::findWallUnderEdge; lo and hi take the wall's
// extent along the edge, faceSide the side of the wall whose faces the edge
// lies on.
Wall* findWallStretchUnderEdge(const Roof& plane, int32_t edge, double from, double to, const Document& document,
                               const Roof& compared, double tolerance, bool* outside, double* lo, double* hi,
                               int16_t* faceSide = nullptr);

// Whether the plane's edge lies on the surface of one of the other outer
// planes (Roof::edgeLiesOnOtherPlane over the planes given).
bool edgeLiesOnPlanes(const Roof& plane, int32_t edge, const std::vector<Roof*>& others);

// The corners of fascia edges: each outer plane's edges with faces (its
// own unless it is a ceiling plane, and its holes'), their corner flags,
// cuts and end links cleared, gathered in the order of the walk over outer
// planes; then the ends that meet are linked and cut.
class FasciaCorners {
public:
    void gather(Roof& outer);
    void link() const;

private:
    std::vector<RoofEdgeRef> mEdges;
    std::vector<Segment3> mSegments;
};

// A box index of outer roof planes in plan: the planes whose boxes come
// within a unit of an edge, in the order given.
class PlaneBoxes {
public:
    explicit PlaneBoxes(const std::vector<Roof*>& planes);
    ~PlaneBoxes();
    PlaneBoxes(const PlaneBoxes&) = delete;
    PlaneBoxes& operator=(const PlaneBoxes&) = delete;
    std::vector<Roof*> near(const Roof& plane, int32_t edge) const;

private:
    struct Index;
    std::vector<Roof*> mPlanes;
    Index* mIndex = nullptr;
};

} // namespace roof_edges
