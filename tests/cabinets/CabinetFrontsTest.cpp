// A cabinet's faces and fronts: what sides show, the items of the front,
// the automatic layouts, the front summary, the styles of doors, drawers
// and hardware, the settings left to the default cabinet and label codes.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <vector>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "shell/StringTable.h"
#include "cabinets/CabinetFloor.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

using testing_support::ReportWatch;

namespace {

// The kinds and sizes of the front's items, top to bottom.
std::vector<std::pair<int16_t, int32_t>> frontItems(const cabinet& box)
{
    std::vector<std::pair<int16_t, int32_t>> items;
    const cabFaceSpec* front = box.getCabFace(3);
    // A cabinet with no face on side 3 gives an empty list: the null test stops the loop before
    // the first item is read. An empty result therefore means either no front or a front without
    // items.
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        items.emplace_back(front->getSectionKind(i), front->getSectionSize(i));
    }
    return items;
}

// A cabinet outside every plan with no countertop and no toe kick, so that
// the face height is top less bottom.
std::unique_ptr<cabinet> plainFront(uint8_t kind, int32_t widthInches, int32_t faceHeight)
{
    auto box = std::make_unique<cabinet>(kind, nullptr);
    // The width comes in inches and is stored in sixteenths, so 24 becomes 384, while faceHeight
    // is already in sixteenths and is passed on unscaled.
    box->setWidth(widthInches * 16);
    box->setBottomHeight(0);
    box->setTopHeight(faceHeight);
    box->setCounterTopThickness(0);
    box->setToeKickHeight(0);
    // Separations of one inch show up as 16 in the expected lists and make the sums easy to follow
    // by hand.
    box->setPanelSeparation(16);
    return box;
}

constexpr int16_t SEP = cabFaceSpec::cfSEPARATION;

} // namespace

// A side without a face reads 0 items, kind 2 and size 0 after an
// internal error; a default value does not make a face.
TEST(CabinetFronts, ASideWithoutAFaceReadsAsBlankAfterAReport)
{
    // Inch units are chosen first because the built-in values depend on the unit system: an unset
    // toe kick is 64 sixteenths here but 100 in metric.
    UnitSystemGuard units(false);
    ReportWatch watch(true);
    cabinet box(0, nullptr);
    // The face is removed explicitly, so the test does not depend on which sides a new cabinet
    // fills.
    box.setCabFace(1, nullptr);
    EXPECT_EQ(box.getFaceItemCount(1), 0);
    EXPECT_EQ(box.getFaceItemKind(0, 1), cabFaceSpec::cfBLANK);
    EXPECT_EQ(box.getFaceItemSize(0, 1), 0);
    EXPECT_EQ(watch.count("314000777"), 1);
    EXPECT_EQ(watch.count("314000775"), 1);
    // The setter takes the value first, then the item and the side: kind 5 for item 0 of side 1.
    // On a side without a face it only reports; it makes no face to hold the kind.
    box.setFaceItemKind(5, 0, 1);
    EXPECT_EQ(watch.count("314000778"), 1);
    // These three calls store nothing that differs from an unset side: the default marker twice
    // and face type 0. The side must still be empty afterwards.
    box.setSeparation(cabinet::kDefault16, 0, 1);
    box.setDoorOverlay(cabinet::kDefault16, 0, 1);
    box.setFaceType(1, 0);
    EXPECT_EQ(box.getCabFace(1), nullptr);
    box.setFaceType(1, 9);
    EXPECT_EQ(box.getCabFace(1), nullptr) << "codes above 7 are ignored";
    // A real value, unlike the marker above, makes the face it has to be stored in, and is then
    // read back from it.
    box.setSeparation(4, 0, 1);
    ASSERT_NE(box.getCabFace(1), nullptr);
    EXPECT_EQ(box.getSeparation(0, 1, nullptr), 4);
}

// An automatic side is finished while exposed and unfinished
// against a wall or a neighbour.
TEST(CabinetFronts, AnAutomaticSideIsFinishedOnlyWhileExposed)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    Wall wall;
    cabinet neighbour(0, nullptr);
    // Type 3 is an automatic side. Its finish is worked out on each read from what stands there: 1
    // when covered and 2 when exposed, so linking or unlinking the wall is enough to change it.
    box.setFaceType(0, 3);
    box.setNearWall(0, &wall);
    EXPECT_EQ(box.getSideFinish(0), 1);
    box.setNearWall(0, nullptr);
    EXPECT_EQ(box.getSideFinish(0), 2);
    // Type 5 is automatic too, but an exposed side gives 4 instead of 2. Covered by a neighbour it
    // falls back to 1, just as type 3 does against a wall.
    box.setFaceType(0, 5);
    EXPECT_EQ(box.getSideFinish(0), 4);
    box.setSideNeighbour(0, &neighbour);
    EXPECT_EQ(box.getSideFinish(0), 1);
    box.setSideNeighbour(0, nullptr);
    box.setFaceType(0, 4);
    box.setNearWall(0, &wall);
    EXPECT_EQ(box.getSideFinish(0), 4) << "a set finish stays";
    // The links are cleared before the scope ends because wall and neighbour are declared after
    // box and so are destroyed before it. Otherwise box would still point at them during its own
    // destruction.
    box.setNearWall(0, nullptr);
    // Unset sides: the front has its face, the others finish automatically.
    cabinet bare(0, nullptr);
    for (int side = 0; side < 4; ++side) {
        bare.setCabFace(side, nullptr);
    }
    // With no face stored, the front resolves to type 7 and the back to 3, the automatic type; the
    // back is exposed, so its finish is 2 as above.
    EXPECT_EQ(bare.getResolvedFaceType(3), 7);
    EXPECT_EQ(bare.getResolvedFaceType(2), 3);
    EXPECT_EQ(bare.getSideFinish(2), 2);
}

