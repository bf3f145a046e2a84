// Rooms as the plan shows them, on an off-screen context: the selected
// outline on the walls' inner faces, the label, hits inside and on the
// outline, the kept display outlines, and the clip region of a room.
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/polyLine.h"
#include "draw/DrawFixture.h"
#include "edit/edit.h"
#include "foundation/BoundingBox.h"
#include "model/fillStyle.h"
#include "model/FindInfo.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shell/PrefMgr.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "WallPlanFixture.h"

namespace {

using rooms_test::WallPlan;

struct RoomScene : ::testing::Test, WallPlan {
    RoomScene() : scene(220, 170) { scene.context.setVisibleRect({0.0, 0.0, 220.0, 170.0}); }
    room* roomAt(Location2 p) { return floor->findRoomAt(p, -1, nullptr); }
    std::vector<Wall*> rectangle() { return loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}}); }
    room* outer()
    {
        for (room* r : rooms()) {
            if (r->getRoomType() == RoomType::kExterior) {
                return r;
            }
        }
        return nullptr;
    }
    draw_test::Scene scene;
};

bool hits(room& r, Location2 p, double tolerance = 2.0)
{
    FindInfo info(tolerance);
    info.mPoint = p;
    FindInfoResult result(&r);
    r.findHit(info, result);
    // A hit is answered just below the tolerance, a miss with no distance.
    return result.mDistance < std::numeric_limits<double>::max();
}

TEST_F(RoomScene, TheSelectedOutlineIsDrawnOnTheFourInnerFaces)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    FindInfoResult picked(inside);
    edit controller(scene.view, picked);
    inside->drawSelected(scene.context, controller);
    const auto painted = scene.target.painted();
    ASSERT_FALSE(painted.empty());
    int faces[4] = {0, 0, 0, 0};
    for (const auto& [x, y] : painted) {
        const bool left = std::abs(x - 3) <= 1;
        const bool right = std::abs(x - 189) <= 1;
        const bool bottom = std::abs(y - 3) <= 1;
        const bool top = std::abs(y - 141) <= 1;
        // The outline on the faces, the selection fill inside them: nothing
        // reaches the centre lines or the outer faces.
        EXPECT_TRUE(x >= 2 && x <= 190 && y >= 2 && y <= 142) << x << "," << y;
        faces[0] += left;
        faces[1] += right;
        faces[2] += bottom;
        faces[3] += top;
    }
    for (const int count : faces) {
        EXPECT_GT(count, 100);
    }
    // The faces themselves are drawn: every pixel along each face but its
    // corners.
    for (int y = 10; y < 135; ++y) {
        EXPECT_EQ(painted.count({3, y}) + painted.count({189, y}), 2u) << y;
    }
    for (int x = 10; x < 180; ++x) {
        EXPECT_EQ(painted.count({x, 3}) + painted.count({x, 141}), 2u) << x;
    }
}

TEST_F(RoomScene, ARoomIsHitInsideAndExactlyOnItsOutlineTheOuterLoopOnlyInItsBand)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(hits(*inside, {96, 72}));
    // Exactly on each inner face.
    EXPECT_TRUE(hits(*inside, {96, 3}));
    EXPECT_TRUE(hits(*inside, {96, 141}));
    EXPECT_TRUE(hits(*inside, {3, 72}));
    EXPECT_TRUE(hits(*inside, {189, 72}));
    EXPECT_FALSE(hits(*inside, {96, -20}));
    room* exterior = outer();
    ASSERT_NE(exterior, nullptr);
    // The outer loop is hit near its walls only.
    EXPECT_FALSE(hits(*exterior, {96, 72}));
    EXPECT_FALSE(hits(*exterior, {96, -200}));
    EXPECT_TRUE(hits(*exterior, {96, -4}));
    // Round the outer corner of the band, farthest from every wall's line.
    EXPECT_TRUE(hits(*exterior, {-6.5, -6.5}));
    EXPECT_TRUE(hits(*exterior, {198.5, 150.5}));
    EXPECT_FALSE(hits(*exterior, {-9, -9}));
}

