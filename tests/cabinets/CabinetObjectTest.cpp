// The cabinet object: the built-in sizes of its kinds in both unit systems,
// its initial members, copies and what deleting it takes along.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "cabinets/CabinetFloor.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "document/SparsePtrArray.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// One row pairs a kind and a unit system with the sizes expected from them. The integer members
// count sixteenths of an inch, or millimetres when metric is set, while depth is in inches or
// centimetres: a metric depth of 60.0 is 600 mm.
struct KindCase {
    uint8_t kind;
    bool metric;
    int32_t width;
    double depth; // model units
    int32_t top;
    int32_t bottom;
    int32_t backsplashThickness;
    int16_t countertopThickness;
};

class CabinetKinds : public testing::TestWithParam<KindCase> {};

TEST_P(CabinetKinds, TheKindConstructorGivesTheBuiltInSizes)
{
    const KindCase& c = GetParam();
    // The guard has to stand before the cabinet, because the constructor picks its sizes from the
    // unit system in force at that moment.
    UnitSystemGuard units(c.metric);
    const cabinet box(c.kind, nullptr);
    EXPECT_EQ(box.getKind(), c.kind);
    EXPECT_EQ(box.getWidth(), c.width);
    EXPECT_DOUBLE_EQ(box.getDepthLine().getLength(), c.depth);
    // The depth line keeps a unit direction apart from its length, so the direction is -1.0
    // whatever the depth of the kind.
    EXPECT_EQ(box.getDepthLine().getVector().dy, -1.0);
    EXPECT_EQ(box.getTopHeight(), c.top);
    EXPECT_EQ(box.getBottomHeight(), c.bottom);
    EXPECT_EQ(box.getBacksplashThickness(), c.backsplashThickness);
    EXPECT_EQ(box.getCounterTopThickness(), c.countertopThickness);
    EXPECT_EQ(box.getBacksplashHeight(), 0);
    EXPECT_TRUE(box.hasOption(cabinet::kFlatSides));
    EXPECT_TRUE(box.getMoreFlag(0));
    EXPECT_FALSE(box.getMoreFlag(1));
    EXPECT_FALSE(box.getMoreFlag(2));
    EXPECT_EQ(box.getFlatCornerWidth(), 0);
}

// Kind 5 is thin in its width, 12 sixteenths or 18 mm. Kind 3 has its bottom just under its top:
// 1120 - 1108 = 12 sixteenths, but 1750 - 1731 = 19 mm in metric, so that gap is not the 18 mm
// used for thicknesses.
INSTANTIATE_TEST_SUITE_P(
    Cabinet, CabinetKinds,
    testing::Values(
        // Soffit: 24 wide, 13 deep, from 84 to 108 inches, no backsplash and
        // no countertop thickness.
        KindCase{4, false, 24 * 16, 13.0, 108 * 16, 84 * 16, 0, 0},
        KindCase{0, false, 24 * 16, 24.0, 36 * 16, 0, 12, 24},
        KindCase{3, false, 24 * 16, 12.0, 70 * 16, 1108, 12, 0},
        KindCase{5, false, 12, 12.0, 70 * 16, 0, 12, 0},
        // Metric: 600 mm wide and deep; 1.5 inches of 25 mm truncate to 37.
        KindCase{0, true, 600, 60.0, 900, 0, 18, 37},
        KindCase{2, true, 600, 30.0, 2100, 1350, 18, 0},
        KindCase{3, true, 600, 30.0, 1750, 1731, 18, 0},
        KindCase{5, true, 18, 30.0, 1750, 0, 18, 0}));

