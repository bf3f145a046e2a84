#include "cabinets/ArchitecturalBlockPlacing.h"

#include <memory>

#include "cabinets/ArchitecturalBlock.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "library/libSymbolElement.h"
#include "shell/TovelView.h"

namespace {

// "Objects made on this floor ..." shown before a cabinet is made on a
// flagged floor.
constexpr int kBlockPlacingFloorNote = 272004460;
// Against-wall fitting that keeps the cabinet's kind and takes the start of
// its depth line as the reference point.
constexpr int32_t kFitKeepingKindAtStart = 101;

} // namespace

cabinet* placeLibraryArchitecturalBlock(TovelView& view, const Location2& point, int32_t command,
                                        const libSymbolElement& element)
{
    if (command != kPlaceArchitecturalBlockCommand) {
        return nullptr;
    }
    plan* floor = view.getPlanPtr();
    if (floor == nullptr) {
        return nullptr;
    }
    if (floor->isAtticFloor()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kBlockPlacingFloorNote);
    }
    const auto* libraryCabinet = dynamic_cast<const cabinet*>(element.getObject().get());
    if (libraryCabinet == nullptr) {
        return nullptr;
    }
    std::unique_ptr<cabinet> copy(libraryCabinet->getPolyLine());
    if (copy == nullptr) {
        return nullptr;
    }
    copy->setCabinetFlags(copy->getCabinetFlags() | cabinet::kBeingPlaced);
    copy->moveBy(point - copy->getInsertPoint());
    copy->initForPlan(floor, floor);
    copy->updateFaces(3);
    if (copy->placeNewCabinet(&view, kFitKeepingKindAtStart, false, copy->getWidth(), false)) {
        // No room: the copy leaves the plan's list as it is deleted.
        return nullptr;
    }
    // A refused object is deleted by the view.
    cabinet* placed = copy.release();
    if (!view.acceptNewObject(placed)) {
        return nullptr;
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
