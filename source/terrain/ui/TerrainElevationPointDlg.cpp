// The elevation point dialog, and the opening of it from a point.
#include "terrain/ui/TerrainElevationPointDlg.h"

#include <algorithm>
#include <limits>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/LinePanels.h"
#include "dialogwidgets/ColorButton.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "foundation/VixUtil.h"
#include "model/layerSpec.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "terrain/ElevationPoint.h"

namespace TerrainSpace {

namespace {

constexpr int kPointCaption = 2786;
constexpr int kPointGeneralTitle = 2773;
constexpr int kPointAttributesTitle = 2788;
// The template id asked for with a non-zero page.
constexpr int kPointOtherTemplate = 1041;
constexpr double kPointLowest = std::numeric_limits<double>::lowest();
constexpr double kPointHighest = std::numeric_limits<double>::max();
// The layer whose colour "Use Default" shows.
constexpr int16_t kDefaultColorLayer = 22;
// The windows draw a point's old area again before it changes, and the point
// whole, brought up to date, after.
constexpr int32_t kPointRedrawOldArea = -1;
constexpr int32_t kPointRedrawWhole = 2;

// Runs one change of the point between the two redraw notices of the plan
// it is edited in (a point does not know its plan); the point is brought up
// to date after it and tells its terrain.
template <class Change>
void changePointInPlan(basePlan* plan, ElevationPoint& point, Change&& change)
{
    if (plan != nullptr) {
        plan->invalidateObject(&point, kPointRedrawOldArea, false);
    }
    change();
    if (plan != nullptr) {
        plan->invalidateObject(&point, kPointRedrawWhole, true);
    } else {
        point.update();
    }
    point.notifyTerrain();
}

ColorButton* colorButtonOf(const modalDialog& dialog)
{
    return dynamic_cast<ColorButton*>(dialog.getItemHandle(TerrainElevationPointDlg::kColorItem));
}

} // namespace

int TerrainElevationPointDlg::sLastPage = 0;

TerrainElevationPointDlg::TerrainElevationPointDlg(edit& controller)
    : modalDialog(&controller.getView(), nullptr, kTemplate, kDialogBox), mElevation(kLength, kPointLowest, kPointHighest),
      mX(kLength, kPointLowest, kPointHighest), mY(kLength, kPointLowest, kPointHighest),
      mText(kPlain, std::string(), std::string()), mMarkerRadius(kLength, kPointLowest, kPointHighest),
      mCharacterHeight(kLength, 0.0, kPointHighest), mUseDefault(kPlain, false, true),
      mPlan(controller.getView().getBasePlanPtr())
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* point = dynamic_cast<ElevationPoint*>(object)) {
            mPoints.push_back(point);
        }
    }
}

TerrainElevationPointDlg::~TerrainElevationPointDlg() = default;

std::string TerrainElevationPointDlg::getPageTitle(int title) const
{
    switch (title) {
    case 0:
        return loadResourceString(kPointCaption);
    case 1:
        return loadResourceString(kPointGeneralTitle);
    case 2:
        return loadResourceString(kPointAttributesTitle);
    default:
        return modalDialog::getPageTitle(title);
    }
}

int TerrainElevationPointDlg::getPageTemplateId(int page) const
{
    return page != 0 ? kPointOtherTemplate : kTemplate;
}

int TerrainElevationPointDlg::getStartPage() const
{
    return sLastPage;
}

void TerrainElevationPointDlg::setCurrentPage(int page)
{
    sLastPage = page;
    modalDialog::setCurrentPage(page);
}

int TerrainElevationPointDlg::doModal()
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = kTemplate;
        request.title = getPageTitle(0);
        request.objects.assign(mPoints.begin(), mPoints.end());
        return runDialog(request, 0);
    }
    return modalDialog::doModal();
}

