#pragma once
// A planar polygon of the 3D model: its vertices, one edge-visibility flag per
// vertex (the edge from that vertex to the next), two ids that adjacency
// records copy, and the bounds and plane normal derived from the vertices.
#include <cstdint>
#include <vector>

#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"

class Face {
public:
    // A face for n vertices, all at the origin, every edge visible, ids -1.
    explicit Face(int32_t n);

    int32_t getVertexCount() const { return static_cast<int32_t>(mVertices.size()); }
    std::vector<Location3>& getVertices() { return mVertices; }
    const std::vector<Location3>& getVertices() const { return mVertices; }
    std::vector<uint8_t>& getEdgeVisibility() { return mEdgeVisible; }
    const std::vector<uint8_t>& getEdgeVisibility() const { return mEdgeVisible; }

    // Recomputes the bounds and the normal (Newell's method: its direction is
    // the plane's, its length twice the polygon's area) from the vertices.
    void updateBounds();
    // Reverses the vertex order, keeping every edge flag with its edge, and
    // recomputes the bounds: the normal turns round.
    void reverse();

    const BoundingBox& getBounds() const { return mBounds; }
    const Vector3& getNormal() const { return mNormal; }

    int32_t mId1 = -1;
    int32_t mId2 = -1;

private:
    std::vector<Location3> mVertices;
    std::vector<uint8_t> mEdgeVisible;
    BoundingBox mBounds;
    Vector3 mNormal;
};
