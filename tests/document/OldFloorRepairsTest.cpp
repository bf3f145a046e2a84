// The repairs old floors get after reading, and what a floor keeps for the
// end of a read: material fixes that wait for the whole document and lights
// of the defaults' list that a fixture owns.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/materialFixRecord.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/MaterialFixComponents.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "roof/roofParms.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using testing_support::HookGuard;
using testing_support::ReportWatch;

namespace {

// The bit pattern 0x8000, which is -32768 as a signed 16-bit number. In these tests it stands for
// a material that is not set, so no test uses it as a real material number.
constexpr int16_t kUnset = static_cast<int16_t>(0x8000);

// The document takes over the general info and the one floor plan, so floorPlan and info are
// borrowed pointers that are good only while document lives.
struct OldFloorRepairsFixture {
    // The floor number matters to some tests: the repairs of the defaults are expected for floor 1
    // and not for floor 2.
    explicit OldFloorRepairsFixture(int floor = 1)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(floor, std::make_unique<plan>(&document));
        // Both pointers are fetched after the hand-over, because the unique_ptrs that held the
        // objects have been moved into the document by then.
        floorPlan = document.getFloorPlan(floor);
        info = document.getGenInfo();
    }
    Document document;
    plan* floorPlan = nullptr;
    genPlanInfo* info = nullptr;
};

// Records the steps that run while it lives.
struct OldFloorRepairsSteps {
    // The recorder captures this, so an object of this type has to stay where it was made. It also
    // relies on the member order: all exists before the guard installs the recorder, and the guard
    // is destroyed before all.
    OldFloorRepairsSteps() : guard(setStepRecorder, [this](const std::string& step) { all.push_back(step); }) {}
    long count(const std::string& step) const { return std::count(all.begin(), all.end(), step); }
    std::vector<std::string> all;
    HookGuard<StepRecorder> guard;
};

// Material parts that log the owners they fix.
class LoggingParts : public MaterialFixComponents {
public:
    // The log is held by reference and must outlive the parts. Several parts can share one log,
    // which then shows the order of the calls across them.
    LoggingParts(bool needs, std::vector<const lobject*>& log) : mNeeds(needs), mLog(log) {}
    bool needsFix() const override { return mNeeds; }
    void fixMaterials(lobject& owner) override { mLog.push_back(&owner); }

private:
    bool mNeeds;
    std::vector<const lobject*>& mLog;
};

// A door with a material of its own.
class MaterialDoor : public door {
public:
    explicit MaterialDoor(int16_t material) : door(nullptr), mMaterial(material) {}
    // Only part 0 has a material. Any other part answers unset, so code that asks for the wrong
    // part shows up in the expected numbers.
    int16_t getMaterialNumber(int32_t part) const override { return part == 0 ? mMaterial : kUnset; }

private:
    int16_t mMaterial;
};

} // namespace

TEST(FloorHousekeeping, MaterialFixesAreKeptOnlyWhileNeededAndAppliedOnceInOrder)
{
    OldFloorRepairsFixture f;
    std::vector<const lobject*> fixed;
    LoggingParts needed(true, fixed);
    LoggingParts done(false, fixed);
    cabinet first;
    cabinet second;
    // Of the five records only the first and the last are kept. The three between them fail for
    // one reason each: parts that need nothing, no owner, and no parts.
    f.floorPlan->addPendingMaterialFix({&needed, &first});
    f.floorPlan->addPendingMaterialFix({&done, &first});
    f.floorPlan->addPendingMaterialFix({&needed, nullptr});
    f.floorPlan->addPendingMaterialFix({nullptr, &first});
    f.floorPlan->addPendingMaterialFix({&needed, &second});
    ASSERT_EQ(f.floorPlan->getPendingMaterialFixes().size(), 2u) << "only records whose parts need fixing";

    f.floorPlan->applyPendingMaterialFixes();
    // The shared log holds the owners in the order their records were added. An entry for the
    // dropped records would make it longer than two.
    EXPECT_EQ(fixed, (std::vector<const lobject*>{&first, &second}));
    EXPECT_TRUE(f.floorPlan->getPendingMaterialFixes().empty());
    f.floorPlan->applyPendingMaterialFixes();
    EXPECT_EQ(fixed.size(), 2u) << "applied fixes are forgotten";
}

