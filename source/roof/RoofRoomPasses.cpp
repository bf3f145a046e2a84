/*
 * Each pass empties the document's super rooms before rebuilding the floor rooms, so results stay
 * in the document and never pile up between passes.
 */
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
    if (!statusCheck) {
        return;
    }
    // Checked after the first pass and after each repeat: eleven checks at
    // most.
    int status = statusCheck();
    // Any status but 2 ends the repeats; a 2 after the tenth leaves that pass's rooms standing.
    for (int repeat = 0; repeat < kMostRepeats && status == kStatusRepeat; ++repeat) {
        document.clearSuperRooms();
        document.rebuildAllFloorRooms(202);
        status = statusCheck();
    }
}

void rebuildRoofRoomClasses(Document& document, bool second)
{
    document.clearSuperRooms();
    // One mode per call: a second call first clears the super rooms left by the first.
    document.rebuildAllFloorRooms(second ? 301 : 300);
}
