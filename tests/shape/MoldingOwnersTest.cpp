// Rooms, cabinets and molding polylines give out copies of their moldings and
// keep clones of a list they are given, each by its own rule for a missing
// or empty list; the moldings a room or a cabinet was given are still there
// after saving and reopening.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/ExtrusionPolyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shape/MoldingOwners.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "wall/Wall.h"

namespace {

using object_test::FileLikeStream;

// A list owning its moldings, as a caller holds one.
struct OwnedList {
    SparsePtrArray<moldingObject*> list;
    ~OwnedList() { list.deleteAll(); }
};

// A molding of a named profile, so high and so far below the top.
moldingObject* profiled(const std::string& name, double height, double offset)
{
    auto* profile = new MoldingProfile();
    profile->setProfileName(name);
    auto* molding = new moldingObject();
    molding->setProfileSource(profile);
    molding->setHeight(height);
    molding->setProjection(1.5);
    molding->setElevation(offset);
    return molding;
}

std::vector<std::string> namesOf(const SparsePtrArray<moldingObject*>* list)
{
    std::vector<std::string> names;
    if (list != nullptr) {
        for (int32_t i = 0; i < list->size(); ++i) {
            names.push_back(list->getAt(i) != nullptr ? list->getAt(i)->getName() : "(gap)");
        }
    }
    return names;
}

std::vector<std::string> namesOf(const lobject& owner)
{
    std::unique_ptr<SparsePtrArray<moldingObject*>> copy = copyMoldingsOf(owner);
    std::vector<std::string> names = namesOf(copy.get());
    if (copy != nullptr) {
        copy->deleteAll();
    }
    return names;
}

// A room of a four-wall plan, with parameters of its own.
struct RoomOfWalls : rooms_test::WallPlan {
    RoomOfWalls()
    {
        wall({0, 0}, {120, 0});
        wall({120, 0}, {120, 96});
        wall({120, 96}, {0, 96});
        wall({0, 96}, {0, 0});
        kitchen = floor->findRoomAt({60, 48}, -1, nullptr);
    }
    room* kitchen = nullptr;
};

} // namespace

TEST(MoldingOwners, EachOwnerKeepsClonesOfTheListGivenAndGivesOutCopies)
{
    RoomOfWalls rooms;
    ASSERT_NE(rooms.kitchen, nullptr);
    cabinet box(0, nullptr);
    ExtrusionPolyLine strip;
    struct Case {
        const char* what;
        lobject* owner;
        // Before anything is given, and after the list of one crown.
        std::vector<std::string> first, given;
    };
    // A room's first three slots are its base molding, chair rail and crown:
    // a list without them is filled up with the defaults of their kinds.
    const std::vector<Case> cases = {
        {"room", rooms.kitchen, {"", "", ""}, {"Crown 5", "", ""}},
        {"cabinet", &box, {}, {"Crown 5"}},
        {"molding polyline", &strip, {}, {"Crown 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(isMoldingOwner(*c.owner));
        EXPECT_EQ(namesOf(*c.owner), c.first);
        OwnedList given;
        given.list.setAt(0, profiled("Crown 5", 5.0, 2.0));
        ASSERT_TRUE(setMoldingsOf(*c.owner, &given.list));
        // The caller's list is untouched and no molding is shared.
        ASSERT_EQ(given.list.size(), 1);
        EXPECT_EQ(given.list.getAt(0)->getName(), "Crown 5");
        std::unique_ptr<SparsePtrArray<moldingObject*>> copy = copyMoldingsOf(*c.owner);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(namesOf(copy.get()), c.given);
        ASSERT_NE(copy->getAt(0), nullptr);
        EXPECT_NE(copy->getAt(0), given.list.getAt(0));
        EXPECT_DOUBLE_EQ(copy->getAt(0)->getHeight(), 5.0);
        EXPECT_DOUBLE_EQ(copy->getAt(0)->getElevation(), 2.0);
        // A change to the copy is no change to the owner.
        copy->getAt(0)->setHeight(9.0);
        std::unique_ptr<SparsePtrArray<moldingObject*>> again = copyMoldingsOf(*c.owner);
        EXPECT_DOUBLE_EQ(again->getAt(0)->getHeight(), 5.0);
        copy->deleteAll();
        again->deleteAll();
    }
}

TEST(MoldingOwners, AMissingOrEmptyListLeavesEachOwnerItsOwnWay)
{
    RoomOfWalls rooms;
    ASSERT_NE(rooms.kitchen, nullptr);
    cabinet box(0, nullptr);
    ExtrusionPolyLine strip;
    // The room's three unnamed defaults.
    const std::vector<std::string> roomDefaults = {"", "", ""};
    struct Case {
        const char* what;
        lobject* owner;
        bool empty; // an empty list, else none
        bool keepsList;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"room, none", rooms.kitchen, false, true, roomDefaults},
        {"room, empty", rooms.kitchen, true, true, roomDefaults},
        {"cabinet, none", &box, false, false, {}},
        {"cabinet, empty", &box, true, false, {}},
        {"molding polyline, none", &strip, false, true, {}},
        {"molding polyline, empty", &strip, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedList two;
        two.list.setAt(0, profiled("Cove", 3.0, 0.0));
        two.list.setAt(1, profiled("Bead", 1.0, 0.0));
        ASSERT_TRUE(setMoldingsOf(*c.owner, &two.list));
        OwnedList none;
        ASSERT_TRUE(setMoldingsOf(*c.owner, c.empty ? &none.list : nullptr));
        std::unique_ptr<SparsePtrArray<moldingObject*>> copy = copyMoldingsOf(*c.owner);
        EXPECT_EQ(copy != nullptr, c.keepsList);
        EXPECT_EQ(namesOf(copy.get()), c.names);
        if (copy != nullptr) {
            copy->deleteAll();
        }
    }
    // A room without parameters is given some with the list.
    rooms.kitchen->setRoomPar(nullptr);
    EXPECT_EQ(copyMoldingsOf(*rooms.kitchen), nullptr);
    OwnedList one;
    one.list.setAt(0, profiled("Cove", 3.0, 0.0));
    ASSERT_TRUE(setMoldingsOf(*rooms.kitchen, &one.list));
    ASSERT_NE(rooms.kitchen->getRoomPar(), nullptr);
    EXPECT_EQ(namesOf(*rooms.kitchen), (std::vector<std::string>{"Cove", "", ""}));
    // Objects that keep no moldings take none.
    Wall* side = rooms.floor->getWalls().getAt(0);
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(isMoldingOwner(*side));
    EXPECT_FALSE(setMoldingsOf(*side, &one.list));
    EXPECT_EQ(copyMoldingsOf(*side), nullptr);
}

// The moldings a cabinet is given are the ones it sweeps round itself in 3D:
// a crown 3 high and 2 out runs once round a free-standing 24 x 12 wall
// cabinet; none given, none runs.
TEST(MoldingOwners, TheMoldingsACabinetIsGivenRunRoundItIn3D)
{
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "a crown given" : "none");
        CabinetFloor floor;
        cabinet box(Location2(0.0, 0.0), inSixteenths(24), inSixteenths(-12), inSixteenths(84), inSixteenths(54),
                    floor.floor);
        box.setKind(cabinet::kWall);
        box.setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 12.0)));
        OwnedList list;
        if (given) {
            list.list.setAt(0, profiled("Crown", 3.0, 0.0));
            list.list.getAt(0)->setProfileSource(nullptr);
            list.list.getAt(0)->setProjection(2.0);
        }
        ASSERT_TRUE(setMoldingsOf(box, &list.list));
        cabinet::MoldingRunList runs;
        box.addMoldingRuns(runs);
        int closed = 0;
        double length = 0.0;
        for (const cabinet::MoldingRun& entry : runs) {
            if (entry.run != nullptr && entry.run->isClosed()) {
                ++closed;
                for (const Line* edge : entry.run->getEdges()) {
                    length += edge->getLength();
                }
            }
        }
        EXPECT_EQ(closed, given ? 1 : 0);
        EXPECT_NEAR(length, given ? 72.0 : 0.0, 1e-9);
    }
}

