// Bay and bow windows in 3D: the small walls standing out of the host wall,
// each built as a wall with its window, and the faces a unit adds where its
// hole in the host wall stops above the floor or under the ceiling.
#include <vector>

#include "foundation/Location3.h"
#include "openings/BumpOutWindow.h"
#include "openings/bayWindow.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

void BumpOutWindow::buildKindFaces(plan3D& model)
{
    if (getWall() == nullptr || getWidth() <= 0.0) {
        return;
    }
    // Each small wall builds its own layers and then the window it holds.
    for (Wall* wall : getWalls()) {
        if (wall != nullptr && wall->getLength() > 0.0) {
            wall->buildFaces(model);
        }
    }
    buildHoleFaces(model);
}

std::vector<BumpOutWindow::HoleFace> BumpOutWindow::getHoleFaces(int16_t) const
{
    return {};
}

void BumpOutWindow::buildHoleFaces(plan3D& model)
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return;
    }
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        for (const HoleFace& face : getHoleFaces(side)) {
            std::vector<Location3> points;
            points.reserve(face.outline.size());
            double twiceArea = 0.0;
            for (size_t i = 0; i < face.outline.size(); ++i) {
                const Location2& a = face.outline[i];
                const Location2& b = face.outline[(i + 1) % face.outline.size()];
                twiceArea += a.x * b.y - b.x * a.y;
                points.emplace_back(a.x, a.y, face.height);
            }
            if (points.size() < 3 || twiceArea == 0.0) {
                continue;
            }
            // The hole's bottom looks up into it, its top down.
            const bool upward = face.kind == HoleFace::kBottom;
            const bool reversed = (twiceArea > 0.0) == upward;
            model.addPolygonFace(points.data(), nullptr, int32_t(points.size()), reversed, host->getPlanIndex(),
                                 face.kind, side, this, true);
        }
    }
}
