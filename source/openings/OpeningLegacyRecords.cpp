// The openings of the oldest designs: doors, windows, bays, bows, wall
// fireplaces, piers, hatches, platform openings and mulled units.
#include "openings/OpeningLegacyRecords.h"

#include <algorithm>
#include <memory>

#include "document/pictIO.h"
#include "document/plan.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/pierO.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "shape/firePlaceO.h"
#include "wall/Wall.h"

namespace legacy_openings {

namespace {

// These numbers are matched against the types stored in files, so they must keep their values. A
// new kind needs a case in both makeOpening and isOpeningRecord.
constexpr int16_t kDoorRecord = 9;
constexpr int16_t kWindowRecord = 10;
constexpr int16_t kBayRecord = 11;
constexpr int16_t kBowRecord = 12;
constexpr int16_t kWallFireplaceRecord = 13;
constexpr int16_t kPierRecord = 14;
constexpr int16_t kHatchRecord = 28;
constexpr int16_t kPlatformOpeningRecord = 54;
constexpr int16_t kMulledUnitRecord = 55;

// An empty opening of the record's kind, for its reader to fill; null for
// a record of another kind.
std::unique_ptr<opening> makeOpening(int16_t type, Document* document)
{
    switch (type) {
    case kDoorRecord:
        return std::make_unique<door>(document);
    case kWindowRecord:
        return std::make_unique<nwindow>(document);
    case kBayRecord:
        return std::make_unique<bayWindow>(document);
    case kBowRecord:
        return std::make_unique<bowWindow>(document);
    case kWallFireplaceRecord:
        return std::make_unique<firePlaceO>(document);
    case kPierRecord:
        return std::make_unique<pierO>(document);
    case kHatchRecord:
        return std::make_unique<whatch>(document);
    case kPlatformOpeningRecord:
        return std::make_unique<platOpen>(document);
    case kMulledUnitRecord:
        return std::make_unique<mullOpening>(document);
    default:
        return nullptr;
    }
}

} // namespace

bool isOpeningRecord(int16_t type)
{
    switch (type) {
    case kDoorRecord:
    case kWindowRecord:
    case kBayRecord:
    case kBowRecord:
    case kWallFireplaceRecord:
    case kPierRecord:
    case kHatchRecord:
    case kPlatformOpeningRecord:
    case kMulledUnitRecord:
        return true;
    default:
        return false;
    }
}

opening* readOpeningRecord(pictIO& file, int16_t type, Wall* wall, plan& floor)
{
    // The opening is owned here until the wall or the floor takes it, so an early return frees it.
    std::unique_ptr<opening> made = makeOpening(type, floor.getDocument());
    if (!made) {
        return nullptr;
    }
    // The opening's reader places it in the wall it is read for.
    made->setWall(wall);
    const bool read = file.readObject(*made);
    // A failed read may already have listed the opening in the wall. It is taken out before made
    // frees it, or the wall would be left with a dangling pointer.
    if (wall != nullptr && made->getWall() == wall && !read) {
        wall->detachOpening(made.get());
    }
    if (!read) {
        return nullptr;
    }
    // The wall was set before reading, so null here means that none was passed or that reading
    // cleared it.
    if (made->getWall() != nullptr) {
        // The wall holds it now.
        return made.release();
    }
    if (made->isDefaultObject()) {
        // The pointer is copied first because release() empties made. From then on the floor holds
        // the object and the caller gets a plain pointer to it.
        opening* kept = made.get();
        floor.addLegacyDefaultObject(made.release(), false);
        return kept;
    }
    return nullptr;
}

std::unique_ptr<opening> readFollowingOpening(pictIO& file, std::initializer_list<int16_t> kinds, Wall* wall,
                                              Document* document, bool& met)
{
    met = false;
    int16_t length = 0;
    const uint8_t* record = nullptr;
    try {
        // An exception here is treated like a missing record: null, with met still false.
        record = file.readRecord(length, false);
    } catch (pictIO::exception) {
        return nullptr;
    }
    if (record == nullptr) {
        return nullptr;
    }
    // The type is stored low byte first: bytes 0x37 and 0x00 give 55, a mulled unit, whatever the
    // byte order of the machine.
    const auto type = static_cast<int16_t>(record[2] | (record[3] << 8));
    if (length < pictIO::kHeaderSize || std::find(kinds.begin(), kinds.end(), type) == kinds.end()) {
        // The record has already been taken from the file, so it is put back; otherwise the next
        // reader would miss it.
        file.unreadRecord();
        return nullptr;
    }
    // From here on the record counts as used up, so a null result with met true tells the caller
    // of a failure rather than of an absent record.
    met = true;
    std::unique_ptr<opening> made = makeOpening(type, document);
    if (!made) {
        return nullptr;
    }
    made->setWall(wall);
    const bool read = file.readObject(*made);
    // Its owner lists it where it belongs.
    if (wall != nullptr) {
        // Done after a failed read too, before made is freed, so that the wall keeps no pointer to
        // it.
        wall->detachOpening(made.get());
    }
    if (!read) {
        return nullptr;
    }
    return made;
}

} // namespace legacy_openings
