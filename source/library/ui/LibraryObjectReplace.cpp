// Replacing placed objects by library objects.
#include "library/LibraryObjectReplace.h"

#include <memory>
#include <utility>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/button.h>

#include "app/coreWindow.h"
#include "app/mdiWindow.h"
#include "dialogs/DialogUtilities.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "images/BillBoard.h"
#include "library/LibMgr.h"
#include "library/ui/LibraryObjectReplaceDialog.h"
#include "library/libElement.h"
#include "library/libraryManager.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantObject.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "view3d/viewScene.h"

namespace {

constexpr uint32_t kElectricalBit = 0x4;
constexpr uint32_t kWindowsBit = 0x8;
constexpr uint32_t kDoorwaysBit = 0x10;
constexpr uint32_t kDoorsBit = 0x80;
constexpr uint32_t kImagesBit = 0x200;
constexpr uint32_t kCadBlocksBit = 0x1000;
constexpr uint32_t kPlantsBit = 0x200000;
// Fixtures, furnishings, cabinets and the other box-shaped kinds.
constexpr uint32_t kBoxKindsMask = 0xfc063;
constexpr uint32_t kBoxReplaceMask = 0x4fc063;

constexpr int kCaptionString = 2818;
constexpr int kFolderChosenString = 2819;
constexpr int kNoElementString = 2794;
constexpr int kNotCompatibleString = 2800;

int32_t& rememberedMode()
{
    static int32_t mode = 0;
    return mode;
}

} // namespace

// --- Masks and compatibility ---------------------------------------------------------

uint32_t library_replace::replaceMaskOf(const lobject& object)
{
    const int16_t type = object.which();
    if (type == 66) {
        return kImagesBit | kPlantsBit;
    }
    if (dynamic_cast<const plantObject*>(&object) != nullptr) {
        return kPlantsBit;
    }
    switch (type) {
    case 9:
        return kDoorwaysBit;
    case 10:
    case 55:
        return kWindowsBit;
    case 15:
    case 16:
    case 17:
    case 123:
    case 125:
        return kBoxReplaceMask;
    case 21:
        return kElectricalBit;
    case 41:
        return kCadBlocksBit;
    default:
        reportInternalError(__FILE_NAME__, __LINE__, 314007754);
        return 0;
    }
}

bool library_replace::isCompatible(uint32_t mask, int32_t category, const lobject* elementObject)
{
    switch (category) {
    case 2:
        return (mask & kElectricalBit) != 0;
    case 3:
        return (mask & kWindowsBit) != 0;
    case 4:
    case 7:
        return (mask & (kDoorwaysBit | kDoorsBit)) != 0;
    case 9:
        return (mask & kImagesBit) != 0;
    case 12:
        return (mask & kCadBlocksBit) != 0;
    case 21:
        return (mask & kPlantsBit) != 0 && (dynamic_cast<const baseSymbol*>(elementObject) != nullptr ||
                                              dynamic_cast<const BillBoard*>(elementObject) != nullptr);
    case 8:
    case 10:
    case 11:
    case 13:
    case 23:
        return false;
    case 0:
    case 1:
    case 5:
    case 6:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 22:
        return (mask & kBoxKindsMask) != 0;
    default:
        reportInternalError(__FILE_NAME__, __LINE__, 314007758);
        return false;
    }
}

int32_t library_replace::getRememberedMode()
{
    return rememberedMode();
}

void library_replace::setRememberedMode(int32_t mode)
{
    rememberedMode() = mode;
}

// --- The handler -------------------------------------------------------------------------

LibraryObjectReplaceHandler::LibraryObjectReplaceHandler(lobject* object, const libElement& element, TovelView& view,
                                                         int32_t mode)
    : mMode(mode)
{
    if (mMode == 0) {
        replaceOne(object, element, view);
    } else {
        replaceIdentical(object, element, view);
    }
    if (basePlan* plan = view.getBasePlanPtr()) {
        plan->invalidateObject(nullptr, 2, true);
    }
}

