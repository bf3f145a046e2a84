// Where electrical items stand: on a wall (following it), free in a plan,
// moved, mirrored and attached again; and the lights of a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/ReportWatch.h"
#include "common/ElectricalFloor.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "view3d/plight.h"
#include "wall/Wall.h"

using testing_support::ReportWatch;

namespace {

// Compares with an absolute tolerance of 1e-9, as rotated and mirrored points seldom come out
// exact. A failure is reported at the lines in here, not at the caller, so loops over cases need a
// trace of their own.
void expectAt(const Location2& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

TEST(ElectricalPlacement, AWallItemStandsOnItsSideAndFollowsTheWall)
{
    ElectricalFloor f;
    // Side 1 is the right of the wall's direction and side 0 the left. The wall runs towards
    // positive x, so 2 off its centre line is y = -2 on the right and y = 2 on the left.
    Electrical* right = f.mount(30.0, 1, 2.0);
    Electrical* left = f.mount(30.0, 0, 2.0);
    EXPECT_TRUE(right->isWallMounted());
    EXPECT_EQ(right->getAttachedWall(), f.wall);
    expectAt(right->getLocation(), 30.0, -2.0);
    expectAt(left->getLocation(), 30.0, 2.0);
    expectAt(Location2(right->getFacing().dx, right->getFacing().dy), 0.0, -1.0);

    // Nothing is called on the items after the wall changes. Their places have to come from the
    // distance along and the offset: the wall now starts at (5, 50), so 30 along and 2 to the
    // right is (35, 48).
    f.wall->move(Location3(5.0, 50.0, 0.0));
    expectAt(right->getLocation(), 35.0, 48.0);
    expectAt(left->getLocation(), 35.0, 52.0);
    // Turned to run up the page, the right side lies towards positive x.
    f.wall->setReferenceLine(pvector(Location2(0, 0), Location2(0, 100)));
    expectAt(right->getLocation(), 2.0, 30.0);
}

TEST(ElectricalPlacement, MovingAWallItemSlidesItAlongAndAcrossItsWall)
{
    struct Case {
        double dx, dy;
        int16_t side;
        double along, offset;
    };
    // Along the wall (clamped to its ends); off the wall on its own side;
    // across the centre line by less than half the thickness (the side
    // stays, the offset goes); across by more (the side flips).
    for (const Case c : {Case{10, 0, 1, 40, 0}, Case{200, 0, 1, 100, 0}, Case{-50, -4, 1, 0, 4},
                         Case{0, 2, 1, 30, 0}, Case{0, 10, 0, 30, 4}}) {
        // Each case gets a fresh floor, so no item left by an earlier move can affect the next.
        ElectricalFloor f;
        Electrical* item = f.mount(30.0, 1);
        item->move(Location3(c.dx, c.dy, 0.0));
        EXPECT_EQ(item->getAttachedWall(), f.wall);
        EXPECT_EQ(item->getWallSide(), c.side) << c.dx << " " << c.dy;
        EXPECT_DOUBLE_EQ(item->getStoredPosition().x, c.along) << c.dx << " " << c.dy;
        EXPECT_DOUBLE_EQ(item->getStoredPosition().y, c.offset) << c.dx << " " << c.dy;
    }
}

// The two heights count differently. The item's has 16 to the drawing unit, so rising by 3 takes
// it from 16 to 16 + 48 = 64, while the light's is in drawing units and goes from 5 to 8. The
// light shifts by the same (4, -2) as its item and so keeps its place relative to it.
TEST(ElectricalPlacement, MovingUpRaisesTheHeightAndAFreeItemTakesItsLights)
{
    ElectricalFloor f;
    Electrical item(&f.document);
    item.setStoredPosition({10, 10});
    item.setHeight(16);
    plight lamp(0);
    lamp.setPosition({10, 12});
    lamp.setHeight(5.0);
    item.addLight(lamp);
    item.move(Location3(4.0, -2.0, 3.0));
    EXPECT_EQ(item.getStoredPosition(), Location2(14.0, 8.0));
    EXPECT_EQ(item.getHeight(), 64);
    expectAt(item.getLightAt(0)->getPosition(), 14.0, 10.0);
    EXPECT_DOUBLE_EQ(item.getLightAt(0)->getHeight(), 8.0);
}

TEST(ElectricalPlacement, ThePointsSideOfTheCentreLineHasATolerance)
{
    ElectricalFloor f;
    struct Case {
        double y;
        int16_t side;
    };
    const double t = 1.1920928955078125e-6;
    // The third argument, 7, is what sideOfWall returns when the point is too near the centre line
    // to tell. It is no real side, so it cannot be mistaken for a computed one. The band includes
    // its edge: exactly t away still gives 7, and 2t gives a side.
    for (const Case c : {Case{-1.0, 1}, Case{1.0, 0}, Case{-2 * t, 1}, Case{2 * t, 0}, Case{-t, 7}, Case{t, 7},
                         Case{0.0, 7}}) {
        EXPECT_EQ(Electrical::sideOfWall(*f.wall, Location2(50.0, c.y), 7), c.side) << c.y;
    }
}

TEST(ElectricalPlacement, AContainerNeedsAWallOrAPlan)
{
    ElectricalFloor f;
    Electrical* item = f.mount(30.0, 1, 2.0);
    {
        // The watch lives in its own block, so it covers this one call and none of the later
        // setContainer calls.
        ReportWatch watch(true);
        item->setContainer(nullptr, nullptr);
        EXPECT_EQ(watch.count("314007766"), 1);
    }
    EXPECT_EQ(item->getAttachedWall(), nullptr);
    // The wall has to be gone from both places that name it: the attached pointer and the id in
    // the stored reference.
    EXPECT_TRUE(item->getWallReference().getTargetID().isNone());
    // The item has not been moved anywhere: its stored place is as it was
    // and it is still in the wall's list.
    EXPECT_EQ(item->getStoredPosition(), Location2(30.0, 2.0));
    const std::vector<lobject*>& mounted = f.wall->getMountedObjects();
    EXPECT_NE(std::find(mounted.begin(), mounted.end(), item), mounted.end());

    // With a plan the item joins the plan's list once.
    auto* loose = new Electrical(&f.document);
    loose->setContainer(nullptr, f.floor);
    loose->setContainer(nullptr, f.floor);
    EXPECT_EQ(std::count(f.floor->getElectricals().begin(), f.floor->getElectricals().end(), loose), 1);
    EXPECT_EQ(loose->getBasePlanPtr(), f.floor);
}

TEST(ElectricalPlacement, AFreeItemReattachesToTheWallAtAPoint)
{
    ElectricalFloor f;
    // Allocated on the heap and not deleted here, since it joins the lists of the plan and the
    // wall, which outlive this function's locals. The item further down can be a local because its
    // reattachment fails.
    auto* item = new Electrical(&f.document);
    item->setStoredPosition({70.0, 40.0});
    item->setContainer(nullptr, f.floor);
    // The point passed in decides the new place, not the item's own (70, 40). With y = -1 it lies
    // on the right side, and the stored position changes its meaning from a plan point to a
    // distance of 60 along the wall.
    EXPECT_TRUE(item->reattachAt(f.floor, Location2(60.0, -1.0)));
    EXPECT_EQ(item->getAttachedWall(), f.wall);
    EXPECT_EQ(item->getWallSide(), 1);
    EXPECT_DOUBLE_EQ(item->getStoredPosition().x, 60.0);
    EXPECT_TRUE(item->isWallMounted());
    // Far from every wall nothing changes.
    Electrical loose(&f.document);
    loose.setStoredPosition({5.0, 5.0});
    EXPECT_FALSE(loose.reattachAt(f.floor, Location2(50.0, 80.0)));
    EXPECT_EQ(loose.getStoredPosition(), Location2(5.0, 5.0));
}

TEST(ElectricalPlacement, TheClosestWallIsOneThePointLiesBeside)
{
    ElectricalFloor f;
    Wall* upper = f.addWall({0, 50}, {100, 50});
    struct Case {
        Location2 point;
        double reach;
        Wall* found;
        int16_t side;
        double along;
    };
    // Beside the first wall on its right; beside its extension beyond an
    // end (never found); too far from both; within reach of the upper one on
    // its left.
    for (const Case c : {Case{{50, -3}, 5, f.wall, 1, 50}, Case{{20, 4}, 5, f.wall, 0, 20},
                         Case{{150, 0}, 5, nullptr, 0, 0}, Case{{-0.5, 1}, 5, nullptr, 0, 0},
                         Case{{50, 30}, 5, nullptr, 0, 0}, Case{{70, 60}, 25, upper, 0, 70}}) {
        // Both results start with values no case expects, so a result left unwritten is noticed.
        // The side must be 0 when no wall is found; the distance along is checked just for a wall
        // that was.
        int16_t side = 9;
        double along = -1.0;
        EXPECT_EQ(findClosestWall(*f.floor, c.point, c.reach, side, along), c.found) << c.point.x << " " << c.point.y;
        EXPECT_EQ(side, c.side) << c.point.x << " " << c.point.y;
        if (c.found != nullptr) {
            EXPECT_DOUBLE_EQ(along, c.along);
        }
    }
}

// Mirroring turns the arc over, so its bulge and shift change sign, while its position along the
// link, 0.5, stays the same.
TEST(ElectricalPlacement, AMirroredItemMirrorsItsLinkArc)
{
    ElectricalFloor f;
    Electrical item(&f.document);
    item.setStoredPosition({10.0, 20.0});
    item.setArc(0.5f, 24.0f, 3.0f);
    // The mirror line is the y axis: a point on it and a direction up the page. That takes (10,
    // 20) to (-10, 20).
    item.reflectAcross(Location2(0.0, 0.0), Vector2(0.0, 1.0, 1.0));
    EXPECT_EQ(item.getStoredPosition(), Location2(-10.0, 20.0));
    EXPECT_FLOAT_EQ(item.getArcBulge(), -24.0f);
    EXPECT_FLOAT_EQ(item.getArcShift(), -3.0f);
    EXPECT_FLOAT_EQ(item.getArcPosition(), 0.5f);

    // A wall item mirrored across a line through the wall comes back on it
    // at the mirrored place.
    Electrical* mounted = f.mount(30.0, 1, 0.0);
    // The mirror line now crosses the wall at x = 50, so 30 along becomes 70. The stored position
    // must still be a distance along the wall, not a plan point.
    mounted->reflectAcross(Location2(50.0, 0.0), Vector2(0.0, 1.0, 1.0));
    EXPECT_EQ(mounted->getAttachedWall(), f.wall);
    EXPECT_DOUBLE_EQ(mounted->getStoredPosition().x, 70.0);
    // No arc is set on this item in the test, so this also pins the bulge it starts with, 24
    // inches in round units, with its sign turned.
    EXPECT_FLOAT_EQ(mounted->getArcBulge(), -24.0f * float(gRoundUnitsPerInch));
}

TEST(ElectricalPlacement, ASizeScalesTheSymbolAndKeepsItsDimension)
{
    // An item without a symbol answers with a stock width of 6 inches, and setting a width has
    // nothing to act on.
    Electrical item(nullptr);
    EXPECT_DOUBLE_EQ(item.getWidth(), 6.0 * gRoundUnitsPerInch);
    item.setWidth(10.0);
    EXPECT_DOUBLE_EQ(item.getWidth(), 6.0 * gRoundUnitsPerInch) << "no symbol to scale";
    auto* symbol = new baseSymbol(nullptr);
    symbol->setDimension(0, 4.0);
    symbol->setDimension(1, 2.0);
    symbol->setDimension(2, 0.0);
    // The item works on this very symbol, not a copy: the checks below read the new scales through
    // the same pointer.
    item.setSymbol(symbol);
    // A size is kept as a scale on the symbol: 10 over the width of 4 gives 2.5, and the dimension
    // itself stays 4. The negative depth is refused, leaving 2. The height of 0 offers nothing to
    // divide by, so its scale stays 1.
    item.setWidth(10.0);
    item.setDepth(-3.0);
    item.setHeightSize(5.0);
    EXPECT_DOUBLE_EQ(item.getWidth(), 10.0);
    EXPECT_DOUBLE_EQ(symbol->getDimension(0), 4.0);
    EXPECT_DOUBLE_EQ(symbol->getScale(0), 2.5);
    EXPECT_DOUBLE_EQ(item.getDepth(), 2.0);
    EXPECT_DOUBLE_EQ(symbol->getScale(2), 1.0) << "a symbol without height keeps its scale";
    // Resetting drops the scale, which brings the width back to the symbol's own 4.
    item.resetSize();
    EXPECT_DOUBLE_EQ(item.getWidth(), 4.0);
}

// --- Lights ----------------------------------------------------------------------

TEST(LightList, TheDocumentHoldsAtMost254Lights)
{
    ElectricalFloor f;
    // Stops one short of the limit, so that the next light takes the last place and the one after
    // it is the first to be refused.
    for (int i = 0; i < plight::kMaxDocumentLights - 1; ++i) {
        ASSERT_TRUE((new plight(0))->attachToDocument(f.document));
    }
    auto* last = new plight(0);
    EXPECT_TRUE(last->attachToDocument(f.document));
    EXPECT_EQ(last->getDocument(), &f.document);
    // A refused light stays its caller's; one taken belongs to the document.
    auto* refused = new plight(0);
    ReportWatch watch(true);
    const bool taken = refused->attachToDocument(f.document);
    // The refusal shows in three ways: the false result, one report, and a light that still has no
    // document. The ASSERT further down ends the test if the light was taken, because the rest
    // attaches it again.
    EXPECT_FALSE(taken);
    EXPECT_EQ(watch.count("314007837"), 1);
    EXPECT_EQ(refused->getDocument(), nullptr);
    ASSERT_FALSE(taken);
    // The count equals the limit exactly, so the refused light left no trace in the shared list.
    EXPECT_EQ(f.document.getGenInfo()->getSharedObjects().size(), size_t(plight::kMaxDocumentLights));

    // Taken out, the light is its caller's again, and another fits.
    EXPECT_TRUE(last->removeFromLightList(nullptr));
    EXPECT_EQ(last->getDocument(), nullptr);
    EXPECT_FALSE(last->removeFromLightList(f.floor));
    delete last;
    EXPECT_TRUE(refused->attachToDocument(f.document));
}

TEST(LightList, ALightBelongsToItsFloorOrTheFirst)
{
    ElectricalFloor f;
    // The second floor has to exist before a light can resolve to it. A light with no floor set
    // falls back to the first floor's plan, and one in no document has no plan at all.
    f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
    auto* everywhere = new plight(0);
    auto* second = new plight(0);
    second->setFloor(2);
    plight loose(0);
    ASSERT_TRUE(everywhere->attachToDocument(f.document));
    ASSERT_TRUE(second->attachToDocument(f.document));
    EXPECT_EQ(everywhere->getBasePlanPtr(), f.floor);
    EXPECT_EQ(second->getBasePlanPtr(), f.document.getFloorPlan(2));
    EXPECT_EQ(loose.getBasePlanPtr(), nullptr);
}

TEST(LightList, ASunLightGoesOntoTheFirstFloor)
{
    ElectricalFloor f;
    // A sun light is told apart by the 1 given to its constructor. It reports the document as its
    // own, yet it is not among the shared objects where ordinary attached lights are counted.
    auto* sun = new plight(1);
    EXPECT_TRUE(sun->attachToDocument(f.document));
    EXPECT_TRUE(f.document.getGenInfo()->getSharedObjects().empty());
    EXPECT_EQ(sun->getDocument(), &f.document);
}

TEST(LightList, TheLabelTellsTheViewsAndShadows)
{
    struct Case {
        uint8_t flags;
        const char* label;
    };
    // A light that is off has an empty label, whatever its other flags. One that is on starts from
    // R and T: the camera-only flag drops T, the raytrace-only flag drops R, and casting shadows
    // adds S at the end.
    for (const Case c : {Case{plight::kLightCastsShadows, ""}, Case{0, ""},
                         Case{plight::kLightOn | plight::kLightCastsShadows, "RTS"}, Case{plight::kLightOn, "RT"},
                         Case{plight::kLightOn | plight::kLightCameraViewOnly, "R"},
                         Case{plight::kLightOn | plight::kLightRaytraceOnly | plight::kLightCastsShadows, "TS"}}) {
        plight light(0);
        light.setFlags(c.flags);
        EXPECT_EQ(light.getLabel(), c.label) << int(c.flags);
    }
}

TEST(LightList, TheSunDefaultsAimAndLight)
{
    // Nothing is set after construction, so these are the values a new sun light starts with.
    plight sun(1);
    EXPECT_NEAR(sun.getAimAngle(), 115.0, 1e-9);
    EXPECT_EQ(sun.getLightKind(), plight::kParallelLight);
    EXPECT_FLOAT_EQ(sun.getSettings().tiltFromNadir, 35.0f);
    EXPECT_FLOAT_EQ(sun.getSettings().intensity, 100.0f);
    EXPECT_EQ(sun.getFlags(), 0x23);
}

TEST(LightList, ACopyIsItsOwnOnlyLightAndInNoDocument)
{
    ElectricalFloor f;
    auto* light = new plight(0);
    ASSERT_TRUE(light->attachToDocument(f.document));
    // The source is in a document when it is copied, which makes the null document of the copy
    // meaningful: membership is not carried over.
    plight copy(*light);
    ASSERT_EQ(copy.getLights().size(), 1u);
    // The list in the copy must name the copy. A pointer carried over from the source would make
    // work on one light reach the other, and would dangle once the source was gone.
    EXPECT_EQ(copy.getLights()[0], &copy);
    EXPECT_EQ(light->getLights()[0], light);
    EXPECT_EQ(copy.getDocument(), nullptr);
    // Offering another light's pointer changes nothing: a light's own list goes on holding just
    // itself.
    copy.setLights(std::vector<plight*>{light});
    EXPECT_EQ(copy.getLights()[0], &copy);
}

TEST(LightList, ALightMovesMirrorsAndRises)
{
    plight light(0);
    light.setPosition({10.0, 5.0});
    light.setDirection(Vector2(1.0, 0.0, 1.0));
    light.setHeight(80.0);
    // The third component goes to the height in the same units, 80 - 4 = 76, without the factor of
    // 16 that an item's height has.
    light.move(Location3(2.0, 3.0, -4.0));
    expectAt(light.getPosition(), 12.0, 8.0);
    EXPECT_DOUBLE_EQ(light.getHeight(), 76.0);
    // Acts on the moved place, so (12, 8) becomes (-12, 8). The direction is mirrored as well:
    // aiming along positive x turns into 180 degrees.
    light.reflectAcross(Location2(0.0, 0.0), Vector2(0.0, 1.0, 1.0));
    expectAt(light.getPosition(), -12.0, 8.0);
    EXPECT_NEAR(light.getAimAngle(), 180.0, 1e-9);
}

// A symbol of the flags, 2 deep, that shows the plan block at slot 0 of the
// floor's document: 10 long (the depth the plan shows) and 10 wide; without
// the block it has none.
baseSymbol* frameSymbol(ElectricalFloor& f, uint32_t flags, bool withBlock)
{
    // The block is made once for each document and found again through its slot, so several
    // symbols can show the same one and a later call does not put another in its place.
    if (withBlock && f.document.getGenInfo()->getCadBlocks().getAt(0) == nullptr) {
        auto* block = new cadBlock(&f.document);
        // The axis runs from (0, -10) up to the origin. Its length of 10 is the depth that the
        // placement test expects to find in place of the symbol's own 2.
        block->setAxis(pvector(Location2(0.0, -10.0), Vector2(0.0, 1.0, 10.0)));
        block->setWidth(10.0);
        block->addContentObject(new Line(pvector(Location2(0.0, -10.0), Location2(0.0, 0.0))));
        f.document.getGenInfo()->getCadBlocks().setAt(0, block);
    }
    auto* symbol = new baseSymbol(&f.document);
    symbol->setSymbolFlags(flags);
    symbol->setDimension(0, 4.0);
    symbol->setDimension(1, 2.0);
    symbol->setDimension(2, 4.0);
    if (withBlock) {
        // Links the symbol to the block through slot 0. Without this step the block would be in
        // the document but the symbol would not show it.
        symbol->setStoreIndices(0, -1);
    }
    return symbol;
}

// On a wall the anchor is fixed at the face and the centre follows from the depth: -3 - 10/2 = -8
// with the block, -3 - 2/2 = -4 without. A free item is the other way round: the centre is its own
// place and the anchor lies half the depth behind it, at 50 - 5 = 45 or 50 - 1 = 49. The
// floor-relative item has both at one point.
TEST(ElectricalPlacement, TheFrameAndBoxesStandOnTheWallFaceOrAboutAFreeItem)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* name;
        bool onWall;
        uint32_t flags;
        bool withBlock;
        Location2 centre, anchor;
        double boxLength;
        // The symbol's box uses the symbol's own depth of 2 even when a block is shown, so a free
        // item's box starts at 50 - 1 = 49 in each of the three free cases.
        Location2 symbolBoxStart;
    };
    // On the wall's right side at 30 along (facing -y, the face at y = -3);
    // free at (50, 50) facing +x. The block's length is the depth the plan
    // shows; without a block the symbol's own depth, and a 12 unit box.
    const Case cases[] = {
        {"wall item with a block", true, 0x50, true, {30, -8}, {30, -3}, 10.0, {30, -3}},
        {"wall item without a block", true, 0x50, false, {30, -4}, {30, -3}, 12.0, {30, -3}},
        {"free item with a block", false, 0x8, true, {50, 50}, {45, 50}, 10.0, {49, 50}},
        {"free item without a block", false, 0x8, false, {50, 50}, {49, 50}, 12.0, {49, 50}},
        {"free floor-relative item", false, 0x10, true, {50, 50}, {50, 50}, 10.0, {49, 50}},
    };
    for (const Case& c : cases) {
        ElectricalFloor f;
        auto* item = new Electrical(&f.document);
        item->setSymbol(frameSymbol(f, c.flags, c.withBlock));
        if (c.onWall) {
            // For a wall item the pair means distance along and offset, and for a free one a point
            // in the plan. Place and side are set before setContainer, so the item already has
            // them when it joins the wall.
            item->setStoredPosition({30.0, 0.0});
            item->setWallSide(1);
            item->setContainer(f.wall, nullptr);
        } else {
            item->setStoredPosition({50.0, 50.0});
            item->setAngle(0.0);
            item->setContainer(nullptr, f.floor);
        }
        const Electrical::PlacementFrame frame = item->getPlacementFrame();
        // Names the case in failures raised inside expectAt, which would otherwise show just the
        // helper's own lines.
        SCOPED_TRACE(c.name);
        expectAt(frame.centre, c.centre.x, c.centre.y);
        expectAt(frame.anchor, c.anchor.x, c.anchor.y);
        expectAt(item->getInsertPoint(), c.centre.x, c.centre.y);
        const pvector& box = item->getBox();
        expectAt(box.getStart(), c.anchor.x, c.anchor.y);
        // The box starts at the anchor and runs the way the item faces, so its direction has to
        // match that of the frame.
        expectAt(Location2(box.getVector().dx, box.getVector().dy), frame.facing.dx, frame.facing.dy);
        EXPECT_NEAR(box.getLength(), c.boxLength, 1e-9);
        const pvector symbolBox = item->getSymbolBox();
        expectAt(symbolBox.getStart(), c.symbolBoxStart.x, c.symbolBoxStart.y);
        EXPECT_NEAR(symbolBox.getLength(), 2.0, 1e-9);
    }
}

