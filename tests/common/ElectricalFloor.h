#pragma once
// A floor for tests of electrical items.
#include <memory>
#include <string>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace testing_support {

// A free item on the floor (which owns it) showing a symbol of the name and
// flags, the width given, 2 deep and 4 high.
inline Electrical* placeSymbolItem(plan& floor, const std::string& name, uint32_t flags, double width,
                                   const Location2& at)
{
    baseSymbol symbol(nullptr);
    symbol.setSymbolName(name);
    symbol.setSymbolFlags(flags);
    symbol.setDimension(0, width);
    symbol.setDimension(1, 2.0);
    symbol.setDimension(2, 4.0);
    return new Electrical(&symbol, at, &floor, Electrical::skNONE);
}

// A floor with a wall from (0, 0) to (100, 0), 6 thick: its right side
// (side 1) lies towards negative y.
struct ElectricalFloor {
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    ElectricalFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = addWall({0, 0}, {100, 0});
    }
    // A wall of the floor (or of another plan of the document).
    Wall* addWall(Location2 a, Location2 b, plan* on = nullptr)
    {
        plan* target = on != nullptr ? on : floor;
        auto* made = new Wall;
        made->setReferenceLine(pvector(a, b));
        made->setThickness(6.0);
        made->setFloor(target);
        made->getVertices() = {target->makeWallVertex(a), target->makeWallVertex(b)};
        target->getWalls().setAt(target->getWalls().getFirstFree(), made);
        return made;
    }
    // An item the wall owns, at the distance along it, on the side.
    Electrical* mount(double along, int16_t side, double offset = 0.0)
    {
        auto* item = new Electrical(&document);
        item->setStoredPosition({along, offset});
        item->setWallSide(side);
        item->setContainer(wall, nullptr);
        return item;
    }
};

} // namespace testing_support

using testing_support::ElectricalFloor;
using testing_support::placeSymbolItem;
