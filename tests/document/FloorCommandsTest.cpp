// The document's floor commands: inserting and deleting storeys with what
// stands above them, and building the foundation.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FloorDialogs.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "host/SystemMessageBox.h"
#include "roof/Roof.h"
#include "rooms/RoomTrace.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "document/FileVersions.h"
#include "wall/FoundationBuilder.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

using testing_support::HookGuard;
using testing_support::ReportWatch;

// The storey height every floor's room defaults give: 1536 integer units,
// 96 model units in an imperial document.
constexpr int32_t kStoreyUnits = 1536;
constexpr double kStorey = 96.0;

struct FloorCommands : ::testing::Test {
    FloorCommands() { document.setGenInfo(std::make_unique<genPlanInfo>(&document)); }
    plan* addFloor(int32_t n)
    {
        document.setFloorPlan(n, std::make_unique<plan>(&document));
        plan* floor = document.getFloorPlan(n);
        floor->getRoomParam()->setCeilingHeight(kStoreyUnits);
        return floor;
    }
    static Roof* addRoof(plan& floor, double elevation)
    {
        auto* roof = new Roof;
        roof->setElevation(elevation);
        floor.getPicture().addObject(roof);
        return roof;
    }
    static Wall* addPonyWall(plan& floor, double split)
    {
        auto* wall = new Wall;
        wall->setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
        wall->setLowerWallTypeIndex(1);
        wall->getHeightSegments().emplace_back(WallHeightSegment::kPonySplit, split, split);
        floor.getWalls().setAt(floor.getWalls().getFirstFree(), wall);
        return wall;
    }
    static double split(const Wall& wall) { return wall.getHeightSegments()[0].getHeight(0); }
    // Four walls round a square of the side, joined at its corners, with
    // the floor's rooms traced.
    static void addSquare(plan& floor, double side)
    {
        const Location2 corners[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        std::vector<WallVertexPtr> points;
        for (const Location2& corner : corners) {
            points.push_back(std::make_shared<WallVertex>(corner));
        }
        for (size_t i = 0; i < 4; ++i) {
            auto* wall = new Wall;
            wall->setReferenceLine(pvector(corners[i], corners[(i + 1) % 4]));
            wall->setThickness(6.0);
            wall->getVertices() = {points[i], points[(i + 1) % 4]};
            for (const WallVertexPtr& point : wall->getVertices()) {
                point->addWall(wall, false);
            }
            wall->moveToPlan(&floor, nullptr);
        }
        floor.rebuildRooms(kVersionNewest);
    }

    Document document;
    std::vector<DialogRequest> asked;
    // Answers the dialogs in turn; the foundation dialog's kind is set first.
    void answer(std::vector<int32_t> answers, int16_t foundationKind = 0)
    {
        asked.clear();
        runner.emplace(setDialogRunner, [this, answers, foundationKind](const DialogRequest& request) {
            asked.push_back(request);
            if (request.resourceId == kFoundationDialogId && !request.objects.empty()) {
                static_cast<foundation*>(request.objects[0])->setKind(foundationKind);
            }
            return asked.size() <= answers.size() ? answers[asked.size() - 1] : 0;
        });
    }
    std::optional<HookGuard<DialogRunner>> runner;
};

TEST_F(FloorCommands, ANewFloorGoesBelowTheAtticAndLiftsWhatStandsAbove)
{
    plan* first = addFloor(1);
    plan* second = addFloor(2);
    plan* attic = addFloor(3);
    attic->setAtticFloor(true);
    Roof* low = addRoof(*first, 10.0);
    Roof* high = addRoof(*attic, 200.0);
    Wall* pony = addPonyWall(*attic, 40.0);
    Wall* ponyBelow = addPonyWall(*second, 40.0);

    document.insertFloor(nullptr, 2, false, Document::kChooseFloorSlot);
    ASSERT_EQ(document.getFloorCount(), 5);
    EXPECT_EQ(document.getFloorPlan(1), first);
    EXPECT_EQ(document.getFloorPlan(2), second);
    EXPECT_EQ(document.getFloorPlan(4), attic);
    plan* made = document.getFloorPlan(3);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, attic);
    EXPECT_EQ(made->getFloorNumber(), 3);
    EXPECT_DOUBLE_EQ(high->getElevation(), 200.0 + kStorey);
    EXPECT_DOUBLE_EQ(low->getElevation(), 10.0);
    EXPECT_DOUBLE_EQ(split(*pony), 40.0 + kStorey);
    EXPECT_DOUBLE_EQ(split(*ponyBelow), 40.0);
}