TEST_F(RoomScene, ARoomIsHitWhereItsWallsWereMovedTo)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    // Asked once, so that what the hit test keeps is filled.
    EXPECT_TRUE(hits(*inside, {96, 72}));
    EXPECT_FALSE(hits(*inside, {96, 170}));
    // The top wall moved up by 40: a point above its old place is inside.
    moveVertex({0, 144}, {0, 184});
    moveVertex({192, 144}, {192, 184});
    room* grown = roomAt({96, 72});
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(hits(*grown, {96, 170}));
    EXPECT_TRUE(hits(*grown, {96, 181}));
    EXPECT_FALSE(hits(*grown, {96, 190}));
    // Moved back down, it is not.
    moveVertex({0, 184}, {0, 144});
    moveVertex({192, 184}, {192, 144});
    room* shrunk = roomAt({96, 72});
    ASSERT_NE(shrunk, nullptr);
    EXPECT_FALSE(hits(*shrunk, {96, 170}));
    EXPECT_TRUE(hits(*shrunk, {96, 141}));
}

TEST_F(RoomScene, TypedRoomsKeepTheirDisplayOutlinesTheOuterLoopRebuildsForAnotherOffset)
{
    rectangle();
    room* inside = roomAt({96, 72});
    room* exterior = outer();
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(exterior, nullptr);
    std::vector<std::shared_ptr<polyLineS>> first, second;
    inside->getDisplayOutlines(first, 4.0);
    inside->getDisplayOutlines(second, 8.0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), second.front());
    exterior->getDisplayOutlines(first, 4.0);
    exterior->getDisplayOutlines(second, 4.0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), second.front());
    exterior->getDisplayOutlines(second, 8.0);
    EXPECT_NE(first.front(), second.front());
    // After the room goes stale the next request builds them again.
    inside->getDisplayOutlines(first, 0.0);
    inside->dropDisplayOutlines();
    inside->getDisplayOutlines(second, 0.0);
    EXPECT_NE(first.front(), second.front());
}

// The corners of a polyline.
std::vector<Location2> cornersOf(const polyLine& outline)
{
    std::vector<Location2> corners;
    outline.getVertices(corners);
    return corners;
}

