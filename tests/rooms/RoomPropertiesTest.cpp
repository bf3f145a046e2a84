// What a room answers besides its storage: its material parts kept in its
// parameters, their names, its generic properties across floors, and the
// texts of its label fields.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "document/baseIOStream.h"
#include "edit/edit.h"
#include "materials/matDesc.h"
#include "materials/materialTable.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/Wallcovering.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::TwoFloors;
using testing_support::ReportWatch;

// Reads property index through the generic interface into a fresh GenProp, so nothing from an
// earlier read can carry over. Meant for properties that hold a long; the value's type is not
// checked here.
int32_t longOf(const room& r, int32_t index)
{
    GenProp value;
    r.getGenericPropertyValue(index, value);
    return value.getLong();
}

// Writes property index as a plain long with no place attached. Property 4 refuses this form, so
// tests that mean to change the ceiling go through setAt.
void setLong(room& r, int32_t index, int32_t v)
{
    GenProp value;
    value.setLong(v);
    r.setGenericPropertyValue(index, value);
}

// Writes a long together with a plan location. Properties 4 and 10 need the place because their
// outcome depends on which room lies above or below that point.
void setAt(room& r, int32_t index, int32_t v, Location2 at)
{
    GenProp value;
    value.setLongLocation(v, at);
    r.setGenericPropertyValue(index, value);
}

// Puts a new material into the table of the floor's plan info and returns the number that rooms
// and walls store for it. The number depends on what the table already holds, so callers use the
// returned value. A refused add is reported by EXPECT but does not stop the test.
int16_t addMaterial(plan& floor, const std::string& name)
{
    auto material = std::make_shared<matDesc>();
    material->setName(name);
    materialTable& table = floor.getGenInfo()->getMaterialTable();
    EXPECT_TRUE(table.add(material, false));
    return table.indexOf(material);
}

using RoomProperties = TwoFloors;
using RoomLabelFields = TwoFloors;

} // namespace

// Gives part n the number 100 + n, so a value found in a wrong field shows at once which part
// landed there. The same numbers are then checked after a write and read, and one of them after a
// copy.
TEST(RoomMaterialParts, PartsAreKeptInTheParametersAndComeBackFromTheRecord)
{
    // There is no fixture here, so the test builds the document and its plan info itself. Being
    // declared first, the document is destroyed after the rooms.
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    room kitchen;
    kitchen.setRoomType(11);
    // Each part lands in its own field of the parameters.
    for (int32_t part = 0; part < 10; ++part) {
        kitchen.setMaterialNumber(part, static_cast<int16_t>(100 + part));
    }
    // Part 10 is one past the last stored part: the write must disturb none of the fields checked
    // below, and reading it back gives the unset value.
    kitchen.setMaterialNumber(10, 55);
    const roomParam& par = *kitchen.getRoomPar();
    EXPECT_EQ(par.getExtraMaterials()[0], 100);
    EXPECT_EQ(par.getFloorMaterials()[0][0], 101);
    EXPECT_EQ(par.getCeilingMaterials()[0], 102);
    EXPECT_EQ(par.getWallMaterials()[0], 103);
    // Parts 4 to 7 follow part 1 in the first floor row, at positions 1 to 4; the end position, 5,
    // is not included.
    EXPECT_EQ((std::vector<int16_t>(par.getFloorMaterials()[0].begin() + 1, par.getFloorMaterials()[0].begin() + 5)),
              (std::vector<int16_t>{104, 105, 106, 107}));
    EXPECT_EQ(par.getCeilingMaterials()[1], 108);
    EXPECT_EQ(par.getCeilingMaterials()[2], 109);
    EXPECT_EQ(kitchen.getMaterialNumber(10), roomParam::kUnsetMaterial);

    memoryBufferIOStream out;
    kitchen.write(out);
    memoryBufferIOStream in(out.bytes());
    // The room read back is given no type or materials first, so what it answers comes from the
    // record.
    room back;
    back.read(in);
    for (int32_t part = 0; part < 10; ++part) {
        EXPECT_EQ(back.getMaterialNumber(part), 100 + part) << part;
    }
    room copy(kitchen);
    EXPECT_EQ(copy.getMaterialNumber(7), 107);
}

