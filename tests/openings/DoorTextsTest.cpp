// What a door tells labels, schedules and the materials list about itself:
// its qualified type, hand, side of the house, sizes and hardware.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "OpeningWallFixture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "symbols/baseSymbol.h"
#include "text/objectLabel.h"
#include "text/schedule.h"
#include "wall/Wall.h"

namespace {

// A door of a type and width in the wall of a plan with its default
// objects, on an exterior (side 0) or an interior (side 4) wall, 80 inches
// tall.
struct DoorInWall {
    DoorInWall(int32_t type, double width, int16_t side, uint32_t flags = 0) : units(false)
    {
        plan.document->getGenInfo()->ensureDefaultObjects();
        leaf = std::make_unique<door>(plan.document.get());
        leaf->setDoorKind(type);
        leaf->setDoorFlags(flags);
        leaf->setBottomHeight(0);
        leaf->setTopHeight(80 * 16);
        plan.place(*leaf, 60.0, width);
        leaf->setSide(side);
    }
    objectLabel& doorLabels() { return plan.document->getGenInfo()->getDefaultSchedule(17)->getLabelSettings(); }

    // The door leaves its wall, and then goes, while its document stands.
    ~DoorInWall()
    {
        plan.takeOut(*leaf);
        leaf.reset();
    }

    UnitSystemGuard units;
    opening3d_test::WallFixture plan;
    std::unique_ptr<door> leaf;
};

} // namespace

