// The terrain commands of a plan view.
#include "terrain/TerrainCommands.h"

#include <algorithm>
#include <memory>

#include "document/ObjectTraversal.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "foundation/devTrans.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "shell/TovelView.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// The plan already has a terrain.
constexpr int kPlanHasTerrain = 272004708;
// The terrain is up to date: build it again?
constexpr int kRebuildUpToDateTerrain = 272032264;
// The shared 16-bit length constant the terrain's least size is made of.
constexpr double kTerrainUnit = 12.0;

// The box of the plan's content as the view draws it; the sheet frame shows
// where the paper lies and is no content.
BoundingBox terrainContentBox(plan& sheet, TovelView& view)
{
    // Both passes grow this one box. If nothing grows it, the caller recognises an empty plan by a
    // maximum lying below its minimum.
    BoundingBox box(1);
    sheet.forEachObject(
        [&](lobject& object) {
            if (!picture::isSheetFrame(object)) {
                object.growBounds(&view, box);
            }
        },
        VisitReach::member);
    // The picture's own drawing objects are walked separately and all count as content; the sheet
    // frame test applies only to the plan's objects above.
    for (lobject* object : sheet.getPicture().drawingObjects()) {
        object->growBounds(&view, box);
    }
    return box;
}

} // namespace

CreateTerrainBehavior::CreateTerrainBehavior(edit& owner) : EditCommandBehavior(owner, kCreateTerrainCommand) {}

// Every check that can refuse comes before the plan is changed, so a false answer leaves no
// terrain added to it.
bool CreateTerrainBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    plan* sheet = view.getPlanPtr();
    if (sheet == nullptr) {
        return false;
    }
    if (sheet->getTerrain() != nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPlanHasTerrain, nullptr, {});
        return false;
    }
    sheet->invalidateBounds();
    const BoundingBox box = terrainContentBox(*sheet, view);
    double xmin = box.minX;
    double xmax = box.maxX;
    double ymin = box.minY;
    double ymax = box.maxY;
    // One inverted axis is enough to count as empty. Content of zero width or height still passes
    // as content and is widened by the minimums below.
    if (xmax < xmin || ymax < ymin) {
        // An empty plan: the middle of what the plan view shows.
        Location2 middle(0.0, 0.0);
        // Without a window there is no visible area to measure, so the terrain is centred on the
        // plan's origin.
        if (view.getWindow() != nullptr) {
            const devTrans& shown = view.getTransform();
            middle = shown.deviceToPlan(Location2(shown.getXDev() / 2.0, shown.getYDev() / 2.0));
        }
        // Collapsing the box to a point makes both extents zero, so the least size of 600 by 1200
        // applies.
        xmin = xmax = middle.x;
        ymin = ymax = middle.y;
    }
    const double cx = (xmin + xmax) / 2.0;
    const double cy = (ymin + ymax) / 2.0;
    // The margin is 120 in all, 60 on each side, and the width is at least 600: content 1000 wide
    // gives 1120, while content 400 wide gives 520 and is raised to 600.
    const double width = std::max(xmax - xmin + 10.0 * kTerrainUnit, 50.0 * kTerrainUnit);
    // Depth gets 240 on each side and is at least 1200, so content less than 720 deep ends up at
    // the minimum.
    const double depth = std::max(ymax - ymin + 40.0 * kTerrainUnit, 100.0 * kTerrainUnit);
    auto terrain = std::make_unique<Terrain>();
    // The four corners run round the rectangle from low x and high y, each given once; closing the
    // outline joins the last to the first.
    terrain->setFromPoints({{cx - width / 2.0, cy + depth / 2.0},
                            {cx + width / 2.0, cy + depth / 2.0},
                            {cx + width / 2.0, cy - depth / 2.0},
                            {cx - width / 2.0, cy - depth / 2.0}},
                           false, true);
    terrain->setClosed(true);
    // A refused terrain is deleted by the view.
    Terrain* made = terrain.release();
    // Ownership has already been released here, so after a refusal the pointer must not be used
    // again.
    if (!view.acceptNewObject(made)) {
        return false;
    }
    made->initForPlan(sheet, sheet);
    sheet->addObject(made);
    // The plan's info object may be absent; when present it is told of the new terrain as well.
    if (genPlanInfo* info = sheet->getGenInfo()) {
        info->setTerrain(made);
    }
    controller.setObject(made);
    return true;
}

BuildTerrainCommand::BuildTerrainCommand(edit& owner) : EditCommandBehavior(owner, kBuildTerrainCommand) {}

bool BuildTerrainCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    plan* sheet = getEdit().getView().getPlanPtr();
    // A missing plan and a plan without a terrain both end up as null, so one test covers them.
    Terrain* terrain = sheet != nullptr ? sheet->getTerrain() : nullptr;
    if (terrain == nullptr) {
        return false;
    }
    if (!terrain->needsRebuild()) {
        const int answer = getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kRebuildUpToDateTerrain,
                                                    kButtonsYesNo);
        if (answer != kAnswerYes) {
            return false;
        }
        // Reached only after the user's yes; a terrain that already needs a rebuild skips both the
        // question and this full invalidation.
        terrain->invalidateAll();
    }
    terrain->rebuild();
    return true;
}

ClearTerrainCommand::ClearTerrainCommand(edit& owner) : EditCommandBehavior(owner, kClearTerrainCommand) {}

// The terrain object itself stays in the plan and becomes the controller's object. The answer is
// true whenever a terrain exists, even if nothing had been built.
bool ClearTerrainCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    plan* sheet = getEdit().getView().getPlanPtr();
    Terrain* terrain = sheet != nullptr ? sheet->getTerrain() : nullptr;
    if (terrain == nullptr) {
        return false;
    }
    getEdit().setObject(terrain);
    terrain->invalidateAll();
    return true;
}

} // namespace TerrainSpace