// Ten part numbers can be stored, but only the first four are counted and named for an ordinary
// room. The exterior room counts one, and its part 0 has a different name.
TEST(RoomMaterialParts, FourPublicPartsAndOneForTheExteriorRoom)
{
    room kitchen;
    kitchen.setRoomType(11);
    ASSERT_EQ(kitchen.numMaterialParts(), 4);
    std::vector<std::string> names;
    for (int32_t part = 0; part < kitchen.numMaterialParts(); ++part) {
        names.push_back(kitchen.getMaterialPartName(part));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Walls", "Floor Covering", "Ceiling Covering", "Moldings"}));
    room outside;
    outside.setRoomType(RoomType::kExterior);
    ASSERT_EQ(outside.numMaterialParts(), 1);
    EXPECT_EQ(outside.getMaterialPartName(0), "Exterior Walls");
}

// Properties 1, 4 and 5 speak in absolute heights, while the parameters keep them relative to the
// floor's base: base + 32 is stored as 32. A value equal to the floor's default is stored as
// INT_MAX, meaning the room follows the floor.
TEST_F(RoomProperties, HeightsAreStoredAgainstTheFloorsDefaults)
{
    const int32_t base = lowerBase();
    // A floor height at the floor's own height is no height of its own.
    setLong(*lower, 1, base + 32);
    EXPECT_EQ(lower->getRoomPar()->getFloorHeight(), 32);
    EXPECT_EQ(longOf(*lower, 1), base + 32);
    // Writing the default is thus the way to drop a room's own height.
    setLong(*lower, 1, base);
    EXPECT_EQ(lower->getRoomPar()->getFloorHeight(), INT_MAX);

    // The lowered ceiling is kept only below the floor's ceiling.
    setLong(*lower, 5, base + defaultCeiling() - 160);
    EXPECT_EQ(lower->getRoomPar()->getAltCeilingHeight(), defaultCeiling() - 160);
    EXPECT_EQ(longOf(*lower, 5), base + defaultCeiling() - 160);
    setLong(*lower, 5, base + defaultCeiling());
    EXPECT_EQ(lower->getRoomPar()->getAltCeilingHeight(), INT_MAX);

    // Without a room above, the ceiling is set; at the floor's ceiling it
    // is unset again.
    setAt(*lower, 4, base + defaultCeiling() + 48, {60, 48});
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), defaultCeiling() + 48);
    setAt(*lower, 4, base + defaultCeiling(), {60, 48});
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), INT_MAX);
    // A plain value without a place is refused.
    {
        // The watch lives only in this block and counts the reports that carry the failed
        // condition's text. The refused write must also leave the ceiling unset.
        ReportWatch watch;
        setLong(*lower, 4, base + 2000);
        EXPECT_EQ(watch.count("prop.getType() == gpLONGLOC"), 1);
        EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), INT_MAX);
    }
    // With a room above at the place, the ceiling stays.
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    // Without this guard a missing upper room would surface only as a confusing ceiling value,
    // since the write below is accepted when nothing lies above.
    ASSERT_NE(roomAbove({60, 48}), nullptr);
    setAt(*lower, 4, base + defaultCeiling() + 48, {60, 48});
    EXPECT_EQ(lower->getRoomPar()->getCeilingHeight(), INT_MAX);
}

