/*
 * Two modal forms work together here: a list of paper sizes and an editor for a single size. The
 * list form changes only its own copy, mSizes, and calls refill() after a change so that the list
 * box, mSelected and the buttons agree. Each edit hands a temporary sheetSize to the editor, and
 * the temporary replaces the entry only when the editor was confirmed. On OK the file is written
 * during validation, and the program's list is replaced afterwards in applyPage().
 */
#include "dialogs/customizePaperDlg.h"

#include <algorithm>
#include <utility>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"

namespace {

void addOkCancelInCustomizePaperDlg(wxWindow* window, wxSizer* column)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND);
}

// Fills two cells, so the grid must have two columns for each call to make one row.
void addLabelled(wxWindow* window, wxFlexGridSizer* grid, const char* label, wxWindow* control)
{
    grid->Add(new wxStaticText(window, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    grid->Add(control, 1, wxEXPAND | wxALL, 4);
}

} // namespace

// --- The size editor ---------------------------------------------------------------

editPaperSizeDlg::editPaperSizeDlg(TovelView* view, coreWindow* owner, sheetSize& size)
    : modalDialog(view, owner, kTemplate, kDialogBox), mSize(size)
{
}

std::string editPaperSizeDlg::getPageTitle(int) const
{
    return "Edit Paper Size";
}

void editPaperSizeDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(4, 4));
    // Column 1 holds the text fields; it takes the spare width while the labels keep theirs.
    grid->AddGrowableCol(1);
    addLabelled(window, grid, "Name:", new wxTextCtrl(window, kNameItem, wxEmptyString, wxDefaultPosition,
                                                      window->FromDIP(wxSize(220, -1))));
    addLabelled(window, grid, "Width:", new wxTextCtrl(window, kWidthItem));
    addLabelled(window, grid, "Height:", new wxTextCtrl(window, kHeightItem));
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    auto* units = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group and the next radio button joins it, which makes the two units
    // exclude each other.
    units->Add(new wxRadioButton(window, kInchesItem, "Inches", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
               wxALL, 4);
    units->Add(new wxRadioButton(window, kMillimetresItem, "Millimeters"), 0, wxALL, 4);
    column->Add(units, 0, wxALL, 4);
    addOkCancelInCustomizePaperDlg(window, column);
    window->SetSizer(column);
}

// The numbers are shown as stored, and the metric flag only decides which unit button is checked.
void editPaperSizeDlg::initDialog(long)
{
    setItemString(kNameItem, mSize.name);
    setItemDouble(kWidthItem, mSize.width);
    setItemDouble(kHeightItem, mSize.height);
    checkRadioButton(kInchesItem, kMillimetresItem, mSize.metric ? kMillimetresItem : kInchesItem);
}

// Writes straight into the caller's record through the mSize reference, so that record must
// outlive the dialog. Width and height are taken as typed and not converted: 8.5 with
// "Millimeters" checked is stored as 8.5 and metric true.
void editPaperSizeDlg::applyPage(int)
{
    mSize.name = getItemText(kNameItem);
    mSize.width = getItemDouble(kWidthItem);
    mSize.height = getItemDouble(kHeightItem);
    mSize.metric = isButtonChecked(kMillimetresItem);
}

// --- The list of sizes --------------------------------------------------------------

customizePaperDlg::customizePaperDlg(TovelView* view, coreWindow* owner, std::string path)
    : modalDialog(view, owner, kTemplate, kDialogBox), mPath(std::move(path)), mSizes(getSheetSizeList())
{
}

std::string customizePaperDlg::getPageTitle(int) const
{
    return "Customize Paper Sizes";
}

void customizePaperDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxListBox(window, kListItem, wxDefaultPosition, window->FromDIP(wxSize(240, 160))), 1,
             wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(window, kNewItem, "New..."), 0, wxEXPAND | wxALL, 2);
    buttons->Add(new wxButton(window, kCopyItem, "Copy..."), 0, wxEXPAND | wxALL, 2);
    buttons->Add(new wxButton(window, kEditItem, "Edit..."), 0, wxEXPAND | wxALL, 2);
    buttons->Add(new wxButton(window, kDeleteItem, "Delete"), 0, wxEXPAND | wxALL, 2);
    row->Add(buttons, 0, wxALL, 2);
    column->Add(row, 1, wxEXPAND);
    addOkCancelInCustomizePaperDlg(window, column);
    window->SetSizer(column);
}

void customizePaperDlg::initDialog(long)
{
    refill();
}

