// The objects old files marked as defaults: which default each stands for,
// how later ones replace earlier ones, and how the first floor's become the
// document's.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "cad/Line.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "terrain/Road.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/foundation.h"
#include "wall/ponyWallDefaults.h"

namespace {

// Small builders make walls, doors, roads and cabinets with just the marks a test needs, and a
// fixture supplies a document with a first floor. The tests follow an old default through three
// steps: plan::getDefaultObjectKind turns an object into a default's number,
// addLegacyDefaultObject collects objects on the floor, and convertLegacyInfo hands them to the
// document's genPlanInfo according to the file version. Objects go in as raw pointers that the
// tests keep, so the expectations compare identity: they show which object ended up in a slot, not
// merely that a similar one did.
std::unique_ptr<Wall> wallWith(uint32_t options, bool railing)
{
    auto wall = std::make_unique<Wall>();
    wall->setRailingFlags(options);
    wall->setRailing(railing);
    return wall;
}

std::unique_ptr<door> doorOfKind(int32_t kind)
{
    auto made = std::make_unique<door>(nullptr);
    made->setDoorKind(kind);
    return made;
}

std::unique_ptr<TerrainSpace::Road> roadWith(uint32_t flags)
{
    auto road = std::make_unique<TerrainSpace::Road>(nullptr, 0, 0, 0);
    road->setRoadFlags(flags);
    return road;
}

std::unique_ptr<cabinet> cabinetOfKind(uint8_t kind)
{
    auto box = std::make_unique<cabinet>();
    box->setKind(kind);
    return box;
}

// A document with a first floor and defaults.
struct LegacyFixture {
    LegacyFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        first = document.getFloorPlan(1);
    }
    Document document;
    // Borrowed from the document, which owns the floor, so it is good only as long as the fixture
    // lives.
    plan* first = nullptr;
};

} // namespace

TEST(LegacyDefaults, EachObjectStandsForTheDefaultOfItsKind)
{
    struct Case {
        std::string name;
        std::unique_ptr<lobject> object;
        int kind;
    };
    // Filled by push_back because the cases hold a unique_ptr: an initializer list would have to
    // copy them.
    std::vector<Case> cases;
    cases.push_back({"plain wall", wallWith(0, false), 4});
    // The railing is set here too, but without bit 17 it has no say, so the 15 comes from bit 13.
    cases.push_back({"wall with bit 13", wallWith(1u << 13, true), 15});
    cases.push_back({"wall with bit 14", wallWith(1u << 14, false), 15});
    // Default 23 needs both bit 17 and the railing setting. The next two cases drop one of them in
    // turn, and each falls back to 4, the plain wall.
    cases.push_back({"railing with bit 17", wallWith(1u << 17, true), 23});
    cases.push_back({"railing without bit 17", wallWith(0, true), 4});
    cases.push_back({"wall with bit 17 only", wallWith(1u << 17, false), 4});
    cases.push_back({"door kind 1", doorOfKind(1), 1});
    cases.push_back({"door kind 2", doorOfKind(2), 2});
    cases.push_back({"window", std::make_unique<nwindow>(nullptr), 3});
    // Indexed by cabinet kind. Kinds 0 to 3 give 5 to 8 in a row, but 4 gives 37 and 5 gives 9, so
    // adding a fixed offset to the kind would not do.
    const int cabinetKinds[] = {5, 6, 7, 8, 37, 9};
    for (uint8_t k = 0; k < 6; ++k) {
        // to_string takes k as an int, so the label ends in a digit, where streaming a uint8_t
        // would print a character.
        cases.push_back({"cabinet kind " + std::to_string(k), cabinetOfKind(k), cabinetKinds[k]});
    }
    // 0 means that the object stands for no default, as for the line further down.
    cases.push_back({"cabinet kind 6", cabinetOfKind(6), 0});
    cases.push_back({"camera", std::make_unique<camera>(nullptr), 30});
    cases.push_back({"light", std::make_unique<plight>(0), 10});
    cases.push_back({"pony wall defaults", std::make_unique<ponyWallDefaults>(nullptr), 16});
    // Bits 1 and 4 are both set and the answer is 12, not the 13 of bit 4 alone, so bit 1 takes
    // precedence.
    cases.push_back({"road with bit 1", roadWith(1u << 1 | 1u << 4), 12});
    cases.push_back({"road with bit 4", roadWith(1u << 4), 13});
    cases.push_back({"plain road", roadWith(0), 11});
    cases.push_back({"road marking", std::make_unique<TerrainSpace::RoadMarking>(0), 14});
    cases.push_back({"line", std::make_unique<Line>(pvector(Location2(0, 0), Location2(1, 0))), 0});
    for (const Case& c : cases) {
        EXPECT_EQ(plan::getDefaultObjectKind(*c.object), c.kind) << c.name;
    }
}

