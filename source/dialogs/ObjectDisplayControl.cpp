#include "dialogs/ObjectDisplayControl.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/coreWindowDeprecated.h"
#include "dialogs/SampleBitmap.h"
#include "dialogs/modalDialog.h"
#include "host/DrawDevice.h"
#include "shell/StringTable.h"

namespace {

constexpr int32_t kSurfaceId = 8000;
constexpr int32_t kShowColorId = 8001;
constexpr int32_t kCaptionId = 8002;
constexpr int32_t kExteriorId = 8003;
constexpr int32_t kInteriorId = 8004;
constexpr int kShowColorText = 8969;
constexpr int kInteriorText = 8970;
constexpr int kExteriorText = 8971;

// The control's width, the gap to the page and the surface's margin.
constexpr int kControlWidth = 160;
constexpr int kGap = 10;
constexpr int kMargin = 10;
// The height each row of controls below the surface takes.
constexpr int kRowHeight = 25;

} // namespace

ObjectDisplayPanel::ObjectDisplayPanel(ObjectDisplayControl* control, int32_t id)
    : wxPanel(control, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL), mControl(control)
{
    Bind(wxEVT_PAINT, &ObjectDisplayPanel::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &ObjectDisplayPanel::onLeftDown, this);
}

void ObjectDisplayPanel::onPaint(wxPaintEvent&)
{
    // The dialog draws into the display window's pixels, which are then shown.
    wxPaintDC dc(this);
    coreWindow* window = mControl->getDisplayWindow();
    // What the dialog does not draw shows the surface's own background.
    std::unique_ptr<host::Device> device = host::getWindowDevice(window);
    if (device == nullptr) {
        return;
    }
    const wxColour background = GetBackgroundColour();
    std::fill(device->target().pixels.begin(), device->target().pixels.end(),
              uint32_t(background.Red()) << 16 | uint32_t(background.Green()) << 8 | uint32_t(background.Blue()));
    modalDialog* dialog = mControl->getDialog();
    mControl->setPainting(true);
    dialog->drawObjectPreview(dialog->getCurrentPage());
    mControl->setPainting(false);
    drawSampleBitmap(dc, device->target(), wxPoint(0, 0));
}

void ObjectDisplayPanel::onLeftDown(wxMouseEvent& event)
{
    event.Skip();
    modalDialog* dialog = mControl->getDialog();
    dialog->onObjectPreviewClick(dialog->getCurrentPage(), event.GetX(), event.GetY());
}

ObjectDisplayControl::ObjectDisplayControl(modalDialog* dialog, uint32_t flags)
    : wxWindow(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxPanelNameStr), mDialog(dialog), mFlags(flags)
{
    if ((mFlags & kInteriorExterior) != 0) {
        mExterior = new wxRadioButton(this, kExteriorId, wxString::FromUTF8(loadResourceString(kExteriorText)),
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        mInterior = new wxRadioButton(this, kInteriorId, wxString::FromUTF8(loadResourceString(kInteriorText)));
        mExterior->Bind(wxEVT_RADIOBUTTON, &ObjectDisplayControl::onSideChosen, this);
        mInterior->Bind(wxEVT_RADIOBUTTON, &ObjectDisplayControl::onSideChosen, this);
    }
    if ((mFlags & kCaption) != 0) {
        mCaption = new wxStaticText(this, kCaptionId, wxEmptyString);
    }
    if ((mFlags & kShowColor) != 0) {
        mShowColor = new wxCheckBox(this, kShowColorId, wxString::FromUTF8(loadResourceString(kShowColorText)));
        mShowColor->Bind(wxEVT_CHECKBOX, &ObjectDisplayControl::onShowColor, this);
    }
    mSurface = new ObjectDisplayPanel(this, kSurfaceId);
    Bind(wxEVT_PAINT, &ObjectDisplayControl::onPaint, this);
}

ObjectDisplayControl::~ObjectDisplayControl()
{
    if (mWaitingForShow) {
        mDialog->Unbind(wxEVT_SHOW, &ObjectDisplayControl::onDialogShown, this);
    }
    if (mDisplayWindow) {
        host::removeWindowBuffer(static_cast<coreWindow*>(mDisplayWindow.get()));
    }
}

void ObjectDisplayControl::onPaint(wxPaintEvent&)
{
    wxPaintDC acknowledged(this);
}

void ObjectDisplayControl::onSideChosen(wxCommandEvent& event)
{
    // The events are the choice's, not the dialog's items'.
    mDialog->onObjectPreviewSide(event.GetId() != kInteriorId);
}

void ObjectDisplayControl::onShowColor(wxCommandEvent&)
{
    mDialog->drawObjectPreview(mDialog->getCurrentPage());
}

coreWindow* ObjectDisplayControl::getDisplayWindow()
{
    if (!mDisplayWindow) {
        mDisplayWindow = std::make_unique<coreWindowDeprecated>(mSurface);
    }
    // The surface may have been laid out or resized since.
    fitPixelsToSurface();
    return mDisplayWindow.get();
}

void ObjectDisplayControl::fitPixelsToSurface()
{
    const wxSize size = mSurface->GetClientSize();
    if (!mDisplayWindow || size == mPixelSize) {
        return;
    }
    mPixelSize = size;
    host::setWindowBuffer(static_cast<coreWindow*>(mDisplayWindow.get()), size.x, size.y);
}

void ObjectDisplayControl::setSide(bool exterior)
{
    mExteriorSide = exterior;
    if (mExterior != nullptr && mInterior != nullptr) {
        (exterior ? mExterior : mInterior)->SetValue(true);
    }
}

void ObjectDisplayControl::refreshSurface()
{
    if (!mPainting) {
        mSurface->Refresh(false);
    }
}

void ObjectDisplayControl::onDialogShown(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown() || !mWaitingForShow) {
        return;
    }
    mWaitingForShow = false;
    mDialog->Unbind(wxEVT_SHOW, &ObjectDisplayControl::onDialogShown, this);
    // Once the sheet's pages have their places.
    mDialog->CallAfter([this] { layOut(mWaitingPage); });
}

