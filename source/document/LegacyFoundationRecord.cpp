// The foundation settings of the oldest designs' floors.
#include "document/LegacyFoundationRecord.h"

#include <memory>

#include "document/legacyPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "wall/foundation.h"

// Reads into a fresh object and moves it into the floor's legacy info only on success, which frees
// the foundation settings held there before.
bool readLegacyFoundationRecord(pictIO& file, plan& floor)
{
    auto settings = std::make_unique<foundation>();
    if (!file.readObject(*settings)) {
        return false;
    }
    floor.ensureLegacyInfo().lpiFoundation = std::move(settings);
    return true;
}
