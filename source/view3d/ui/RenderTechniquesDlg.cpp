#include "view3d/ui/RenderTechniquesDlg.h"

#include <cmath>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/frameWindow.h"
#include "dialogs/DialogUtilities.h"
#include "document/Document.h"
#include "dialogs/FileChooser.h"
#include "dialogs/sliderEditControl.h"
#include "error/VixException.h"
#include "foundation/rgbColor.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kStandardChoiceText = 10480;   // "Standard"
constexpr int kGlassHouseChoiceText = 10460; // "Glass House"
constexpr int16_t kGlassHousePageTemplate = 1603;

// The rendered window of the view and its scene's camera; null when either
// is missing.
Render3DWindow* renderWindowOf(TovelView* view)
{
    return view != nullptr ? dynamic_cast<Render3DWindow*>(view->getMdiWindow()) : nullptr;
}

camera* sceneCameraOf(TovelView* view)
{
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    return scene != nullptr ? scene->getCamera() : nullptr;
}

// The dialogs go over the main frame.
coreWindow* ownerOf(TovelView*)
{
    return gFrameWindow;
}

} // namespace

void addTechniqueChoices(modalDialog& dialog, int32_t itemId)
{
    const int32_t standard = dialog.addItemString(itemId, loadResourceString(kStandardChoiceText));
    dialog.setItemData(itemId, standard, camera::kStandardTechnique);
    const int32_t glassHouse = dialog.addItemString(itemId, loadResourceString(kGlassHouseChoiceText));
    dialog.setItemData(itemId, glassHouse, camera::kGlassHouseTechnique);
}

void showCameraTechniqueInViews(const camera& shown)
{
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        if (sceneCameraOf(view) != &shown) {
            continue;
        }
        if (Render3DWindow* window = renderWindowOf(view); window != nullptr) {
            window->setRenderingTechnique(shown.getTechnique());
        }
    }
}

// --- The glass house page -------------------------------------------------------------------

GlassHousePanel::GlassHousePanel(RenderTechniquesDlg& owner, int index)
    : RenderTechniquePanel(owner, index, loadResourceString(kGlassHouseChoiceText))
{
    // What Cancel puts back: the opacity as the renderer reads it (single
    // precision) and a whole line thickness.
    const camera::GlassHouseParams& current = owner.getCamera().getTechniqueBlocks().glassHouse;
    mSaved = current;
    mSaved.opacity = static_cast<float>(current.opacity);
    mSaved.second = std::trunc(current.second);
}

GlassHousePanel::~GlassHousePanel() = default;

