// Corner boards and quoins: finding the corner of two walls near a click,
// placing the faces on the walls' outer surfaces, heights from the walls,
// the stored record, the plan outline and the materials-list row.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WallFloorFixture.h"
#include "common/ByteBuilder.h"
#include "common/MatDataFolder.h"
#include "common/PlainDrawingContext.h"
#include "common/TestSupport.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "model/FindInfo.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "foundation/transform.h"
#include "model/Object3DBounds.h"
#include "roof/Roof.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shell/AppPaths.h"
#include "wall/WallHeightSegment.h"
#include "wall/wallCorner.h"
#include "shape/OrientedBox3.h"

namespace {

// Sets the wall's top and bottom along all of its length.
void standWall(Wall& wall, double top, double bottom)
{
    wall.getHeightSegments() = {WallHeightSegment(WallHeightSegment::kTop, top, top),
                                WallHeightSegment(WallHeightSegment::kBase, bottom, bottom)};
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        segment.setPosition(0, 0.0);
        segment.setPosition(1, wall.getLength());
    }
}

// An L of two walls 6 thick, east from (0, 0) and north from (120, 0):
// its outer corner at (123, -3).
struct CornerFloor : OneWallFloor {
    CornerFloor()
    {
        east = addWall({0, 0}, {120, 0});
        north = addWall({120, 0}, {120, 120}, east->getVertices().back());
        for (Wall* wall : {east, north}) {
            standWall(*wall, 96, 0);
        }
    }
    // A corner of the document placed at the candidate near the point, in
    // the floor's corners.
    wallCorner* placeNear(const Location2& point)
    {
        WallCornerCandidate candidate;
        if (!findCornerCandidate(*floor, point, candidate)) {
            return nullptr;
        }
        auto* corner = new wallCorner(&document);
        floor->addWallCorner(corner);
        corner->joinPlan(floor);
        corner->placeAt(candidate);
        return corner;
    }
    Wall* east = nullptr;
    Wall* north = nullptr;
};

struct Drawn : testing_support::PlainDrawingContext {
    void drawLine(const Location2& a, const Location2& b) override { lines.emplace_back(a, b); }
    std::vector<std::pair<Location2, Location2>> lines;
};

void expectCornerPoint(const Location2& got, const Location2& expected)
{
    EXPECT_NEAR(got.x, expected.x, 1e-9);
    EXPECT_NEAR(got.y, expected.y, 1e-9);
}

} // namespace

using WallCorners = CornerFloor;

