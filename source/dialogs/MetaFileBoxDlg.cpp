#include "dialogs/MetaFileBoxDlg.h"

#include <cmath>
#include <utility>
#include <numbers>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cad/BoxInterface.h"
#include "dialogs/LinePanels.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/pvector.h"
#include "images/MetaFileBox.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kGeneralTitle = 2773;           // "General"
constexpr int kMetaFileBoxTitle = 2208;       // "Metafile Box Specification"
constexpr int kMetaFileBoxTemplate = 1715;
constexpr double kMetaFileBoxDlgTwoPi = 2.0 * std::numbers::pi;

// The direction of the axis in [0, 2pi).
double axisAngle(const BoxInterface& box)
{
    const Vector2& d = box.getAxis().getVector();
    double angle = std::atan2(d.dy, d.dx);
    while (angle < 0.0) {
        angle += kMetaFileBoxDlgTwoPi;
    }
    while (angle >= kMetaFileBoxDlgTwoPi) {
        angle -= kMetaFileBoxDlgTwoPi;
    }
    return angle;
}

// A labelled edit field in a two-column grid.
wxTextCtrl* addField(wxWindow* page, wxFlexGridSizer* grid, const char* label, int32_t id, bool readOnly = false)
{
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field = new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition,
                                 page->ConvertDialogToPixels(wxSize(70, 12)), readOnly ? wxTE_READONLY : 0);
    grid->Add(field);
    return field;
}

} // namespace

// --- The box page ------------------------------------------------------------------------

int16_t BoxDialogBase::sLastPage = 0;

BoxDialogBase::BoxDialogBase(edit& controller, coreWindow* owner, int32_t panelMask)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, panelMask, -1, -1)
{
    // With several entries every box among them; a single edited object
    // when it is a box. An entry whose object has gone is reported.
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* box = dynamic_cast<BoxInterface*>(object)) {
            mBoxes.push_back(box);
        }
    }
}

BoxDialogBase::~BoxDialogBase() = default;

int BoxDialogBase::getStartPage() const
{
    return sLastPage;
}

void BoxDialogBase::setCurrentPage(int page)
{
    sLastPage = static_cast<int16_t>(page);
    attributesDlg::setCurrentPage(page);
}

std::string BoxDialogBase::getPageTitle(int title) const
{
    // Title 0 is the caption, title 1 the box page's.
    if (title == kBoxPage + 1) {
        return loadResourceString(kGeneralTitle);
    }
    return attributesDlg::getPageTitle(title);
}

