#include "dialogs/transparencyPanel.h"

#include <algorithm>
#include <cmath>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/FileChooser.h"
#include "dialogs/modalDialog.h"
#include "dialogs/sliderEditControl.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ui/rgbColorWx.h"
#include "images/BillBoard.h"
#include "images/ImageOperations.h"
#include "shell/StringTable.h"
#include "shell/fileString.h"

namespace {

constexpr int kTitleText = 8394; // "Transparency"
constexpr int32_t kPicture = 10001;
constexpr int32_t kColorButton = 10002;
constexpr int32_t kToleranceSlider = 10003;
constexpr int32_t kToleranceLabel = 10004;
constexpr int32_t kRaytraceNote = 10006;
constexpr int32_t kFromImageFile = 10007;
constexpr int32_t kCustomColor = 10008;
constexpr int32_t kMagnifier = 10009;
constexpr int32_t kToleranceEdit = 10010;
constexpr int32_t kClickHint = 10011;
constexpr int32_t kMinimumTolerance = 1;
constexpr int32_t kMaximumTolerance = 755;
constexpr int32_t kToleranceStep = 20;
// What a picture starts with before its billboard's values are taken.
constexpr int32_t kLoadedTolerance = 13;
// The squares of the checkerboard under transparent pixels, and the arms of
// the crosshair on the magnified pixel, in pixels.
constexpr int kCheckerSquare = 8;
constexpr int kCrosshairArm = 6;
const char* const kTransparencyPanelSource = "transpanel";

// A brush of grey and white squares.
wxBrush checkerBrush()
{
    wxBitmap pattern(2 * kCheckerSquare, 2 * kCheckerSquare);
    {
        wxMemoryDC dc(pattern);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, 2 * kCheckerSquare, 2 * kCheckerSquare);
        dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
        dc.DrawRectangle(0, 0, kCheckerSquare, kCheckerSquare);
        dc.DrawRectangle(kCheckerSquare, kCheckerSquare, kCheckerSquare, kCheckerSquare);
    }
    return wxBrush(pattern);
}

long nearest(double value)
{
    return std::lround(value);
}

} // namespace

// --- The picture item ------------------------------------------------------------------

imageDisplayItem::imageDisplayItem()
    : mArrowCursor(wxCURSOR_ARROW), mEyedropperCursor(wxCURSOR_CROSS)
{
}

imageDisplayItem::~imageDisplayItem()
{
    if (wxWindow* window = getAttachedControl()) {
        window->Unbind(wxEVT_MOTION, &imageDisplayItem::onMotion, this);
        window->Unbind(wxEVT_SET_CURSOR, &imageDisplayItem::onSetCursor, this);
        window->SetCursor(mArrowCursor);
    }
}

void imageDisplayItem::onCreate()
{
    if (wxWindow* window = getAttachedControl()) {
        window->Bind(wxEVT_MOTION, &imageDisplayItem::onMotion, this);
        window->Bind(wxEVT_SET_CURSOR, &imageDisplayItem::onSetCursor, this);
    }
}

void imageDisplayItem::showCursor(bool eyedropper)
{
    mEyedropperShown = eyedropper;
    if (wxWindow* window = getAttachedControl()) {
        window->SetCursor(eyedropper ? mEyedropperCursor : mArrowCursor);
    }
}

void imageDisplayItem::onSetCursor(wxSetCursorEvent& event)
{
    event.SetCursor(mEyedropperShown ? mEyedropperCursor : mArrowCursor);
}

void imageDisplayItem::onMotion(wxMouseEvent& event)
{
    event.Skip();
    onMouseMove(event.GetX(), event.GetY());
}

void imageDisplayItem::onMouseMove(int32_t x, int32_t y)
{
    int32_t px = 0;
    int32_t py = 0;
    mOverPicture = mOwnerPanel != nullptr && mOwnerPanel->pixelAt(x, y, px, py);
    if (mOverPicture) {
        mOwnerPanel->magnify(px, py);
    }
    showCursor(mOverPicture);
}

