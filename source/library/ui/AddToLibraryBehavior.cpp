#include "library/AddToLibraryBehavior.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <wx/choice.h>
#include <wx/sizer.h>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/cadBlockInst.h"
#include "cad/polyLine.h"
#include "dialogs/DialogUtilities.h"
#include "edit/edit.h"
#include "electrical/Electrical.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "images/BillBoard.h"
#include "library/ui/AddToLibraryAsDialog.h"
#include "library/libraryManager.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "shape/ExtrusionProfile.h"
#include "symbols/SymbolObject.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"

namespace {

constexpr int32_t kCabinetModules = 6;
constexpr int32_t kCabinetFronts = 5;
constexpr int32_t kArchitecturalBlocks = 19;
constexpr int32_t kElectrical = 2;
constexpr int32_t kWindows = 3;
constexpr int32_t kDoorways = 4;
constexpr int32_t kDoors = 7;
constexpr int32_t kCadBlocks = 12;
constexpr int32_t kMoldings = 11;
constexpr int32_t kImages = 9;
constexpr int32_t kTerrain = 13;

AddToLibraryBehavior::CategoryQuestion& categoryQuestion()
{
    static AddToLibraryBehavior::CategoryQuestion question;
    return question;
}

std::optional<int32_t> askCategory(const std::vector<int32_t>& allowed)
{
    if (categoryQuestion()) {
        return categoryQuestion()(allowed);
    }
    AddToLibraryAsDialog dialog(allowed);
    if (dialog.doModal() > 0) {
        return dialog.getCategory();
    }
    return std::nullopt;
}

} // namespace

AddToLibraryBehavior::AddToLibraryBehavior(edit& owner, int32_t commandId) : EditCommandBehavior(owner, commandId) {}

// --- Categories by class ----------------------------------------------------------

bool AddToLibraryBehavior::CategoriesVisitor::visit(const lobject&)
{
    mCategories.push_back(kNoLibraryCategory);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const cabinet& object)
{
    mCategories.push_back(kCabinetModules);
    if (mCommandId == kAddToLibraryAsCommand && object.getLibraryFront() != nullptr) {
        mCategories.push_back(kCabinetFronts);
    }
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const SymbolObject& object)
{
    mCategories.push_back(object.getSymbolKind());
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const ArchitecturalBlock&)
{
    mCategories.push_back(kArchitecturalBlocks);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const Electrical&)
{
    mCategories.push_back(kElectrical);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const nwindow&)
{
    mCategories.push_back(kWindows);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const mullOpening& object)
{
    // A mulled unit with a door among its openings is a doorway.
    bool hasDoor = false;
    for (int32_t i = 0; i < object.getNopens(); ++i) {
        hasDoor = hasDoor || dynamic_cast<const door*>(object.getPart(i)) != nullptr;
    }
    mCategories.push_back(hasDoor ? kDoorways : kWindows);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const cadBlockInst&)
{
    mCategories.push_back(kCadBlocks);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const polyLine& object)
{
    const int16_t type = object.which();
    bool profile = false;
    if (type == 36 || type == 48 || type == 49) {
        // Asked of a copy turned the way a profile runs.
        polyLine copy(object, true);
        copy.recalculate();
        if (copy.isClosed() && copy.getSignedArea() < 0.0) {
            copy.reverse();
            copy.recalculate();
        }
        profile = canMakeMoldingProfile(copy);
    }
    mCategories.push_back(profile ? kMoldings : kNoLibraryCategory);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const BillBoard&)
{
    mCategories.push_back(kImages);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const TerrainSpace::Terrain&)
{
    mCategories.push_back(kTerrain);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const TerrainSpace::ElevationPoint&)
{
    mCategories.push_back(kTerrain);
    return true;
}

bool AddToLibraryBehavior::CategoriesVisitor::visit(const door& object)
{
    mCategories.push_back(kDoorways);
    if (mCommandId == kAddToLibraryAsCommand && object.getLibraryDoor() != nullptr) {
        mCategories.push_back(kDoors);
    }
    return true;
}