// Property 10 takes the floor from the room below and property 11 is the monolithic slab. Turning
// one on clears the other, and property 10 also rewrites the flags of the room underneath, so two
// rooms can change in one call.
TEST_F(RoomProperties, FloorFromTheRoomBelowAndTheMonolithicSlabExcludeEachOther)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    above->setRoomType(11);
    lower->getRoomPar()->setFlags(0x41);
    above->getRoomPar()->setFlags(roomParam::kMonolithicSlab);

    // A room with nothing below it: nothing changes.
    drawAbove({{200, 0}, {320, 0}, {320, 96}, {200, 96}});
    // This room spans x 200 to 320 while the lower one ends at 120, so the lookup at x 260 finds
    // nothing underneath.
    room* aside = roomAbove({260, 48});
    ASSERT_NE(aside, nullptr);
    aside->setRoomType(11);
    aside->getRoomPar()->setFlags(roomParam::kMonolithicSlab);
    setAt(*aside, 10, 1, {260, 48});
    EXPECT_EQ(aside->getRoomPar()->getFlags(), roomParam::kMonolithicSlab);
    EXPECT_EQ(lower->getRoomPar()->getFlags(), 0x41u);

    // Here the place lies over the lower room: the upper room's slab flag gives way to 0x21, and
    // the lower room goes from 0x41 to kCeilingPresent alone.
    setAt(*above, 10, 1, {60, 48});
    EXPECT_EQ(above->getRoomPar()->getFlags(), 0x21u);
    EXPECT_EQ(lower->getRoomPar()->getFlags(), roomParam::kCeilingPresent);
    EXPECT_EQ(longOf(*above, 10), 1);
    EXPECT_EQ(longOf(*above, 11), 0);

    setLong(*above, 11, 1);
    EXPECT_EQ(longOf(*above, 10), 0);
    EXPECT_EQ(longOf(*above, 11), 1);
    // Turning the slab off does not bring property 10 back; no flag remains.
    setLong(*above, 11, 0);
    EXPECT_EQ(above->getRoomPar()->getFlags(), 0u);

    // Starting from 0x23, switching property 10 off removes the two bits of 0x21 and must leave
    // the unrelated 0x2.
    above->getRoomPar()->setFlags(0x21 | 0x2);
    setAt(*above, 10, 0, {60, 48});
    EXPECT_EQ(above->getRoomPar()->getFlags(), 0x2u);
}

TEST_F(RoomProperties, OpenBelowExteriorAndIndexesPastTheTable)
{
    lower->setRoomType(RoomType::kOpenBelow);
    // Real numbers are stored first, so the -1 read for these materials comes from the room type
    // and not from empty fields.
    lower->setMaterialNumber(1, 12);
    lower->setMaterialNumber(7, 17);
    for (int32_t index : {12, 13, 14, 15, 16, 17, 28, 29, 34}) {
        EXPECT_EQ(longOf(*lower, index), -1) << index;
    }
    // The covering can be set; the subfloor and its structure cannot.
    setLong(*lower, 12, 40);
    setLong(*lower, 16, 41);
    setLong(*lower, 17, 3);
    EXPECT_EQ(lower->getMaterialNumber(1), 40);
    EXPECT_EQ(lower->getMaterialNumber(7), 17);
    EXPECT_EQ(lower->getRoomPar()->getFloorMaterials()[0][5], roomParam::kUnset16);
    // -1 stands for "leave it".
    setLong(*lower, 12, -1);
    // Since the properties read as -1 in such a room, writing back what was read must not erase
    // the stored material.
    EXPECT_EQ(lower->getMaterialNumber(1), 40);

    room* outside = nullptr;
    for (room* r : rooms()) {
        if (r->getRoomType() == RoomType::kExterior) {
            outside = r;
        }
    }
    ASSERT_NE(outside, nullptr);
    // The flags are compared with a snapshot, so the test does not depend on what the exterior
    // room starts with.
    const uint32_t flags = outside->getRoomPar()->getFlags();
    for (int32_t index : {8, 9, 11, 22, 24, 37}) {
        setLong(*outside, index, 1);
    }
    EXPECT_EQ(outside->getRoomPar()->getFlags(), flags);
    EXPECT_EQ(outside->getMaterialNumber(0), roomParam::kUnsetMaterial);
    EXPECT_EQ(outside->getRoofGroup(), 0);
    EXPECT_EQ(outside->getFill().getPattern(), lower->getFill().getPattern());

    // Property indexes end at 37. Reading and writing 38 reports once each, which makes the two
    // counted below, and the read leaves the value without a type.
    ReportWatch watch;
    GenProp value;
    lower->getGenericPropertyValue(38, value);
    EXPECT_EQ(value.getType(), gpNONE);
    setLong(*lower, 38, 1);
    EXPECT_EQ(watch.count("false"), 2);
}

