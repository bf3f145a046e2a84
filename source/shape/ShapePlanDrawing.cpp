// The plan outline of a shape object: its faces seen from straight above in
// a scene of their own, with the hidden lines removed.
#include <algorithm>
#include <memory>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "images/PlotLineArray.h"
#include "shape/ShapeObject.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/PreviewScene.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// The private scene's device: fine enough that its pixel-sized tolerances
// are far below what a plan shows of the shape.
constexpr int32_t kOutlineDeviceSize = 2048;

} // namespace

void ShapeObject::buildPlotLines(TovelView& view, drawingContext& context)
{
    mPlotLines->clearLines();
    BoundingBox bounds;
    addToBounds(nullptr, bounds);
    if (!bounds.isValid()) {
        return;
    }
    basePlan* owner = getBasePlanPtr();
    Document* document = owner != nullptr ? owner->getDocument() : nullptr;
    if (document == nullptr) {
        document = view.getDocument();
    }
    if (document == nullptr) {
        return;
    }
    // The scene holds the shape alone, in a plan of its own; a floor number
    // of no floor of the document keeps the floors' own 3D models out of it.
    plan alone(document);
    alone.setFloorNumber(int16_t(document->getFloorCount()));
    const Location3 low(bounds.minX, bounds.minY, bounds.minZ);
    const Location3 high(bounds.maxX, bounds.maxY, bounds.maxZ);
    const Location3 centre = (low + high).scaled(0.5);
    const double extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z, 1.0});
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> scene;
    const IntRect viewport{0, 0, kOutlineDeviceSize, kOutlineDeviceSize};
    createPreviewSceneOf(alone, pvector(Location2(centre.x, centre.y), Vector2(1.0, 0.0)), centre.z, 2.0 * extent,
                         viewport, camera, scene, 90.0, false);
    plan3D* model = scene != nullptr ? scene->getPlan3D() : nullptr;
    if (camera == nullptr || model == nullptr) {
        return;
    }
    // Straight down from well above the shape, a window round all of it.
    camera->setOrthoSize(2.0 * extent);
    camera->placeCamera(centre, 4.0 * extent, 0.0, 0.0);
    add3DFaces(*model);
    scene->setConv3D(*camera);
    scene->makePlotLines(&view, context, *mPlotLines);
    // The lines come in the camera's device coordinates; seen straight
    // down, each device point lies over one plan point at any depth.
    const devTrans3* used = scene->getConv3D() != nullptr ? scene->getConv3D() : camera.get();
    mPlotLines->mapEnds([used](const Location2& p) {
        const Location3 planPoint = used->deviceToPlan3(Location3(p.x, p.y, 0.0));
        return Location2(planPoint.x, planPoint.y);
    });
    // The outline is drawn in the colour of whatever draws the shape, not
    // in the colours the scene gave the faces' edges.
    mPlotLines->useDefaultColours();
}

void ShapeObject::drawObject(drawingContext& context)
{
    TovelView* view = context.getViewPtr();
    if (view == nullptr) {
        return;
    }
    if (mPlotLines->getLineCount() == 0) {
        buildPlotLines(*view, context);
    }
    mPlotLines->setDefaultColours(context.getColor());
    mPlotLines->draw(context, -1, 1.0, 1.0, 0.0, 0.0);
}