TEST_F(RoomScene, KeptAndFreshOutlinesAgreeThroughRandomEdits)
{
    std::vector<Wall*> walls = rectangle();
    std::mt19937 random(20261220);
    std::vector<std::unique_ptr<door>> doors;
    std::vector<std::unique_ptr<cabinet>> cabinets;
    const std::vector<Location2> corners = {{0, 0}, {192, 0}, {192, 144}, {0, 144}};
    std::vector<Location2> now = corners;
    for (int step = 0; step < 200; ++step) {
        const int kind = int(random() % 3);
        if (kind == 0) {
            // Move a corner a little; its walls follow and the rooms rebuild.
            const size_t which = random() % now.size();
            const Location2 to(corners[which].x + double(random() % 13) - 6.0, corners[which].y + double(random() % 13) - 6.0);
            moveVertex(now[which], to);
            now[which] = to;
        } else if (kind == 1) {
            // A door in some wall, or one taken out again; no update.
            Wall* wall = walls[random() % walls.size()];
            if (!wall->getOpeningList().empty() && random() % 2 == 0) {
                wall->getOpeningList().pop_back();
            } else {
                auto made = std::make_unique<door>(nullptr);
                made->setWidth(30.0 + double(random() % 10));
                made->setPositionAlong(40.0 + double(random() % 80));
                made->setTopHeight(80 * 16);
                made->setWall(wall);
                wall->getOpeningList().push_back(made.get());
                doors.push_back(std::move(made));
            }
        } else {
            // A cabinet of the kind that is cut out of outlines, put in
            // the floor or moved there.
            if (cabinets.empty() || random() % 2 == 0) {
                auto made = std::make_unique<cabinet>(Location2(40.0 + double(random() % 100), 30.0), 24 * 16,
                                                      24 * 16, 90 * 16, 0, floor);
                made->setKind(cabinet::kSoffit);
                floor->getCabinets().setAt(floor->getCabinets().size(), made.get());
                cabinets.push_back(std::move(made));
            } else {
                cabinet& moved = *cabinets[random() % cabinets.size()];
                const pvector depth = moved.getDepthLine();
                moved.setDepthLine(pvector(Location2(depth.getStart().x + 3.0, depth.getStart().y), depth.getVector()));
            }
        }
        room* inside = roomAt({96, 72});
        ASSERT_NE(inside, nullptr) << step;
        std::vector<std::shared_ptr<polyLineS>> kept;
        inside->getDisplayOutlines(kept, 0.0);
        std::vector<std::unique_ptr<polyLineS>> fresh;
        const int32_t height = 0;
        inside->buildOutline(height, fresh, 0x104, nullptr, 0);
        ASSERT_EQ(kept.size(), fresh.size()) << step;
        for (size_t i = 0; i < kept.size(); ++i) {
            const std::vector<Location2> a = cornersOf(*kept[i]);
            const std::vector<Location2> b = cornersOf(*fresh[i]);
            ASSERT_EQ(a.size(), b.size()) << step;
            for (size_t k = 0; k < a.size(); ++k) {
                EXPECT_NEAR(a[k].x, b[k].x, 1e-9) << step;
                EXPECT_NEAR(a[k].y, b[k].y, 1e-9) << step;
            }
        }
    }
    for (Wall* wall : walls) {
        wall->getOpeningList().clear();
    }
    for (int32_t i = 0; i < floor->getCabinets().size(); ++i) {
        floor->getCabinets().setAt(i, nullptr);
    }
}

TEST_F(RoomScene, TheFillAndTheBoundsFollowWallMovesAndNewCabinets)
{
    std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    fillStyle solid;
    solid.setPattern(1);
    inside->setFill(solid);
    const auto filledAt = [this](int x, int y) { return scene.target.painted().count({x, y}) != 0; };
    inside->drawFill(scene.context);
    EXPECT_TRUE(filledAt(96, 72));
    EXPECT_TRUE(filledAt(96, 139));
    EXPECT_FALSE(filledAt(96, 150));
    BoundingBox before;
    inside->addToBounds(nullptr, before);
    EXPECT_NEAR(before.maxY, 141.0, 1e-9);
    // The top wall moved up by 20: filled and bounded to its new inner face.
    moveVertex({0, 144}, {0, 164});
    moveVertex({192, 144}, {192, 164});
    inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    inside->setFill(solid);
    std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
    inside->drawFill(scene.context);
    EXPECT_TRUE(filledAt(96, 150));
    EXPECT_TRUE(filledAt(96, 159));
    EXPECT_FALSE(filledAt(96, 163));
    BoundingBox moved;
    inside->addToBounds(nullptr, moved);
    EXPECT_NEAR(moved.maxY, 161.0, 1e-9);
    // A soffit of 24 by 24 in put against the bottom wall, nothing updated:
    // the fill leaves its footprint out.
    const size_t filledBefore = scene.target.painted().size();
    cabinet soffit(Location2(100.0, 27.0), 24 * 16, 24 * 16, 90 * 16, 0, floor);
    soffit.setKind(cabinet::kSoffit);
    const int32_t slot = floor->getCabinets().size();
    floor->getCabinets().setAt(slot, &soffit);
    std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
    inside->drawFill(scene.context);
    const size_t filledAfter = scene.target.painted().size();
    floor->getCabinets().setAt(slot, nullptr);
    EXPECT_NEAR(double(filledBefore) - double(filledAfter), 576.0, 100.0)
        << "the fill kept the outline from before the cabinet";
}

