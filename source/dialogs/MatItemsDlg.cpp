#include "dialogs/MatItemsDlg.h"

#include <set>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "materials/matList.h"
#include "shell/StringTable.h"

namespace {

constexpr int kEntryTextsString = 2085;
constexpr int kAllEntry = 4;

} // namespace

bool showMatFilterDlg(TovelView*, wxWindow* window, const matList& list, int16_t& floorFilter,
                     std::string& supplierFilter)
{
    wxDialog dialog(window, wxID_ANY, "Display Options");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 6);

    // Floors and suppliers the list's rows have, in order.
    std::set<int16_t> floors;
    std::set<std::string> suppliers;
    for (int32_t category = 0; category < kMatCategoryCount; ++category) {
        for (const matRecord& row : list.rows(category)) {
            floors.insert(row.getFloor());
            if (!row.getSupplier().empty()) {
                suppliers.insert(row.getSupplier());
            }
        }
    }
    floors.insert(floorFilter);
    floors.erase(-1);

    auto* floorChoice = new wxChoice(&dialog, kMatItemsFloorChoice);
    floorChoice->Append(wxString::FromUTF8(getStringListItem(kEntryTextsString, kAllEntry, ',')));
    std::vector<int16_t> floorOfItem{-1};
    for (const int16_t floor : floors) {
        floorChoice->Append(wxString::Format("%d", floor));
        floorOfItem.push_back(floor);
    }
    floorChoice->SetSelection(0);
    for (size_t i = 0; i < floorOfItem.size(); ++i) {
        if (floorOfItem[i] == floorFilter) {
            floorChoice->SetSelection(static_cast<int>(i));
        }
    }
    auto* supplierText = new wxComboBox(&dialog, kMatItemsSupplierText, wxString::FromUTF8(supplierFilter));
    for (const std::string& supplier : suppliers) {
        supplierText->Append(wxString::FromUTF8(supplier));
    }
    supplierText->SetValue(wxString::FromUTF8(supplierFilter));

    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Floor"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(floorChoice, 1, wxEXPAND);
    grid->Add(new wxStaticText(&dialog, wxID_ANY, "Supplier"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(supplierText, 1, wxEXPAND);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    dialog.SetSizerAndFit(sizer);

    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    const int selected = floorChoice->GetSelection();
    const int16_t floor = selected >= 0 && static_cast<size_t>(selected) < floorOfItem.size()
                              ? floorOfItem[static_cast<size_t>(selected)]
                              : int16_t{-1};
    const std::string supplier = supplierText->GetValue().utf8_string();
    if (floor == floorFilter && supplier == supplierFilter) {
        return false;
    }
    floorFilter = floor;
    supplierFilter = supplier;
    return true;
}
