#include "roof/RoofRoomPasses.h"

#include "document/Document.h"

namespace {
constexpr int kMostRepeats = 10;
constexpr int kStatusRepeat = 2;
} // namespace

void rebuildAllRoofs(Document& document, const std::function<int()>& statusCheck)
{
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(202);
    for (int repeat = 0; repeat < kMostRepeats && statusCheck && statusCheck() == kStatusRepeat; ++repeat) {
        document.clearSuperRooms();
        document.rebuildAllFloorRooms(202);
    }
}

void rebuildRoofRoomClasses(Document& document, bool second)
{
    document.clearSuperRooms();
    document.rebuildAllFloorRooms(second ? 301 : 300);
}