// The crossing of the outer surfaces nearest the click is the corner; each
// face starts there and runs along its wall's outer surface away from the
// other wall; face 0 lies on the wall the walls' crossing is right of.
TEST_F(WallCorners, AClickOutsideACornerFindsTheOuterCrossingAndPlacesTheFacesOnBothWalls)
{
    WallCornerCandidate candidate;
    ASSERT_TRUE(findCornerCandidate(*floor, {130, -10}, candidate));
    expectCornerPoint(candidate.point, {123, -3});
    EXPECT_NEAR(candidate.distance, std::hypot(7.0, 7.0), 1e-9);

    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(corner->hasBothWalls());
    corner->setThickness(12);
    corner->setWidth(56);
    const std::set<Wall*> walls = {corner->getWall(0), corner->getWall(1)};
    EXPECT_EQ(walls, (std::set<Wall*>{east, north}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const pvector& face = corner->getFace(i);
        expectCornerPoint(face.getStart(), {123, -3});
        const Location2 end = face.getEndPoint(1);
        if (corner->getWall(i) == east) {
            EXPECT_LT(end.x, 123.0) << "along the east wall, away from the corner";
            EXPECT_NEAR(end.y, -3.0, 1e-9);
        } else {
            EXPECT_GT(end.y, -3.0) << "up the north wall";
            EXPECT_NEAR(end.x, 123.0, 1e-9);
        }
    }
    // The corner lies on the outside of both walls; the wall ends at it.
    EXPECT_EQ(corner->getWallEnd(corner->getWall(0) == east ? 0 : 1), 1);
    EXPECT_EQ(corner->getWallEnd(corner->getWall(0) == north ? 0 : 1), 0);
}

// Of crossings at one distance the first found wins unless its walls differ
// in wall type and a later one's share one.
TEST_F(WallCorners, OfTwoCornersAtOneDistanceThePairSharingAWallTypeWins)
{
    // Types 1 and 2 alike in their layers: only their index tells them apart.
    genPlanInfo& defaults = *document.getGenInfo();
    defaults.clearWallTypes();
    for (int i = 0; i < 3; ++i) {
        defaults.addWallType(std::make_shared<WallType>());
    }
    Wall* south = addWall({120, 0}, {120, -120}, east->getVertices().back());
    east->setWallTypeIndexes(1, 0, 0);
    north->setWallTypeIndexes(2, 0, 0);
    south->setWallTypeIndexes(1, 0, 0);
    WallCornerCandidate candidate;
    // On the east wall's line: the inner crossings with the north and the
    // south wall lie at one distance.
    ASSERT_TRUE(findCornerCandidate(*floor, {100, 0}, candidate));
    const std::set<Wall*> walls = {candidate.walls[0], candidate.walls[1]};
    EXPECT_EQ(walls, (std::set<Wall*>{east, south}));
    north->setWallTypeIndexes(1, 0, 0);
    ASSERT_TRUE(findCornerCandidate(*floor, {100, 0}, candidate));
    EXPECT_EQ((std::set<Wall*>{candidate.walls[0], candidate.walls[1]}), (std::set<Wall*>{east, north}))
        << "with the types alike the first pair found";
}

// The search through the floor's index answers as a pass over every pair of
// walls would: on a grid of rooms, clicks here and there.
TEST_F(WallCorners, TheSearchNearTheClickAnswersAsTheWholePlanDoes)
{
    // A 4 x 4 grid of walls 120 apart joined at their crossings, besides
    // the L.
    std::vector<std::vector<WallVertexPtr>> points(5, std::vector<WallVertexPtr>(5));
    const double x0 = 500;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            Wall* wall = addWall({x0 + column * 120.0, row * 120.0}, {x0 + column * 120.0 + 120.0, row * 120.0},
                                 points[size_t(row)][size_t(column)]);
            points[size_t(row)][size_t(column)] = wall->getVertices().front();
            points[size_t(row)][size_t(column + 1)] = wall->getVertices().back();
        }
    }
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 4; ++row) {
            Wall* wall = addWall({x0 + column * 120.0, row * 120.0}, {x0 + column * 120.0, row * 120.0 + 120.0},
                                 points[size_t(row)][size_t(column)]);
            // The end joins the next row's point.
            (void)wall;
        }
    }
    // The pairwise scan: every two connected walls in list order.
    const auto everyPair = [this](const Location2& point) {
        auto& walls = floor->getWalls();
        double best = 1e300;
        Location2 answer;
        for (int32_t i = 0; i < walls.size(); ++i) {
            for (int32_t j = i + 1; j < walls.size(); ++j) {
                Wall* a = walls.getAt(i);
                Wall* b = walls.getAt(j);
                if (a == nullptr || b == nullptr || !a->isConnectedTo(*b)) {
                    continue;
                }
                for (const auto& pair : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}}) {
                    pvector la = a->getReferenceLine();
                    la.offsetSideways(a->getMainPart().getLayerBoundaryOffset(pair.first == 0 ? 0 : 100));
                    pvector lb = b->getReferenceLine();
                    lb.offsetSideways(b->getMainPart().getLayerBoundaryOffset(pair.second == 0 ? 0 : 100));
                    bool parallel = false;
                    const Location2 x = la.intersect(lb, parallel, 0.01);
                    if (!parallel && x.distanceTo(point) < best) {
                        best = x.distanceTo(point);
                        answer = x;
                    }
                }
            }
        }
        return answer;
    };
    for (const Location2 click : {Location2(130, -10), Location2(505, 7), Location2(741, 358), Location2(980, 490),
                                  Location2(620, 250), Location2(300, 60)}) {
        SCOPED_TRACE(testing::Message() << click.x << ", " << click.y);
        WallCornerCandidate candidate;
        ASSERT_TRUE(findCornerCandidate(*floor, click, candidate));
        const Location2 expected = everyPair(click);
        EXPECT_NEAR(candidate.point.distanceTo(click), expected.distanceTo(click), 1e-9);
    }
}

// Heights come from the walls, but a bottom or top the user set; a corner
// whose face starts well beyond its wall's end answers -1.
TEST_F(WallCorners, HeightsFollowTheWallsButWhatTheUserSet)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    standWall(*east, 100, 4);
    standWall(*north, 110, 2);
    EXPECT_EQ(corner->updateHeights(), 1);
    EXPECT_DOUBLE_EQ(corner->getBottom(), 4.0) << "the higher bottom";
    EXPECT_DOUBLE_EQ(corner->getTop(), 100.0) << "the lower top";
    corner->setFlags(wallCorner::kBottomSet | wallCorner::kTopSet);
    corner->setHeights(10, 50);
    EXPECT_EQ(corner->updateHeights(), 1);
    EXPECT_DOUBLE_EQ(corner->getBottom(), 10.0);
    EXPECT_DOUBLE_EQ(corner->getTop(), 50.0);
    // The east wall shortened to end 30 short of the corner: more than four
    // half thicknesses.
    east->setReferenceLine(pvector(Location2(0, 0), Location2(90, 0)));
    EXPECT_EQ(corner->updateHeights(), -1);
}

// The two boards are drawn as six edges from the outer corner; faces in line
// draw nothing.
TEST_F(WallCorners, ThePlanOutlineIsTwoBoardsOutsideTheWalls)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(16);
    corner->setWidth(16 * 4 + 16);
    Drawn drawn;
    corner->drawObject(drawn);
    ASSERT_EQ(drawn.lines.size(), 6u);
    // Boards 1 thick and 4 long outside the corner at (123, -3): the outer
    // corner at (124, -4).
    for (const auto& line : drawn.lines) {
        EXPECT_GE(line.first.x, 118.999);
        EXPECT_LE(line.first.x, 124.001);
        EXPECT_GE(line.first.y, -4.001);
        EXPECT_LE(line.first.y, 1.001);
    }
    expectCornerPoint(drawn.lines[0].first, {124, -4});
    BoundingBox box;
    corner->addToBounds(nullptr, box);
    EXPECT_TRUE(box.isValid());

    wallCorner straight(&document);
    straight.setFace(0, pvector(Location2(0, 0), Vector2(1.0, 0.0, 4.0)));
    straight.setFace(1, pvector(Location2(0, 0), Vector2(-1.0, 0.0, 4.0)));
    Drawn none;
    straight.drawObject(none);
    EXPECT_TRUE(none.lines.empty());
}

