#include "dialogs/attributesDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/window.h>

#include "dialogs/DialogRunner.h"
#include "dialogs/ObjectPanels.h"
#include "dialogs/dialogPanel.h"
#include "error/MessagingSystem.h"
#include "shell/TovelView.h"
#include "model/lobject.h"
#include "edit/edit.h"
#include "dialogs/LayerPanel.h"
#include "shape/ui/MoldingPanel.h"
#include "shell/StringTable.h"
#include "text/ui/FontLayerPanel.h"

namespace {

constexpr int16_t kSheetTemplateId = 960;
constexpr int kCaptionTextId = 2600; // "Object Specification"
constexpr long long kNoPageToShow = 314007747;
// The source named by the dialog's internal checks.
constexpr const char* kDialogFile = "AttriDlg";

} // namespace

attributesDlg::attributesDlg(std::vector<lobject*> objects, bool optionalValue, TovelView* view, coreWindow* owner,
                             int32_t panelMask, int32_t x, int32_t y)
    : modalDialog(view, owner, kSheetTemplateId, kPropertySheet, x, y), mObjects(std::move(objects)),
      mOptionalValue(optionalValue), mRequestedMask(panelMask)
{
    createPanels(static_cast<uint16_t>(panelMask));
    mBuilt = true;
    mTitle = loadResourceString(kCaptionTextId);
}

attributesDlg::~attributesDlg() = default;

void attributesDlg::showPreviewItem(int page)
{
    if (getItemHandle(kObjectPreviewFrame, page) != nullptr) {
        setItemVisible(kObjectPreviewFrame, showsObjectPreview(), page);
    }
}

void attributesDlg::placePreviewItems(int32_t left, int32_t top, int32_t width, int32_t height, bool showCaption,
                                      int page)
{
    wxWindow* frame = getItemHandle(kObjectPreviewFrame, page);
    if (frame == nullptr) {
        return;
    }
    frame->SetSize(left, top, width, height);
    wxWindow* note = showCaption ? getItemHandle(kObjectPreviewNote, page) : nullptr;
    if (note != nullptr) {
        note->Move(left, note->GetPosition().y);
        note->Show();
    }
}

void attributesDlg::settlePanel(PanelPtr panel, bool keep, uint16_t bit, PanelPtr& link)
{
    // A kept panel becomes a page and its link; a dropped one goes and its
    // bit is cleared, so that later tests see only pages that exist.
    if (keep) {
        link = panel;
        mPages.push_back(std::move(panel));
    } else {
        panelsPresent &= static_cast<uint16_t>(~bit);
    }
}

template <typename Panel>
void attributesDlg::keepIfGathered(uint16_t bit, PanelPtr& link)
{
    auto panel = std::make_shared<Panel>(this);
    const bool keep = !panel->getEdited().empty();
    settlePanel(std::move(panel), keep, bit, link);
}

template <typename Panel>
void attributesDlg::keepIfAvailable(uint16_t bit, PanelPtr& link)
{
    auto panel = std::make_shared<Panel>(this);
    const bool available = panel->isAvailable();
    settlePanel(std::move(panel), available, bit, link);
}

