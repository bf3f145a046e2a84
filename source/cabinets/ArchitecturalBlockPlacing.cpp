#include "cabinets/ArchitecturalBlockPlacing.h"

#include <memory>

#include "cabinets/ArchitecturalBlock.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"

namespace {

// "Objects made on this floor ..." written to the message log before a
// cabinet is made on a floor whose creation log is on.
constexpr int kPlanCreateLogNote = 272004460;
// Against-wall fitting that keeps the cabinet's kind and takes the start of
// its depth line as the reference point.
constexpr int32_t kFitKeepingKindAtStart = 101;

baseSymbol* copyOfDefaultSymbol(const baseSymbol* symbol)
{
    return symbol != nullptr ? static_cast<baseSymbol*>(symbol->clone()) : nullptr;
}

// The library parts the new cabinet leaves to the default: a door, drawer or
// end panel whose style follows the default, and each hardware slot whose kind
// follows it, take a copy of the default cabinet's symbol when they have none.
void fillLibraryPartsFromDefault(cabinet& made, const cabinet& fallback)
{
    if (made.getDoorSymbol() == nullptr && made.getDoorStyle() == cabinet::kDefault32) {
        made.setDoorSymbol(copyOfDefaultSymbol(fallback.getDoorSymbol()));
    }
    if (made.getDrawerSymbol() == nullptr && made.getDrawerStyle() == cabinet::kDefault32) {
        made.setDrawerSymbol(copyOfDefaultSymbol(fallback.getDrawerSymbol()));
    }
    if (made.getEndPanelSymbol() == nullptr && made.getEndPanelStyle() == cabinet::kDefault32) {
        made.setEndPanelSymbol(copyOfDefaultSymbol(fallback.getEndPanelSymbol()));
    }
    for (int slot = 0; slot < cabinet::cPullCount; ++slot) {
        if (made.getPullSymbol(slot) == nullptr && made.getPullKind(slot) == cabinet::kDefault16) {
            made.setPullSymbol(slot, copyOfDefaultSymbol(fallback.getPullSymbol(slot)));
        }
    }
}

} // namespace

bool checkPlanCreateLog(TovelView& view)
{
    plan* floor = view.getPlanPtr();
    if (floor == nullptr) {
        return false;
    }
    if (floor->isAtticFloor()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kPlanCreateLogNote);
    }
    return true;
}

cabinet* createCabinetFromLibrary(TovelView& view, const Location2& point, int32_t kind,
                                  const libSymbolElement* item)
{
    if (item == nullptr || view.getPlanPtr() == nullptr || !checkPlanCreateLog(view) ||
        kind != kPlaceArchitecturalBlockCommand) {
        return nullptr;
    }
    plan* floor = view.getPlanPtr();
    const auto* libraryCabinet = dynamic_cast<const cabinet*>(item->getObject().get());
    if (libraryCabinet == nullptr) {
        return nullptr;
    }
    const auto* fallback = dynamic_cast<const cabinet*>(floor->getDefaultCabinet(libraryCabinet->getKind()));
    std::unique_ptr<cabinet> copy(libraryCabinet->getPolyLine());
    if (copy == nullptr) {
        return nullptr;
    }
    // A library that measures in the other unit system gives the plan the
    // cabinet at its real size.
    const bool planIsMetric = gUseMetric != 0;
    if (item->isMetric() != planIsMetric) {
        copy->convertUnits(planIsMetric);
    }
    copy->setCabinetFlags(copy->getCabinetFlags() | cabinet::kBeingPlaced);
    copy->moveBy(point - copy->getInsertPoint());
    copy->initForPlan(floor, floor);
    copy->updateFaces(3);
    if (copy->placeNewCabinet(&view, kFitKeepingKindAtStart, false, copy->getWidth(), false)) {
        // No room: the copy leaves the plan's list as it is deleted.
        return nullptr;
    }
    lobject::copyLayerToPlan(libraryCabinet->getBasePlanPtr(), floor, copy->getEffectiveLayerId());
    // A refused object is deleted by the view.
    cabinet* placed = copy.release();
    if (!view.acceptNewObject(placed)) {
        return nullptr;
    }
    if (fallback != nullptr) {
        fillLibraryPartsFromDefault(*placed, *fallback);
    }
    auto* block = dynamic_cast<ArchitecturalBlock*>(placed);
    if (block != nullptr) {
        // The members' contacts with each other, from the numbers the copy
        // carries.
        block->linkAgainstObjects();
    }
    placed->setCabinetFlags(placed->getCabinetFlags() & ~cabinet::kBeingPlaced);
    if (block != nullptr) {
        // Fitting sets the box of a new cabinet around the point without
        // moving the members: the box is fitted to the members again.
        block->update();
    }
    return placed;
}

cabinet* placeLibraryArchitecturalBlock(TovelView& view, const Location2& point, int32_t command,
                                        const libSymbolElement& element)
{
    return createCabinetFromLibrary(view, point, command, &element);
}