// The width counts the lapped thickness where one board covers the other's
// end; a width below the thickness leaves faces of no length.
TEST_F(WallCorners, TheWidthCountsTheLappedThickness)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(12);
    corner->setWidth(56);
    EXPECT_EQ(corner->getWidth(), 56);
    const double lapped = 56 - corner->getFace(0).getLength() * gLengthSubdivisions;
    EXPECT_TRUE(lapped == 0.0 || lapped == 12.0) << lapped;
    corner->setWidth(4);
    EXPECT_GE(corner->getFace(0).getLength(), 0.0);
    corner->setThickness(24);
    EXPECT_GE(corner->getFace(1).getLength(), 0.0);
}

// The record: the newest layout read back whole; an old layout without
// courses; a truncated record refused.
TEST_F(WallCorners, TheRecordReadsBackAndOldOrShortRecordsAreHandled)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setStyle(wallCorner::kStaggeredQuoins);
    corner->setThickness(24);
    corner->setWidth(384);
    corner->setBlockHeight(192);
    corner->setGap(24);
    corner->setHeights(2.5, 97.25);
    corner->setFlags(wallCorner::kOtherFaceFirst);
    corner->setMaterial(17);
    memoryBufferIOStream out;
    out.setDocument(&document);
    corner->write(out);
    const std::vector<uint8_t> bytes = out.bytes();

    memoryBufferIOStream in(bytes);
    in.setDocument(&document);
    wallCorner back(nullptr);
    back.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    back.joinPlan(floor);
    EXPECT_EQ(back.getStyle(), wallCorner::kStaggeredQuoins);
    EXPECT_EQ(back.getThickness(), 24);
    EXPECT_EQ(back.getWidth(), corner->getWidth());
    EXPECT_EQ(back.getBlockHeight(), 192);
    EXPECT_EQ(back.getGap(), 24);
    EXPECT_EQ(back.getFlags(), wallCorner::kOtherFaceFirst);
    EXPECT_EQ(back.getMaterial(), 17);
    EXPECT_DOUBLE_EQ(back.getBottom(), 2.5);
    EXPECT_DOUBLE_EQ(back.getTop(), 97.25);
    EXPECT_EQ(back.getWall(0), corner->getWall(0));
    EXPECT_EQ(back.getWall(1), corner->getWall(1));
    expectCornerPoint(back.getFace(1).getStart(), corner->getFace(1).getStart());

    // Cut short anywhere, the read fails rather than inventing fields.
    for (const size_t cut : {bytes.size() - 1, bytes.size() - 9, bytes.size() / 2}) {
        SCOPED_TRACE(cut);
        memoryBufferIOStream shortIn(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        shortIn.setDocument(&document);
        wallCorner damaged(nullptr);
        EXPECT_ANY_THROW(damaged.read(shortIn));
    }
}

namespace {

struct CornerBytes : testing_support::LittleEndianBytes<CornerBytes> {};

// A face as files before version 300 hold it: the point and the vector
// each after 4 bytes of padding, 2 more after the vector.
std::vector<uint8_t> oldFaceBytes(const pvector& face)
{
    CornerBytes b;
    b.zeros(4).f64(face.getStart().x).f64(face.getStart().y);
    b.zeros(4).f64(face.getVector().dx).f64(face.getVector().dy).f64(face.getVector().length).zeros(2);
    return b.get();
}

} // namespace

// A record of version 192 (before courses were stored): walls named by their
// slot in the plan, a material of an old number, heights as floats; the
// quoins read without course height or gap.
TEST_F(WallCorners, ARecordOlderThanCoursesReadsWithoutCourseHeightOrGap)
{
    constexpr int32_t v = 192;
    const pvector face0(Location2(123, -3), Vector2(-1.0, 0.0, 3.5));
    const pvector face1(Location2(123, -3), Vector2(0.0, 1.0, 3.5));
    CornerBytes b;
    b.zeros(4);                    // the object padding of old files
    b.i16(wallCorner::kStaggeredQuoins).i16(1).i16(0);
    b.u8(0).u8(12);                // no colour; old material 12
    b.i16(0).i16(0);               // flags, reserved
    b.append(oldFaceBytes(face0)).append(oldFaceBytes(face1));
    b.i16(0).i16(1);               // the walls by slot
    b.i16(1).i16(0).i16(1).i16(1); // ends, sides
    b.f32(1.5f).f32(90.0f);
    b.i16(12);
    memoryBufferIOStream in(b.get());
    in.setVersion(v);
    in.setDocument(&document);
    wallCorner old(nullptr);
    old.read(in);
    EXPECT_EQ(in.tell(), b.size()) << "read whole, nothing more";
    old.joinPlan(floor);
    EXPECT_EQ(old.getBlockHeight(), 0);
    EXPECT_EQ(old.getGap(), 0);
    EXPECT_EQ(old.getThickness(), 12);
    EXPECT_EQ(old.getMaterial(), 12);
    EXPECT_DOUBLE_EQ(old.getTop(), 90.0);
    EXPECT_EQ(old.getWall(0), floor->getWalls().getAt(0));
    EXPECT_EQ(old.getWall(1), floor->getWalls().getAt(1));
    // The version after reads the two course values.
    CornerBytes newer = b;
    newer.i16(192).i16(24);
    memoryBufferIOStream later(newer.get());
    later.setVersion(v + 1);
    later.setDocument(&document);
    wallCorner courses(nullptr);
    courses.read(later);
    EXPECT_EQ(courses.getBlockHeight(), 192);
    EXPECT_EQ(courses.getGap(), 24);
}

