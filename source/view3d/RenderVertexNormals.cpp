/*
 * Averages unit normals over the fan of faces sharing a vertex. The fan is found by walking from
 * face to face: getNeighbourAcross steps over an edge, edgeBack finds that edge in the face
 * reached, and the edge next to it at the same vertex leads on. The neighbour entries are indices
 * into the model's list, so the walk relies on each face's mListIndex matching its place there.
 */
#include "view3d/RenderVertexNormals.h"

#include <cmath>

#include "view3d/Face.h"
#include "view3d/RenderUtil.h"

namespace {

constexpr size_t kMostFacesAroundVertex = 20;

std::array<float, 3> glNormalOf(const Face& face, bool flip)
{
    const Vector3 unit = face.getUnitNormal();
    std::array<float, 3> n{static_cast<float>(unit.dx), static_cast<float>(unit.dy), static_cast<float>(unit.dz)};
    toGlAxes(n.data());
    if (flip) {
        n = {-n[0], -n[1], -n[2]};
    }
    return n;
}

// Where the neighbour keeps the face it was reached from; -1 for nowhere.
int32_t edgeBack(const Face& neighbour, const Face& from)
{
    // A face with index -1 is in no list, and searching for -1 could match an entry that stands
    // for no neighbour.
    if (!neighbour.hasFlag(Face::kNeighboursValid) || from.mListIndex == -1 || neighbour.getVertexCount() == 0) {
        return -1;
    }
    const std::vector<int32_t>& adjacent = neighbour.getAdjacent();
    for (size_t j = 0; j < adjacent.size(); ++j) {
        if (adjacent[j] == from.mListIndex) {
            return static_cast<int32_t>(j);
        }
    }
    return -1;
}

} // namespace

const Face* getNeighbourAcross(const std::vector<std::unique_ptr<Face>>& model, int32_t edge, const Face& face)
{
    if (model.empty() || !face.hasFlag(Face::kNeighboursValid) || edge < 0 || edge >= face.getVertexCount()) {
        return nullptr;
    }
    const int32_t across = face.getNeighbour(edge);
    if (across < 0 || static_cast<size_t>(across) >= model.size()) {
        return nullptr;
    }
    return model[static_cast<size_t>(across)].get();
}

Face* getNeighbourAcross(std::vector<std::unique_ptr<Face>>& model, int32_t edge, const Face& face)
{
    // The const reference selects the const overload; passing model itself would call this
    // function again without end.
    const auto& faces = model;
    return const_cast<Face*>(getNeighbourAcross(faces, edge, face));
}

std::array<float, 3> computeVertexNormal(const Face& face, bool flip, int32_t vertex,
                                         const std::vector<std::unique_ptr<Face>>& model)
{
    std::array<float, 3> n = glNormalOf(face, flip);
    std::vector<const Face*> around;
    // One way round: out across the edge leaving the vertex.
    const Face* current = &face;
    // Edge i runs from vertex i to the next one. A vertex of -1 makes both starting edges
    // negative, so neither walk takes a step.
    int32_t edge = vertex;
    for (;;) {
        const Face* next = getNeighbourAcross(model, edge, *current);
        if (next == nullptr || next == &face) {
            break;
        }
        // Both walks share this limit, which also ends a walk that circles without coming back to
        // the starting face.
        if (around.size() >= kMostFacesAroundVertex) {
            return n;
        }
        around.push_back(next);
        const int32_t j = edgeBack(*next, *current);
        // The neighbour runs along the shared edge the other way, so its edge j ends at the vertex
        // and j + 1 leaves it; in a four-sided face 3 wraps to 0. An edge of -1 ends the walk at
        // the next step, with this face still counted.
        edge = j < 0 ? -1 : (j + 1 == next->getVertexCount() ? 0 : j + 1);
        current = next;
    }
    // The other way: across the edge arriving at the vertex, until the walk
    // meets the last face of the first one.
    const Face* last = around.empty() ? &face : around.back();
    current = &face;
    edge = vertex == 0 ? face.getVertexCount() - 1 : vertex - 1;
    for (;;) {
        const Face* next = getNeighbourAcross(model, edge, *current);
        // In a closed fan the first walk has already met all the faces, and this walk stops at
        // once on the last of them, so none is added twice.
        if (next == nullptr || next == &face || next == last) {
            break;
        }
        if (around.size() >= kMostFacesAroundVertex) {
            return n;
        }
        around.push_back(next);
        const int32_t j = edgeBack(*next, *current);
        // Mirror of the first walk: edge j starts at the vertex here, so j - 1 is the one arriving
        // at it.
        edge = j < 0 ? -1 : (j == 0 ? next->getVertexCount() - 1 : j - 1);
        current = next;
    }
    if (around.empty()) {
        return n;
    }
    for (const Face* other : around) {
        const std::array<float, 3> m = glNormalOf(*other, flip);
        n = {n[0] + m[0], n[1] + m[1], n[2] + m[2]};
    }
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Normals that cancel out sum to zero, which is returned undivided.
    if (length > 0.0f) {
        n = {n[0] / length, n[1] / length, n[2] / length};
    }
    return n;
}
