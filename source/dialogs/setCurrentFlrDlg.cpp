/*
 * Offers two lists of the document's floors, one for the floor to show and one for the reference
 * floor, and hands both choices to the view when the dialog is applied. The list handlers change
 * members of the dialog, so the view keeps its floors until applyPage runs. Each list has a vector
 * of floor numbers in step with its rows, written by fillList and read back by floorOfSelection.
 * The reference list leaves out the chosen floor and is therefore refilled whenever that choice
 * changes. referenceFloorToUse settles the reference for the list and for applyPage alike, so both
 * agree.
 */
#include "dialogs/setCurrentFlrDlg.h"

#include <string>

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/frameWindow.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "shell/TovelView.h"

namespace {
constexpr const char* kSetCurrentFlrDlgSource = "SetFloor";
} // namespace

setCurrentFlrDlg::setCurrentFlrDlg(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kTemplate, kDialogBox), mDoc(view != nullptr ? view->getDocument() : nullptr)
{
    // A null view also leaves mDoc null. The dialog object still exists then, with its floor
    // members at -1, which is why the later methods test mDoc before using it.
    if (mDoc == nullptr) {
        getMessagingSystem().assertionFailed(kSetCurrentFlrDlgSource, __LINE__, -1, "mDoc != NULL");
        return;
    }
    mOpenedFloor = view->getFloorNumber();
    mSelectedFloor = mOpenedFloor;
    mViewReference = view->getReferenceFloor();
}

std::string setCurrentFlrDlg::getPageTitle(int) const
{
    return "Change Floor/Reference";
}

void setCurrentFlrDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : {std::pair{kCurrentList, "Current Floor:"}, std::pair{kReferenceList, "Reference Floor:"}}) {
        auto* side = new wxBoxSizer(wxVERTICAL);
        side->Add(new wxStaticText(window, wxID_STATIC, label), 0, wxALL, 4);
        side->Add(new wxListBox(window, id, wxDefaultPosition, window->FromDIP(wxSize(160, 150))), 1,
                  wxEXPAND | wxALL, 4);
        lists->Add(side, 1, wxEXPAND);
    }
    column->Add(lists, 1, wxEXPAND | wxALL, 4);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

bool setCurrentFlrDlg::hasFloor(int32_t floor) const
{
    return mDoc != nullptr && floor >= 0 && floor < mDoc->getFloorCount() && mDoc->getFloorPlan(floor) != nullptr;
}

int32_t setCurrentFlrDlg::referenceFloorToUse() const
{
    // Opened on floor 1 with reference 0, choosing floor 2 gives reference 1, and going back to
    // floor 1 gives 0 again.
    if (!mReferencePicked) {
        // Moving to another floor puts the floor left behind.
        return mSelectedFloor == mOpenedFloor ? mViewReference : mOpenedFloor;
    }
    // A picked reference that equals the chosen floor gives way to a neighbour, the floor below
    // first and then the one above. With 2 picked and 2 chosen, 1 is tried, then 3; with 0 and 0,
    // -1 fails and 1 is tried. The answer is -1 when neither has a plan.
    int32_t floor = mPickedReference;
    if (floor == mSelectedFloor) {
        --floor;
    }
    if (!hasFloor(floor)) {
        floor += 2;
    }
    return hasFloor(floor) ? floor : -1;
}

void setCurrentFlrDlg::fillList(int32_t itemId, int32_t leftOut, int32_t selected)
{
    auto* list = dynamic_cast<wxListBox*>(getItemHandle(itemId));
    if (list == nullptr) {
        return;
    }
    std::vector<int32_t>& floors = itemId == kCurrentList ? mCurrentFloors : mReferenceFloors;
    floors.clear();
    list->Clear();
    if (mDoc == nullptr) {
        return;
    }
    for (int32_t floor = 0; floor < mDoc->getFloorCount(); ++floor) {
        if (floor == leftOut || mDoc->getFloorPlan(floor) == nullptr) {
            continue;
        }
        std::string label;
        mDoc->getFloorLabel(label, floor, true);
        list->Append(wxString::FromUTF8(label));
        if (floor == selected) {
            // The vector's size is still the index of the row just appended, because the floor
            // number is pushed afterwards.
            list->SetSelection(static_cast<int>(floors.size()));
        }
        floors.push_back(floor);
    }
}

int32_t setCurrentFlrDlg::floorOfSelection(int32_t itemId) const
{
    const auto* list = dynamic_cast<const wxListBox*>(getItemHandle(itemId));
    const std::vector<int32_t>& floors = itemId == kCurrentList ? mCurrentFloors : mReferenceFloors;
    const int index = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
    return index >= 0 && index < static_cast<int>(floors.size()) ? floors[static_cast<size_t>(index)] : -1;
}

void setCurrentFlrDlg::initDialog(long)
{
    fillList(kCurrentList, -1, mSelectedFloor);
    fillList(kReferenceList, mSelectedFloor, referenceFloorToUse());
}

int setCurrentFlrDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    if (itemId != kCurrentList && itemId != kReferenceList) {
        return 1;
    }
    // The notification code sits in the upper 16 bits of the value.
    const auto code = static_cast<uint16_t>(value >> 16);
    if (code == kNotifySelectionChange) {
        const int32_t floor = floorOfSelection(itemId);
        if (floor < 0) {
            return 1;
        }
        if (itemId == kCurrentList) {
            mSelectedFloor = floor;
            // mPickedReference stays as it was, so an earlier pick that had to give way returns
            // once another floor is chosen.
            fillList(kReferenceList, mSelectedFloor, referenceFloorToUse());
        } else {
            mPickedReference = floor;
            mReferencePicked = true;
        }
    } else if (code == kNotifyDoubleClick) {
        // A double click on a floor closes the dialog as OK would.
        CallAfter([this] {
            // CallAfter puts the click off until the list's own event has been handled, since the
            // click may close the dialog that is still handling it.
            if (wxWindow* ok = getItemHandle(IDOK)) {
                wxCommandEvent click(wxEVT_BUTTON, IDOK);
                click.SetEventObject(ok);
                ok->GetEventHandler()->ProcessEvent(click);
            }
        });
    }
    return 1;
}

void setCurrentFlrDlg::applyPage(int)
{
    TovelView* view = getViewPtr();
    if (mDoc == nullptr || view == nullptr || mSelectedFloor < 0 || mSelectedFloor >= mDoc->getFloorCount()) {
        return;
    }
    const int32_t reference = referenceFloorToUse();
    // The reference is -1 here when no floor qualifies, and it is set even when the chosen floor
    // has no plan to show.
    view->setReferenceFloor(static_cast<int16_t>(reference));
    if (mDoc->getFloorPlan(mSelectedFloor) != nullptr) {
        // The reference floor is the one Swap goes back to.
        mDoc->showFloorInView(mSelectedFloor, reference, view, true);
    }
}

bool showFloorSelectionDialog(TovelView* view)
{
    if (view == nullptr) {
        return false;
    }
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = setCurrentFlrDlg::kTemplate;
        request.title = "Change Floor/Reference";
        request.buttons = {"OK", "Cancel", "Help"};
        return runDialog(request, 0) == IDOK;
    }
    setCurrentFlrDlg dialog(view, gFrameWindow);
    return dialog.doModal() > 0;
}
