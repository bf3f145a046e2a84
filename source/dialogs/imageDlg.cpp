/*
 * Edits the selected billboard pictures in a dialog of several pages with a live preview. The
 * dialog gathers the billboards from the edit controller, picks its pages by whether all of them
 * are plants, and hands the same pointers to the image and transparency pages. The image page
 * merges the billboards' values into its controls, where differing values count as no change, and
 * on apply writes back just the fields that hold a value. A new path or a click on the reverse box
 * goes from the page through the dialog to the preview, which draws an altered copy.
 */
#include "dialogs/imageDlg.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cad/cadBlock.h"
#include "dialogs/CopyrightDisplay.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/ObjectPanels.h"
#include "dialogs/LinePanels.h"
#include "dialogs/transparencyPanel.h"
#include "document/basePlan.h"
#include "draw/windContext.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "images/BillBoard.h"
#include "shape/ManufacturerTable.h"
#include "shell/StringTable.h"
#include "symbols/plantObject.h"
#include "symbols/ui/PlantPanels.h"

namespace {

constexpr int kImageDialogTitle = 8363;   // "Image Specification"
constexpr int kPlantImageDialogTitle = 8732;  // "Plant Image Specification"
constexpr int kImagePageTitle = 8364;     // "Image"
constexpr int kFixedCaption = 8820;       // "Do Not Rotate in Camera Views"
constexpr int kImageRatioCaption = 8333;  // "Retain Aspect Ratio of "
constexpr int kImageChooserTitle = 2914;  // "Select Image File"
constexpr int kImageChooserFilter = 2397;
constexpr int kSymbolNames = 2622;
// Layer, fill style and manufacturer pages.
// The failed check of a dialog without its object.
constexpr int kImageObjectMissing = 272000004;
constexpr int32_t kImagePanelMask = kHasLayerPanel | kHasFillStylePanel | kHasManufacturerPanel;
// Plant pictures also carry a label.
constexpr int32_t kPlantImagePanelMask = kImagePanelMask | kHasLabelPanel;

// The plan symbols in the order the list shows them, each with the index of
// its name in the names' string.
constexpr std::pair<long, int> kSymbolOrder[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 10}, {11, 11}, {12, 12},
                                                {4, 4},  {5, 5}, {6, 6}, {7, 7}, {8, 8},   {9, 9}};

// Fills one row of a two-column grid, so the label must be added before the field. The size is in
// dialog units, which follow the page's font.
wxTextCtrl* addImageField(wxWindow* page, wxFlexGridSizer* grid, int32_t labelId, const char* label, int32_t id)
{
    grid->Add(new wxStaticText(page, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* field = new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, page->ConvertDialogToPixels(wxSize(70, 12)));
    grid->Add(field);
    return field;
}

} // namespace

// --- The path field ----------------------------------------------------------------------

ImagePathEditControl::ImagePathEditControl(imagePanel* panel)
    : PathEditControl(kChooseFileWithPreview, loadResourceString(kImageChooserTitle),
                      loadResourceString(kImageChooserFilter), 0, 0, 0, true),
      mPanel(panel)
{
}

// Both notifications end in the panel's pathChanged, which ignores a path it already has, so
// reporting the same path twice does no extra work.
void ImagePathEditControl::onPathChanged()
{
    if (mPanel != nullptr) {
        mPanel->pathChanged();
    }
}

void ImagePathEditControl::onPathValid()
{
    if (mPanel != nullptr) {
        mPanel->pathChanged();
    }
}

// --- The image page ------------------------------------------------------------------------

imagePanel::imagePanel(modalDialog* owner, std::vector<BillBoard*> billboards)
    : dialogPanel(owner), mBillboards(std::move(billboards))
{
}

imagePanel::~imagePanel() = default;

const std::string& imagePanel::getTitle() const
{
    static const std::string title = loadResourceString(kImagePageTitle);
    return title;
}

