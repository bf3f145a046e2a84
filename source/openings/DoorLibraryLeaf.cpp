// A door given a leaf from the library, a door checked for use as a plan's
// default, and a door lined up with another's bottom.
#include "document/Document.h"
#include <memory>

#include "document/basePlan.h"
#include "document/plan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "library/libSymbolElement.h"
#include "materials/MaterialObject.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/door.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// The hinged door tool.
constexpr int32_t kLibraryLeafPlacingTool = 335;
// A plan default's leaf style left to the default door.
constexpr long long kDefaultDoorWithoutStyle = 314005557;

} // namespace

bool door::setLibraryLeaf(basePlan* pln, const libSymbolElement& element)
{
    if (pln == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        return false;
    }
    const baseSymbol* source = element.getSymbol();
    if (source == nullptr) {
        return false;
    }
    pln->invalidateObject(this, -1, false);
    deleteDoorSymbol();
    auto* leaf = static_cast<baseSymbol*>(source->clone());
    if (genPlanInfo* info = pln->getGenInfo()) {
        // The leaf's own material records become numbers of the plan's table.
        if (MaterialObject* own = leaf->getMaterialObject()) {
            own->registerMaterials(*info);
        }
    }
    setDoorSymbol(leaf);
    mDoorStyle = kLibraryLeafStyleValue;
    if (mDoorType == kKindDoorway) {
        // A doorway given a leaf hangs it: one leaf, or two by its width.
        changeHingeSide(2, mSwingSide);
    }
    pln->invalidateObject(this, 2, true);
    if (Document* document = pln->getDocument()) {
        document->setModified(true);
    }
    return true;
}

bool door::placeFromLibrary(plan* pln, const Location2& point, const libSymbolElement& entry, bool checkOnly)
{
    if (entry.getSymbol() == nullptr) {
        return false;
    }
    if (pln == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        return false;
    }
    std::unique_ptr<opening> trial;
    opening* made = placeOpeningInNearestWall(*pln, point, Wall::kNoClickElevation, kLibraryLeafPlacingTool, nullptr, checkOnly);
    if (checkOnly) {
        // Only asked whether a door fits there: the trial goes again.
        trial.reset(made);
    }
    auto* placed = dynamic_cast<door*>(made);
    if (placed == nullptr) {
        return false;
    }
    if (!checkOnly) {
        placed->setLibraryLeaf(pln, entry);
    }
    return true;
}

void door::checkAsDefault()
{
    if (mDoorStyle == kFromDefault) {
        reportInternalError(__FILE__, __LINE__, kDefaultDoorWithoutStyle);
        mDoorStyle = 1;
    }
}

void door::matchBottomHeight(const lobject* other)
{
    const auto* below = dynamic_cast<const door*>(other);
    if (below == nullptr) {
        return;
    }
    // The height stays: the top moves by as much as the bottom.
    const int32_t height = getTopHeight() - getBottomHeight();
    setBottomHeight(below->getBottomHeight());
    setTopHeight(below->getBottomHeight() + height);
}
