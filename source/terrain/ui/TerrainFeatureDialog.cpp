// The terrain feature dialog and its "General" page, and the opening of it
// from a feature.
#include "terrain/ui/TerrainFeatureDialog.h"

#include <limits>
#include <string>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/RegionObjectPanel.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "shell/StringTable.h"
#include "terrain/TerrainFeature.h"
#include "model/DistributedObject.h"
#include "terrain/TerrainGardenFeature.h"

namespace TerrainSpace {

namespace {

constexpr int kFeatureCaption = 2784;
constexpr int kGardenBedCaption = 2906;
constexpr int kFeatureGeneralTitle = 2773;
constexpr int kFeaturePageTemplate = 1524;
// The shared pages: line style and fill, and for features that are not all
// holes the materials too.
constexpr int32_t kFeatureHolePanels = 6;
constexpr int32_t kFeatureDialogPanels = 14;

constexpr double kFeatureLowest = std::numeric_limits<double>::lowest();
constexpr double kFeatureHighest = std::numeric_limits<double>::max();

bool areAllHoles(const std::vector<TerrainFeature*>& features)
{
    if (features.empty()) {
        return false;
    }
    for (const TerrainFeature* feature : features) {
        if (!feature->isTerrainHole()) {
            return false;
        }
    }
    return true;
}

bool isPlantedGardenBed(const TerrainFeature* feature)
{
    const auto* bed = dynamic_cast<const TerrainGardenFeature*>(feature);
    return bed != nullptr && bed->asRegionDistribution() != nullptr;
}

} // namespace

// Height and thickness of the features, the hole box (kept hidden) and
// clipping; each field shows "No Change" where the features differ.
class TerrainFeaturePanel : public dialogPanel {
public:
    TerrainFeaturePanel(modalDialog* owner, const std::vector<TerrainFeature*>& features, std::string title)
        : dialogPanel(owner), mFeatures(features), mPanelTitle(std::move(title))
    {
    }

    int getTemplateId() const override { return kFeaturePageTemplate; }
    const std::string& getTitle() const override { return mPanelTitle; }

    void buildPage(wxWindow* page) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* sizes = new wxStaticBoxSizer(wxVERTICAL, page, "Height and Thickness");
        wxWindow* box = sizes->GetStaticBox();
        auto* grid = new wxFlexGridSizer(2, 4, 6);
        grid->Add(new wxStaticText(box, wxID_ANY, "Height:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(box, TerrainFeatureDialog::kHeightItem, wxEmptyString, wxDefaultPosition,
                                 page->ConvertDialogToPixels(wxSize(60, 12))));
        grid->Add(new wxStaticText(box, wxID_ANY, "Thickness:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(box, TerrainFeatureDialog::kThicknessItem, wxEmptyString, wxDefaultPosition,
                                 page->ConvertDialogToPixels(wxSize(60, 12))));
        sizes->Add(grid, 0, wxALL, 4);
        sizes->Add(new wxCheckBox(box, TerrainFeatureDialog::kHoleItem, "Make Hole", wxDefaultPosition,
                                  wxDefaultSize, wxCHK_3STATE),
                   0, wxALL, 4);
        column->Add(sizes, 0, wxEXPAND | wxALL, 8);
        auto* clipping = new wxStaticBoxSizer(wxVERTICAL, page, "Clipping");
        clipping->Add(new wxCheckBox(clipping->GetStaticBox(), TerrainFeatureDialog::kClipItem,
                                     "Clip Overlapping Terrain Features", wxDefaultPosition, wxDefaultSize,
                                     wxCHK_3STATE),
                      0, wxALL, 4);
        column->Add(clipping, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        modalDialog* owner = getOwner();
        if (owner == nullptr) {
            return page;
        }
        mHeight.attach(owner, TerrainFeatureDialog::kHeightItem);
        mThickness.attach(owner, TerrainFeatureDialog::kThicknessItem);
        mHole.attach(owner, TerrainFeatureDialog::kHoleItem);
        mClip.attach(owner, TerrainFeatureDialog::kClipItem);
        for (const TerrainFeature* feature : mFeatures) {
            mHeight.mergeValue(feature->getHeightValue());
            mThickness.mergeValue(feature->getThickness());
            mHole.mergeValue(feature->isTerrainHole());
            mClip.mergeValue(feature->clipsOverlapping());
        }
        applyEnabling();
        return page;
    }

    void itemClicked(int32_t itemId, wxWindow*) override
    {
        if (itemId == TerrainFeatureDialog::kHoleItem) {
            applyEnabling();
        }
    }

    bool validate() override
    {
        return !mHeight.isAttached() || (mHeight.check() && mThickness.check());
    }