TEST(FloorHousekeeping, AnIncompleteMaterialFixIsAFailedCheckThatDoesNothing)
{
    std::vector<const lobject*> fixed;
    LoggingParts needed(true, fixed);
    cabinet owner;
    ReportWatch watch;
    // These records are built directly, because addPendingMaterialFix drops incomplete ones before
    // apply could see them. Each lacks one pointer, so each of the two checks is expected to
    // report once, and the log must stay empty.
    materialFixRecord{nullptr, &owner}.apply();
    materialFixRecord{&needed, nullptr}.apply();
    EXPECT_TRUE(fixed.empty());
    EXPECT_EQ(watch.count("mfdComponents != NULL"), 1);
    EXPECT_EQ(watch.count("mfdOwner != NULL"), 1);
}

TEST(FloorHousekeeping, LightsAFixtureOwnsLeaveTheDefaultsList)
{
    OldFloorRepairsFixture f;
    // The three lights end differently: plain stays in the shared list, oldFixture is deleted and
    // owned is set aside. After removeMarkedLights the oldFixture pointer must not be used any
    // more.
    auto* plain = new plight(0);
    auto* oldFixture = new plight(0);
    oldFixture->setFlags(plight::kLightOn | plight::kLightOwnedByObject);
    oldFixture->setLegacyFixtureLight(1);
    auto* owned = new plight(0);
    owned->setFlags(plight::kLightOwnedByObject);
    for (plight* light : {plain, oldFixture, owned}) {
        f.info->addSharedObject(light, 1);
    }
    // The recorder starts after the lights are added, so the count below covers the removal alone.
    OldFloorRepairsSteps steps;
    f.floorPlan->removeMarkedLights();

    ASSERT_EQ(f.info->getSharedObjects().size(), 1u);
    EXPECT_EQ(f.info->getSharedObjects()[0].object, plain) << "a light without the mark stays";
    EXPECT_EQ(steps.count("plight::removeFromFloor"), 2) << "each marked light is taken off the floor";
    const SparsePtrArray<lobject*>* aside = f.floorPlan->getDiscardedObjects();
    ASSERT_NE(aside, nullptr);
    EXPECT_TRUE(aside->contains(owned)) << "a light nobody takes is set aside, not lost";
    EXPECT_EQ(aside->size(), 1) << "an old fixture's light is deleted, not set aside";
    // The set-aside light still exists at this point. This call deletes it, so owned must not be
    // used afterwards.
    f.floorPlan->deleteDiscardedObjects();
}

TEST(OldFloorRepairs, OldDefaultCabinetsLoseTheirOldMarker)
{
    struct Case {
        int32_t version;
        int floor;
        int32_t marker;
        int32_t expected;
    };
    // The first case is the only one that changes: version 674, floor 1, marker exactly -1. Each
    // other case moves one of these by a step (675, floor 2, -2) and must keep its marker, which
    // pins down all three conditions.
    for (const Case c : {Case{674, 1, -1, 0}, Case{675, 1, -1, -1}, Case{674, 2, -1, -1}, Case{674, 1, -2, -2}}) {
        OldFloorRepairsFixture f(c.floor);
        std::vector<cabinet*> defaults;
        for (const int kind : {5, 6, 7, 8, 9}) {
            // The cabinets go to the general info, and defaults keeps plain pointers just to read
            // the markers after the repair.
            auto* box = new cabinet();
            box->setLegacyMarker(c.marker);
            f.info->setDefaultObject(kind, box);
            defaults.push_back(box);
        }
        f.floorPlan->fixLegacyCabinets(c.version);
        for (const cabinet* box : defaults) {
            EXPECT_EQ(box->getLegacyMarker(), c.expected) << c.version << " floor " << c.floor;
        }
    }
}

TEST(OldFloorRepairs, OldRoofDefaultsSplitTheirMaterialIntoTwo)
{
    // Here stored is what material 5 holds, and nine and ten are what materials 9 and 10 must hold
    // afterwards. At version 467 a stored 7 goes to both. An unset one leaves 9 unset, while 10
    // takes the plan default 33. At 468 the 1 and 2 set below stay.
    struct Case {
        int32_t version;
        int16_t stored;
        int16_t nine;
        int16_t ten;
    };
    // The plan default of roof material 5 is that of object kind 24.
    for (const Case c : {Case{467, kUnset, kUnset, 33}, Case{467, 7, 7, 7}, Case{468, 7, 1, 2}}) {
        OldFloorRepairsFixture f;
        f.info->setDefaultMaterialNumber(24, 33);
        roofParms& roof = f.document.getRoofParms();
        roof.setMaterialNumber(5, c.stored);
        roof.setMaterialNumber(9, 1);
        roof.setMaterialNumber(10, 2);
        f.floorPlan->fixLegacyRoofDefaults(c.version);
        // With no general info and false as the last argument no default is looked up, so these
        // are the numbers in the record itself. The expected 33 has therefore really been written
        // into material 10.
        EXPECT_EQ(roof.getMaterialNumber(nullptr, 9, false), c.nine) << c.version << " " << c.stored;
        EXPECT_EQ(roof.getMaterialNumber(nullptr, 10, false), c.ten) << c.version << " " << c.stored;
        EXPECT_EQ(roof.getMaterialNumber(nullptr, 5, false), c.stored);
    }
}

