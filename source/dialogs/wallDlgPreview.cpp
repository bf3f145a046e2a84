// The wall dialog's previews: the General page shows the working wall's
// wall type, drawn inside its preview frame with the wall's layer; the
// Railing and Fence Style pages show a 3D look at a stretch of the working
// railing.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <wx/window.h>

#include "view3d/PreviewScene.h"
#include "dialogs/wallDlg.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "model/LayerID.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {
// The frame's own border stays clear of the preview.
constexpr int kTypePreviewInset = 2;
// The railing preview looks at 36 inches of the 60-inch preview line,
// starting 12 inches in.
constexpr double kRailingStretchStart = 12.0;
constexpr double kRailingStretchLength = 36.0;
constexpr double kPreviewLineLength = 60.0;
constexpr uint32_t kPreviewFenceBits = 0x6000;
constexpr uint32_t kPreviewSolidRailing = 0x4;
// Balusters, newels and panels.
constexpr int32_t kRailingSymbolKinds = 3;
} // namespace

wxWindow* wallDlg::railingPreviewFrame(int page) const
{
    if (pageKind(page) == kRailingPage) {
        return getItemHandle(kRailingPreview, page);
    }
    return pageKind(page) == kNoPage ? getItemHandle(kObjectPreviewFrame, page) : nullptr;
}

void wallDlg::drawObjectPreview(int page)
{
    if (wxWindow* frame = railingPreviewFrame(page)) {
        frame->GetParent()->RefreshRect(frame->GetRect());
    }
}

