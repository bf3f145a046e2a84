/*
 * A modeless dialog gathers the kinds of object to delete and the scope, and hands them to the
 * plans as a bit mask. The choices live in mScope and mMask, which start from file-level
 * remembered values and are written back when the dialog closes or is destroyed. OK runs
 * deleteOn() and then close(), while the cancel button only closes. Closing also returns the
 * window to the edit mode held in gDeleteObjectsReturnMode, and getOpen() keeps a second dialog
 * from being opened beside a running one.
 */
#include "dialogs/deleteItemsDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/applicationManager.h"
#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogUtilities.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "roof/roofParms.h"
#include "shell/StringTable.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"

namespace {

// The key of the dialog in the application's table of tool windows.
constexpr int kModelessKey = 0;
constexpr int kDeleteItemsDlgRequiredObjectMissing = 272000004;
// The kind boxes the scope of a single room leaves enabled: bits 0 to 5.
constexpr int32_t kRoomKinds = 6;
// The roof defaults that keep the roofs out of reach of the bulk deletion.
constexpr uint32_t kRoofsKept = 0x40;
// The 7 must match the bit of the "Roof" row in kKindBoxes, or setScope() would disable another
// box.
constexpr int32_t kRoofBox = deleteItemsDlg::kFirstKindBox + 7;

// Does not own the dialog: the constructor sets it and the destructor clears it.
deleteItemsDlg* gOpenDialog = nullptr;
int32_t gRememberedScope = 0;
int32_t gRememberedMask = 0;

// The boxes the dialog shows, in their order, with their kind bit.
struct KindBox {
    int32_t bit;
    const char* label;
};
// The first number is a bit position and not a mask: Roof's 7 stands for 1 << 7 = 0x80. It is also
// the offset of the box's id from kFirstKindBox, so the gaps in the numbering must stay.
constexpr KindBox kKindBoxes[] = {{1, "Fixtures"}, {2, "Furniture"},  {3, "Millwork"},        {4, "Electrical"},
                                  {5, "Text"},     {6, "Dimensions"}, {7, "Roof"},            {13, "Images"},
                                  {15, "Terrain Objects"}};

} // namespace

deleteItemsDlg::deleteItemsDlg(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kTemplateId, kModelessDialog), mScope(gRememberedScope), mMask(gRememberedMask)
{
    gOpenDialog = this;
}

// The pointer is cleared only while it still names this object, since a newer dialog may have
// replaced it already.
deleteItemsDlg::~deleteItemsDlg()
{
    if (gOpenDialog == this) {
        gOpenDialog = nullptr;
    }
    gRememberedScope = mScope;
    gRememberedMask = mMask;
}

// A finished dialog whose window still exists does not count as open, so a new one can be made
// before the old one is destroyed.
deleteItemsDlg* deleteItemsDlg::getOpen()
{
    return gOpenDialog != nullptr && !gOpenDialog->isFinished() ? gOpenDialog : nullptr;
}

int32_t deleteItemsDlg::getRememberedScope()
{
    return gRememberedScope;
}

int32_t deleteItemsDlg::getRememberedMask()
{
    return gRememberedMask;
}

void deleteItemsDlg::setRemembered(int32_t scope, int32_t mask)
{
    gRememberedScope = scope;
    gRememberedMask = mask;
}

void deleteItemsDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* scope = new wxStaticBoxSizer(new wxStaticBox(window, kScopeGroup, "Delete Scope"), wxVERTICAL);
    scope->Add(new wxRadioButton(window, kFirstScopeRadio, "Single Room", wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP),
               0, wxALL, 3);
    scope->Add(new wxRadioButton(window, kFirstScopeRadio + 1, "All Rooms On This Floor"), 0, wxALL, 3);
    column->Add(scope, 0, wxEXPAND | wxALL, 6);
    auto* kinds = new wxStaticBoxSizer(new wxStaticBox(window, kKindGroup, "Delete:"), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 12);
    for (const KindBox& box : kKindBoxes) {
        grid->Add(new wxCheckBox(window, kFirstKindBox + box.bit, box.label));
    }
    kinds->Add(grid, 0, wxALL, 4);
    column->Add(kinds, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    addButtonRow(window, column, {{IDOK, "&OK"}, {IDCANCEL, "Done"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

// Checks each box from its bit: a mask of 0x84 has bits 2 and 7 set and checks Furniture and Roof.
// setScope() comes last because it settles which of the boxes above the room kinds are enabled.
void deleteItemsDlg::initDialog(long)
{
    for (int32_t i = 0; i < kKindCount; ++i) {
        setItemValue(kFirstKindBox + i, int32_t((mMask >> i) & 1));
        if (i >= kRoomKinds) {
            disableItem(kFirstKindBox + i);
        }
    }
    setScope(mScope);
}

// Selects the radio button and enables the kinds beyond the first six only for a scope wider than
// a single room.
void deleteItemsDlg::setScope(int32_t scope)
{
    checkRadioButton(kFirstScopeRadio, kFirstScopeRadio + 2, kFirstScopeRadio + scope);
    mScope = scope;
    for (int32_t id = kFirstKindBox + kRoomKinds; id <= kFirstKindBox + kKindCount; ++id) {
        setItemEnabled(id, scope >= kThisFloor);
    }
    Document* document = getDocPtr();
    // Has to follow the loop, which would otherwise enable the roof box again.
    if (document != nullptr && document->getGenInfo() != nullptr &&
        (document->getRoofParms().getFlagWord() & kRoofsKept) != 0) {
        disableItem(kRoofBox);
    }
    // deleteOn() does nothing for a single room, so OK is hidden in that scope.
    setItemVisible(IDOK, scope != kSingleRoom);
    setItemString(IDCANCEL, loadResourceString(8103));
    Layout();
}

// Starts from mMask and only clears bits, so a kind needs both its bit and a checked box. With
// mMask 0x86 and the Roof box unchecked the result is 0x86 & ~0x80 = 0x06.
int32_t deleteItemsDlg::getMask() const
{
    int32_t mask = mMask;
    for (int32_t i = 0; i < kKindCount; ++i) {
        if (!isItemChecked(kFirstKindBox + i)) {
            mask &= ~(int32_t(1) << i);
        }
    }
    return mask;
}

int deleteItemsDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    const auto code = static_cast<uint16_t>(value >> 16);
    const bool kindBox = itemId >= kFirstKindBox && itemId < kFirstKindBox + kKindCount;
    const bool scopeRadio = itemId >= kFirstScopeRadio && itemId <= kFirstScopeRadio + 2;
    // Receiving the focus is not a choice; without this test, tabbing onto a radio button would
    // change the scope.
    if ((kindBox || scopeRadio) && code == kNotifySetFocus) {
        return 1;
    }
    if (kindBox) {
        const int32_t bit = int32_t(1) << (itemId - kFirstKindBox);
        // The bit is copied from the box and not toggled, so a repeated notification leaves the
        // mask right.
        mMask = isItemChecked(itemId) ? (mMask | bit) : (mMask & ~bit);
    } else if (scopeRadio) {
        setScope(itemId - kFirstScopeRadio);
    } else if (itemId == kCheckAll || itemId == kClearAll) {
        // For a single room only bits 0 to 5 change and the higher ones keep their values:
        // checking all with mMask 0x80 gives 0x80 | 0x3F = 0xBF.
        const int32_t count = mScope == kSingleRoom ? kRoomKinds : kKindCount;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t bit = int32_t(1) << i;
            setItemValue(kFirstKindBox + i, int32_t(itemId == kCheckAll ? 1 : 0));
            mMask = itemId == kCheckAll ? (mMask | bit) : (mMask & ~bit);
        }
    }
    return 1;
}

void deleteItemsDlg::deleteOn(TovelView* view)
{
    Document* document = getDocPtr();
    if (document == nullptr) {
        VIX_THROW(kDeleteItemsDlgRequiredObjectMissing, "getDocPtr()");
    }
    int32_t mask = getMask();
    // Floors without a plan are passed over, and one undo snapshot follows the whole loop instead
    // of one per floor.
    if (mScope == kAllFloors) {
        for (int32_t floor = 0; floor < document->getFloorCount(); ++floor) {
            if (plan* each = document->getFloorPlan(floor)) {
                each->deleteObjectsOfKinds(view, &mask);
            }
        }
        document->takeUndoSnapshot();
    } else if (mScope == kThisFloor) {
        plan* floor = view != nullptr ? view->getPlanPtr() : nullptr;
        // Without a view or its plan the failure is reported and no snapshot is taken.
        if (floor == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pPtr != NULL");
            return;
        }
        floor->deleteObjectsOfKinds(view, &mask);
        document->takeUndoSnapshot();
    }
}

// The deletion comes first because close() changes the edit mode and may destroy the dialog.
void deleteItemsDlg::applyPage(int)
{
    deleteOn(getViewPtr());
    close();
}

// Closes without deleting; the scope and kinds are still remembered.
void deleteItemsDlg::cancelDialog(int)
{
    close();
}

// Runs once, guarded by mClosed, so the edit mode is not restored a second time.
void deleteItemsDlg::close()
{
    if (mClosed) {
        return;
    }
    mClosed = true;
    Hide();
    // Stored here as well as in the destructor because a hidden dialog may be destroyed later,
    // while the next one reads these values in its constructor.
    gRememberedScope = mScope;
    gRememberedMask = mMask;
    // The mode the Delete Objects mode interrupted comes back.
    const int32_t mode = gDeleteObjectsReturnMode;
    // Cleared before setEditMode() runs, so the stored mode is used for one return only; 0 means
    // that there is none to restore.
    gDeleteObjectsReturnMode = 0;
    if (mode != 0) {
        TovelView* view = getViewPtr();
        if (basePlanWindow* window = view != nullptr ? view->getWindow() : nullptr) {
            window->setEditMode(mode, true);
        }
        ToolbarMgr::getInstance().pressModeButton(mode);
    }
    // Without the application's table to remove it, the dialog goes itself.
    if (!mOwnedByApplication) {
        Destroy();
    }
}

// Nothing is deleted here: the dialog belongs to the application's table if the key is free, and
// otherwise destroys itself in close(). The ownership flag must therefore be set before the dialog
// is shown.
void openDeleteItemsDialog(TovelView* view)
{
    if (deleteItemsDlg::getOpen() != nullptr) {
        return;
    }
    auto* dialog = new deleteItemsDlg(view, gFrameWindow);
    if (gApp != nullptr && !gApp->hasModelessWindow(kModelessKey)) {
        dialog->setOwnedByApplication();
        gApp->registerModelessWindow(kModelessKey, dialog);
    }
    dialog->doModal();
}