TEST(Cabinet, TheKindConstructorSetsTheDefaultsInIntegerUnits)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        const cabinet box(0, nullptr);
        // The metric inch is a whole 25 mm, not 25.4, so the 3 and 4 inch defaults come to 75 and
        // 100 mm.
        const int16_t inch = metric ? 25 : 16;
        EXPECT_EQ(box.getPanelSeparation(), inch);
        EXPECT_EQ(box.getCountertopOverhang(), inch);
        EXPECT_EQ(box.getToeKickDepth(), 3 * inch);
        EXPECT_EQ(box.getToeKickHeight(), 4 * inch);
        // Three quarters of an inch is 12 sixteenths; in metric 0.75 * 25 = 18.75 is cut to 18.
        EXPECT_EQ(box.getDoorThickness(), metric ? 18 : 12);
        EXPECT_EQ(box.getDrawerThickness(), metric ? 18 : 12);
        // 18 sixteenths are 1.125 inches, and 1.125 * 25 = 28.125 is cut to 28.
        EXPECT_EQ(box.getPullPosition(0), metric ? 28 : 18);
        EXPECT_EQ(box.getPullPosition(1), 3 * inch);
        EXPECT_EQ(box.getPullPosition(2), 3 * inch);
        EXPECT_EQ(box.getPullPosition(3), 2 * inch);
        EXPECT_EQ(box.getPullPosition(4), 0);
        EXPECT_EQ(box.getPullPosition(5), 0);
        // Without plan information the materials stay at the default.
        EXPECT_EQ(box.getMaterialNumber(1), cabinet::kDefaultMaterial);
    }
}

TEST(Cabinet, AKindAboveFiveIsAnInternalErrorAndBecomesABaseCabinet)
{
    testing_support::ReportWatch watch(true);
    // 6 is the first number past the valid kinds 0 to 5. The sizes expected below are imperial, so
    // this test relies on the imperial system being in force when it starts.
    const cabinet box(6, nullptr);
    EXPECT_EQ(box.getKind(), 0);
    // The kind is replaced before the sizes are chosen, so the cabinet gets the full set of kind 0
    // and no mixture.
    EXPECT_EQ(box.getWidth(), 24 * 16);
    EXPECT_EQ(box.getTopHeight(), 36 * 16);
    EXPECT_GE(watch.count("314007749"), 1);
}

TEST(Cabinet, ANewCabinetHoldsTheInitialValues)
{
    const cabinet box;
    EXPECT_EQ(box.getRoomIndex(), -1);
    EXPECT_EQ(box.getSequenceNumber(), -1);
    EXPECT_EQ(box.getExtraIndex(), -1);
    EXPECT_EQ(box.getLayer(), -55);
    EXPECT_EQ(box.getCabinetFlags(), 0x04010000u);
    EXPECT_EQ(box.getOptionByte(), 0x78);
    EXPECT_EQ(box.getPanelSeparation(), cabinet::kDefault16);
    // Without a kind the backsplash sizes hold INT_MAX, whereas the kind constructor gives a
    // backsplash height of 0. Code that reads them must not take INT_MAX for a real measure.
    EXPECT_EQ(box.getBacksplashHeight(), INT_MAX);
    EXPECT_EQ(box.getBacksplashThickness(), INT_MAX);
    for (int slot = 0; slot < cabinet::cabNumberOfMaterials; ++slot) {
        EXPECT_EQ(box.getMaterialNumber(slot), cabinet::kDefaultMaterial) << slot;
    }
    for (int i = 0; i < cabinet::cPullPosCount; ++i) {
        EXPECT_EQ(box.getPullPosition(i), cabinet::kDefault16) << i;
    }
    for (int16_t side = 0; side < cabinet::ALLSIDES; ++side) {
        EXPECT_EQ(box.getAgainstSeq(side), -1);
        // Faces do not exist until getOrMakeCabFace asks for one, so callers of getCabFace must
        // expect null.
        EXPECT_EQ(box.getCabFace(side), nullptr);
    }
}

