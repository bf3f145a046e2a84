/*
 * Fills the picture page from the selected boxes, keeps its fields in step while the user edits,
 * and writes the settled values back. initExtraItems merges the boxes' values and sets mPageFilled
 * last; until then the path, validation and apply steps add nothing of their own. Committed
 * lengths and widths come in through boxItemCommitted and meet in mAspectRatio, which is length
 * divided by width. Path edits come in through the path field's callbacks and end in
 * pictureChanged, which loads the preview that resetAspectRatio measures. The boxes' picture
 * settings change only in applyPage.
 */
#include "dialogs/BitmapBoxDialog.h"

#include <cstdio>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/basePlan.h"
#include "edit/edit.h"
#include "images/bmpBox.h"
#include "images/imageObj.h"
#include "shell/StringTable.h"

namespace {

constexpr int kPictureBoxTitle = 2251;  // "Picture File Box Specification"
constexpr int kPictureBoxTemplate = 1265;
constexpr int kRatioCaption = 8333;     // "Retain Aspect Ratio of "
constexpr int kPictureFilter = 2397;
constexpr int kPictureChooserTitle = 2849; // "Import Picture File"

// The third state, on by default, lets a check box stand for boxes that disagree. The page owns
// the new control as its wx parent, so the returned pointer must not be deleted.
wxCheckBox* addCheck(wxWindow* page, wxSizer* column, const char* label, int32_t id, bool threeState = true)
{
    auto* box = new wxCheckBox(page, id, label, wxDefaultPosition, wxDefaultSize, threeState ? wxCHK_3STATE : 0);
    column->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 4);
    return box;
}

// Puts exactly two cells into the grid, caption and field, so that each call fills one row of the
// two-column grid. The field's size is given in dialog units and so follows the page's font.
void addNumber(wxWindow* page, wxFlexGridSizer* grid, const char* label, int32_t id, bool readOnly = false)
{
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(50, 12)),
                             readOnly ? wxTE_READONLY : 0));
}

} // namespace

// --- The path field ----------------------------------------------------------------------

BitmapBoxPathEditControl::BitmapBoxPathEditControl(BitmapBoxDialog* dialog)
    : PathEditControl(kChooseFileWithPreview, loadResourceString(kPictureChooserTitle),
                      loadResourceString(kPictureFilter), 0, 0, 0, true),
      mDialog(dialog)
{
}

// Asks for the current state of the embed check box, so the same path can pass or fail as that box
// is ticked or cleared.
bool BitmapBoxPathEditControl::validatePath()
{
    // A picture kept in the plan needs no file.
    if (mDialog != nullptr && mDialog->isEmbedChecked()) {
        return true;
    }
    return PathEditControl::validatePath();
}

// This and onPathChanged both lead to pictureChanged. It ignores a path it has already handled, so
// getting both calls for one edit loads the picture once.
void BitmapBoxPathEditControl::onPathValid()
{
    if (mDialog != nullptr) {
        mDialog->pictureChanged();
    }
}

void BitmapBoxPathEditControl::onPathChanged()
{
    if (mDialog != nullptr) {
        mDialog->pictureChanged();
    }
}

// --- The dialog ----------------------------------------------------------------------------

BitmapBoxDialog::BitmapBoxDialog(edit& controller, coreWindow* owner) : BoxDialogBase(controller, owner, 0)
{
    setTitle(loadResourceString(kPictureBoxTitle));
    // The selection may hold boxes of other kinds, and only the picture boxes are picked out here.
    // The pointers are borrowed, not owned.
    for (BoxInterface* box : mBoxes) {
        if (auto* picture = dynamic_cast<bmpBox*>(box)) {
            mPictureBoxes.push_back(picture);
        }
    }
}

BitmapBoxDialog::~BitmapBoxDialog() = default;

std::string BitmapBoxDialog::getPageTitle(int title) const
{
    // Titles are numbered one above their page, so kBoxPage + 1 is the title of the box page.
    // Title 0 gets the same text.
    if (title == 0 || title == kBoxPage + 1) {
        return loadResourceString(kPictureBoxTitle);
    }
    return BoxDialogBase::getPageTitle(title);
}

int BitmapBoxDialog::getPageTemplateId(int page) const
{
    return page == kBoxPage ? kPictureBoxTemplate : BoxDialogBase::getPageTemplateId(page);
}

