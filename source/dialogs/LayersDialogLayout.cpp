/*
 * Creates rows of controls as children of the given window and returns each row as a loose sizer,
 * which the caller must place in a layout. The ids come from LayersDialog, whose methods find the
 * controls and tell the commands apart by them, so ids here and there must agree.
 */
#include "dialogs/LayersDialogLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogwidgets/LayerComboBox.h"
#include "dialogs/LayersDialog.h"
#include "shell/TovelView.h"

wxSizer* buildSetRow(wxWindow* window)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, wxID_ANY, "Layer Set:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // The choice starts empty; LayersDialog::fillSetChoice enters the set names. Its proportion of
    // 1 gives it the row's spare width.
    row->Add(new wxChoice(window, LayersDialog::kSetChoice, wxDefaultPosition, wxSize(180, -1)), 1,
             wxALIGN_CENTER_VERTICAL);
    row->Add(new wxCheckBox(window, LayersDialog::kModifyAllSets, "Modify All Sets"), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    return row;
}

wxSizer* buildCommandRow(wxWindow* window)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* label;
    } buttons[] = {
        {LayersDialog::kNewLayer, "New Layer..."},     {LayersDialog::kCopyLayers, "Copy"},
        {LayersDialog::kDeleteLayers, "Delete"},       {LayersDialog::kResetNames, "Reset Names"},
        {LayersDialog::kSelectAll, "Select All"},
    };
    // The buttons appear in the order of the table. A new entry also needs its case in
    // LayersDialog::runLayerCommand, or pressing it does nothing.
    for (const auto& button : buttons) {
        row->Add(new wxButton(window, button.id, button.label), 0, wxRIGHT, 4);
    }
    return row;
}

wxSizer* buildLineRow(wxWindow* window, TovelView* view)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, wxID_ANY, "Line Style:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* styles = new LineStyleComboBox(window, LayersDialog::kLineStyleItem, wxString(), wxDefaultPosition,
                                         wxSize(150, -1), 0, nullptr, wxCB_READONLY);
    if (view != nullptr && view->getGenInfo() != nullptr) {
        styles->setView(view);
    }
    row->Add(styles, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(window, wxID_ANY, "Line Weight:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
    // With wxTE_PROCESS_ENTER, Enter reaches the field as an event of its own instead of pressing
    // the dialog's default button.
    row->Add(new wxTextCtrl(window, LayersDialog::kLineWeightItem, wxString(), wxDefaultPosition, wxSize(70, -1),
                            wxTE_PROCESS_ENTER),
             0, wxALIGN_CENTER_VERTICAL);
    return row;
}