// Only creates and lays out the items; initPage binds the controls to them by id. The labels have
// numbers of their own because initPage disables whole ranges of ids.
void imagePanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxStaticText(page, 107, "Image File"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    pathRow->Add(new wxTextCtrl(page, kPathEdit, wxEmptyString, wxDefaultPosition,
                                page->ConvertDialogToPixels(wxSize(150, 12))),
                 1, wxRIGHT, 4);
    pathRow->Add(new wxButton(page, kBrowseButton, "Browse..."));
    column->Add(pathRow, 0, wxEXPAND | wxALL, 6);

    auto* symbolRow = new wxBoxSizer(wxHORIZONTAL);
    symbolRow->Add(new wxStaticText(page, 108, "2D Plan Symbol"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    symbolRow->Add(new wxChoice(page, kSymbolCombo), 1, wxRIGHT, 4);
    symbolRow->Add(new wxButton(page, kLibraryButton, "Library..."));
    column->Add(symbolRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, page, "Options");
    options->Add(new wxCheckBox(page, kReverseCheck, "Reverse Image", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE));
    options->Add(new wxCheckBox(page, kFixedCheck, "Do Not Rotate in Camera Views", wxDefaultPosition, wxDefaultSize,
                                wxCHK_3STATE),
                 0, wxTOP, 4);
    column->Add(options, 0, wxEXPAND | wxALL, 6);

    auto* size = new wxStaticBoxSizer(wxVERTICAL, page, "Size");
    size->Add(new wxCheckBox(page, kKeepRatioCheck, "Keep Aspect Ratio of #.##"));
    auto* sizeGrid = new wxFlexGridSizer(2, wxSize(6, 4));
    addImageField(page, sizeGrid, 109, "Height", kHeightEdit);
    addImageField(page, sizeGrid, 110, "Width", kWidthEdit);
    size->Add(sizeGrid, 0, wxTOP, 4);
    size->Add(new wxButton(page, kResetRatioButton, "Reset Original Aspect Ratio"), 0, wxTOP, 4);
    column->Add(size, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* location = new wxStaticBoxSizer(wxVERTICAL, page, "Location");
    auto* locationGrid = new wxFlexGridSizer(2, wxSize(6, 4));
    addImageField(page, locationGrid, 117, "X Coordinate", kXEdit);
    addImageField(page, locationGrid, 118, "Y Coordinate", kYEdit);
    addImageField(page, locationGrid, 111, "Height Above Ground", kElevationEdit);
    location->Add(locationGrid);
    column->Add(location, 0, wxEXPAND | wxALL, 6);

    auto* credits = new wxFlexGridSizer(2, wxSize(6, 2));
    credits->Add(new wxStaticText(page, kCopyrightLabel, "Copyright:"));
    credits->Add(new wxStaticText(page, kCopyrightText, wxEmptyString));
    credits->Add(new wxStaticText(page, kWebLabel, "Web:"));
    credits->Add(new wxStaticText(page, kWebText, wxEmptyString));
    column->Add(credits, 0, wxLEFT | wxRIGHT, 6);

    auto* blockStyle = new wxBoxSizer(wxHORIZONTAL);
    blockStyle->Add(new wxStaticText(page, kBlockStyleGroup, "Block Line/Fill Style"));
    blockStyle->Add(new wxRadioButton(page, kUseImageSettings, "Use Image Settings", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP));
    blockStyle->Add(new wxRadioButton(page, kUseBlockSettings, "Use Block Settings"));
    column->Add(blockStyle, 0, wxALL, 6);
    page->SetSizer(column);
}

// Binds the controls, merges the billboards into them and then derives what depends on the result:
// the ratio, the symbol list, the credits and the disabled items. The merge has to come first,
// since it decides whether there is a common size and whether the list needs a block's name.
int imagePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return page;
    }
    mPathControl.attach(owner, kPathEdit, kBrowseButton);
    mSymbol.attach(owner, kSymbolCombo);
    mX.attach(owner, kXEdit);
    mY.attach(owner, kYEdit);
    mHeight.attach(owner, kHeightEdit);
    mWidth.attach(owner, kWidthEdit);
    mElevation.attach(owner, kElevationEdit);
    mFixed.attach(owner, kFixedCheck);
    mReverse.attach(owner, kReverseCheck);
    owner->setItemString(kFixedCheck, loadResourceString(kFixedCaption), getPage());
    // A picture cannot be made smaller than 4 inches (100 mm).
    const int smallest = 4 * gStepsPerInch;
    mHeight.setMinimum(smallest);
    mWidth.setMinimum(smallest);

    bool copyrightSeen = false;
    for (const BillBoard* billboard : mBillboards) {
        const ManufacturerRef* maker = billboard->getManufacturerRef();
        // One locked manufacturer or one block member among the pictures is enough to restrict the
        // page for all of them.
        mLocked = mLocked || (maker != nullptr && maker->isLocked());
        mBlockMember = mBlockMember || billboard->getOwnerLink() != nullptr;
        // mPath takes the first path that is not empty. The ratio reset reads its picture from it,
        // and pathChanged compares new entries with it.
        if (mPath.empty()) {
            mPath = billboard->getImagePath();
        }
        long symbol = billboard->getSymbolStyle();
        // A symbol block outranks the style number, so the billboard counts as kBlockSymbol
        // whatever its style. The list gets the first block name that is not empty.
        if (const cadBlock* block = billboard->getSymbolBlock()) {
            symbol = kBlockSymbol;
            if (mBlockName.empty()) {
                mBlockName = block->getName();
            }
        }
        mSymbol.mergeValue(symbol);
        mPathControl.mEditBox.mergeValue(fileString(billboard->getImagePath()));
        mHeight.mergeValue(billboard->getHeight());
        // The billboard gives half its width in finer units, while the field takes the full width
        // in the units of the height. With a half width of 240 and a gFineIncrement of 8 the field
        // would get 2 * 240 / 8 = 60.
        mWidth.mergeValue(int(std::lround(2.0 * billboard->getHalfWidth() / gFineIncrement)));
        mElevation.mergeValue(billboard->getElevation());
        mX.mergeValue(billboard->getPosition().x);
        mY.mergeValue(billboard->getPosition().y);
        mFixed.mergeValue(billboard->isFixedOrientation());
        mReverse.mergeValue(billboard->isReverseImage());
        const std::string& copyright = billboard->getCopyright();
        if (!copyrightSeen) {
            mCopyright = copyright;
            copyrightSeen = true;
        } else if (copyright != mCopyright) {
            mCopyrightDiffers = true;
        }
    }
    const int16_t shown = getPage();
    // Without a common height and width there is no single ratio to keep, so the box and the reset
    // button are disabled and the ratio is set to 1.0.
    if (mHeight.isNoChange() || mWidth.isNoChange()) {
        owner->setItemValue(kKeepRatioCheck, false, shown);
        owner->setItemEnabled(kKeepRatioCheck, false, shown);
        owner->setItemEnabled(kResetRatioButton, false, shown);
        mAspectRatio = 1.0;
    } else {
        owner->setItemValue(kKeepRatioCheck, true, shown);
        const double height = mHeight.getValue();
        const double width = mWidth.getValue();
        // The ratio is width over height: a height of 40 and a width of 60 give 1.5. A size of
        // zero falls back to 1.0, which avoids dividing by zero.
        mAspectRatio = height > 0.0 && width > 0.0 ? width / height : 1.0;
    }
    showRatio();

    std::vector<std::pair<std::string, long>> entries;
    const std::vector<std::string> names = splitListText(loadResourceString(kSymbolNames), ',');
    for (const auto& [value, name] : kSymbolOrder) {
        entries.emplace_back(size_t(name) < names.size() ? names[size_t(name)] : std::string(), value);
    }
    if (!mBlockName.empty()) {
        entries.emplace_back(mBlockName, kBlockSymbol);
    }
    mSymbol.setItems(entries);

    const std::string copyright = mCopyrightDiffers ? std::string() : mCopyright;
    if (copyright.empty()) {
        owner->setItemVisible(kCopyrightLabel, false, shown);
        owner->setItemVisible(kWebLabel, false, shown);
    } else {
        const CopyrightDisplay display(*owner, shown, kCopyrightLabel, kWebLabel, kCopyrightText, kWebText,
                                       copyright);
        mWebAddress = display.getLines().web;
    }
    for (const int32_t item : {kLibraryButton, kBlockStyleGroup, kUseImageSettings, kUseBlockSettings}) {
        owner->setItemVisible(item, false, shown);
    }
    enableFillForSymbol();
    // Both ends of the range are included, and the ranges below cover labels as well as fields.
    const auto disable = [&](int32_t from, int32_t to) {
        for (int32_t item = from; item <= to; ++item) {
            owner->setItemEnabled(item, false, shown);
        }
    };
    if (mLocked) {
        disable(100, 103);
        disable(105, 110);
        disable(121, 123);
    }
    // A block member loses more than a locked picture: 111 and 115 to 118 take in the labels of
    // the height above ground and of both coordinates, which the lock alone leaves enabled. With
    // both flags set the ranges simply overlap.
    if (mBlockMember) {
        disable(100, 104);
        disable(105, 111);
        disable(115, 118);
        disable(121, 123);
    }
    return page;
}

// The caption shows two decimals, but sizes are worked out from the full mAspectRatio.
void imagePanel::showRatio()
{
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", mAspectRatio);
    if (modalDialog* owner = getOwner()) {
        owner->setItemString(kKeepRatioCheck, loadResourceString(kImageRatioCaption) + number, getPage());
    }
}

int imagePanel::roundedTimesRatio(int value) const
{
    return int(std::lround(value * mAspectRatio));
}

// Keeps the height and lets the width follow the picture's own proportions: a height of 40 and a
// picture ratio of 2.0 give a width of 80. Without a common height only the ratio and its caption
// change.
void imagePanel::resetRatioFromPicture()
{
    mAspectRatio = BillBoard::getImageAspectRatio(mPath);
    if (!mHeight.isNoChange()) {
        mWidth.setValue(roundedTimesRatio(mHeight.getValue()));
    }
    showRatio();
}

void imagePanel::pathChanged()
{
    if (mPathControl.mEditBox.isNoChange()) {
        return;
    }
    const std::string path = mPathControl.mEditBox.getValue().str();
    if (collapseWhitespace(path, true) == collapseWhitespace(mPath, true)) {
        return;
    }
    // Must come before the reset, which reads the picture's ratio from mPath. It also makes a
    // repeated call with the same entry return early.
    mPath = path;
    resetRatioFromPicture();
    if (auto* dialog = dynamic_cast<imageDlg*>(getOwner())) {
        dialog->onPathChanged(path);
    }
}

// Keeps height, width and ratio in step after a size is edited. With the box checked the other
// size follows: at 1.5 a height of 40 gives a width of 60, and a width of 90 gives a height of 60.
// Unchecked, both sizes stay and the ratio adapts, so a width of 90 and a height of 40 show 2.25.
// Nothing is recalculated while either size is at no change.
void imagePanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    modalDialog* owner = getOwner();
    if (owner == nullptr || (itemId != kHeightEdit && itemId != kWidthEdit)) {
        return;
    }
    if (mHeight.isNoChange() || mWidth.isNoChange()) {
        return;
    }
    const bool keep = owner->isItemChecked(kKeepRatioCheck, getPage());
    if (itemId == kHeightEdit && keep) {
        mWidth.setValue(roundedTimesRatio(mHeight.getValue()));
    } else if (itemId == kWidthEdit && keep) {
        if (mAspectRatio > 0.0) {
            mHeight.setValue(int(std::lround(mWidth.getValue() / mAspectRatio)));
        }
    } else {
        const double height = mHeight.getValue();
        if (height > 0.0) {
            mAspectRatio = mWidth.getValue() / height;
            showRatio();
        }
    }
}