void imageDisplayItem::onButtonDown(uint32_t, int32_t x, int32_t y, int)
{
    if (mOwnerPanel == nullptr) {
        getMessagingSystem().assertionFailed(kTransparencyPanelSource, __LINE__, -1, "ownerPanel != NULL");
        return;
    }
    int32_t px = 0;
    int32_t py = 0;
    if (!mOwnerPanel->pixelAt(x, y, px, py) || !mOwnerPanel->usesCustomColor()) {
        showCursor(false);
        return;
    }
    mOwnerPanel->pickAt(x, y);
}

// --- The page ----------------------------------------------------------------------------

transparencyPanel::transparencyPanel(modalDialog* dialog, std::vector<BillBoard*> billboards)
    : dialogPanel(dialog), mDialog(dialog), mTitle(loadResourceString(kTitleText)),
      mPictureItem(std::make_unique<imageDisplayItem>()), mBillboards(std::move(billboards))
{
    const BillBoard* first = mBillboards.empty() ? nullptr : mBillboards.front();
    if (first == nullptr) {
        VIX_THROW(kVixNullPointer, "billboard");
    }
    mImagePath = first->getImagePath();
    mTolerance = kLoadedTolerance;
    mTransparencyColor = rgbColor(0, 0, 0);
    mUseCustomColor = false;
    const fileString path(mImagePath);
    mImageLoaded = (path.exists() || path.existsInArchive()) && readImageFile(mImagePath, mImage);
    mUseCustomColor = first->usesCustomTransparency();
    mTolerance = first->getTransparencyTolerance();
    mTransparencyColor = first->getTransparencyColor();
    for (size_t i = 1; i < mBillboards.size() && mEditable; ++i) {
        const BillBoard* other = mBillboards[i];
        mEditable = other != nullptr && other->getImagePath() == mImagePath &&
                    other->usesCustomTransparency() == mUseCustomColor &&
                    other->getTransparencyTolerance() == mTolerance &&
                    other->getTransparencyColor() == mTransparencyColor;
    }
}

transparencyPanel::~transparencyPanel() = default;

void transparencyPanel::setImagePath(const std::string& path)
{
    mImagePath = path;
    const fileString file(mImagePath);
    mImageLoaded = (file.exists() || file.existsInArchive()) && readImageFile(mImagePath, mImage);
    if (isInitialised()) {
        enableItems();
        showChanges();
    }
}

void transparencyPanel::buildPage(wxWindow* page)
{
    const auto units = [page](int width, int height) { return page->ConvertDialogToPixels(wxSize(width, height)); };
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(page, wxID_ANY, "Transparency Color:"), 0, wxLEFT | wxTOP, 8);
    column->Add(new wxRadioButton(page, kFromImageFile, "Use Transparency From the Image File", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP),
                0, wxLEFT | wxTOP, 6);
    column->Add(new PaintedItem(page, kPicture, units(239, 124), 0,
                                [this](wxDC& dc, const wxSize& size) { drawPicture(dc, size); }),
                0, wxALL, 6);
    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* custom = new wxBoxSizer(wxVERTICAL);
    custom->Add(new wxRadioButton(page, kCustomColor, "Use Custom Transparency Color:"), 0, wxBOTTOM, 4);
    custom->Add(new wxStaticText(page, kClickHint, "Click on the above image to select a new color."), 0,
                wxLEFT | wxBOTTOM, 4);
    auto* tolerance = new wxBoxSizer(wxHORIZONTAL);
    tolerance->Add(new ColorSampleButton(page, kColorButton, units(27, 14)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    tolerance->Add(new wxStaticText(page, kToleranceLabel, "Tolerance:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    tolerance->Add(new wxSlider(page, kToleranceSlider, kMinimumTolerance, kMinimumTolerance, kMaximumTolerance,
                                wxDefaultPosition, units(75, 15)),
                   0, wxALIGN_CENTER_VERTICAL);
    tolerance->Add(new wxTextCtrl(page, kToleranceEdit, wxEmptyString, wxDefaultPosition, units(28, 12)), 0,
                   wxALIGN_CENTER_VERTICAL);
    custom->Add(tolerance);
    custom->Add(new wxStaticText(page, kRaytraceNote, "Note: Does not affect raytrace views"), 0, wxLEFT | wxTOP, 4);
    lower->Add(custom, 0, wxALL, 6);
    lower->Add(new PaintedItem(page, kMagnifier, units(53, 56), wxBORDER_SUNKEN,
                               [this](wxDC& dc, const wxSize& size) { drawMagnifier(dc, size); }),
               0, wxALL, 6);
    column->Add(lower);
    page->SetSizer(column);
}

int transparencyPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    setItemVisible(kRaytraceNote, false);
    mSlider = std::make_unique<sliderEditControl>(
        mDialog, page, kToleranceSlider, kToleranceEdit, kMinimumTolerance, kMaximumTolerance, kToleranceStep, 0,
        [this](sliderEditControl& slider) {
            mTolerance = slider.getValue();
            showChanges();
        });
    mSlider->setValue(mTolerance);
    mPictureItem->attachToDialogItem(mDialog, kPicture);
    mPictureItem->create();
    mPictureItem->setOwnerPanel(this);
    chooseFromImageFile(!mUseCustomColor);
    return page;
}