TEST_F(FloorCommands, IntoASingleSlotTheNewFloorIsAppended)
{
    plan* only = addFloor(0);
    document.insertFloor(nullptr, 2, false, Document::kChooseFloorSlot);
    // The rebuild after the insertion adds the attic floor over the new one.
    ASSERT_EQ(document.getFloorCount(), 3);
    EXPECT_EQ(document.getFloorPlan(0), only);
    EXPECT_NE(document.getFloorPlan(1), nullptr);
    EXPECT_FALSE(document.getFloorPlan(1)->isAtticFloor());
    EXPECT_TRUE(document.getFloorPlan(2)->isAtticFloor());
}

TEST_F(FloorCommands, TheNewFloorDialogDecidesHowTheFloorIsMade)
{
    plan* first = addFloor(1);
    addSquare(*first, 30.0);
    Roof* roof = addRoof(*first, 100.0);

    answer({0});
    document.insertFloor(nullptr, 0, false, Document::kChooseFloorSlot);
    EXPECT_EQ(document.getFloorCount(), 2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].resourceId, kNewFloorDialogId);

    answer({kNewFloorFromBelow | kNewFloorTakeRoof});
    document.insertFloor(nullptr, 0, false, Document::kChooseFloorSlot);
    // The new floor, and the attic floor the rebuild adds over it.
    ASSERT_EQ(document.getFloorCount(), 4);
    EXPECT_TRUE(document.getFloorPlan(3)->isAtticFloor());
    plan* made = document.getFloorPlan(2);
    ASSERT_NE(made, nullptr);
    // The new floor stands on the outer walls of the floor below.
    ASSERT_EQ(made->getWalls().countObjects(), 4);
    for (int32_t i = 0; i < made->getWalls().size(); ++i) {
        if (const Wall* copy = made->getWalls().getAt(i)) {
            EXPECT_NEAR(copy->getLength(), 30.0, 1e-9);
            EXPECT_FALSE(copy->isFoundationWall());
        }
    }
    EXPECT_EQ(made->getPicture().getObjectList().countObjects(), 1);
    EXPECT_EQ(made->getPicture().getObjectList().getAt(0), roof);
    EXPECT_EQ(first->getPicture().getObjectList().countObjects(), 0);
    EXPECT_DOUBLE_EQ(roof->getElevation(), 100.0 + kStorey);
}

TEST_F(FloorCommands, DeletingAFloorLowersTheStoreysAbove)
{
    plan* first = addFloor(1);
    plan* second = addFloor(2);
    plan* third = addFloor(3);
    (void)first;
    Roof* roof = addRoof(*third, 300.0);
    Wall* pony = addPonyWall(*second, 150.0);

    document.deleteFloor(nullptr, 1);
    // The two storeys left, and the attic floor the rebuild adds over them.
    EXPECT_EQ(document.getFloorCount(), 4);
    EXPECT_EQ(document.getFloorPlan(1), second);
    EXPECT_EQ(document.getFloorPlan(2), third);
    EXPECT_TRUE(document.getFloorPlan(3)->isAtticFloor());
    EXPECT_EQ(second->getFloorNumber(), 1);
    EXPECT_DOUBLE_EQ(roof->getElevation(), 300.0 - kStorey);
    EXPECT_DOUBLE_EQ(split(*pony), 150.0 - kStorey);

    // The only floor left: slot 1 still holds a plan.
    document.deleteFloor(nullptr, 1);
    document.deleteFloor(nullptr, 1);
    EXPECT_NE(document.getFloorPlan(1), nullptr);
}

TEST_F(FloorCommands, DeletingTheFoundationFreesTheFirstFloorsRooms)
{
    addFloor(0);
    plan* first = addFloor(1);
    auto* r = new room;
    r->setRoomFlags(0xFFF);
    first->getRooms().setAt(0, r);
    document.deleteFloor(nullptr, 0);
    EXPECT_EQ(document.getFloorPlan(0), nullptr);
    // The room's flags are its parameter record's, which the rebuild reads;
    // the rebuild's soffit pass also settles the soffit-ceiling mark (bit
    // 11) of a room that already has the default ceiling (bit 2).
    EXPECT_EQ(r->getRoomPar()->getFlags(), 0xFFFu & ~0x321u & ~0x800u);
}