TEST(LegacyDefaults, ALaterDefaultReplacesTheEarlierInPlaceUntilItsKindIsTaken)
{
    LegacyFixture f;
    auto* window = new nwindow(nullptr);
    // Door kind 0 stands for default 1 and kind 3 for default 2, as the lookups at the end
    // confirm, so these two doors do not compete with each other.
    auto* firstDoor = doorOfKind(0).release();
    auto* otherDoor = doorOfKind(3).release();
    f.first->addLegacyDefaultObject(window, false);
    f.first->addLegacyDefaultObject(firstDoor, false);
    f.first->addLegacyDefaultObject(otherDoor, false);
    EXPECT_EQ(f.first->getLegacyDefaultObjects(), (std::vector<lobject*>{window, firstDoor, otherDoor}));

    // A door of kind 1 is the same default as one of kind 0: it takes its place.
    auto* laterDoor = doorOfKind(1).release();
    // Passing true is what closes the default to later objects. firstDoor went in with false and
    // could therefore still be replaced. laterDoor takes its index, 1, so the order of the list
    // holds.
    f.first->addLegacyDefaultObject(laterDoor, true);
    EXPECT_EQ(f.first->getLegacyDefaultObjects(), (std::vector<lobject*>{window, laterDoor, otherDoor}));
    ASSERT_NE(f.first->getDiscardedObjects(), nullptr);
    EXPECT_EQ(f.first->getDiscardedObjects()->getAt(0), firstDoor) << "the replaced one is set aside";

    // Its kind is taken now: the next one is set aside at once.
    auto* lastDoor = doorOfKind(0).release();
    f.first->addLegacyDefaultObject(lastDoor, false);
    EXPECT_EQ(f.first->getLegacyDefaultObjects(), (std::vector<lobject*>{window, laterDoor, otherDoor}));
    // Objects set aside are kept in the order they were dropped: firstDoor at 0, lastDoor at 1.
    EXPECT_EQ(f.first->getDiscardedObjects()->getAt(1), lastDoor);

    EXPECT_EQ(f.first->getLegacyDefaultObject(1), laterDoor);
    EXPECT_EQ(f.first->getLegacyDefaultObject(2), otherDoor);
    EXPECT_EQ(f.first->getLegacyDefaultObject(3), window);
    EXPECT_EQ(f.first->getLegacyDefaultObject(4), nullptr);
}

// Two questions decide whether walls match: is bit 13 or 14 set, and does the wall pass the
// railing test, bit 17 together with the railing setting. The last wall, with bit 14 and no
// railing, answers both as the first one does, so it replaces that one at index 0 and leaves the
// marked railing at index 1.
TEST(LegacyDefaults, WallsAreTheSameDefaultOnlyWithTheSameMarks)
{
    LegacyFixture f;
    // Both have bit 13, one also passes the railing test: two defaults.
    auto* marked = wallWith(1u << 13, false).release();
    auto* markedRailing = wallWith(1u << 13 | 1u << 17, true).release();
    f.first->addLegacyDefaultObject(marked, false);
    f.first->addLegacyDefaultObject(markedRailing, false);
    EXPECT_EQ(f.first->getLegacyDefaultObjects(), (std::vector<lobject*>{marked, markedRailing}));
    // Bit 14 instead of 13 is the same mark.
    auto* other = wallWith(1u << 14, false).release();
    f.first->addLegacyDefaultObject(other, false);
    EXPECT_EQ(f.first->getLegacyDefaultObjects(), (std::vector<lobject*>{other, markedRailing}));
}

TEST(LegacyDefaults, OtherFloorsAskTheFirstFloorAndNoFirstFloorGivesNone)
{
    LegacyFixture f;
    f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
    auto* window = new nwindow(nullptr);
    f.first->addLegacyDefaultObject(window, false);
    // The window was added to floor 1 alone, yet floor 2 returns the same object.
    EXPECT_EQ(f.document.getFloorPlan(2)->getLegacyDefaultObject(3), window);
    // The first floor's list holds just the window, so default 17 is compared with the entry of
    // the genPlanInfo.
    EXPECT_EQ(f.document.getFloorPlan(2)->getLegacyDefaultObject(17), f.document.getGenInfo()->getDefaultObject(17));

    Document empty;
    empty.setGenInfo(std::make_unique<genPlanInfo>(&empty));
    // The single floor has number 0, which does not count as the first floor, so the lookup has
    // nowhere to go and gives null.
    empty.setFloorPlan(0, std::make_unique<plan>(&empty));
    EXPECT_EQ(empty.getFloorPlan(0)->getLegacyDefaultObject(3), nullptr);
}

