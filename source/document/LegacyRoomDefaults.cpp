// The room defaults of floors read from old per-floor record files: the
// room type parameter records and the defaults a floor takes when its file
// brought none.
#include <memory>

#include "document/LegacyPlanFile.h"
#include "document/LegacyRoomAndDimensionRecords.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "rooms/roomParam.h"

namespace {

// A second set of room defaults for one floor (shown with internal errors
// on); the later one is kept.
constexpr long long kFloorRoomDefaultsTwice = 314009875;

} // namespace

bool readLegacyRoomTypeRecord(pictIO& file, plan& floor, room* forRoom)
{
    if (forRoom != nullptr) {
        readLegacyRoomTypeRecordOfRoom(file, *forRoom);
        return true;
    }
    // Values the record does not store keep the floor's defaults.
    auto params = std::make_unique<roomParam>(true);
    if (!file.readObject(*params)) {
        // The record reader has told the user; the floor keeps the defaults
        // it had, and the records after this one stand on their own.
        return true;
    }
    if (floor.getRoomParam() != nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kFloorRoomDefaultsTwice);
    }
    floor.setRoomParams(std::move(params));
    return true;
}

void giveMissingRoomDefaults(plan& floor)
{
    if (floor.getRoomParam() == nullptr) {
        floor.createRoomParams();
    }
}
