// The line drawing of an opening's exterior elevation that the library
// keeps as its picture: a copy of the opening in a wall and a plan of its
// own, seen level from its exterior face.
#include <array>
#include <memory>

#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "images/PlotLineArray.h"
#include "openings/BumpOutWindow.h"
#include "openings/opening.h"
#include "shell/TovelView.h"
#include "view3d/PreviewScene.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

// The copy could not be put into its wall.
constexpr int kCopyNotPlaced = 272023822;
// The wall the copy stands in, in nominal inches.
constexpr double kWallLength = 1000.0;
constexpr double kWallThickness = 6.0;

} // namespace

PlotLineArray* opening::getPlotLines(drawingContext* context, int32_t& count, int32_t& kind, double& scale)
{
    // The drawing is made in a viewport of this size; the library fits the
    // lines into its cells afterwards.
    constexpr IntRect kPlotViewport{0, 0, 100, 150};
    const PicturePlan picture(*this, context);
    if (picture.get() == nullptr) {
        return nullptr;
    }
    plan& alone = *picture.get();
    TovelView* view = picture.getView();
    const double unit = gRoundUnitsPerInch;
    auto wall = std::make_unique<Wall>();
    wall->initFromLine(pvector(Location2(0.0, 0.0), Location2(kWallLength * unit, 0.0)), {}, {},
                       kWallThickness * unit, &alone, 8);
    wall->initForPlan(&alone, &alone);

    std::unique_ptr<lobject> made(clone());
    auto* copy = dynamic_cast<opening*>(made.get());
    if (copy == nullptr) {
        return nullptr;
    }
    copy->setWall(nullptr);
    copy->setParentO(nullptr);
    copy->setPositionAlong(kWallLength * unit / 2.0);
    copy->setPosition(wall->getPointAlong(copy->getPositionAlong()));
    if (wall->addOpening(copy, Wall::kAddQuiet, false) != 1) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kCopyNotPlaced);
        return nullptr;
    }
    // The wall holds the copy now and deletes it with itself.
    static_cast<void>(made.release());

    // Seen level from outside the exterior face, at the middle of the
    // opening's height: the preview camera stands to the right of the
    // segment it is given, so the face runs between the jambs the way that
    // puts the outside on its right.
    std::array<Location2, 4> corners;
    if (!copy->getPlanCorners(corners)) {
        return nullptr;
    }
    const int16_t exteriorFace = copy->getSide() == 1 ? 0 : 1;
    const pvector face = exteriorFace == 0 ? pvector(corners[1], corners[0]) : pvector(corners[3], corners[2]);
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    copy->getRoomHeightLimits(floor, ceiling, bottom, top);
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> scene;
    createPreviewSceneOf(alone, face, (top + bottom) / 2.0, top - bottom, kPlotViewport, camera, scene, 0.0, true);
    plan3D* model = scene != nullptr ? scene->getPlan3D() : nullptr;
    if (camera == nullptr || model == nullptr) {
        return nullptr;
    }
    model->addOpeningFaces(*copy, exteriorFace, 0);
    // A bay or bow window stands in small walls of its own, which the
    // opening's faces leave to the wall builder: they are built here, each
    // with its window, as the copy brought them.
    if (auto* bumpOut = dynamic_cast<BumpOutWindow*>(copy)) {
        bumpOut->buildKindFaces(*model);
    }
    std::unique_ptr<PlotLineArray> lines = makePreviewPlotLines(*scene, *camera, view, *context, count, scale);
    kind = 1;
    return lines.release();
}