TEST_F(FloorCommands, AMissingFloorIsReportedAndNothingChanges)
{
    plan* first = addFloor(1);
    ReportWatch watch;
    document.deleteFloor(nullptr, 2);
    document.deleteFloor(nullptr, 0);
    EXPECT_EQ(watch.countCode(272028905), 2);
    EXPECT_EQ(document.getFloorCount(), 2);
    EXPECT_EQ(document.getFloorPlan(1), first);
}

TEST_F(FloorCommands, AnExistingFoundationIsNotBuiltAgain)
{
    plan* foundationFloor = addFloor(0);
    addFloor(1);
    std::vector<host::MessageBoxRequest> boxes;
    HookGuard<host::MessageBoxAnswerer> boxGuard(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& r) {
        boxes.push_back(r);
        return host::kIdOk;
    });
    answer({1});
    document.buildFoundation(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Foundation already exists.");
    EXPECT_EQ(boxes[0].caption, "Build Foundation");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(document.getFloorPlan(0), foundationFloor);
}

TEST_F(FloorCommands, CancelledFoundationSettingsLeaveThePlansDefaultFoundationAsItWas)
{
    plan* first = addFloor(1);
    // The plan's default foundation (default object 26), made as the command makes it.
    document.getGenInfo()->makeDefault(26);
    foundation* defaults = getDefaultFoundation(first);
    ASSERT_NE(defaults, nullptr);
    defaults->setSillAllowance(7);
    int16_t shownSill = -1;
    runner.emplace(setDialogRunner, [&](const DialogRequest& request) {
        if (request.resourceId == kFoundationDialogId && !request.objects.empty()) {
            shownSill = static_cast<foundation*>(request.objects[0])->getSillAllowance();
        }
        return 2;
    });
    document.buildFoundation(nullptr);
    EXPECT_EQ(document.getFloorPlan(0), nullptr);
    EXPECT_EQ(shownSill, 0) << "the settings are shown without a sill allowance";
    ASSERT_NE(getDefaultFoundation(first), nullptr);
    EXPECT_EQ(getDefaultFoundation(first)->getSillAllowance(), 7) << "cancelled, the plan's default changed";
}

TEST_F(FloorCommands, TheFoundationIsASlabOrAFloorBuiltFromTheFirst)
{
    plan* first = addFloor(1);
    auto* wall = new Wall;
    wall->setReferenceLine(pvector(Location2(0, 0), Location2(30, 0)));
    first->getWalls().setAt(0, wall);
    // A room of no named type stands on a slab; a deck and the outside of
    // the building do not.
    auto* onSlab = new room;
    auto* noFloor = new room;
    noFloor->setRoomType(RoomType::kDeck);
    auto* outside = new room;
    outside->setRoomType(RoomType::kExterior);
    first->getRooms().setAt(0, onSlab);
    first->getRooms().setAt(1, noFloor);
    first->getRooms().setAt(2, outside);

    answer({2});
    document.buildFoundation(nullptr);
    EXPECT_EQ(document.getFloorPlan(0), nullptr);

    answer({1, 0}, 1);
    document.buildFoundation(nullptr);
    EXPECT_EQ(document.getFloorPlan(0), nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].resourceId, kNewFloorDialogId);

    answer({1, kNewFloorFromBelow}, 1);
    document.buildFoundation(nullptr);
    ASSERT_NE(document.getFloorPlan(0), nullptr);
    EXPECT_TRUE(document.getFloorPlan(0)->isFoundationFloor());
    // A lone wall bounds no outside of a building: no foundation wall.
    EXPECT_EQ(document.getFloorPlan(0)->getWalls().countObjects(), 0);
    EXPECT_EQ(onSlab->getRoomFlags(), 0u);

    document.deleteFloor(nullptr, 0);
    answer({1}, foundation::kSlab);
    document.buildFoundation(nullptr);
    ASSERT_NE(document.getFloorPlan(0), nullptr);
    EXPECT_EQ(document.getFloorPlan(0)->getWalls().countObjects(), 0);
    EXPECT_EQ(onSlab->getRoomPar()->getFlags(), 0x300u);
    EXPECT_EQ(noFloor->getRoomPar()->getFlags(), 0u);
    EXPECT_EQ(outside->getRoomPar()->getFlags(), 0u);
    EXPECT_EQ(asked.size(), 1u);
}

