#include "dialogs/newWorkingPlanDlg.h"

#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "app/frameWindow.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "document/Document.h"
#include "document/plan.h"
#include "roof/RoofAreas.h"
#include "roof/roofParms.h"
#include "shell/StringTable.h"

using namespace new_floor_dialog;

namespace {

// "Derive new %s plan from the %s plan,Make new (blank) plan for the %s".
constexpr int kNewFloorTexts = 2035;
constexpr int kInsertFloorTitle = 3050;
constexpr const char* kNewFloorTitle = "New Floor";

// The text with each "%s" replaced by the next of the names, in order; a
// "%s" past the names stays as it is.
std::string fillNames(std::string text, std::initializer_list<std::string> names)
{
    size_t at = 0;
    for (const std::string& name : names) {
        at = text.find("%s", at);
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, 2, name);
        at += name.size();
    }
    return text;
}

} // namespace

newWorkingPlanDlg::newWorkingPlanDlg(TovelView* view, coreWindow* owner, int32_t newFloor, int32_t referenceFloor,
                                     bool insert)
    : modalDialog(view, owner, kNewFloorDialogId, kDialogBox), mNewFloor(newFloor), mReferenceFloor(referenceFloor),
      mInsert(insert)
{
    mSourceFloor = findSourceFloor();
}

int32_t newWorkingPlanDlg::findSourceFloor() const
{
    const Document* document = getDocPtr();
    if (document == nullptr) {
        return -1;
    }
    const auto hasPlan = [&](int32_t floor) { return document->getFloorPlan(floor) != nullptr; };
    const int32_t step = mNewFloor < 2 ? 1 : -1;
    int32_t floor = mNewFloor + step;
    if (!hasPlan(floor) && mNewFloor == 1) {
        floor = 0;
    }
    while (floor >= 0 && floor < document->getFloorCount() && !hasPlan(floor)) {
        floor += step;
    }
    return floor;
}

std::string newWorkingPlanDlg::floorName(int32_t floor, bool checkAttic) const
{
    std::string name;
    if (const Document* document = getDocPtr()) {
        document->getFloorName(name, floor, checkAttic);
    }
    return name;
}

bool newWorkingPlanDlg::roofMayMove() const
{
    Document* document = getDocPtr();
    if (document == nullptr) {
        return false;
    }
    if ((document->getRoofParms().getFlagWord() & roofParms::kAutoRebuildRoofs) != 0 ||
        mNewFloor < mReferenceFloor) {
        return false;
    }
    if (mSourceFloor < 0 || mSourceFloor >= document->getFloorCount() ||
        document->getFloorPlan(mSourceFloor) == nullptr) {
        return false;
    }
    RoofPlaneIterator planes(*document, mSourceFloor);
    return planes.next() != nullptr;
}

std::string newWorkingPlanDlg::getPageTitle(int page) const
{
    if (page != 0) {
        return " ";
    }
    return mInsert ? loadResourceString(kInsertFloorTitle) : kNewFloorTitle;
}

void newWorkingPlanDlg::buildPage(int, wxWindow* window)
{
    // The choices name the floors, so they are written before the dialog is
    // laid out.
    const std::string newName = floorName(mNewFloor, false);
    const std::string derive =
        fillNames(getStringListItem(kNewFloorTexts, 0, ','), {newName, floorName(mSourceFloor, true)});
    const std::string blank = fillNames(getStringListItem(kNewFloorTexts, 1, ','), {newName});
    // The two radios are made one after the other, so that they form one
    // group; the roof box shows between them, under the first.
    auto* deriveButton = new wxRadioButton(window, kDeriveButton, wxString::FromUTF8(derive), wxDefaultPosition,
                                           wxDefaultSize, wxRB_GROUP);
    auto* blankButton = new wxRadioButton(window, kBlankButton, wxString::FromUTF8(blank));
    auto* roofBox = new wxCheckBox(window, kMoveRoofBox, "Move Highest Floor's Roof Up");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(deriveButton, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(roofBox, 0, wxLEFT | wxTOP, 34);
    column->Add(blankButton, 0, wxALL, 10);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    // Return takes the settings as OK does.
    if (auto* ok = dynamic_cast<wxButton*>(window->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    window->SetSizer(column);
}

void newWorkingPlanDlg::initDialog(long)
{
    setButtonChecked(kDeriveButton, true);
    mResult = kNewFloorFromBelow;
    mMoveRoof = false;
    setItemValue(kMoveRoofBox, false);
    mRoofLocked = !roofMayMove();
    if (mRoofLocked) {
        disableItem(kMoveRoofBox);
    }
}

int32_t newWorkingPlanDlg::getInitialFocus(int32_t)
{
    return IDOK;
}

int newWorkingPlanDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    if (static_cast<uint16_t>(value >> 16) != kNotifyClicked) {
        return 1;
    }
    if (itemId == kDeriveButton) {
        setButtonChecked(kDeriveButton, true);
        mResult = kNewFloorFromBelow;
        setItemEnabled(kMoveRoofBox, !mRoofLocked);
    } else if (itemId == kBlankButton) {
        disableItem(kMoveRoofBox);
        setButtonChecked(kBlankButton, true);
        mResult = kNewFloorBlank;
    } else if (itemId == kMoveRoofBox) {
        mMoveRoof = isItemChecked(kMoveRoofBox);
    }
    return 1;
}

void newWorkingPlanDlg::cancelDialog(int)
{
    mResult = 0;
}

int32_t askNewFloorKind(TovelView* view, int32_t newFloor, int32_t referenceFloor, bool& moveRoof, bool insert)
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = kNewFloorDialogId;
        request.title = insert ? loadResourceString(kInsertFloorTitle) : kNewFloorTitle;
        request.text = std::to_string(newFloor);
        request.buttons = {"OK", "Cancel", "Help"};
        const int32_t answer = runDialog(request, 0);
        const int32_t choice = answer & ~kNewFloorTakeRoof;
        if (choice != kNewFloorFromBelow && choice != kNewFloorBlank) {
            return 0;
        }
        moveRoof = (answer & kNewFloorTakeRoof) != 0;
        return choice;
    }
    newWorkingPlanDlg dialog(view, gFrameWindow, newFloor, referenceFloor, insert);
    if (dialog.doModal() <= 0) {
        return 0;
    }
    moveRoof = dialog.getMoveRoof();
    return dialog.getResult();
}