TEST(LegacyDefaults, TheFirstFloorsOldDefaultsBecomeTheDocuments)
{
    LegacyFixture f;
    genPlanInfo& info = *f.document.getGenInfo();
    auto* entry = doorOfKind(0).release();
    auto* base = cabinetOfKind(0).release();
    auto* light = new plight(0);
    auto* shot = new camera(nullptr);
    auto* railing = wallWith(1u << 17, true).release();
    for (lobject* object : std::vector<lobject*>{entry, base, light, shot, railing}) {
        f.first->addLegacyDefaultObject(object, false);
    }
    // An object old files kept with the defaults that no default takes.
    f.first->getLegacyDefaultObjects().push_back(new Line(pvector(Location2(0, 0), Location2(1, 0))));
    legacyPlanInfo& legacy = f.first->ensureLegacyInfo();
    auto* oldFoundation = new foundation();
    legacy.lpiFoundation.reset(oldFoundation);
    auto* oldCabinetSettings = new defCabData();
    legacy.lpiCabinetDefaults.reset(oldCabinetSettings);
    // Read before the conversion, to show afterwards that a slot without an old default keeps the
    // very same object.
    lobject* keptWindow = info.getDefaultObject(3);
    // Nothing has to be put in here, since a new legacy record already carries blank electrical
    // defaults. The pointer must be taken now because the conversion moves the object out of the
    // record.
    lobject* oldElectrical = legacy.lpiServiceMap.get();

    // 948 is the last version at which the first floor hands over its electrical, cabinet and
    // foundation settings; a later test shows 949 leaving them alone.
    f.first->convertLegacyInfo(948);
    EXPECT_EQ(info.getDefaultObject(1), entry);
    EXPECT_EQ(info.getDefaultObject(5), base);
    EXPECT_EQ(info.getDefaultObject(10), light);
    EXPECT_EQ(info.getDefaultObject(23), railing);
    EXPECT_EQ(info.getDefaultObject(30), shot);
    EXPECT_EQ(info.getDefaultObject(3), keptWindow) << "a default the floor had none for stays";
    EXPECT_EQ(info.getDefaultObject(26), oldFoundation);
    EXPECT_EQ(info.getDefaultObject(25), oldCabinetSettings);
    EXPECT_EQ(info.getDefaultObject(24), oldElectrical);
    // The record has let go of what it handed over, so no object has two owners.
    EXPECT_EQ(legacy.lpiFoundation, nullptr);
    EXPECT_EQ(legacy.lpiCabinetDefaults, nullptr);
    // The list ends up empty even though the line in it matched no default.
    EXPECT_TRUE(f.first->getLegacyDefaultObjects().empty());
}

TEST(LegacyDefaults, OnlyVeryOldUpperFloorsGiveTheirFoundationToEmptyDefaults)
{
    struct Case {
        int32_t version;
        bool occupied;
        bool taken;
    };
    // The first case meets both conditions, and each of the others breaks one: 169 is a version
    // too new, and the last finds slot 26 already filled.
    for (const Case c : {Case{168, false, true}, Case{169, false, false}, Case{168, true, false}}) {
        LegacyFixture f;
        f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
        plan* upper = f.document.getFloorPlan(2);
        genPlanInfo& info = *f.document.getGenInfo();
        lobject* before = c.occupied ? new foundation() : nullptr;
        // Passing null empties the slot, so the unoccupied cases do not depend on what a new
        // genPlanInfo holds there.
        info.setDefaultObject(26, before);
        auto* oldFoundation = new foundation();
        upper->ensureLegacyInfo().lpiFoundation.reset(oldFoundation);
        upper->convertLegacyInfo(c.version);
        EXPECT_EQ(info.getDefaultObject(26), c.taken ? oldFoundation : before) << c.version << c.occupied;
        // A foundation that is not taken stays with the upper floor's legacy record.
        EXPECT_EQ(upper->getLegacyInfo()->lpiFoundation == nullptr, c.taken) << c.version << c.occupied;
    }
}

