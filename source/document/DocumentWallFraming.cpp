// The automatic framing rebuild after loading, before saving and after a
// rebuild: the framing that is due is generated again, roofs, then floors
// and ceilings, then walls, each under its status text. Its wall step,
// "Build Wall Framing", frames every wall of every floor in one pass from
// the junctions of each floor's walls.
#include <set>
#include <string>
#include <vector>

#include "app/StatusText.h"
#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "roof/RoofBuild.h"
#include "shell/WindowShell.h"
#include "wall/FramingWallSplitter.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallIntersections.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr int kBuildRoofFramingText = 8109;
constexpr int kBuildWallFramingText = 8111;

} // namespace

void Document::buildWallFraming()
{
    genPlanInfo* defaults = getGenInfo();
    wallFrameSpec* spec = defaults != nullptr ? defaults->getWallFrameSpec() : nullptr;
    if (spec == nullptr) {
        return;
    }
    const int32_t floors = getFloorCount();
    std::vector<FloorWallIntersections> junctions(static_cast<size_t>(floors));
    for (int32_t i = 0; i < floors; ++i) {
        calculateWallIntersections(*this, i, junctions[static_cast<size_t>(i)], *spec);
    }
    WallFramingInfo info;
    for (int32_t i = 0; i < floors; ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr) {
            continue;
        }
        if (i == 1) {
            floor->markDocumentChanged();
        }
        // Walls are framed in slot order; the set only answers which were.
        std::set<const Wall*> framed;
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            Wall* wall = walls.getAt(slot);
            if (wall == nullptr) {
                continue;
            }
            bool isFramed = false;
            wall->buildFraming(*spec, info, junctions[static_cast<size_t>(i)], isFramed);
            if (isFramed) {
                if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
                    markMembersFinished(*detail);
                }
                framed.insert(wall);
            }
        }
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            Wall* wall = walls.getAt(slot);
            if (wall == nullptr || framed.count(wall) != 0) {
                continue;
            }
            if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
                floor->removeCadDetail(detail);
                delete detail;
            }
        }
        showMainStatusText("Floor: " + std::to_string(i) + " - done");
    }
    refreshWallFramingDetails(*this);
}

void Document::runFramingCommand()
{
    rebuildAutomaticFraming(*this);
}

void rebuildAutomaticFraming(Document& document)
{
    if (document.isLayout()) {
        return;
    }
    const bool roofsDue = roofFramingDue(document);
    const bool floorsDue = document.needsFloorCeilingFraming();
    const bool wallsDue = isWallFramingDue(document);
    if (!roofsDue && !floorsDue && !wallsDue) {
        return;
    }
    // The generators frame what the structure rebuild leaves, so it runs
    // once before them.
    document.BuildRoofFloorsCeilings(document.getRebuildFlags(), false);
    // Crossing walls that lining walls and their hosts end on are framed in
    // two pieces, and made whole again after the generators. They are split
    // after the rebuild: rooms and platforms rebuilt on the pieces would
    // keep links to pieces that go again.
    FramingWallSplitter splits(document);
    if (roofsDue) {
        StatusTextSaver kept;
        showStatusText(kBuildRoofFramingText);
        buildRoofFraming(document);
    }
    if (floorsDue) {
        // Shows "Build Floor/Ceiling Framing" itself.
        document.buildFloorCeilingFraming();
    }
    if (wallsDue) {
        StatusTextSaver kept;
        showStatusText(kBuildWallFramingText);
        document.buildWallFraming();
    }
    splits.restore();
    // The floor and ceiling requests stay as they are: each floor's framing
    // marks itself current as it is built.
    if (roofsDue) {
        finishRoofFraming(document);
    }
    if (wallsDue) {
        finishWallFramingPass(document);
    }
}