void transparencyPanel::pageActivated()
{
    if (!isInitialised()) {
        return;
    }
    mSlider->setValue(mTolerance);
    chooseFromImageFile(!mUseCustomColor);
}

void transparencyPanel::chooseFromImageFile(bool fromImageFile)
{
    mUseCustomColor = !fromImageFile;
    mDialog->checkRadioButton(kFromImageFile, kCustomColor, mUseCustomColor ? kCustomColor : kFromImageFile,
                              getPage());
    enableItems();
    paint();
    showChanges();
}

void transparencyPanel::enableItems()
{
    const bool usable = mImageLoaded && mEditable;
    setItemEnabled(kFromImageFile, usable);
    setItemEnabled(kCustomColor, usable);
    const bool custom = usable && mUseCustomColor;
    if (mSlider) {
        mSlider->setEnabled(custom);
    }
    for (const int32_t item : {kColorButton, kPicture, kToleranceLabel, kRaytraceNote, kClickHint}) {
        setItemEnabled(item, custom);
    }
    if (wxWindow* magnifier = mDialog->getItemHandle(kMagnifier, getPage())) {
        magnifier->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        magnifier->Refresh();
    }
}

int transparencyPanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    if (itemId == kColorButton) {
        rgbColor chosen = mTransparencyColor;
        if (chooseColor(mDialog, chosen, nullptr, false)) {
            takeColor(chosen);
        }
    } else if (itemId == kFromImageFile) {
        chooseFromImageFile(true);
    } else if (itemId == kCustomColor) {
        chooseFromImageFile(false);
    }
    return 0;
}

void transparencyPanel::takeColor(const rgbColor& colour)
{
    mTransparencyColor = colour;
    paint();
    showChanges();
}

void transparencyPanel::showChanges()
{
    mDialog->invalidateItem(kPicture, getPage());
    if (coreWindow* display = mDialog->getObjectDisplayWindow()) {
        if (wxWindow* window = display->getWxWindow()) {
            window->Refresh();
        }
    }
}

void transparencyPanel::paint()
{
    if (auto* button = dynamic_cast<ColorSampleButton*>(mDialog->getItemHandle(kColorButton, getPage()))) {
        button->setColor(mTransparencyColor);
    }
}

double transparencyPanel::fitScale() const
{
    const wxWindow* item = mDialog->getItemHandle(kPicture, getPage());
    if (!mImage.IsOk() || item == nullptr) {
        return 1.0;
    }
    const wxSize area = item->GetClientSize();
    const double w = mImage.GetWidth();
    const double h = mImage.GetHeight();
    if (w < h) {
        const double s = area.y / h;
        return w * s > area.x ? area.x / w : s;
    }
    const double s = area.x / w;
    return h * s > area.y ? area.y / h : s;
}

