// The doors and windows of the oldest designs.
#include "openings/OpeningLegacyRecords.h"

#include <memory>

#include "document/pictIO.h"
#include "document/plan.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"

namespace legacy_openings {

namespace {

constexpr int16_t kDoorRecord = 9;
constexpr int16_t kWindowRecord = 10;

std::unique_ptr<opening> makeOpening(int16_t type, Document* document)
{
    switch (type) {
    case kDoorRecord:
        return std::make_unique<door>(document);
    case kWindowRecord:
        return std::make_unique<nwindow>(document);
    default:
        return nullptr;
    }
}

} // namespace

bool isOpeningRecord(int16_t type) { return type == kDoorRecord || type == kWindowRecord; }

opening* readOpeningRecord(pictIO& file, int16_t type, Wall* wall, plan& floor)
{
    std::unique_ptr<opening> made = makeOpening(type, floor.getDocument());
    if (!made) {
        return nullptr;
    }
    // The opening's reader places it in the wall it is read for.
    made->setWall(wall);
    const bool read = file.readObject(*made);
    if (wall != nullptr && made->getWall() == wall && !read) {
        wall->detachOpening(made.get());
    }
    if (!read) {
        return nullptr;
    }
    if (made->getWall() != nullptr) {
        // The wall holds it now.
        return made.release();
    }
    if (made->isDefaultObject()) {
        opening* kept = made.get();
        floor.addLegacyDefaultObject(made.release(), false);
        return kept;
    }
    return nullptr;
}

} // namespace legacy_openings