// The bottoms of foundation walls after each platform rebuild of a real
// document, and again after it is saved and opened.
std::vector<double> foundationBottoms(Document& document)
{
    std::vector<double> bottoms;
    plan* floor = document.getFloorPlan(0);
    if (floor == nullptr) {
        return bottoms;
    }
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        if (const Wall* wall = floor->getWalls().getAt(i)) {
            EXPECT_TRUE(wall->isFoundationWall());
            bool failed = true;
            bottoms.push_back(
                wall->getHeightAt(wall->getReferenceLine().getMidPoint(), WallHeightSegment::kBase, 0, failed));
            EXPECT_FALSE(failed) << "the rebuild gave the wall its bottom";
        }
    }
    return bottoms;
}

// Every foundation wall of floor 0 has its footing one footing height under
// each of its bottoms, over the same stretch.
void expectFootingsUnderTheBottoms(Document& document)
{
    plan* floor = document.getFloorPlan(0);
    ASSERT_NE(floor, nullptr);
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        const Wall* wall = floor->getWalls().getAt(i);
        if (wall == nullptr) {
            continue;
        }
        ASSERT_TRUE(wall->hasFooting());
        std::vector<WallHeightSegment> bottoms;
        std::vector<WallHeightSegment> footings;
        for (const WallHeightSegment& s : wall->getHeightSegments()) {
            if (s.getKind() == WallHeightSegment::kBase) {
                bottoms.push_back(s);
            } else if (s.getKind() == WallHeightSegment::kFootingBottom) {
                footings.push_back(s);
            }
        }
        ASSERT_FALSE(bottoms.empty());
        ASSERT_EQ(footings.size(), bottoms.size()) << "wall " << i;
        for (size_t k = 0; k < bottoms.size(); ++k) {
            for (int16_t end = 0; end < 2; ++end) {
                EXPECT_DOUBLE_EQ(footings[k].getHeight(end), bottoms[k].getHeight(end) - wall->getFootingHeight());
                EXPECT_DOUBLE_EQ(footings[k].getPosition(end), bottoms[k].getPosition(end));
            }
        }
    }
}

// A real document whose first floor is a closed rectangle of walls, and
// the foundation Build Foundation makes under it.
struct FoundationRebuild : ::testing::Test {
    plan* buildUnderARectangle()
    {
        newBlankDocument(drawn, false);
        plan* first = drawn != nullptr ? drawn->getFloorPlan(1) : nullptr;
        if (first == nullptr) {
            return nullptr;
        }
        walls.floor = first;
        walls.loop({Location2(0, 0), Location2(240, 0), Location2(240, 192), Location2(0, 192)});
        drawn->rebuildIfNeeded(nullptr);
        drawn->getGenInfo()->makeDefault(26);
        foundation settings(*getDefaultFoundation(first));
        return buildFoundationFloor(*first, nullptr, &settings, 0);
    }
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units{false};
    std::shared_ptr<Document> drawn;
    rooms_test::WallPlan walls;
};

