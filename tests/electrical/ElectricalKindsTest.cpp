// Kinds of electrical items: the legacy type codes, taking a kind from the
// plan's defaults, and switches that change type with their circuit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "common/ElectricalFloor.h"
#include "common/ReportWatch.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"

namespace {

// Converting a code needs two inputs, because the same number can mean different things on a wall
// and off it: 3 becomes 69 on a wall but stays 3 elsewhere. Code 1 gives 10 either way.
TEST(ElectricalKinds, LegacyCodesOfWallItemsHaveATableOfTheirOwn)
{
    struct Case {
        int32_t code;
        bool onWall;
        int32_t converted;
    };
    // The last two cases pin codes that come back as they went in. 69 matters here because it is
    // also what code 3 turns into on a wall. The streamed code and flag name the failing case,
    // since the loop gives the cases no names.
    for (const Case c : {Case{3, true, 69}, Case{3, false, 3}, Case{21, true, 45}, Case{50, true, 70},
                         Case{1, true, 10}, Case{1, false, 10}, Case{4, false, 55}, Case{58, true, 57},
                         Case{99, true, 99}, Case{69, false, 69}}) {
        EXPECT_EQ(Electrical::convertLegacyTypeCode(c.code, c.onWall), c.converted) << c.code << " " << c.onWall;
    }
}

// A floor whose defaults hold items for the three switch kinds and a light
// fixture with two lights.
struct KindsFloor : ElectricalFloor {
    // Borrowed from the document's general info and not deleted here. The entry at 24 has to be an
    // ElectricalDefaultInfo: a failed dynamic_cast yields null, and addDefault calls through this
    // pointer.
    ElectricalDefaultInfo* defaults = nullptr;
    KindsFloor()
    {
        defaults = dynamic_cast<ElectricalDefaultInfo*>(document.getGenInfo()->getDefault(24));
        // The tests ask for these three kinds by number: 5 brings the plain switch symbol, 6 the
        // three-way and 7 the four-way one.
        addDefault(Electrical::kSinglePoleKind, Electrical::kSwitchSymbol, 0);
        addDefault(Electrical::kThreeWayKind, Electrical::kSwitchSymbol | Electrical::kThreeWaySymbol, 0);
        addDefault(Electrical::kFourWayKind, Electrical::kSwitchSymbol | Electrical::kFourWaySymbol, 0);
        addDefault(10, Electrical::kFixtureSymbol, 2);
    }
    void addDefault(int kind, uint32_t flags, int lights)
    {
        // This item ends with the call, yet the tests read the defaults' item much later, so
        // setDefaultItem has to keep something of its own rather than this address.
        Electrical item(nullptr);
        auto* symbol = new baseSymbol(&document);
        symbol->setSymbolFlags(flags);
        item.setSymbol(symbol);
        for (int i = 0; i < lights; ++i) {
            plight light(0);
            // The height is set positive on purpose, 10 and then 20, while a light placed by its
            // fixture is expected below it. The second light must end at -20, so a height merely
            // copied across would show up as +20.
            light.setHeight(10.0 * (i + 1));
            // Held 10 units further below the fixture for each light.
            plight::FixtureSettings place = light.getFixtureSettings();
            // The settings are read, changed in one field and written back, so the other fields
            // keep the values the light was built with.
            place.fixtureOffset2 = 10.0 * (i + 1);
            light.setFixtureSettings(place);
            item.addLight(light);
        }
        defaults->setDefaultItem(kind, &item);
    }
    // A free item of the kind in the floor.
    std::unique_ptr<Electrical> item(int kind, bool automatic = true)
    {
        // The plan and the automatic flag are in place before the kind is set, so setKind already
        // runs on an item that belongs to the floor. The item is built on this floor's document,
        // so callers must let it go before the floor.
        auto made = std::make_unique<Electrical>(&document);
        made->attachToPlan(floor);
        made->setAutoSwitchType(automatic);
        made->setKind(kind, false);
        return made;
    }
};

TEST(ElectricalKinds, AKindTakesACopyOfTheDefaultItemsSymbolAndLights)
{
    KindsFloor f;
    std::unique_ptr<Electrical> lamp = f.item(10);
    ASSERT_NE(lamp->getSymbol(), nullptr);
    // Comparing addresses shows that the lamp has a symbol object of its own. Sharing one would
    // let a change to the lamp reach the defaults.
    EXPECT_NE(lamp->getSymbol(), f.defaults->getDefaultItem(10, false)->getSymbol());
    EXPECT_EQ(lamp->getSymbolFlags(), Electrical::kFixtureSymbol);
    // Once a default item has supplied the symbol, the item no longer carries the number it was
    // asked for. Compare the outlet below, which finds no default item and keeps kind 1.
    EXPECT_EQ(lamp->getKind(), Electrical::skNONE);
    // An ASSERT, because the lines below read lights 0 and 1.
    ASSERT_EQ(lamp->lightCount(), 2);
    EXPECT_NE(lamp->getLightAt(0), f.defaults->getDefaultItem(10, false)->getLightAt(0));
    // The second light, placed for the new fixture: 20 below it.
    EXPECT_DOUBLE_EQ(lamp->getLightAt(1)->getHeight(), -20.0);

    // A switch's symbol brings no lights; a kind the defaults have no item
    // for stays a kind without symbol.
    std::unique_ptr<Electrical> plain = f.item(Electrical::kSinglePoleKind);
    EXPECT_EQ(plain->lightCount(), 0);
    EXPECT_EQ(plain->getHeight(), f.defaults->getDefaultHeight(1));
    std::unique_ptr<Electrical> outlet = f.item(1);
    EXPECT_EQ(outlet->getSymbol(), nullptr);
    EXPECT_EQ(outlet->getKind(), 1);
}

// The items of a circuit wired in a chain, each to the next.
Electrical::WiredItems chainOf(const std::vector<Electrical*>& items)
{
    // The list is captured by value, so the returned function stays usable after the argument is
    // gone; the items themselves are only pointed to and must outlive it. For a chain of lamp, A,
    // B, asking about A appends lamp and then B, while an end item gets a single neighbour and an
    // item outside the chain gets none.
    return [items](Electrical& item, std::vector<Electrical*>& wired) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == &item) {
                if (i > 0) {
                    wired.push_back(items[i - 1]);
                }
                if (i + 1 < items.size()) {
                    wired.push_back(items[i + 1]);
                }
            }
        }
    };
}

