// Framing members drawn on an off-screen device: plain boxes, end cuts,
// centre lines and truss labels; their 3D frames, outlines, mirroring and
// breaking; truss polygon edge records.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadRect.h"
#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "model/FindInfo.h"
#include "model/Object3DBounds.h"
#include "model/fillStyle.h"
#include "model/layerSpec.h"
#include "platform/CrossBox.h"
#include "platform/frameBox.h"
#include "roof/trussInfo.h"
#include "shape/OrientedBox3.h"

namespace {

using DrawnKind = frameBox::Kind;
using Pixels = std::set<std::pair<int32_t, int32_t>>;

void expectPoint(const Location3& actual, const Location3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

// A member along x from 0 to length, its top at the two end heights.
frameBox memberOf(double length, double width, double depth, double startTop, double endTop)
{
    frameBox member;
    member.setAxis(pvector(Location2(0, 0), Location2(length, 0)));
    member.setWidth(width);
    member.setDepth(depth);
    member.setEndHeights(startTop, endTop);
    return member;
}

// A view on a plan of a document, drawing on a white bitmap.
struct PlanScene {
    PlanScene() : floor(&document)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        scene.view.setDocument(&document);
        scene.view.setBasePlanPtr(&floor);
    }
    Document document;
    plan floor;
    draw_test::Scene scene{240, 160};
};

frameBox* joist(plan& where, const Location2& a, const Location2& b)
{
    auto* member = new frameBox();
    member->setAxis(pvector(a, b));
    member->setWidth(12.0);
    member->setKind(DrawnKind::isFloor, true);
    where.getPicture().addObject(member, where.getPicture().getObjectList().size(), 1);
    return member;
}

Pixels drawn(lobject& object)
{
    PlanScene s;
    object.drawObject(s.scene.context);
    return s.scene.target.painted();
}

TEST(FrameMemberDrawing, SquareCutsDrawAPlainBoxAndCutsDrawTheirOutline)
{
    UnitSystemGuard units(false);
    PlanScene s;
    frameBox* member = joist(s.floor, {40, 80}, {200, 80});
    CadRect box;
    box.setAxis(member->getAxis());
    box.setWidth(member->getWidth());
    box.setBoxFlags(member->getBoxFlags());
    const Pixels plain = drawn(box);
    ASSERT_FALSE(plain.empty());
    member->drawObject(s.scene.context);
    EXPECT_EQ(s.scene.target.painted(), plain);

    member->setEndCutAngle(ENDV, 2700);
    const Pixels cut = drawn(*member);
    EXPECT_NE(cut, plain);
    // The cut end is turned 45 degrees counter-clockwise from square: its
    // left corner lies half the width short of the end, its right corner
    // half the width past it.
    std::vector<Location2> outline;
    ASSERT_EQ(member->getOutline(outline), 4);
    EXPECT_NEAR(outline[1].x, 194.0, 1e-9);
    EXPECT_NEAR(outline[2].x, 206.0, 1e-9);
}

// A stud of a wall's framing: width 12 across the elevation, depth 28 into
// the wall, no fill, on the plan's picture.
frameBox* stud(plan& where, const Location2& a, const Location2& b)
{
    frameBox* member = joist(where, a, b);
    member->setKind(DrawnKind::isFloor, false);
    member->setKind(DrawnKind::isWallFraming, true);
    member->setDepth(28.0);
    member->setFillStyleNumber(0);
    return member;
}

// The painted columns of one pixel row.
std::set<int32_t> paintedColumns(const Pixels& pixels, int32_t row)
{
    std::set<int32_t> columns;
    for (const auto& [x, y] : pixels) {
        if (y == row) {
            columns.insert(x);
        }
    }
    return columns;
}

bool paintedNear(const std::set<int32_t>& columns, double x)
{
    const auto at = int32_t(std::lround(x));
    return columns.count(at - 1) + columns.count(at) + columns.count(at + 1) > 0;
}

// A square stud draws its near face; of the face behind it only the part
// that its end shift carries past the near face's end shows, closed by the
// far end and its two edges.
TEST(FrameMemberDrawing, AWallStudDrawsItsNearFaceAndTheFarFaceWhereItReachesFurther)
{
    UnitSystemGuard units(false);
    const auto shift = int16_t(std::lround(10.0 / gFineIncrement));
    struct Case {
        const char* name;
        int16_t shift;
        bool farSide;
        std::vector<double> lines;  // columns of row 80 that are drawn
        std::vector<double> clear;  // columns that are not
    };
    const Case cases[] = {
        // The near face (side 1) has the shift negated: starts at 50, the
        // far face at 30.
        {"far face reaches past", int16_t(-shift), false, {30, 50, 200}, {40, 120}},
        // Here the far face starts at 50, hidden behind the near one.
        {"far face hidden", shift, false, {30, 200}, {40, 50}},
        // Drawn from the other side, the faces change places.
        {"other side", shift, true, {30, 50, 200}, {40, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene s;
        frameBox* member = stud(s.floor, {40, 80}, {200, 80});
        member->setWallEndShift(STARTV, c.shift);
        member->setKind(DrawnKind::wallDrawSide, c.farSide);
        member->drawObject(s.scene.context);
        const std::set<int32_t> row = paintedColumns(s.scene.target.painted(), 80);
        for (const double x : c.lines) {
            EXPECT_TRUE(paintedNear(row, x)) << "column " << x;
        }
        for (const double x : c.clear) {
            EXPECT_EQ(row.count(int32_t(x)), 0u) << "column " << x;
        }
    }
}

// A stud turned about its own axis shows the box its turned section spans
// across the elevation, w |cos r| + t |sin r| wide, and the edge of the
// section behind that the turn brings into view.
TEST(FrameMemberDrawing, ATurnedWallStudDrawsTheWidthOfItsTurnedSection)
{
    UnitSystemGuard units(false);
    const double pi = 3.141592653589793;
    struct Case {
        double rotation;
        double half;               // half the drawn width
        std::vector<double> inner; // columns of lines inside the box
    };
    const double h = std::sqrt(12.0 * 12.0 + 28.0 * 28.0) / 2.0;
    const double a = std::atan2(12.0, 28.0);
    const Case cases[] = {
        {pi / 2.0, 14.0, {}},
        {pi / 4.0, h * std::sin(pi / 4.0 + a), {120.0 + h * std::sin(pi / 4.0 - a)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        PlanScene s;
        // Running up the elevation: the width lies along x.
        frameBox* member = stud(s.floor, {120, 20}, {120, 140});
        member->setRotation(c.rotation);
        member->drawObject(s.scene.context);
        const std::set<int32_t> row = paintedColumns(s.scene.target.painted(), 80);
        ASSERT_FALSE(row.empty());
        EXPECT_NEAR(*row.begin(), 120.0 - c.half, 1.0);
        EXPECT_NEAR(*row.rbegin(), 120.0 + c.half, 1.0);
        for (const double x : c.inner) {
            EXPECT_TRUE(paintedNear(row, x)) << "column " << x;
        }
        // Only the box's sides and the edge behind are drawn in the row.
        EXPECT_LE(row.size(), 6u + 3u * c.inner.size());
    }
}

// A floor plan draws its framing group by group: where two members cross,
// the one of the higher group lies on top whichever came first in the plan,
// and members of one group keep the plan's order. A rafter lies over floor
// joists and trusses; a truss whose record flags it a floor truss rises to
// the rafters' group; the draw-first mark puts a rafter under a joist.
TEST(FrameMemberDrawing, APlanDrawsItsFramingGroupByGroup)
{
    UnitSystemGuard units(false);
    auto filled = [](frameBox* member, const rgbColor& colour) {
        fillStyle fill;
        fill.setPattern(1);
        fill.setColor(byLayerColor(colour));
        member->setFill(fill);
        // A cut end draws the member as its filled outline.
        member->setEndCutAngle(ENDV, 600);
    };
    enum class Second { joist, truss, flaggedTruss };
    struct Case {
        const char* name;
        Second second;
        bool firstMarkedFirst;
        uint32_t atCrossing; // red: the first member (a rafter), blue: the second
    };
    const Case cases[] = {
        {"rafter over a joist", Second::joist, false, 0xFF0000},
        {"rafter over a truss", Second::truss, false, 0xFF0000},
        {"floor truss with a rafter: plan order", Second::flaggedTruss, false, 0x0000FF},
        {"rafter marked draw-first under a joist", Second::joist, true, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanScene s;
        frameBox* first = joist(s.floor, {20, 80}, {220, 80});
        first->setKind(DrawnKind::isFloor, false);
        first->setKind(DrawnKind::isRafter, true);
        first->setExclusiveMarkA(c.firstMarkedFirst);
        filled(first, rgbColor(255, 0, 0));
        // Its midpoint, where a truss label goes, lies off the scene.
        frameBox* second = joist(s.floor, {120, 20}, {120, 300});
        if (c.second != Second::joist) {
            second->setKind(DrawnKind::isFloor, false);
            second->setKind(DrawnKind::isTruss, true);
            auto* record = new trussInfo();
            record->setTrussFlags(c.second == Second::flaggedTruss ? trussInfo::kFloorTrussFlag : 0);
            delete second->setUtility(record);
        }
        filled(second, rgbColor(0, 0, 255));
        // Framing layers may start hidden; the plan draws only shown layers.
        for (const frameBox* member : {first, second}) {
            s.scene.context.setLayerDisplayed(member->getEffectiveLayerId(), true);
            ASSERT_TRUE(s.scene.context.isLayerDisplayed(member->getEffectiveLayerId()));
        }
        s.floor.draw(s.scene.context, DoubleRect{0.0, 0.0, 240.0, 160.0});
        EXPECT_EQ(s.scene.target.at(120, 80) & 0xFFFFFFu, c.atCrossing);
        // Away from the crossing each member shows its own colour.
        EXPECT_EQ(s.scene.target.at(60, 80) & 0xFFFFFFu, 0xFF0000u);
        EXPECT_EQ(s.scene.target.at(120, 40) & 0xFFFFFFu, 0x0000FFu);
    }
}

TEST(FrameMemberDrawing, CentreLinePicturesDrawOneLineExceptForPosts)
{
    UnitSystemGuard units(false);
    PlanScene s;
    s.floor.getPicture().setFlags(BoxInterface::kPictureFramingAxes);
    frameBox* member = joist(s.floor, {40, 80}, {200, 80});
    ASSERT_EQ(member->getPicture(), &s.floor.getPicture());
    ASSERT_EQ(member->getPicture()->getFlags(), BoxInterface::kPictureFramingAxes);
    member->drawObject(s.scene.context);
    const Pixels line = s.scene.target.painted();
    PlanScene reference;
    reference.scene.context.drawLine({40, 80}, {200, 80});
    EXPECT_EQ(line, reference.scene.target.painted());

    member->setKind(DrawnKind::isPost, true);
    PlanScene again;
    member->drawObject(again.scene.context);
    EXPECT_GT(again.scene.target.painted().size(), line.size() + 100) << "a post draws its box";
}

// The ink a truss adds to its box: its label.
Pixels labelInk(frameBox& truss)
{
    frameBox bare(truss);
    delete bare.setUtility(nullptr);
    const Pixels box = drawn(bare);
    Pixels ink;
    for (const auto& p : drawn(truss)) {
        if (box.count(p) == 0) {
            ink.insert(p);
        }
    }
    return ink;
}

TEST(FrameMemberDrawing, TrussesDrawTheirLabelAtItsPosition)
{
    UnitSystemGuard units(false);
    PlanScene s;
    frameBox* truss = joist(s.floor, {40, 50}, {200, 50});
    truss->setKind(DrawnKind::isTruss, true);
    truss->setMemberNumber(12);
    delete truss->setUtility(new trussInfo());
    truss->setLabelPosition({120, 100});
    EXPECT_EQ(truss->getLabelPosition(), Location2(120, 100));
    EXPECT_EQ(truss->getTrussLabelText(), "FTR-12");

    const Pixels ink = labelInk(*truss);
    ASSERT_FALSE(ink.empty());
    PlanScene expected;
    const pvector along(Location2(120.0 - 1000.0, 100.0), Location2(120.0 + 1000.0, 100.0));
    const rgbColor colour = expected.scene.context.getLayerSpecConst(truss->getLabelLayer())->getColor();
    drawTextAlongLine(expected.scene.context, along, 1000.0, 0.0, "FTR-12", CADObject::getLabelTextHeight(), colour);
    EXPECT_EQ(ink, expected.scene.target.painted());

    // A roof truss without a number.
    truss->setKind(DrawnKind::isFloor, false);
    truss->setMemberNumber(-1);
    EXPECT_EQ(truss->getTrussLabelText(), "TR- **");
    EXPECT_NE(labelInk(*truss), ink);
    // Without a label record a truss draws no label.
    delete truss->setUtility(nullptr);
    EXPECT_TRUE(labelInk(*truss).empty());
}

TEST(FrameMemberEdits, MirrorSwapsDoubleCutsAndNegatesThem)
{
    UnitSystemGuard units(false);
    frameBox member;
    member.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    member.setKind(DrawnKind::hasDoubleEndCut, true);
    member.setEndCutAngle(STARTV, 600);
    member.setEndCutAngle(ENDV, -300);
    member.setSecondCutAngle(STARTV, 900);
    member.setSecondCutAngle(ENDV, 0);
    member.mirror(pvector(Location2(0, -10), Location2(100, -10)));
    EXPECT_EQ(member.getEndCutAngle(STARTV), -900);
    EXPECT_EQ(member.getEndCutAngle(ENDV), 0);
    EXPECT_EQ(member.getSecondCutAngle(STARTV), -600);
    EXPECT_EQ(member.getSecondCutAngle(ENDV), 300);

    member.setKind(DrawnKind::hasDoubleEndCut, false);
    member.mirror(pvector(Location2(0, -10), Location2(100, -10)));
    EXPECT_EQ(member.getEndCutAngle(STARTV), 900);
    EXPECT_EQ(member.getSecondCutAngle(STARTV), -600);
}

TEST(FrameMemberEdits, DoubleCutsAddPivotsOnlyWhenTheCutsDiffer)
{
    UnitSystemGuard units(false);
    frameBox member;
    member.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    member.setWidth(4.0);
    member.setKind(DrawnKind::hasDoubleEndCut, true);
    std::vector<Location2> points;
    member.setEndCutAngle(ENDV, 600);
    member.setSecondCutAngle(ENDV, -600);
    EXPECT_EQ(member.getOutline(points), 5);
    member.setEndCutAngle(STARTV, 1);
    EXPECT_EQ(member.getOutline(points), 5) << "a minute apart adds no pivot";
    member.setEndCutAngle(STARTV, 2);
    EXPECT_EQ(member.getOutline(points), 6);
}

TEST(FrameMemberEdits, BreakingSplitsJoistsBetweenTheirEndsOnly)
{
    UnitSystemGuard units(false);
    plan floor(nullptr);
    frameBox* member = joist(floor, {0, 0}, {120, 0});
    member->setEndHeights(100.0, 112.0);
    member->setEndCutAngle(ENDV, 600);
    EXPECT_EQ(member->breakAt({0, 0}, 1.0), nullptr) << "at its end";
    EXPECT_EQ(member->breakAt({120, 0}, 1.0), nullptr);
    EXPECT_EQ(member->breakAt({60, 30}, 1.0), nullptr) << "off the member";
    frameBox* piece = member->breakAt({30, 0}, 1.0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(member->getLength(), 30.0);
    EXPECT_EQ(piece->getLength(), 90.0);
    EXPECT_EQ(member->getEndHeight(ENDV), 103.0);
    EXPECT_EQ(piece->getEndHeight(STARTV), 103.0);
    EXPECT_EQ(member->getEndCutAngle(ENDV), 0);
    EXPECT_EQ(piece->getEndCutAngle(ENDV), 600);
    EXPECT_EQ(floor.getPicture().getObjectList().size(), 2);

    frameBox* truss = joist(floor, {0, 50}, {120, 50});
    truss->setKind(DrawnKind::isTruss, true);
    EXPECT_EQ(truss->breakAt({60, 50}, 1.0), nullptr);
}

TEST(FrameMemberEdits, AnUnfilledMemberIsPickedInsideItsBox)
{
    UnitSystemGuard units(false);
    frameBox member;
    member.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    member.setWidth(6.0);
    ASSERT_EQ(member.getFillStyleNumber(), 0);
    struct Case {
        int32_t mode;
        Location2 point;
        bool lowered;
    };
    // Inside, 2.5 from the nearest side: a pick (mode 2) or snap search
    // (mode 5) takes it as within the tolerance of 1; mode 0 keeps it.
    for (const Case& c : {Case{2, Location2(50, 0.5), true}, Case{5, Location2(30, 0.5), true},
                          Case{0, Location2(50, 0.5), false}}) {
        SCOPED_TRACE(c.mode);
        FindInfo info(1.0);
        info.mMode = c.mode;
        info.mPoint = c.point;
        FindInfoResult result(&member);
        member.findHit(info, result);
        if (c.lowered) {
            EXPECT_LT(result.mDistance, 1.0);
        } else {
            EXPECT_DOUBLE_EQ(result.mDistance, 2.5);
        }
    }
}

TEST(FrameMemberEdits, RotatingAboutAnEndTurnsTheCentreLineInItsVerticalPlane)
{
    UnitSystemGuard units(false);
    const double pi = 3.141592653589793;
    const double halfPitch = std::atan(0.5);
    const double run = std::sqrt(180.0);
    struct Case {
        double endTop;
        int16_t end;
        double angle;
        Location2 start;
        Location2 finish;
        double h0;
        double h1;
    };
    // A member from (0, 0) to (12, 0) with its top at 96 at end 0.
    for (const Case& c : {
             Case{96.0, STARTV, pi / 2.0, {0, 0}, {0, 0}, 96.0, 108.0},
             Case{96.0, STARTV, pi, {0, 0}, {-12, 0}, 96.0, 96.0},
             Case{102.0, STARTV, -halfPitch, {0, 0}, {run, 0}, 96.0, 96.0},
             Case{102.0, ENDV, -halfPitch, {12.0 - run, 0}, {12, 0}, 102.0, 102.0},
             Case{96.0, ENDV, halfPitch, {12.0 - 12.0 * std::cos(halfPitch), 0}, {12, 0},
                  96.0 - 12.0 * std::sin(halfPitch), 96.0},
         }) {
        SCOPED_TRACE(testing::Message() << c.end << " " << c.angle);
        frameBox member;
        member.setAxis(pvector(Location2(0, 0), Location2(12, 0)));
        member.setWidth(1.5);
        member.setEndHeights(96.0, c.endTop);
        member.rotateAboutEnd(c.end, c.angle);
        const Location2 start = member.getAxis().getStart();
        const Location2 finish = member.getAxis().getEndPoint(ENDV);
        EXPECT_NEAR(start.x, c.start.x, 1e-9);
        EXPECT_NEAR(start.y, c.start.y, 1e-9);
        EXPECT_NEAR(finish.x, c.finish.x, 1e-9);
        EXPECT_NEAR(finish.y, c.finish.y, 1e-9);
        EXPECT_NEAR(member.getEndHeight(STARTV), c.h0, 1e-9);
        EXPECT_NEAR(member.getEndHeight(ENDV), c.h1, 1e-9);
        EXPECT_DOUBLE_EQ(member.getWidth(), 1.5);
    }
}

TEST(FrameMemberEdits, MovesLocksAndDimensionPoints)
{
    UnitSystemGuard units(false);
    PlanScene s;
    frameBox* member = joist(s.floor, {0, 0}, {10, 0});
    member->setEndHeights(96.0, 100.0);
    member->move(Location3(3, 4, 2));
    expectPoint(Location3(member->getAxis().getStart(), member->getEndHeight(STARTV)), Location3(3, 4, 98));
    EXPECT_DOUBLE_EQ(member->getEndHeight(ENDV), 102.0);
    frameBox* stud = joist(s.floor, {0, 0}, {0, 10});
    stud->setKind(DrawnKind::isWallFraming, true);
    stud->move(Location3(1, 0, 2));
    EXPECT_DOUBLE_EQ(stud->getAxis().getStart().x, 1.0);
    EXPECT_DOUBLE_EQ(stud->getEndHeight(STARTV), 0.0);

    // Wall framing is locked only while its cross box resolves to it, or
    // in a locked plan; other members always.
    TovelView& view = s.scene.view;
    EXPECT_TRUE(member->isLockedIn(view));
    EXPECT_FALSE(stud->isLockedIn(view));
    stud->setCrossSection(std::make_unique<CrossBox>());
    ASSERT_EQ(stud->getCrossSection()->getMember().get(), stud);
    EXPECT_TRUE(stud->isLockedIn(view));
    stud->getCrossSection()->linkToMember(nullptr);
    EXPECT_FALSE(stud->isLockedIn(view));
    s.floor.setOwnerFlagBit0(true);
    EXPECT_TRUE(stud->isLockedIn(view));

    // Drawn as centre lines, a member is dimensioned at its ends; a post
    // and a member of a plain picture by its sides' corners.
    frameBox* post = joist(s.floor, {20, 0}, {24, 0});
    post->setKind(DrawnKind::isPost, true);
    const Location2 side1 = member->getSide(1).getStart();
    expectPoint(Location3(member->getDimensionPoint(105), 0.0), Location3(side1, 0.0));
    s.floor.getPicture().setFlags(BoxInterface::kPictureFramingAxes);
    expectPoint(Location3(member->getDimensionPoint(4), 0.0), Location3(3, 4, 0));
    expectPoint(Location3(member->getDimensionPoint(104), 0.0), Location3(3, 4, 0));
    expectPoint(Location3(member->getDimensionPoint(105), 0.0), Location3(13, 4, 0));
    expectPoint(Location3(post->getDimensionPoint(105), 0.0), Location3(post->getSide(1).getStart(), 0.0));
}

TEST(FrameMember3D, FramesOfJoistsRaftersAndTrusses)
{
    UnitSystemGuard units(false);
    OrientedBox3 frame;
    const Location3& o = frame.origin;
    const Location3& x = frame.x;
    const Location3& y = frame.y;
    const Location3& z = frame.z;
    frameBox level = memberOf(120.0, 1.5, 9.25, 96.0, 96.0);
    level.getAxes(frame);
    expectPoint(z, Location3(0, 0, 9.25));
    expectPoint(y, Location3(120, 0, 0));
    expectPoint(x, Location3(0, -1.5, 0));
    expectPoint(o, Location3(0, 0.75, 96.0 - 9.25));

    frameBox rafter(level);
    rafter.setAxis(pvector(Location2(0, 0), Location2(12, 0)));
    rafter.setEndHeights(96.0, 102.0);
    rafter.getAxes(frame);
    EXPECT_NEAR(z.z, 9.25 * 12.0 / std::sqrt(180.0), 1e-12);
    EXPECT_NEAR(z.x, -9.25 * 6.0 / std::sqrt(180.0), 1e-12);
    expectPoint(y, Location3(12, 0, 6));

    frameBox truss(level);
    truss.setKind(DrawnKind::isTruss, true);
    truss.setEndHeights(96.0, 180.0);
    truss.getAxes(frame);
    expectPoint(z, Location3(0, 0, 84));
    expectPoint(o, Location3(0, 0.75, 96.0));
}

TEST(FrameMember3D, PlanBoundsReachPastCutEndsAndCoverTheDepth)
{
    UnitSystemGuard units(false);
    frameBox member;
    member.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    member.setWidth(4.0);
    member.setDepth(9.25);
    member.setEndHeights(96.0, 100.0);
    member.setEndCutAngle(ENDV, 2700);
    BoundingBox box(0);
    member.addToBounds(nullptr, box);
    EXPECT_NEAR(box.maxX, 100.0 + 0.785398163397 * 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(box.minX, 0.0);
    EXPECT_DOUBLE_EQ(box.minY, -2.0);
    EXPECT_DOUBLE_EQ(box.minZ, 96.0 - 9.25);
    EXPECT_DOUBLE_EQ(box.maxZ, 100.0);

    frameBlocking row;
    row.setAxis(pvector(Location2(0, 0), Location2(100, 0)));
    row.setWidth(4.0);
    row.setKind(DrawnKind::staggeredLeft, true);
    BoundingBox staggered(0);
    row.addToBounds(nullptr, staggered);
    EXPECT_DOUBLE_EQ(staggered.maxY, 4.0);

    frameBox truss(member);
    truss.setEndCutAngle(ENDV, 0);
    truss.setKind(DrawnKind::isTruss, true);
    delete truss.setUtility(new trussInfo());
    BoundingBox labelled(0);
    truss.addToBounds(nullptr, labelled);
    EXPECT_DOUBLE_EQ(labelled.minX, -40.0);
    EXPECT_DOUBLE_EQ(labelled.minY, -6.0);
    BoundingBox kind2(2);
    truss.addToBounds(nullptr, kind2);
    EXPECT_DOUBLE_EQ(kind2.minX, 0.0);
}

TEST(FrameMember3D, BoundsInThreeDAreTheCornersOfTheFrame)
{
    UnitSystemGuard units(false);
    PlanScene s;
    frameBox rafter = memberOf(12.0, 1.5, 9.25, 96.0, 102.0);
    Object3DBounds bounds;
    rafter.get3DBoundsIn(s.scene.view, bounds, true);
    ASSERT_EQ(bounds.points.size(), 8u);
    // Square to the slope: the bottom lies behind the top by Z's run and
    // less than the depth below it. Corners by X share, then Y, then Z.
    const double down = 9.25 * 12.0 / std::sqrt(180.0);
    const double back = 9.25 * 6.0 / std::sqrt(180.0);
    const std::vector<Location3> expected = {
        {back, 0.75, 96.0 - down},   {0.0, 0.75, 96.0},   {12.0 + back, 0.75, 102.0 - down},  {12.0, 0.75, 102.0},
        {back, -0.75, 96.0 - down},  {0.0, -0.75, 96.0},  {12.0 + back, -0.75, 102.0 - down}, {12.0, -0.75, 102.0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        expectPoint(bounds.points[i], expected[i]);
    }
    expectPoint(bounds.centre, Location3(6.0 + back / 2.0, 0.0, 99.0 - down / 2.0));

    Object3DBounds level;
    frameBox joist(rafter);
    joist.setEndHeights(96.0, 96.0);
    joist.get3DBoundsIn(s.scene.view, level, false);
    ASSERT_EQ(level.points.size(), 8u);
    EXPECT_DOUBLE_EQ(level.points.front().z, 96.0 - 9.25);
    EXPECT_DOUBLE_EQ(level.points.back().z, 96.0);
    expectPoint(level.centre, Location3());
}

TEST(TrussPolyEdgeRecord, SevenFlagBitsAndAValueFromItsVersion)
{
    using Bytes = testing_support::ByteBuilder;
    for (const int32_t v : {1223, 1224}) {
        SCOPED_TRACE(v);
        Bytes b;
        b.u8(0xFF);
        if (v >= 1224) {
            b.i32(42);
        }
        memoryBufferIOStream in(b.data);
        in.setVersion(v);
        trussPolyEdge edge;
        edge.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(edge.getEdgeFlags(), 0x7F);
        EXPECT_EQ(edge.getEdgeValue(), v >= 1224 ? 42 : -1);
        memoryBufferIOStream out;
        edge.write(out);
        EXPECT_EQ(out.bytes(), Bytes().u8(0x7F).i32(v >= 1224 ? 42 : -1).data);
    }
    trussPolyEdge source;
    source.setEdgeFlags(0x15);
    source.setEdgeValue(7);
    trussPolyEdge copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.getEdgeFlags(), 0x15);
    EXPECT_EQ(copy.getEdgeValue(), 7);
    EXPECT_EQ(copy.getRecordType(), 280);
    EXPECT_EQ(copy.getUtilityType(), 8);
}

} // namespace