// A bay window put into a wall, nothing updated: the room's kept outlines
// give way, so that its bounds and fill reach into the bay; taken out, they
// are as before.
TEST_F(RoomScene, TheBoundsAndTheFillFollowABayWindowPutIntoAWall)
{
    std::vector<Wall*> walls = rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    const int16_t roomSide = rooms_test::sideOfRoomOn(*inside, walls[2]);
    ASSERT_GE(roomSide, 0);
    fillStyle solid;
    solid.setPattern(1);
    inside->setFill(solid);
    const auto filledAt = [this](int x, int y) { return scene.target.painted().count({x, y}) != 0; };
    BoundingBox before;
    inside->addToBounds(nullptr, before);
    EXPECT_NEAR(before.maxY, 141.0, 1e-9);
    inside->drawFill(scene.context);
    EXPECT_FALSE(filledAt(96, 160));

    bayWindow bay(nullptr);
    bay.setFootprint({{132, 141}, {126, 171}, {66, 171}, {60, 141}});
    bay.setFootprintSide(roomSide);
    walls[2]->getOpeningList().push_back(&bay);
    BoundingBox withBay;
    inside->addToBounds(nullptr, withBay);
    std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
    inside->drawFill(scene.context);
    const bool bayFilled = filledAt(96, 160);
    walls[2]->getOpeningList().clear();
    EXPECT_NEAR(withBay.maxY, 171.0, 1e-9) << "the bounds kept the outline from before the bay";
    EXPECT_TRUE(bayFilled) << "the fill kept the outline from before the bay";

    BoundingBox after;
    inside->addToBounds(nullptr, after);
    EXPECT_NEAR(after.maxY, 141.0, 1e-9);
}

TEST_F(RoomScene, ALabelInThePlanTakesTheRoomLabelDefaultsTextAfterTheName)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(floor->getGenInfo(), nullptr);
    floor->getGenInfo()->setRoomLabelSuffix(" 1F");
    inside->setRoomTypeChecked(16);
    textObj* label = inside->getRoomText();
    ASSERT_NE(label, nullptr);
    // Renamed, retyped or refreshed again: the name, then the text once.
    inside->setName("Den");
    inside->setUseDefaultName(false);
    EXPECT_EQ(label->getText(), "Den 1F");
    inside->setUseDefaultName(true);
    inside->refreshLabel();
    EXPECT_EQ(label->getText(), "BEDROOM 1F");
    EXPECT_EQ(inside->getRoomText(), label);
    floor->getGenInfo()->setRoomLabelSuffix("");
    inside->refreshLabel();
    EXPECT_EQ(label->getText(), "BEDROOM");
}

TEST_F(RoomScene, TheLabelAnchorIsWhereTheFloorsPickGivesTheRoomItself)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    inside->setRoomTypeChecked(16);
    textObj* label = inside->getRoomText();
    ASSERT_NE(label, nullptr);
    const Location2 middle = inside->getLabelPoint();
    const Location2* anchor = inside->getLabelAnchor();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(*anchor, middle);
    // A cabinet standing on the room's point, or a wall within an inch of
    // it, does not hide the room from the pick: a deck with a table in its
    // middle is still reframed there.
    cabinet cover(middle, 48 * 16, 48 * 16, 36 * 16, 0, floor);
    const int32_t slot = floor->getCabinets().size();
    floor->getCabinets().setAt(slot, &cover);
    // Out of the floor's list again before it goes, whatever fails.
    struct Unlisted {
        plan* floor;
        int32_t slot;
        ~Unlisted() { floor->getCabinets().setAt(slot, nullptr); }
    } unlisted{floor, slot};
    FindInfo info(1.0);
    info.mPoint = middle;
    FindInfoResult hit(&cover);
    cover.findHit(info, hit);
    ASSERT_EQ(hit.mDistance, 0.0) << "the cabinet covers the room's point";
    EXPECT_EQ(floor->pickRoomAt(middle), inside);
    anchor = inside->getLabelAnchor();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(*anchor, middle);
    // A label point that no longer lies in the room (the room reshaped) falls
    // back to the label's own place, and to none when that is outside too.
    const Location2 outside(-40.0, 72.0);
    ASSERT_EQ(floor->pickRoomAt(outside), nullptr);
    inside->setLabelPoint(outside);
    const Location2 clear(20.0, 20.0);
    label->setPosition(clear);
    anchor = inside->getLabelAnchor();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(*anchor, clear);
    label->setPosition({96.0, 3.5});
    anchor = inside->getLabelAnchor();
    ASSERT_NE(anchor, nullptr) << "beside a wall, still in the room";
    label->setPosition(outside);
    EXPECT_EQ(inside->getLabelAnchor(), nullptr);
}