TEST(Cabinet, TheBoxConstructorTurnsANegativeDepthAround)
{
    // The arguments are the insert point, width, depth, top and bottom, then the plan. The depth
    // of 384 sixteenths becomes a length of 24.0 along -y.
    const cabinet forward(Location2(1, 2), 320, 384, 576, 0, nullptr);
    EXPECT_EQ(forward.getDepthLine().getVector().dy, -1.0);
    EXPECT_DOUBLE_EQ(forward.getDepthLine().getLength(), 24.0);
    // The sign of the depth ends up in the direction, never in the length: -384 gives +y and still
    // 24.0. The insert point does not move.
    const cabinet backward(Location2(1, 2), 320, -384, 576, 16, nullptr);
    EXPECT_EQ(backward.getDepthLine().getVector().dy, 1.0);
    EXPECT_DOUBLE_EQ(backward.getDepthLine().getLength(), 24.0);
    EXPECT_EQ(backward.getBottomHeight(), 16);
    EXPECT_EQ(backward.getInsertPoint().x, 1.0);
}

TEST(Cabinet, ACopyHasNoNumbersNoOutlineAndItsOwnSymbolsAndFaces)
{
    cabinet original(0, nullptr);
    original.setSequenceNumber(7);
    original.setRoomIndex(3);
    original.setExtraIndex(9);
    original.setOutline(std::make_unique<lobject>());
    // The stale bit is cleared on the original, so finding it set on the copy shows that copying
    // sets it. The copy has no outline and must build its own.
    original.setCabinetFlags(original.getCabinetFlags() & ~cabinet::kOutlineStale);
    original.setAgainstSeq(1, 5);
    original.setDoorSymbol(new baseSymbol(nullptr));
    original.setPullSymbol(2, new baseSymbol(nullptr));
    original.getOrMakeCabFace(3).appendSection(cabFaceSpec::cfDRAWER, 96);
    original.setAuxValue(42);
    original.setBevelAmount(20);

    const cabinet copy(original);
    EXPECT_EQ(copy.getSequenceNumber(), -1);
    EXPECT_EQ(copy.getRoomIndex(), -1);
    EXPECT_EQ(copy.getExtraIndex(), -1);
    EXPECT_EQ(copy.getOutline(), nullptr);
    EXPECT_TRUE(copy.isOutlineStale());
    // A free cabinet's copy keeps no side links.
    EXPECT_EQ(copy.getAgainstSeq(1), -1);
    // The assertion ends the test on null. The symbols must be separate objects, or two cabinets
    // would hold the same one and deleting either could affect the other.
    ASSERT_NE(copy.getDoorSymbol(), nullptr);
    EXPECT_NE(copy.getDoorSymbol(), original.getDoorSymbol());
    ASSERT_NE(copy.getPullSymbol(2), nullptr);
    EXPECT_NE(copy.getPullSymbol(2), original.getPullSymbol(2));
    ASSERT_NE(copy.getCabFace(3), nullptr);
    EXPECT_NE(copy.getCabFace(3), original.getCabFace(3));
    // The face points back at its cabinet. If the copied face kept the original's address, it
    // would dangle once the original is deleted.
    EXPECT_EQ(copy.getCabFace(3)->getOwnerCabinet(), &copy);
    // The two faces have different owners and still compare equal, so equals does not take the
    // owner into account.
    EXPECT_TRUE(copy.getCabFace(3)->equals(*original.getCabFace(3)));
    ASSERT_NE(copy.getAuxValue(), nullptr);
    // The value is held through a pointer, so the copy needs storage of its own: the addresses
    // differ while both hold 42.
    EXPECT_NE(copy.getAuxValue(), original.getAuxValue());
    EXPECT_EQ(*copy.getAuxValue(), 42);
    EXPECT_EQ(copy.getBevelAmount(), 20);
    EXPECT_EQ(copy.getWidth(), original.getWidth());
    EXPECT_EQ(copy.getCounterTopThickness(), original.getCounterTopThickness());
}

