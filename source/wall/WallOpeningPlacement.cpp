// Placing an opening by a click on the wall: the free stretch around the
// click, the side that faces outside, the new opening of the command and
// its fit into the stretch.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "materials/MaterialObject.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/whatch.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shape/firePlaceO.h"
#include "shell/UserQuestions.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kPlaceHingedDoor = 335;
constexpr int32_t kPlaceGarageDoor = 339;
constexpr int32_t kPlaceBifoldDoor = 338;
constexpr int32_t kPlaceDoorway = 20051;
constexpr int32_t kPlaceWindow = 341;
constexpr int32_t kPlaceHatch = 355;
constexpr int32_t kPlaceBayWindow = 342;
constexpr int32_t kPlaceBoxWindow = 343;
constexpr int32_t kPlaceBowWindow = 344;
// The bow window tool makes bows of five sections.
constexpr int kNewBowSections = 5;
constexpr int32_t kPlaceFireplace = 457;
constexpr int32_t kPlaceLibraryWindow = 522;
constexpr int32_t kPlaceLibraryDoorway = 525;
constexpr int32_t kPlaceLibraryDoor = 526;
constexpr int32_t kLibraryWithOtherCommand = 314007761;
constexpr int32_t kUnknownPlacingCommand = 314012344;
// Asked when a library window is wider than the free stretch of wall; OK
// makes it as wide as the stretch.
constexpr int32_t kWindowWiderThanStretch = 272028902;
constexpr int32_t kAnswerMakeItFit = 1;
constexpr int kMostBandRetries = 4;
constexpr double kPlacementSameDirection = 0.0001;

// Room type groups that decide the outside.
constexpr int16_t kGroupLiving = 0;
constexpr int16_t kGroupGarage = 1;
constexpr int16_t kGroupAttic = 9;

bool isLibraryCommand(int32_t command)
{
    return command == kPlaceLibraryWindow || command == kPlaceLibraryDoorway || command == kPlaceLibraryDoor;
}

// A window placed from a library window symbol: drawn and built by its own
// copy of the symbol in the wall's document, as wide as the symbol where the
// stretch has room. A symbol wider than the stretch fits it when the user
// agrees (a preview does not ask), and one more than twice as wide never
// does: the window is then left without width and is not placed.
void takeLibraryWindowSymbol(nwindow& window, const Wall& wall, const openSymbol& symbol, double freeWidth,
                             Document* document, bool preview)
{
    const double width = symbol.getDimension(0);
    const bool fits = width <= freeWidth;
    if (width <= 0.0 || width / 2.0 > freeWidth ||
        (!fits && !preview && askStringMessage(kWindowWiderThanStretch) != kAnswerMakeItFit)) {
        window.setWidth(0.0);
        return;
    }
    std::unique_ptr<baseSymbol> copy(symbol.clone(true, document));
    auto* own = dynamic_cast<openSymbol*>(copy.get());
    if (own == nullptr) {
        window.setWidth(0.0);
        return;
    }
    copy.release();
    // The symbol's own material records become numbers of the plan's table,
    // and the copy no longer shows the library element's parts.
    if (document != nullptr && document->getGenInfo() != nullptr) {
        if (MaterialObject* materials = own->getMaterialObject()) {
            materials->registerMaterials(*document->getGenInfo());
        }
    }
    own->setLibraryElement(nullptr);
    window.setOpeningSymbol(std::unique_ptr<openSymbol>(own));
    window.setWidth(std::min(width, freeWidth));
    // The window is as high as its symbol under its top, as far as the
    // rooms beside it allow, and the symbol is stretched to the window it
    // fills, so that it stands in its hole and not through the wall round it.
    window.fitHeightsToSymbol(wall);
    own->setScale(0, window.getWidth() / width);
    if (const double height = own->getDimension(2); height > 0.0) {
        own->setScale(2, (window.getTopHeight() - window.getBottomHeight()) * gFineIncrement / height);
    }
}

bool isDoorCommand(int32_t command)
{
    return (command >= kPlaceHingedDoor && command <= kPlaceGarageDoor) || command == kPlaceDoorway;
}

bool sameUnitDirection(const Wall& a, const Wall& b)
{
    const Vector2 u = a.getDirection();
    const Vector2 v = b.getDirection();
    return std::fabs(u.dx - v.dx) <= kPlacementSameDirection && std::fabs(u.dy - v.dy) <= kPlacementSameDirection;
}

// The clearance an opening keeps above and below: its casing (three nominal
// inches for doors and windows), at least one nominal inch; integer steps.
int32_t verticalClearance(const opening& bounding)
{
    const int16_t kind = bounding.which();
    const int32_t casing = kind == 9 || kind == 10 ? 3 * gStepsPerInch : 0;
    return std::max<int32_t>(casing, gStepsPerInch);
}