TEST(ElectricalPlacement, AtTheHeightOfACabinetTheAnchorStandsInFrontOfIt)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    // A base cabinet 24 wide and 24 deep with its back on the wall's right
    // face at 30 along, its top 36 above the floor.
    const int32_t inch = gStepsPerInch;
    // The cabinet's sizes are given in steps, its place in drawing units. With its back at y = -3
    // and a depth of 24, its front stands at y = -27.
    cabinet cab(Location2(30.0, -3.0), 24 * inch, 24 * inch, 36 * inch, 0, f.floor);
    f.wall->addSideCabinet(&cab, 1);
    Electrical* item = f.mount(30.0, 1);
    Electrical* beside = f.mount(60.0, 1);
    Electrical* behind = f.mount(30.0, 0);
    struct Case {
        Electrical* item;
        int32_t elevation;
        double anchorY;
    };
    // At 30 and at exactly 36, the top, the anchor moves out to the cabinet's front; at 0 and at
    // 40 it stays on the wall face. The item at 60 along is clear of the cabinet, and the one on
    // the other side keeps its own face at y = 3.
    for (const Case c : {Case{item, 0, -3.0}, Case{item, 30 * inch, -27.0}, Case{item, 36 * inch, -27.0},
                         Case{item, 40 * inch, -3.0}, Case{beside, 30 * inch, -3.0}, Case{behind, 30 * inch, 3.0}}) {
        EXPECT_NEAR(c.item->getPlacementFrame(c.elevation).anchor.y, c.anchorY, 1e-9)
            << c.item->getStoredPosition().x << " at " << c.elevation;
    }
    // The cabinet is a local declared after the floor, so it is destroyed first and the wall must
    // let go of it before that. The checks above are EXPECTs, which carry on after a failure, so
    // this line is still reached.
    f.wall->unregisterCabinet(&cab);
}