void wallDlg::drawRailingPreview(drawingContext& context, int page)
{
    wxWindow* frame = railingPreviewFrame(page);
    Document* document = getDocPtr();
    auto* target = dynamic_cast<windContext*>(&context);
    if (frame == nullptr || !frame->IsShown() || document == nullptr || target == nullptr || mWorking == nullptr ||
        !mWorking->isRailing()) {
        return;
    }
    const wxRect place = frame->GetRect();
    const IntRect client{place.GetLeft() + kTypePreviewInset, place.GetTop() + kTypePreviewInset,
                         place.GetRight() + 1 - kTypePreviewInset, place.GetBottom() + 1 - kTypePreviewInset};
    if (client.right <= client.left || client.bottom <= client.top) {
        return;
    }
    // A plan of the preview's own holds a railing made like the working
    // wall on the preview line, drawn as a railing whatever its fence bits.
    const double unit = gRoundUnitsPerInch;
    plan preview(document);
    // A floor number of no floor of the document keeps the scene on the
    // preview plan's own model.
    preview.setFloorNumber(int16_t(document->getFloorCount()));
    auto* shown = new Wall();
    shown->initFromLine(pvector(Location2(0, 0), Location2(kPreviewLineLength * unit, 0)), {}, {},
                        mWorking->getThickness(), &preview, 0);
    shown->makeRailing();
    WallDialogValues values;
    values.readFrom(*mWorking);
    values.applyTo(*shown);
    shown->setRailingFlags(mWorking->getRailingFlags() & ~kPreviewFenceBits);
    // Its baluster, newel and panel as the working wall has them: the panel
    // chosen on the page shows. The copies belong to the document, whose
    // table holds the meshes of library symbols.
    for (int32_t kind = 0; kind < kRailingSymbolKinds; ++kind) {
        shown->setSymbolMode(kind, mWorking->getSymbolMode(kind));
        if (const baseSymbol* symbol = mWorking->getSymbol(kind)) {
            shown->setSymbol(kind, symbol->clone(false, document));
        }
    }
    // The Materials page's choices show on it.
    if (shown->numMaterialParts() == mWorking->numMaterialParts()) {
        shown->copyMaterialsFrom(document->getGenInfo(), *mWorking);
    }

    bool failed = false;
    const Location2 start(kRailingStretchStart * unit, 0);
    const double bottom = shown->getHeightAt(start, WallHeightSegment::kBase, 0, failed);
    // A railing's top is its rail, not the wall height of its floor.
    const double top = shown->getSurfaceHeightAt(start, WallHeightSegment::kTop, failed, 0);
    // A solid railing is built from its layers, which stand between the
    // wall's height segments: the preview's railing has none of its own, so
    // it stands level from the ground to its rail along the whole line.
    std::vector<WallHeightSegment>& heights = shown->getHeightSegments();
    heights.clear();
    for (const auto& [kind, height] :
         {std::pair{WallHeightSegment::kTop, top}, std::pair{WallHeightSegment::kBase, bottom}}) {
        WallHeightSegment level(kind, height, height);
        level.setPosition(0, 0.0);
        level.setPosition(1, shown->getLength());
        heights.push_back(level);
    }
    shown->invalidatePartSolids();
    const pvector stretch(start, Location2((kRailingStretchStart + kRailingStretchLength) * unit, 0));
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> scene;
    createPreviewSceneOf(preview, stretch, (bottom + top) / 2.0, std::fabs(top - bottom),
                         IntRect{0, 0, client.right - client.left, client.bottom - client.top}, camera, scene, 0.0,
                         false);
    if (camera == nullptr || scene == nullptr) {
        return;
    }
    // The picture lands in the frame.
    camera->translate(double(client.left), double(client.top));
    scene->setConv3D(*camera);
    plan3D* model = scene->getPlan3D();
    if (model == nullptr) {
        return;
    }
    model->build(nullptr);
    const drawingContext::clipRectSelector clip(
        context, ContextRect{double(client.left), double(client.top), double(client.right), double(client.bottom)});
    scene->drawForView(context, getViewPtr(),
                       {double(client.left), double(client.top), double(client.right), double(client.bottom)});
    // The ground, and for a solid railing the ends of its section.
    const Location3 ground = camera->planToDevice3(Location3(0, 0, 0));
    const drawingContext::layerSelector layer(context, LayerID(mWorking->getLayerNumber()));
    context.drawLine(Location2(client.left, ground.y), Location2(client.right, ground.y));
    if ((shown->getRailingFlags() & kPreviewSolidRailing) != 0) {
        const double height = shown->getRailingHeight() < 1 ? 36.0 * unit : shown->getRailingHeightLength();
        for (const double x : {0.0, kPreviewLineLength * unit}) {
            const Location3 foot = camera->planToDevice3(Location3(x, 0, 0));
            const Location3 head = camera->planToDevice3(Location3(x, 0, height));
            context.drawLine(Location2(foot.x, foot.y), Location2(head.x, head.y));
        }
    }
}

void wallDlg::onPaint(drawingContext& context, int page)
{
    attributesDlg::onPaint(context, page);
    if (pageKind(page) == kRailingPage || pageKind(page) == kNoPage) {
        drawRailingPreview(context, page);
        return;
    }
    if (pageKind(page) != kGeneralPage || mWorking == nullptr) {
        return;
    }
    wxWindow* frame = getItemHandle(kTypePreview, page);
    Document* document = getDocPtr();
    const genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    if (frame == nullptr || !frame->IsShown() || defaults == nullptr || defaults->getWallTypeCount() == 0) {
        return;
    }
    const int32_t index = std::clamp<int32_t>(mWorking->getWallTypeIndex(), 0, defaults->getWallTypeCount() - 1);
    const wxRect place = frame->GetRect();
    const ContextRect client{double(place.GetLeft() + kTypePreviewInset), double(place.GetTop() + kTypePreviewInset),
                             double(place.GetRight() + 1 - kTypePreviewInset),
                             double(place.GetBottom() + 1 - kTypePreviewInset)};
    if (client.right <= client.left || client.bottom <= client.top) {
        return;
    }
    const drawingContext::layerSelector layer(context, LayerID(mWorking->getLayerNumber()));
    document->getWallType(index).drawPreview(context, client);
}