TEST_F(FoundationRebuild, FoundationWallsKeepTheirBottomsAtEveryRebuildAndFloorZeroStaysTheFoundationWhenReopened)
{
    plan* made = buildUnderARectangle();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->isFoundationFloor());

    // The foundation room's stem wall elevation is the walls' bottom, and
    // a second rebuild leaves it there.
    drawn->makeAllPlats();
    const std::vector<double> once = foundationBottoms(*drawn);
    ASSERT_EQ(once.size(), 4u);
    // The foundation room's ceiling less the foundation's stem wall height.
    double stem = 0.0;
    for (int32_t i = 0; i < made->getRooms().size(); ++i) {
        const room* r = made->getRooms().getAt(i);
        if (r != nullptr && r->getRoomType() != RoomType::kExterior) {
            stem = r->getCeilingElevation() - made->getRoomParam()->getStemWallHeight() * made->getFineIncrement();
        }
    }
    for (const double bottom : once) {
        EXPECT_DOUBLE_EQ(bottom, stem);
        // 24 in of stem wall under the first floor's 10 1/4 in structure.
        EXPECT_DOUBLE_EQ(bottom, -34.25);
    }
    // The walls Build Foundation made stand on their footings, 8 in high.
    EXPECT_DOUBLE_EQ(made->getWalls().getAt(0)->getFootingHeight(), 8.0);
    expectFootingsUnderTheBottoms(*drawn);
    drawn->makeAllPlats();
    EXPECT_EQ(foundationBottoms(*drawn), once);
    expectFootingsUnderTheBottoms(*drawn);

    // Saved and opened: floor 0 is the foundation again, the first floor
    // is not, and the rebuild gives the same bottoms.
    const std::filesystem::path folder = testing_support::makeTempFolder("foundation-rebuild");
    const std::filesystem::path path = folder / "foundation.plan";
    ASSERT_EQ(drawn->saveToFile(path.string(), true), 0);
    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(path.string(), opened));
    ASSERT_NE(opened->getFloorPlan(0), nullptr);
    EXPECT_TRUE(opened->getFloorPlan(0)->isFoundationFloor());
    ASSERT_NE(opened->getFloorPlan(1), nullptr);
    EXPECT_FALSE(opened->getFloorPlan(1)->isFoundationFloor());
    opened->makeAllPlats();
    EXPECT_EQ(foundationBottoms(*opened), once);
    expectFootingsUnderTheBottoms(*opened);
}

// The foundation's stem walls made 12 in taller: at the next rebuild the
// walls' bottoms go 12 in deeper, under the underside of the floor
// structure beside them, and their footings with them.
TEST_F(FoundationRebuild, TheFootingsFollowTheBottomsWhenTheStemWallsChange)
{
    plan* made = buildUnderARectangle();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->isFoundationFloor());
    drawn->makeAllPlats();
    const std::vector<double> before = foundationBottoms(*drawn);
    ASSERT_EQ(before.size(), 4u);
    roomParam* defaults = made->getRoomParam();
    ASSERT_NE(defaults, nullptr);
    defaults->setStemWallHeight(defaults->getStemWallHeight() + int32_t(std::lround(12.0 / made->getFineIncrement())));
    drawn->makeAllPlats();
    const std::vector<double> after = foundationBottoms(*drawn);
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_DOUBLE_EQ(after[i], before[i] - 12.0) << "wall " << i;
        EXPECT_DOUBLE_EQ(after[i], -46.25) << "wall " << i;
    }
    expectFootingsUnderTheBottoms(*drawn);
}

// A real document whose first floor is a rectangle of walls 240 by 192 in
// parted at x = 120 by an inner wall into two rooms at one height, the left
// wall a retaining wall or not, and Build Foundation run on it as a slab
// (its dialog answered OK with that kind).
struct SlabFoundationUnderTwoRooms {
    explicit SlabFoundationUnderTwoRooms(bool retaining)
    {
        newBlankDocument(drawn, false);
        first = drawn != nullptr ? drawn->getFloorPlan(1) : nullptr;
        if (first == nullptr) {
            return;
        }
        walls.floor = first;
        const std::vector<Wall*> outer = walls.loop({{0, 0}, {240, 0}, {240, 192}, {0, 192}});
        walls.splitAt(120, 192);
        outer[3]->setRetainingWall(retaining);
        drawn->rebuildIfNeeded(nullptr);
        HookGuard<DialogRunner> runner(setDialogRunner, [](const DialogRequest& request) {
            if (request.resourceId == kFoundationDialogId && !request.objects.empty()) {
                static_cast<foundation*>(request.objects[0])->setKind(foundation::kSlab);
            }
            return 1;
        });
        drawn->buildFoundation(nullptr);
    }
    room* roomAt(Location2 p) const { return first->findRoomAt(p, -1, nullptr); }
    std::vector<const platForm*> floorPlatforms() const
    {
        std::vector<const platForm*> found;
        for (int32_t i = 0; i < first->getPlatforms().size(); ++i) {
            const platForm* each = first->getPlatforms().getAt(i);
            if (each != nullptr && each->getPlatKind() == platForm::kFloor) {
                found.push_back(each);
            }
        }
        return found;
    }
    std::shared_ptr<Document> drawn;
    plan* first = nullptr;
    rooms_test::WallPlan walls;
};

