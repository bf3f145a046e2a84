// The free-standing fireplaces of the oldest designs' floors.
#include "document/LegacyFireplaceRecord.h"

#include <memory>

#include "document/LegacyBlockRecords.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "shape/firePlaceC.h"

// Reads a fireplace that is tied to the floor before the read. A failed read undoes the tie with
// joinPlan(nullptr) before the fireplace is destroyed; a good one goes on to a cabinet slot.
firePlaceC* readLegacyFireplaceRecord(pictIO& file, plan& floor)
{
    auto fireplace = std::make_unique<firePlaceC>();
    fireplace->joinPlan(&floor);
    if (!file.readObject(*fireplace)) {
        fireplace->joinPlan(nullptr);
        return nullptr;
    }
    firePlaceC* kept = fireplace.release();
    joinLegacyCabinetSlot(floor, *kept);
    return kept;
}