// Each pair is written and read back in turn on the same room. The checks after the loop look at
// stored fields, so a property that merely echoed its input from the wrong place would be caught.
TEST_F(RoomProperties, PlainValuesRoundTripAndCarryTheNegativeAreaFlag)
{
    lower->setRoomType(11);
    struct Case {
        int32_t index;
        int32_t value;
    };
    const Case cases[] = {{8, 1}, {9, 1}, {13, 21}, {18, 31}, {21, 2}, {22, 23}, {23, 24}, {24, 3}, {26, 64},
                          {27, 45}, {28, 80}, {31, 576}, {32, 48}, {37, 5}, {7, 400}};
    for (const Case& c : cases) {
        setLong(*lower, c.index, c.value);
        EXPECT_EQ(longOf(*lower, c.index), c.value) << c.index;
    }
    EXPECT_EQ(lower->getMaterialNumber(4), 21);
    EXPECT_EQ(lower->getMaterialNumber(0), 23);
    EXPECT_EQ(lower->getRoofGroup(), 5);
    // A stem wall as high as the floor's is the floor's.
    setLong(*lower, 7, lowerPlan->getRoomParam()->getStemWallHeight());
    EXPECT_EQ(lower->getRoomPar()->getStemWallHeight(), INT_MAX);

    // The tag of property 37 travels beside its value and tells whether the signed area is
    // negative: 0 for the traced room, 1 once the area is -5.
    GenProp value;
    lower->getGenericPropertyValue(37, value);
    EXPECT_EQ(value.getTag(), 0);
    lower->setSignedArea(-5.0);
    lower->getGenericPropertyValue(37, value);
    EXPECT_EQ(value.getTag(), 1);
}

TEST_F(RoomProperties, AMoldingPropertyTakesTheMoldingAndGivesAZeroHeightFourInches)
{
    lower->setRoomType(11);
    // An explicit zero height is what triggers the four-inch default when the molding arrives.
    lower->getRoomPar()->setMoldingHeight(1, 0);
    moldingObject rail;
    rail.setKindValue(1);
    rail.setProfileSource(new MoldingProfile());
    GenProp value;
    // The value takes ownership of what it is given, so it gets a clone; the rail itself lives on
    // the stack and must not be deleted through a unique_ptr.
    value.setLObject(std::unique_ptr<lobject>(rail.clone()));
    lower->setGenericPropertyValue(35, value);
    ASSERT_NE(lower->getRoomPar()->getMolding(1), nullptr);
    EXPECT_NE(lower->getRoomPar()->getMolding(1)->getProfileSource(), nullptr);
    EXPECT_EQ(lower->getRoomPar()->getMoldingHeight(1), 4 * gStepsPerInch);
    // A height of its own stays.
    lower->getRoomPar()->setMoldingHeight(2, 40);
    lower->setGenericPropertyValue(36, value);
    EXPECT_EQ(lower->getRoomPar()->getMoldingHeight(2), 40);
}