TEST_F(RoomScene, ARoomGetsItsLabelOnlyOnceTyped)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    inside->refreshLabel();
    EXPECT_EQ(inside->getRoomText(), nullptr);
    inside->drawObject(scene.context);
    EXPECT_TRUE(scene.target.painted().empty());
    inside->setRoomTypeChecked(16);
    inside->refreshLabel();
    textObj* label = inside->getRoomText();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "BEDROOM");
    // The label sits at the room's middle, read horizontally.
    EXPECT_NEAR(label->getPosition().x, 96.0, 1e-9);
    EXPECT_NEAR(label->getReadingAngleDegrees(), 0.0, 1e-9);
    inside->drawObject(scene.context);
    const auto painted = scene.target.painted();
    ASSERT_FALSE(painted.empty());
    for (const auto& [x, y] : painted) {
        EXPECT_GT(x, 3);
        EXPECT_LT(x, 189);
    }
    // An untyped room given a name of its own is labelled with it.
    WallPlan other;
    other.loop({{0, 0}, {192, 0}, {192, 144}, {0, 144}});
    room* named = other.floor->findRoomAt({96, 72}, -1, nullptr);
    ASSERT_NE(named, nullptr);
    ASSERT_EQ(named->getRoomType(), 255);
    named->refreshLabel();
    EXPECT_EQ(named->getRoomText(), nullptr);
    named->setName("Den");
    named->setUseDefaultName(false);
    named->refreshLabel();
    ASSERT_NE(named->getRoomText(), nullptr);
    EXPECT_EQ(named->getRoomText()->getText(), "Den");
}

TEST_F(RoomScene, TheOuterLoopShowsItsLabelOnlyWithTheLivingAreaPreference)
{
    // The outer loop's label sits 40 in below the walls: on the scene.
    loop({{10, 60}, {200, 60}, {200, 160}, {10, 160}});
    room* exterior = outer();
    ASSERT_NE(exterior, nullptr);
    exterior->refreshLabel();
    ASSERT_NE(exterior->getRoomText(), nullptr);
    draw_test::PrefGuard saved(78);
    getPrefMgr().setInt(78, 0);
    exterior->drawObject(scene.context);
    EXPECT_TRUE(scene.target.painted().empty());
    getPrefMgr().setInt(78, 1);
    exterior->drawObject(scene.context);
    EXPECT_FALSE(scene.target.painted().empty());
}

