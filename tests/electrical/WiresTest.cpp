// Wires between electrical items: joining two items, the ends of old files
// stored the wrong way round, and switch types that follow the wires.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ElectricalFloor.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalConnection.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "symbols/baseSymbol.h"

namespace {

// A floor whose items are managed by its document, with defaults for the
// three switch kinds and a fixture.
struct WiredFloor : ElectricalFloor {
    WiredFloor()
    {
        auto* defaults = dynamic_cast<ElectricalDefaultInfo*>(document.getGenInfo()->getDefault(24));
        const uint32_t flags[] = {Electrical::kSwitchSymbol, Electrical::kSwitchSymbol | Electrical::kThreeWaySymbol,
                                  Electrical::kSwitchSymbol | Electrical::kFourWaySymbol};
        for (int i = 0; i < 3; ++i) {
            Electrical item(nullptr);
            auto* symbol = new baseSymbol(&document);
            symbol->setSymbolFlags(flags[i]);
            item.setSymbol(symbol);
            defaults->setDefaultItem(Electrical::kSinglePoleKind + i, &item);
        }
        Electrical lamp(nullptr);
        auto* symbol = new baseSymbol(&document);
        symbol->setSymbolFlags(Electrical::kFixtureSymbol);
        lamp.setSymbol(symbol);
        defaults->setDefaultItem(10, &lamp);
    }
    // A free item of the kind at the point, in the floor's list.
    Electrical* add(int kind, const Location2& at)
    {
        auto* item = new Electrical(&document);
        item->setDocument(document);
        item->setStoredPosition(at);
        item->setContainer(nullptr, floor);
        item->setAutoSwitchType(true);
        item->setKind(kind, false);
        return item;
    }
    ElectricalConnection* wire(Electrical* a, Electrical* b)
    {
        auto* made = new ElectricalConnection;
        made->setDocument(document);
        floor->getPicture().addObject(made);
        made->connect(a, b, nullptr, nullptr);
        return made;
    }
};

TEST(Wires, AWireJoinsTwoItemsWithTheDefaultCurve)
{
    WiredFloor f;
    Electrical* a = f.add(1, {0, 0});
    Electrical* b = f.add(1, {120, 0});
    ElectricalConnection* wire = f.wire(a, b);
    EXPECT_EQ(wire->getStartItem(), a);
    EXPECT_EQ(wire->getEndItem(), b);
    EXPECT_TRUE(wire->isSpline());
    ASSERT_GT(wire->numEdges(), 0);
    EXPECT_EQ(wire->getLine(0).getEndPoint(STARTV), Location2(0, 0));
    EXPECT_EQ(wire->getLine(wire->numEdges() - 1).getEndPoint(ENDV), Location2(120, 0));
    EXPECT_EQ(a->collectWires(), (std::vector<ElectricalConnection*>{wire}));

    // An item joined to itself, or an end with neither item nor point,
    // makes no wire.
    ElectricalConnection alone;
    alone.connect(a, a, nullptr, nullptr);
    alone.connect(a, nullptr, nullptr, nullptr);
    EXPECT_EQ(alone.numEdges(), 0);
}

TEST(Wires, EndsStoredTheWrongWayRoundArePutBack)
{
    WiredFloor f;
    Electrical* a = f.add(1, {0, 0});
    Electrical* b = f.add(1, {120, 0});
    ElectricalConnection* wire = f.wire(a, b);
    // The attachments swapped, as some old files stored them.
    RelativeReference start(wire->getStartAttachment(), true);
    RelativeReference end(wire->getEndAttachment(), true);
    wire->setStartAttachment(end);
    wire->setEndAttachment(start);
    ASSERT_EQ(wire->getStartItem(), b);
    wire->fixReversedEnds();
    EXPECT_EQ(wire->getStartItem(), a);
    EXPECT_EQ(wire->getEndItem(), b);
    // Ends that are right stay.
    wire->fixReversedEnds();
    EXPECT_EQ(wire->getStartItem(), a);

    // A wire whose ends meet is never swapped.
    Electrical* c = f.add(1, {0, 0});
    ElectricalConnection* loop = f.wire(a, c);
    RelativeReference loopStart(loop->getStartAttachment(), true);
    RelativeReference loopEnd(loop->getEndAttachment(), true);
    loop->setStartAttachment(loopEnd);
    loop->setEndAttachment(loopStart);
    loop->fixReversedEnds();
    EXPECT_EQ(loop->getStartItem(), c);
}

TEST(Wires, SwitchesFollowTheWiresThatAreJoinedAndFreed)
{
    WiredFloor f;
    const uint32_t single = Electrical::kSwitchSymbol;
    const uint32_t threeWay = Electrical::kSwitchSymbol | Electrical::kThreeWaySymbol;
    Electrical* lamp = f.add(10, {60, 60});
    Electrical* first = f.add(Electrical::kSinglePoleKind, {0, 0});
    Electrical* second = f.add(Electrical::kSinglePoleKind, {120, 0});
    f.wire(lamp, first);
    EXPECT_EQ(first->getSymbolFlags(), single);
    ElectricalConnection* last = f.wire(second, lamp);
    EXPECT_EQ(first->getSymbolFlags(), threeWay);
    EXPECT_EQ(second->getSymbolFlags(), threeWay);
    // Freeing the wire (as deleting it does) leaves each switch alone.
    last->detachEnds();
    EXPECT_EQ(first->getSymbolFlags(), single);
    EXPECT_EQ(second->getSymbolFlags(), single);
    EXPECT_EQ(last->getStartItem(), nullptr);
    EXPECT_EQ(lamp->getSymbolFlags(), Electrical::kFixtureSymbol);
}

TEST(Wires, DeletingAnItemDeletesItsWiresAndResetsTheSwitchesLeft)
{
    WiredFloor f;
    const uint32_t single = Electrical::kSwitchSymbol;
    const uint32_t threeWay = Electrical::kSwitchSymbol | Electrical::kThreeWaySymbol;
    Electrical* lamp = f.add(10, {60, 60});
    Electrical* first = f.add(Electrical::kSinglePoleKind, {0, 0});
    Electrical* second = f.add(Electrical::kSinglePoleKind, {120, 0});
    f.wire(lamp, first);
    f.wire(second, lamp);
    ASSERT_EQ(first->getSymbolFlags(), threeWay);
    ASSERT_EQ(lamp->collectWires().size(), 2u);
    second->deleteFromPlan();
    EXPECT_EQ(lamp->collectWires().size(), 1u);
    EXPECT_EQ(f.floor->getPicture().getObjectList().countObjects(), 1);
    EXPECT_EQ(first->getSymbolFlags(), single);
    EXPECT_EQ(std::count(f.floor->getElectricals().begin(), f.floor->getElectricals().end(), second), 0);
    // An item on a wall leaves the wall's list.
    Electrical* mounted = f.mount(30.0, 1);
    mounted->deleteFromPlan();
    EXPECT_TRUE(f.wall->getMountedObjects().empty());
}

} // namespace