void attributesDlg::createPanels(uint16_t mask)
{
    panelsPresent = mask;
    if ((panelsPresent & kHasMoldingPanel) != 0) {
        settlePanel(std::make_shared<MoldingPanel>(this), true, kHasMoldingPanel, mMoldingPanel);
    }
    if ((panelsPresent & kHasHandrailPanel) != 0) {
        settlePanel(std::make_shared<HandrailPanel>(this), true, kHasHandrailPanel, mMoldingPanel);
    }
    if ((panelsPresent & kHasFontLayerPanel) != 0) {
        if ((panelsPresent & kHasLayerPanel) != 0) {
            getMessagingSystem().assertionFailed(kDialogFile, __LINE__, -1, "(panelsPresent & kHasLayerPanel) == 0");
            // The font and layer page stands for the layer page.
            panelsPresent &= static_cast<uint16_t>(~kHasLayerPanel);
        }
        keepIfAvailable<FontLayerPanel>(kHasFontLayerPanel, mFontLayerPanel);
    }
    if ((panelsPresent & kHasLineStylePanel) != 0) {
        keepIfGathered<LineStylePanel>(kHasLineStylePanel, mLineStylePanel);
    }
    // A line style page serves as the layer page too.
    if ((panelsPresent & kHasLayerPanel) != 0 && (panelsPresent & kHasLineStylePanel) != 0) {
        panelsPresent &= static_cast<uint16_t>(~kHasLayerPanel);
    } else if ((panelsPresent & kHasLayerPanel) != 0) {
        if ((panelsPresent & kHasFontLayerPanel) != 0) {
            getMessagingSystem().assertionFailed(kDialogFile, __LINE__, -1,
                                                 "(panelsPresent & kHasFontLayerPanel) == 0");
        }
        keepIfAvailable<LayerPanel>(kHasLayerPanel, mLayerPanel);
    }
    if ((panelsPresent & kHasFillStylePanel) != 0) {
        keepIfGathered<FillStylePanel>(kHasFillStylePanel, mFillStylePanel);
    }
    if ((panelsPresent & kHasArrowPanel) != 0) {
        keepIfGathered<ArrowPanel>(kHasArrowPanel, mArrowPanel);
    }
    if ((panelsPresent & kHasMaterialPanel) != 0) {
        settlePanel(std::make_shared<MaterialPanel>(this), true, kHasMaterialPanel, mMaterialPanel);
    }
    if ((panelsPresent & kHasLabelPanel) != 0) {
        settlePanel(std::make_shared<labelPanel>(this), true, kHasLabelPanel, mLabelPanel);
    }
    if ((panelsPresent & kHasManufacturerPanel) != 0) {
        auto panel = std::make_shared<ManufacturerPanel>(this, getObjects());
        const bool keep = panel->getManufacturerId() != -1;
        settlePanel(std::move(panel), keep, kHasManufacturerPanel, mManufacturerPanel);
    }
}

void attributesDlg::addPanel(PanelPtr panel)
{
    mPages.insert(mPages.begin(), std::move(panel));
}

void attributesDlg::insertPanels(const std::vector<PanelPtr>& panels)
{
    mPages.insert(mPages.begin(), panels.begin(), panels.end());
}

void attributesDlg::appendPanel(PanelPtr panel)
{
    mPages.push_back(std::move(panel));
}

int attributesDlg::doModal()
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = mRequestedMask;
        request.title = mTitle;
        request.objects = mObjects;
        return runDialog(request, 0);
    }
    if (getPageCount() <= 0) {
        // A sheet needs a page to show.
        reportInternalError(__FILE_NAME__, __LINE__, kNoPageToShow);
        return -1;
    }
    return modalDialog::doModal();
}

dialogPanel* attributesDlg::panelOf(int page) const
{
    const size_t index = static_cast<size_t>(page - getLeadingPageCount());
    return index < mPages.size() ? mPages[index].get() : nullptr;
}

int attributesDlg::getPageCount() const
{
    mFirstPanelPage = static_cast<int16_t>(getLeadingPageCount());
    return mFirstPanelPage + static_cast<int>(mPages.size());
}

std::string attributesDlg::getPageTitle(int title) const
{
    if (title == 0) {
        return mTitle;
    }
    const dialogPanel* panel = panelOf(title - 1);
    return panel != nullptr ? panel->getTitle() : mTitle;
}

int attributesDlg::getPageTemplateId(int page) const
{
    const dialogPanel* panel = panelOf(page);
    return panel != nullptr ? panel->getTemplateId() : kSheetTemplateId;
}