// An unset value is looked up in the default cabinet of the same kind, and the caller can learn
// through an out parameter whether the answer came from there.
TEST(CabinetFronts, UnsetFaceTypesAndOverlaysFollowTheDefaultCabinet)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    // This is a reference to the document's own default cabinet, so settings made through it are
    // what box finds when it resolves its unset values.
    cabinet& defaults = doc.defaultOf(0);
    defaults.setFaceType(1, 4);
    defaults.setDoorOverlay(6, 0, 3);
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    // Without a face on side 1 the type is unset, which sends the lookup to the default's type 4.
    box.setCabFace(1, nullptr);
    EXPECT_EQ(box.getResolvedFaceType(1), 4);
    bool fromDefault = false;
    // The default has the overlay on side 3 only, yet the question is about side 2.
    EXPECT_EQ(box.getDoorOverlay(0, 2, &fromDefault), 6) << "the default's front answers for every side";
    EXPECT_TRUE(fromDefault);
    // An own overlay wins over the default's 6. The flag is still true from the call before, so
    // reading false shows that the getter writes it in both cases.
    box.setDoorOverlay(3, 0, 2);
    EXPECT_EQ(box.getDoorOverlay(0, 2, &fromDefault), 3);
    EXPECT_FALSE(fromDefault);
    // The flag is added to the ones already set. The overlay of 3 stays stored, but inset doors
    // answer -1 in both directions.
    box.setCabinetFlags(box.getCabinetFlags() | cabinet::kDoorsInset);
    EXPECT_EQ(box.getSidewaysOverlay(2), -1);
    EXPECT_EQ(box.getVerticalOverlay(2), -1);
}

// A full height face of 80 inches after its separations gets two
// doors of 40; one whose upper half is 2 inches or less gets one door.
TEST(CabinetFronts, AFullHeightFrontIsSplitIntoTwoDoors)
{
    UnitSystemGuard units(false);
    // Face height less two framing separations less the middle one.
    auto box = plainFront(1, 24, (80 + 3) * 16);
    // The face is 83 * 16 = 1328; three separations of 16 leave 1280, which gives two doors of
    // 640, or 40 inches each.
    box->buildStandardFront();
    using Items = std::vector<std::pair<int16_t, int32_t>>;
    EXPECT_EQ(frontItems(*box), (Items{{SEP, 16}, {9, 640}, {SEP, 16}, {9, 640}, {SEP, 16}}));
    // Here 112 less three separations leaves 64. Half of that is 32, exactly the 2-inch limit, so
    // a single door takes the whole 64.
    auto low = plainFront(1, 24, (4 + 3) * 16);
    low->buildStandardFront();
    EXPECT_EQ(frontItems(*low), (Items{{SEP, 16}, {9, 64}, {SEP, 16}}));
    // Full height doors get an explicit overlay of 0 on their items, not the marker that would
    // send the reader to the default cabinet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box->getCabFace(3)->getDoorOverlay(i), 0) << i;
    }
}

// A base front gets a top drawer over its doors, wide doors only
// above 2.001 feet.
TEST(CabinetFronts, ABaseFrontGetsADrawerAndDoorsByItsWidth)
{
    UnitSystemGuard units(false);
    using Items = std::vector<std::pair<int16_t, int32_t>>;
    // The face of 480 loses three separations (48) and a drawer of 96, leaving 336 for the door.
    // At 24 inches, exactly 2 feet, the width is still below the limit for a wide door.
    auto narrow = plainFront(0, 24, 30 * 16);
    narrow->buildStandardFront();
    EXPECT_EQ(frontItems(*narrow), (Items{{SEP, 16}, {5, 96}, {SEP, 16}, {9, 336}, {SEP, 16}}));
    auto wide = plainFront(0, 30, 30 * 16);
    wide->buildStandardFront();
    EXPECT_EQ(frontItems(*wide)[3].first, cabFaceSpec::cfAUTORIGHTWIDE);
    auto justOver = plainFront(0, 24, 30 * 16);
    // One step of a sixteenth more makes 385 / 16 / 12 = 2.005 feet, which is over 2.001 and turns
    // item 3, the door, into the wide kind.
    justOver->setWidth(24 * 16 + 1); // 24.0625 inches
    justOver->buildStandardFront();
    EXPECT_EQ(frontItems(*justOver)[3].first, cabFaceSpec::cfAUTORIGHTWIDE);
    // A wall cabinet has no drawer: one item fills the face between its two separations, 480 - 32
    // = 448.
    auto wall = plainFront(2, 36, 30 * 16);
    wall->buildStandardFront();
    EXPECT_EQ(frontItems(*wall), (Items{{SEP, 16}, {11, 448}, {SEP, 16}}));
    auto filler = plainFront(0, 3, 30 * 16);
    // A filler gets one blank over the whole face of 480, with no separations around it.
    filler->setCabinetFlags(filler->getCabinetFlags() | cabinet::kFiller);
    filler->buildStandardFront();
    EXPECT_EQ(frontItems(*filler), (Items{{cabFaceSpec::cfBLANK, 480}}));
    // Three separations and the drawer alone would take 48 + 96 = 144, more than this face of 80,
    // and the front ends up with no items.
    auto tiny = plainFront(0, 24, 5 * 16);
    tiny->buildStandardFront();
    EXPECT_TRUE(frontItems(*tiny).empty());
}

