#pragma once
// The faces of one surface kind that a cabinet build added to a model, and
// the one-triangle meshes of the symbols such tests place.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace cabinet_test {

inline std::vector<Face*> facesOfKind(plan3D& model, int32_t kind)
{
    std::vector<Face*> found;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr && face->mKind == static_cast<uint32_t>(kind)) {
            found.push_back(face.get());
        }
    }
    return found;
}

// The box round the corners of faces.
struct Extent {
    double lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9, lowZ = 1e9, highZ = -1e9;
    int faces = 0;
};

inline Extent extentOf(const std::vector<Face*>& faces)
{
    Extent e;
    for (const Face* face : faces) {
        ++e.faces;
        for (const Location3& p : face->getVertices()) {
            e.lowX = std::min(e.lowX, p.x);
            e.highX = std::max(e.highX, p.x);
            e.lowY = std::min(e.lowY, p.y);
            e.highY = std::max(e.highY, p.y);
            e.lowZ = std::min(e.lowZ, p.z);
            e.highZ = std::max(e.highZ, p.z);
        }
    }
    return e;
}

// Gives the symbol a mesh of one triangle, in the symbol's own coordinates.
inline void giveTriangleMesh(baseSymbol& symbol, const Location3& a, const Location3& b, const Location3& c)
{
    auto mesh = std::make_unique<sym3DDxf>();
    sym3DFace triangle;
    triangle.vertCount = 3;
    triangle.mVertices[0] = a;
    triangle.mVertices[1] = b;
    triangle.mVertices[2] = c;
    mesh->mFaces.push_back(triangle);
    symbol.setMeshFromLibrary(nullptr, std::move(mesh));
}

} // namespace cabinet_test