TEST(ElectricalPlacement, MovedToAnotherFloorAnItemGoesOntoTheWallAtItsPlaceThere)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
    plan* upper = f.document.getFloorPlan(2);
    // Stands over the same line as the wall below, so the item finds a wall at its place when it
    // changes floors.
    Wall* above = f.addWall({0, 0}, {100, 0}, upper);
    // One local symbol is given to both constructors, so neither item can take this object as its
    // own.
    baseSymbol symbol(&f.document);
    symbol.setSymbolFlags(0x50);
    symbol.setDimension(1, 2.0);
    auto* onWall = new Electrical(&symbol, f.wall, 30.0, 1, f.floor, Electrical::skNONE);
    auto* loose = new Electrical(&symbol, Location2(40.0, 40.0), f.floor, Electrical::skNONE);
    const auto listed = [](const std::vector<lobject*>& list, const lobject* item) {
        // Counting, rather than just finding, catches an item listed twice as well as one left
        // behind.
        return std::count(list.begin(), list.end(), item);
    };

    // The target plan comes first and the plan being left second. The item has to leave the old
    // wall's list as well as join the new one, keeping its side and its 30 along.
    onWall->moveToPlan(upper, f.floor);
    EXPECT_EQ(onWall->getAttachedWall(), above);
    EXPECT_EQ(onWall->getBasePlanPtr(), upper);
    EXPECT_EQ(onWall->getWallSide(), 1);
    EXPECT_NEAR(onWall->getStoredPosition().x, 30.0, 1e-9);
    EXPECT_EQ(listed(f.wall->getMountedObjects(), onWall), 0);
    EXPECT_EQ(listed(above->getMountedObjects(), onWall), 1);

    loose->moveToPlan(upper, f.floor);
    EXPECT_EQ(loose->getBasePlanPtr(), upper);
    EXPECT_EQ(std::count(f.floor->getElectricals().begin(), f.floor->getElectricals().end(), loose), 0);
    EXPECT_EQ(std::count(upper->getElectricals().begin(), upper->getElectricals().end(), loose), 1);
    EXPECT_EQ(loose->getLocation(), Location2(40.0, 40.0));

    // Back down where no wall stands at its place, the wall item stands free
    // where it stood, facing the way it faced.
    f.wall->setReferenceLine(pvector(Location2(0, 200), Location2(100, 200)));
    // Taken before the move, because the frame is worked out from the wall the item is about to
    // lose.
    const Electrical::PlacementFrame before = onWall->getPlacementFrame();
    onWall->moveToPlan(f.floor, upper);
    EXPECT_EQ(onWall->getAttachedWall(), nullptr);
    EXPECT_EQ(onWall->getBasePlanPtr(), f.floor);
    EXPECT_EQ(std::count(f.floor->getElectricals().begin(), f.floor->getElectricals().end(), onWall), 1);
    // The centre of the frame is what must be kept. On the wall it was reckoned from the face, and
    // for a free item it is the item's own place, so the stored position has to be rewritten in
    // the move.
    expectAt(onWall->getPlacementFrame().centre, before.centre.x, before.centre.y);
    expectAt(Location2(onWall->getFacing().dx, onWall->getFacing().dy), 0.0, -1.0);
}

} // namespace
