#pragma once
// Plans of walls that road tests open in the real program, written by the
// program's own writer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace road {

// A plan whose first floor holds four walls of the thickness round a 240 by
// 160 rectangle of centre lines, joined at the corners; whether it was
// written. The document's defaults can be changed before it is written.
inline bool writeFourJoinedWallsPlan(const std::string& path, double thickness,
                                     const std::function<void(genPlanInfo&)>& changeDefaults = {})
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    plan* floor = document->getFloorPlan(1);
    const Location2 corners[] = {Location2(0, 0), Location2(240, 0), Location2(240, 160), Location2(0, 160)};
    std::vector<Wall*> walls;
    for (int i = 0; i < 4; ++i) {
        auto* wall = new Wall();
        WallVertexPtr start = i > 0 ? walls.back()->getVertices().back() : WallVertexPtr();
        WallVertexPtr end = i == 3 ? walls.front()->getVertices().front() : WallVertexPtr();
        wall->initFromLine(pvector(corners[i], corners[(i + 1) % 4]), start, end, thickness, floor, 8);
        wall->setDocument(*document);
        walls.push_back(wall);
    }
    for (Wall* wall : walls) {
        wall->update(Wall::kUpdateInPlan);
    }
    if (changeDefaults) {
        changeDefaults(*document->getGenInfo());
    }
    return document->saveToFile(path, true) == 0;
}

} // namespace road