void BoxDialogBase::buildPage(int page, wxWindow* pageWindow)
{
    if (page != kBoxPage) {
        attributesDlg::buildPage(page, pageWindow);
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    addField(pageWindow, grid, "Center X:", kCenterXItem);
    addField(pageWindow, grid, "Center Y:", kCenterYItem);
    addField(pageWindow, grid, "Angle:", kAngleItem);
    addField(pageWindow, grid, "Length:", kLengthItem);
    addField(pageWindow, grid, "Width:", kWidthItem);
    column->Add(grid, 0, wxALL, 8);
    buildExtraItems(pageWindow, column);
    pageWindow->SetSizer(column);
    // The page's items are found on the current page while they are bound.
    const int16_t current = getCurrentPage();
    modalDialog::setCurrentPage(page);
    fillBoxPage();
    initExtraItems();
    modalDialog::setCurrentPage(current);
}

void BoxDialogBase::fillBoxPage()
{
    mWriting = true;
    mCenterX.attach(this, kCenterXItem);
    mCenterY.attach(this, kCenterYItem);
    mAngle.attach(this, kAngleItem);
    mBoxLength.attach(this, kLengthItem);
    mBoxWidth.attach(this, kWidthItem);
    for (PropertyControl<double>* field : {&mCenterX, &mCenterY, &mAngle, &mBoxLength, &mBoxWidth}) {
        field->reset();
    }
    for (const BoxInterface* box : mBoxes) {
        const Location2 centre = box->getPosition();
        mCenterX.mergeValue(centre.x);
        mCenterY.mergeValue(centre.y);
        double angle = axisAngle(*box) - getReferenceAngle();
        while (angle < 0.0) {
            angle += kMetaFileBoxDlgTwoPi;
        }
        while (angle >= kMetaFileBoxDlgTwoPi) {
            angle -= kMetaFileBoxDlgTwoPi;
        }
        mAngle.mergeValue(angle);
        mBoxLength.mergeValue(box->getLength());
        mBoxWidth.mergeValue(box->getWidth());
    }
    mWriting = false;
    rememberShown();
    if (hasOptionalValue()) {
        setItemEnabled(kCenterXItem, false);
        setItemEnabled(kCenterYItem, false);
    }
}

void BoxDialogBase::applyPage(int page)
{
    if (page == kBoxPage) {
        applyBoxPage();
        return;
    }
    attributesDlg::applyPage(page);
}

void BoxDialogBase::applyBoxPage()
{
    // A field typed into that never lost the focus gives its value too.
    commitPendingItem();
    basePlan* plan = getPlanPtr();
    for (BoxInterface* box : mBoxes) {
        if (plan != nullptr) {
            plan->invalidateObject(box, 2, true);
        }
        Location2 centre = box->getPosition();
        double angle = axisAngle(*box);
        double length = box->getLength();
        if (!mCenterX.isNoChange()) {
            centre.x = fieldValue(mCenterX, kCenterXItem);
        }
        if (!mCenterY.isNoChange()) {
            centre.y = fieldValue(mCenterY, kCenterYItem);
        }
        if (!mAngle.isNoChange()) {
            angle = fieldValue(mAngle, kAngleItem) + getReferenceAngle();
        }
        if (!mBoxLength.isNoChange()) {
            length = fieldValue(mBoxLength, kLengthItem);
        }
        // A negative length turns the axis round; the centre stays.
        const Vector2 axis(std::cos(angle), std::sin(angle), length);
        const Location2 start(centre.x - axis.dx * axis.length / 2.0, centre.y - axis.dy * axis.length / 2.0);
        box->setAxis(pvector(start, axis));
        if (!mBoxWidth.isNoChange()) {
            box->setWidth(fieldValue(mBoxWidth, kWidthItem));
        }
        if (plan != nullptr) {
            plan->invalidateObject(box, 2, true);
        }
    }
}

void BoxDialogBase::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    attributesDlg::onEditKillFocus(itemId, control);
    if (getCurrentPage() == kBoxPage && !mWriting) {
        // The focus may leave for a window that is no field (the page
        // itself): the field typed into gives its value then.
        if (mPendingItem != 0 && mPendingItem != itemId) {
            commitPendingItem();
        }
        mPendingItem = 0;
        boxItemCommitted(itemId);
    }
}

void BoxDialogBase::onValueChanged(int32_t itemId, wxWindow* control)
{
    attributesDlg::onValueChanged(itemId, control);
    if (getCurrentPage() == kBoxPage && !mWriting &&
        (itemId == kCenterXItem || itemId == kCenterYItem || itemId == kAngleItem || itemId == kLengthItem ||
         itemId == kWidthItem)) {
        mPendingItem = itemId;
    }
}

void BoxDialogBase::commitPendingItem()
{
    const int32_t item = mPendingItem;
    mPendingItem = 0;
    if (item != 0) {
        boxItemCommitted(item);
    }
}

void BoxDialogBase::rememberShown()
{
    const std::pair<PropertyControl<double>*, int32_t> fields[] = {{&mCenterX, kCenterXItem},
                                                                   {&mCenterY, kCenterYItem},
                                                                   {&mAngle, kAngleItem},
                                                                   {&mBoxLength, kLengthItem},
                                                                   {&mBoxWidth, kWidthItem}};
    for (const auto& [field, item] : fields) {
        mShown[item] = {getItemText(item, kBoxPage), field->getStoredValue()};
    }
}

void BoxDialogBase::showValue(PropertyControl<double>& field, int32_t itemId, double value)
{
    mWriting = true;
    field.setValue(value);
    mWriting = false;
    mShown[itemId] = {getItemText(itemId, kBoxPage), value};
}

double BoxDialogBase::fieldValue(PropertyControl<double>& field, int32_t itemId)
{
    // A field that still shows what the dialog wrote stands for the exact
    // value behind it, not for the rounded text.
    const auto found = mShown.find(itemId);
    if (found != mShown.end() && found->second.first == getItemText(itemId, kBoxPage)) {
        return found->second.second;
    }
    return field.getValue();
}

void BoxDialogBase::onClicked(int32_t itemId, wxWindow* control)
{
    attributesDlg::onClicked(itemId, control);
    if (getCurrentPage() == kBoxPage) {
        boxItemClicked(itemId);
    }
}

