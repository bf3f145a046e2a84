#include "library/ui/LibraryConvertQvbDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "shell/StringTable.h"

namespace {

constexpr int kLibraryFilesFilterString = 2394;
constexpr int kExportLibraryDataString = 2395;

} // namespace

int32_t& LibraryConvertQvbDialog::staticCategory()
{
    static int32_t category = 0;
    return category;
}

bool& LibraryConvertQvbDialog::staticSeparateDatabases()
{
    static bool separate = false;
    return separate;
}

// The source is a folder: its legacy files and its sub-folders are converted.
LibraryConvertQvbDialog::LibraryConvertQvbDialog(TovelView* view, coreWindow* owner, const std::string& path)
    : modalDialog(view, owner, kTemplate, kDialogBox), mPath(path),
      mPathControl(PathEditControl::kChooseFolder, loadResourceString(kExportLibraryDataString),
                   loadResourceString(kLibraryFilesFilterString), 0, 0, 0, false)
{
}

std::string LibraryConvertQvbDialog::getPageTitle(int page) const
{
    return page == 0 ? "Convert Legacy (.qvb) Files (Internal)" : " ";
}

void LibraryConvertQvbDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* source = new wxStaticBoxSizer(wxHORIZONTAL, window, "Source Directory");
    source->Add(new wxTextCtrl(window, kPathEdit, "", wxDefaultPosition, wxSize(300, -1)), 1,
                wxALIGN_CENTER_VERTICAL | wxALL, 4);
    source->Add(new wxButton(window, kBrowseButton, "Browse..."), 0, wxALL, 4);
    column->Add(source, 0, wxEXPAND | wxALL, 6);
    auto* target = new wxStaticBoxSizer(wxVERTICAL, window, "");
    target->Add(new wxCheckBox(window, kSeparateDatabasesBox, "Create separate database for each .qvb "), 0, wxALL, 3);
    target->Add(new wxRadioButton(window, kTovelLibraryButton, "Tovel Library", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP),
                0, wxALL, 3);
    target->Add(new wxRadioButton(window, kManufacturerLibraryButton, "Manufacturer Library"), 0, wxALL, 3);
    target->Add(new wxRadioButton(window, kSharedLibraryButton, "Shared Library"), 0, wxALL, 3);
    column->Add(target, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void LibraryConvertQvbDialog::initDialog(long)
{
    mPathControl.attach(this, kPathEdit, kBrowseButton);
    mPathControl.mEditBox.setValue(fileString(mPath));
    setItemValue(kSeparateDatabasesBox, staticSeparateDatabases());
    mCategorySet.attach(this, {{kTovelLibraryButton, 3}, {kManufacturerLibraryButton, 4}, {kSharedLibraryButton, 0}});
    mCategorySet.setValue(staticCategory());
    showSeparateDatabases(staticSeparateDatabases());
}

void LibraryConvertQvbDialog::showSeparateDatabases(bool on)
{
    // The category only matters for databases of their own.
    if (on) {
        mCategorySet.enable();
    } else {
        mCategorySet.disable();
    }
}

int LibraryConvertQvbDialog::onCommand(int32_t itemId, uint32_t, wxWindow*, int)
{
    if (itemId == kSeparateDatabasesBox) {
        staticSeparateDatabases() = isItemChecked(kSeparateDatabasesBox);
        showSeparateDatabases(staticSeparateDatabases());
    }
    return 1;
}

void LibraryConvertQvbDialog::applyPage(int)
{
    mPath = mPathControl.mEditBox.getValue().str();
    staticCategory() = mCategorySet.getValue();
    staticSeparateDatabases() = isItemChecked(kSeparateDatabasesBox);
}
