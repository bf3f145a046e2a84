// The architectural blocks of the oldest designs' floors.
#include "document/LegacyBlockRecords.h"

#include "cabinets/ArchitecturalBlock.h"
#include "document/pictIO.h"
#include "document/plan.h"

void joinLegacyCabinetSlot(plan& floor, cabinet& read)
{
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    const int32_t slot = read.getSequenceNumber();
    if (slot >= 0 && slot < SparsePtrArray<cabinet*>::kMaxSlots && cabinets.getAt(slot) == nullptr) {
        cabinets.setAt(slot, &read);
    } else {
        read.setSequenceNumber(floor.addCabinet(&read));
    }
}

std::unique_ptr<cabinet> readLegacyArchitecturalBlock(pictIO& file, plan& floor)
{
    auto block = std::make_unique<ArchitecturalBlock>(file, &floor, true);
    const int32_t slot = block->getSequenceNumber();
    // A block that names no slot joins no list by itself: it takes the
    // first free one, as a cabinet does, rather than being lost.
    if (slot < 0 && slot != cabinet::kUnplacedRecord) {
        joinLegacyCabinetSlot(floor, *block);
    }
    return block;
}
