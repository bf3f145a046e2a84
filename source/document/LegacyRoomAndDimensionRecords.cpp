// The rooms and dimension lines among the object records of the oldest
// designs, one record file per floor.
#include "document/LegacyRoomAndDimensionRecords.h"

#include <memory>
#include <vector>

#include "cabinets/cabinet.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

namespace {

// Display option the old room type records turn on with a negative ceiling.
constexpr int kOptionNegativeRoomCeiling = 37;

// How old marks name the object they are on.
constexpr int32_t kMarkOnWall = 0;
constexpr int32_t kMarkOnOpening = 1;
constexpr int32_t kMarkOnCabinet = 2;

// Takes a room the record reader put into the floor's rooms out again.
void takeOutOfFloor(plan& floor, room& read)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    for (int32_t slot = 0; slot < rooms.size(); ++slot) {
        if (rooms.getAt(slot) == &read) {
            rooms.setAt(slot, nullptr);
        }
    }
}

} // namespace

room* readLegacyRoomRecord(pictIO& file, plan& floor, bool& takesLabel)
{
    takesLabel = false;
    auto read = std::make_unique<room>();
    // The room reader of these versions puts the room into the floor's rooms
    // at the slot it names, deleting what stood there.
    const bool whole = file.readObject(*read);
    if (!whole) {
        takeOutOfFloor(floor, *read);
        return nullptr;
    }
    room* kept = read.get();
    SparsePtrArray<room*>& rooms = floor.getRooms();
    const int32_t slot = kept->getSequence();
    if (slot < 0 || slot >= rooms.size() || rooms.getAt(slot) != kept) {
        // Without a slot of its own the room is not lost: it takes the
        // first free one.
        takeOutOfFloor(floor, *kept);
        floor.addRoom(read.release());
    } else {
        read.release();
    }
    kept->joinPlan(&floor);
    if (kept->getRoomPar() == nullptr) {
        kept->setRoomPar(std::make_unique<roomParam>(false));
    }
    takesLabel = kept->getLegacyFlag();
    return kept;
}

void readLegacyRoomTypeRecordOfRoom(pictIO& file, room& waiting)
{
    // Values the record does not store fall back to the floor's defaults.
    auto params = std::make_unique<roomParam>(false);
    if (!file.readObject(*params)) {
        return;
    }
    const int32_t ceiling = params->getCeilingHeight();
    if (ceiling != roomParam::kUnset && ceiling < 0) {
        if (Document* document = file.getDocument(); document != nullptr && document->getGenInfo() != nullptr) {
            document->getGenInfo()->setDisplayOption(kOptionNegativeRoomCeiling, true);
        }
    }
    waiting.setRoomPar(std::move(params));
}

dimenLine* readLegacyDimensionRecord(pictIO& file, plan& floor)
{
    auto line = std::make_unique<dimenLine>(floor.getDocument(), nullptr);
    if (!file.readObject(*line)) {
        return nullptr;
    }
    if (line->getMarks().size() < 2) {
        return nullptr;
    }
    dimenLine* kept = line.release();
    floor.getDimensionList().push_back(kept);
    return kept;
}

void attachLegacyDimensionMarks(plan& floor, int32_t version)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    for (lobject* entry : floor.getDimensionList()) {
        auto* line = dynamic_cast<dimenLine*>(entry);
        if (line == nullptr || (line->getFlags() & dimenLine::kFlagLegacyMarks) == 0) {
            continue;
        }
        for (dimenMark& mark : line->getMarks()) {
            const int32_t slot = mark.mLegacyRecord;
            lobject* target = nullptr;
            switch (mark.mLegacyOwnerKind) {
            case kMarkOnWall:
            case kMarkOnOpening: {
                Wall* wall = slot >= 0 && slot < walls.size() ? walls.getAt(slot) : nullptr;
                if (wall != nullptr && mark.mLegacyOwnerKind == kMarkOnOpening) {
                    // The wall puts the mark on its opening of the mark's
                    // ordinal.
                    reattachLegacyMark(*wall, mark, version);
                    continue;
                }
                target = wall;
                break;
            }
            case kMarkOnCabinet:
                target = slot >= 0 && slot < cabinets.size() ? cabinets.getAt(slot) : nullptr;
                break;
            default:
                break;
            }
            if (target != nullptr) {
                mark.object = target;
                mark.setAttachedObject(target);
            }
        }
    }
}
