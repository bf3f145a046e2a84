/*
 * Puts a library symbol into a plan, either as the fixture of a cabinet or as an object of its
 * own. placeLibrarySymbol works on a copy and, where the placement flags call for it, hands that
 * copy to applySymbolToCabinet with the cabinet under the point. That function inserts the symbol,
 * refuses it, or leaves a placing height on the copy. The height then passes into the bottom and
 * top of a new object, which for wall symbols are also fitted between floor and ceiling. A symbol
 * may carry several flags, and they are tested in a fixed order, so the first match decides.
 */
#include "symbols/SymbolPlacing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"

namespace {

// Placement flags of library symbols.
constexpr uint32_t kPlaceUnderCabinet = 0x4;
constexpr uint32_t kPlaceOnCabinet = 0x8;
constexpr uint32_t kPlaceOnWall = 0x10;
constexpr uint32_t kPlaceInCountertop = 0x400;
constexpr uint32_t kPlaceBuiltIn = 0x800;

// Messages of the catalogue.
constexpr int kAtticFloorNote = 272004460;
constexpr int kAskPlaceSinkAlone = 272012932;
constexpr int kAskPlaceBuiltInAlone = 272012933;
constexpr int kNotACabinetFixture = 272016001;
constexpr int kTooBigForCabinet = 272016004;
constexpr int kNotACabinetFurnishing = 272016010;
constexpr int kSinkNeedsBaseCabinet = 272016011;
constexpr int kNotIntoABlock = 272016012;
constexpr int kNotIntoAWallCabinet = 272016013;
constexpr int kCabinetHasSymbol = 272016016;
constexpr int kNeedsFullHeightCabinet = 272016017;
constexpr int kNotIntoACorner = 272016019;
constexpr int kWallMountedNotOnCabinet = 272016021;
// The record type of architectural blocks, which share the cabinet's class.
constexpr int16_t kArchitecturalBlockType = 16;
// The placement kinds of new objects: on the floor, and at wall-cabinet height.
constexpr int32_t kBasePlacement = 0;
constexpr int32_t kWallPlacement = 2;

void tell(const MessageKind& kind, int code)
{
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kind, code);
}

// The first letters are left out of the search so that "Corner Sink" and "corner sink" both match.
bool isCornerSink(const baseSymbol& symbol)
{
    const std::string& name = symbol.getSymbolName();
    return name.find("orner") != std::string::npos && name.find("ink") != std::string::npos;
}

// The cabinet of the floor whose box holds the point; null for none.
cabinet* cabinetUnder(plan& floor, const Location2& point)
{
    double distances[2] = {0.0, 0.0};
    return findCabinetAt(floor, point, distances);
}

// Null when the floor has no default of this kind or it is of another class, so callers must test
// the answer.
const cabinet* defaultCabinet(const plan& floor, int kind)
{
    return dynamic_cast<const cabinet*>(floor.getDefaultCabinet(kind));
}

// The cabinet takes the symbol as its fixture.
bool insertFixtureSymbol(cabinet& target, const baseSymbol& symbol)
{
    Document* document = target.getPlan() != nullptr ? target.getPlan()->getDocument() : nullptr;
    // The cabinet gets a clone of its own; the caller's symbol is left as it is.
    target.setFixtureSymbol(symbol.clone(document != nullptr, document));
    target.invalidateOutline();
    if (plan* floor = target.getPlan() != nullptr ? target.getPlan()->getPlanPtr() : nullptr) {
        floor->setCounterTopsDirty(true);
    }
    target.update();
    return true;
}

} // namespace

