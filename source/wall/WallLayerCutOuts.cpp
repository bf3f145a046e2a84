#include "wall/WallLayerCutOuts.h"

#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallLayerPiece.h"

void CutOutOpenings::run(std::vector<ElevationLoop>& cutOuts) const
{
    Wall* wall = mPiece.getWall();
    if (wall == nullptr || wall->getPlan() == nullptr) {
        return;
    }
    for (lobject* object : wall->getOpeningList()) {
        const auto* placed = dynamic_cast<const opening*>(object);
        if (placed == nullptr || placed->getWidth() <= 0.0) {
            continue;
        }
        const double left = placed->getPositionAlong() - placed->getWidth() / 2.0;
        const double right = placed->getPositionAlong() + placed->getWidth() / 2.0;
        const double bottom = placed->getBottomHeight() * gFineIncrement;
        const double top = placed->getTopHeight() * gFineIncrement;
        if (top <= bottom) {
            continue;
        }
        // Clockwise, as the layer outlines run.
        const Location2 corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
        ElevationLoop& cut = cutOuts.emplace_back();
        for (int i = 0; i < 4; ++i) {
            ElevationEdge edge;
            edge.a = corners[i];
            edge.b = corners[(i + 1) % 4];
            cut.push_back(edge);
        }
    }
}
