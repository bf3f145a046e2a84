#include "dialogs/DialogRunner.h"

#include <algorithm>
#include <utility>

#include "dialogs/StringMessageDialog.h"
#include "error/MessagingSystem.h"
#include "foundation/SplitText.h"
#include "shell/StringTable.h"
#include "host/SystemMessageBox.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

DialogRunner& installedRunner()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

DialogRunner setDialogRunner(DialogRunner runner)
{
    return std::exchange(installedRunner(), std::move(runner));
}

bool hasDialogRunner()
{
    return static_cast<bool>(installedRunner());
}

int32_t runDialog(const DialogRequest& request, int32_t fallback)
{
    const DialogRunner& runner = installedRunner();
    return runner ? runner(request) : fallback;
}

std::vector<std::string> splitDialogStrings(const std::string& entry)
{
    return splitText(entry, '%');
}

namespace {

// The request of a message dialog whose texts are the entry's pieces: title,
// text, two buttons and the rest; missing pieces are empty.
DialogRequest messageDialogRequest(int32_t stringId, size_t count, std::vector<std::string>& pieces)
{
    pieces = splitDialogStrings(loadResourceString(stringId));
    pieces.resize(std::max(pieces.size(), count));
    DialogRequest request;
    request.resourceId = stringId;
    request.title = pieces[0];
    request.text = pieces[1];
    request.buttons = {pieces[2], pieces[3]};
    return request;
}

} // namespace

int32_t stringMessageDialog(coreWindow*, int32_t stringId)
{
    // A message the program keeps from the user is not shown.
    if (getMessagingSystem().isSuppressed(stringId)) {
        return 0;
    }
    std::vector<std::string> pieces;
    DialogRequest request = messageDialogRequest(stringId, 4, pieces);
    if (hasDialogRunner()) {
        return runDialog(request, 2);
    }
    // The buttons read as the entry names them ("Unlock width", "Don't
    // Delete"), not the box's standard OK and Cancel.
    const int answer = host::messageBox(request.text, request.title, host::kMbOkCancel | host::kMbIconQuestion,
                                        request.buttons);
    return answer == host::kIdOk ? 1 : 2;
}

int32_t askWithCheckBox(coreWindow*, int32_t stringId, bool& checked)
{
    // A question the program keeps from the user is not asked.
    if (getMessagingSystem().isSuppressed(stringId)) {
        return 0;
    }
    std::vector<std::string> pieces;
    DialogRequest request = messageDialogRequest(stringId, 6, pieces);
    request.checkLabel = pieces[5];
    bool state = checked;
    request.checkState = &state;
    if (hasDialogRunner()) {
        const int32_t answer = runDialog(request, 2);
        checked = state;
        return answer;
    }
    // The question belongs to the program's main window: the window manager
    // keeps it above that window, and it opens in front with the focus.
    wxWindow* owner = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    if (owner != nullptr && !owner->IsShown()) {
        owner = nullptr;
    }
    wxDialog dialog(owner, wxID_ANY, wxString::FromUTF8(request.title));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8(request.text)), 0, wxALL, 12);
    auto* box = new wxCheckBox(&dialog, wxID_ANY, wxString::FromUTF8(request.checkLabel));
    box->SetValue(state);
    column->Add(box, 0, wxLEFT | wxRIGHT, 12);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* first = new wxButton(&dialog, wxID_YES, wxString::FromUTF8(pieces[2]));
    auto* second = new wxButton(&dialog, wxID_NO, wxString::FromUTF8(pieces[3]));
    row->Add(first, 0, wxALL, 6);
    row->Add(second, 0, wxALL, 6);
    column->Add(row, 0, wxALIGN_RIGHT | wxALL, 6);
    dialog.SetSizerAndFit(column);
    first->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { dialog.EndModal(wxID_YES); });
    second->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { dialog.EndModal(wxID_NO); });
    first->SetDefault();
    dialog.SetEscapeId(wxID_NO);
    if (owner != nullptr) {
        dialog.CentreOnParent();
    } else {
        dialog.CentreOnScreen();
    }
    dialog.Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
        if (event.IsShown()) {
            dialog.Raise();
            first->SetFocus();
        }
        event.Skip();
    });
    const int result = dialog.ShowModal();
    checked = box->GetValue();
    return result == wxID_YES ? 1 : 2;
}