TEST(OldFloorRepairs, RoofDefaultMaterialsOutsideTheRecordAreInternalErrors)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    info.setDefaultMaterialNumber(8, 41);
    info.setDefaultMaterialNumber(2, 42);
    roofParms& roof = document.getRoofParms();
    // Materials 0 and 10 are not set in a new document, so asking with true falls back to the plan
    // defaults: kind 8 gives 41 for material 0, and kind 2 gives 42 for material 10.
    EXPECT_EQ(roof.getMaterialNumber(&info, 0, true), 41);
    EXPECT_EQ(roof.getMaterialNumber(&info, 10, true), 42);
    // The watch starts after the valid reads. One write and two reads then use number 12, beyond
    // the record, and together they leave four reports under three codes.
    ReportWatch watch(true);
    roof.setMaterialNumber(12, 5);
    EXPECT_EQ(roof.getMaterialNumber(&info, 12, false), kUnset);
    EXPECT_EQ(roof.getMaterialNumber(&info, 12, true), 41) << "beyond the record: the default of kind 8";
    EXPECT_EQ(watch.count("314002930"), 1);
    EXPECT_EQ(watch.count("314002926"), 2);
    EXPECT_EQ(watch.count("314007997"), 1);
}

TEST(OldFloorRepairs, OldOpeningsRunTheirOldFileUpdatesWithinTheirVersions)
{
    // The floor's openings are updated up to version 628 and the defaults' up to 644, so 629 gives
    // 0 and 4. On floor 2 the wall's single opening is the only one, hence 1 and 1.
    struct Case {
        int32_t version;
        int floor;
        long floorUpdates;
        long defaultsUpdates;
    };
    // The defaults hold a window and two doors, and the floor a wall with
    // one opening: four openings on floor 1, the wall's alone on another.
    for (const Case c : {Case{645, 1, 0, 0}, Case{644, 1, 0, 4}, Case{629, 1, 0, 4}, Case{628, 1, 4, 4},
                         Case{600, 2, 1, 1}}) {
        OldFloorRepairsFixture f(c.floor);
        f.info->setDefaultObject(3, new nwindow(nullptr));
        f.info->setDefaultObject(1, new MaterialDoor(12));
        f.info->setDefaultObject(2, new MaterialDoor(13));
        f.info->setDefaultMaterialNumber(5, 1);
        f.info->setDefaultMaterialNumber(36, 2);
        auto* wall = new Wall();
        // This door lives on the stack and the wall holds just its address. It is destroyed before
        // the fixture, so the wall's list has to be emptied at the end of each round.
        door inWall(nullptr);
        wall->getOpeningList().push_back(&inWall);
        f.floorPlan->getWalls().setAt(3, wall);
        OldFloorRepairsSteps steps;
        f.floorPlan->convertLegacyDefaultObjects(c.version);
        EXPECT_EQ(steps.count("opening::updateOldForFloor"), c.floorUpdates) << c.version;
        EXPECT_EQ(steps.count("opening::updateOldForDefaults"), c.defaultsUpdates) << c.version;
        // The default doors give their materials to the defaults.
        const bool converted = c.floor == 1 && c.version <= 644;
        EXPECT_EQ(f.info->getDefaultMaterialNumber(5), converted ? 12 : 1) << c.version;
        EXPECT_EQ(f.info->getDefaultMaterialNumber(36), converted ? 13 : 2) << c.version;
        wall->getOpeningList().clear();
    }
}