// Rebuilds the list box from mSizes and puts mSelected back in range. Clear() drops the list's own
// selection, so it has to be set again below; wxListBox sends no event for SetSelection(), so this
// does not lead back into onCommand().
void customizePaperDlg::refill()
{
    auto* list = dynamic_cast<wxListBox*>(FindWindow(kListItem));
    if (list == nullptr) {
        return;
    }
    list->Clear();
    for (const sheetSize& size : mSizes) {
        list->Append(wxString::FromUTF8(size.name));
    }
    // An index outside the list falls back to the first entry, or to -1 when the list is empty.
    // The -1 that GetSelection() gives for no selection is treated the same way.
    if (mSelected < 0 || mSelected >= static_cast<int>(mSizes.size())) {
        mSelected = mSizes.empty() ? -1 : 0;
    }
    if (mSelected >= 0) {
        list->SetSelection(mSelected);
    }
    // Copy, Delete and Edit need an entry to act on; New stays available for an empty list.
    for (const int32_t id : {kCopyItem, kDeleteItem, kEditItem}) {
        setItemEnabled(id, mSelected >= 0);
    }
}

// Appends the entry and selects it before the editor opens, so the list behind the editor already
// shows it. Cancelling the editor discards only the typed changes; the entry itself stays as it
// was passed in.
void customizePaperDlg::appendAndEdit(sheetSize size)
{
    mSizes.push_back(std::move(size));
    mSelected = static_cast<int>(mSizes.size()) - 1;
    refill();
    sheetSize edited = mSizes.back();
    if (editSize(edited)) {
        mSizes.back() = std::move(edited);
    }
    refill();
}

bool customizePaperDlg::editSize(sheetSize& size)
{
    editPaperSizeDlg editor(getViewPtr(), this, size);
    return editor.doModal() == 1;
}

// The upper 16 bits of value carry the notification code, so 0x00010000 means code 1. The
// selection is checked once up front, and each branch that indexes mSizes depends on that check.
int customizePaperDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    const auto code = static_cast<uint16_t>(value >> 16);
    const bool selected = mSelected >= 0 && mSelected < static_cast<int>(mSizes.size());
    if (itemId == kListItem && code == kNotifySelectionChange) {
        if (auto* list = dynamic_cast<wxListBox*>(FindWindow(kListItem))) {
            mSelected = list->GetSelection();
        }
        refill();
    } else if (code == kNotifyClicked && itemId == kNewItem) {
        appendAndEdit(sheetSize{8.5, 11.0, false, "New 8 1/2 x 11"});
    } else if (code == kNotifyClicked && itemId == kCopyItem && selected) {
        // A separate copy is taken because push_back() in appendAndEdit() may move the vector's
        // storage.
        sheetSize copy = mSizes[static_cast<size_t>(mSelected)];
        copy.name += " Copy";
        appendAndEdit(std::move(copy));
    } else if (code == kNotifyClicked && itemId == kDeleteItem && selected) {
        mSizes.erase(mSizes.begin() + mSelected);
        // The same index now names the entry that followed the deleted one. Deleting index 2 of
        // three gives min(2, 1) = 1, the new last entry; deleting the only one gives min(0, -1) =
        // -1, no selection.
        mSelected = std::min(mSelected, static_cast<int>(mSizes.size()) - 1);
        refill();
    } else if (selected && ((code == kNotifyClicked && itemId == kEditItem) ||
                            (itemId == kListItem && code == kNotifyDoubleClick))) {
        sheetSize edited = mSizes[static_cast<size_t>(mSelected)];
        if (editSize(edited)) {
            mSizes[static_cast<size_t>(mSelected)] = std::move(edited);
        }
        refill();
    }
    return 1;
}

// The write is attempted only if the first check passes, and a result of 0 counts as success.
bool customizePaperDlg::validateDialog(int)
{
    // The file is written before OK is taken, so a write that fails (a full
    // disk, a folder taken away) keeps the dialog open, the program's list
    // unchanged and the previous file whole; the warning names the file.
    return canWriteSheetSizes(mPath) && writeSheetSizes(mPath, mSizes) == 0;
}

void customizePaperDlg::applyPage(int)
{
    // The file already holds these sizes (written as OK was validated).
    getSheetSizeList() = mSizes;
}

// With a runner installed only the title and buttons are handed over and its answer is ignored, so
// this branch neither writes the file nor changes the list.
void runCustomizePaper(TovelView* view, coreWindow* owner, const std::string& path)
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = customizePaperDlg::kTemplate;
        request.title = "Customize Paper Sizes";
        request.buttons = {"OK", "Cancel"};
        runDialog(request, 0);
        return;
    }
    customizePaperDlg dialog(view, owner, path);
    dialog.doModal();
}