TEST(Cabinet, ABlockMembersCopyKeepsItsSideLinks)
{
    cabinet member;
    // Being in a block is what makes the copy keep its links; a free cabinet's copy resets them to
    // -1.
    member.setInBlock(true);
    member.setAgainstSeq(2, 10004);
    // The argument order is the reverse of setAgainstSeq: the value 1 comes first and the side 2
    // second, as the getter below shows.
    member.setAgainstSide(1, 2);
    const cabinet copy(member);
    EXPECT_EQ(copy.getAgainstSeq(2), 10004);
    EXPECT_EQ(copy.getAgainstSide(2), 1);
}

// Counts its own deletions.
struct CountedObject : lobject {
    // The counter is held by reference and must outlive the objects that count on it.
    explicit CountedObject(int& deleted) : mDeleted(deleted) {}
    ~CountedObject() override { ++mDeleted; }
    int& mDeleted;
};

TEST(Cabinet, DeletingACabinetDeletesWhatItOwnsButNotWhatItStandsAgainst)
{
    int deleted = 0;
    auto wall = std::make_unique<Wall>();
    auto neighbour = std::make_unique<cabinet>();
    {
        auto box = std::make_unique<cabinet>();
        auto members = std::make_unique<SparsePtrArray<lobject*>>();
        members->setAt(0, new CountedObject(deleted));
        // Slot 1 stays empty, so deleting the members has to step over a gap in the array.
        members->setAt(2, new CountedObject(deleted));
        box->setSubObjects(std::move(members));
        box->setOutline(std::make_unique<CountedObject>(deleted));
        box->getOrMakeCabFace(3);
        box->setDoorSymbol(new baseSymbol(nullptr));
        box->setNearWall(2, wall.get());
        box->setNearWall(0, neighbour.get());
        box->setSideNeighbour(0, neighbour.get());
        // The link runs both ways: side 0 of the box answers to side 1 of the neighbour. The box's
        // destructor must clear the neighbour's half, or it would point at freed memory.
        neighbour->setSideNeighbour(1, box.get());
    }
    // Two members and one outline make three deletions.
    EXPECT_EQ(deleted, 3);
    // The neighbour lives on and no longer points at the deleted cabinet.
    EXPECT_EQ(neighbour->getSideNeighbour(1), nullptr);
    EXPECT_EQ(neighbour->getKind(), 0);
    EXPECT_EQ(wall->which(), Wall::kTypeNumber);
}

TEST(Cabinet, DeletingABaseCabinetUnderACustomCountertopRefitsTheCountertops)
{
    struct Case {
        uint8_t kind;
        bool custom;
        bool refits;
    };
    // The three rounds share one floor, so each deletion must take its cabinet off the floor
    // before the next round starts.
    CabinetFloor home;
    for (const Case c : {Case{cabinet::kBase, true, true}, Case{cabinet::kBase, false, false},
                         Case{cabinet::kWall, true, false}}) {
        auto* box = new cabinet(c.kind, home.info);
        box->setPlan(home.floor);
        box->setSequenceNumber(home.floor->addCabinet(box));
        if (c.custom) {
            box->setCabinetFlags(box->getCabinetFlags() | cabinet::kCustomCounterTop);
        }
        // Cleared after the setup, so that a dirty mark found later can only come from the delete.
        home.floor->setCounterTopsDirty(false);
        delete box;
        EXPECT_EQ(home.floor->areCounterTopsDirty(), c.refits) << int(c.kind) << c.custom;
        EXPECT_EQ(home.floor->getCabinets().getAt(0), nullptr);
    }
}

TEST(Cabinet, ADeletedCabinetIsForgottenOnEverySideOfItsNeighbour)
{
    // The neighbour's contact names the deleted cabinet on a side other than
    // the one the deleted cabinet's facing number gives.
    auto neighbour = std::make_unique<cabinet>();
    {
        auto box = std::make_unique<cabinet>();
        // The last argument is the side of the other cabinet that is met. The box names side 1 of
        // the neighbour, but the neighbour holds the box on sides 3 and 1, so clearing just the
        // named side would leave side 3 dangling.
        box->setContact(0, neighbour.get(), 1);
        neighbour->setContact(3, box.get(), 0);
        neighbour->setContact(1, box.get(), 0);
    }
    for (int16_t side = 0; side < cabinet::ALLSIDES; ++side) {
        EXPECT_EQ(neighbour->getNearWall(side), nullptr) << side;
    }
}