TEST(OldFloorRepairs, OpeningsOfEarlyFoundationWallsStayWithinTheFreeHeight)
{
    UnitSystemGuard imperial(false);
    // Opening heights are whole numbers of sixteenths, while the wall segments use plain lengths:
    // a free height of 100 - 20 = 80 is 80 * 16 = 1280.
    constexpr int32_t U = 16;
    // Kind 1 100 high, kind 2 20 high: 80 free, 1280 integer units.
    const auto makeWall = [](bool foundation, bool withBase) {
        auto* wall = new Wall();
        wall->setReferenceLine(pvector(Location2(0, 0), Location2(200, 0)));
        wall->setFoundationWall(foundation);
        wall->getHeightSegments().emplace_back(1, 100.0, 100.0);
        if (withBase) {
            wall->getHeightSegments().emplace_back(2, 20.0, 20.0);
        }
        return wall;
    };
    struct Case {
        int32_t top;
        int32_t bottom;
        int32_t expected;
    };
    const Case cases[] = {
        {90 * U, 0, 80 * U},      // lowered to the free height
        {90 * U, 85 * U, 85 * U}, // never below its bottom
        {70 * U, 0, 70 * U},      // within the free height: kept
        {80 * U, 0, 80 * U},      // exactly the free height: kept
    };
    OldFloorRepairsFixture f;
    // This vector owns the doors and the walls hold plain pointers to them. It is declared after
    // the fixture and so destroyed first, which is why the walls' lists are cleared before the
    // test ends.
    std::vector<std::unique_ptr<door>> openings;
    Wall* foundationWall = makeWall(true, true);
    Wall* plainWall = makeWall(false, true);
    Wall* withoutBase = makeWall(true, false);
    f.floorPlan->getWalls().setAt(0, foundationWall);
    f.floorPlan->getWalls().setAt(1, plainWall);
    f.floorPlan->getWalls().setAt(2, withoutBase);
    // Each wall gets the four cases in the same order, so openings holds them in blocks of four:
    // case i is at i for the foundation wall, at i + 4 for the plain wall and at i + 8 for the
    // wall without a base.
    for (Wall* wall : {foundationWall, plainWall, withoutBase}) {
        for (const Case& c : cases) {
            auto made = std::make_unique<door>(nullptr);
            made->setPositionAlong(50.0);
            made->setTopHeight(c.top);
            made->setBottomHeight(c.bottom);
            wall->getOpeningList().push_back(made.get());
            openings.push_back(std::move(made));
        }
    }
    f.floorPlan->adjustEarlyWalls();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(openings[i]->getTopHeight(), cases[i].expected) << i;
        EXPECT_EQ(openings[i + std::size(cases)]->getTopHeight(), cases[i].top) << "no foundation wall " << i;
        EXPECT_EQ(openings[i + 2 * std::size(cases)]->getTopHeight(), cases[i].top) << "no base height " << i;
    }
    for (Wall* wall : {foundationWall, plainWall, withoutBase}) {
        wall->getOpeningList().clear();
    }
}

TEST(OldFloorRepairs, WallHeightsFollowTheirSegmentAlongTheWall)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    // The height rises from 100 at the start to 120 at 100 along, or 0.2 for each unit. At 25 that
    // is 100 + 5 = 105, and at 150 it is 100 + 30 = 130.
    WallHeightSegment top(1, 100.0, 120.0);
    top.setPosition(1, 100.0);
    wall.getHeightSegments().push_back(top);
    bool failed = false;
    EXPECT_DOUBLE_EQ(wall.getHeightAt(wall.getPointAlong(25.0), 1, 0, failed), 105.0);
    EXPECT_DOUBLE_EQ(wall.getHeightAt(Location2(150, 0), 1, 0, failed), 130.0) << "beyond the end: along its line";
    EXPECT_FALSE(failed);
    wall.getHeightAt(Location2(50, 0), 2, 0, failed);
    EXPECT_TRUE(failed) << "no segment of that kind";
}

TEST(OldFloorRepairs, WallsLeftWithOneVertexAreReportedAndDeleted)
{
    OldFloorRepairsFixture f;
    auto a = std::make_shared<WallVertex>();
    auto b = std::make_shared<WallVertex>();
    // The position in this table is also the wall's slot in the floor. Only the lists with exactly
    // one vertex, at 1 and 3, lead to a deletion.
    const std::vector<std::vector<WallVertexPtr>> vertexLists = {{}, {a}, {a, b}, {b}};
    for (size_t i = 0; i < vertexLists.size(); ++i) {
        auto* wall = new Wall();
        wall->getVertices() = vertexLists[i];
        f.floorPlan->getWalls().setAt(static_cast<int32_t>(i), wall);
    }
    ReportWatch watch;
    f.floorPlan->removeDegenerateWalls();
    SparsePtrArray<Wall*>& walls = f.floorPlan->getWalls();
    // A deleted wall leaves an empty slot and the others do not move up, so the wall with two
    // vertices is still found at 2.
    EXPECT_NE(walls.getAt(0), nullptr) << "no vertices: stays";
    EXPECT_EQ(walls.getAt(1), nullptr);
    EXPECT_NE(walls.getAt(2), nullptr);
    EXPECT_EQ(walls.getAt(3), nullptr);
    EXPECT_EQ(watch.countCode(272030113), 2);
}
