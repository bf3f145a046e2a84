// The roof defaults of the oldest designs' floors.
#include "document/LegacyRoofDefaultsRecord.h"

#include <memory>

#include "document/pictIO.h"
#include "document/plan.h"
#include "roof/roofParms.h"

bool readLegacyRoofDefaultsRecord(pictIO& file, plan& floor)
{
    // The record is read into a separate object, so a failed read discards only that and the
    // floor's present defaults stay untouched.
    auto defaults = std::make_unique<roofParms>(floor.getDocument());
    if (!file.readObject(*defaults)) {
        return false;
    }
    floor.setRoofDefaults(std::move(defaults));
    return true;
}
