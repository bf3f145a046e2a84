// The faces nearest to the viewer under five cells of a small screen
// rectangle: the four corners and the middle. Dimensions in 3D views use
// them to find the surfaces under their points.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "view3d/Face.h"
#include "view3d/viewScene.h"

namespace {

// One cell of the rectangle, in projected coordinates. boundsMeet needs x0 <= x1 and y0 <= y1, as
// it compares a face with each side in turn.
struct PickCell {
    double x0;
    double y0;
    double x1;
    double y1;
};

bool boundsMeet(const Face& face, const PickCell& cell)
{
    // Boxes that merely touch still meet: a face is ruled out by a strict gap on some side.
    return !(face.getProjectedMaxX() < cell.x0 || face.getProjectedMinX() > cell.x1 ||
             face.getProjectedMaxY() < cell.y0 || face.getProjectedMinY() > cell.y1);
}

} // namespace

void pickFrontFacesInRect(viewScene& scene, std::vector<Face*>& result, const std::array<double, 4>& rect)
{
    const double w = (rect[2] - rect[0]) / 3.0;
    const double h = std::fabs(rect[3] - rect[1]) / 3.0;
    const double x0 = rect[0];
    const double y0 = rect[1];
    const double x1 = rect[2];
    const double y1 = rect[3];
    // For rect {0, 0, 9, 9} w and h are 3: the corner cells are 3 by 3 and the middle one runs
    // from (3, 3) to (6, 6).
    const PickCell cells[5] = {{x0, y0, x0 + w, y0 + h},
                               {x1 - w, y0, x1, y0 + h},
                               {x0 + w, y0 + h, x1 - w, y1 - h},
                               {x0, y1 - h, x0 + w, y1},
                               {x1 - w, y1 - h, x1, y1}};
    const PickCell whole = {x0, std::min(y0, y1), x1, std::max(y0, y1)};
    Face* bestFace[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    // Depth grows towards the viewer, so the lowest double loses to the first real depth found.
    double bestDepth[5] = {-DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    std::vector<Face*>& faces = scene.getFaces();
    const long count = static_cast<long>(faces.size());
#pragma omp parallel for schedule(static)
    for (long i = 0; i < count; ++i) {
        Face* face = faces[size_t(i)];
        if (face == nullptr || !boundsMeet(*face, whole)) {
            continue;
        }
        // A plane seen edge on has almost no z part to solve a depth from, so such a face competes
        // with its bounding box and its largest z instead.
        const bool edgeOn = std::fabs(face->mProjectedPlane[2]) < 1.1920928955078125e-07;
        for (int j = 0; j < 5; ++j) {
            const PickCell& cell = cells[j];
            double candidate = -DBL_MAX;
            if (edgeOn) {
                // Read without the lock as a filter; decided again inside it.
                if (boundsMeet(*face, cell) && !(bestDepth[j] > face->getProjectedMaxZ())) {
                    candidate = face->getProjectedMaxZ();
                }
            } else {
                // Other faces count for a cell when they cover its centre; touching the cell
                // elsewhere is not enough.
                const Location2 centre((cell.x0 + cell.x1) / 2.0, (cell.y0 + cell.y1) / 2.0);
                if (face->containsProjectedPoint(centre)) {
                    candidate = face->depthAt(centre.x, centre.y);
                }
            }
            if (bestDepth[j] < candidate) {
#pragma omp critical(frontFacePick)
                {
                    // Another thread may have stored a nearer face since the outer test. Depth and
                    // face change together under the lock, so they stay a pair.
                    if (bestDepth[j] < candidate) {
                        bestDepth[j] = candidate;
                        bestFace[j] = face;
                    }
                }
            }
        }
    }
    result.clear();
    for (Face* face : bestFace) {
        // A face that wins several cells is returned once, in cell order; cells without a face add
        // nothing.
        if (face != nullptr && std::find(result.begin(), result.end(), face) == result.end()) {
            result.push_back(face);
        }
    }
}