// One row of exterior trim per corner: thickness and width in its
// description, the material's name, its height as the count; a list
// restricted to an area takes it only when the area holds the corner point.
TEST_F(WallCorners, ACornerListsOneTrimRowOfItsHeight)
{
    testing_support::DataFolderGuard data(
        "ITEM\nEX\n1\n260 Trim,%s x %s Board,%s x %s mm Board\n");
    auto cedar = std::make_shared<matDesc>();
    cedar->setName("Cedar");
    const int16_t number = document.getGenInfo()->addMatDesc(cedar);
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(12);
    corner->setWidth(56);
    corner->setHeights(0.0, 96.4);
    corner->setMaterial(static_cast<uint16_t>(number));
    matList list;
    corner->addMaterialListItems(list);
    ASSERT_EQ(list.rows(wallCorner::kRowCategory).size(), 1u);
    const matRecord& row = list.rows(wallCorner::kRowCategory).front();
    EXPECT_EQ(row.getDescription(), "3/4 x 3 1/2 Board - cedar");
    EXPECT_EQ(row.getSize(), "Trim");
    EXPECT_EQ(row.getCount(), 96);
    EXPECT_EQ(row.getItemNumber(), wallCorner::kRowItem);

    polyLineS outside;
    outside.setFromPoints({Location2(500, 500), Location2(600, 500), Location2(600, 600)}, false, true);
    matList restricted;
    restricted.setAreaPolyline(&outside);
    corner->addMaterialListItems(restricted);
    EXPECT_EQ(restricted.rowCount(), 0u);

    wallCorner loose(nullptr);
    matList none;
    loose.addMaterialListItems(none);
    EXPECT_EQ(none.rowCount(), 0u) << "a corner of no document adds nothing";
    auto* bare = new wallCorner(&document);
    floor->addWallCorner(bare);
    bare->joinPlan(floor);
    bare->addMaterialListItems(none);
    EXPECT_EQ(none.rowCount(), 0u) << "a corner without its walls adds nothing";
}

// In a metric document a division is a millimetre (25 to the nominal
// inch of 2.5): the row names the board's sizes in millimetres and the
// boards stand that thick outside the walls.
TEST_F(WallCorners, AMetricCornerReadsItsSizesInMillimetres)
{
    testing_support::DataFolderGuard data("ITEM\nEX\n1\n260 Trim,%s x %s Board,%s x %s mm Board\n");
    UnitSystemGuard metric(true);
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(25);
    corner->setWidth(87);
    EXPECT_EQ(corner->getWidth(), 87);
    corner->setHeights(0.0, 240.0);
    matList list;
    corner->addMaterialListItems(list);
    ASSERT_EQ(list.rows(wallCorner::kRowCategory).size(), 1u);
    EXPECT_EQ(list.rows(wallCorner::kRowCategory).front().getDescription().substr(0, 16), "25 x 87 mm Board");
    // The outer corner lies a board thickness of 2.5 outside the walls'
    // corner at (123, -3).
    Drawn drawn;
    corner->drawObject(drawn);
    ASSERT_EQ(drawn.lines.size(), 6u);
    expectCornerPoint(drawn.lines[0].first, {125.5, -5.5});
}

// Earlier builds wrote corners as empty records: such a record reads as a
// corner without walls, which the next rebuild removes.
TEST_F(WallCorners, AnEmptyRecordOfAnEarlierBuildReadsAsACornerTheRebuildRemoves)
{
    memoryBufferIOStream in(std::vector<uint8_t>{});
    in.setDocument(&document);
    in.pushRecordEnd(0);
    auto* empty = new wallCorner(nullptr);
    empty->read(in);
    in.popRecordEnd();
    EXPECT_EQ(in.tell(), 0u);
    floor->addWallCorner(empty);
    empty->joinPlan(floor);
    wallCorner* kept = placeNear({130, -10});
    ASSERT_NE(kept, nullptr);
    document.fixWallCornerHeights();
    EXPECT_EQ(floor->getWallCorners().countObjects(), 1);
    EXPECT_EQ(floor->getWallCorners().indexOf(kept), 1) << "the corner with its walls stays where it was";
    EXPECT_DOUBLE_EQ(kept->getTop(), 96.0);
}

