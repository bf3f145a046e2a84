// The architectural blocks of the oldest designs' floors.
#include "document/LegacyBlockRecords.h"

#include "cabinets/ArchitecturalBlock.h"
#include "document/pictIO.h"
#include "document/plan.h"

std::unique_ptr<cabinet> readLegacyArchitecturalBlock(pictIO& file, plan& floor)
{
    auto block = std::make_unique<ArchitecturalBlock>(file, &floor, true);
    const int32_t slot = block->getSequenceNumber();
    // A block that names no slot joins no list by itself: it takes the
    // first free one, as a cabinet does, rather than being lost.
    if (slot < 0 && slot != cabinet::kUnplacedRecord) {
        block->setSequenceNumber(floor.addCabinet(block.get()));
    }
    return block;
}