// --- Choosing and storing -----------------------------------------------------------

AddToLibraryBehavior::CategoryQuestion AddToLibraryBehavior::setCategoryQuestion(CategoryQuestion question)
{
    return std::exchange(categoryQuestion(), std::move(question));
}

std::optional<int32_t> AddToLibraryBehavior::chooseCategory(const lobject& object, int32_t commandId,
                                                            std::vector<int32_t>& chosen)
{
    CategoriesVisitor visitor(commandId);
    object.accept(visitor);
    const std::vector<int32_t> categories = visitor.getCategories();
    if (categories.empty()) {
        throwExpressionFailed("!categories.empty()", __FILE_NAME__, __LINE__);
    }
    int32_t result = categories.front();
    if (commandId == kAddToLibraryAsCommand) {
        const auto known = std::find_if(categories.begin(), categories.end(), [&](int32_t category) {
            return std::find(chosen.begin(), chosen.end(), category) != chosen.end();
        });
        if (known != categories.end()) {
            result = *known;
        } else if (const std::optional<int32_t> answer = askCategory(categories)) {
            result = *answer;
            chosen.push_back(result);
        } else {
            result = kNoLibraryCategory;
        }
    }
    if (result == kNoLibraryCategory) {
        return std::nullopt;
    }
    return result;
}

bool AddToLibraryBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    const std::vector<lobject*> objects = getEdit().getSelectedObjects();
    std::vector<int32_t> chosen;
    for (const lobject* object : objects) {
        if (object == nullptr) {
            VIX_THROW(kVixNullPointer, "*iter");
        }
        if (const std::optional<int32_t> category = chooseCategory(*object, getCommandId(), chosen)) {
            libraryManager::getInstance().addObjectToLibrary(object, *category);
        }
    }
    return true;
}

// --- The dialog ---------------------------------------------------------------------

namespace {

wxPoint& rememberedPosition()
{
    static wxPoint position(150, 150);
    return position;
}

} // namespace

AddToLibraryAsDialog::AddToLibraryAsDialog(std::vector<int32_t> allowed)
    : modalDialog(nullptr, nullptr, kTemplate, kDialogBox), mAllowed(std::move(allowed))
{
}

std::string AddToLibraryAsDialog::getPageTitle(int page) const
{
    return page == 0 ? "Add to Library As" : " ";
}

void AddToLibraryAsDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxChoice(window, kCategoryCombo, wxDefaultPosition, wxSize(260, -1)), 0, wxEXPAND | wxALL, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void AddToLibraryAsDialog::initDialog(long)
{
    if (mAllowed.empty()) {
        throwExpressionFailed("!getAllowedCategories().empty()", __FILE_NAME__, __LINE__);
    }
    libraryManager& manager = libraryManager::getInstance();
    manager.loadKindNames();
    const std::vector<std::string>& names = manager.getKindNames();
    clearItemList(kCategoryCombo);
    for (const int32_t category : mAllowed) {
        const bool named = category >= 0 && size_t(category) < names.size() && category < libCOUNT;
        const int32_t index = addItemString(kCategoryCombo, named ? names[size_t(category)] : std::string());
        setItemData(kCategoryCombo, index, category);
    }
    selectItemData(kCategoryCombo, mAllowed.front());
    Move(rememberedPosition());
}

void AddToLibraryAsDialog::applyPage(int)
{
    const int32_t value = getSelectedItemData(kCategoryCombo);
    if (!(value >= 0 && value < libCOUNT)) {
        throwExpressionFailed("value >= 0 && value < libCOUNT", __FILE_NAME__, __LINE__);
    }
    mCategory = value;
}

void AddToLibraryAsDialog::onClosing()
{
    rememberedPosition() = GetPosition();
}

wxPoint AddToLibraryAsDialog::getRememberedPosition()
{
    return rememberedPosition();
}

void AddToLibraryAsDialog::setRememberedPosition(const wxPoint& position)
{
    rememberedPosition() = position;
}
