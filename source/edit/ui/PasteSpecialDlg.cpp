#include "edit/ui/PasteSpecialDlg.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/frameWindow.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"

PasteSpecialDlg::PasteSpecialDlg(TovelView* view, coreWindow* owner) : modalDialog(view, owner, kTemplate, kDialogBox) {}

void PasteSpecialDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(window, wxID_STATIC, "Paste As:"), 0, wxALL, 6);
    column->Add(new wxListBox(window, kKindList, wxDefaultPosition, window->FromDIP(wxSize(260, 140))), 1,
                wxEXPAND | wxLEFT | wxRIGHT, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void PasteSpecialDlg::initDialog(long)
{
    mChoices = getPasteSpecialChoices();
    if (auto* list = dynamic_cast<wxListBox*>(getItemHandle(kKindList))) {
        list->Clear();
        for (const auto& entry : mChoices.entries) {
            list->Append(wxString::FromUTF8(entry.second));
        }
        if (mChoices.selected >= 0) {
            list->SetSelection(mChoices.selected);
        }
        // Return in the list, or a double click on an entry, chooses it as
        // OK does.
        list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            wxWindow* ok = FindWindow(IDOK);
            wxCommandEvent click(wxEVT_BUTTON, IDOK);
            click.SetEventObject(ok != nullptr ? ok : this);
            GetEventHandler()->AddPendingEvent(click);
        });
    }
}

void PasteSpecialDlg::applyPage(int)
{
    mChosenKind = 0;
    if (auto* list = dynamic_cast<wxListBox*>(getItemHandle(kKindList))) {
        const int at = list->GetSelection();
        if (at >= 0 && static_cast<size_t>(at) < mChoices.entries.size()) {
            mChosenKind = mChoices.entries[static_cast<size_t>(at)].first;
        }
    }
}

int32_t choosePasteKind(TovelView* view)
{
    if (hasDialogRunner()) {
        const PasteSpecialChoices choices = getPasteSpecialChoices();
        DialogRequest request;
        request.resourceId = PasteSpecialDlg::kTemplate;
        request.title = "Paste Special";
        request.buttons = {"OK", "Cancel", "Help"};
        for (const auto& entry : choices.entries) {
            request.text += entry.second + "\n";
        }
        const int32_t index = runDialog(request, choices.selected);
        return index >= 0 && static_cast<size_t>(index) < choices.entries.size()
                   ? choices.entries[static_cast<size_t>(index)].first
                   : 0;
    }
    PasteSpecialDlg dialog(view, gFrameWindow);
    return dialog.doModal() > 0 ? dialog.getChosenKind() : 0;
}
