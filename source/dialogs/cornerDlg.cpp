// The corner board and quoin dialog, and the opening of it from a corner.
#include "dialogs/cornerDlg.h"

#include <algorithm>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "dialogs/LinePanels.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "wall/wallCorner.h"

namespace {

// "Corner Board Specification,General,no change,Quoin Specification".
constexpr int kCornerTitles = 2229;
constexpr int kQuoinHelp = 1291;
constexpr int32_t kNoCornersReport = 314007776;
// The shared pages: materials and layers.
constexpr int32_t kCornerPanels = kHasMaterialPanel | kHasLayerPanel;

bool isQuoinKind(int16_t style)
{
    return style >= wallCorner::kStaggeredQuoins && style <= wallCorner::kMirroredQuoins;
}

} // namespace

cornerDlg::cornerDlg(edit& controller, coreWindow* owner)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), owner, kCornerPanels, -1, -1),
      mController(controller),
      mTitles(loadCommaFields(kCornerTitles, 4))
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* corner = dynamic_cast<wallCorner*>(object)) {
            mCorners.push_back(corner);
        }
    }
    if (mCorners.empty()) {
        reportInternalError("source/cornrdlg", __LINE__, kNoCornersReport);
        return;
    }
    mFirst = mCorners.front();
    mSavedMaterial = mFirst->getMaterialNumber(0);
    mQuoins = std::all_of(mCorners.begin(), mCorners.end(),
                          [](const wallCorner* corner) { return isQuoinKind(corner->getStyle()); });
    for (const wallCorner* corner : mCorners) {
        mWidth.mergeValue(static_cast<short>(std::clamp(corner->getWidth(), 1, 32767)));
        mHeight.mergeValue(static_cast<short>(std::max<int16_t>(corner->getBlockHeight(), 1)));
    }
    const int16_t kind = mFirst->getStyle();
    const bool sameKind = std::all_of(mCorners.begin(), mCorners.end(),
                                      [kind](const wallCorner* corner) { return corner->getStyle() == kind; });
    if (sameKind) {
        mKind.setValue(kind);
    } else {
        mKind.setMixed();
    }
}

cornerDlg::~cornerDlg() = default;

std::string cornerDlg::getPageTitle(int title) const
{
    auto field = [this](size_t i) { return i < mTitles.size() ? mTitles[i] : std::string(); };
    if (title == 0) {
        return field(mQuoins ? 3 : 0);
    }
    if (title == kCornerPage + 1) {
        return field(1);
    }
    return attributesDlg::getPageTitle(title);
}

int cornerDlg::getPageTemplateId(int page) const
{
    return page == kCornerPage ? kTemplate : attributesDlg::getPageTemplateId(page);
}

int cornerDlg::getPageHelpId(int page) const
{
    if (page == kCornerPage) {
        return mQuoins ? kQuoinHelp : kTemplate;
    }
    return attributesDlg::getPageHelpId(page);
}

void cornerDlg::buildPage(int page, wxWindow* pageWindow)
{
    if (page != kCornerPage) {
        attributesDlg::buildPage(page, pageWindow);
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    const wxSize fieldSize = pageWindow->ConvertDialogToPixels(wxSize(60, 12));
    grid->Add(new wxStaticText(pageWindow, wxID_ANY, "Width"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(pageWindow, kWidthItem, wxEmptyString, wxDefaultPosition, fieldSize));
    grid->Add(new wxStaticText(pageWindow, kHeightLabel, "Height"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(pageWindow, kHeightItem, wxEmptyString, wxDefaultPosition, fieldSize));
    column->Add(grid, 0, wxALL, 8);
    column->Add(new wxRadioButton(pageWindow, kStaggeredItem, "Staggered", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP),
                0, wxLEFT | wxRIGHT | wxTOP, 8);
    for (const auto& [id, label] : {std::pair{kUniformItem, "Uniform"}, std::pair{kMirroredItem, "Mirrored"},
                                    std::pair{kNoChangeItem, "No Change"}}) {
        column->Add(new wxRadioButton(pageWindow, id, label), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    }
    pageWindow->SetSizer(column);
    // The page's items are found on the current page while they are bound.
    const int16_t current = getCurrentPage();
    modalDialog::setCurrentPage(page);
    mWidth.attach(this, kWidthItem);
    mHeight.attach(this, kHeightItem);
    mKind.attach(this,
                 {{kStaggeredItem, wallCorner::kStaggeredQuoins},
                  {kUniformItem, wallCorner::kUniformQuoins},
                  {kMirroredItem, wallCorner::kMirroredQuoins}},
                 kNoChangeItem);
    // Mirrored quoins are read from files but not offered.
    hideItem(kMirroredItem);
    if (!mQuoins) {
        for (const int32_t id : {kHeightItem, kHeightLabel, kStaggeredItem, kUniformItem, kNoChangeItem}) {
            hideItem(id);
        }
    }
    modalDialog::setCurrentPage(current);
}

void cornerDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    // The default marker has no meaning for trim sizes: the smallest size.
    if ((itemId == kWidthItem || itemId == kHeightItem) && hasDefaultMarker(getItemText(itemId, kCornerPage))) {
        (itemId == kWidthItem ? mWidth : mHeight).setValue(1);
        return;
    }
    attributesDlg::onEditKillFocus(itemId, control);
}

void cornerDlg::applyPage(int page)
{
    if (page != kCornerPage) {
        attributesDlg::applyPage(page);
        return;
    }
    wallCorner::ToolDefaults& defaults = wallCorner::toolDefaults();
    const bool width = !mWidth.isNoChange();
    const bool height = mQuoins && !mHeight.isNoChange();
    const bool kind = mQuoins && !mKind.isMixed();
    // New corners take the sizes entered last.
    if (width) {
        (mQuoins ? defaults.quoinWidth : defaults.boardWidth) = mWidth.getValue();
    }
    if (height) {
        defaults.courseHeight = mHeight.getValue();
    }
    basePlan* plan = getPlanPtr();
    for (wallCorner* corner : mCorners) {
        if (plan != nullptr) {
            plan->invalidateObject(corner, 2, true);
        }
        if (width) {
            corner->setWidth(mWidth.getValue());
        }
        if (height) {
            corner->setBlockHeight(mHeight.getValue());
        }
        if (kind) {
            corner->setStyle(static_cast<int16_t>(mKind.getValue()));
        }
        corner->setFacesValid(false);
        if (plan != nullptr) {
            plan->invalidateObject(corner, 2, true);
        }
    }
}

void cornerDlg::cancelDialog(int page)
{
    // The material page may have changed the first corner's material while
    // the dialog was up.
    if (page == kCornerPage && mFirst != nullptr) {
        mFirst->setMaterialNumber(0, mSavedMaterial);
    }
    attributesDlg::cancelDialog(page);
}

int32_t wallCorner::openDialog(edit& context)
{
    // One dialog at a time.
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    cornerDlg dialog(context, nullptr);
    return dialog.doModal();
}