std::vector<lobject*> library_replace::collectIdentical(lobject& object, basePlan& plan, int32_t mode)
{
    std::vector<lobject*> objects;
    plan.visitObjects(objects);
    const int32_t room = mode == 1 ? object.findRoom(&plan) : -1;
    std::vector<lobject*> identical{&object};
    for (lobject* candidate : objects) {
        if (candidate == &object || !object.isSameAs(candidate)) {
            continue;
        }
        if (mode == 1 && candidate->findRoom(&plan) != room) {
            continue;
        }
        identical.push_back(candidate);
    }
    return identical;
}

// The plan objects are replaced in: a 3D view's floor plan.
static basePlan* replacementPlan(TovelView& view)
{
    basePlan* plan = view.getBasePlanPtr();
    if (dynamic_cast<viewScene*>(plan) != nullptr) {
        plan = view.getPlanPtr();
    }
    return plan;
}

void LibraryObjectReplaceHandler::replaceIdentical(lobject* object, const libElement& element, TovelView& view)
{
    basePlan* plan = replacementPlan(view);
    if (object == nullptr || plan == nullptr) {
        return;
    }
    for (lobject* identical : library_replace::collectIdentical(*object, *plan, mMode)) {
        identical->prepareForReplace();
        replaceOne(identical, element, view);
    }
}

void LibraryObjectReplaceHandler::replaceOne(lobject* object, const libElement& element, TovelView& view)
{
    mReplaced = false;
    if (object == nullptr) {
        return;
    }
    basePlan* plan = replacementPlan(view);
    if (plan == nullptr) {
        return;
    }
    const Location2 point = object->getPosition();
    // An opening leaves its wall first, so that its replacement finds the
    // room it took there and the wall never lists a deleted opening; it
    // goes back when nothing replaces it.
    auto* oldOpening = dynamic_cast<opening*>(object);
    Wall* oldWall = oldOpening != nullptr ? oldOpening->getWall() : nullptr;
    if (oldWall != nullptr) {
        oldOpening->setOpeningWall(nullptr);
    }
    // An element that makes no new object leaves the old one in its plan,
    // untouched.
    lobject* created = nullptr;
    try {
        created = const_cast<libElement&>(element).createInstance(view, point);
    } catch (const VixException& failure) {
        failure.report();
    }
    if (created == nullptr) {
        if (oldWall != nullptr) {
            oldWall->addOpening(oldOpening, Wall::kAddQuiet, false);
            oldWall->update(Wall::kUpdateInPlan);
        }
        return;
    }
    plan->invalidateObject(object, -1, true);
    object->detach();
    plan->removeObject(object);
    delete object;
    created->update(2);
    plan->invalidateObject(created, -1, true);
    mReplaced = true;
}

// --- The command -------------------------------------------------------------------------

ReplaceFromLibraryBehavior::ReplaceFromLibraryBehavior(edit& owner)
    : EditCommandBehavior(owner, kReplaceFromLibraryCommand)
{
}

bool ReplaceFromLibraryBehavior::mouseUp(std::vector<lobject*>& changed, lobject*, lobject*)
{
    const std::vector<lobject*> objects = getEdit().getSelectedObjects();
    if (objects.size() > 1) {
        throwExpressionFailed("!(objects.size() > 1)", __FILE_NAME__, __LINE__);
    }
    if (objects.empty()) {
        throwExpressionFailed("!(objects.empty())", __FILE_NAME__, __LINE__);
    }
    TovelView& view = getEdit().getView();
    coreWindow* owner = view.getMdiWindow() != nullptr ? dynamic_cast<coreWindow*>(view.getMdiWindow()) : nullptr;
    LibraryObjectReplaceDialog dialog(&view, owner, *objects.front());
    if (dialog.doModal() > 0 && dialog.getChosenElement()) {
        changed.clear();
        setEditObject(nullptr);
        LibraryObjectReplaceHandler(objects.front(), *dialog.getChosenElement(), view,
                                    library_replace::getRememberedMode());
        getEdit().clearSelection();
    }
    return true;
}

