#include "dialogs/MaterialSample.h"

#include <algorithm>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "dialogs/SampleBitmap.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "draw/windContext.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "materials/matDesc.h"

namespace {

constexpr uint32_t kMaterialSampleWhitePixel = 0x00FFFFFF;

} // namespace

void drawMaterialSampleInto(wxDC& dc, const wxRect& rect, TovelView* view, const matDesc* material,
                            const std::string& noMaterialText)
{
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    if (material == nullptr) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(rect);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        dc.DrawLabel(wxString::FromUTF8(noMaterialText), rect, wxALIGN_CENTRE);
        return;
    }
    auto bitmap = std::make_shared<host::Bitmap>(rect.width, rect.height);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kMaterialSampleWhitePixel);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    windContext context(view, holder);
    context.setTransform(devTrans());
    // Drawing a preview changes nothing of the material but its cached pictures.
    const_cast<matDesc*>(material)->drawPreview(context, IntRect{0, 0, rect.width, rect.height});
    drawSampleBitmap(dc, *bitmap, rect.GetTopLeft());
}

void modalDialog::drawMaterialSample(int32_t itemId, const matDesc* material, int page)
{
    auto* sample = dynamic_cast<SampleButton*>(getItemHandle(itemId, page));
    if (sample == nullptr) {
        return;
    }
    std::shared_ptr<matDesc> shown;
    if (material != nullptr) {
        shown.reset(static_cast<matDesc*>(material->clone()));
    }
    TovelView* view = getViewPtr();
    const std::string none = sample->GetLabel().utf8_string();
    sample->setPainter([shown, view, none](wxDC& dc, const wxRect& face) {
        drawMaterialSampleInto(dc, face, view, shown.get(), none);
    });
}