void imagePanel::itemClicked(int32_t itemId, wxWindow*)
{
    if (itemId == kResetRatioButton) {
        resetRatioFromPicture();
    }
}

// Without a common symbol the fill page stays enabled, since some of the pictures may use it.
bool imagePanel::symbolTakesFill()
{
    if (mSymbol.isNoChange()) {
        return true;
    }
    // "Tree 1" and "Line" are drawn as open lines.
    const long symbol = mSymbol.getValue();
    return symbol != 0 && symbol != 9;
}

void imagePanel::enableFillForSymbol()
{
    if (auto* dialog = dynamic_cast<imageDlg*>(getOwner())) {
        dialog->enableFillStylePanel(symbolTakesFill());
    }
}

// A command from the symbol list hides the library and block items again and rechecks the fill
// page, whatever its notification code. The reverse box needs a new preview, since
// drawObjectPreview reads mReverse.
int imagePanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    if (itemId == kSymbolCombo) {
        if (modalDialog* owner = getOwner()) {
            for (const int32_t item : {kLibraryButton, kBlockStyleGroup, kUseImageSettings, kUseBlockSettings}) {
                owner->setItemVisible(item, false, getPage());
            }
        }
        enableFillForSymbol();
    } else if (itemId == kReverseCheck) {
        if (auto* dialog = dynamic_cast<imageDlg*>(getOwner())) {
            dialog->refreshPreview();
        }
    }
    return 1;
}