// An older record's top of the widened marker (the largest height) over a
// bottom below the floor gives the tallest face there is, not one that wraps
// round below nothing; the front is then built over it.
TEST(CabinetFronts, TheFaceHeightUnderAWidenedTopOverABottomBelowTheFloorIsTheTallest)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    box.setBottomHeight(-256);
    // The plain sum INT_MAX + 256 - 24 - 64 lies 168 above what 32 bits can hold, so the height
    // has to be held at INT_MAX.
    box.setTopHeight(INT_MAX);
    box.setCounterTopThickness(24);
    box.setToeKickHeight(64);
    EXPECT_EQ(box.getFaceHeight(), INT_MAX);
    // With the bottom above the floor the result fits the range, and every deduction must count in
    // full again.
    box.setBottomHeight(256);
    EXPECT_EQ(box.getFaceHeight(), INT_MAX - 256 - 24 - 64);
    box.setBottomHeight(-256);
    // Building over the limited height has to work as well: a top that wrapped round would come
    // out negative.
    box.buildStandardFront();
    EXPECT_GT(box.getFaceItemTop(0, 3), 0);
}

// Item tops are measured from the floor, so the toe kick and countertop left out of the face
// height still count in them.
TEST(CabinetFronts, TheFaceHeightLeavesOutCountertopAndToeKick)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    box.setPanelSeparation(16);
    box.setBottomHeight(0);
    box.setTopHeight(576);
    box.setCounterTopThickness(24);
    box.setToeKickHeight(64);
    // 576 less 24 for the countertop and 64 for the toe kick leaves 488.
    EXPECT_EQ(box.getFaceHeight(), 488);
    box.buildStandardFront();
    // The first item starts under the countertop, at 576 - 24 = 552. Item 2 lies below one
    // separation of 16 and the drawer of 96, at 440.
    EXPECT_EQ(box.getFaceItemTop(0, 3), 552);
    EXPECT_EQ(box.getFaceItemTop(2, 3), 552 - 16 - 96);
    // An index past the last item gives the bottom of the face, which is the top of the toe kick
    // at 64. A negative index is treated as an error instead: it is reported and reads 0.
    EXPECT_EQ(box.getFaceItemTop(99, 3), 64);
    ReportWatch watch(true);
    EXPECT_EQ(box.getFaceItemTop(-1, 3), 0);
    EXPECT_EQ(watch.count("314007826"), 1);
}

// The symbol's height sets the size of its item, and what remains of the face is shared among
// doors and separations.
TEST(CabinetFronts, AnApplianceFrontPlacesTheSymbolWithDoorsAroundIt)
{
    UnitSystemGuard units(false);
    using Items = std::vector<std::pair<int16_t, int32_t>>;
    {
        // A 30-inch face around a 10-inch appliance: too little to split,
        // so the rest goes below it.
        auto box = plainFront(0, 24, 30 * 16);
        auto* oven = new baseSymbol(nullptr);
        // Dimension 2 is the symbol's height, given in inches, so 10.0 becomes an item of 160
        // sixteenths.
        oven->setDimension(2, 10.0);
        box->buildApplianceFront(oven);
        // 480 less the appliance's 160 and three separations leaves 272 for one door below it.
        EXPECT_EQ(frontItems(*box), (Items{{SEP, 16}, {15, 160}, {SEP, 16}, {9, 272}, {SEP, 16}}));
        // The front holds the very symbol that was passed in, not a copy, and the test does not
        // delete it after handing it over.
        EXPECT_EQ(box->getCabFace(3)->getSectionSymbol(1), oven);
    }
    {
        // A 60-inch face: the rest is split above and below.
        auto box = plainFront(1, 24, 60 * 16);
        auto* oven = new baseSymbol(nullptr);
        oven->setDimension(2, 10.0);
        box->buildApplianceFront(oven);
        // 960 less 160 and four separations leaves 736, or 368 for each of the two doors.
        EXPECT_EQ(frontItems(*box),
                  (Items{{SEP, 16}, {9, 368}, {SEP, 16}, {15, 160}, {SEP, 16}, {9, 368}, {SEP, 16}}));
    }
    {
        // A full unit fills the bottom with a door above it.
        auto box = plainFront(1, 24, 60 * 16);
        auto* fridge = new baseSymbol(nullptr);
        fridge->setDimension(2, 40.0);
        // Subtype 13 selects the full unit layout. The unit of 640 stands at the very bottom with
        // no separation under it, so the door above gets 960 - 640 - 32 = 288.
        fridge->setSubtype(13);
        box->buildApplianceFront(fridge);
        EXPECT_EQ(frontItems(*box), (Items{{SEP, 16}, {9, 288}, {SEP, 16}, {15, 640}}));
    }
}

