// The road dialog and its "General" page, and the opening of it from a road.
#include "terrain/ui/RoadDialog.h"

#include <limits>
#include <string>

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "shell/StringTable.h"
#include "terrain/Road.h"

namespace TerrainSpace {

namespace {

constexpr int kRoadPageTemplate = 1534;
constexpr int kRoadGeneralTitle = 2773;
// The shared pages: line style, fill and materials.
constexpr int32_t kRoadDialogPanels = 14;

// Captions by what is edited.
constexpr int kRoadDefaultsCaption = 3804;
constexpr int kDrivewayDefaultsCaption = 3805;
constexpr int kSidewalkDefaultsCaption = 3806;
constexpr int kMedianCaption = 6362;
constexpr int kRoadCaption = 6382;
constexpr int kPathCaption = 6388;
constexpr int kDrivewayCaption = 6396;

// The windows are told of a road whose outline is about to change and has
// changed.
constexpr int32_t kInvalidateShape = 2;

constexpr double kRoadLowest = std::numeric_limits<double>::lowest();
constexpr double kRoadHighest = std::numeric_limits<double>::max();

// What the edited roads are, taken together.
struct RoadSummary {
    bool hasPath = false;
    bool hasDriveway = false;
    bool hasRoad = false;
    bool hasSizedRoad = false;
    bool isDefaults = false;
    bool hasOuterRoad = false;
    bool hasMedian = false;
};

RoadSummary summarise(const std::vector<Road*>& roads)
{
    RoadSummary summary;
    for (const Road* road : roads) {
        summary.hasPath = summary.hasPath || road->isPath();
        summary.hasDriveway = summary.hasDriveway || road->isDriveway();
        summary.hasRoad = summary.hasRoad || (!road->isPath() && !road->isDriveway());
        summary.hasSizedRoad = summary.hasSizedRoad || !road->isAreaRoad();
        summary.isDefaults = summary.isDefaults || road->hasRoadFlag(Road::kDefaultsTemplate);
        summary.hasOuterRoad = summary.hasOuterRoad || road->isNotContained();
        summary.hasMedian = summary.hasMedian || road->isMedian();
    }
    return summary;
}

int captionOf(const RoadSummary& s)
{
    if (s.hasRoad && !s.hasMedian) {
        return s.isDefaults ? kRoadDefaultsCaption : kRoadCaption;
    }
    if (!s.hasDriveway || s.hasPath) {
        if (s.hasMedian) {
            return kMedianCaption;
        }
        return s.isDefaults ? kSidewalkDefaultsCaption : kPathCaption;
    }
    return s.isDefaults ? kDrivewayDefaultsCaption : kDrivewayCaption;
}

} // namespace

// Width and height of the roads; the rounding of their corners where they
// meet other roads is kept over all of them, although the page has no fields
// for it.
class RoadPanel : public dialogPanel {
public:
    RoadPanel(modalDialog* owner, const std::vector<Road*>& roads, bool sized, std::string title)
        : dialogPanel(owner), mRoads(roads), mSized(sized), mPanelTitle(std::move(title))
    {
    }

    int getTemplateId() const override { return kRoadPageTemplate; }
    const std::string& getTitle() const override { return mPanelTitle; }

    void buildPage(wxWindow* page) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* size = new wxStaticBoxSizer(wxVERTICAL, page, "Size");
        auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
        grid->Add(new wxStaticText(page, wxID_ANY, "Width:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, RoadDialog::kWidthItem, wxEmptyString, wxDefaultPosition,
                                 page->ConvertDialogToPixels(wxSize(60, 12))));
        grid->Add(new wxStaticText(page, wxID_ANY, "Height:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, RoadDialog::kHeightItem, wxEmptyString, wxDefaultPosition,
                                 page->ConvertDialogToPixels(wxSize(60, 12))));
        size->Add(grid, 0, wxALL, 6);
        column->Add(size, 0, wxEXPAND | wxALL, 8);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        modalDialog* owner = getOwner();
        if (owner == nullptr) {
            return page;
        }
        mHeight.attach(owner, RoadDialog::kHeightItem);
        mWidth.attach(owner, RoadDialog::kWidthItem);
        for (const Road* road : mRoads) {
            mHeight.mergeValue(road->getElevation());
            mWidth.mergeValue(road->getWidth());
            mRoundStart.mergeValue(road->getRoundCorners(0));
            mRoundEnd.mergeValue(road->getRoundCorners(1));
            mStartRadius.mergeValue(road->getCornerRadius(0));
            mEndRadius.mergeValue(road->getCornerRadius(1));
        }
        // Area roads are edited by their outlines: a width means nothing to
        // them.
        setItemEnabled(RoadDialog::kWidthItem, mSized);
        return page;
    }