// The door kind a library door symbol of width w gives in a free width.
int32_t libraryDoorCommand(double symbolWidth, double freeWidth)
{
    if (symbolWidth > freeWidth) {
        return kPlaceLibraryDoor;
    }
    if (symbolWidth > 93.0 * gRoundUnitsPerInch) {
        return kPlaceGarageDoor;
    }
    if (symbolWidth < 25.0 * gRoundUnitsPerInch) {
        return kPlaceBifoldDoor;
    }
    return kPlaceLibraryDoor;
}

} // namespace

std::pair<whatch*, whatch*> Wall::findHatchNeighbours(const whatch* hatch, double distance, double gap,
                                                     double& start, double& end) const
{
    if (hatch != nullptr) {
        distance = hatch->getPositionAlong();
    }
    whatch* previous = nullptr;
    whatch* next = nullptr;
    for (lobject* object : mOpenings) {
        auto* other = dynamic_cast<whatch*>(object);
        if (other == nullptr || other == hatch) {
            continue;
        }
        const double at = other->getPositionAlong();
        if (at < distance) {
            if (previous == nullptr || at > previous->getPositionAlong()) {
                previous = other;
            }
        } else if (next == nullptr || at < next->getPositionAlong()) {
            next = other;
        }
    }
    start = previous != nullptr ? previous->getPositionAlong() + previous->getWidth() / 2.0 + gap : 0.0;
    end = next != nullptr ? next->getPositionAlong() - next->getWidth() / 2.0 - gap : getLength();
    return {previous, next};
}

int16_t Wall::getExteriorSide(double position, int32_t command) const
{
    const Wall* working = this;
    if (mOwnerObject != nullptr) {
        if (const auto* window = dynamic_cast<const opening*>(mOwnerObject); window != nullptr && window->getWall()) {
            working = window->getWall();
        }
    } else if (mDormer != nullptr) {
        return 0;
    }
    const Location2 point = getPointAlong(position);
    bool lookedBelow = false;
    for (;;) {
        const double along = working->getDistanceAlong(point);
        int16_t group[2] = {-1, -1};
        int16_t type[2] = {-1, -1};
        for (const int16_t list : {int16_t(0), int16_t(1)}) {
            const double measured = list == 0 ? along : working->getLength() - along;
            const RoomWallSide* link = working->findRoomWallSide(list, measured, false);
            if (link != nullptr && link->roomPtr != nullptr) {
                group[list] = link->roomPtr->getRoomTypeGroup();
                type[list] = link->roomPtr->getRoomType();
            }
        }
        if (group[0] == kGroupLiving && group[1] == kGroupLiving) {
            return 0;
        }
        int16_t result = kSideUndecided;
        for (const int16_t f : {int16_t(0), int16_t(1)}) {
            const int16_t o = static_cast<int16_t>(1 - f);
            const int16_t sideOfList = static_cast<int16_t>(1 - f);
            if (type[f] == 0 || (group[f] == kGroupLiving && group[o] != kGroupLiving)) {
                return sideOfList;
            }
            if (group[f] == kGroupGarage && group[o] != kGroupGarage && command == kPlaceHingedDoor) {
                result = sideOfList;
            }
            if (group[f] == kGroupAttic && group[o] != kGroupAttic && group[o] != kGroupGarage) {
                result = sideOfList;
            }
        }
        if (result == 0 || result == 1) {
            return result;
        }
        // An attic wall takes its side from the parallel wall one floor down.
        if (lookedBelow || !working->isAtticWall() || working->getOwner() != nullptr) {
            return result;
        }
        const plan* floor = working->getFloor();
        const Document* document = working->getPlan() != nullptr ? working->getPlan()->getDocument() : nullptr;
        if (floor == nullptr || document == nullptr || floor->getFloorNumber() - 1 <= 0) {
            return result;
        }
        plan* below = document->getFloorPlan(floor->getFloorNumber() - 1);
        if (below == nullptr) {
            return result;
        }
        const Wall& self = *working;
        Wall* found = below->findNearestWall(
            point, [&self](Wall* candidate) { return sameUnitDirection(self, *candidate); }, false);
        if (found == nullptr || !sameUnitDirection(self, *found)) {
            found = below->findNearestWall(point, plan::WallFilter(), false);
        }
        if (found == nullptr || !sameUnitDirection(self, *found)) {
            return result;
        }
        working = found;
        lookedBelow = true;
    }
}

void Wall::refreshOpeningMuntins()
{
    for (lobject* attached : mOpenings) {
        if (auto* hosted = dynamic_cast<opening*>(attached)) {
            hosted->refreshMuntins();
        }
    }
}