void GlassHousePanel::build(wxWindow* window)
{
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    grid->Add(new wxStaticText(window, wxID_ANY, "Color"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxButton(window, kColorItem, wxEmptyString, wxDefaultPosition, wxSize(60, 24)));
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(window, wxID_ANY, "Transparency"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxSlider(window, kTransparencyTrackbar, 0, 0, 100, wxDefaultPosition, wxSize(160, -1)));
    grid->Add(new wxTextCtrl(window, kTransparencyEdit, wxEmptyString, wxDefaultPosition, wxSize(50, -1)));
    grid->Add(new wxStaticText(window, wxID_ANY, "Line Thickness"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxSlider(window, kLineThicknessTrackbar, 1, 1, 10, wxDefaultPosition, wxSize(160, -1)));
    grid->Add(new wxTextCtrl(window, kLineThicknessEdit, wxEmptyString, wxDefaultPosition, wxSize(50, -1)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 10);
    column->Add(new wxButton(window, kResetItem, "Reset to Defaults"), 0, wxLEFT | wxRIGHT, 10);
    window->SetSizer(column);
}

void GlassHousePanel::initialise()
{
    const auto changed = [this](sliderEditControl&) { onSliderChanged(); };
    mTransparency = std::make_unique<sliderEditControl>(&mOwner, -1, kTransparencyTrackbar, kTransparencyEdit, 0,
                                                        100, 10, 0, changed);
    // The transparency reads as a percentage of its trackbar.
    mTransparency->setPercent(true);
    mLineThickness = std::make_unique<sliderEditControl>(&mOwner, -1, kLineThicknessTrackbar, kLineThicknessEdit, 1,
                                                         10, 1, 0, changed);
    showSettings();
    RenderTechniquePanel::initialise();
}

void GlassHousePanel::showSettings()
{
    const camera::GlassHouseParams& current = mOwner.getCamera().getTechniqueBlocks().glassHouse;
    mShowing = true;
    mTransparency->setValue(static_cast<int32_t>((1.0 - current.opacity) * 100.0));
    mLineThickness->setValue(static_cast<int32_t>(current.second));
    mShowing = false;
    showColor();
}

void GlassHousePanel::showColor()
{
    const camera::TechniqueColor& colour = mOwner.getCamera().getTechniqueBlocks().glassHouse.color;
    if (wxWindow* swatch = mOwner.getItemHandle(kColorItem); swatch != nullptr) {
        swatch->SetBackgroundColour(wxColour(static_cast<unsigned char>(std::lround(colour.red * 255.0f)),
                                             static_cast<unsigned char>(std::lround(colour.green * 255.0f)),
                                             static_cast<unsigned char>(std::lround(colour.blue * 255.0f))));
        swatch->Refresh();
    }
}

void GlassHousePanel::onSliderChanged()
{
    if (mShowing) {
        return;
    }
    camera::GlassHouseParams& settings = mOwner.getCamera().getTechniqueBlocks().glassHouse;
    settings.opacity = 1.0 - mTransparency->getValue() / 100.0;
    settings.second = mLineThickness->getValue();
    mOwner.getRenderWindow().onOptionsChanged();
}

bool GlassHousePanel::onClicked(int32_t itemId)
{
    camera::GlassHouseParams& settings = mOwner.getCamera().getTechniqueBlocks().glassHouse;
    if (itemId == kColorItem) {
        const auto byte = [](float part) { return static_cast<uint8_t>(std::lround(part * 255.0f)); };
        rgbColor chosen(byte(settings.color.red), byte(settings.color.green), byte(settings.color.blue));
        if (chooseColor(&mOwner, chosen, nullptr, false)) {
            settings.color = {chosen.red / 255.0f, chosen.green / 255.0f, chosen.blue / 255.0f};
            showColor();
            mOwner.getRenderWindow().onOptionsChanged();
        }
        return true;
    }
    if (itemId == kResetItem) {
        Document* document = mOwner.getDocPtr();
        if (document == nullptr || document->getGenInfo() == nullptr) {
            VIX_THROW(kVixNullPointer, "gpi");
        }
        // The plan's default camera's glass house, else a new camera's.
        const camera* defaults = mOwner.getCamera().getPlanDefaultCamera();
        const camera::GlassHouseParams from =
            defaults != nullptr ? defaults->getTechniqueBlocks().glassHouse : camera::GlassHouseParams{};
        settings.opacity = from.opacity;
        settings.second = from.second;
        settings.color = from.color;
        showSettings();
        mOwner.getRenderWindow().onOptionsChanged();
        return true;
    }
    return false;
}

void GlassHousePanel::restoreSettings()
{
    camera::GlassHouseParams& settings = mOwner.getCamera().getTechniqueBlocks().glassHouse;
    settings.opacity = mSaved.opacity;
    settings.second = mSaved.second;
    settings.color = mSaved.color;
}

int32_t GlassHousePanel::getTransparency() const
{
    return mTransparency != nullptr ? mTransparency->getValue() : 0;
}

int32_t GlassHousePanel::getLineThickness() const
{
    return mLineThickness != nullptr ? mLineThickness->getValue() : 0;
}

// --- The container --------------------------------------------------------------------------

RenderTechniquesDlg::RenderTechniquesDlg(TovelView* view, coreWindow* owner, camera& shown, Render3DWindow& window)
    : modalDialog(view, owner, kTemplate, kDialogBox), mCamera(shown), mWindow(window),
      mSavedTechnique(shown.getTechnique())
{
    mPages.push_back(std::make_unique<GlassHousePanel>(*this, 0));
    for (size_t i = 0; i < mPages.size(); ++i) {
        if (mPages[i]->getTechniqueId() == camera::kGlassHouseTechnique) {
            mCurrentPage = i;
            break;
        }
    }
}

RenderTechniquesDlg::~RenderTechniquesDlg() = default;

std::string RenderTechniquesDlg::getPageTitle(int page) const
{
    return page == 0 ? "Glass House Options" : " ";
}

RenderTechniquePanel* RenderTechniquesDlg::getCurrentPanel() const
{
    return mCurrentPage < mPages.size() ? mPages[mCurrentPage].get() : nullptr;
}

void RenderTechniquesDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* page = new wxPanel(window, kGlassHousePageTemplate);
    getCurrentPanel()->build(page);
    column->Add(page, 0, wxALL, 4);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void RenderTechniquesDlg::initDialog(long)
{
    getCurrentPanel()->initialise();
}

void RenderTechniquesDlg::onClicked(int32_t itemId, wxWindow* control)
{
    if (RenderTechniquePanel* panel = getCurrentPanel(); panel == nullptr || !panel->onClicked(itemId)) {
        modalDialog::onClicked(itemId, control);
    }
}

void RenderTechniquesDlg::applyPage(int)
{
    // The camera keeps what the pages set while the dialog was up.
    mWindow.refreshWindow();
}

void RenderTechniquesDlg::cancelDialog(int)
{
    for (const std::unique_ptr<RenderTechniquePanel>& panel : mPages) {
        panel->restoreSettings();
    }
    mWindow.setRenderingTechnique(mSavedTechnique);
    mWindow.onOptionsChanged();
}

bool showRenderTechniquesDialog(TovelView* view)
{
    Render3DWindow* window = renderWindowOf(view);
    camera* shown = sceneCameraOf(view);
    if (window == nullptr || shown == nullptr) {
        return false;
    }
    RenderTechniquesDlg dialog(view, ownerOf(view), *shown, *window);
    return dialog.doModal() > 0;
}

// --- The cross-section slider ---------------------------------------------------------------

XSecSliderDlg::XSecSliderDlg(TovelView* view, coreWindow* owner, Render3DWindow& window)
    : modalDialog(view, owner, kTemplate, kDialogBox), mWindow(window)
{
}

std::string XSecSliderDlg::getPageTitle(int page) const
{
    return page == 0 ? "Cross Section Slider" : " ";
}

void XSecSliderDlg::buildPage(int, wxWindow* window)
{
    static const char* const kSides[] = {"Back", "Front", "Right", "Left", "Top", "Bottom", "None"};
    auto* sides = new wxBoxSizer(wxHORIZONTAL);
    for (int32_t side = 0; side <= kNoneItem - kFirstSideItem; ++side) {
        sides->Add(new wxRadioButton(window, kFirstSideItem + side, kSides[side], wxDefaultPosition, wxDefaultSize,
                                     side == 0 ? wxRB_GROUP : 0),
                   0, wxRIGHT, 6);
    }
    auto* position = new wxBoxSizer(wxHORIZONTAL);
    position->Add(new wxStaticText(window, kPositionLabel, "Position:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* slider = new wxSlider(window, kPositionItem, 0, 0, 100, wxDefaultPosition, wxSize(240, -1));
    slider->SetPageSize(1);
    slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { onPositionMoved(); });
    position->Add(slider, 1);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(sides, 0, wxALL, 10);
    column->Add(position, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    addButtonRow(window, column, {{IDOK, "OK"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void XSecSliderDlg::initDialog(long)
{
    const int32_t side = mWindow.getCrossSectionAxis();
    checkRadioButton(kFirstSideItem, kNoneItem, kFirstSideItem + side);
    if (auto* slider = dynamic_cast<wxSlider*>(getItemHandle(kPositionItem)); slider != nullptr) {
        slider->SetValue(static_cast<int>(mWindow.getCrossSectionPosition() * 100.0));
    }
    enablePosition(kFirstSideItem + side != kNoneItem);
}

void XSecSliderDlg::enablePosition(bool enabled)
{
    setItemEnabled(kPositionItem, enabled);
    setItemEnabled(kPositionLabel, enabled);
}

void XSecSliderDlg::onClicked(int32_t itemId, wxWindow* control)
{
    if (itemId >= kFirstSideItem && itemId <= kNoneItem) {
        checkRadioButton(kFirstSideItem, kNoneItem, itemId);
        mWindow.setCrossSectionAxis(itemId - kFirstSideItem);
        enablePosition(itemId != kNoneItem);
        return;
    }
    modalDialog::onClicked(itemId, control);
}

void XSecSliderDlg::onPositionMoved()
{
    if (const auto* slider = dynamic_cast<wxSlider*>(getItemHandle(kPositionItem)); slider != nullptr) {
        mWindow.setCrossSectionPosition(slider->GetValue() / 100.0);
    }
}

bool showCrossSectionSlider(TovelView* view)
{
    Render3DWindow* window = renderWindowOf(view);
    if (window == nullptr) {
        return false;
    }
    XSecSliderDlg dialog(view, ownerOf(view), *window);
    return dialog.doModal() > 0;
}
