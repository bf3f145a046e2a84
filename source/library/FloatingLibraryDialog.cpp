/*
 * Finds the library item equal to a given object and runs the choosers in which another can be
 * picked. A visitor turns the object's class into search criteria and a category mask, loads the
 * candidates one by one and stops at the first equal one; mask and item then tell the chooser
 * where to open. Both choosers ask an installed answerer first and open the window only when there
 * is none. MaterialState keeps a material and its 16-bit code in step as the selection changes.
 */
#include "library/FloatingLibraryDialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "draw/lineStyle.h"
#include "edit/WaitCursorManager.h"
#include "error/VixException.h"
#include "images/Backdrop.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "materials/matDesc.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"
#include "symbols/sprinklerObject.h"

namespace {

// Built on the first call, so an answerer can be installed at any time, even during static
// initialisation. It is empty until then, and empty means the window is used.
FloatingLibraryDialog::MaterialAnswerer& materialAnswerer()
{
    static FloatingLibraryDialog::MaterialAnswerer answerer;
    return answerer;
}

} // namespace

// --- Finding the item an object came from -------------------------------------------

namespace {

// Bits 0 to 24. Each mask below is a single bit within them, from 0x100 (bit 8) to 0x800000 (bit
// 23).
constexpr uint32_t kAllCategories = 0x1ffffff;
constexpr uint32_t kMaterialsMask = 0x100;
constexpr uint32_t kBackdropsMask = 0x400;
constexpr uint32_t kMoldingsMask = 0x800;
constexpr uint32_t kPlantsMask = 0x200000;
constexpr uint32_t kSprinklersMask = 0x400000;
constexpr uint32_t kLineStylesMask = 0x800000;

} // namespace

FindObjectInLibraryVisitor::FindObjectInLibraryVisitor()
{
    mCriteria.filterTypes = true;
    mCriteria.searchKeywords = false;
}

// The default constructor runs first, so the criteria are set up before accept calls back into a
// visit method and starts the search.
FindObjectInLibraryVisitor::FindObjectInLibraryVisitor(const lobject& object) : FindObjectInLibraryVisitor()
{
    object.accept(*this);
}

// Id 0 counts as found as long as the database path is set. getFoundItem makes no such test and
// also hands out the item of a search without result.
std::optional<LibraryItemData> FindObjectInLibraryVisitor::getRecord() const
{
    if (mFoundItem.id < 0 || mFoundItem.databasePath.empty()) {
        return std::nullopt;
    }
    return mFoundItem;
}

uint32_t FindObjectInLibraryVisitor::categoryMask(int32_t category)
{
    // A shift by 32 or more is undefined in C++, so the category is cut to five bits: 8 gives
    // 0x100, 33 gives 0x2.
    return 1u << (static_cast<uint32_t>(category) & 31u);
}

// Types and words are appended and never cleared, so a word put in earlier narrows this search
// too, and one visitor serves one object. The mask is set before searching and therefore holds
// even when nothing equal is found.
void FindObjectInLibraryVisitor::search(uint32_t mask, const std::string* word,
                                        const std::function<bool(const lobject& candidate)>& equal)
{
    mTypeMask = mask;
    mCriteria.types.push_back(primaryLibraryCategory(mask));
    if (word != nullptr) {
        mCriteria.words.push_back(*word);
    }
    findEqual(equal);
}

void FindObjectInLibraryVisitor::findEqual(const std::function<bool(const lobject& candidate)>& equal)
{
    const std::vector<std::string>& words = mCriteria.words;
    // all_of is true for an empty list, so emptiness is tested first. Without that test the
    // classes that pass no word would never be searched. A list such as {""} ends here with
    // nothing found.
    if (!words.empty() && std::all_of(words.begin(), words.end(), [](const std::string& w) { return w.empty(); })) {
        return;
    }
    LibraryDatabaseManager& manager = LibraryDatabaseManager::getInstance();
    std::vector<ElementQueryRow> rows;
    // Outside the try below: a failure of the query itself reaches the caller, while a failure to
    // load one row costs only that row.
    manager.search(mCriteria, rows);
    for (const ElementQueryRow& row : rows) {
        std::shared_ptr<libObjectElement> element;
        try {
            if (LibraryDatabase* database = manager.getDatabase(row.databasePath)) {
                element = database->loadLibraryElement(row.id);
            }
        } catch (const std::exception&) {
            // A candidate that cannot be read is passed over.
            continue;
        }
        // The element is also null when the manager has no database for the row's path.
        if (!element || !element->getObject()) {
            continue;
        }
        if (equal(*element->getObject())) {
            mFoundItem = LibraryItemData{row.id, row.databasePath, {}};
            return;
        }
    }
}