// Door leaves, handles and hinges of the front.
TEST(CabinetFronts, TheFrontSummaryCountsLeavesHandlesAndHinges)
{
    UnitSystemGuard units(false);
    struct Case {
        std::vector<std::pair<int16_t, int32_t>> items;
        int32_t doors;
        int32_t hinges;
        int32_t hingeSide;
        int32_t drawers;
        int32_t handles;
    };
    // Hinges go by leaf height: two at 30 inches and three at 40, so the 40 and 30 inch pair gives
    // 5. The hinge side is 0 or 1 when the doors agree, and 4 when they are mixed, double or
    // absent.
    const Case cases[] = {
        {{{18, 30 * 16}}, 2, 4, 4, 0, 0},
        {{{18, 40 * 16}}, 2, 6, 4, 0, 0},
        {{{8, 30 * 16}, {9, 30 * 16}}, 2, 4, 4, 0, 0},
        {{{8, 30 * 16}, {16, 20 * 16}}, 2, 4, 0, 0, 0},
        {{{17, 40 * 16}, {9, 30 * 16}}, 2, 5, 1, 0, 0},
        {{{5, 96}, {6, 96}, {4, 96}}, 0, 0, 4, 3, 4},
    };
    for (const Case& c : cases) {
        cabinet box(0, nullptr);
        // With the drawer handle at its edge each drawer has one handle; the double drawer, kind
        // 6, therefore adds two to the last case, 1 + 2 + 1 = 4.
        box.setPullPosition(4, 0);
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        // The cabinet may start out with a standard front, whose items would be counted too if
        // they were not cleared.
        front.clearSections();
        for (const auto& [kind, size] : c.items) {
            front.appendSection(kind, size);
        }
        const cabinet::FrontSummary s = box.getFrontSummary();
        EXPECT_EQ(s.doorCount, c.doors) << c.items.size();
        EXPECT_EQ(s.doorHandleCount, c.doors);
        EXPECT_EQ(s.hingeCount, c.hinges) << c.items.size() << " " << c.items[0].first;
        EXPECT_EQ(s.hingeSide, c.hingeSide) << c.items[0].first;
        EXPECT_EQ(s.drawerCount, c.drawers);
        EXPECT_EQ(s.drawerHandleCount, c.handles);
    }
    // Two handles per drawer while the drawer handle sits in from its edge.
    cabinet box(0, nullptr);
    // An inset of 32, two inches, doubles the handles. Kind 6 is two drawers side by side, so it
    // has 2 * 2 = 4 handles and, with two runners per drawer, 4 runners.
    box.setPullPosition(4, 32);
    cabFaceSpec& front = box.getOrMakeCabFace(3);
    front.clearSections();
    front.appendSection(6, 96);
    EXPECT_EQ(box.getFrontSummary().drawerHandleCount, 4);
    EXPECT_EQ(box.getFrontSummary().drawerRunnerCount, 4);
    EXPECT_EQ(box.getFrontSummary().doubleDrawerCount, 1);
}

// Hinges of one 40-inch and one 30-inch door are counted 5.
TEST(CabinetStyles, TheMaterialsListCountsEachSymbolByTheFront)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    cabFaceSpec& front = box.getOrMakeCabFace(3);
    front.clearSections();
    front.appendSection(17, 40 * 16);
    front.appendSection(9, 30 * 16);
    front.appendSection(5, 96);
    box.setPullPosition(4, 0);
    // The three symbols are made alike, so the different counts can only come from which slot of
    // the cabinet holds each one.
    auto* hinge = new baseSymbol(nullptr);
    auto* door = new baseSymbol(nullptr);
    auto* drawerHandle = new baseSymbol(nullptr);
    box.setPullSymbol(2, hinge);
    box.setPullSymbol(1, drawerHandle);
    box.setDoorSymbol(door);
    EXPECT_EQ(box.getSymbolQuantity(hinge), 5);
    EXPECT_EQ(box.getSymbolQuantity(door), 2);
    EXPECT_EQ(box.getSymbolQuantity(drawerHandle), 1);
    ReportWatch watch(true);
    // A symbol the cabinet does not use is reported and counted once. It is never handed to the
    // cabinet, so it can live on the stack.
    baseSymbol stranger(nullptr);
    EXPECT_EQ(box.getSymbolQuantity(&stranger), 1);
    EXPECT_EQ(watch.count("314002785"), 1);
}

// The choice lists and the stored styles.
TEST(CabinetStyles, ChoicesMapToStylesAndBack)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    // Choice 0 in a list stands for the default, and the styles follow one place later: choice 3
    // is stored as style 2 and turned back into 3.
    box.setStyleFromChoice(1, 0);
    EXPECT_EQ(box.getDoorStyle(), INT_MAX) << "door index 0 follows the default cabinet";
    EXPECT_EQ(box.choiceFromStyle(1), 0);
    box.setStyleFromChoice(1, 3);
    EXPECT_EQ(box.getDoorStyle(), 2);
    EXPECT_EQ(box.choiceFromStyle(1), 3);
    box.setStyleFromChoice(2, -1);
    EXPECT_EQ(box.getDrawerStyle(), 255);
    // Style kinds 4 to 9 are kept in pull slots 0 to 5. Kind 4 has choices up to 5, so its highest
    // style is 4; a 5 is out of range and stored as 0.
    box.setSymbolStyle(4, 5);
    EXPECT_EQ(box.getPullKind(0), 0) << "kind 5 is no door handle style";
    box.setSymbolStyle(4, 4);
    EXPECT_EQ(box.getPullKind(0), 4);
    EXPECT_EQ(box.choiceFromStyle(4), 5);
    // Kind 7 ends at choice 2, so its highest style is 1 and a 2 is replaced by 0.
    box.setSymbolStyle(7, 2);
    EXPECT_EQ(box.getPullKind(3), 0);
    box.setSymbolStyle(6, cabinet::kDefault16);
    EXPECT_EQ(box.choiceFromStyle(6), 0);
    box.setStyleFromChoice(9, -1);
    EXPECT_EQ(box.getPullKind(5), -1);
    EXPECT_EQ(cabinet::styleFromChoice(4, 0), cabinet::kDefault16);
    // A choice past the end of the list gives style 0, while -1 for no choice passes through
    // unchanged.
    EXPECT_EQ(cabinet::styleFromChoice(4, 6), 0);
    EXPECT_EQ(cabinet::styleFromChoice(7, -1), -1);
    const int32_t lastChoices[] = {1, 3, 3, 3, 5, 5, 3, 2, 2, 2};
    for (int kind = 0; kind < 10; ++kind) {
        EXPECT_EQ(cabinet::getLastStyleChoice(kind), lastChoices[kind]) << kind;
    }
    ReportWatch watch(true);
    // Index 10 is the first one after the ten kinds. Each of the two lookups reports under its own
    // code and returns a harmless fallback.
    EXPECT_EQ(cabinet::getSymbolFilterMask(10), 1);
    EXPECT_EQ(cabinet::getSymbolKindCode(10), 0);
    EXPECT_EQ(watch.count("314006299"), 1);
    EXPECT_EQ(watch.count("314006399"), 1);
}