// Each control is created with the id by which initExtraItems attaches its field, so a changed id
// has to change in both places.
void BitmapBoxDialog::buildExtraItems(wxWindow* page, wxSizer* column)
{
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(page, wxID_ANY, "Picture File:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    pathRow->Add(new wxTextCtrl(page, kPathItem, wxEmptyString, wxDefaultPosition,
                                page->ConvertDialogToPixels(wxSize(140, 12))),
                 1, wxRIGHT, 4);
    pathRow->Add(new wxButton(page, kBrowseItem, "Browse..."));
    column->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* ratioRow = new wxBoxSizer(wxHORIZONTAL);
    // Two states are enough here: keeping the ratio is a choice for this dialog, not a setting in
    // which boxes could differ.
    ratioRow->Add(new wxCheckBox(page, kKeepRatioItem, "Retain Aspect Ratio of 1.00"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    ratioRow->Add(new wxButton(page, kResetRatioItem, "Reset Aspect Ratio"));
    column->Add(ratioRow, 0, wxALL, 8);

    auto* options = new wxBoxSizer(wxVERTICAL);
    addCheck(page, options, "Embed Picture in Plan", kEmbedItem);
    addCheck(page, options, "Store Without Loss (PNG)", kLosslessItem);
    addCheck(page, options, "Store as JPEG", kJpegItem);
    addCheck(page, options, "Black and White", kBlackWhiteItem);
    addCheck(page, options, "&Grey", kGreyItem);
    addCheck(page, options, "Mirror", kMirrorItem);
    column->Add(options, 0, wxLEFT | wxRIGHT, 8);

    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    addNumber(page, grid, "JPEG Quality:", kQualityItem);
    addNumber(page, grid, "Brightness:", kBrightnessItem);
    addNumber(page, grid, "Contrast:", kContrastItem);
    // Height and width are read-only because they only report what the loaded picture measures;
    // applyPage does not write them.
    addNumber(page, grid, "Picture Height:", kPictureHeightItem, true);
    addNumber(page, grid, "Picture Width:", kPictureWidthItem, true);
    column->Add(grid, 0, wxALL, 8);
}

void BitmapBoxDialog::initExtraItems()
{
    mPath.attach(this, kPathItem, kBrowseItem);
    mEmbedded.attach(this, kEmbedItem);
    mLossless.attach(this, kLosslessItem);
    mJpeg.attach(this, kJpegItem);
    mQuality.attach(this, kQualityItem);
    mBlackWhite.attach(this, kBlackWhiteItem);
    mBrightness.attach(this, kBrightnessItem);
    mContrast.attach(this, kContrastItem);
    mGrey.attach(this, kGreyItem);
    mMirrored.attach(this, kMirrorItem);
    mPictureHeight.attach(this, kPictureHeightItem);
    mPictureWidth.attach(this, kPictureWidthItem);
    // Each box adds its values to the same fields. Two boxes with brightness 10 show 10; with 10
    // and 30 the field becomes "No Change", and applyPage then leaves both boxes' brightness
    // alone.
    for (bmpBox* box : mPictureBoxes) {
        mPath.mEditBox.mergeValue(fileString(box->getPath()));
        mEmbedded.mergeValue(box->isEmbedded());
        mLossless.mergeValue(!box->isLossy());
        mJpeg.mergeValue(box->isLossy());
        mQuality.mergeValue(box->getJpegQuality());
        mBlackWhite.mergeValue(box->isBlackWhite());
        mBrightness.mergeValue(box->getBrightness());
        mContrast.mergeValue(box->getContrast());
        mGrey.mergeValue(box->isGrey());
        mMirrored.mergeValue(box->isMirrored());
        if (const imageObj* image = box->getImage()) {
            // The preview is a copy, so pictureChanged can replace it without touching the box's
            // own image. With several boxes, the last one that has an image supplies it.
            mPreview = std::make_unique<imageObj>(*image);
            mPictureHeight.mergeValue(image->getHeight());
            mPictureWidth.mergeValue(image->getWidth());
        } else {
            // A box without an image counts as size 0, so next to a box with a picture the two
            // size fields disagree.
            mPictureHeight.mergeValue(0);
            mPictureWidth.mergeValue(0);
        }
    }
    // Remembering the opening path keeps pictureChanged from loading the same picture again. Boxes
    // with different paths start with an empty one.
    mPreviewPath = mPath.mEditBox.isNoChange() ? std::string() : mPath.mEditBox.getStoredValue().str();
    double ratio = 1.0;
    // A ratio makes sense only when all boxes share one length and one width. Otherwise the keep
    // box is cleared and both ratio controls are disabled. A shared size that is not positive
    // leaves the ratio at 1.0.
    if (!mBoxLength.isNoChange() && !mBoxWidth.isNoChange()) {
        setItemValue(kKeepRatioItem, true, kBoxPage);
        const double length = fieldValue(mBoxLength, kLengthItem);
        const double width = fieldValue(mBoxWidth, kWidthItem);
        if (length > 0.0 && width > 0.0) {
            ratio = length / width;
        }
    } else {
        setItemValue(kKeepRatioItem, false, kBoxPage);
        setItemEnabled(kKeepRatioItem, false, kBoxPage);
        setItemEnabled(kResetRatioItem, false, kBoxPage);
    }
    setAspectRatio(ratio);
    // Set last, so that a path notice arriving while the fields are being filled does not load a
    // picture.
    mPageFilled = true;
}

void BitmapBoxDialog::setAspectRatio(double ratio)
{
    // The full value is kept for calculating and only the caption is rounded: a length of 20 and a
    // width of 30 show 0.67, but a new length of 40 still gives a width of 60.
    mAspectRatio = ratio;
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", ratio);
    setItemString(kKeepRatioItem, loadResourceString(kRatioCaption) + number, kBoxPage);
}

bool BitmapBoxDialog::isEmbedChecked()
{
    // "No Change" counts as not embedded, so with mixed boxes a typed path must still name an
    // existing picture.
    return mPageFilled && !mEmbedded.isNoChange() && mEmbedded.getValue();
}

void BitmapBoxDialog::onLengthChanged()
{
    double length = fieldValue(mBoxLength, kLengthItem);
    if (mBoxLength.isNoChange()) {
        return;
    }
    // A length of zero or less is replaced by 1.0 and shown, so the ratio below is worked out from
    // a positive length.
    if (length <= 0.0) {
        length = 1.0;
        showValue(mBoxLength, kLengthItem, length);
    }
    // With the ratio kept at 1.5, a length of 30 sets the width to 20. With the ratio free, the
    // width stays and the ratio follows: length 30 beside width 30 gives 1.00.
    if (isItemChecked(kKeepRatioItem, kBoxPage)) {
        if (mAspectRatio > 0.0) {
            showValue(mBoxWidth, kWidthItem, length / mAspectRatio);
        }
    } else if (!mBoxWidth.isNoChange()) {
        const double width = fieldValue(mBoxWidth, kWidthItem);
        if (length > 0.0 && width > 0.0) {
            setAspectRatio(length / width);
        }
    }
}

void BitmapBoxDialog::onWidthChanged()
{
    if (mBoxWidth.isNoChange()) {
        return;
    }
    double width = fieldValue(mBoxWidth, kWidthItem);
    if (width <= 0.0) {
        width = 1.0;
        showValue(mBoxWidth, kWidthItem, width);
    }
    // The reverse of onLengthChanged: at a kept ratio of 1.5, a width of 20 sets the length to 30.
    // Multiplying needs no guard against a zero ratio.
    if (isItemChecked(kKeepRatioItem, kBoxPage)) {
        showValue(mBoxLength, kLengthItem, width * mAspectRatio);
    } else if (!mBoxLength.isNoChange()) {
        const double length = fieldValue(mBoxLength, kLengthItem);
        if (length > 0.0 && width > 0.0) {
            setAspectRatio(length / width);
        }
    }
}

void BitmapBoxDialog::resetAspectRatio()
{
    // Without a preview of positive size there is no ratio to take, and the old one stays. This
    // also keeps the division below from meeting a zero width.
    if (mPreview == nullptr || mPreview->getWidth() <= 0 || mPreview->getHeight() <= 0) {
        return;
    }
    // The picture's height goes with the box's length. A picture 600 high and 800 wide gives 0.75,
    // so a box of length 30 becomes 40 wide, whether or not the keep box is ticked.
    setAspectRatio(double(mPreview->getHeight()) / double(mPreview->getWidth()));
    if (!mBoxLength.isNoChange()) {
        const double length = fieldValue(mBoxLength, kLengthItem);
        if (length > 0.0) {
            showValue(mBoxWidth, kWidthItem, length / mAspectRatio);
        }
    }
}

void BitmapBoxDialog::pictureChanged()
{
    if (!mPageFilled || mPath.mEditBox.isNoChange()) {
        return;
    }
    const std::string path = mPath.mEditBox.getValue().str();
    if (path == mPreviewPath) {
        return;
    }
    mPreviewPath = path;
    auto preview = std::make_unique<imageObj>(path, false);
    // A file that cannot be loaded leaves no preview: the ratio and the box's size stay as they
    // were, and the picture's size is shown as 0 by 0.
    mPreview = preview->isOk() && !preview->getLoadFailed() ? std::move(preview) : nullptr;
    resetAspectRatio();
    const long height = mPreview != nullptr ? mPreview->getHeight() : 0;
    const long width = mPreview != nullptr ? mPreview->getWidth() : 0;
    mPictureHeight.reset();
    mPictureWidth.reset();
    mPictureHeight.setValue(height);
    mPictureWidth.setValue(width);
}

void BitmapBoxDialog::boxItemCommitted(int32_t itemId)
{
    if (itemId == kLengthItem) {
        onLengthChanged();
    } else if (itemId == kWidthItem) {
        onWidthChanged();
    }
}

void BitmapBoxDialog::boxItemClicked(int32_t itemId)
{
    if (itemId == kResetRatioItem) {
        resetAspectRatio();
    }
}

bool BitmapBoxDialog::validateDialog(int page)
{
    if (!BoxDialogBase::validateDialog(page)) {
        return false;
    }
    if (page != kBoxPage || !mPageFilled || isEmbedChecked() || mPath.mEditBox.isNoChange()) {
        return true;
    }
    // A path left as it was needs no file; a typed one must name a picture
    // that is there.
    const std::string path = mPath.mEditBox.getValue().str();
    // Starts false for an empty list, so a path never counts as unchanged when there is no box to
    // compare it with. Boxes with differing paths have already returned above, as long as the
    // field still shows "No Change".
    bool unchanged = !mPictureBoxes.empty();
    for (const bmpBox* box : mPictureBoxes) {
        unchanged = unchanged && box->getPath() == path;
    }
    if (unchanged || mPath.pathIsValid()) {
        return true;
    }
    // The report is only requested here; returning false is what refuses the page.
    mPath.requestMissingReport();
    return false;
}

void BitmapBoxDialog::applyPage(int page)
{
    BoxDialogBase::applyPage(page);
    if (page != kBoxPage || !mPageFilled) {
        return;
    }
    basePlan* plan = getPlanPtr();
    for (bmpBox* box : mPictureBoxes) {
        if (plan != nullptr) {
            // Invalidated before the setters and again after them, so that both the old and the
            // new look of the box are covered.
            plan->invalidateObject(box, 2, true);
        }
        if (!mEmbedded.isNoChange()) {
            box->setEmbedded(mEmbedded.getValue());
        }
        if (!mPath.mEditBox.isNoChange()) {
            const std::string path = mPath.mEditBox.getValue().str();
            // The file is set only when the path really differs, so a change of brightness alone
            // does not set the picture anew.
            if (path != box->getPath()) {
                box->setFile(path);
            }
        }
        if (!mJpeg.isNoChange()) {
            box->setStoredAsJpeg(mJpeg.getValue());
        }
        if (!mQuality.isNoChange()) {
            box->setJpegQuality(int32_t(mQuality.getValue()));
        }
        if (!mBlackWhite.isNoChange()) {
            box->setBlackWhite(mBlackWhite.getValue());
        }
        if (!mBrightness.isNoChange()) {
            box->setBrightness(int32_t(mBrightness.getValue()));
        }
        if (!mContrast.isNoChange()) {
            box->setContrast(int32_t(mContrast.getValue()));
        }
        if (!mGrey.isNoChange()) {
            box->setGrey(mGrey.getValue());
        }
        if (!mMirrored.isNoChange()) {
            box->setMirrored(mMirrored.getValue());
        }
        if (plan != nullptr) {
            plan->invalidateObject(box, 2, true);
        }
    }
}

// The box's own dialog.
int32_t bmpBox::openDialog(edit& controller)
{
    BitmapBoxDialog dialog(controller, nullptr);
    return dialog.doModal();
}