// The fallback for classes without a visit of their own: no search is made, and the chooser gets
// all categories and a blank start item.
bool FindObjectInLibraryVisitor::visit(const lobject&)
{
    mTypeMask = kAllCategories;
    mFoundItem = LibraryItemData();
    return true;
}

bool FindObjectInLibraryVisitor::visit(const baseSymbol& symbol)
{
    const std::string name = symbol.getTypeName();
    search(categoryMask(symbol.getSymbolKind()), &name, [&](const lobject& candidate) {
        // The cast comes before the comparison because a row's category does not prove the class
        // of the object loaded from it.
        const auto* found = dynamic_cast<const baseSymbol*>(&candidate);
        return found != nullptr && *found == symbol;
    });
    return true;
}

bool FindObjectInLibraryVisitor::visit(const matDesc& material)
{
    const std::string name = material.getName();
    search(kMaterialsMask, &name, [&](const lobject& candidate) {
        auto* found = const_cast<matDesc*>(dynamic_cast<const matDesc*>(&candidate));
        if (found == nullptr) {
            return false;
        }
        // The image is reloaded before the comparison, so isEqual judges the candidate with its
        // image in place. Reloading changes the candidate, hence the const_cast above.
        found->reloadImage();
        return found->isEqual(material);
    });
    return true;
}

bool FindObjectInLibraryVisitor::visit(const Backdrop& backdrop)
{
    search(kBackdropsMask, nullptr, [&](const lobject& candidate) {
        auto* found = const_cast<Backdrop*>(dynamic_cast<const Backdrop*>(&candidate));
        if (found == nullptr) {
            return false;
        }
        found->reloadImage();
        return *found == backdrop;
    });
    return true;
}

bool FindObjectInLibraryVisitor::visit(const moldingObject& molding)
{
    const std::string name = molding.getTypeName();
    // Where the molding sits on its owner (its offset, the edge it is
    // measured from and its side) does not make it another library item.
    search(kMoldingsMask, &name, [&](const lobject& candidate) {
        const auto* found = dynamic_cast<const moldingObject*>(&candidate);
        if (found == nullptr) {
            return false;
        }
        // The probe is a copy, so the candidate keeps its own placement. Once it has taken over
        // the molding's placement, equals can differ only on the remaining properties.
        moldingObject probe(*found);
        probe.takePlacementOf(molding);
        return probe.equals(molding);
    });
    return true;
}

bool FindObjectInLibraryVisitor::visit(const plantImage& plant)
{
    search(kPlantsMask, nullptr, [&](const lobject& candidate) {
        const auto* found = dynamic_cast<const plantImage*>(&candidate);
        return found != nullptr && *found == plant;
    });
    return true;
}

bool FindObjectInLibraryVisitor::visit(const sprinklerObject& sprinkler)
{
    search(kSprinklersMask, nullptr, [&](const lobject& candidate) {
        const auto* found = dynamic_cast<const sprinklerObject*>(&candidate);
        return found != nullptr && *found == sprinkler;
    });
    return true;
}

bool FindObjectInLibraryVisitor::visit(const lineStyle& style)
{
    search(kLineStylesMask, nullptr, [&](const lobject& candidate) {
        const auto* found = dynamic_cast<const lineStyle*>(&candidate);
        return found != nullptr && *found == style;
    });
    return true;
}

// The element's name goes in before its object is visited, so it takes part in the object's
// search. A plant, which passes no word, is then searched by the element's name; a symbol is
// searched with two words, that name and its type name.
bool FindObjectInLibraryVisitor::visit(const libElement& element)
{
    mCriteria.words.push_back(element.getName());
    if (const auto* objectElement = dynamic_cast<const libObjectElement*>(&element);
        objectElement != nullptr && objectElement->getObject()) {
        objectElement->getObject()->accept(*this);
    }
    // Set last, because the object's visit has just narrowed the mask to its own category.
    mTypeMask = kAllCategories;
    return true;
}