    void apply() override
    {
        if (!mHeight.isAttached()) {
            return;
        }
        const bool height = !mHeight.isNoChange();
        const bool thickness = !mThickness.isNoChange();
        const bool hole = !mHole.isNoChange();
        const bool clip = !mClip.isNoChange();
        for (TerrainFeature* feature : mFeatures) {
            if (height) {
                feature->setElevation(mHeight.getValue());
            }
            if (thickness) {
                feature->setThickness(mThickness.getValue());
            }
            uint8_t flags = feature->getFeatureFlags();
            if (hole) {
                flags = mHole.getValue() ? uint8_t(flags | TerrainFeature::kHole) : uint8_t(flags & ~TerrainFeature::kHole);
            }
            if (clip) {
                flags = mClip.getValue() ? uint8_t(flags | TerrainFeature::kClipOverlapping)
                                         : uint8_t(flags & ~TerrainFeature::kClipOverlapping);
            }
            feature->setFeatureFlags(flags);
            feature->notifyTerrain();
        }
    }

    // The fields show their stored values again as the dialog closes.
    void redisplayStored()
    {
        if (mHeight.isAttached()) {
            mHeight.redisplay();
            mThickness.redisplay();
        }
    }

private:
    // Height and thickness follow the hole box and block membership: a
    // block's member keeps the block's shape; a hole has no slab.
    void applyEnabling()
    {
        const bool hole = !mHole.isNoChange() && mHole.getValue();
        const bool free = mFeatures.empty() || !mFeatures.front()->isInBlock();
        setItemEnabled(TerrainFeatureDialog::kHoleItem, free);
        setItemEnabled(TerrainFeatureDialog::kHeightItem, free && !hole);
        setItemEnabled(TerrainFeatureDialog::kThicknessItem, free && !hole);
        setItemEnabled(TerrainFeatureDialog::kClipItem, !hole);
        setItemVisible(TerrainFeatureDialog::kHoleItem, false);
    }

    const std::vector<TerrainFeature*>& mFeatures;
    std::string mPanelTitle;
    PropertyControl<double> mHeight{kLength, kFeatureLowest, kFeatureHighest};
    PropertyControl<double> mThickness{kLength, 0.0, kFeatureHighest};
    PropertyControl<bool> mHole{kPlain, false, true};
    PropertyControl<bool> mClip{kPlain, false, true};
};

int TerrainFeatureDialog::sLastPage = 0;

TerrainFeatureDialog::TerrainFeatureDialog(edit& controller, coreWindow* owner)
    : PolyLineDialog(controller, owner, areAllHoles(editedObjectsOfClass<TerrainFeature>(controller)) ? kFeatureHolePanels : kFeatureDialogPanels),
      mFeatures(editedObjectsOfClass<TerrainFeature>(controller))
{
    mAllHoles = areAllHoles(mFeatures);
    bool allBeds = !mFeatures.empty();
    for (const TerrainFeature* feature : mFeatures) {
        allBeds = allBeds && isPlantedGardenBed(feature);
    }
    setTitle(loadResourceString(allBeds ? kGardenBedCaption : kFeatureCaption));
    if (!mFeatures.empty()) {
        mSavedMaterial = mFeatures.front()->getMaterialNumber();
    }
    // The garden beds among the features: the plants that fill them, on
    // the page after the General one (each page added goes in front).
    std::vector<RegionDistributedObject*> plantings;
    for (TerrainFeature* feature : mFeatures) {
        if (auto* bed = dynamic_cast<TerrainGardenFeature*>(feature)) {
            if (RegionDistributedObject* planting = bed->asRegionDistribution()) {
                plantings.push_back(planting);
            }
        }
    }
    if (!plantings.empty()) {
        mPlantPanel = std::make_shared<RegionObjectPanel>(this, std::move(plantings), true);
        addPanel(mPlantPanel);
    }
    if (!mAllHoles) {
        mPanel = std::make_shared<TerrainFeaturePanel>(this, mFeatures, loadResourceString(kFeatureGeneralTitle));
        addPanel(mPanel);
    }
}

TerrainFeatureDialog::~TerrainFeatureDialog() = default;

TerrainFeature* TerrainFeatureDialog::getFirstFeature() const
{
    if (mFeatures.empty()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!features.empty()");
        return nullptr;
    }
    return mFeatures.front();
}

int TerrainFeatureDialog::getStartPage() const
{
    return sLastPage;
}

void TerrainFeatureDialog::setCurrentPage(int page)
{
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

int TerrainFeatureDialog::doModal()
{
    const int result = PolyLineDialog::doModal();
    if (result <= 0 && !mFeatures.empty()) {
        // The materials page changes the feature while the dialog is open.
        mFeatures.front()->setMaterialNumber(mSavedMaterial);
    }
    return result;
}

void TerrainFeatureDialog::onClosing()
{
    if (mPanel != nullptr) {
        mPanel->redisplayStored();
    }
    PolyLineDialog::onClosing();
}

int32_t TerrainFeature::openDialog(edit& controller)
{
    // Without the toolkit (the program going down) there is no dialog.
    if (wxTheApp == nullptr) {
        return 0;
    }
    TerrainFeatureDialog dialog(controller, nullptr);
    return dialog.doModal();
}

} // namespace TerrainSpace
