// The wall dialog's previews: the General page shows the working wall's
// wall type, drawn inside its preview frame with the wall's layer.
#include <algorithm>

#include <wx/window.h>

#include "dialogs/wallDlg.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "model/LayerID.h"
#include "wall/Wall.h"

namespace {
// The frame's own border stays clear of the preview.
constexpr int kTypePreviewInset = 2;
} // namespace

void wallDlg::onPaint(drawingContext& context, int page)
{
    attributesDlg::onPaint(context, page);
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
