#pragma once
// The faces of one surface kind that a cabinet build added to a model.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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

} // namespace cabinet_test