// The result tells the caller how to go on. kSymbolInserted means the cabinet has the symbol,
// kSymbolHeightTaken means it should stand as an object of its own at the height left on it, and
// the others are refusals. The checks run from general to particular: block, occupied cabinet,
// then the placement flags.
int32_t applySymbolToCabinet(TovelView*, cabinet& target, baseSymbol& symbol, bool queryOnly)
{
    const uint32_t flags = symbol.getSymbolFlags();
    double W = target.getWidth() * gFineIncrement;
    double D = std::rint(target.getDepthLine().getLength() * gLengthSubdivisions) * gFineIncrement;
    if (target.isCorner() && isCornerSink(symbol)) {
        // For a corner sink the diagonal counts as both width and depth: a cabinet of 30 by 40
        // offers 50 by 50.
        W = D = std::sqrt(W * W + D * D);
    }
    const auto refuse = [queryOnly](const MessageKind& kind, int code, int32_t result) {
        if (!queryOnly) {
            tell(kind, code);
        }
        return result;
    };
    if (target.getRecordType() == kArchitecturalBlockType) {
        return refuse(kInformation, kNotIntoABlock, kSymbolRefused);
    }
    // A symbol standing on the cabinet does not take the fixture's place, so an occupied cabinet
    // is no obstacle to it.
    if ((target.hasSymbol() || target.getFixtureSymbol() != nullptr) && (flags & kPlaceOnCabinet) == 0) {
        return refuse(kInformation, kCabinetHasSymbol, kSymbolRefused);
    }
    if ((flags & kPlaceOnWall) != 0) {
        if (symbol.getElevationSteps() == 0 && target.getBottomHeight() >= 0) {
            return kSymbolHeightTaken;
        }
        return refuse(kError, kWallMountedNotOnCabinet, kSymbolRefused);
    }
    if ((flags & kPlaceOnCabinet) != 0) {
        symbol.setPlacementHeight(target.getTopHeight());
        return kSymbolHeightTaken;
    }
    if ((flags & kPlaceUnderCabinet) != 0) {
        // Only the width is compared here, and without the slack that built-in symbols get below.
        if (symbol.getDimension(0) > target.getWidth() * gFineIncrement) {
            return refuse(kInformation, kTooBigForCabinet, kSymbolTooBig);
        }
        symbol.setPlacementHeight(target.getBottomHeight());
        return kSymbolHeightTaken;
    }
    if ((flags & (kPlaceInCountertop | kPlaceBuiltIn)) != 0) {
        if (target.getKind() == cabinet::kWall) {
            return refuse(kInformation, kNotIntoAWallCabinet, kSymbolWrongCabinet);
        }
        if ((flags & kPlaceInCountertop) != 0 && target.getKind() != cabinet::kBase) {
            return refuse(kInformation, kSinkNeedsBaseCabinet, kSymbolWrongCabinet);
        }
        if ((flags & kPlaceBuiltIn) != 0 && target.isCorner()) {
            return refuse(kInformation, kNotIntoACorner, kSymbolWrongCabinet);
        }
        if ((flags & kPlaceBuiltIn) != 0 && (flags & kPlaceInCountertop) == 0 && symbol.getSubtype() != 14 &&
            target.getKind() != cabinet::kFullHeight) {
            return refuse(kInformation, kNeedsFullHeightCabinet, kSymbolWrongCabinet);
        }
        // Allows a symbol to exceed the cabinet by less than a twentieth of an inch, which absorbs
        // rounding in the sizes.
        const double slack = 0.05 * gRoundUnitsPerInch;
        const bool fits = symbol.getDimension(0) < W + slack && symbol.getDimension(1) < D + slack;
        // An oversized symbol is refused when the cabinet has no neighbour on either side; one
        // neighbour is enough to let it in.
        if (!fits && target.getSideNeighbour(0) == nullptr && target.getSideNeighbour(1) == nullptr) {
            return refuse(kInformation, kTooBigForCabinet, kSymbolTooBig);
        }
        return insertFixtureSymbol(target, symbol) ? kSymbolInserted : kSymbolRefused;
    }
    return refuse(kInformation, symbol.getSubtype() < 100 ? kNotACabinetFixture : kNotACabinetFurnishing,
                  kSymbolRefused);
}

// Centres the object's height on the click, then moves it below the ceiling and above the floor.
// The click is an absolute height, the limit is measured from the floor, and so are the results.
// With floor 0, height 200 and a click at 1000 the object spans 900 to 1100; a limit of 1050 moves
// it to 850 to 1050.
void fitBetweenFloorAndCeiling(int32_t clickHeight, int32_t floorHeight, int32_t ceilingLimit, int32_t& top,
                               int32_t& bottom)
{
    const int64_t c = int64_t(clickHeight) - floorHeight;
    const int64_t H = int64_t(top) - bottom;
    int64_t t = c + H / 2;
    if (t > ceilingLimit) {
        t = ceilingLimit;
    }
    int64_t b = t - H;
    // The floor is checked last and wins, so an object taller than the room passes the ceiling.
    // The lowest bottom is 1 because placeLibrarySymbol takes 0 to mean that no height was given:
    // a click at 50 with height 200 gives 1 to 201.
    if (b < 1) {
        b = 1;
        t = H + 1;
    }
    top = int32_t(std::clamp<int64_t>(t, INT_MIN, INT_MAX));
    bottom = int32_t(std::clamp<int64_t>(b, INT_MIN, INT_MAX));
}

void fitToRoomHeight(const Location2& point, plan& floor, int32_t clickHeight, int32_t& top, int32_t& bottom)
{
    if (clickHeight == kNoClickHeight) {
        return;
    }
    const room* around = floor.findRoomAt(point, -1, nullptr);
    const int32_t f = getRoomFloorHeight(around, &floor, true);
    // Stays in force when the point is in no room or the room lacks a floor and ceiling, which
    // leaves the object without an upper bound.
    int32_t limit = INT_MAX;
    if (around != nullptr && around->hasFloorAndCeiling()) {
        limit = getRoomCeilingHeight(around, &floor, 2) - f;
    }
    fitBetweenFloorAndCeiling(clickHeight, f, limit, top, bottom);
}