void imagePanel::redisplayValues()
{
    mX.redisplay();
    mY.redisplay();
}

// A page that was never initialised has no entries to check and passes. Otherwise the checks stop
// at the first field that fails.
bool imagePanel::validate()
{
    if (!isInitialised()) {
        return true;
    }
    for (PropertyControl<int>* field : {&mHeight, &mWidth, &mElevation}) {
        if (!field->check()) {
            return false;
        }
    }
    return mX.check() && mY.check();
}

// A field left at no change keeps each billboard's own setting, so pictures that differ stay
// different. If the page was never initialised its controls hold nothing to write, and the
// billboards are left alone.
void imagePanel::apply()
{
    if (!isInitialised()) {
        return;
    }
    const bool pathGiven = !mPathControl.mEditBox.isNoChange();
    const std::string path = pathGiven ? mPathControl.mEditBox.getValue().str() : std::string();
    basePlan* plan = getOwner() != nullptr ? getOwner()->getPlanPtr() : nullptr;
    for (BillBoard* billboard : mBillboards) {
        // Done before and again after the changes, so that both the old and the new extent of the
        // picture are redrawn.
        if (plan != nullptr) {
            plan->invalidateObject(billboard, 2, true);
        }
        if (!mSymbol.isNoChange()) {
            const long symbol = mSymbol.getValue();
            // Choosing a style also releases the block, which would otherwise still outrank the
            // style in initPage. A value outside the styles leaves both as they are.
            if (symbol >= 0 && symbol < BillBoard::kStyleCount) {
                billboard->setSymbolStyle(int16_t(symbol));
                billboard->releaseSymbolBlock();
            }
        }
        if (pathGiven && collapseWhitespace(path, true) != collapseWhitespace(billboard->getImagePath(), true)) {
            billboard->setImagePath(path);
        }
        // The height is set first, because both ratio formulas below divide by the billboard's
        // own, already updated height.
        const bool heightGiven = !mHeight.isNoChange();
        if (heightGiven) {
            billboard->setHeight(mHeight.getValue());
        }
        if (!mWidth.isNoChange()) {
            const int width = mWidth.getValue();
            billboard->setWidth(width);
            if (billboard->getHeight() > 0) {
                billboard->setWidthToHeightRatio(double(width) / double(billboard->getHeight()));
            }
        } else if (heightGiven && billboard->getHeight() > 0) {
            // Only the height was given, so the billboard keeps its own width and the ratio is
            // derived from it. A half width of 240, a gFineIncrement of 8 and a new height of 30
            // would give 480 / (8 * 30) = 2.0.
            billboard->setWidthToHeightRatio(2.0 * billboard->getHalfWidth() /
                                             (gFineIncrement * double(billboard->getHeight())));
        }
        if (!mElevation.isNoChange()) {
            billboard->setElevation(int32_t(mElevation.getValue()));
        }
        if (!mFixed.isNoChange()) {
            billboard->setFixedOrientation(mFixed.getValue());
        }
        if (!mReverse.isNoChange()) {
            billboard->setReverseImage(mReverse.getValue());
        }
        // Starts from the billboard's present place, so giving X alone keeps its own Y.
        Location2 position = billboard->getPosition();
        if (!mX.isNoChange()) {
            position.x = mX.getValue();
        }
        if (!mY.isNoChange()) {
            position.y = mY.getValue();
        }
        billboard->setPosition(position);
        billboard->update();
        if (plan != nullptr) {
            plan->invalidateObject(billboard, 2, true);
        }
    }
}