Location2 Wall::movePointAlong(const Location2& point, double distance, int16_t direction) const
{
    const double step = direction == 1 ? -distance : distance;
    if (!isCurved()) {
        const Vector2 along = getDirection();
        return Location2(point.x + along.dx * step, point.y + along.dy * step);
    }
    const Location2 centre = getArcCenter();
    const Location2 onArc = getPointAlong(getDistanceAlong(point) + step);
    const double radius = std::hypot(point.x - centre.x, point.y - centre.y);
    const double reach = std::hypot(onArc.x - centre.x, onArc.y - centre.y);
    if (reach <= 0.0) {
        return onArc;
    }
    return Location2(centre.x + (onArc.x - centre.x) * radius / reach, centre.y + (onArc.y - centre.y) * radius / reach);
}

opening* Wall::createOpening(const Location2& point, int32_t elevation, int32_t command, lobject* libraryObject,
                             const void* creationData, bool preview)
{
    if (mPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "edPlan");
    }
    if (libraryObject != nullptr && !isLibraryCommand(command)) {
        reportInternalError(__FILE_NAME__, __LINE__, kLibraryWithOtherCommand);
    }
    const double module = gUnitsPerFoot;
    double position = getDistanceAlong(point);
    double spanStart = 0.0;
    double spanEnd = getLength();
    // The vertical band a window stacked over or under another opening
    // keeps to (integer steps); open when nothing narrowed it.
    int32_t bandTop = kNoBandTop;
    int32_t bandBottom = -2147483647;
    int16_t side = 0;
    // Whether the window was stacked over or under another opening.
    bool stacked = false;
    if (command != kPlaceHatch) {
        opening* bounding = findFreeSpan(nullptr, position, spanStart, spanEnd, command, nullptr, kNoBandTop,
                                         kNoBandBottom, false, false);
        const auto inside = [&]() {
            return mOwnerObject != nullptr || (spanStart - module <= position && position <= spanEnd + module);
        };
        int retries = 0;
        while (!inside()) {
            if (bounding == nullptr || elevation == kNoClickElevation || command != kPlaceWindow ||
                retries >= kMostBandRetries) {
                return nullptr;
            }
            ++retries;
            double roomFloor = 0.0;
            double roomCeiling = 0.0;
            const bool hasRooms = bounding->getRoomHeightLimits(roomFloor, roomCeiling);
            if (!hasRooms) {
                roomFloor = 0.0;
            }
            const int64_t h = elevation - static_cast<int64_t>(std::llround(gLengthSubdivisions * roomFloor));
            const int32_t c = verticalClearance(*bounding);
            int64_t bottom = std::max<int64_t>(bandBottom, c);
            int64_t top = bandTop;
            if (hasRooms) {
                top = std::min<int64_t>(
                    top, static_cast<int64_t>(std::llround(gLengthSubdivisions * (roomCeiling - roomFloor))) - c);
            }
            if (bounding->getTopHeight() < h) {
                bottom = std::max<int64_t>(bottom, int64_t(c) + bounding->getTopHeight());
            }
            if (h < bounding->getBottomHeight()) {
                top = std::min<int64_t>(top, int64_t(bounding->getBottomHeight()) - c);
            }
            if (top - bottom < c || top - bottom < 3 * gStepsPerInch) {
                return nullptr;
            }
            bandTop = static_cast<int32_t>(top);
            bandBottom = static_cast<int32_t>(bottom);
            stacked = true;
            bounding = findFreeSpan(nullptr, position, spanStart, spanEnd, kPlaceWindow, nullptr, bandTop, bandBottom,
                                    false, false);
        }
        if (spanEnd - spanStart < module / 2.0) {
            return nullptr;
        }
        if (mOwnerObject == nullptr) {
            side = getExteriorSide(position, command);
        }
    } else {
        spanStart = 0.0;
        spanEnd = getLength();
    }
    const double freeWidth = spanEnd - spanStart;
    Document* document = mPlan->getDocument();
    std::unique_ptr<opening> made;
    if (mOwnerObject != nullptr) {
        // A side of a bay or bow window holds a placeholder window that the
        // click completes; those windows are not built by this program yet.
        if (command != kPlaceWindow || mOpenings.empty()) {
            return nullptr;
        }
        auto* placeholder = dynamic_cast<opening*>(mOpenings.front());
        if (placeholder == nullptr || placeholder->canBuild()) {
            return nullptr;
        }
        position = placeholder->getPositionAlong();
        placeholder->setWidth(std::max(getLength() - getThickness() - 3.0 * gRoundUnitsPerInch, 2.0 * gFineIncrement));
        mWallFlags |= 0x1;
        return placeholder;
    }
    if (isDoorCommand(command)) {
        made = std::make_unique<door>(document, position, freeWidth, side, this, command, creationData, preview);
    } else if (command == kPlaceLibraryDoor && dynamic_cast<opening*>(libraryObject) == nullptr) {
        const auto* symbol = dynamic_cast<const baseSymbol*>(libraryObject);
        const double w = symbol != nullptr ? symbol->getDimension(0) : 0.0;
        const int32_t kind = symbol != nullptr ? libraryDoorCommand(w, freeWidth) : kPlaceLibraryDoor;
        auto placed = std::make_unique<door>(document, position, freeWidth, side, this, kind, creationData, preview);
        if (symbol != nullptr) {
            // The library door takes the symbol's width when the stretch has
            // room for it; otherwise it is refused below. A bifold symbol
            // draws one pair of leaves: the door is two of them wide, as far
            // as the stretch reaches.
            if (placed->canBuild() && w <= freeWidth) {
                placed->setWidth(placed->getDoorKind() == door::kKindBifold ? std::min(2.0 * w, freeWidth) : w);
            } else {
                placed->setWidth(0.0);
            }
        }
        made = std::move(placed);
    } else if (isLibraryCommand(command) || command == kPlaceWindow) {
        if (const auto* libraryOpening = dynamic_cast<const opening*>(libraryObject)) {
            std::unique_ptr<lobject> copy(libraryOpening->clone());
            auto* cloned = dynamic_cast<opening*>(copy.get());
            if (cloned == nullptr) {
                return nullptr;
            }
            copy.release();
            made.reset(cloned);
            if (document != nullptr) {
                made->adaptToDocument(*document);
            }
            made->attachToPlan(mPlan);
            // A mulled unit takes its members along into the wall.
            made->setWall(this);
            made->moveAlongWall(position);
            made->setExteriorSide(side);
        } else {
            auto window =
                std::make_unique<nwindow>(document, position, freeWidth, side, this, command, creationData, preview);
            if (elevation != kNoClickElevation && stacked) {
                // Stacked over or under another opening: the window follows
                // the click's height inside the band (open above when no
                // room's ceiling closes it).
                double roomFloor = 0.0;
                double roomCeiling = 0.0;
                if (!window->getRoomHeightLimits(roomFloor, roomCeiling)) {
                    roomFloor = 0.0;
                }
                const int32_t h = elevation - static_cast<int32_t>(std::llround(gLengthSubdivisions * roomFloor));
                const int32_t height = window->getTopHeight() - window->getBottomHeight();
                const int32_t bottom = std::clamp(h - height / 2, bandBottom, std::max(bandBottom, bandTop - height));
                window->setBottomHeight(bottom);
                window->setTopHeight(std::min(bottom + height, bandTop));
            }
            if (const auto* symbol = dynamic_cast<const openSymbol*>(libraryObject);
                symbol != nullptr && window->canBuild()) {
                takeLibraryWindowSymbol(*window, *this, *symbol, freeWidth, document, preview);
            }
            made = std::move(window);
        }
    } else if (command == kPlaceBayWindow || command == kPlaceBoxWindow) {
        auto bay = std::make_unique<bayWindow>(document, position, freeWidth, side, this);
        if (command == kPlaceBoxWindow) {
            bay->setBoxStyle();
        }
        made = std::move(bay);
    } else if (command == kPlaceBowWindow) {
        made = std::make_unique<bowWindow>(document, position, freeWidth, side, this, kNewBowSections);
    } else if (command == kPlaceFireplace) {
        auto fireplace = std::make_unique<firePlaceO>(document);
        // On the side of the wall where the click lies.
        const int16_t fireplaceSide = getSignedDistance(point) > 0.0 ? 1 : 0;
        fireplace->placeInWall(this, position, freeWidth, fireplaceSide);
        made = std::move(fireplace);
    } else if (command == kPlaceHatch) {
        made = std::make_unique<whatch>(document, this, position);
    } else {
        reportInternalError(__FILE_NAME__, __LINE__, kUnknownPlacingCommand);
        return nullptr;
    }
    if (made->getWidth() < module / 2.0) {
        return nullptr;
    }
    if (auto* newDoor = dynamic_cast<door*>(made.get())) {
        newDoor->updateThresholdSide();
    }
    // Into the stretch: moved so that it lies inside it.
    if ((command == kPlaceWindow || command == kPlaceLibraryWindow) && elevation != kNoClickElevation) {
        findFreeSpan(made.get(), position, spanStart, spanEnd, command, nullptr, kNoBandTop, kNoBandBottom, false,
                     false);
    }
    const double start = made->getPositionAlong() - made->getWidth() / 2.0;
    const double end = made->getPositionAlong() + made->getWidth() / 2.0;
    if (start < spanStart) {
        made->shiftAlongWall(spanStart - start);
    } else if (end > spanEnd) {
        made->shiftAlongWall(spanEnd - end);
    }
    return made.release();
}
