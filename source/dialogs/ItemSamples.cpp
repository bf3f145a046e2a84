#include "dialogs/ItemSamples.h"

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "dialogs/SampleBitmap.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "dimensions/arrowheadPainter.h"
#include "draw/PatternSwatch.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"

namespace {

constexpr uint32_t kWhitePixel = 0x00FFFFFF;
// The space kept around a sample inside its list entry.
constexpr int kEntryInset = 2;

// A white bitmap with a drawing context over it, laid out in device pixels.
struct SampleCanvas {
    SampleCanvas(TovelView* view, int32_t width, int32_t height)
        : bitmap(std::make_shared<host::Bitmap>(std::max(width, 1), std::max(height, 1))),
          context(view, std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap)))
    {
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kWhitePixel);
        context.setTransform(devTrans());
    }

    std::shared_ptr<host::Bitmap> bitmap;
    windContext context;
};

} // namespace

std::shared_ptr<host::Bitmap> renderArrowSample(int16_t type, int32_t size, const rgbColor& colour, int32_t width,
                                                int32_t height)
{
    SampleCanvas canvas(nullptr, width, height);
    const int32_t w = canvas.bitmap->width;
    const double middle = canvas.bitmap->height / 2;
    const Location2 tip(w - 1 - kEntryInset, middle);
    drawingContext::layerSelector pen(canvas.context, 0, 1, 0, colour);
    canvas.context.drawLine(Location2(kEntryInset, middle), tip);
    arrowheadPainter::draw(canvas.context, type, double(size), colour, tip, Vector2(1.0, 0.0, 1.0));
    return canvas.bitmap;
}

void drawArrowSampleItem(TovelView* view, int16_t type, int32_t size, const rgbColor& colour, wxDC& dc,
                         const wxRect& rect)
{
    if (view == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "view != NULL");
        return;
    }
    wxRect inner = rect;
    inner.Deflate(kEntryInset);
    if (inner.width <= 0 || inner.height <= 0) {
        return;
    }
    drawSampleBitmap(dc, *renderArrowSample(type, size, colour, inner.width, inner.height), inner.GetTopLeft());
}

std::shared_ptr<host::Bitmap> renderFillSample(TovelView* view, int32_t pattern, const rgbColor& colour,
                                               double spacing, int16_t angleDegrees, int32_t width, int32_t height)
{
    SampleCanvas canvas(view, width, height);
    paintPatternSwatch(canvas.context, IntRect{0, 0, canvas.bitmap->width, canvas.bitmap->height},
                       view != nullptr ? view->getDocument() : nullptr, pattern, colour, spacing,
                       double(angleDegrees));
    return canvas.bitmap;
}

void modalDialog::paintFillSample(int32_t itemId, int32_t pattern, const rgbColor& colour, double spacing,
                                  int16_t angleDegrees, int page)
{
    auto* sample = dynamic_cast<PaintedItem*>(getItemHandle(itemId, page));
    if (sample == nullptr) {
        return;
    }
    TovelView* view = getViewPtr();
    sample->setPainter([=](wxDC& dc, const wxSize& size) {
        drawSampleBitmap(dc, *renderFillSample(view, pattern, colour, spacing, angleDegrees, size.x, size.y),
                         wxPoint(0, 0));
    });
}