// The slab's rooms stand on one slab platform under both, through the
// rebuild the command runs and every rebuild after it: the room over of the
// two gives it, and beside a retaining wall the foundation step replaces
// that one by its own, made from the rooms merged across the inner wall.
TEST(SlabFoundationRebuild, TwoSlabRoomsPartedByAWallStandOnOneSlabPlatformAtEveryRebuild)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units{false};
    struct Case {
        bool retaining;
        uint32_t flags; // of the slab platform
    };
    const Case cases[] = {
        // The room over's platform: a monolithic slab.
        {false, platForm::kMonolithicSlab},
        // The foundation step's own platform.
        {true, platForm::kRetaining},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retaining ? "beside a retaining wall" : "no retaining wall");
        SlabFoundationUnderTwoRooms built(c.retaining);
        ASSERT_NE(built.first, nullptr);
        ASSERT_NE(built.drawn->getFloorPlan(0), nullptr);
        room* left = built.roomAt({60, 96});
        room* right = built.roomAt({180, 96});
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, right);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            if (pass == 1) {
                built.drawn->makeAllPlats();
            }
            // Both rooms' floors are the slab.
            for (const room* r : {left, right}) {
                EXPECT_EQ(r->getRoomPar()->getFlags() & 0x300u, 0x300u);
                EXPECT_EQ(r->getFloorStructureType(), platForm::kSlabFloorType);
            }
            const std::vector<const platForm*> slabs = built.floorPlatforms();
            ASSERT_EQ(slabs.size(), 1u);
            const platForm& slab = *slabs[0];
            EXPECT_EQ(slab.getPlatFlags(), c.flags);
            EXPECT_EQ(slab.getFloorType(), platForm::kSlabFloorType);
            // The inner faces of the outer walls, across the inner wall.
            EXPECT_NEAR(std::fabs(slab.getArea()), 234.0 * 186.0, 1e-6);
            for (const Location2 at : {Location2(60, 96), Location2(120, 96), Location2(180, 96)}) {
                EXPECT_TRUE(loopHoldsPoint(slab, at)) << at.x;
            }
            const room* linked = built.first->getRooms().getAt(slab.getRoomNo());
            EXPECT_TRUE(linked == left || linked == right);
            // The marks of the merge go with the pass; the rooms stay two.
            EXPECT_FALSE(anyWallInsideTemporaryPlatform());
            EXPECT_EQ(built.roomAt({60, 96}), left);
            EXPECT_EQ(built.roomAt({180, 96}), right);
        }
    }
}

// Build Foundation answered through its dialogs on a real document whose
// first floor is a closed rectangle of walls: the settings' kind and flags,
// the foundation built from the floor above unless it is a slab. Direct: the
// foundation level built from the first floor with the settings, as a floor
// built from another is.
struct BuiltFoundation {
    BuiltFoundation(int16_t kind, uint32_t settingsFlags, bool direct)
    {
        newBlankDocument(drawn, false);
        first = drawn != nullptr ? drawn->getFloorPlan(1) : nullptr;
        if (first == nullptr) {
            return;
        }
        walls.floor = first;
        walls.loop({{0, 0}, {240, 0}, {240, 192}, {0, 192}});
        drawn->rebuildIfNeeded(nullptr);
        if (direct) {
            drawn->getGenInfo()->makeDefault(26);
            foundation settings(*getDefaultFoundation(first));
            settings.setKind(kind);
            settings.setFlags(settings.getFlags() | settingsFlags);
            buildFoundationFloor(*first, nullptr, &settings, 0);
            return;
        }
        HookGuard<DialogRunner> runner(setDialogRunner, [&](const DialogRequest& request) {
            if (request.resourceId == kFoundationDialogId && !request.objects.empty()) {
                auto* settings = static_cast<foundation*>(request.objects[0]);
                settings->setKind(kind);
                settings->setFlags(settings->getFlags() | settingsFlags);
                return 1;
            }
            return int(kNewFloorFromBelow);
        });
        drawn->buildFoundation(nullptr);
    }
    std::shared_ptr<Document> drawn;
    plan* first = nullptr;
    rooms_test::WallPlan walls;
};

// The room of a floor inside the rectangle, and that floor's one floor
// platform.
const room* roomInside(Document& document, int32_t floor)
{
    plan* p = document.getFloorPlan(floor);
    return p != nullptr ? p->findRoomAt({120, 96}, -1, nullptr) : nullptr;
}