// A crown molding added after a room's three is in the room again when its
// plan is saved and reopened, as a cabinet's moldings are in its record.
TEST(MoldingOwners, TheMoldingsGivenAreThereAfterSavingAndReopening)
{
    RoomOfWalls rooms;
    ASSERT_NE(rooms.kitchen, nullptr);
    rooms.kitchen->setRoomTypeChecked(11);
    std::unique_ptr<SparsePtrArray<moldingObject*>> list = copyMoldingsOf(*rooms.kitchen);
    ASSERT_NE(list, nullptr);
    list->setAt(list->getFirstFree(), profiled("Colonial Crown", 4.5, 1.0));
    ASSERT_TRUE(setMoldingsOf(*rooms.kitchen, list.get()));
    list->deleteAll();

    memoryBufferIOStream out;
    rooms.floor->write(out);
    plan copy(&rooms.document);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&rooms.document);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    copy.rebuildRooms(0, kVersionNewest);
    room* back = copy.findRoomAt({60, 48}, -1, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getRoomType(), 11);
    std::unique_ptr<SparsePtrArray<moldingObject*>> reopened = copyMoldingsOf(*back);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(namesOf(reopened.get()), (std::vector<std::string>{"", "", "", "Colonial Crown"}));
    ASSERT_NE(reopened->getAt(3), nullptr);
    EXPECT_DOUBLE_EQ(reopened->getAt(3)->getHeight(), 4.5);
    EXPECT_DOUBLE_EQ(reopened->getAt(3)->getElevation(), 1.0);
    reopened->deleteAll();

    cabinet box(0, nullptr);
    OwnedList two;
    two.list.setAt(0, profiled("Cove", 3.0, 0.0));
    two.list.setAt(1, profiled("Bead", 1.0, 2.0));
    ASSERT_TRUE(setMoldingsOf(box, &two.list));
    FileLikeStream written;
    box.writeObject(written);
    FileLikeStream reading(written.bytes());
    std::unique_ptr<lobject> read(readObject(reading));
    ASSERT_NE(dynamic_cast<cabinet*>(read.get()), nullptr);
    EXPECT_EQ(namesOf(*read), (std::vector<std::string>{"Cove", "Bead"}));
}