// The number of switches in the circuit decides the type, not the kind each started with: one
// becomes single pole, two become three-way, and with three each becomes four-way. So {7, 6} ends
// as two three-way switches and {7} alone as a single pole one.
TEST(ElectricalKinds, SwitchesTakeTheTypeTheirCircuitAsksFor)
{
    const uint32_t single = Electrical::kSwitchSymbol;
    const uint32_t threeWay = Electrical::kSwitchSymbol | Electrical::kThreeWaySymbol;
    const uint32_t fourWay = Electrical::kSwitchSymbol | Electrical::kFourWaySymbol;
    struct Case {
        std::vector<int> switchKinds;
        bool automatic;
        uint32_t expected;
    };
    for (const Case& c : {Case{{6}, true, single}, Case{{5}, true, single}, Case{{7}, true, single},
                          Case{{5, 5}, true, threeWay}, Case{{7, 6}, true, threeWay},
                          Case{{5, 5, 6}, true, fourWay}, Case{{6}, false, threeWay},
                          Case{{5, 5, 5}, false, single}}) {
        KindsFloor f;
        // Declared after the floor, so the items are destroyed before the document they were built
        // on. The plain pointers in chain stay valid while this vector grows, because only the
        // unique_ptrs move.
        std::vector<std::unique_ptr<Electrical>> owned;
        std::vector<Electrical*> chain;
        // The lamp goes in first, which puts the switches at 1 and up; the loop below relies on
        // this when it reads switchKinds[i - 1].
        owned.push_back(f.item(10));
        chain.push_back(owned.back().get());
        for (const int kind : c.switchKinds) {
            owned.push_back(f.item(kind, c.automatic));
            chain.push_back(owned.back().get());
        }
        // Collecting starts from the last switch, so the walk has to go back through the whole
        // chain to reach the lamp. The size check stops the test before types are updated on an
        // incomplete circuit.
        const std::vector<Electrical*> circuit = chain.back()->collectCircuit(chainOf(chain));
        ASSERT_EQ(circuit.size(), chain.size());
        Electrical::updateSwitchTypes(circuit);
        for (size_t i = 1; i < chain.size(); ++i) {
            if (!c.automatic) {
                // A switch that does not follow its wiring keeps the kind it was given.
                const int kind = c.switchKinds[i - 1];
                // Works out the flags from the starting kind. Three manual switches of kind 5 stay
                // single pole where automatic ones would turn four-way, and a lone manual 6 stays
                // three-way.
                const uint32_t given = kind == 5 ? single : (kind == 6 ? threeWay : fourWay);
                EXPECT_EQ(chain[i]->getSymbolFlags(), given) << i;
            } else {
                EXPECT_EQ(chain[i]->getSymbolFlags(), c.expected) << c.switchKinds.size() << " " << i;
                EXPECT_TRUE(chain[i]->getAutoSwitchType());
            }
        }
        // The lamp is part of the circuit handed to updateSwitchTypes, but it is no switch and
        // must keep its symbol flags.
        EXPECT_EQ(chain[0]->getSymbolFlags(), Electrical::kFixtureSymbol);
    }
}

TEST(ElectricalKinds, ACircuitHoldsEachReachableItemOnce)
{
    ElectricalFloor f;
    std::vector<std::unique_ptr<Electrical>> owned;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(std::make_unique<Electrical>(&f.document));
    }
    // 0-1, 1-2, 2-0 a ring, 3 on its own wired to itself, 4 wired to 3.
    std::map<Electrical*, std::vector<Electrical*>> wires = {
        {owned[0].get(), {owned[1].get(), owned[2].get()}},
        {owned[1].get(), {owned[0].get(), owned[2].get()}},
        {owned[2].get(), {owned[1].get(), owned[0].get()}},
        {owned[3].get(), {owned[3].get(), owned[4].get()}},
        {owned[4].get(), {owned[3].get()}}};
    // Replaces the whole list, where chainOf appends to it. The map lookup would add an empty
    // entry for an unknown item; here each of the five has its own.
    const Electrical::WiredItems wired = [&wires](Electrical& item, std::vector<Electrical*>& out) {
        out = wires[&item];
    };
    const std::vector<Electrical*> ring = owned[1]->collectCircuit(wired);
    // Whole vectors are compared, so the order counts as well as the absence of repeats. Item 1
    // lists 0 before 2, yet 2 is expected first.
    EXPECT_EQ(ring, (std::vector<Electrical*>{owned[1].get(), owned[2].get(), owned[0].get()}));
    const std::vector<Electrical*> pair = owned[4]->collectCircuit(wired);
    // Item 3 is wired to itself and back to 4, and neither wire may add a second entry. The ring
    // is not reachable from here, so it stays out.
    EXPECT_EQ(pair, (std::vector<Electrical*>{owned[4].get(), owned[3].get()}));
}

} // namespace
