#include "dialogs/moldingItem.h"

#include <algorithm>
#include <string>

#include <wx/dcclient.h>
#include <wx/window.h>

#include "dialogs/SampleBitmap.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "model/lobject.h"
#include "shape/MoldingGeometry.h"

namespace {

// The share of the field the outline keeps free round itself.
constexpr double kOutlineMargin = 0.1;

} // namespace

moldingItem::moldingItem(modalDialog* dialog, int32_t itemId, TovelView* view)
    : windowItem(dialog, itemId), mView(view)
{
}

void moldingItem::setProfile(const lobject* profile)
{
    mProfile = profile;
    redraw();
}

void moldingItem::redraw()
{
    if (wxWindow* window = getHandle()) {
        window->Refresh();
    }
}

void moldingItem::drawOutline(drawingContext& context, const IntRect& rectangle) const
{
    if (mProfile == nullptr) {
        return;
    }
    BoundingBox bounds(0, 1, 0);
    mProfile->addToBounds(mView, bounds);
    const double width = rectangle.right - rectangle.left;
    const double height = rectangle.bottom - rectangle.top;
    if (!bounds.isValid() || width <= 0 || height <= 0) {
        return;
    }
    // The outline fills the field, keeping its proportions and a margin,
    // centred, with up in the cross-section up on the screen.
    const double margin = std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY) * kOutlineMargin + 1e-6;
    const double spanX = bounds.maxX - bounds.minX + 2 * margin;
    const double spanY = bounds.maxY - bounds.minY + 2 * margin;
    const double scale = std::min(width / spanX, height / spanY);
    // Device mappings turn plan y upwards themselves.
    devTrans mapping(width, height, spanX, spanY);
    mapping.translate(rectangle.left + (width - scale * spanX) / 2 - scale * (bounds.minX - margin),
                      rectangle.top + (height - scale * spanY) / 2 + scale * (bounds.maxY + margin));
    drawingContext::transformSelector keepTransform(context);
    context.setTransform(mapping);
    drawingContext::layerSelector pen(context, 0, 1, 0, rgbColor(0, 0, 0));
    const_cast<lobject*>(mProfile)->drawObject(context);
}

bool moldingItem::onPaint()
{
    wxWindow* window = getHandle();
    if (window == nullptr) {
        return false;
    }
    wxPaintDC dc(window);
    paintWhiteSample(dc, window->GetClientSize(), mView, [this](drawingContext& context, const IntRect& field) {
        drawOutline(context, IntRect{field.left + kInset, field.top + kInset, field.right - kInset,
                                     field.bottom - kInset});
    });
    if (const auto* section = dynamic_cast<const MoldingGeometry*>(mProfile)) {
        dc.SetTextForeground(*wxBLACK);
        dc.SetFont(window->GetFont());
        dc.DrawText(wxString::FromUTF8(section->getName().substr(0, kNameLength)), kInset, kInset);
    }
    return true;
}