// An old code for the default is one above the highest style of its slot: 5 where the styles end
// at 4, 3 where they end at 2, and 2 where they end at 1. Lower codes are real styles and must
// survive the conversion.
TEST(CabinetStyles, LegacyDefaultCodesBecomeMarkers)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    box.setDoorStyle(3);
    box.setDrawerStyle(1);
    box.setPullKind(0, 5);
    box.setPullKind(1, 5);
    box.setPullKind(2, 3);
    box.setPullKind(3, 2);
    box.setPullKind(4, 1);
    // Slot 5 is the exception: 2 is also one above its highest choice style, yet it is not
    // converted.
    box.setPullKind(5, 2);
    box.convertLegacyStyleCodes();
    EXPECT_EQ(box.getDoorStyle(), INT_MAX);
    EXPECT_EQ(box.getDrawerStyle(), 1);
    EXPECT_EQ(box.getPullKind(0), cabinet::kDefault16);
    EXPECT_EQ(box.getPullKind(1), cabinet::kDefault16);
    EXPECT_EQ(box.getPullKind(2), cabinet::kDefault16);
    EXPECT_EQ(box.getPullKind(3), cabinet::kDefault16);
    EXPECT_EQ(box.getPullKind(4), 1);
    EXPECT_EQ(box.getPullKind(5), 2) << "leg supports keep their kind";
}

// The true argument asks for the resolved style and false for the stored one. Door styles use
// INT_MAX as their marker, pull kinds the 16-bit kDefault16.
TEST(CabinetStyles, StylesLeftToTheDefaultResolveThroughIt)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    cabinet& defaults = doc.defaultOf(0);
    defaults.setDoorStyle(2);
    defaults.setPullKind(2, 1);
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    box.setDoorStyle(INT_MAX);
    box.setPullKind(2, cabinet::kDefault16);
    EXPECT_EQ(box.getResolvedDoorStyle(true), 2);
    EXPECT_EQ(box.getResolvedDoorStyle(false), INT_MAX);
    EXPECT_FALSE(box.usesBuiltInStyle(1)) << "the default uses a library door";
    EXPECT_EQ(box.getResolvedPullKind(2, true), 1);
    EXPECT_TRUE(box.usesBuiltInStyle(6));
    // When the default cabinet holds the marker itself, the lookup does not go round again but
    // ends at the built-in kind 0.
    defaults.setPullKind(2, cabinet::kDefault16);
    EXPECT_EQ(box.getResolvedPullKind(2, true), 0);
    // Without plan information there is no default cabinet to ask, so the marker comes back even
    // when a resolved style is wanted.
    cabinet loose(0, nullptr);
    loose.setDoorStyle(INT_MAX);
    EXPECT_EQ(loose.getResolvedDoorStyle(true), INT_MAX);
}

// Inset doors project by nothing; drawers by their thickness plus
// one step.
TEST(CabinetStyles, InsetDoorsDoNotProject)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    box.setDoorThickness(cabinet::kDefault16);
    box.setDrawerThickness(cabinet::kDefault16);
    EXPECT_EQ(box.getDoorThickness(true), 12);
    // The false argument asks for doors: a built-in thickness of 12 plus one step is 13
    // sixteenths, or 0.8125. The inset flag set below brings only this value to 0; drawers, asked
    // for with true, keep theirs.
    EXPECT_DOUBLE_EQ(box.getFrontProjection(false), 0.8125);
    box.setCabinetFlags(box.getCabinetFlags() | cabinet::kDoorsInset);
    EXPECT_DOUBLE_EQ(box.getFrontProjection(false), 0.0);
    EXPECT_DOUBLE_EQ(box.getFrontProjection(true), 0.8125);
    // The second guard switches to metric inside the scope of the first, and the unset drawer
    // thickness now resolves to 18.
    UnitSystemGuard metric(true);
    cabinet metricBox(0, nullptr);
    metricBox.setDrawerThickness(cabinet::kDefault16);
    EXPECT_EQ(metricBox.getDrawerThickness(true), 18);
}