bool transparencyPanel::pixelAt(int32_t x, int32_t y, int32_t& pixelX, int32_t& pixelY) const
{
    const wxWindow* item = mDialog->getItemHandle(kPicture, getPage());
    if (!mImage.IsOk() || item == nullptr) {
        return false;
    }
    const wxSize area = item->GetClientSize();
    const double s = fitScale();
    const double shiftedX = x + nearest(mImage.GetWidth() * s / 2.0) - area.x / 2;
    const double shiftedY = y + nearest(mImage.GetHeight() * s / 2.0) - area.y / 2;
    pixelX = static_cast<int32_t>(nearest(shiftedX / s));
    pixelY = static_cast<int32_t>(nearest(shiftedY / s));
    return pixelX >= 0 && pixelX < mImage.GetWidth() && pixelY >= 0 && pixelY < mImage.GetHeight();
}

void transparencyPanel::pickAt(int32_t x, int32_t y)
{
    int32_t px = 0;
    int32_t py = 0;
    if (mImage.IsOk() && mUseCustomColor && pixelAt(x, y, px, py)) {
        takeColor(rgbColor(mImage.GetRed(px, py), mImage.GetGreen(px, py), mImage.GetBlue(px, py)));
    }
}

void transparencyPanel::magnify(int32_t pixelX, int32_t pixelY)
{
    mMagnifiedX = pixelX;
    mMagnifiedY = pixelY;
    if (wxWindow* magnifier = mDialog->getItemHandle(kMagnifier, getPage())) {
        magnifier->Refresh();
    }
}

void transparencyPanel::drawPicture(wxDC& dc, const wxSize& size)
{
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!mImageLoaded || !mImage.IsOk()) {
        return;
    }
    // The transparency is worked out on a copy each time, so that changing
    // the colour or the tolerance never loses pixels of the picture.
    wxImage shown = mImage.Copy();
    if (mUseCustomColor) {
        makeColorTransparent(shown, mTransparencyColor, mTolerance);
    }
    const double s = fitScale();
    const int width = static_cast<int>(nearest(shown.GetWidth() * s));
    const int height = static_cast<int>(nearest(shown.GetHeight() * s));
    const wxPoint at(size.x / 2 - width / 2, size.y / 2 - height / 2);
    const wxRect place = wxRect(at, wxSize(width, height)).Intersect(wxRect(size));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(checkerBrush());
    dc.DrawRectangle(place);
    drawImageScaled(dc, shown, at, s);
}

void transparencyPanel::drawMagnifier(wxDC& dc, const wxSize& size)
{
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!mImage.IsOk() || mMagnifiedX < 0 || mImage.GetWidth() < size.x || mImage.GetHeight() < size.y) {
        return;
    }
    // The part of the picture under the pointer, kept inside the picture.
    const int left = std::clamp(mMagnifiedX - size.x / 2, 0, mImage.GetWidth() - size.x);
    const int top = std::clamp(mMagnifiedY - size.y / 2, 0, mImage.GetHeight() - size.y);
    wxImage part = cutImageRect(mImage, wxRect(left, top, size.x, size.y));
    if (mUseCustomColor) {
        makeColorTransparent(part, mTransparencyColor, mTolerance);
    }
    paintMaskPixels(part, mTransparencyColor);
    drawImageScaled(dc, part, wxPoint(0, 0), 1.0);
    const wxPoint centre(mMagnifiedX - left, mMagnifiedY - top);
    dc.SetClippingRegion(wxRect(size));
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawLine(centre.x - kCrosshairArm, centre.y, centre.x + kCrosshairArm + 1, centre.y);
    dc.DrawLine(centre.x, centre.y - kCrosshairArm, centre.x, centre.y + kCrosshairArm + 1);
    dc.DestroyClippingRegion();
}

void transparencyPanel::apply()
{
    if (!mEditable) {
        return;
    }
    for (BillBoard* billboard : mBillboards) {
        billboard->setUsesCustomTransparency(mUseCustomColor);
        billboard->setTransparencyTolerance(mTolerance);
        billboard->setTransparencyColor(mTransparencyColor);
        billboard->setImagePath(billboard->getImagePath());
    }
}