// Returns the cabinet that took the symbol or the new object, and null when nothing was placed. A
// null floor ends it at once; the attic note is information and does not stop the placing.
lobject* placeLibrarySymbol(TovelView* view, plan* floor, const Location2& point, int32_t clickHeight,
                            const baseSymbol& librarySymbol)
{
    if (floor == nullptr) {
        return nullptr;
    }
    if (floor->isAtticFloor()) {
        tell(kInformation, kAtticFloorNote);
    }
    // The checks below leave their placing height on the symbol: a copy
    // takes it, the library's symbol stays as it is.
    std::unique_ptr<baseSymbol> symbol(librarySymbol.clone(false, nullptr));
    const uint32_t flags = symbol->getSymbolFlags();
    if ((flags & (kPlaceInCountertop | kPlaceBuiltIn)) != 0) {
        if (cabinet* under = cabinetUnder(*floor, point)) {
            // Over a cabinet its answer is final: a refused sink or built-in does not become an
            // object of its own. The question below is asked when no cabinet is there.
            return applySymbolToCabinet(view, *under, *symbol, false) == kSymbolInserted ? under : nullptr;
        }
        const int code = (flags & kPlaceInCountertop) != 0 ? kAskPlaceSinkAlone : kAskPlaceBuiltInAlone;
        if (getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, code, kButtonsYesNo) == kAnswerNo) {
            return nullptr;
        }
    }
    if ((flags & (kPlaceUnderCabinet | kPlaceOnCabinet)) != 0) {
        if (cabinet* under = cabinetUnder(*floor, point)) {
            // Being too big is what ends the placing here. After another refusal no placing height
            // is left, and the symbol is placed by its own elevation or a default.
            if (applySymbolToCabinet(view, *under, *symbol, false) == kSymbolTooBig) {
                return nullptr;
            }
        }
    }
    const int32_t w = symbol->getDimensionSteps(0);
    const int32_t d = symbol->getDimensionSteps(1);
    const int32_t h = symbol->getDimensionSteps(2);
    int32_t b = symbol->getElevationSteps();
    const int32_t p = symbol->getPlacementHeight();
    // Reset once it is read, so that the object created from this copy does not inherit it.
    symbol->setPlacementHeight(0);
    // Zero means not given. The height from the cabinet comes first, then the symbol's own
    // elevation, then, except for symbols standing on a cabinet, that of the floor's default
    // cabinet.
    if ((flags & kPlaceInCountertop) != 0) {
        if (p != 0) {
            b = p;
        } else if (b == 0) {
            if (const cabinet* base = defaultCabinet(*floor, cabinet::kBase)) {
                b = base->getTopHeight();
            }
        }
    } else if ((flags & kPlaceOnCabinet) != 0) {
        if (p != 0) {
            b = p;
        }
    } else if ((flags & kPlaceUnderCabinet) != 0) {
        if (p != 0) {
            // The cabinet's underside is where the top of the symbol belongs, so its height is
            // subtracted: an underside at 5400 and a height of 400 give a bottom of 5000.
            b = p - h;
        } else if (b == 0) {
            if (const cabinet* wall = defaultCabinet(*floor, cabinet::kWall)) {
                b = wall->getBottomHeight() - h;
            }
        }
    } else if ((flags & kPlaceOnWall) != 0) {
        if (b == 0) {
            if (const cabinet* wall = defaultCabinet(*floor, cabinet::kWall)) {
                b = wall->getBottomHeight();
            }
        }
    }
    int32_t t = b + h;
    if ((flags & kPlaceOnWall) != 0) {
        fitToRoomHeight(point, *floor, clickHeight, t, b);
    }
    (void)w;
    (void)d;
    // The new object, sized by its symbol, at its height and put against
    // the nearest walls as cabinets are.
    std::unique_ptr<SymbolObject> made(SymbolObject::createAt(view, floor, point, *symbol));
    // With no height found, the object keeps the heights it was created with.
    if (b != 0) {
        made->setBottomHeight(b);
        made->setTopHeight(t);
    }
    const int32_t placement =
        (flags & (kPlaceUnderCabinet | kPlaceOnCabinet | kPlaceOnWall)) != 0 ? kWallPlacement : kBasePlacement;
    // True means that the object was not placed. It is detached first because the unique_ptr
    // destroys it on return.
    if (made->placeNewCabinet(view, placement, true, 1, false)) {
        made->detach();
        made->detachFrom(made.get());
        return nullptr;
    }
    made->reconnect();
    SymbolObject* placed = made.release();
    placed->update();
    if (view != nullptr && !view->acceptNewObject(placed)) {
        return nullptr;
    }
    return placed;
}