// --- The dialog --------------------------------------------------------------------------

LibraryObjectReplaceDialog::LibraryObjectReplaceDialog(TovelView* view, coreWindow* owner, const lobject& object)
    : modalDialog(view, owner, kTemplate, kDialogBox), mReplaceMask(library_replace::replaceMaskOf(object))
{
}

std::string LibraryObjectReplaceDialog::getPageTitle(int page) const
{
    return page == 0 ? "Replace From Library" : " ";
}

void LibraryObjectReplaceDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* with = new wxStaticBoxSizer(wxHORIZONTAL, window, "Replace with");
    with->Add(new wxStaticText(window, kSelectedText, "No Item Selected"), 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    with->Add(new wxButton(window, kLibraryButton, "Library..."), 0, wxALL, 4);
    column->Add(with, 0, wxEXPAND | wxALL, 6);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, window, "Replacement Options");
    options->Add(new wxRadioButton(window, kReplaceSelected, "Replace selected object", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP),
                 0, wxALL, 3);
    options->Add(new wxRadioButton(window, kReplaceInRoom, "Replace identical objects in room"), 0, wxALL, 3);
    options->Add(new wxRadioButton(window, kReplaceOnFloor, "Replace identical objects on floor"), 0, wxALL, 3);
    column->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void LibraryObjectReplaceDialog::initDialog(long)
{
    disableItem(IDOK);
    int32_t mode = rememberedMode();
    if ((mReplaceMask & (kWindowsBit | kDoorwaysBit)) != 0) {
        disableItem(kReplaceInRoom);
        if (mode == 1) {
            mode = 0;
        }
    }
    const int32_t checked = mode == 2 ? kReplaceOnFloor : mode == 1 ? kReplaceInRoom : kReplaceSelected;
    checkRadioButton(kReplaceSelected, kReplaceOnFloor, checked);
}

int32_t LibraryObjectReplaceDialog::getMode() const
{
    if (isButtonChecked(kReplaceOnFloor)) {
        return 2;
    }
    return isButtonChecked(kReplaceInRoom) ? 1 : 0;
}

int LibraryObjectReplaceDialog::onCommand(int32_t itemId, uint32_t, wxWindow*, int)
{
    if (itemId == kLibraryButton) {
        chooseLibraryItem();
    }
    return 1;
}

void LibraryObjectReplaceDialog::chooseLibraryItem()
{
    libraryManager& manager = libraryManager::getInstance();
    if (!manager.chooseFromLibrary(this, mReplaceMask)) {
        return;
    }
    const std::shared_ptr<libObjectElement> element = manager.getChosenElement();
    if (!element) {
        return;
    }
    if (element->isItem()) {
        mChosen = element;
        enableItem(IDOK);
        setItemString(kSelectedText, element->getName());
        return;
    }
    messageBoxString(loadResourceString(kFolderChosenString), loadResourceString(kCaptionString), 0, false);
}

bool LibraryObjectReplaceDialog::isCompatible() const
{
    if (!mChosen) {
        return false;
    }
    const auto* objectElement = dynamic_cast<const libObjectElement*>(mChosen.get());
    return library_replace::isCompatible(mReplaceMask, mChosen->getKind(),
                                         objectElement != nullptr ? objectElement->getObject().get() : nullptr);
}

bool LibraryObjectReplaceDialog::validateDialog(int)
{
    if (!mChosen) {
        messageBoxString(loadResourceString(kNoElementString), loadResourceString(kCaptionString), 0, false);
        return false;
    }
    if (!isCompatible()) {
        messageBoxString(loadResourceString(kNotCompatibleString), loadResourceString(kCaptionString), 0, false);
        return false;
    }
    return true;
}

void LibraryObjectReplaceDialog::applyPage(int)
{
    rememberedMode() = getMode();
}
