#pragma once
// The faces of one surface kind that a cabinet build added to a model.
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

} // namespace cabinet_test