// Two entries are checked, the roof group (37) and floor-from-below (10), and the upper room takes
// both from the lower one. A source that is not a room, such as the floor's parameters, makes the
// call answer false.
TEST_F(RoomProperties, ApplyingTakesTheCheckedValuesThatDifferFromAnotherRoom)
{
    drawAbove({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
    room* above = roomAbove({60, 48});
    ASSERT_NE(above, nullptr);
    above->setRoomType(11);
    lower->setRoomType(12);
    lower->setRoofGroup(7);
    lower->getRoomPar()->setFlags(roomParam::kCeilingPresent);
    TovelView view;
    edit controller(view);
    GenPropList changes(&controller);
    // The list is addressed by property index, so it needs 38 entries for index 37 to exist.
    for (int i = 0; i < 38; ++i) {
        changes.append("p");
    }
    changes.setChecked(37, true);
    changes.setChecked(10, true);
    // With 0x21 property 10 reads 1 here and 0 in the lower room, so it counts as a difference and
    // is applied.
    above->getRoomPar()->setFlags(0x21);
    // Floor-from-below 0 is set with the room's place, clearing the flags.
    EXPECT_TRUE(above->applyGenericProperties(changes, lower, nullptr));
    EXPECT_EQ(above->getRoofGroup(), 7);
    EXPECT_EQ(above->getRoomPar()->getFlags(), 0u);
    EXPECT_FALSE(above->applyGenericProperties(changes, lowerPlan->getRoomParam(), nullptr));
}

TEST_F(RoomLabelFields, NamesHeightsAreasAndMaterials)
{
    lower->setRoomType(11);
    // Line breaks are removed from the name without a space in their place, so the words run
    // together.
    lower->setName("Big\r\nKitchen\nEast");
    lower->setUseDefaultName(false);
    EXPECT_EQ(lower->getLabelFieldText(27, nullptr), "BigKitchenEast");
    EXPECT_EQ(lower->getLabelFieldText(28, nullptr), lower->getTypeName());
    EXPECT_EQ(lower->getLabelFieldText(2, nullptr), "1");
    EXPECT_EQ(lower->getLabelFieldText(59, nullptr), "N/A");
    // Set straight on the parameters, this value skips property 5, which would have turned it into
    // INT_MAX. The label text must therefore compare it with the floor's ceiling itself.
    lower->getRoomPar()->setAltCeilingHeight(defaultCeiling());
    EXPECT_EQ(lower->getLabelFieldText(59, nullptr), "N/A");
    lower->getRoomPar()->setAltCeilingHeight(defaultCeiling() - 160);
    EXPECT_NE(lower->getLabelFieldText(59, nullptr), "N/A");
    EXPECT_EQ(lower->getLabelFieldText(58, nullptr), lower->getHeightText());
    EXPECT_EQ(lower->getLabelFieldText(1, nullptr), "");

    // Totals are kept by field number and grow with each call that is given the map. Field 29 is
    // asked for twice and so holds twice the area; the text drops the fraction, but the total
    // keeps it.
    std::map<int16_t, double> totals;
    const std::string area = lower->getLabelFieldText(29, &totals);
    EXPECT_EQ(area, std::to_string(static_cast<int>(lower->getStandardAreaNumber())));
    lower->getLabelFieldText(29, &totals);
    lower->getLabelFieldText(30, &totals);
    EXPECT_DOUBLE_EQ(totals[29], 2.0 * lower->getStandardAreaNumber());
    EXPECT_DOUBLE_EQ(totals[30], lower->getInteriorAreaNumber());
    EXPECT_GT(totals[29], 0.0);
    // In metric the total counts hundredths of the shown number.
    {
        UnitSystemGuard metric(true);
        std::map<int16_t, double> metricTotals;
        const std::string shown = lower->getLabelFieldText(30, &metricTotals);
        ASSERT_FALSE(shown.empty());
        // The metric total is built from the printed figure: a label showing 9.5 would add 950.
        EXPECT_DOUBLE_EQ(metricTotals[30], 100.0 * std::atof(shown.c_str()));
        // Text that is not a number would make atof return 0 and could let the comparison above
        // pass as 0 against 0.
        EXPECT_NE(std::atof(shown.c_str()), 0.0) << shown;
    }

    const int16_t oak = addMaterial(*lowerPlan, "Oak");
    const int16_t pine = addMaterial(*lowerPlan, "Pine");
    lower->setMaterialNumber(1, oak);
    lower->setMaterialNumber(7, pine);
    EXPECT_EQ(lower->getLabelFieldText(33, nullptr), "Oak");
    EXPECT_EQ(lower->getLabelFieldText(34, nullptr), "Pine");
    // A number with no material behind it gives an empty text.
    lower->setMaterialNumber(2, 3000);
    EXPECT_EQ(lower->getLabelFieldText(38, nullptr), "");
}

TEST_F(RoomLabelFields, WallSurfaceAndCoveringFieldsNameTheMaterialsOfEveryWallSide)
{
    lower->setRoomType(11);
    ASSERT_EQ(lower->getWallSides().size(), 4u);
    // Each wall shows its own material on both faces; the first wall
    // another one on the face the surface is asked for (the side across
    // from the link's).
    const char* const names[] = {"Walnut", "Birch", "Cedar", "Alder"};
    for (const auto& link : lower->getWallSides()) {
        // The order of the wall sides need not be the order in which the walls were drawn, so the
        // name is picked by looking the wall up. A wall that is not found yields an index the
        // assert stops before names is read out of range.
        const size_t k = size_t(std::find(lowerWalls.begin(), lowerWalls.end(), link->wall) - lowerWalls.begin());
        ASSERT_LT(k, 4u);
        const int16_t number = addMaterial(*lowerPlan, names[k]);
        link->wall->setSideMaterial(1, number);
        link->wall->setSideMaterial(2, number);
        if (k == 0) {
            // Faces are numbered from 1 and link sides from 0, so side 0 means face 1 here. Ash
            // must stay out of the list below, where the first wall appears as Walnut.
            link->wall->setSideMaterial(link->side + 1, addMaterial(*lowerPlan, "Ash"));
        }
    }
    // Names come out in alphabetical order, not wall order: Walnut belongs to the first wall but
    // stands last.
    EXPECT_EQ(lower->getLabelFieldText(32, nullptr), "Alder, Birch, Cedar, Walnut");
    // The set starts with three made-up numbers; ending with one shows that the collector replaces
    // the contents and does not add to them.
    std::set<int16_t> one = {1, 2, 3};
    collectWallSurfaceMaterials(*lower->getWallSides().front(), one);
    EXPECT_EQ(one.size(), 1u);

    // Coverings: the room's own, and a wall's only on the room's side
    // (bit 0 for side 0, bit 1 for side 1).
    EXPECT_EQ(lower->getLabelFieldText(41, nullptr), "");
    Wallcovering tile;
    tile.setMaterial(uint16_t(addMaterial(*lowerPlan, "Tile")));
    tile.setOwnerRoom(lower);
    lower->getWallCoverings().push_back(tile);
    const RoomWallSide& first = *lower->getWallSides().front();
    Wallcovering near;
    near.setMaterial(uint16_t(addMaterial(*lowerPlan, "Cork")));
    // For a room on side 0 the near covering gets 0x1 and the far one 0x2; on side 1 they swap.
    // Slate, on the far side, must not be listed.
    near.setSideFlags(first.side == 0 ? 0x1 : 0x2);
    near.setOwnerWall(first.wall);
    Wallcovering far;
    far.setMaterial(uint16_t(addMaterial(*lowerPlan, "Slate")));
    far.setSideFlags(first.side == 0 ? 0x2 : 0x1);
    far.setOwnerWall(first.wall);
    first.wall->getCoverings().push_back(near);
    first.wall->getCoverings().push_back(far);
    EXPECT_EQ(lower->getLabelFieldText(41, nullptr), "Cork, Tile");
    // The last side has no covering of its wall: its set holds the room's only.
    collectWallCoveringMaterials(*lower->getWallSides().back(), one);
    EXPECT_EQ(one, std::set<int16_t>{int16_t(tile.getMaterial())});
    first.wall->getCoverings().clear();
    lower->getWallCoverings().clear();
}

TEST_F(RoomLabelFields, MoldingsReadDefaultForTheirDefaultProfilesAndNothingWithoutHeight)
{
    lower->setRoomType(11);
    const int16_t maple = addMaterial(*lowerPlan, "Maple");
    const int16_t cherry = addMaterial(*lowerPlan, "Cherry");
    // Part 3 holds the room's molding material, which field 43 shows as long as the base molding
    // brings none of its own.
    lower->setMaterialNumber(3, maple);
    // The floor's base molding has a height, chair rail and crown none.
    EXPECT_EQ(lower->getLabelFieldText(42, nullptr), "Default");
    EXPECT_EQ(lower->getLabelFieldText(43, nullptr), "Maple");
    EXPECT_EQ(lower->getLabelFieldText(44, nullptr), "");
    // Giving the crown a height is enough for its field to appear, still with the default profile.
    lower->getRoomPar()->setMoldingHeight(2, 48);
    EXPECT_EQ(lower->getLabelFieldText(46, nullptr), "Default");

    moldingObject crown;
    auto* profile = new MoldingProfile();
    profile->setProfileName("Cove 3");
    crown.setProfileSource(profile);
    // The molding's own material takes precedence over the room's part 3, so field 47 reads Cherry
    // and not Maple.
    crown.setMaterialNumber(0, cherry);
    lower->getRoomPar()->setMolding(2, &crown);
    EXPECT_EQ(lower->getLabelFieldText(46, nullptr), "Cove 3");
    EXPECT_EQ(lower->getLabelFieldText(47, nullptr), "Cherry");

    // Not a living space: no molding texts.
    lower->setRoomType(26);
    EXPECT_EQ(lower->getLabelFieldText(42, nullptr), "");
}

// The getters clamp on reading: an elevation stays between 0 and the floor's ceiling, and a
// negative height reads as 0. A molding height the room never set comes from the floor.
TEST_F(RoomLabelFields, MoldingElevationIsClampedToTheRoomsHeight)
{
    // The sum has to fit in 16 bits; a wrapped negative value would be clamped to 0 instead of the
    // ceiling.
    lower->getRoomPar()->setMoldingElevation(2, static_cast<int16_t>(defaultCeiling() + 100));
    EXPECT_EQ(lower->getMoldingElevation(2), defaultCeiling());
    lower->getRoomPar()->setMoldingElevation(1, -5);
    EXPECT_EQ(lower->getMoldingElevation(1), 0);
    lower->getRoomPar()->setMoldingHeight(0, -3);
    EXPECT_EQ(lower->getMoldingHeight(0), 0);
    EXPECT_EQ(lower->getMoldingHeight(1), lowerPlan->getRoomParam()->getMoldingHeight(1));
}

// With parameters, indexes 0 to 2 are the three moldings and coverings start at 3, so two
// coverings make five children. Without parameters the coverings start at 0, and their names still
// count from 1.
TEST(RoomMaterialChildren, TheMoldingsComeFirstThenTheWallCoveringsByNumber)
{
    room plain;
    plain.setRoomPar(nullptr);
    plain.getWallCoverings().resize(2);
    // Without parameters the coverings alone.
    EXPECT_EQ(plain.numMaterialChildren(), 2);
    EXPECT_EQ(plain.getMaterialChild(1), &plain.getWallCoverings()[1]);
    EXPECT_EQ(plain.getMaterialChildName("x", 0), "Wall Covering 1");

    room kitchen;
    kitchen.setRoomPar(std::make_unique<roomParam>());
    kitchen.getWallCoverings().resize(2);
    moldingObject rail;
    rail.setKindValue(1);
    rail.setProfileSource(new MoldingProfile());
    kitchen.getRoomPar()->setMolding(1, &rail);
    ASSERT_EQ(kitchen.numMaterialChildren(), 5);
    // The const reference selects the const overload of getMaterialChild; calls on kitchen itself
    // use the other one.
    const room& shown = kitchen;
    // A molding without a profile is no child; the chair rail is.
    EXPECT_EQ(shown.getMaterialChild(0), nullptr);
    ASSERT_NE(shown.getMaterialChild(1), nullptr);
    EXPECT_EQ(shown.getMaterialChild(1), kitchen.getRoomPar()->getMolding(1));
    EXPECT_EQ(shown.getMaterialChild(3), &kitchen.getWallCoverings()[0]);
    EXPECT_EQ(kitchen.getMaterialChild(4), &kitchen.getWallCoverings()[1]);
    const struct {
        int32_t index;
        const char* name;
    } names[] = {{0, "Base Molding (Oak)"}, {1, "Chair Rail (Oak)"}, {2, "Crown Molding (Oak)"},
                 {3, "Wall Covering 1"},    {4, "Wall Covering 2"},  {5, ""},
                 {-1, ""}};
    for (const auto& n : names) {
        EXPECT_EQ(kitchen.getMaterialChildName("Oak", n.index), n.name) << n.index;
    }
    // The watch starts after the names were asked for, so the two reports come from the two
    // lookups below, one index past the end and one negative.
    ReportWatch reports;
    EXPECT_EQ(shown.getMaterialChild(5), nullptr);
    EXPECT_EQ(kitchen.getMaterialChild(-1), nullptr);
    EXPECT_EQ(reports.count("false"), 2);
}