// --- The dialog ----------------------------------------------------------------------------

namespace {

struct EditedPictures {
    std::vector<BillBoard*> billboards;
    std::vector<plantObject*> plants;
    // Every picture is a plant picture: the dialog is the plant's.
    bool allPlants() const { return !billboards.empty() && plants.size() == billboards.size(); }
};

// The two casts are tested separately, so one object can enter both lists. allPlants relies on
// this: three pictures of which two are plants give sizes 3 and 2, and the general picture dialog
// is used.
EditedPictures editedPicturesOf(const edit& controller)
{
    EditedPictures found;
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* billboard = dynamic_cast<BillBoard*>(object)) {
            found.billboards.push_back(billboard);
        }
        if (auto* plant = dynamic_cast<plantObject*>(object)) {
            found.plants.push_back(plant);
        }
    }
    return found;
}

} // namespace

// Settles the kind before delegating, because the base class needs the panel mask while it is
// being constructed.
imageDlg::imageDlg(edit& controller, coreWindow* owner)
    : imageDlg(controller, owner, editedPicturesOf(controller).allPlants())
{
}

imageDlg::imageDlg(edit& controller, coreWindow* owner, bool plantPictures)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner,
                    plantPictures ? kPlantImagePanelMask : kImagePanelMask, 40, 40)
{
    const EditedPictures pictures = editedPicturesOf(controller);
    const std::vector<BillBoard*>& billboards = pictures.billboards;
    // The pages and the preview need a billboard, and front() must not be called on an empty list.
    if (billboards.empty()) {
        VIX_THROW(kImageObjectMissing, "theBillBoard");
    }
    mFirst = billboards.front();
    mPlantPictures = plantPictures;
    setTitle(loadResourceString(plantPictures ? kPlantImageDialogTitle : kImageDialogTitle));
    // A picture has no inside and outside to choose and no caption.
    setDisplayFlags(0);
    // Pages added later come first: the image page, the transparency, then
    // for plants their information and description.
    if (plantPictures) {
        addPanel(std::make_shared<PlantDescriptionPanel>(this, pictures.plants));
        addPanel(std::make_shared<PlantAttributesPanel>(this, pictures.plants));
    }
    // Kept as members besides the panel list, so that the dialog can pass on a new path and read
    // values not yet applied for the preview.
    mTransparencyPanel = std::make_shared<transparencyPanel>(this, billboards);
    addPanel(mTransparencyPanel);
    mImagePanel = std::make_shared<imagePanel>(this, billboards);
    addPanel(mImagePanel);
}