TEST_F(RoomScene, TheClipRegionTakesTheWholeOutlineOfARoomOfManyCorners)
{
    // A room of 300 walls round a circle: its outline has more than 256
    // corners, and the region holds all of them.
    draw_test::Scene big(420, 420);
    big.context.setVisibleRect({0.0, 0.0, 420.0, 420.0});
    const int sides = 300;
    std::vector<Location2> ring;
    for (int i = 0; i < sides; ++i) {
        const double a = 2.0 * M_PI * i / sides;
        ring.emplace_back(210.0 + 180.0 * std::cos(a), 210.0 + 180.0 * std::sin(a));
    }
    const std::vector<Wall*> made = loop(ring, false);
    for (Wall* w : made) {
        w->setThickness(2.0);
    }
    made.back()->update();
    room* inside = floor->findRoomAt({210, 210}, -1, nullptr);
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(inside->setClipRegion(big.context, 0), 1);
    big.context.fillRectColor({0.0, 0.0, 420.0, 420.0}, rgbColor(0, 0, 0));
    inside->setClipRegion(big.context, 1);
    const auto painted = big.target.painted();
    // All the way round, just inside the walls, the region holds the room:
    // none of its corners was left out.
    for (int degree = 0; degree < 360; ++degree) {
        const double a = degree * M_PI / 180.0;
        const int px = int(std::lround(210.0 + 172.0 * std::cos(a)));
        const int py = int(std::lround(210.0 + 172.0 * std::sin(a)));
        EXPECT_EQ(painted.count({px, py}), 1u) << degree;
    }
    for (const auto& [x, y] : painted) {
        EXPECT_LE(std::hypot(x - 210.0, y - 210.0), 180.0 + 8.0);
    }
    EXPECT_GT(painted.size(), size_t(M_PI * 170.0 * 170.0));
}

TEST_F(RoomScene, TheAreaTextUnderTheLabelFollowsTheLayersShown)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    inside->setRoomTypeChecked(16);
    inside->refreshLabel();
    textObj* label = inside->getRoomText();
    ASSERT_NE(label, nullptr);
    const auto clear = [this] {
        std::fill(scene.target.bitmap->pixels.begin(), scene.target.bitmap->pixels.end(), draw_test::kWhite);
    };
    // The label alone.
    label->drawObject(scene.context);
    const auto labelInk = scene.target.painted();
    ASSERT_FALSE(labelInk.empty());
    const std::string standard = inside->getStandardAreaText();
    const std::string interior = inside->getInteriorAreaText();
    const std::string dimensions = inside->getDimensionsText();
    ASSERT_NE(standard, interior);
    ASSERT_NE(interior, dimensions);
    struct Case {
        const char* name;
        bool standard, interior, dimensions;
        const std::string* text; // nullptr: the label alone
    };
    const std::vector<Case> cases = {
        {"every layer", true, true, true, &standard},
        {"no standard area", false, true, true, &interior},
        {"dimensions only", false, false, true, &dimensions},
        {"none of them", false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::pair<int32_t, bool> shown[3] = {{RoomTextLayer::kStandardArea, c.standard},
                                                   {RoomTextLayer::kInteriorArea, c.interior},
                                                   {RoomTextLayer::kDimensions, c.dimensions}};
        for (const auto& [id, on] : shown) {
            auto layer = scene.layers.layer(LayerID(id));
            ASSERT_NE(layer, nullptr) << id;
            layer->setDisplayed(on);
        }
        // What must show: the label, and the chosen text 0.8 of its height
        // under it, centred on the same line.
        std::set<std::pair<int32_t, int32_t>> expected = labelInk;
        if (c.text != nullptr) {
            textObj line(nullptr);
            line.setText(*c.text);
            line.setFontFace(label->getFontFace());
            line.setDirection(label->getDirection());
            line.setTextHeight(0.8 * label->getTextHeight());
            line.setFitFlags(textObj::kFitWidth | textObj::kFitHeight);
            line.setJustification(textObj::kJustifyCentre);
            line.setPosition({label->getPosition().x, label->getPosition().y - 1.2 * label->getTextHeight()});
            clear();
            line.drawObject(scene.context);
            const auto lineInk = scene.target.painted();
            ASSERT_FALSE(lineInk.empty());
            expected.insert(lineInk.begin(), lineInk.end());
        }
        clear();
        inside->drawObject(scene.context);
        EXPECT_EQ(scene.target.painted(), expected);
    }
}

