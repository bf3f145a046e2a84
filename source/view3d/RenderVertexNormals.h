#pragma once
// Smooth shading: the normal at a face's vertex averaged over the faces
// around that vertex, in the renderer's axes (y up).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Face;

// The face of the model across the face's edge: null without neighbours,
// for an edge the face does not have, or an entry outside the model.
const Face* getNeighbourAcross(const std::vector<std::unique_ptr<Face>>& model, int32_t edge, const Face& face);
Face* getNeighbourAcross(std::vector<std::unique_ptr<Face>>& model, int32_t edge, const Face& face);

// The face's unit normal at the vertex, averaged with the faces met walking
// round the vertex both ways across shared edges (at most 20: a vertex with
// more keeps the face's own normal); negated with flip. A vertex index of -1
// gives the face's own normal.
std::array<float, 3> computeVertexNormal(const Face& face, bool flip, int32_t vertex,
                                         const std::vector<std::unique_ptr<Face>>& model);