imageDlg::~imageDlg() = default;

// The transparency page gets the path before the preview is drawn, since the preview reads that
// page's settings.
void imageDlg::onPathChanged(const std::string& path)
{
    mPathChanged = true;
    if (mTransparencyPanel != nullptr) {
        mTransparencyPanel->setImagePath(path);
    }
    refreshPreview();
}

// The fill page is found by its type among the panels; if there is none, nothing happens.
void imageDlg::enableFillStylePanel(bool on)
{
    for (const PanelPtr& panel : getPanels()) {
        if (auto* fill = dynamic_cast<FillStylePanel*>(panel.get())) {
            fill->setEnabled(on);
        }
    }
}

void imageDlg::refreshPreview()
{
    drawObjectPreview(getCurrentPage());
}

// The order matters: the display is created for the page that has just become current, and the
// preview can be drawn only once there is a display window.
void imageDlg::setCurrentPage(int page)
{
    attributesDlg::setCurrentPage(page);
    createDisplay(this, page);
    drawObjectPreview(page);
}

// Draws the first billboard alone, even when several are selected. Path, reversal and transparency
// come from the pages, while size and symbol stay those of the billboard. Without a display window
// or a view it does nothing.
void imageDlg::drawObjectPreview(int)
{
    coreWindow* display = getDisplayWindow();
    if (mFirst == nullptr || display == nullptr || getViewPtr() == nullptr) {
        return;
    }
    // A copy takes what the pages show, so that the billboards stay as they
    // are until OK.
    BillBoard shown(*mFirst);
    // Until a page is initialised its controls hold nothing from the billboards, so the copy keeps
    // its own values.
    if (mImagePanel != nullptr && mImagePanel->isInitialised()) {
        shown.setImagePath(mImagePanel->getPath());
        if (!mImagePanel->mReverse.isNoChange()) {
            shown.setReverseImage(mImagePanel->mReverse.getValue());
        }
    }
    if (mTransparencyPanel != nullptr && mTransparencyPanel->isInitialised()) {
        shown.setUsesCustomTransparency(mTransparencyPanel->usesCustomColor());
        shown.setTransparencyTolerance(mTransparencyPanel->getTolerance());
        shown.setTransparencyColor(mTransparencyPanel->getTransparencyColor());
    }
    windContext asked(getViewPtr());
    shown.drawSymbol(*display, asked, false);
    refreshDisplay();
}

// Runs the dialog without an owner window and returns the result of doModal. If the controller
// edits no billboard, the constructor throws before the dialog is run.
int32_t BillBoard::openDialog(edit& controller)
{
    imageDlg dialog(controller, nullptr);
    return dialog.doModal();
}