TEST(DoorTexts, QualifierTypeHandAndSideFollowTheKindItsLeavesAndItsWall)
{
    struct Case {
        const char* what;
        int32_t type;
        double width;
        int16_t side;
        uint32_t flags;
        const char* qualifier;
        const char* typeName;
        const char* inOut;
    };
    const Case cases[] = {
        {"single hinged, exterior", door::kKindHinged, 36, 0, 0, "", "Hinged", "EX"},
        {"double hinged, interior", door::kKindDoubleHinged, 60, 4, 0, "double", "Hinged", "IN"},
        {"sliding of three panels", door::kKindSliding, 72, 4, door::kFlagSingle, "triple", "Sliding", "IN"},
        {"sliding of four panels", door::kKindSliding, 96, 0, door::kFlagDouble, "quad", "Sliding", "EX"},
        {"sliding of two panels", door::kKindSliding, 60, 0, 0, "", "Sliding", "EX"},
        {"narrow bifold", door::kKindBifold, 30, 4, 0, "2 dr.", "Bifold", ""},
        {"wide bifold", door::kKindBifold, 48, 4, 0, "4 dr.", "Bifold", ""},
        {"wide pocket, interior", door::kKindPocket, 60, 4, 0, "double", "Pocket", ""},
        {"garage, exterior", door::kKindGarage, 96, 0, 0, "", "Garage", ""},
        {"doorway", door::kKindDoorway, 36, 0, 0, "", "Doorway", "EX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorInWall scene(c.type, c.width, c.side, c.flags);
        EXPECT_EQ(scene.leaf->getQualifierText(), c.qualifier);
        EXPECT_EQ(scene.leaf->getTypeNameText(), c.typeName);
        EXPECT_EQ(scene.leaf->getInOutText(), c.inOut);
        const std::string qualified = std::string(c.qualifier).empty() ? std::string(c.typeName)
                                                                        : std::string(c.qualifier) + " " + c.typeName;
        EXPECT_EQ(scene.leaf->getLabelLineText(84), qualified);
    }
    // A single door hinged on the side it swings to is left-handed, on the
    // other right-handed; a double door has no hand.
    DoorInWall single(door::kKindHinged, 36, 4);
    single.leaf->setHingeSide(1);
    single.leaf->setSwingSide(1);
    EXPECT_EQ(single.leaf->getHandText(), "L");
    single.leaf->setSwingSide(0);
    EXPECT_EQ(single.leaf->getHandText(), "R");
    DoorInWall pair(door::kKindDoubleHinged, 60, 4);
    EXPECT_EQ(pair.leaf->getHandText(), "");
}

TEST(DoorTexts, TheScheduleSizeShowsOnePanelAndTheSizeLabelFollowsTheLabelStyle)
{
    // A sliding door is one full-width panel however many it has; a wide
    // bifold four of a quarter of its width; the leaf's thickness last.
    DoorInWall slider(door::kKindSliding, 72, 4, door::kFlagSingle);
    slider.leaf->setThickness(28);
    EXPECT_EQ(slider.leaf->getScheduleSizeText(), "72x80x1 3/4\" ");
    DoorInWall bifold(door::kKindBifold, 48, 4);
    bifold.leaf->setThickness(16);
    EXPECT_EQ(bifold.leaf->getScheduleSizeText(), "(4) 12x80x1\" ");
    // The size label by the door labels' style: 30 width x height, 31 the
    // other way round, 32 the width alone; with the owner's texts flag the
    // hand and the side of the house follow.
    DoorInWall scene(door::kKindHinged, 36, 0);
    scene.leaf->setHingeSide(0);
    scene.leaf->setSwingSide(0);
    objectLabel& labels = scene.doorLabels();
    labels.setFlags(0);
    labels.setStyle(30);
    EXPECT_EQ(scene.leaf->getLabelLineText(3), "3068");
    labels.setStyle(31);
    EXPECT_EQ(scene.leaf->getLabelLineText(3), "6830");
    labels.setStyle(32);
    EXPECT_EQ(scene.leaf->getLabelLineText(3), "30");
    labels.setFlags(objectLabel::kOwnTexts);
    EXPECT_EQ(scene.leaf->getLabelLineText(3), "30 L EX");
    EXPECT_EQ(scene.leaf->getLabelLineText(5), scene.leaf->getScheduleSizeText() + " L EX");
    // The automatic label is the size label with its additions.
    EXPECT_EQ(scene.leaf->getLabel(), "30 L EX");
    // The thickness, and none for a doorway.
    scene.leaf->setThickness(28);
    EXPECT_EQ(scene.leaf->getLabelLineText(7), "1 3/4\"");
    scene.leaf->setDoorKind(door::kKindDoorway);
    EXPECT_EQ(scene.leaf->getLabelLineText(7), "");
    EXPECT_EQ(scene.leaf->getLabelLineText(8), "");
    // A door copied from its default says so.
    EXPECT_EQ(scene.leaf->getLabelLineText(85), "");
    scene.leaf->setFlags2(scene.leaf->getFlags2() | 0x40);
    EXPECT_EQ(scene.leaf->getLabelLineText(85), "Yes");
}

TEST(DoorTexts, HardwareRowsNameTheirSideAndStyleAndTheExteriorHandleIsTheInteriorOnesUnlessItHasItsOwn)
{
    DoorInWall scene(door::kKindHinged, 36, 0);
    door& leaf = *scene.leaf;
    leaf.setHandleStyle(0, 2);
    leaf.setHandleStyle(1, 1);
    leaf.setHandleStyle(2, 1);
    leaf.setHandleStyle(3, 0);
    leaf.setHandleStyle(4, 1);
    EXPECT_EQ(leaf.getLabelLineText(21), "Interior Handle: Lever");
    EXPECT_EQ(leaf.getLabelLineText(22), "Exterior Handle: Lever");
    leaf.setDoorFlags(leaf.getDoorFlags() | door::kFlagOwnExteriorHandle);
    EXPECT_EQ(leaf.getLabelLineText(22), "Exterior Handle: Knob");
    EXPECT_EQ(leaf.getLabelLineText(23), "Interior Lock: Deadbolt");
    EXPECT_EQ(leaf.getLabelLineText(24), "") << "an exterior lock of style none";
    // The hinges count three on an exterior wall, two on an interior one.
    EXPECT_EQ(leaf.getLabelLineText(20), "Hinges: Butt Hinges (3)");
    leaf.setSide(4);
    EXPECT_EQ(leaf.getLabelLineText(20), "Hinges: Butt Hinges (2)");
    // A library handle takes its symbol's name; without a symbol none.
    leaf.setHandleStyle(0, 5);
    EXPECT_EQ(leaf.getLabelLineText(21), "Interior Handle: ");
    auto* symbol = new baseSymbol(scene.plan.document.get());
    symbol->setSymbolName("Brass Lever");
    leaf.setHandleSymbol(0, symbol);
    EXPECT_EQ(leaf.getLabelLineText(21), "Interior Handle: Brass Lever");
}

TEST(DoorTexts, TheMaterialsListDescriptionNamesTheSideQualifiedTypeAndStyle)
{
    DoorInWall pair(door::kKindDoubleHinged, 60, 0);
    pair.leaf->setDoorStyle(11);
    EXPECT_EQ(pair.leaf->getMaterialRowText(), "ext. double Hinged-Flat Panel");
    // A round top, then an arched one, before the style; a slab (style 1)
    // names none.
    pair.leaf->setArchType(1);
    EXPECT_EQ(pair.leaf->getMaterialRowText(), "ext. double Hinged-rt-Flat Panel");
    pair.leaf->setArchType(2);
    pair.leaf->setArchHeight(8);
    pair.leaf->setDoorStyle(1);
    EXPECT_EQ(pair.leaf->getMaterialRowText(), "ext. double Hinged-at");
    // A garage door is not "ext."; a leaf symbol gives its name instead.
    DoorInWall garage(door::kKindGarage, 96, 0);
    auto* symbol = new baseSymbol(garage.plan.document.get());
    symbol->setSymbolName("Carriage");
    garage.leaf->setDoorSymbol(symbol);
    EXPECT_EQ(garage.leaf->getMaterialRowText(), "Garage Carriage");
}
