#include "dialogs/LineStyleSample.h"

#include <algorithm>

#include <wx/dc.h>

#include "dialogs/SampleBitmap.h"
#include "document/genPlanInfo.h"
#include "draw/lineStyleList.h"
#include "draw/windContext.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"

namespace {

constexpr uint32_t kLineStyleSampleWhitePixel = 0x00FFFFFF;
// The space kept around a sample inside its list entry.
constexpr int kLineStyleSampleEntryInset = 2;

} // namespace

std::shared_ptr<host::Bitmap> renderLineStyleSample(TovelView* view, int32_t index, int32_t width, int32_t height)
{
    auto bitmap = std::make_shared<host::Bitmap>(std::max(width, 1), std::max(height, 1));
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kLineStyleSampleWhitePixel);
    genPlanInfo* info = view != nullptr ? view->getGenInfo() : nullptr;
    if (info == nullptr || info->getOfferedLineStyleCount() == 0) {
        return bitmap;
    }
    lineStyle style = info->getLineStyles().getLineStyle(index);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    windContext context(view, holder);
    // The sample is laid out in device pixels.
    context.setTransform(devTrans());
    drawingContext::layerSelector pen(context, 0, 1, 0, rgbColor(0, 0, 0));
    style.drawPreview(context, IntRect{0, 0, bitmap->width, bitmap->height});
    return bitmap;
}

void drawLineStyleItem(TovelView* view, int32_t index, wxDC& dc, const wxRect& rect)
{
    wxRect inner = rect;
    inner.Deflate(kLineStyleSampleEntryInset);
    if (inner.width <= 0 || inner.height <= 0) {
        return;
    }
    const auto sample = renderLineStyleSample(view, index, inner.width, inner.height);
    drawSampleBitmap(dc, *sample, inner.GetTopLeft());
}