TEST(Cabinet, ADeletedCabinetIsForgottenByNeighboursItDoesNotNameBack)
{
    // Contacts and end links that only the survivors hold: set one-sided,
    // as a file whose stored numbers do not answer each other leaves them.
    auto survivor = std::make_unique<cabinet>();
    auto wall = std::make_unique<Wall>();
    {
        auto box = std::make_unique<cabinet>();
        // The box's own contact leads to the wall and not to the survivor, so its destructor
        // cannot find the survivor's links by following its contacts.
        box->setNearWall(2, wall.get());
        survivor->setNearWall(0, box.get());
        survivor->setNearWall(3, box.get());
        survivor->setSideNeighbour(1, box.get());
        // A link the deleted cabinet held once and gave up is no reason to
        // look at it.
        box->setSideNeighbour(0, survivor.get());
        box->setSideNeighbour(0, nullptr);
    }
    for (int16_t side = 0; side < cabinet::ALLSIDES; ++side) {
        EXPECT_EQ(survivor->getNearWall(side), nullptr) << side;
    }
    EXPECT_EQ(survivor->getSideNeighbour(1), nullptr);
    // The survivor's own links to another cabinet still work both ways.
    {
        auto other = std::make_unique<cabinet>();
        survivor->setSideNeighbour(0, other.get());
        other->setNearWall(1, survivor.get());
        // Now the survivor goes first, while the other cabinet still holds a contact to it. The
        // other one is destroyed at the end of the block, when its former neighbour no longer
        // exists.
        survivor.reset();
        EXPECT_EQ(other->getNearWall(1), nullptr);
    }
}

TEST(Cabinet, AccessorsOutOfRangeReportTheirConditionAndChangeNothing)
{
    testing_support::ReportWatch watch;
    cabinet box;
    box.setPullKind(6, 3);
    // A negative index is reported under the same condition text as one that is too large.
    box.setPullPosition(-1, 3);
    box.setShapeParam(5, 2);
    box.setAgainstSeq(4, 1);
    EXPECT_EQ(box.getPullKind(6), 0);
    // The setter and the getter each report index 6, which makes two; the getter then returns 0.
    EXPECT_GE(watch.count("which < cPullCount"), 2);
    EXPECT_GE(watch.count("which < cPullPosCount"), 1);
    EXPECT_GE(watch.count("which < 2"), 1);
    EXPECT_GE(watch.count("which < ALLSIDES"), 1);
    EXPECT_EQ(box.getShapeParam(0), 0);
    EXPECT_EQ(box.getShapeParam(1), 0);
}

TEST(Cabinet, BevelAndShapeClassAreLimited)
{
    testing_support::ReportWatch watch(true);
    cabinet box;
    box.setBevelAmount(100);
    EXPECT_EQ(box.getBevelAmount(), 48);
    // 0x8001 as a signed 16-bit number is -32767, so it is raised to the lower limit 0, just as
    // 100 is lowered to 48.
    box.setBevelAmount(static_cast<int16_t>(0x8001));
    EXPECT_EQ(box.getBevelAmount(), 0);
    box.setShapeClass(10);
    EXPECT_EQ(box.getShapeClass(), 10);
    // The valid classes are not one unbroken range: 10 is kept, while 6, 7, 8 and 11 become 0. A
    // single upper bound could not replace the check.
    for (uint8_t invalid : {6, 7, 8, 11}) {
        box.setShapeClass(invalid);
        EXPECT_EQ(box.getShapeClass(), 0) << int(invalid);
    }
    // Each of the four invalid classes has to be reported, not just the first.
    EXPECT_GE(watch.count("314009874"), 4);
}

} // namespace