// Courses up the corner: one for a board; quoins in blocks and gaps, the
// long block of staggered quoins on alternate faces from the face that runs
// along x (the other with flag bit 2), uniform ones on the grid from 0.
TEST_F(WallCorners, QuoinsRunInCoursesWithTheLongBlockAlternating)
{
    wallCorner corner(&document);
    corner.setFace(0, pvector(Location2(0, 0), Vector2(1.0, 0.0, 24.0)));
    corner.setFace(1, pvector(Location2(0, 0), Vector2(0.0, 1.0, 24.0)));
    corner.setBlockHeight(192);
    corner.setGap(24);
    corner.setHeights(0.0, 40.0);

    corner.setStyle(wallCorner::kBoard);
    ASSERT_EQ(corner.getCourses().size(), 1u);
    EXPECT_DOUBLE_EQ(corner.getCourses()[0].top, 40.0);

    // Courses of 12 with gaps of 1 1/2 up to 40: starts at 0, 13.5, 27;
    // the last one cut at the top.
    corner.setStyle(wallCorner::kStaggeredQuoins);
    std::vector<wallCorner::Course> courses = corner.getCourses();
    ASSERT_EQ(courses.size(), 3u);
    EXPECT_DOUBLE_EQ(courses[1].bottom, 13.5);
    EXPECT_DOUBLE_EQ(courses[2].top, 39.0);
    EXPECT_EQ(courses[0].weights, (std::array<double, 2>{1.0, 0.5})) << "face 0 runs due east: its block is long";
    EXPECT_EQ(courses[1].weights, (std::array<double, 2>{0.5, 1.0}));
    corner.setFlags(wallCorner::kOtherFaceFirst);
    EXPECT_EQ(corner.getCourses()[0].weights, (std::array<double, 2>{0.5, 1.0}));
    corner.setFlags(0);

    // Mirrored quoins: half blocks on both faces first, then whole ones.
    corner.setStyle(wallCorner::kMirroredQuoins);
    courses = corner.getCourses();
    EXPECT_EQ(courses[0].weights, (std::array<double, 2>{1.0, 1.0}));
    EXPECT_EQ(courses[1].weights, (std::array<double, 2>{0.5, 0.5}));

    // Uniform quoins from a bottom off the grid: the first course is cut at
    // the bottom.
    corner.setStyle(wallCorner::kUniformQuoins);
    corner.setHeights(5.0, 40.0);
    courses = corner.getCourses();
    ASSERT_FALSE(courses.empty());
    EXPECT_DOUBLE_EQ(courses[0].bottom, 5.0);
    EXPECT_DOUBLE_EQ(courses[0].top, 12.0);
    EXPECT_DOUBLE_EQ(courses[1].bottom, 13.5);

    // A top within a gap and a tolerance of the first start: no courses.
    corner.setStyle(wallCorner::kStaggeredQuoins);
    corner.setHeights(10.0, 12.4);
    EXPECT_TRUE(corner.getCourses().empty());
    corner.setHeights(10.0, 12.6);
    EXPECT_EQ(corner.getCourses().size(), 1u);
}

// Moving the top edge marks the top as set: height updates leave it.
TEST_F(WallCorners, AMovedTopStaysThroughHeightUpdates)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->updateHeights(), 1);
    corner->moveHeightEdge(1, 6.0);
    EXPECT_EQ(corner->getFlags() & wallCorner::kTopSet, wallCorner::kTopSet);
    EXPECT_EQ(corner->getFlags() & wallCorner::kBottomSet, 0);
    standWall(*east, 120, 0);
    standWall(*north, 120, 0);
    EXPECT_EQ(corner->updateHeights(), 1);
    EXPECT_DOUBLE_EQ(corner->getTop(), 102.0);
    corner->moveHeightEdge(0, 2.0);
    EXPECT_DOUBLE_EQ(corner->getBottom(), 2.0);
    EXPECT_EQ(corner->getFlags() & wallCorner::kBottomSet, wallCorner::kBottomSet);
}

// A click on a board or within the pick distance of it finds the corner and
// its face; a click farther off does not.
TEST_F(WallCorners, APickOnABoardFindsTheCornerAndItsFace)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(16);
    corner->setWidth(16 * 4 + 16);
    const int eastFace = corner->getWall(0) == east ? 0 : 1;
    struct Case {
        const char* what;
        Location2 point;
        bool hit;
        int face;
        double distance;
    };
    // The boards lie 1 thick outside the corner at (123, -3): along the east
    // wall's outer surface (y from -3 to -4, x from 119 to 123) and up the
    // north wall's (x from 123 to 124).
    const std::vector<Case> cases = {
        {"on the east board", {121, -3.5}, true, eastFace, 0.0},
        {"beside the north board", {126.5, 0}, true, 1 - eastFace, 2.5},
        {"far off", {160, 40}, false, -1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FindInfo info(3.0);
        info.mPoint = c.point;
        FindInfoResult result(corner);
        corner->findHit(info, result);
        EXPECT_EQ(result.mObject != nullptr && result.mDistance <= 3.0, c.hit);
        if (c.hit) {
            EXPECT_EQ(result.mIndex, c.face);
            EXPECT_NEAR(result.mDistance, c.distance, 1e-9);
        }
    }
}

