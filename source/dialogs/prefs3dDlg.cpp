#include "dialogs/prefs3dDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "app/frameWindow.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/FileChooser.h"
#include "dialogs/SampleBitmap.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/PatternSwatch.h"
#include "edit/UndoSnapshot.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/TransformTypes.h"
#include "foundation/ui/rgbColorWx.h"
#include "host/DrawDevice.h"
#include "images/Backdrop.h"
#include "images/imageObj.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "platform/BackdropSettings.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kBackdropDialogSource = "source/3ddlg";
// The settings' view switches that let views show the picture.
constexpr int kCameraViewsSwitch = 2;
constexpr int kPerspectiveOverviewsSwitch = 3;

genPlanInfo* settingsOf(TovelView* view)
{
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (info == nullptr) {
        VIX_THROW(kVixNullPointer, "gInfo");
    }
    return info;
}

} // namespace

prefs3dDlg::prefs3dDlg(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner != nullptr ? owner : gFrameWindow, kTemplate, kDialogBox), mInfo(settingsOf(view)),
      mBackdrop(std::make_unique<Backdrop>()),
      mSettings(std::make_unique<BackdropSettings>(mInfo->get3DDisplay())), mColor(mSettings->getColor())
{
    mBackdrop->takeSettingsOf(mInfo->getBackdrop());
}

prefs3dDlg::~prefs3dDlg() = default;

std::string prefs3dDlg::getPageTitle(int page) const
{
    return page == 0 ? "3D Backdrop" : " ";
}

void prefs3dDlg::buildPage(int, wxWindow* window)
{
    auto* choices = new wxBoxSizer(wxVERTICAL);
    choices->Add(new wxRadioButton(window, kPictureItem, "Picture", wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                 0, wxBOTTOM, 6);
    choices->Add(new wxRadioButton(window, kSolidColorItem, "Solid Color"), 0, wxBOTTOM, 12);
    choices->Add(new wxButton(window, kSelectItem, "Select..."));
    auto* preview = new SampleButton(window, kPreviewItem, window->ConvertDialogToPixels(wxSize(110, 70)));
    preview->setPainter([this](wxDC& dc, const wxRect& face) { paintPreview(dc, face); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(choices, 0, wxALL, 10);
    row->Add(preview, 0, wxALL, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void prefs3dDlg::initDialog(long)
{
    const bool shown = mSettings->getFlag(kCameraViewsSwitch) != 0 || mSettings->getFlag(kPerspectiveOverviewsSwitch) != 0;
    const bool picture = !mBackdrop->getImagePath().empty() && shown;
    checkRadioButton(kPictureItem, kSolidColorItem, picture ? kPictureItem : kSolidColorItem);
    showPreview();
}

bool prefs3dDlg::showsPicture() const
{
    return isButtonChecked(kPictureItem);
}

void prefs3dDlg::paintPreview(wxDC& dc, const wxRect& face) const
{
    if (face.width <= 0 || face.height <= 0) {
        return;
    }
    if (!showsPicture()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(toWxColour(mColor)));
        dc.DrawRectangle(face);
        return;
    }
    auto bitmap = std::make_shared<host::Bitmap>(face.width, face.height);
    host::Device device(bitmap);
    drawPictureSwatch(device, IntRect{0, 0, face.width, face.height}, mBackdrop->getImagePath());
    drawSampleBitmap(dc, *bitmap, face.GetTopLeft());
}

void prefs3dDlg::showPreview()
{
    if (wxWindow* preview = getItemHandle(kPreviewItem); preview != nullptr) {
        preview->Refresh();
        preview->Update();
    }
}

void prefs3dDlg::onClicked(int32_t itemId, wxWindow* control)
{
    switch (itemId) {
    case kSelectItem:
        if (showsPicture()) {
            choosePicture();
        } else if (chooseColor(this, mColor, nullptr, false)) {
            showPreview();
        }
        return;
    case kPictureItem:
        checkRadioButton(kPictureItem, kSolidColorItem, kPictureItem);
        if (mBackdrop->getImagePath().empty()) {
            mBackdrop->setImagePath(mSavedPath);
        }
        showPreview();
        return;
    case kSolidColorItem:
        checkRadioButton(kPictureItem, kSolidColorItem, kSolidColorItem);
        // The picture comes back when "Picture" is chosen again.
        if (!mBackdrop->getImagePath().empty()) {
            mSavedPath = mBackdrop->getImagePath();
            mBackdrop->setImagePath("");
        }
        showPreview();
        return;
    default:
        modalDialog::onClicked(itemId, control);
    }
}

void prefs3dDlg::choosePicture()
{
    libraryManager& manager = libraryManager::getInstance();
    if (!manager.chooseLibraryItem(this, *mBackdrop)) {
        return;
    }
    const std::shared_ptr<libObjectElement> element = manager.getChosenElement();
    const auto* chosen = element != nullptr ? dynamic_cast<const Backdrop*>(element->getObject().get()) : nullptr;
    if (chosen == nullptr) {
        getMessagingSystem().report(kBackdropDialogSource, __LINE__, kInformation, kNoSuitableItemMessage, nullptr,
                                    "");
        return;
    }
    mBackdrop->takeSettingsOf(*chosen);
    showPreview();
}

void prefs3dDlg::applyPage(int)
{
    Document* document = getDocPtr();
    if (document != nullptr) {
        document->setBackdropImage(nullptr);
    }
    // With "Solid Color" the views show the colour: the picture goes.
    if (!showsPicture()) {
        mBackdrop->setImagePath("");
    }
    if (mBackdrop->getImagePath().empty()) {
        mSettings->setColor(mColor);
    }
    mInfo->set3DDisplay(*mSettings);
    mInfo->getBackdrop().takeSettingsOf(*mBackdrop);
    if (basePlan* plan = getPlanPtr(); plan != nullptr) {
        plan->markDocumentChanged();
    }
    if (!mAppliedOnce && document != nullptr) {
        mAppliedOnce = true;
        document->rebuild3D();
    }
}

int prefs3dDlg::doModal()
{
    const int result = modalDialog::doModal();
    if (result >= 1) {
        if (Document* document = getDocPtr(); document != nullptr) {
            takeUndoSnapshot(*document);
        }
    }
    return result;
}

bool show3DBackdropDialog(TovelView* view, coreWindow* owner)
{
    prefs3dDlg dialog(view, owner);
    return dialog.doModal() >= 1;
}
