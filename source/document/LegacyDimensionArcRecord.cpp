// The angular dimensions of the oldest designs' floors.
#include "document/LegacyDimensionArcRecord.h"

#include <memory>

#include "dimensions/dimenArc.h"
#include "document/pictIO.h"
#include "document/plan.h"

// Reads an angular dimension that is given its floor before the read. A failed read frees it
// before addAnnotation is reached; afterwards the caller gets a borrowed pointer.
dimenArc* readLegacyDimensionArcRecord(pictIO& file, plan& floor)
{
    auto arc = std::make_unique<dimenArc>();
    arc->setBasePlan(&floor);
    if (!file.readObject(*arc)) {
        return nullptr;
    }
    dimenArc* kept = arc.release();
    floor.addAnnotation(kept);
    return kept;
}