// Mirrored, the faces are reflected and change places with their walls,
// ends and sides; a mirrored wall runs the other way, so the end codes turn.
TEST_F(WallCorners, MirroringReflectsTheFacesAndSwapsTheirWallsEndsAndSides)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(12);
    corner->setWidth(56);
    const std::array<pvector, 2> faces = {corner->getFace(0), corner->getFace(1)};
    const std::array<Wall*, 2> walls = {corner->getWall(0), corner->getWall(1)};
    const std::array<int16_t, 2> ends = {corner->getWallEnd(0), corner->getWallEnd(1)};
    const std::array<int16_t, 2> sides = {corner->getWallSide(0), corner->getWallSide(1)};
    ASSERT_NE(ends[0], ends[1]);
    // Across the line y = 50.
    corner->mirror(pvector(Location2(-40, 50), Vector2(1.0, 0.0, 10.0)));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const pvector& before = faces[size_t(1 - i)];
        const pvector& now = corner->getFace(i);
        expectCornerPoint(now.getStart(), {before.getStart().x, 100.0 - before.getStart().y});
        expectCornerPoint(now.getEndPoint(1), {before.getEndPoint(1).x, 100.0 - before.getEndPoint(1).y});
        EXPECT_EQ(corner->getWall(i), walls[size_t(1 - i)]);
        EXPECT_EQ(corner->getWallEnd(i), 1 - ends[size_t(1 - i)]);
        EXPECT_EQ(corner->getWallSide(i), sides[size_t(1 - i)]);
    }
    // A quarter turn about the corner point turns both faces with it.
    const Location2 point = corner->getFace(0).getStart();
    const pvector first = corner->getFace(0);
    transform turn;
    turn.setRotationAbout(point, 0.0, 1.0);
    corner->transform(turn);
    expectCornerPoint(corner->getFace(0).getStart(), point);
    const Location2 end = corner->getFace(0).getEndPoint(1);
    const Location2 was = first.getEndPoint(1);
    expectCornerPoint(end, {point.x - (was.y - point.y), point.y + (was.x - point.x)});
    EXPECT_NEAR(corner->getFace(0).getLength(), first.getLength(), 1e-9);
}

// A split wall hands the corner at its old end to the new wall; a wall
// joined into another hands its corners to the wall that stays.
TEST_F(WallCorners, CornersFollowWhenTheirWallIsSplitOrJoinedIntoAnother)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    const int eastSlot = corner->getWall(0) == east ? 0 : 1;
    ASSERT_EQ(corner->getWallEnd(eastSlot), 1) << "the corner lies at the east wall's end";
    // A corner at the start of the west half stays with it.
    Wall* west = addWall({-120, 0}, {0, 0});
    west->getVertices().back() = east->getVertices().front();
    east->getVertices().front()->addWall(west, false);
    WallCornerCandidate candidate;
    ASSERT_TRUE(findCornerCandidate(*floor, {-2, -10}, candidate));

    Wall* fresh = east->splitAtPoint({60, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(corner->getWall(eastSlot), fresh);
    EXPECT_EQ(corner->getWall(1 - eastSlot), north);

    // The half beyond the split joins the first half again: the corner names
    // the wall that stays.
    WallVertex* shared = east->getVertices().back().get();
    east->absorb(fresh, shared);
    EXPECT_EQ(corner->getWall(eastSlot), east);
    EXPECT_TRUE(corner->hasBothWalls());
}

// The corner's edges: the face toward which a point lies, the height edges
// in the face's own elevation, the 3D bounds about the corner's middle.
TEST_F(WallCorners, EdgesAndBoundsComeFromTheFacesAndTheHeights)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(12);
    corner->setWidth(56);
    corner->setHeights(2.0, 90.0);
    const int eastFace = corner->getWall(0) == east ? 0 : 1;
    EXPECT_EQ(corner->closestPoint({110, -8}), eastFace) << "beside the east face";
    EXPECT_EQ(corner->closestPoint({126, 10}), 1 - eastFace) << "beside the north face";
    EXPECT_EQ(corner->closestPoint({133, 7}), 0) << "as near to both: edge 0";
    // Picked in a view: through the view's transform into the plan.
    TovelView turned;
    turned.getDevTrans3().placeCamera(Location3(120, 0, 48), 300.0, 30.0, 60.0);
    for (const Location2& p : {Location2(110, -8), Location2(126, 10)}) {
        const Location3 picked = turned.getDevTrans3().planToDevice3(Location3(p, 0.0));
        EXPECT_EQ(corner->closestPoint(turned, picked), corner->closestPoint(p));
    }
    EXPECT_NE(corner->closestPoint(turned, turned.getDevTrans3().planToDevice3(Location3(110, -8, 0.0))),
              corner->closestPoint(turned, turned.getDevTrans3().planToDevice3(Location3(126, 10, 0.0))));

    Location3 origin, x, y, z;
    OrientedBox3 frame{origin, x, y, z};
    corner->getAxes(frame);
    origin = frame.origin;
    x = frame.x;
    y = frame.y;
    z = frame.z;
    BoundingBox box;
    corner->addToBounds(nullptr, box);
    EXPECT_DOUBLE_EQ(origin.x, box.minX);
    EXPECT_DOUBLE_EQ(origin.z, 2.0);
    EXPECT_DOUBLE_EQ(x.x, box.maxX - box.minX);
    EXPECT_DOUBLE_EQ(z.z, 88.0);

    const double length = corner->getFace(1).getLength();
    const pvector top = corner->getEdgeBox(1, 1);
    expectCornerPoint(top.getStart(), {0, 88});
    expectCornerPoint(top.getEndPoint(1), {length, 88});
    const pvector bottom = corner->getEdgeBox(1, 0);
    expectCornerPoint(bottom.getStart(), {0, 0});
    expectCornerPoint(bottom.getEndPoint(1), {length, 0});
    EXPECT_DOUBLE_EQ(corner->getEdgeBox(1, 2).getLength(), 0.0);

    TovelView view;
    Object3DBounds bounds;
    corner->get3DBoundsIn(view, bounds, true);
    const Location2 middle = corner->getPosition();
    EXPECT_NEAR(bounds.centre.x, middle.x, 1e-9);
    EXPECT_NEAR(bounds.centre.y, middle.y, 1e-9);
    EXPECT_DOUBLE_EQ(bounds.centre.z, 46.0);
    ASSERT_EQ(bounds.points.size(), 8u);
    EXPECT_DOUBLE_EQ(bounds.points[0].z, 2.0);
    EXPECT_DOUBLE_EQ(bounds.points[1].z, 90.0);
}