// The settings a cabinet leaves to the default cabinet.
TEST(CabinetSettings, SettingsLeftToTheDefaultResolveOneLevel)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    cabinet& defaults = doc.defaultOf(0);
    defaults.setToeKickHeight(64);
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    box.setToeKickHeight(cabinet::kDefault16);
    // A bottom of 2, an eighth of an inch, already counts as raised, so the toe kick is 0 before
    // the default's 64 is considered.
    box.setBottomHeight(2);
    EXPECT_EQ(box.getToeKickHeight(true), 0) << "a raised cabinet has no toe kick";
    box.setBottomHeight(0);
    EXPECT_EQ(box.getToeKickHeight(true), 64);
    defaults.setToeKickHeight(cabinet::kDefault16);
    EXPECT_EQ(box.getToeKickHeight(true), 64) << "built in: 4 inches";
    // With false the marker is returned as stored, so a caller can tell a setting left to the
    // default from one that happens to equal it.
    EXPECT_EQ(box.getToeKickHeight(false), cabinet::kDefault16);
    cabinet wall(2, doc.info);
    wall.setToeKickHeight(cabinet::kDefault16);
    EXPECT_EQ(wall.getToeKickHeight(true), 0);
}

// Metric built-in values are whole numbers of their own, not converted inch values: the toe kick
// is 100 where inches would give 64.
TEST(CabinetSettings, MetricBuiltInValues)
{
    UnitSystemGuard units(true);
    cabinet box(0, nullptr);
    box.setBacksplashThickness(INT_MAX);
    box.setToeKickHeight(cabinet::kDefault16);
    // The bottom has to be on the floor here, since a raised cabinet would read 0 for its toe
    // kick.
    box.setBottomHeight(0);
    EXPECT_EQ(box.getBacksplashThickness(true), 18);
    EXPECT_EQ(box.getToeKickHeight(true), 100);
    box.setToeKickDepth(cabinet::kDefault16);
    EXPECT_EQ(box.getToeKickDepth(true), 75);
}

// A cut taken from the default has to stay under 0.4 of both the width and the depth; at exactly
// 0.4 it is dropped and reads 0.
TEST(CabinetSettings, AFlatCornerOfTheDefaultMustLeaveMostOfTheFront)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    cabinet& defaults = doc.defaultOf(0);
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    box.setWidth(30 * 16);
    box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 36.0)));
    box.setFlatCornerWidth(cabinet::kDefault16);
    defaults.setFlatCornerWidth(static_cast<int16_t>(12 * 16)); // 0.4 x the width
    EXPECT_EQ(box.getFlatCornerWidth(false), 0);
    // 144 of 480 is 0.3, which is under the limit. The true argument returns the stored marker
    // here, the opposite of its sense in the toe kick getter.
    defaults.setFlatCornerWidth(static_cast<int16_t>(9 * 16));
    EXPECT_EQ(box.getFlatCornerWidth(false), 144);
    EXPECT_EQ(box.getFlatCornerWidth(true), cabinet::kDefault16);
    // The depth limits it too: 0.4 x 20.
    box.setWidth(40 * 16);
    box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 20.0)));
    // The depth of 20 inches is 320 steps, so 128 is exactly 0.4 of it and is refused, although it
    // is only 0.2 of the width. The 112 set next is 0.35 and passes.
    defaults.setFlatCornerWidth(static_cast<int16_t>(8 * 16));
    EXPECT_EQ(box.getFlatCornerWidth(false), 0);
    defaults.setFlatCornerWidth(static_cast<int16_t>(7 * 16));
    EXPECT_EQ(box.getFlatCornerWidth(false), 112);
    // A cabinet's own cut is kept as it is.
    box.setFlatCornerWidth(40);
    EXPECT_EQ(box.getFlatCornerWidth(false), 40);
}

// Class 4 is valid and passes validation without a report, while each of the four bad values reads
// back as 0 and adds one report.
TEST(CabinetSettings, ABadShapeClassBecomesPlain)
{
    UnitSystemGuard units(false);
    ReportWatch watch(true);
    cabinet box(0, nullptr);
    box.setShapeClass(4);
    box.validateShapeClass();
    EXPECT_EQ(box.getShapeClass(), 4);
    EXPECT_EQ(watch.count("314009874"), 0);
    for (const uint8_t bad : {6, 7, 8, 11}) {
        box.setShapeClass(bad);
        EXPECT_EQ(box.getShapeClass(), 0) << int(bad);
    }
    EXPECT_EQ(watch.count("314009874"), 4);
}

// Both tables are indexed by kind, 0 to 5; kinds 3 and 5 share a layer, so a layer number does not
// identify the kind.
TEST(CabinetSettings, NamesAndLayersFollowTheKind)
{
    UnitSystemGuard units(false);
    const int32_t names[] = {6250, 6251, 6252, 6253, 6254, 6255};
    const int32_t layers[] = {-6, -35, -34, -41, -36, -41};
    for (uint8_t kind = 0; kind < 6; ++kind) {
        cabinet box(kind, nullptr);
        EXPECT_EQ(box.getTypeNameStringId(), names[kind]) << int(kind);
        EXPECT_EQ(box.getDefaultLayerNumber(), layers[kind]) << int(kind);
        EXPECT_EQ(box.getTypeNameStringId2(), 6015) << int(kind);
    }
    EXPECT_EQ(loadResourceString(6015), "Cabinet");
    cabinet filler(1, nullptr);
    // The filler flag takes precedence over the kind: a kind 1 cabinet would otherwise be named by
    // 6251.
    filler.setCabinetFlags(filler.getCabinetFlags() | cabinet::kFiller);
    EXPECT_EQ(filler.getTypeNameStringId(), 6257);
    cabinet odd(0, nullptr);
    // A kind outside the table falls back to the general name instead of reading past the end.
    odd.setKind(8);
    EXPECT_EQ(odd.getTypeNameStringId(), 6000);
}