void attributesDlg::buildPage(int page, wxWindow* pageWindow)
{
    dialogPanel* panel = panelOf(page);
    if (panel == nullptr) {
        return;
    }
    panel->buildPage(pageWindow);
    // The page's items are found on the current page while it binds them.
    const int16_t current = getCurrentPage();
    modalDialog::setCurrentPage(page);
    panel->initPage(page);
    modalDialog::setCurrentPage(current);
}

void attributesDlg::commitFocusedItem()
{
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || !IsDescendant(focus) || dynamic_cast<wxButton*>(focus) != nullptr) {
        return;
    }
    // The focus goes to OK, and the control that had it is told at once, so
    // that what it holds is checked with its page.
    if (wxWindow* ok = FindWindow(wxID_OK)) {
        ok->SetFocus();
    }
    onEditKillFocus(focus->GetId(), focus);
}

bool attributesDlg::validateDialog(int page)
{
    commitFocusedItem();
    dialogPanel* panel = panelOf(page);
    return panel == nullptr || panel->validate();
}

void attributesDlg::applyPage(int page)
{
    if (dialogPanel* panel = panelOf(page)) {
        panel->apply();
    }
}

void attributesDlg::cancelDialog(int page)
{
    if (dialogPanel* panel = panelOf(page)) {
        panel->cancel();
    }
}

void attributesDlg::setCurrentPage(int page)
{
    modalDialog::setCurrentPage(page);
    if (dialogPanel* panel = panelOf(page)) {
        panel->pageActivated();
    }
}

int attributesDlg::onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page)
{
    if (dialogPanel* panel = panelOf(page)) {
        panel->onCommand(itemId, value, control);
    }
    return 1;
}

void attributesDlg::onValueChanged(int32_t itemId, wxWindow* control)
{
    modalDialog::onValueChanged(itemId, control);
    if (dialogPanel* panel = panelOf(getCurrentPage())) {
        panel->itemChanged(itemId, control);
    }
}

void attributesDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    modalDialog::onEditKillFocus(itemId, control);
    if (dialogPanel* panel = panelOf(getCurrentPage())) {
        panel->itemLostFocus(itemId, control);
    }
}

void attributesDlg::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    if (dialogPanel* panel = panelOf(getCurrentPage())) {
        panel->itemClicked(itemId, control);
    }
}

bool attributesDlg::anyPanelQueryFlag() const
{
    return std::any_of(mPages.begin(), mPages.end(), [](const PanelPtr& panel) { return panel->queryFlag(); });
}

void attributesDlg::layerChanged(LayerID layer)
{
    if (auto* fill = dynamic_cast<FillStylePanel*>(mFillStylePanel.get())) {
        fill->layerChanged(layer);
    }
}

lobject* attributesDlg::getMaterialObject()
{
    auto* materials = dynamic_cast<MaterialPanel*>(mMaterialPanel.get());
    return materials != nullptr ? materials->getWorkingCopy() : nullptr;
}

void attributesDlg::setMaterialsChanged()
{
    if (auto* materials = dynamic_cast<MaterialPanel*>(mMaterialPanel.get())) {
        materials->setTreeStale();
    }
}

void attributesDlg::setMaterialSelectMode(int32_t mode)
{
    if (auto* materials = dynamic_cast<MaterialPanel*>(mMaterialPanel.get())) {
        materials->setSelectMode(mode);
    }
}

void attributesDlg::useObjectMaterialStore(bool on)
{
    if (auto* materials = dynamic_cast<MaterialPanel*>(mMaterialPanel.get())) {
        materials->setObjectStoreMode(on);
    }
}

void attributesDlg::redisplayValues()
{
    for (const PanelPtr& panel : mPages) {
        panel->redisplayValues();
    }
}

// The dialog of an object without one of its own: the shared panels of its
// kind (defined beside the dialogs, so that the object model needs no window).
int32_t lobject::openDialog(edit& context)
{
    constexpr int32_t kSharedObjectDialogValue = 262;
    attributesDlg dialog(getDialogSelection(context), false, &context.getView(), nullptr, kSharedObjectDialogValue,
                         -1, -1);
    return dialog.doModal();
}