// A wall top that falls away from the corner lets the trim run up the slope,
// but not above a roof just over the corner.
TEST_F(WallCorners, ASlopedWallTopStopsUnderTheRoofOverTheCorner)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(12);
    corner->setWidth(384);
    // The north wall's top falls from 150 at its start to 30 at its end.
    north->getHeightSegments() = {WallHeightSegment(WallHeightSegment::kTop, 150, 30),
                                  WallHeightSegment(WallHeightSegment::kBase, 0, 0)};
    for (WallHeightSegment& segment : north->getHeightSegments()) {
        segment.setPosition(0, 0.0);
        segment.setPosition(1, north->getLength());
    }
    const int northFace = corner->getWall(0) == north ? 0 : 1;
    const double length = corner->getFace(northFace).getLength();
    ASSERT_GT(length, 18.0);
    // Probes 4.5 from each end of the face, which starts 3 before the wall.
    ASSERT_EQ(corner->updateHeights(), 1);
    EXPECT_NEAR(corner->getTop(), 96.0 + (148.5 - (157.5 - length)), 1e-9) << "no roof: up the whole slope";

    auto* roof = new Roof();
    const Location2 p[] = {{60, -60}, {200, -60}, {200, 60}, {60, 60}};
    for (int i = 0; i < 4; ++i) {
        roof->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
    }
    roof->setClosed(true);
    roof->recalculate();
    roof->setElevation(140.0);
    floor->getPicture().addObject(roof);
    ASSERT_EQ(corner->updateHeights(), 1);
    EXPECT_NEAR(corner->getTop(), 96.0 + (139.5 - (157.5 - length)), 1e-9) << "half an inch under the roof";

    // A roof far above the wall top is no limit.
    roof->setElevation(400.0);
    ASSERT_EQ(corner->updateHeights(), 1);
    EXPECT_NEAR(corner->getTop(), 96.0 + (148.5 - (157.5 - length)), 1e-9);
}

namespace {

std::vector<Face*> cornerFaces(plan3D& model, wallCorner& corner)
{
    std::vector<Face*> faces;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && face->getOwner() == &corner) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

double lowest(const std::vector<Face*>& faces, int axis)
{
    double least = 1e300;
    for (const Face* face : faces) {
        for (const Location3& v : face->getVertices()) {
            least = std::min(least, axis == 0 ? v.x : axis == 1 ? v.y : v.z);
        }
    }
    return least;
}

double highest(const std::vector<Face*>& faces, int axis)
{
    double most = -1e300;
    for (const Face* face : faces) {
        for (const Location3& v : face->getVertices()) {
            most = std::max(most, axis == 0 ? v.x : axis == 1 ? v.y : v.z);
        }
    }
    return most;
}

} // namespace