// Automatic label codes.
TEST(CabinetSettings, LabelCodesNameKindSizeAndHinges)
{
    UnitSystemGuard units(false);
    {
        cabinet box(0, nullptr);
        box.setWidth(24 * 16);
        box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 24.0)));
        box.setTopHeight(36 * 16);
        box.setBottomHeight(0);
        box.setCounterTopThickness(24);
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        front.clearSections();
        front.appendSection(5, 96);
        front.appendSection(5, 96);
        // The code is built from the drawer count, the kind's letter and the width. A depth of 24
        // and a height of 36 are left out for this base cabinet.
        EXPECT_EQ(box.getLabelCode(), "2DB24");
        front.clearSections();
        front.appendSection(9, 400);
        EXPECT_EQ(box.getLabelCode(), "FHB24R");
        box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 21.0)));
        box.setTopHeight(34 * 16);
        // Once depth and height differ from those values, both follow the width: 24, 21, 34, and
        // then the hinge letter.
        EXPECT_EQ(box.getLabelCode(), "FHB242134R");
    }
    {
        cabinet box(2, nullptr);
        box.setWidth(36 * 16);
        box.setDepthLine(pvector(Location2(0, 0), Vector2(0.0, 1.0, 12.0)));
        box.setBottomHeight(54 * 16);
        box.setTopHeight(84 * 16);
        cabFaceSpec& front = box.getOrMakeCabFace(3);
        front.clearSections();
        front.appendSection(8, 400);
        front.appendSection(16, 400);
        // The height is the cabinet's own, 84 - 54 = 30, not its top above the floor. Both doors
        // hang on the same side, so the code ends in one letter.
        EXPECT_EQ(box.getLabelCode(), "W3630L");
    }
}

// Joining a neighbour changes the outline's ends; only the two
// ends can be joined.
TEST(CabinetFronts, JoiningANeighbourMakesTheOutlineStale)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    cabinet neighbour(0, nullptr);
    // The flag is cleared first, so that finding it set afterwards can only be the work of joining
    // the neighbour.
    box.setCabinetFlags(box.getCabinetFlags() & ~cabinet::kOutlineStale);
    box.setSideNeighbour(1, &neighbour);
    EXPECT_TRUE(box.isOutlineStale());
    EXPECT_EQ(box.getSideNeighbour(1), &neighbour);
    ReportWatch watch(true);
    box.setSideNeighbour(2, &neighbour);
    EXPECT_EQ(box.getSideNeighbour(2), nullptr);
    // Both the refused setter and the getter check the side, hence two reports.
    EXPECT_EQ(watch.count("side < SIDES"), 2);
    box.setSideNeighbour(1, nullptr);
}

// Packed legacy items reach down to the next item's top, with an inch above
// the first and separations between; the last one ends 4 inches up in a
// base cabinet standing on the floor, at the floor in a wall cabinet.
struct PackedFrontCabinet : cabinet {
    using cabinet::cabinet;
    using cabinet::buildFrontFromPackedItems;
};

// A packed item holds its kind in the top 4 bits and the height of its top edge in the lower 12.
// Sizes are not stored, so they follow from the tops of neighbouring items.
TEST(CabinetFronts, PackedLegacyItemsReachDownToTheNextOne)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    const auto items = [](const cabinet& box) {
        std::vector<std::pair<int16_t, int32_t>> out;
        const cabFaceSpec* front = box.getCabFace(3);
        for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
            out.emplace_back(front->getSectionKind(i), front->getSectionSize(i));
        }
        return out;
    };
    const int16_t packed[] = {static_cast<int16_t>((cabFaceSpec::cfDRAWER << 12) | 540),
                              static_cast<int16_t>((cabFaceSpec::cfAUTOLEFTDOOR << 12) | 420)};
    // A kind's cabinet starts with the standard front; the legacy reader
    // keeps no faces before it rebuilds the front from the packed items.
    PackedFrontCabinet base(cabinet::kBase, nullptr);
    ASSERT_NE(base.getCabFace(3), nullptr);
    // The standard front is removed to give the builder the same empty start that the legacy
    // reader gives it.
    base.setCabFace(3, nullptr);
    base.setPlan(doc.floor);
    base.setBottomHeight(0);
    base.setPanelSeparation(12);
    const int32_t s = base.getSeparation(2, 3, nullptr);
    ASSERT_EQ(s, 12);
    // Only the low 4 bits of the count are the count.
    base.buildFrontFromPackedItems(packed, 0x12);
    using Items = std::vector<std::pair<int16_t, int32_t>>;
    // The drawer runs from 540 down to 420 less the inch above it, 104. The door loses a
    // separation of 12 and the 64 at the bottom, leaving 344.
    EXPECT_EQ(items(base), (Items{{cabFaceSpec::cfSEPARATION, 16},
                                  {cabFaceSpec::cfDRAWER, 540 - 16 - 420},
                                  {cabFaceSpec::cfSEPARATION, s},
                                  {cabFaceSpec::cfAUTOLEFTDOOR, 420 - s - 64},
                                  {cabFaceSpec::cfSEPARATION, s}}));
    PackedFrontCabinet wall(cabinet::kWall, nullptr);
    wall.setCabFace(3, nullptr);
    wall.setPlan(doc.floor);
    wall.setBottomHeight(0);
    wall.setPanelSeparation(12);
    // Starting one entry in passes the door alone. In a wall cabinet nothing is kept free at the
    // bottom, so it gets 420 - 16 = 404.
    wall.buildFrontFromPackedItems(packed + 1, 1);
    EXPECT_EQ(items(wall), (Items{{cabFaceSpec::cfSEPARATION, 16},
                                  {cabFaceSpec::cfAUTOLEFTDOOR, 420 - 16},
                                  {cabFaceSpec::cfSEPARATION, 12}}));
    PackedFrontCabinet none(cabinet::kBase, nullptr);
    none.setCabFace(3, nullptr);
    // The low 4 bits of 0x10 are 0, so there are no items and no face is made.
    none.buildFrontFromPackedItems(packed, 0x10);
    EXPECT_EQ(none.getCabFace(3), nullptr);
    // An old record's bottom at the top of the range under an item whose
    // top is 0: the item reaches below the range, and no item of the front
    // comes out the size of a huge one (wrapped round).
    PackedFrontCabinet high(cabinet::kWall, nullptr);
    high.setCabFace(3, nullptr);
    high.setPlan(doc.floor);
    high.setBottomHeight(std::numeric_limits<int32_t>::max());
    const int16_t atZero[] = {static_cast<int16_t>(cabFaceSpec::cfAUTOLEFTDOOR << 12)};
    high.buildFrontFromPackedItems(atZero, 1);
    // Checked first because the loop below would pass without testing anything if the front were
    // empty.
    ASSERT_FALSE(items(high).empty());
    for (const auto& [kind, size] : items(high)) {
        EXPECT_LT(size, 1 << 24) << "item of kind " << kind;
    }
}

