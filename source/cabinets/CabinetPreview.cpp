#include "cabinets/CabinetPreview.h"

#include <memory>

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "images/PlotLineArray.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/PreviewScene.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kPreviewFrontSide = 3;
constexpr long long kUnknownPreviewComponent = 314007827;

// Puts the countertop thickness back and lays the front out again when the
// plot-line build ends, however it ends.
class CountertopRestorer {
public:
    explicit CountertopRestorer(cabinet& box) : mBox(box), mThickness(box.getCounterTopThickness()) {}
    ~CountertopRestorer()
    {
        mBox.setCounterTopThickness(mThickness);
        mBox.updateFaces(kPreviewFrontSide);
    }
    CountertopRestorer(const CountertopRestorer&) = delete;
    CountertopRestorer& operator=(const CountertopRestorer&) = delete;

private:
    cabinet& mBox;
    int32_t mThickness;
};

} // namespace

double previewHighlightMargin()
{
    return gLengthSubdivisions == 16 ? 0.5 : 1.0;
}

PreviewBand componentHighlightBand(const cabinet& box, int32_t component)
{
    PreviewBand band;
    if (component == kPreviewNoComponent) {
        return band;
    }
    const double m = previewHighlightMargin();
    const double f = gFineIncrement;
    const double width = box.getWidth() * f;
    if (component >= 0) {
        band.left = box.getSeparation(0, kPreviewFrontSide, nullptr) * f - m;
        band.right = width - box.getSeparation(1, kPreviewFrontSide, nullptr) * f + m;
    } else {
        band.left = -m;
        band.right = width + m;
    }
    int32_t bottom = 0;
    int32_t top = 0;
    const int32_t boxTop = box.getTopHeight();
    switch (component) {
    case kPreviewToeKick:
        bottom = box.getBottomHeight();
        top = bottom + box.getToeKickHeight(true);
        break;
    case kPreviewCountertop:
        bottom = boxTop - box.getCountertopThickness(true);
        top = boxTop;
        break;
    case kPreviewFixtureTop:
        bottom = boxTop;
        top = boxTop;
        if (box.getFixtureSymbol() == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getFixtureTopSymbol() != NULL");
        } else {
            top = boxTop + box.getFixtureSymbol()->getDimensionSteps(2);
        }
        break;
    case kPreviewBacksplash:
        bottom = boxTop;
        top = boxTop + box.getBacksplashHeight(true);
        break;
    default:
        if (component >= 0) {
            bottom = box.getFaceItemTop(component + 1, kPreviewFrontSide);
            top = box.getFaceItemTop(component, kPreviewFrontSide);
        } else {
            reportInternalError(__FILE_NAME__, __LINE__, kUnknownPreviewComponent);
            return band;
        }
        break;
    }
    band.bottom = bottom * f - m;
    band.top = top * f + m;
    band.empty = false;
    return band;
}

void buildForPlotLines(cabinet& box, bool keepCountertop, const std::function<void(cabinet&)>& build)
{
    if (keepCountertop) {
        build(box);
        return;
    }
    const CountertopRestorer restore(box);
    box.setCounterTopThickness(0);
    box.updateFaces(kPreviewFrontSide);
    build(box);
}

PlotLineArray* cabinet::getPlotLines(drawingContext* context, int32_t& count, int32_t& kind, double& scale)
{
    // The drawing is made in a viewport of this size; the library fits the
    // lines into its cells afterwards.
    constexpr IntRect kPlotViewport{0, 0, 100, 150};
    // Cabinets that keep their countertop in their pictures.
    constexpr uint32_t kPictureKeepsCountertop = 0x40;
    const PicturePlan picture(*this, context);
    if (picture.get() == nullptr) {
        return nullptr;
    }
    plan& alone = *picture.get();
    TovelView* view = picture.getView();
    const std::unique_ptr<lobject> copy(clone());
    auto* shown = dynamic_cast<cabinet*>(copy.get());
    if (shown == nullptr) {
        return nullptr;
    }
    shown->attachToPlan(&alone);
    shown->moveBy(Location2(0.0, 0.0) - shown->getInsertPoint());
    shown->updateFaces(4);

    // Seen level from the front: the camera looks across the front line at
    // the middle of the cabinet's height. The preview camera stands to the
    // right of the line it is given, and the front side runs with the
    // cabinet's inside on its right: the line is turned round, so that the
    // camera stands before the front, not behind the back.
    const pvector front = shown->getSide(kPreviewFrontSide).getReversed();
    const double bottom = shown->getBottomHeight() * gFineIncrement;
    const double top = shown->getTopHeight() * gFineIncrement;
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> scene;
    createPreviewSceneOf(alone, front, (top + bottom) / 2.0, top - bottom, kPlotViewport, camera, scene, 0.0, true);
    plan3D* model = scene != nullptr ? scene->getPlan3D() : nullptr;
    if (camera == nullptr || model == nullptr) {
        return nullptr;
    }
    buildForPlotLines(*shown, shown->hasOption(kPictureKeepsCountertop),
                      [model](cabinet& box) { box.build3DFaces(*model); });
    std::unique_ptr<PlotLineArray> lines = makePreviewPlotLines(*scene, *camera, view, *context, count, scale);
    kind = 1;
    return lines.release();
}
