// The 3D mesh of a library symbol placed in a floor's 3D model: mapped,
// cut by planes, and added face by face.
#include <algorithm>
#include <vector>

#include "foundation/segment3.h"
#include "foundation/transform3.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

// The cast gives null both for a symbol with no geometry and for geometry of another class, so
// callers must test the result.
const sym3DDxf* baseSymbol::getMesh3D() const { return dynamic_cast<const sym3DDxf*>(mGeometry.get()); }

int32_t baseSymbol::getMeshFaceCount() const
{
    const sym3DDxf* mesh = getMesh3D();
    return mesh != nullptr ? int32_t(mesh->mFaces.size()) : 0;
}

int32_t baseSymbol::addMeshFaces(plan3D& model, int32_t faceId, int32_t faceType, const transform3& placement,
                                 int32_t faceSubtype, uint8_t faceAttribute, FaceObject* owner,
                                 const std::vector<segment3>& clipPlanes) const
{
    const sym3DDxf* mesh = getMesh3D();
    if (mesh == nullptr) {
        return 0;
    }
    int32_t added = 0;
    std::vector<Location3> points;
    std::vector<uint8_t> flags;
    for (const sym3DFace& source : mesh->mFaces) {
        // Clamping to the vertices held keeps the loop inside them even if vertCount is larger;
        // fewer than three points make no polygon.
        const size_t n = std::min<size_t>(source.vertCount, source.mVertices.size());
        if (n < 3) {
            continue;
        }
        points.clear();
        flags.clear();
        for (size_t i = 0; i < n; ++i) {
            points.push_back(placement.transformPoint(source.mVertices[i]));
            // Bit i of mEdgeFlags belongs to point i: with flags 0101 in binary, points 0 and 2
            // get 1, points 1 and 3 get 0.
            flags.push_back((source.mEdgeFlags >> i & 1u) != 0 ? 1 : 0);
        }
        // The points are already placed here, so the planes must be in the same coordinates as the
        // placed mesh. A false answer drops the face.
        if (!clipPlanes.empty() && !clipMeshPolygon(points, flags, clipPlanes)) {
            continue;
        }
        Face* face = model.addPolygonFace(points.data(), flags.data(), int32_t(points.size()), false, faceId,
                                          faceType, faceSubtype, owner, false);
        // Only faces the model returns are counted, so the sum can be below getMeshFaceCount().
        if (face != nullptr) {
            face->mSweepAttribute = faceAttribute;
            ++added;
        }
    }
    return added;
}
