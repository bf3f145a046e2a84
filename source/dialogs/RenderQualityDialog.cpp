/*
 * Lets the user pick one of three render quality levels with a trackbar and switch the crosshair
 * synchronization. initDialog loads both from the stored preferences, updateDescription keeps the
 * text in step with the trackbar, and applyPage stores the result. The trackbar position serves
 * both as the stored level and as the index of the description, so the range 0 to 2 and the three
 * descriptions must change together.
 */
#include "dialogs/RenderQualityDialog.h"

#include <array>

#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogUtilities.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderOptions.h"

namespace {

// The descriptions of the three levels.
constexpr std::array<int, 3> kQualityDescriptions{8351, 8352, 8353};

} // namespace

RenderQualityDialog::RenderQualityDialog(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kTemplate, kDialogBox)
{
}

std::string RenderQualityDialog::getPageTitle(int) const
{
    return "Render Quality";
}

// Position 0 gives string 8351 and position 2 gives 8353. A position outside the table gives an
// empty text, which updateDescription takes as a sign to leave the shown one.
std::string RenderQualityDialog::descriptionOf(int position)
{
    if (position < 0 || position >= static_cast<int>(kQualityDescriptions.size())) {
        return {};
    }
    return loadResourceString(kQualityDescriptions[size_t(position)]);
}

void RenderQualityDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, window, wxEmptyString);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(box->GetStaticBox(), wxID_STATIC, "Low"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row->Add(new wxSlider(box->GetStaticBox(), kTrackbarItem, 0, 0, 2, wxDefaultPosition, wxSize(180, -1),
                          wxSL_HORIZONTAL | wxSL_AUTOTICKS),
             1, wxEXPAND);
    row->Add(new wxStaticText(box->GetStaticBox(), wxID_STATIC, "High"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    box->Add(row, 0, wxEXPAND | wxALL, 4);
    auto* description = new wxStaticText(box->GetStaticBox(), kDescriptionItem, "<Description>", wxDefaultPosition,
                                         wxSize(260, 60));
    box->Add(description, 1, wxEXPAND | wxALL, 4);
    column->Add(box, 1, wxEXPAND | wxALL, 6);
    column->Add(new wxCheckBox(window, kSyncCrossHairItem, "Synchronize Crosshair with Cursor"), 0, wxALL, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "&Help"}});
    window->SetSizer(column);
}

void RenderQualityDialog::initDialog(long param)
{
    modalDialog::initDialog(param);
    // The range is set before the value, so that the stored level meets the right limits.
    setItemRange(kTrackbarItem, 0, 2, 1);
    setItemValue(kTrackbarItem, readRenderPreferenceRecord(false).qualityLevel());
    updateDescription();
    if (auto* trackbar = dynamic_cast<wxSlider*>(getItemHandle(kTrackbarItem))) {
        // The description follows the trackbar as it moves.
        trackbar->Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) {
            updateDescription();
            // Skipping passes the event on, so other handlers of the trackbar still receive it.
            event.Skip();
        });
    }
    setItemValue(kSyncCrossHairItem, getPrefMgr().getFlag(kSyncCrossHairPref));
}

void RenderQualityDialog::updateDescription()
{
    const std::string text = descriptionOf(getItemValue(kTrackbarItem));
    if (!text.empty()) {
        setItemString(kDescriptionItem, text);
    }
}

void RenderQualityDialog::applyPage(int)
{
    // The whole record is read afresh and only its level replaced, so that writing it back keeps
    // the other render settings.
    RenderPreferenceRecord record = readRenderPreferenceRecord(false);
    record.setQualityLevel(getItemValue(kTrackbarItem));
    writeRenderPreferenceRecord(false, record);
    getPrefMgr().setFlag(kSyncCrossHairPref, isItemChecked(kSyncCrossHairItem));
    // Saving comes last so that it includes the flag just set.
    getPrefMgr().saveAll();
}

bool runRenderQualityDialog(TovelView* view, coreWindow* owner)
{
    RenderQualityDialog dialog(view, owner);
    return dialog.doModal() > 0;
}
