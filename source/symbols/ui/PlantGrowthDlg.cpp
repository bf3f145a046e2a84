#include "symbols/ui/PlantGrowthDlg.h"

#include <cmath>
#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/sliderEditControl.h"
#include "document/Document.h"
#include "cabinets/cabinet.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/plantImage.h"

namespace {

constexpr const char* kPlantGrowthDlgSource = "plantGrowthDlg";
constexpr int kYearsText = 8742;
constexpr int kMonthsText = 8743;
constexpr int kNoDocument = 314005329;
constexpr int kPlantGrowthDlgRequiredObjectMissing = 272000004;
constexpr int32_t kTickMonths = 12;
constexpr int32_t kPlantGrowthDlgRedrawWhole = 2;

} // namespace

PlantGrowthDlg::PlantGrowthDlg(int32_t months, coreWindow* owner)
    : modalDialog(nullptr, owner, kTemplate, kDialogBox), mMonths(months)
{
}

PlantGrowthDlg::~PlantGrowthDlg() = default;

std::string PlantGrowthDlg::getPageTitle(int) const
{
    return "Grow Plants";
}

std::string PlantGrowthDlg::describeAge(int32_t months)
{
    return std::to_string(months / 12) + " " + loadResourceString(kYearsText) + "  " + std::to_string(months % 12) +
           " " + loadResourceString(kMonthsText);
}

void PlantGrowthDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxSlider(window, kAgeSlider, 0, 0, kMostMonths, wxDefaultPosition, window->FromDIP(wxSize(200, -1)),
                          wxSL_HORIZONTAL | wxSL_AUTOTICKS),
             1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxTextCtrl(window, kAgeEdit, wxEmptyString, wxDefaultPosition, window->FromDIP(wxSize(48, -1))), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxStaticText(window, wxID_STATIC, "Months"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    column->Add(row, 0, wxEXPAND | wxALL, 4);
    column->Add(new wxStaticText(window, kAgeText, wxEmptyString), 0, wxEXPAND | wxALL, 8);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    // Return in the months field means OK.
    if (auto* ok = dynamic_cast<wxButton*>(window->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    window->SetSizer(column);
}

void PlantGrowthDlg::initDialog(long)
{
    showAge();
    mSlider = std::make_unique<sliderEditControl>(this, 0, kAgeSlider, kAgeEdit, 0, kMostMonths, kTickMonths, 0,
                                                  [this](sliderEditControl& slider) {
                                                      mMonths = slider.getValue();
                                                      showAge();
                                                  });
    mSlider->setValue(mMonths);
    // The months are typed where they show.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(getItemHandle(kAgeEdit))) {
        edit->SetFocus();
        edit->SelectAll();
    }
}

void PlantGrowthDlg::showAge()
{
    setItemString(kAgeText, describeAge(mMonths));
}

bool runPlantGrowthDialog(int32_t& months, coreWindow* owner)
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = PlantGrowthDlg::kTemplate;
        request.title = "Grow Plants";
        request.buttons = {"OK", "Cancel", "Help"};
        return runDialog(request, IDCANCEL) == IDOK;
    }
    PlantGrowthDlg dialog(months, owner);
    if (dialog.doModal() <= 0) {
        return false;
    }
    months = dialog.getMonths();
    return true;
}

void growAllPlants(Document* document, coreWindow* owner)
{
    if (document == nullptr) {
        reportInternalError(kPlantGrowthDlgSource, 74, kNoDocument);
        return;
    }
    int32_t months = document->getPlantAge();
    if (!runPlantGrowthDialog(months, owner)) {
        return;
    }
    document->setPlantAge(months);
    // Every floor: placed plant symbols size themselves, plant images are
    // sized here.
    document->forEachFloor([months, document](plan& floor) {
        SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
        for (int32_t i = 0; i < cabinets.size(); ++i) {
            if (cabinet* object = cabinets.getAt(i)) {
                object->growPlant();
            }
        }
        const std::vector<BillBoard*> billboards = floor.getBillboards();
        for (BillBoard* billboard : billboards) {
            basePlan* holder = billboard != nullptr ? billboard->getBasePlanPtr() : nullptr;
            auto* plant = dynamic_cast<plantImage*>(billboard);
            if (holder == nullptr || holder->getDocument() == nullptr || plant == nullptr) {
                continue;
            }
            const double height = plant->heightAtAge(static_cast<float>(months));
            if (height <= 0.0) {
                continue;
            }
            document->invalidateObject(holder, plant, -1, true);
            const int32_t divisions = holder->getUnitDivisions();
            plant->setHeight(divisions * static_cast<int32_t>(height));
            plant->setWidth(static_cast<int32_t>(height * plant->getWidthToHeightRatio() * divisions));
            // Its plan symbol is drawn anew at the new size.
            plant->update();
        }
    });
    TovelView* primary = document->getPrimaryView();
    if (primary == nullptr) {
        throw VixException(kPlantGrowthDlgSource, 85, kPlantGrowthDlgRequiredObjectMissing, "doc->getPrimaryView()");
    }
    primary->invalidateObject(nullptr, kPlantGrowthDlgRedrawWhole);
}
