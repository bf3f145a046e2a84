// The roof sections of the oldest designs' floors.
#include "document/LegacyRoofSectionRecord.h"

#include <memory>

#include "document/SparsePtrArray.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"

namespace {

// Roof sections without the document's roof defaults to keep them.
constexpr long long kNoRoofDefaults = 314005264;

} // namespace

roofSec* readLegacyRoofSectionRecord(pictIO& file, plan& floor)
{
    roofParms* defaults = floor.getRoofDefaults();
    if (defaults == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoRoofDefaults);
        return nullptr;
    }
    auto section = std::make_unique<roofSec>();
    if (!file.readObject(*section)) {
        return nullptr;
    }
    const int32_t slot = section->getPictureIndex();
    if (slot < 0 || slot >= SparsePtrArray<roofSec*>::kMaxSlots) {
        // A section that names no slot belongs to no build.
        return nullptr;
    }
    if (defaults->getRoofMaster() == nullptr) {
        defaults->setRoofMaster(std::make_unique<roofMaster>());
    }
    roofMaster* master = defaults->getRoofMaster();
    // Placed as a build places it: before a section already in that slot.
    section->setPictureIndex(-1);
    roofSec* kept = section.release();
    master->getSections().insertObjectAt(kept, slot);
    kept->setOwnerMaster(master);
    return kept;
}