const platForm* onlyFloorPlatform(Document& document, int32_t floor)
{
    plan* p = document.getFloorPlan(floor);
    const platForm* found = nullptr;
    int count = 0;
    for (int32_t i = 0; p != nullptr && i < p->getPlatforms().size(); ++i) {
        const platForm* each = p->getPlatforms().getAt(i);
        if (each != nullptr && each->getPlatKind() == platForm::kFloor) {
            found = each;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << "floor " << floor;
    return count == 1 ? found : nullptr;
}

// The marks Build Foundation leaves on the rooms over and in the foundation
// are the rooms' parameter flags: the platform rebuild makes the first
// floor's platform by them, and a saved and reopened plan has them and
// rebuilds the same platform.
TEST(FoundationMarks, TheRoomsMarksReachTheirPlatformsAndTheFile)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units{false};
    struct Case {
        const char* what;
        int16_t kind;
        uint32_t settingsFlags;
        bool direct;
        uint32_t firstFloorRoom;  // flags of the room over the foundation
        uint32_t foundationRoom;  // flags of the room under it, when built
        uint32_t platformFlags;   // of the first floor's floor platform
        int16_t platformType;     // its floor structure type
        int16_t platformThickness; // the first floor's framing: 9 1/2 in joists, 3/4 in subfloor
        uint32_t foundationPlatformFlags; // of floor 0's, when built
    };
    const Case cases[] = {
        // The floor is carried by the slab on the stem walls: the room over
        // has no floor platform of its own, drawn or thick.
        {"slab floor on stem walls", 0, foundation::kStemWallSlab, false, 0x121, 0x02,
         platForm::kNoFaces | platForm::kNoFacesBoth, 32766, 0, 0},
        // A foundation room less than 72 in under the room over it.
        {"stem walls", 0, 0, false, 0, 0x40, 0, 32766, 164, 0},
        // A slab foundation (floor 0 made blank): the room's floor is the
        // slab.
        {"slab", foundation::kSlab, 0, false, 0x300, 0, platForm::kMonolithicSlab, platForm::kSlabFloorType, 164, 0},
        // A monolithic slab level under the floor: the foundation room is
        // the slab and carries the floor over it; neither has a floor
        // platform of its own.
        {"monolithic slab level", foundation::kSlab, 0, true, 0x21, 0x13, platForm::kNoFaces, 32766, 0,
         platForm::kNoFaces},
    };
    const std::filesystem::path folder = testing_support::makeTempFolder("foundation-marks");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltFoundation built(c.kind, c.settingsFlags, c.direct);
        ASSERT_NE(built.first, nullptr);
        ASSERT_NE(built.drawn->getFloorPlan(0), nullptr);
        const std::filesystem::path path = folder / (std::string(c.what) + ".plan");
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "built" : "reopened");
            std::shared_ptr<Document> document = built.drawn;
            if (pass == 1) {
                ASSERT_EQ(built.drawn->saveToFile(path.string(), true), 0);
                ASSERT_TRUE(openDocument(path.string(), document));
                ASSERT_NE(document->getFloorPlan(0), nullptr);
            }
            document->makeAllPlats();
            const room* over = roomInside(*document, 1);
            ASSERT_NE(over, nullptr);
            ASSERT_NE(over->getRoomPar(), nullptr);
            EXPECT_EQ(over->getRoomPar()->getFlags(), c.firstFloorRoom);
            if (c.kind != foundation::kSlab || c.direct) {
                const room* under = roomInside(*document, 0);
                ASSERT_NE(under, nullptr);
                ASSERT_NE(under->getRoomPar(), nullptr);
                EXPECT_EQ(under->getRoomPar()->getFlags(), c.foundationRoom);
                const platForm* below = onlyFloorPlatform(*document, 0);
                ASSERT_NE(below, nullptr);
                EXPECT_EQ(below->getPlatFlags(), c.foundationPlatformFlags);
            }
            const platForm* platform = onlyFloorPlatform(*document, 1);
            ASSERT_NE(platform, nullptr);
            EXPECT_EQ(platform->getPlatFlags(), c.platformFlags);
            EXPECT_EQ(platform->getFloorType(), c.platformType);
            EXPECT_EQ(platform->getThicknessSteps(), c.platformThickness);
        }
    }
}

} // namespace
