#include "view3d/PreviewScene.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans3.h"
#include "images/PlotLineArray.h"
#include "model/lobject.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// The preview's scene kind of a plan's 3D sub-document.
constexpr int16_t kPreviewSceneKind = 4;

} // namespace

void createPreviewScene(const TovelView& view, const pvector& segment, double targetHeight, double cameraOffset,
                        const IntRect& viewport, std::unique_ptr<devTrans3>& cameraOut,
                        std::unique_ptr<viewScene>& sceneOut, double elevationAngle, bool addOffset)
{
    cameraOut.reset();
    sceneOut.reset();
    if (plan* floorPlan = view.getPlanPtr()) {
        createPreviewSceneOf(*floorPlan, segment, targetHeight, cameraOffset, viewport, cameraOut, sceneOut,
                             elevationAngle, addOffset);
    }
}

void createPreviewSceneOf(plan& floorPlan, const pvector& segment, double targetHeight, double cameraOffset,
                          const IntRect& viewport, std::unique_ptr<devTrans3>& cameraOut,
                          std::unique_ptr<viewScene>& sceneOut, double elevationAngle, bool addOffset)
{
    cameraOut.reset();
    sceneOut.reset();
    const int32_t width = std::abs(viewport.right - viewport.left);
    const int32_t height = std::abs(viewport.bottom - viewport.top);
    if (width == 0 || height == 0) {
        return;
    }
    // A floor of its document shares one model with every 3D window of the
    // floor: a preview of it draws through a model of its own, so that the
    // preview's marks and light never reach the windows. A plan made for
    // the preview alone keeps its model, which only the preview draws.
    Document* document = floorPlan.getDocument();
    const bool sharedFloor = document != nullptr && document->getFloorPlan(floorPlan.getFloorNumber()) == &floorPlan;
    std::unique_ptr<viewScene> scene =
        sharedFloor ? std::make_unique<viewScene>(document, &floorPlan, kPreviewSceneKind, false, true)
                    : viewScene::createFor(floorPlan, kPreviewSceneKind);
    if (scene == nullptr || (sharedFloor && scene->getPrivateModel() == nullptr)) {
        return;
    }
    scene->setPreview(true);
    auto camera = std::make_unique<devTrans3>(double(width), double(height));
    plan3D* model = scene->getPlan3D();
    if (model != nullptr) {
        model->setFlags(model->getFlags() | plan3D::kFlagPreview);
        model->setPreviewMode(1);
    }

    const Location2 middle = segment.getMidPoint();
    const Location3 target(middle, targetHeight);
    camera->setOrthoSize(cameraOffset + (addOffset ? 6.0 * gRoundUnitsPerInch : 0.0));
    const double azimuth = segment.getVector().getAngleDegrees();
    camera->placeCamera(target, segment.getLength(), azimuth, 90.0 - elevationAngle);

    if (model != nullptr) {
        const Location3 towardsEye = camera->getViewDirection().scaled(-1.0);
        Vector3 plane = Vector3::fromLocation3(Location3(towardsEye.x, towardsEye.y, towardsEye.z - 1.0));
        plane.ensureNormalized();
        if (sharedFloor) {
            model->setLightDirection(plane);
        } else {
            model->setLightDirectionOnce(plane);
        }
    }
    cameraOut = std::move(camera);
    sceneOut = std::move(scene);
}

std::unique_ptr<PlotLineArray> makePreviewPlotLines(viewScene& scene, const devTrans3& camera, TovelView* view,
                                                    drawingContext& context, int32_t& count, double& scale)
{
    scene.setConv3D(camera);
    auto lines = std::make_unique<PlotLineArray>(1);
    scene.makePlotLines(view, context, *lines);
    // An edge that runs straight away from the eye (a face seen edge-on in
    // a level view) leaves a line of no length, which draws nothing, or a
    // stray dot with a wide pen: the drawing keeps only real lines. The
    // length is the one below which the hidden-line removal takes a piece
    // for degenerate.
    constexpr double kDegenerateLength = 10000.0 * std::numeric_limits<double>::epsilon();
    lines->dropShorterThan(kDegenerateLength);
    count = int32_t(lines->getLineCount());
    scale = scene.getConv3D() != nullptr ? scene.getConv3D()->getDevScale() : camera.getDevScale();
    return lines;
}

PicturePlan::PicturePlan(const lobject& object, const drawingContext* context)
{
    if (context == nullptr) {
        return;
    }
    mView = context->getViewPtr();
    Document* document = nullptr;
    if (const basePlan* owner = object.getBasePlanPtr(); owner != nullptr) {
        document = owner->getDocument();
    }
    if (document == nullptr && mView != nullptr) {
        document = mView->getDocument();
    }
    if (document != nullptr) {
        mPlan = std::make_unique<plan>(document);
        mPlan->setFloorNumber(int16_t(document->getFloorCount()));
    }
}

PicturePlan::~PicturePlan() = default;