void BoxDialogBase::onStyleButton()
{
    mWriting = true;
    for (PropertyControl<double>* field : {&mCenterX, &mCenterY, &mAngle, &mBoxLength, &mBoxWidth}) {
        field->redisplay();
    }
    mWriting = false;
    rememberShown();
    redisplayValues();
}

// --- The metafile box dialog --------------------------------------------------------------

MetaFileBoxDlg::MetaFileBoxDlg(edit& controller, coreWindow* owner) : BoxDialogBase(controller, owner, 0)
{
    setTitle(loadResourceString(kMetaFileBoxTitle));
}

MetaFileBoxDlg::~MetaFileBoxDlg() = default;

std::string MetaFileBoxDlg::getPageTitle(int title) const
{
    if (title == 0) {
        return loadResourceString(kMetaFileBoxTitle);
    }
    return BoxDialogBase::getPageTitle(title);
}

int MetaFileBoxDlg::getPageTemplateId(int page) const
{
    return page == kBoxPage ? kMetaFileBoxTemplate : BoxDialogBase::getPageTemplateId(page);
}

void MetaFileBoxDlg::buildExtraItems(wxWindow* page, wxSizer* column)
{
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    addField(page, grid, "Aspect:", kAspectItem, true);
    column->Add(grid, 0, wxLEFT | wxRIGHT, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxCheckBox(page, kKeepAspectItem, "Keep Aspect Ratio"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    row->Add(new wxButton(page, kRestoreAspectItem, "Restore Aspect"));
    column->Add(row, 0, wxALL, 8);
}

void MetaFileBoxDlg::initExtraItems()
{
    mAspect.attach(this, kAspectItem);
    mKeepAspect.attach(this, kKeepAspectItem);
    mKeepAspect.setValue(true);
    updateAspect();
    // One picture's ratio cannot hold for several.
    if (mBoxes.size() > 1) {
        setItemEnabled(kKeepAspectItem, false);
    }
}

const MetaFileBox* MetaFileBoxDlg::firstPicture() const
{
    const auto* picture = mBoxes.empty() ? nullptr : dynamic_cast<const MetaFileBox*>(mBoxes.front());
    if (picture == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mfb");
    }
    return picture;
}

void MetaFileBoxDlg::updateAspect()
{
    mAspect.reset();
    for (size_t i = 0; i < mBoxes.size(); ++i) {
        if (mBoxWidth.isNoChange() || mBoxLength.isNoChange()) {
            mAspect.setNoChange();
            return;
        }
        mAspect.setValue(fieldValue(mBoxWidth, kWidthItem) / fieldValue(mBoxLength, kLengthItem));
    }
}

void MetaFileBoxDlg::keepAspect(bool fromWidth)
{
    if (mBoxWidth.isNoChange() || mBoxLength.isNoChange()) {
        return;
    }
    const MetaFileBox* picture = firstPicture();
    if (picture == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "curBox");
        return;
    }
    const double w = picture->getPictureWidth();
    const double h = picture->getPictureHeight();
    // A picture without a size has no ratio to keep.
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    if (fromWidth) {
        showValue(mBoxLength, kLengthItem, fieldValue(mBoxWidth, kWidthItem) * h / w);
    } else {
        showValue(mBoxWidth, kWidthItem, fieldValue(mBoxLength, kLengthItem) * w / h);
    }
}

void MetaFileBoxDlg::restoreAspect()
{
    const MetaFileBox* picture = firstPicture();
    if (picture == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "curBox");
        return;
    }
    const double length = picture->getLength();
    if (picture->getPictureWidth() <= 0 || picture->getPictureHeight() <= 0) {
        return;
    }
    showValue(mBoxLength, kLengthItem, length);
    showValue(mBoxWidth, kWidthItem, length * picture->getPictureWidth() / picture->getPictureHeight());
}

void MetaFileBoxDlg::followField(bool fromWidth)
{
    if (mKeepAspect.getValue()) {
        keepAspect(fromWidth);
    } else {
        updateAspect();
    }
}

void MetaFileBoxDlg::boxItemCommitted(int32_t itemId)
{
    if (itemId == kLengthItem) {
        followField(false);
    } else if (itemId == kWidthItem) {
        followField(true);
    }
}

void MetaFileBoxDlg::boxItemClicked(int32_t itemId)
{
    if (itemId == kRestoreAspectItem) {
        restoreAspect();
        followField(true);
    }
}
