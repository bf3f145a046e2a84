#include "library/ui/ImportLibraryOptionsDlg.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/DialogUtilities.h"
#include "library/LibraryGenerator.h"

namespace {

// The question wraps at about the width of the two choices.
constexpr int kQuestionWidth = 420;

} // namespace

ImportLibraryOptionsDlg::ImportLibraryOptionsDlg(coreWindow* owner, const std::string& libraryName)
    : modalDialog(nullptr, owner, kTemplate, kDialogBox), mLibraryName(libraryName)
{
}

std::string ImportLibraryOptionsDlg::getPageTitle(int page) const
{
    return page == 0 ? " Library Import Options" : " ";
}

void ImportLibraryOptionsDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* question = new wxStaticText(window, kQuestionText,
                                      "A version of the library xyz already exists.  Choose between the following "
                                      "import options: ",
                                      wxDefaultPosition, wxSize(kQuestionWidth, -1));
    column->Add(question, 0, wxEXPAND | wxALL, 8);
    column->Add(new wxRadioButton(window, kAppendButton, "Append:  Retain the existing data and add the imported data.",
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                0, wxLEFT | wxRIGHT | wxTOP, 8);
    column->Add(new wxRadioButton(window, kReplaceButton, "Replace:  Delete the existing data and add the imported data."),
                0, wxALL, 8);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void ImportLibraryOptionsDlg::initDialog(long)
{
    mChoice.attach(this, {{kAppendButton, import_library_options::kAppend},
                          {kReplaceButton, import_library_options::kReplace}});
    mChoice.setValue(import_library_options::rememberedChoice());
    // The name is an argument of the text, so a percent sign in it shows as
    // it stands; an ampersand is no mnemonic either.
    if (auto* question = dynamic_cast<wxStaticText*>(getItemHandle(kQuestionText))) {
        question->SetLabelText(wxString::FromUTF8(import_library_options::questionText(mLibraryName)));
        question->Wrap(kQuestionWidth);
        if (wxSizer* sizer = GetSizer()) {
            sizer->SetSizeHints(this);
        }
    }
}

void ImportLibraryOptionsDlg::applyPage(int)
{
    import_library_options::rememberChoice(mChoice.getValue());
}