    bool validate() override { return !mHeight.isAttached() || (mHeight.check() && mWidth.check()); }

    void apply() override
    {
        if (!mHeight.isAttached()) {
            return;
        }
        for (Road* road : mRoads) {
            applyTo(*road);
        }
        getOwner()->markDocumentChanged();
    }

    void redisplayValues() override
    {
        if (mHeight.isAttached()) {
            mHeight.redisplay();
            mWidth.redisplay();
        }
    }

private:
    void applyTo(Road& road)
    {
        if (!mHeight.isNoChange()) {
            road.setElevation(mHeight.getValue());
        }
        bool changed = false;
        if (!mWidth.isNoChange()) {
            road.setWidth(mWidth.getValue());
            changed = true;
        }
        if (!mRoundStart.isNoChange()) {
            road.setRoundCorners(0, mRoundStart.getValue());
            changed = true;
        }
        if (!mRoundEnd.isNoChange()) {
            road.setRoundCorners(1, mRoundEnd.getValue());
            changed = true;
        }
        if (!mStartRadius.isNoChange()) {
            road.setCornerRadius(0, mStartRadius.getValue());
            changed = true;
        }
        if (!mEndRadius.isNoChange()) {
            road.setCornerRadius(1, mEndRadius.getValue());
            changed = true;
        }
        if (changed && !road.isAreaRoad()) {
            basePlan* plan = road.getBasePlanPtr();
            if (plan != nullptr) {
                plan->invalidateObject(&road, kInvalidateShape, false);
            }
            road.rebuildEdges();
            if (plan != nullptr) {
                plan->invalidateObject(&road, kInvalidateShape, false);
            }
        }
        road.notifyTerrain();
    }

    const std::vector<Road*>& mRoads;
    bool mSized;
    std::string mPanelTitle;
    PropertyControl<double> mHeight{kLength, kRoadLowest, kRoadHighest};
    PropertyControl<double> mWidth{kLength, kRoadLowest, kRoadHighest};
    PropertyControl<bool> mRoundStart{kPlain, false, true};
    PropertyControl<bool> mRoundEnd{kPlain, false, true};
    PropertyControl<double> mStartRadius{kLength, kRoadLowest, kRoadHighest};
    PropertyControl<double> mEndRadius{kLength, kRoadLowest, kRoadHighest};
};

int RoadDialog::sLastPage = 0;

RoadDialog::RoadDialog(edit& controller, coreWindow* owner)
    : PolyLineDialog(controller, owner, kRoadDialogPanels), mRoads(editedObjectsOfClass<Road>(controller))
{
    const RoadSummary summary = summarise(mRoads);
    mHasOuterRoad = summary.hasOuterRoad;
    mHasSizedRoad = summary.hasSizedRoad;
    setTitle(loadResourceString(captionOf(summary)));
    if (mHasOuterRoad) {
        mPanel = std::make_shared<RoadPanel>(this, mRoads, mHasSizedRoad, loadResourceString(kRoadGeneralTitle));
        addPanel(mPanel);
    }
}

RoadDialog::~RoadDialog() = default;

int RoadDialog::getStartPage() const
{
    return sLastPage;
}

void RoadDialog::setCurrentPage(int page)
{
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

int32_t Road::openDialog(edit& controller)
{
    // Without the toolkit (the program going down) there is no dialog.
    if (wxTheApp == nullptr) {
        return 0;
    }
    RoadDialog dialog(controller, nullptr);
    return dialog.doModal();
}

} // namespace TerrainSpace