void TerrainElevationPointDlg::buildPage(int, wxWindow* pageWindow)
{
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(60, 12));
    const auto addFields = [&](wxStaticBoxSizer* group, std::initializer_list<std::pair<int32_t, const char*>> fields) {
        wxWindow* box = group->GetStaticBox();
        auto* grid = new wxFlexGridSizer(2, 4, 6);
        for (const auto& [id, label] : fields) {
            grid->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxTextCtrl(box, id, wxEmptyString, wxDefaultPosition, field));
        }
        group->Add(grid, 0, wxALL, 4);
    };
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* location = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Location");
    addFields(location, {{kElevationItem, "Elevation"}, {kXItem, "X Coordinate"}, {kYItem, "Y Coordinate"}});
    column->Add(location, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* text = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Text");
    text->Add(new wxTextCtrl(text->GetStaticBox(), kTextItem, wxEmptyString, wxDefaultPosition,
                             pageWindow->ConvertDialogToPixels(wxSize(180, 12))),
              0, wxEXPAND | wxALL, 4);
    column->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* size = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Size");
    addFields(size, {{kMarkerRadiusItem, "Marker Radius:"}, {kCharacterHeightItem, "Character Height:"}});
    column->Add(size, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    auto* colour = new wxStaticBoxSizer(wxHORIZONTAL, pageWindow, "Color");
    colour->Add(new ColorButton(colour->GetStaticBox(), kColorItem, wxEmptyString, wxDefaultPosition, field), 0,
                wxALL, 4);
    auto* useDefault = new wxCheckBox(colour->GetStaticBox(), kUseDefaultItem, "Use Default", wxDefaultPosition,
                                      wxDefaultSize, wxCHK_3STATE);
    useDefault->Hide();
    colour->Add(useDefault, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    column->Add(colour, 0, wxEXPAND | wxALL, 8);

    addButtonRow(pageWindow, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    // Return in a field confirms the dialog.
    if (auto* ok = dynamic_cast<wxButton*>(pageWindow->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    pageWindow->SetSizer(column);
}

rgbColor TerrainElevationPointDlg::layerColorOf(const ElevationPoint& point, int16_t layer)
{
    const basePlan* plan = point.getJoinedPlan();
    if (plan == nullptr) {
        return point.getColor();
    }
    return plan->getLayerSpecConst(layer < 0 ? point.getEffectiveLayerId() : LayerID(layer))->getColor();
}

void TerrainElevationPointDlg::initDialog(long)
{
    mInitialising = true;
    for (const ElevationPoint* point : mPoints) {
        mElevation.mergeValue(point->getElevation());
        mX.mergeValue(point->getCentre().x);
        mY.mergeValue(point->getCentre().y);
        mText.mergeValue(point->getLine1());
        mMarkerRadius.mergeValue(point->getMarkerRadius());
    }
    ColorButton* colour = colorButtonOf(*this);
    for (const ElevationPoint* each : mPoints) {
        const ElevationPoint& point = *each;
        mCharacterHeight.mergeValue(point.getTextSize());
        const bool byLayer = point.isColorByLayer();
        mUseDefault.mergeValue(byLayer);
        if (colour != nullptr) {
            colour->mergeValue(byLayerColor(byLayer ? layerColorOf(point, -1) : point.getColor(), byLayer));
        }
    }
    mElevation.attach(this, kElevationItem);
    mX.attach(this, kXItem);
    mY.attach(this, kYItem);
    mText.attach(this, kTextItem);
    mMarkerRadius.attach(this, kMarkerRadiusItem);
    mCharacterHeight.attach(this, kCharacterHeightItem);
    mUseDefault.attach(this, kUseDefaultItem);
    mInitialising = false;
}

bool TerrainElevationPointDlg::validateDialog(int)
{
    return mElevation.check() && mX.check() && mY.check() && mMarkerRadius.check() && mCharacterHeight.check();
}

void TerrainElevationPointDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    modalDialog::onEditKillFocus(itemId, control);
    if (mInitialising || itemId != kCharacterHeightItem || !mCharacterHeight.isAttached() ||
        mCharacterHeight.isNoChange() || !mCharacterHeight.check()) {
        return;
    }
    if (mCharacterHeight.getValue() < kLeastCharacterHeight) {
        mCharacterHeight.setValue(kLeastCharacterHeight);
    }
}

void TerrainElevationPointDlg::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    ColorButton* colour = colorButtonOf(*this);
    if (mInitialising || colour == nullptr) {
        return;
    }
    if (itemId == kColorItem) {
        // The button chose an explicit colour (or kept the one shown).
        mUseDefault.setValue(false);
    } else if (itemId == kUseDefaultItem && !mPoints.empty()) {
        if (!mUseDefault.isNoChange() && mUseDefault.getValue()) {
            colour->display(byLayerColor(layerColorOf(*mPoints.front(), kDefaultColorLayer), true), false);
        } else if (!colour->isNoChange()) {
            colour->display(colour->getStoredValue(), false);
        } else {
            colour->showNoChange();
        }
    }
}

void TerrainElevationPointDlg::applyPage(int)
{
    if (!mElevation.isAttached()) {
        return;
    }
    const bool elevation = !mElevation.isNoChange();
    const bool x = !mX.isNoChange();
    const bool y = !mY.isNoChange();
    const bool text = !mText.isNoChange();
    const bool radius = !mMarkerRadius.isNoChange();
    const bool height = !mCharacterHeight.isNoChange();
    ColorButton* colour = colorButtonOf(*this);
    const bool useDefault = !mUseDefault.isNoChange() && mUseDefault.getValue();
    for (ElevationPoint* point : mPoints) {
        changePointInPlan(mPlan, *point, [&] {
            if (elevation) {
                point->setElevation(mElevation.getValue());
            }
            Location2 anchor = point->getCentre();
            if (x) {
                anchor.x = mX.getValue();
            }
            if (y) {
                anchor.y = mY.getValue();
            }
            point->setCentre(anchor);
            if (text) {
                point->setLine1(mText.getValue());
            }
            if (radius) {
                point->setFittedRadius(toFloat(std::max(mMarkerRadius.getValue(), 0.0)));
            }
        });
    }
    for (ElevationPoint* point : mPoints) {
        changePointInPlan(mPlan, *point, [&] {
            if (height) {
                point->setTextSize(toFloat(mCharacterHeight.getValue()));
            }
            if (colour != nullptr && useDefault) {
                point->setByLayerColor(byLayerColor(colour->getStoredValue().colour, true));
            } else if (colour != nullptr && !colour->isNoChange()) {
                point->setByLayerColor(byLayerColor(colour->getStoredValue().colour, false));
            }
        });
    }
}

int32_t ElevationPoint::openDialog(edit& controller)
{
    TerrainElevationPointDlg dialog(controller);
    return dialog.doModal();
}

} // namespace TerrainSpace