TEST(LegacyDefaults, ANewerFirstFloorKeepsTheDocumentsElectricalCabinetAndFoundationDefaults)
{
    LegacyFixture f;
    genPlanInfo& info = *f.document.getGenInfo();
    auto* electrical = info.getDefaultObject(24);
    auto* cabinetSettings = new defCabData();
    info.setDefaultObject(25, cabinetSettings);
    auto* ownFoundation = new foundation();
    info.setDefaultObject(26, ownFoundation);
    legacyPlanInfo& legacy = f.first->ensureLegacyInfo();
    legacy.lpiFoundation = std::make_unique<foundation>();
    legacy.lpiCabinetDefaults = std::make_unique<defCabData>();
    // Without this check the last expectation could not tell a record that was left alone from one
    // that never had electrical defaults.
    ASSERT_NE(legacy.lpiServiceMap, nullptr) << "every record starts with blank electrical defaults";
    f.first->convertLegacyInfo(949);
    EXPECT_EQ(info.getDefaultObject(24), electrical);
    EXPECT_EQ(info.getDefaultObject(25), cabinetSettings);
    EXPECT_EQ(info.getDefaultObject(26), ownFoundation);
    EXPECT_NE(legacy.lpiServiceMap, nullptr);
}

TEST(LegacyDefaults, TheDefaultWallsOfOlderFirstFloorsTakeTheirFixUpOptions)
{
    constexpr uint32_t kBit0 = 1u << 0;
    constexpr uint32_t kBit3 = 1u << 3;
    constexpr uint32_t kBit10 = 1u << 10;
    // A bit the conversion has no business with, carried by the three walls to show that unrelated
    // options survive.
    constexpr uint32_t kOther = 1u << 20;
    for (const int32_t version : {1309, 1310}) {
        LegacyFixture f;
        f.first->ensureLegacyInfo();
        genPlanInfo& info = *f.document.getGenInfo();
        Wall* plain = wallWith(kOther, false).release();
        Wall* railing = wallWith(kOther | (1u << 17), true).release();
        // Starts with bits 0 and 3 set so that their clearing can be seen.
        Wall* kind15 = wallWith(kOther | (1u << 13) | kBit0 | kBit3, false).release();
        // The walls go straight into the document's slots, not through the floor's list, so the
        // changes below come from the conversion's treatment of default walls.
        info.setDefaultObject(4, plain);
        info.setDefaultObject(23, railing);
        info.setDefaultObject(15, kind15);
        f.first->convertLegacyInfo(version);
        const bool fixed = version < 1310;
        for (const Wall* wall : {plain, railing}) {
            EXPECT_EQ(wall->getFixUpOption(0), fixed ? 1 : 0) << version;
            EXPECT_EQ(wall->getFixUpOption(1), 0) << version;
            // Bit 3 goes opposite ways: walls 4 and 23 gain it, while wall 15 loses it.
            EXPECT_EQ((wall->getRailingFlags() & kBit3) != 0, fixed) << version;
            EXPECT_NE(wall->getRailingFlags() & kOther, 0u);
        }
        EXPECT_EQ(kind15->getFixUpOption(0), fixed ? 1 : 0) << version;
        EXPECT_EQ(kind15->getFixUpOption(1), fixed ? 1 : 0) << version;
        // At 1309, bits 20, 13, 3 and 0 become 20, 13 and 10. At 1310 the word stays as it was
        // built.
        const uint32_t expected = fixed ? (kOther | (1u << 13) | kBit10) : (kOther | (1u << 13) | kBit0 | kBit3);
        EXPECT_EQ(kind15->getRailingFlags(), expected) << version;
    }
}

TEST(LegacyDefaults, TheOptionWordsOfTheOldestFirstFloorsGiveTheDimensionNumberSettings)
{
    UnitSystemGuard units(false);
    struct Case {
        int32_t version;
        bool eighths;
        int32_t denominator;
    };
    // Option 0 asked for eighths, no fraction option for whole inches;
    // from 963 on the plan defaults convert their own words as they are
    // read, so this conversion leaves theirs at sixteenths.
    for (const Case c : {Case{948, true, 8}, Case{948, false, 1}, Case{962, true, 8}, Case{963, true, 16}}) {
        SCOPED_TRACE(c.version);
        LegacyFixture f;
        legacyPlanInfo& legacy = f.first->ensureLegacyInfo();
        // Option 0 lives in the floor's own flags at 948 and in the document's display options at
        // 962 and 963, so each case must set it where its version looks.
        if (c.version < 962) {
            legacy.lpiFlags.set(0, c.eighths);
        } else {
            // From 962 the words are read with the plan defaults.
            f.document.getGenInfo()->setDisplayOption(0, c.eighths);
        }
        f.first->convertLegacyInfo(c.version);
        const DimensionDefaults& defaults = f.document.getGenInfo()->getDimensionDefaults();
        // The same option set gives 8 at 962 but 16 at 963, which fixes the boundary between the
        // two.
        EXPECT_EQ(defaults.mPrimaryFormat.mDenominator, c.denominator);
        EXPECT_EQ(defaults.mPrimaryFormat.mUnitName, "'");
    }
}