// Faces are deleted, copied from another cabinet (a copy of each, or none),
// and a face put on the side it is already on stays.
TEST(CabinetFronts, FacesAreDeletedAndCopied)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    cabinet source(cabinet::kBase, nullptr);
    source.setPlan(doc.floor);
    source.setWidth(24 * 16);
    source.setTopHeight(36 * 16);
    source.buildStandardFront();
    ASSERT_NE(source.getCabFace(3), nullptr);
    const int32_t items = source.getCabFace(3)->numSections();
    ASSERT_GT(items, 0);
    cabinet box(cabinet::kBase, nullptr);
    box.setPlan(doc.floor);
    // Side 0 gets a face that the source lacks, so the copy has to remove it as well as add the
    // front.
    box.setFaceType(0, 4);
    ASSERT_NE(box.getCabFace(0), nullptr);
    box.copyCabFaces(source);
    ASSERT_NE(box.getCabFace(3), nullptr);
    // The pointers must differ because each cabinet deletes its own faces; a shared one would be
    // gone from the source after deleteCabFaces below.
    EXPECT_NE(box.getCabFace(3), source.getCabFace(3));
    EXPECT_EQ(box.getCabFace(3)->numSections(), items);
    EXPECT_EQ(box.getCabFace(0), nullptr);
    cabFaceSpec* front = box.getCabFace(3);
    // Putting a face back on its own side must not delete it first, or the cabinet would keep a
    // pointer to a deleted object.
    box.setCabFace(3, front);
    ASSERT_EQ(box.getCabFace(3), front);
    EXPECT_EQ(front->numSections(), items);
    box.deleteCabFaces();
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(box.getCabFace(side), nullptr) << side;
    }
    EXPECT_EQ(source.getCabFace(3)->numSections(), items);
    box.setAgainstSeq(1, 7);
    box.setAgainstSeq(3, 10004);
    box.clearAgainstSeq();
    // All four sides must read -1, the value for no link, including the two that were never set.
    for (int16_t side = 0; side < 4; ++side) {
        EXPECT_EQ(box.getAgainstSeq(side), -1) << side;
    }
}

// Outline edges covered by a neighbouring cabinet of overlapping height are
// marked, by the cabinet's shape.
TEST(CabinetFronts, EdgesANeighbourCoversAreMarked)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    const auto marked = [](const cabinet& box, double low, double high) {
        polyLineS2 outline;
        for (int i = 0; i < 4; ++i) {
            // Four unit edges in a row are enough, because the marked edge is chosen by its index
            // and the cabinet's shape, not by where it lies.
            outline.appendEdge(new Line(pvector(Location2(i, 0), Location2(i + 1, 0))));
        }
        box.markJoinedOutlineEdges(outline, low, high);
        std::vector<int32_t> edges;
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            if ((outline.getLine(i).getLineFlags() & Line::kNoMerge) != 0) {
                edges.push_back(i);
            }
        }
        return edges;
    };
    // The neighbour fills 0 to 36 inches and is declared before box, so it outlives the link to
    // it.
    cabinet neighbour(cabinet::kBase, nullptr);
    neighbour.setBottomHeight(0);
    neighbour.setTopHeight(36 * 16);
    cabinet box(cabinet::kBase, nullptr);
    box.setPlan(doc.floor);
    box.setNearWall(2, &neighbour);
    EXPECT_EQ(marked(box, 0.0, 30.0), std::vector<int32_t>{1});
    // The range from 40 to 50 lies wholly above the neighbour's top at 36, so no edge is marked.
    EXPECT_EQ(marked(box, 40.0, 50.0), std::vector<int32_t>{});
    // The same side maps to another edge in another shape: the back is edge 1 in the plain shape
    // and edge 0 in class 9, while side 0 is edge 1 in class 9 and edge 2 in class 1.
    box.setShapeClass(9);
    EXPECT_EQ(marked(box, 0.0, 30.0), std::vector<int32_t>{0});
    box.setNearWall(2, nullptr);
    box.setNearWall(0, &neighbour);
    EXPECT_EQ(marked(box, 0.0, 30.0), std::vector<int32_t>{1});
    box.setShapeClass(1);
    EXPECT_EQ(marked(box, 0.0, 30.0), std::vector<int32_t>{2});
    box.setNearWall(0, nullptr);
}
