#include "dialogs/TerrainModifierDialogs.h"

#include <limits>
#include <memory>
#include <string>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "edit/edit.h"
#include "shell/StringTable.h"
#include "terrain/FlatRegion.h"
#include "terrain/Hill.h"

namespace TerrainSpace {

namespace {

constexpr int32_t kHeightPageTemplate = 1538;
constexpr int32_t kHeightLabel = 1030;
constexpr int32_t kHeightEdit = 1031;
// The polyline dialog's kind for terrain modifiers: line and fill styles.
constexpr int32_t kModifierDialogMask = 6;

constexpr int32_t kRegionCaption = 8341;
constexpr int32_t kRegionPageTitle = 8342;
constexpr int32_t kHillCaption = 8345;
constexpr int32_t kHillPageTitle = 8346;
constexpr int32_t kFlatRegionDialogCaption = 8350;

const std::string& cachedString(int32_t id)
{
    // Each title is loaded once and kept while the program runs.
    static const std::string region = loadResourceString(kRegionCaption);
    static const std::string regionPage = loadResourceString(kRegionPageTitle);
    static const std::string hill = loadResourceString(kHillCaption);
    static const std::string hillPage = loadResourceString(kHillPageTitle);
    static const std::string flat = loadResourceString(kFlatRegionDialogCaption);
    switch (id) {
    case kRegionCaption:
        return region;
    case kRegionPageTitle:
        return regionPage;
    case kHillCaption:
        return hill;
    case kHillPageTitle:
        return hillPage;
    default:
        return flat;
    }
}

// The hills' height: one field that shows "No Change" when they differ.
class HillHeightPanel : public dialogPanel {
public:
    HillHeightPanel(modalDialog* owner, const std::vector<Hill*>& hills, bool regionMode)
        : dialogPanel(owner), mHills(hills), mTitle(cachedString(regionMode ? kRegionPageTitle : kHillPageTitle))
    {
    }

    int getTemplateId() const override { return kHeightPageTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    void buildPage(wxWindow* page) override
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(page, kHeightLabel, "Height:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        row->Add(new wxTextCtrl(page, kHeightEdit, wxEmptyString, wxDefaultPosition,
                                page->ConvertDialogToPixels(wxSize(60, 12))));
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(row, 0, wxALL, 10);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        if (modalDialog* owner = getOwner()) {
            mHeight.attach(owner, kHeightEdit);
        }
        mHeight.reset();
        for (const Hill* hill : mHills) {
            mHeight.mergeValue(hill->getHillHeight());
        }
        return page;
    }

    bool validate() override { return !mHeight.isAttached() || mHeight.check(); }

    void apply() override
    {
        if (!mHeight.isAttached()) {
            return;
        }
        if (!mHeight.isNoChange()) {
            Hill::applyEnteredHeight(mHills, mHeight.getValue());
            return;
        }
        // Unchanged heights still mark the terrain: other pages may have
        // moved the outline.
        for (Hill* hill : mHills) {
            hill->notifyTerrain();
        }
    }

private:
    std::vector<Hill*> mHills;
    std::string mTitle;
    PropertyControl<double> mHeight{kLength, std::numeric_limits<double>::lowest(),
                                    std::numeric_limits<double>::max()};
};

} // namespace

int TerrainHillDialog::sLastPage = 0;
int TerrainFlatRegionDialog::sLastPage = 0;

TerrainHillDialog::TerrainHillDialog(edit& controller, coreWindow* owner)
    : PolyLineDialog(controller, owner, kModifierDialogMask)
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* hill = dynamic_cast<Hill*>(object)) {
            mHills.push_back(hill);
        }
    }
    mRegionMode = !mHills.empty();
    for (const Hill* hill : mHills) {
        mRegionMode = mRegionMode && hill->isRegion();
    }
    setTitle(cachedString(mRegionMode ? kRegionCaption : kHillCaption));
    addPanel(std::make_shared<HillHeightPanel>(this, mHills, mRegionMode));
}

TerrainHillDialog::~TerrainHillDialog() = default;

int TerrainHillDialog::getStartPage() const
{
    return sLastPage;
}

void TerrainHillDialog::setCurrentPage(int page)
{
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

TerrainFlatRegionDialog::TerrainFlatRegionDialog(edit& controller, coreWindow* owner)
    : PolyLineDialog(controller, owner, kModifierDialogMask)
{
    setTitle(cachedString(kFlatRegionDialogCaption));
}

TerrainFlatRegionDialog::~TerrainFlatRegionDialog() = default;

int TerrainFlatRegionDialog::getStartPage() const
{
    return sLastPage;
}

void TerrainFlatRegionDialog::setCurrentPage(int page)
{
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

int32_t Hill::openDialog(edit& controller)
{
    TerrainHillDialog dialog(controller, nullptr);
    return dialog.doModal();
}

int32_t FlatRegion::openDialog(edit& controller)
{
    TerrainFlatRegionDialog dialog(controller, nullptr);
    return dialog.doModal();
}

} // namespace TerrainSpace
