#include "dialogs/wallDefaultsDlg.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/frameWindow.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "document/Document.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

// The choice texts of imperial and of metric documents.
constexpr int kImperialThicknessTexts = 5002;
constexpr int kMetricThicknessTexts = 5003;

} // namespace

std::vector<std::string> wallThicknessChoices()
{
    std::vector<std::string> choices;
    loadStringList(gUseMetric != 0 ? kMetricThicknessTexts : kImperialThicknessTexts, WindUtilState::kWallThicknessCount,
                   ',', choices);
    return choices;
}

wallDefaultsDlg::wallDefaultsDlg(TovelView* view, coreWindow* owner) : modalDialog(view, owner, kTemplate, kDialogBox) {}

std::string wallDefaultsDlg::getPageTitle(int) const
{
    return "Wall Defaults";
}

void wallDefaultsDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, kThicknessLabel, "Default Wall Thickness:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxChoice(window, kThicknessList), 1, wxEXPAND | wxALL, 4);
    column->Add(row, 0, wxEXPAND | wxALL, 4);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void wallDefaultsDlg::initDialog(long)
{
    mChoices = wallThicknessChoices();
    // Reading the index puts one outside the table back to 1.
    const int32_t index = WindUtilState::getDefaultWallThicknessIndex();
    WindUtilState::setDefaultWallThicknessIndex(index);
    if (auto* list = dynamic_cast<wxChoice*>(getItemHandle(kThicknessList))) {
        list->Clear();
        for (const std::string& choice : mChoices) {
            list->Append(wxString::FromUTF8(choice));
        }
        list->SetSelection(index);
        list->Show();
    }
}

int wallDefaultsDlg::getSelection() const
{
    const auto* list = dynamic_cast<const wxChoice*>(getItemHandle(kThicknessList));
    return list != nullptr ? list->GetSelection() : -1;
}

void wallDefaultsDlg::select(int index)
{
    if (auto* list = dynamic_cast<wxChoice*>(getItemHandle(kThicknessList))) {
        list->SetSelection(index);
    }
}

void wallDefaultsDlg::applyPage(int)
{
    const int index = getSelection();
    if (index < 0) {
        return;
    }
    WindUtilState::setDefaultWallThicknessIndex(index);
    markDocumentChanged();
}

bool runWallDefaultsDialog(TovelView* view, coreWindow* owner)
{
    bool confirmed = false;
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = wallDefaultsDlg::kTemplate;
        request.title = "Wall Defaults";
        request.buttons = {"OK", "Cancel", "Help"};
        confirmed = runDialog(request, 0) == IDOK;
    } else {
        wallDefaultsDlg dialog(view, owner != nullptr ? owner : gFrameWindow);
        confirmed = dialog.doModal() > 0;
    }
    // The plans are drawn again whatever the answer.
    if (view != nullptr && view->getDocument() != nullptr) {
        view->getDocument()->redrawViews();
    }
    return confirmed;
}