// --- Choosing -----------------------------------------------------------------------

namespace {

FloatingLibraryDialog::ChooserAnswerer& chooserAnswerer()
{
    static FloatingLibraryDialog::ChooserAnswerer answerer;
    return answerer;
}

} // namespace

// The previous answerer is returned, so a caller can put it back when done. Passing an empty one
// brings the window back.
FloatingLibraryDialog::ChooserAnswerer FloatingLibraryDialog::setChooserAnswerer(ChooserAnswerer answerer)
{
    return std::exchange(chooserAnswerer(), std::move(answerer));
}

std::shared_ptr<libObjectElement> FloatingLibraryDialog::runChooser(coreWindow* owner, uint32_t typeMask,
                                                                    const LibraryItemData& startItem)
{
    if (chooserAnswerer()) {
        return chooserAnswerer()(typeMask, startItem);
    }
    return runLibraryChooser(owner, typeMask, startItem);
}

bool libraryManager::chooseFromLibrary(coreWindow* owner, uint32_t typeMask)
{
    if (owner == nullptr) {
        VIX_THROW(kVixNullPointer, "owner");
    }
    // Cleared before the chooser runs, so an exception from it does not leave the previous choice
    // standing.
    mChosenElement.reset();
    mChosenElement = FloatingLibraryDialog::runChooser(owner, typeMask, LibraryItemData());
    return mChosenElement != nullptr;
}

bool libraryManager::chooseLibraryItem(coreWindow* owner, const lobject& object)
{
    // Holds until the method returns, so it covers the search as well as the chooser.
    const ScopedWaitCursorDisable noWaitCursor(WaitCursorManager::getInstance());
    FindObjectInLibraryVisitor visitor;
    object.accept(visitor);
    mChosenElement.reset();
    mChosenElement = FloatingLibraryDialog::runChooser(owner, visitor.getTypeMask(), visitor.getFoundItem());
    return mChosenElement != nullptr;
}

FloatingLibraryDialog::MaterialAnswerer FloatingLibraryDialog::setMaterialAnswerer(MaterialAnswerer answerer)
{
    return std::exchange(materialAnswerer(), std::move(answerer));
}

bool FloatingLibraryDialog::runMaterialSelection(coreWindow* owner, const MaterialRequest& request,
                                                 MaterialChoice& choice)
{
    if (!materialAnswerer()) {
        return runMaterialChooser(owner, request, choice);
    }
    // Filled aside, since an answerer may write into it and still return false; the caller's
    // choice changes only after true.
    MaterialChoice answered;
    if (!materialAnswerer()(request, answered)) {
        return false;
    }
    choice = std::move(answered);
    return true;
}

// A null element or one whose object is not a material leaves the material null, yet the code
// still becomes 0x8003. Callers must therefore test the material and not rely on the code alone.
void FloatingLibraryDialog::MaterialState::takeLibrarySelection(const std::shared_ptr<libObjectElement>& element)
{
    material.reset();
    if (element) {
        material = std::dynamic_pointer_cast<matDesc>(element->getObject());
    }
    code = kCodeLibraryMaterial;
}

// Switching the box off goes back to the current library selection, not to a default material
// chosen by number before.
void FloatingLibraryDialog::MaterialState::useDefaultMaterial(bool on,
                                                              const std::shared_ptr<libObjectElement>& selection)
{
    if (on) {
        material.reset();
        code = kCodeDefaultMaterial;
    } else {
        takeLibrarySelection(selection);
    }
}

void FloatingLibraryDialog::MaterialState::takeDefaultMaterial(int32_t number, std::shared_ptr<matDesc> chosen)
{
    material = std::move(chosen);
    // Only the low 16 bits count: 5 gives 0xFFFB, -5 gives 0x0005, and both 0 and 65536 give
    // 0x8002.
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(number) & 0xFFFFu);
    code = low != 0 ? static_cast<uint16_t>(static_cast<uint32_t>(-int64_t(number)) & 0xFFFFu) : kCodeDefaultOfPlan;
}