TEST_F(RoomScene, TheLabelsRangeWidensBySixCharactersWorthWhileTheAreaOrDimensionsShow)
{
    rectangle();
    room* inside = roomAt({96, 72});
    ASSERT_NE(inside, nullptr);
    inside->setRoomTypeChecked(16);
    inside->refreshLabel();
    textObj* label = inside->getRoomText();
    ASSERT_NE(label, nullptr);
    const auto show = [this](LayerID id, bool on) {
        auto layer = scene.layers.layer(id);
        ASSERT_NE(layer, nullptr);
        layer->setDisplayed(on);
    };
    struct Case {
        const char* text;
        bool areaLayers;   // the standard area and dimensions layers shown
        double widenings;  // the reach added each side, in halves of the text's own range
    };
    const Case cases[] = {
        {"A", true, 6.0}, {"ABC", true, 2.0}, {"ABCDE", true, 1.2}, {"ABCDEF", true, 1.0},
        {"A LONG NAME", true, 1.0}, {"A", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->setText(c.text);
        show(LayerID(RoomTextLayer::kStandardArea), c.areaLayers);
        show(LayerID(RoomTextLayer::kDimensions), c.areaLayers);
        const double x = label->getPosition().x;
        double own[2] = {x, x};
        label->addExtentTo(own);
        const double half = (own[1] - own[0]) / 2.0;
        ASSERT_GT(half, 0.0);
        double range[2] = {x, x};
        inside->widenLabelRange(scene.context, range);
        EXPECT_NEAR(range[0], own[0] - c.widenings * half, 1e-9);
        EXPECT_NEAR(range[1], own[1] + c.widenings * half, 1e-9);
    }
    // Either layer alone widens it; a hidden label layer leaves the range.
    label->setText("A");
    show(LayerID(RoomTextLayer::kStandardArea), false);
    show(LayerID(RoomTextLayer::kDimensions), true);
    double range[2] = {10.0, 10.0};
    inside->widenLabelRange(scene.context, range);
    EXPECT_LT(range[0], 10.0);
    show(LayerID(RoomTextLayer::kStandardArea), true);
    show(LayerID(RoomTextLayer::kDimensions), false);
    double standardOnly[2] = {10.0, 10.0};
    inside->widenLabelRange(scene.context, standardOnly);
    EXPECT_EQ(standardOnly[0], range[0]);
    show(LayerID(RoomTextLayer::kDimensions), true);
    show(label->getEffectiveLayerId(), false);
    double untouched[2] = {10.0, 10.0};
    inside->widenLabelRange(scene.context, untouched);
    EXPECT_EQ(untouched[0], 10.0);
    EXPECT_EQ(untouched[1], 10.0);
}

TEST_F(RoomScene, TheOuterLoopsLabelPassDrawsABandAFootWideOutsideItsWalls)
{
    // Walls with outer faces at x = 37 and 183, y = 37 and 133.
    loop({{40, 40}, {180, 40}, {180, 130}, {40, 130}});
    room* exterior = outer();
    ASSERT_NE(exterior, nullptr);
    exterior->drawLabel(scene.context);
    const auto painted = scene.target.painted();
    ASSERT_FALSE(painted.empty());
    int outerLine = 0, faceLine = 0;
    for (const auto& [x, y] : painted) {
        // Nothing inside the walls, nothing beyond a foot outside them.
        EXPECT_FALSE(x > 40 && x < 180 && y > 40 && y < 130) << x << "," << y;
        EXPECT_TRUE(x >= 24 && x <= 196 && y >= 24 && y <= 146) << x << "," << y;
        if (y > 50 && y < 120) {
            outerLine += std::abs(x - 25) <= 1 || std::abs(x - 195) <= 1;
            faceLine += std::abs(x - 37) <= 1 || std::abs(x - 183) <= 1;
        }
    }
    // Both edges of the band are drawn, along the whole height of the sides.
    EXPECT_GE(outerLine, 2 * 69);
    EXPECT_GE(faceLine, 2 * 69);
}

} // namespace