// In 3D a corner board is one block per face from the bottom to the top
// (outer side, end cap, bottom and top each); quoins are their courses, the
// long block of a staggered course on the face due east first.
TEST_F(WallCorners, TheBoardsAndCoursesBecomeBlocksIn3D)
{
    wallCorner corner(&document);
    // Face 0 runs due east, face 1 due north, from the corner at the origin;
    // face 0's board lies to its right (south), face 1's to its left (west).
    corner.setFace(0, pvector(Location2(0, 0), Vector2(1.0, 0.0, 24.0)));
    corner.setFace(1, pvector(Location2(0, 0), Vector2(0.0, 1.0, 24.0)));
    corner.setThickness(16);
    corner.setHeights(0.0, 40.0);
    corner.setStyle(wallCorner::kBoard);
    {
        plan3D model(floor, document.getGenInfo());
        EXPECT_EQ(corner.buildFaces(model), 8);
        const std::vector<Face*> faces = cornerFaces(model, corner);
        ASSERT_EQ(faces.size(), 8u);
        EXPECT_DOUBLE_EQ(lowest(faces, 2), 0.0);
        EXPECT_DOUBLE_EQ(highest(faces, 2), 40.0);
        EXPECT_DOUBLE_EQ(lowest(faces, 1), -1.0) << "one inch outside face 0";
        EXPECT_DOUBLE_EQ(lowest(faces, 0), -1.0) << "one inch outside face 1";
        EXPECT_DOUBLE_EQ(highest(faces, 0), 24.0);
        EXPECT_DOUBLE_EQ(highest(faces, 1), 24.0);
        for (const Face* face : faces) {
            EXPECT_EQ(face->getVertices().size(), 4u);
        }
    }

    // Staggered quoins, courses of 12 with gaps of 1 1/2 up to 40: three
    // courses, the first long on face 0 (east) and short on face 1.
    corner.setStyle(wallCorner::kStaggeredQuoins);
    corner.setBlockHeight(192);
    corner.setGap(24);
    {
        plan3D model(floor, document.getGenInfo());
        EXPECT_EQ(corner.buildFaces(model), 24);
        std::vector<Face*> first;
        for (Face* face : cornerFaces(model, corner)) {
            if (highest({face}, 2) <= 12.0) {
                first.push_back(face);
            }
        }
        ASSERT_EQ(first.size(), 8u);
        EXPECT_DOUBLE_EQ(highest(first, 0), 24.0) << "whole on the east face";
        EXPECT_DOUBLE_EQ(highest(first, 1), 12.0) << "half on the north face";
    }
    corner.setFlags(wallCorner::kOtherFaceFirst);
    {
        plan3D model(floor, document.getGenInfo());
        corner.buildFaces(model);
        std::vector<Face*> first;
        for (Face* face : cornerFaces(model, corner)) {
            if (highest({face}, 2) <= 12.0) {
                first.push_back(face);
            }
        }
        EXPECT_DOUBLE_EQ(highest(first, 0), 12.0);
        EXPECT_DOUBLE_EQ(highest(first, 1), 24.0);
    }
    // A top within a gap and a tolerance of the bottom: nothing.
    corner.setHeights(10.0, 12.4);
    {
        plan3D model(floor, document.getGenInfo());
        EXPECT_EQ(corner.buildFaces(model), 0);
    }
    // Faces in line have no mitre: nothing.
    corner.setStyle(wallCorner::kBoard);
    corner.setFace(1, pvector(Location2(0, 0), Vector2(-1.0, 0.0, 24.0)));
    {
        plan3D model(floor, document.getGenInfo());
        EXPECT_EQ(corner.buildFaces(model), 0);
    }
}

// Selected, the board of the chosen face is outlined along its line (both
// faces with none chosen); a 3D view limited to walls shows the corner only
// with both its walls.
TEST_F(WallCorners, TheSelectedOutlineFollowsTheChosenFaceAndLimitedViewsNeedBothWalls)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    corner->setThickness(12);
    corner->setWidth(56);
    for (const int16_t handle : {int16_t(-1), int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(handle);
        Drawn drawn;
        corner->drawSelected(drawn, handle);
        ASSERT_FALSE(drawn.lines.empty());
        std::set<int> faces;
        for (const auto& [a, b] : drawn.lines) {
            for (const Location2& p : {a, b}) {
                for (int i = 0; i < 2; ++i) {
                    const pvector& face = corner->getFace(i);
                    const double along = face.distanceAlong(STARTV, p);
                    const Location2 on = face.getPointAlong(along, STARTV);
                    if (on.distanceTo(p) < 1e-9 && along > 1e-9 && along <= face.getLength() + 1e-9) {
                        faces.insert(i);
                    }
                }
                // Every point lies on a face line between its ends.
                bool onAFace = false;
                for (int i = 0; i < 2; ++i) {
                    const pvector& face = corner->getFace(i);
                    const double along = face.distanceAlong(STARTV, p);
                    onAFace = onAFace || (face.getPointAlong(along, STARTV).distanceTo(p) < 1e-9 && along > -1e-9 &&
                                          along <= face.getLength() + 1e-9);
                }
                EXPECT_TRUE(onAFace);
            }
        }
        const std::set<int> expected = handle < 0 ? std::set<int>{0, 1} : std::set<int>{handle};
        EXPECT_EQ(faces, expected);
    }

    viewScene scene(&document, floor);
    Face face(4);
    EXPECT_TRUE(corner->isFaceShownIn(face, scene));
    scene.setLimitedTo({east->getPlanIndex()}, {});
    EXPECT_FALSE(corner->isFaceShownIn(face, scene));
    scene.setLimitedTo({east->getPlanIndex(), north->getPlanIndex()}, {});
    EXPECT_TRUE(corner->isFaceShownIn(face, scene));
}

// The corner's 3D blocks are built again when it follows its walls or its
// heights change, not when a rebuild finds it as it was.
TEST_F(WallCorners, FollowingTheWallsOrNewHeightsMakeTheBlocksStale)
{
    wallCorner* corner = placeNear({130, -10});
    ASSERT_NE(corner, nullptr);
    ASSERT_EQ(corner->updateHeights(), 1);
    corner->setFacesValid(true);
    ASSERT_EQ(corner->updateHeights(), 1);
    EXPECT_TRUE(corner->areFacesValid()) << "the same heights";
    standWall(*east, 110, 0);
    standWall(*north, 110, 0);
    ASSERT_EQ(corner->updateHeights(), 1);
    EXPECT_FALSE(corner->areFacesValid());
    corner->setFacesValid(true);
    corner->followWalls();
    EXPECT_FALSE(corner->areFacesValid());
    corner->setFacesValid(true);
    corner->moveHeightEdge(1, 2.0);
    EXPECT_FALSE(corner->areFacesValid());
}