void ObjectDisplayControl::layOut(int page)
{
    wxWindow* pageWindow = mDialog->getPageNativeWindow(page);
    if (mLaidOut || pageWindow == nullptr) {
        return;
    }
    // A page made before the sheet shows has no place on the screen yet:
    // the control is placed once the sheet is up. It waits for the sheet to
    // show rather than asking again and again, which would keep the event
    // loop busy for good when the sheet ends before it ever shows.
    if (!mDialog->IsShownOnScreen()) {
        mWaitingPage = page;
        if (!mWaitingForShow) {
            mWaitingForShow = true;
            mDialog->Bind(wxEVT_SHOW, &ObjectDisplayControl::onDialogShown, this);
        }
        return;
    }
    mLaidOut = true;
    mDialog->Layout();
    const wxPoint origin = mDialog->ScreenToClient(pageWindow->ClientToScreen(wxPoint(0, 0)));
    const wxSize pageSize = pageWindow->GetSize();
    Move(origin.x + pageSize.x + kGap, origin.y - 2);
    int h = pageSize.y + 4;
    SetSize(kControlWidth, h);
    if (mInterior != nullptr) {
        // The side buttons keep their places unless the system's font makes
        // the first label reach the second button: then the second follows
        // just past it, and where the row would run out of the control the
        // pair moves left into the margin, so that both labels show whole.
        const int interiorWidth = mInterior->GetBestSize().x;
        const int pairWidth = interiorWidth + 2 + mExterior->GetBestSize().x;
        const int interiorX = std::max(0, std::min(kMargin, kControlWidth - pairWidth));
        mInterior->Move(interiorX, h - 20);
        mExterior->Move(std::max(interiorX == kMargin ? 75 : 0, interiorX + interiorWidth + 2), h - 20);
        setSide(mExteriorSide);
        h -= kRowHeight;
    }
    if (mCaption != nullptr) {
        mCaption->SetSize(kMargin, h - 20, 175, 20);
        h -= kRowHeight;
    }
    if (mShowColor != nullptr) {
        mShowColor->SetSize(kMargin, h - 20, 100, 20);
        mShowColor->SetValue(true);
        h -= kRowHeight;
    }
    mSurface->SetSize(kMargin, kMargin, 140, h - kMargin);

    // The sheet keeps its place and height and grows by the control and its
    // gap; the space is kept free of the sheet's own items.
    const wxSize sheet = mDialog->GetSize();
    if (wxSizer* column = mDialog->GetSizer()) {
        if (wxNotebook* book = mDialog->getSheetBook()) {
            if (wxSizerItem* item = column->GetItem(book)) {
                const int border = item->GetBorder();
                const int flags = item->GetFlag();
                const int proportion = item->GetProportion();
                column->Detach(book);
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                row->Add(book, 1, wxEXPAND);
                row->AddSpacer(kControlWidth + kGap);
                column->Insert(0, row, proportion, flags, border);
            }
        }
    }
    mDialog->SetMinSize(wxSize(sheet.x + kControlWidth + kGap, sheet.y));
    mDialog->SetSize(sheet.x + kControlWidth + kGap, sheet.y);
    mDialog->Layout();
}

void ObjectDisplayInterface::createDisplay(modalDialog* dialog, int page)
{
    if (mControl != nullptr || dialog == nullptr) {
        return;
    }
    mDisplayFlags &= ~ObjectDisplayControl::kShowColor;
    mControl = new ObjectDisplayControl(dialog, mDisplayFlags);
    mControl->layOut(page);
}

coreWindow* ObjectDisplayInterface::getDisplayWindow()
{
    return mControl != nullptr ? mControl->getDisplayWindow() : nullptr;
}

bool ObjectDisplayInterface::isColorShown() const
{
    return mControl == nullptr || mControl->getShowColorBox() == nullptr || mControl->getShowColorBox()->GetValue();
}

void ObjectDisplayInterface::setCaption(const std::string& text)
{
    if (mControl != nullptr && mControl->getCaption() != nullptr) {
        mControl->getCaption()->SetLabel(wxString::FromUTF8(text));
    }
}

void ObjectDisplayInterface::refreshDisplay()
{
    if (mControl != nullptr) {
        mControl->refreshSurface();
    }
}

void ObjectDisplayInterface::setExterior(bool exterior)
{
    if (mControl != nullptr) {
        mControl->setSide(exterior);
    }
}
