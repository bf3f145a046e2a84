// The deck step of the rebuild, which decks are framed, and the removal and
// marking of a deck's framing.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"
#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "platform/DeckFraming.h"
#include "platform/PlatformFraming.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

#include "PlatformShapes.h"

namespace {

using DeckMemberKind = frameBox::Kind;

// Floor 1 and floor 2 of a document, rooms drawn on either by their walls.
struct DeckPlans : rooms_test::WallPlan {
    DeckPlans()
    {
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        upper = document.getFloorPlan(2);
        lower = floor;
    }
    // The room of a wall loop drawn on the plan, given the type.
    room* roomOn(plan* where, const std::vector<Location2>& corners, int16_t type)
    {
        const bool onUpper = where == upper;
        auto& kept = onUpper ? upperVertices : lowerVertices;
        plan*& slot = onUpper ? upper : lower;
        std::swap(floor, slot);
        std::swap(vertices, kept);
        loop(corners);
        Location2 inside{0, 0};
        for (const Location2& c : corners) {
            inside.x += c.x / double(corners.size());
            inside.y += c.y / double(corners.size());
        }
        room* found = floor->findRoomAt(inside, -1, nullptr);
        std::swap(vertices, kept);
        std::swap(floor, slot);
        if (found != nullptr) {
            found->setRoomType(type);
        }
        return found;
    }
    plan* upper = nullptr;
    plan* lower = nullptr;
    std::vector<std::pair<Location2, WallVertexPtr>> upperVertices;
    std::vector<std::pair<Location2, WallVertexPtr>> lowerVertices;
    // Moves a vertex of the upper floor's walls.
    void moveUpperVertex(Location2 from, Location2 to)
    {
        std::swap(floor, upper);
        std::swap(vertices, upperVertices);
        moveVertex(from, to);
        std::swap(vertices, upperVertices);
        std::swap(floor, upper);
    }
};

struct DeckFloors : ::testing::Test, DeckPlans {};

std::vector<Location2> squareCorners(double x0, double y0, double side)
{
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

TEST_F(DeckFloors, TheFloorBelowDecidesByTheFirstTypedRoomAProbeFinds)
{
    room* deck = roomOn(upper, squareCorners(0, 0, 120), RoomType::kDeck);
    ASSERT_NE(deck, nullptr);
    // Nothing below: framed.
    EXPECT_EQ(deck->classifyFloorBelow(), 0);
    EXPECT_TRUE(deck->isFramedDeck());

    room* below = roomOn(lower, squareCorners(0, 0, 120), 0);
    ASSERT_NE(below, nullptr);
    // An untyped area decides nothing.
    EXPECT_EQ(deck->classifyFloorBelow(), 0);
    below->setRoomType(RoomType::kDeck);
    EXPECT_EQ(deck->classifyFloorBelow(), 1);
    EXPECT_TRUE(deck->isFramedDeck());
    below->setRoomType(16);
    EXPECT_EQ(deck->classifyFloorBelow(), 4);
    EXPECT_FALSE(deck->isFramedDeck());

    // Only decks are framed.
    deck->setRoomType(16);
    below->setRoomType(RoomType::kDeck);
    EXPECT_FALSE(deck->isFramedDeck());
}

// A deck whose east side is a half circle bulging 60 out: the probe of that
// side lies a foot inside the middle of the arc, not of its chord.
TEST_F(DeckFloors, ACurvedSideIsProbedInsideTheMiddleOfItsArc)
{
    std::swap(floor, upper);
    std::swap(vertices, upperVertices);
    wall({0, 0}, {120, 0}, false);
    Wall* east = wall({120, 0}, {120, 120}, false);
    east->setReferenceLine(cirArc(Location2(120, 60), 60.0, -M_PI / 2.0, M_PI / 2.0, false));
    wall({120, 120}, {0, 120}, false);
    wall({0, 120}, {0, 0}, true);
    room* deck = floor->findRoomAt({60, 60}, -1, nullptr);
    std::swap(vertices, upperVertices);
    std::swap(floor, upper);
    ASSERT_NE(deck, nullptr);
    deck->setRoomType(RoomType::kDeck);
    // The arc's side, made as an arc through the side's corners.
    const RoomWallSide* arcSide = nullptr;
    for (const auto& side : deck->getWallSides()) {
        if (side->wall == east) {
            arcSide = side.get();
        }
    }
    ASSERT_NE(arcSide, nullptr);
    std::unique_ptr<Line> edge(arcSide->makeEdge());
    ASSERT_TRUE(edge->isArc());
    const Location2 middle = edge->pointAtDistance2(edge->getLength() / 2.0, STARTV);
    EXPECT_GT(middle.x, 170.0);
    // The line the room's ceiling meets along that side bulges the same way.
    std::unique_ptr<Line> boundary(arcSide->makeBoundaryLine(1));
    ASSERT_TRUE(boundary->isArc());
    EXPECT_GT(boundary->pointAtDistance2(boundary->getLength() / 2.0, STARTV).x, 170.0);
    // A room below under the arc's probe only (a foot in from about x 177):
    // the deck stands over a room. Under the chord's probe (108, 60) there
    // is nothing.
    ASSERT_NE(roomOn(lower, {{150, 40}, {180, 40}, {180, 80}, {150, 80}}, 16), nullptr);
    EXPECT_EQ(deck->classifyFloorBelow(), 4);
    EXPECT_FALSE(deck->isFramedDeck());
}

TEST_F(DeckFloors, ShortSidesProbeNothingAndRoomsOutsideAFloorGiveFour)
{
    room* small = roomOn(upper, squareCorners(0, 0, 16), RoomType::kDeck);
    ASSERT_NE(small, nullptr);
    roomOn(lower, squareCorners(-60, -60, 200), 16);
    EXPECT_EQ(small->classifyFloorBelow(), 0);
    EXPECT_TRUE(small->isFramedDeck());

    room loose;
    loose.setRoomType(RoomType::kDeck);
    EXPECT_EQ(loose.classifyFloorBelow(), 4);
    EXPECT_FALSE(loose.isFramedDeck());
}

TEST_F(DeckFloors, ADeckOnTheFoundationIsNeverFramed)
{
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan* foundation = document.getFloorPlan(0);
    std::swap(floor, foundation);
    std::vector<std::pair<Location2, WallVertexPtr>> own;
    std::swap(vertices, own);
    loop(squareCorners(0, 0, 120));
    room* deck = floor->findRoomAt({60, 60}, -1, nullptr);
    std::swap(vertices, own);
    std::swap(floor, foundation);
    ASSERT_NE(deck, nullptr);
    deck->setRoomType(RoomType::kDeck);
    EXPECT_EQ(deck->classifyFloorBelow(), 0);
    EXPECT_FALSE(deck->isFramedDeck());
}

TEST_F(DeckFloors, APlatformProbesOnlyInsideItself)
{
    room* below = roomOn(lower, squareCorners(0, 0, 120), 16);
    ASSERT_NE(below, nullptr);
    auto platform = facedPlatform(box(0, 0, 120, 120), platForm::kFloor, 0.0);
    EXPECT_EQ(platform->classifyFloorBelow(*upper), 4);
    below->setRoomType(RoomType::kDeck);
    EXPECT_EQ(platform->classifyFloorBelow(*upper), 1);
    below->setRoomType(0);
    EXPECT_EQ(platform->classifyFloorBelow(*upper), 0);
    // Run the wrong way round, every probe falls outside the platform.
    below->setRoomType(16);
    auto reversed = facedPlatform({{0, 0}, {120, 0}, {120, 120}, {0, 120}}, platForm::kFloor, 0.0);
    EXPECT_EQ(reversed->classifyFloorBelow(*upper), 0);
    // Floor 1 has no floor below in this document.
    EXPECT_EQ(platform->classifyFloorBelow(*lower), 0);
}

TEST_F(DeckFloors, TheDeckStepShowsItsTextPutsTheOldOneBackAndSetsTheFlag)
{
    std::vector<std::string> shown;
    StatusTextSink before = setStatusTextSink([&](const std::string& text) { shown.push_back(text); });
    document.getGenInfo()->setBuildFlags(0);
    document.autoFrameDecks();
    setStatusTextSink(before);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Build Decks");
    EXPECT_EQ(shown[1], getMainStatusText());
    EXPECT_NE(document.getGenInfo()->getBuildFlags() & genPlanInfo::kDecksBuilt, 0);
}

TEST(StatusTextSaver, TheKeptTextIsBackWhenAnExceptionLeavesTheStep)
{
    std::vector<std::string> shown;
    StatusTextSink before = setStatusTextSink([&](const std::string& text) { shown.push_back(text); });
    const std::string kept = getMainStatusText();
    EXPECT_THROW(
        {
            StatusTextSaver saver;
            showStatusText(8114);
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    setStatusTextSink(before);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back(), kept);
}

// A deck member in the plan's picture at a height, along x from a point.
frameBox* placedDeckMember(plan& where, Location2 from, double length, double height, std::vector<DeckMemberKind> kinds)
{
    auto* member = new frameBox();
    member->place(pvector(from, Location2(from.x + length, from.y)), 1.5, where.getPicture());
    member->setEndHeights(height, height);
    for (DeckMemberKind kind : kinds) {
        member->setKind(kind, true);
    }
    return member;
}

bool pictureHolds(plan& where, const lobject* object)
{
    const SparsePtrArray<lobject*>& list = where.getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (list.getAt(i) == object) {
            return true;
        }
    }
    return false;
}

TEST_F(DeckFloors, DeckMembersUnderTheDeckGoAndOthersStay)
{
    room* deck = roomOn(upper, squareCorners(0, 0, 120), RoomType::kDeck);
    ASSERT_NE(deck, nullptr);
    const double e = deck->getFloorElevation();
    auto platform = facedPlatform(box(0, 0, 120, 120), platForm::kFloor, e);

    frameBox* joist = placedDeckMember(*lower, {20, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* farOff = placedDeckMember(*lower, {20, 50}, 60, e - 1.5 + 71.0, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* tooFar = placedDeckMember(*lower, {20, 60}, 60, e - 1.5 + 73.0, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* plain = placedDeckMember(*lower, {20, 70}, 60, e - 1.5, {DeckMemberKind::isFloor});
    frameBox* kept = placedDeckMember(*lower, {20, 80}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck, DeckMemberKind::keepOnRebuild});
    frameBox* beam = placedDeckMember(*lower, {20, 90}, 60, e - 9.0, {DeckMemberKind::isFloor, DeckMemberKind::isDeck, DeckMemberKind::isBeam});
    frameBox* post = placedDeckMember(*lower, {20, 100}, 6, e - 19.0, {DeckMemberKind::isPost, DeckMemberKind::isDeck});
    // Centre half an inch outside the platform, one long side inside.
    frameBox* edgeRim = placedDeckMember(*lower, {20, -0.5}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* outside = placedDeckMember(*lower, {20, -3.0}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    auto* slab = new Slab();
    const std::vector<Location2> slabCorners = box(30, 30, 50, 50);
    for (size_t i = 0; i < slabCorners.size(); ++i) {
        slab->appendEdge(new Line(pvector(slabCorners[i], slabCorners[(i + 1) % slabCorners.size()])));
    }
    slab->setElevation(e - 500.0);
    slab->setPolyType(3);
    lower->getPicture().addObject(slab);
    auto* otherSlab = new Slab();
    for (size_t i = 0; i < slabCorners.size(); ++i) {
        otherSlab->appendEdge(new Line(pvector(slabCorners[i], slabCorners[(i + 1) % slabCorners.size()])));
    }
    otherSlab->setElevation(e - 500.0);
    otherSlab->setPolyType(4);
    lower->getPicture().addObject(otherSlab);

    removeDeckMembers(*deck, *lower, *platform, false);
    EXPECT_FALSE(pictureHolds(*lower, joist));
    EXPECT_FALSE(pictureHolds(*lower, farOff));
    EXPECT_TRUE(pictureHolds(*lower, tooFar));
    EXPECT_TRUE(pictureHolds(*lower, plain));
    EXPECT_TRUE(pictureHolds(*lower, kept));
    EXPECT_FALSE(pictureHolds(*lower, beam));
    EXPECT_FALSE(pictureHolds(*lower, post));
    EXPECT_FALSE(pictureHolds(*lower, edgeRim));
    EXPECT_TRUE(pictureHolds(*lower, outside));
    EXPECT_FALSE(pictureHolds(*lower, slab));
    EXPECT_TRUE(pictureHolds(*lower, otherSlab));
}

TEST_F(DeckFloors, AMemberInsideASecondDeckAtItsHeightStaysAndPlanksOnlyTakesPlanks)
{
    room* deck = roomOn(upper, squareCorners(0, 0, 120), RoomType::kDeck);
    room* second = roomOn(upper, squareCorners(130, 0, 110), RoomType::kDeck);
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(second, nullptr);
    const double e = deck->getFloorElevation();
    // The platform reaches over both decks.
    auto platform = facedPlatform(box(0, 0, 240, 120), platForm::kFloor, e);
    frameBox* inFirst = placedDeckMember(*lower, {20, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* inSecond = placedDeckMember(*lower, {150, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* joist = placedDeckMember(*upper, {20, 60}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* plank = placedDeckMember(*upper, {20, 70}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isPlank});
    EXPECT_TRUE(isCoveredByOtherDeck(*deck, {180, 60}, e - 1.5, 1.5));
    EXPECT_FALSE(isCoveredByOtherDeck(*deck, {180, 60}, e - 100.0, 1.5));
    EXPECT_TRUE(isCoveredByOtherDeck(*deck, {180, 60}, e - 100.0, -1.0));
    removeDeckMembers(*deck, *lower, *platform, false);
    EXPECT_FALSE(pictureHolds(*lower, inFirst));
    EXPECT_TRUE(pictureHolds(*lower, inSecond));
    removeDeckMembers(*deck, *upper, *platform, true);
    EXPECT_TRUE(pictureHolds(*upper, joist));
    EXPECT_FALSE(pictureHolds(*upper, plank));
}

TEST_F(DeckFloors, RemovingADecksFramingCleansTheFloorBelowAndClearsTheMarks)
{
    room* deck = roomOn(upper, squareCorners(0, 0, 120), RoomType::kDeck);
    ASSERT_NE(deck, nullptr);
    const double e = deck->getFloorElevation();
    platForm* platform = upper->getPlatforms().getAt(upper->addPlatform(
        facedPlatform(box(0, 0, 120, 120), platForm::kFloor, e).release(), -1));
    ASSERT_NE(platform, nullptr);
    markDecksOnPlatform(*upper, *platform, true);
    EXPECT_TRUE(deck->isDeckFramed());
    frameBox* below = placedDeckMember(*lower, {20, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* own = placedDeckMember(*upper, {20, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* plank = placedDeckMember(*upper, {20, 70}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isPlank});
    // No platform at the point: nothing happens.
    deck->removeDeckFraming({500, 500});
    EXPECT_TRUE(pictureHolds(*lower, below));
    EXPECT_TRUE(deck->isDeckFramed());
    deck->removeDeckFraming({60, 60});
    EXPECT_FALSE(pictureHolds(*lower, below));
    // Above floor 1 the deck's own floor keeps its joists; planks go.
    EXPECT_TRUE(pictureHolds(*upper, own));
    EXPECT_FALSE(pictureHolds(*upper, plank));
    EXPECT_FALSE(deck->isDeckFramed());
}

// A wall of a room drawn on the upper floor moved the way the wall tool's
// drag leaves it: its rooms are detached and traced again.
TEST(DeckRoomEdits, MovingAWallOfAFramedDeckTakesItsFramingAndAsksForTheDecksAgain)
{
    struct Case {
        const char* name;
        int32_t deckType;
        int32_t belowType; // -1: nothing drawn below
        bool framingGoes;
    };
    const Case cases[] = {
        {"a deck over nothing", RoomType::kDeck, -1, true},
        {"a deck over a deck", RoomType::kDeck, RoomType::kDeck, true},
        {"a deck over a room", RoomType::kDeck, 16, false},
        {"a room that is no deck", 16, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeckPlans f;
        room* deck = f.roomOn(f.upper, squareCorners(0, 0, 120), c.deckType);
        ASSERT_NE(deck, nullptr);
        if (c.belowType >= 0) {
            ASSERT_NE(f.roomOn(f.lower, squareCorners(-60, -60, 240), c.belowType), nullptr);
        }
        const double e = deck->getFloorElevation();
        platForm* platform = f.upper->getPlatforms().getAt(
            f.upper->addPlatform(facedPlatform(box(0, 0, 120, 120), platForm::kFloor, e).release(), -1));
        ASSERT_NE(platform, nullptr);
        markDecksOnPlatform(*f.upper, *platform, true);
        frameBox* joist =
            placedDeckMember(*f.lower, {20, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
        frameBox* floorJoist = placedDeckMember(*f.lower, {20, 60}, 60, e - 1.5, {DeckMemberKind::isFloor});
        f.document.setDecksBuilt();
        const auto decksBuilt = [&f] {
            return (f.document.getGenInfo()->getBuildFlags() & genPlanInfo::kDecksBuilt) != 0;
        };
        ASSERT_TRUE(decksBuilt());
        // The east wall is dragged 24 further out.
        f.moveUpperVertex({120, 0}, {144, 0});
        f.moveUpperVertex({120, 120}, {144, 120});
        EXPECT_EQ(pictureHolds(*f.lower, joist), !c.framingGoes);
        EXPECT_TRUE(pictureHolds(*f.lower, floorJoist));
        EXPECT_EQ(decksBuilt(), !c.framingGoes);
        // The room is traced again over its new outline.
        room* again = f.upper->findRoomAt({132, 60}, -1, nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getRoomType(), c.deckType);
    }
}

TEST_F(DeckFloors, OnFloorOneBothFloorsAreCleaned)
{
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan* foundation = document.getFloorPlan(0);
    room* deck = roomOn(lower, squareCorners(0, 0, 120), RoomType::kDeck);
    ASSERT_NE(deck, nullptr);
    const double e = deck->getFloorElevation();
    platForm* platform = lower->getPlatforms().getAt(lower->addPlatform(
        facedPlatform(box(0, 0, 120, 120), platForm::kFloor, e).release(), -1));
    ASSERT_NE(platform, nullptr);
    frameBox* onFoundation = placedDeckMember(*foundation, {20, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    frameBox* own = placedDeckMember(*lower, {20, 40}, 60, e - 1.5, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    deck->removeDeckFraming({60, 60});
    EXPECT_FALSE(pictureHolds(*foundation, onFoundation));
    EXPECT_FALSE(pictureHolds(*lower, own));
}

TEST_F(DeckFloors, EdgesUnderAFootMarkNoDeck)
{
    room* deck = roomOn(upper, squareCorners(0, 0, 120), RoomType::kDeck);
    ASSERT_NE(deck, nullptr);
    // A sliver reaching into the deck with edges of 11.9 in and 12 in.
    auto shortEdges = facedPlatform(box(10, 10, 21.9, 21.9), platForm::kFloor, 0.0);
    markDecksOnPlatform(*upper, *shortEdges, true);
    EXPECT_FALSE(deck->isDeckFramed());
    auto footEdges = facedPlatform(box(10, 10, 22, 22), platForm::kFloor, 0.0);
    markDecksOnPlatform(*upper, *footEdges, true);
    EXPECT_TRUE(deck->isDeckFramed());
}

} // namespace

namespace {

TEST(DeckMembers, OnlyDeckMembersAreRedrawnAndUpdated)
{
    FacedFloors floors({1});
    plan& floor = floors.floor(1);
    placedDeckMember(floor, {0, 0}, 60, 0.0, {DeckMemberKind::isFloor});
    floor.invalidateDeckMembers(floor);
    EXPECT_FALSE(floors.document.are3DScenesDue());
    placedDeckMember(floor, {0, 20}, 60, 0.0, {DeckMemberKind::isFloor, DeckMemberKind::isDeck});
    floor.invalidateDeckMembers(floor);
    EXPECT_TRUE(floors.document.are3DScenesDue());
}

} // namespace

namespace {

int32_t roomIndexOf(plan& where, const room* wanted)
{
    SparsePtrArray<room*>& rooms = where.getRooms();
    for (int32_t k = 0; k < rooms.size(); ++k) {
        if (rooms.getAt(k) == wanted) {
            return k;
        }
    }
    return -1;
}

size_t membersOn(plan& where, bool deckOnly)
{
    size_t n = 0;
    const SparsePtrArray<lobject*>& list = where.getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        n += member != nullptr && (!deckOnly || member->getKind(DeckMemberKind::isDeck)) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST_F(DeckFloors, ADeckIsFramedAsAFloorUntilTheDeckFramingHasFramedItAndDeckModeFramesOnlyDecks)
{
    room* deck = roomOn(upper, squareCorners(0, 0, 120), RoomType::kDeck);
    ASSERT_NE(deck, nullptr);
    auto made = facedPlatform(box(0, 0, 120, 120), platForm::kFloor, 0.0);
    made->setFloorNo(2);
    made->setRoomNo(roomIndexOf(*upper, deck));
    platForm* platform = made.get();
    upper->addPlatform(made.release(), -1);

    deck->setDeckFramed(true);
    EXPECT_EQ(framePlatform(*platform, document, false), -1);
    EXPECT_EQ(membersOn(*lower, false), 0u);

    deck->setDeckFramed(false);
    EXPECT_EQ(framePlatform(*platform, document, false), 1);
    EXPECT_GT(membersOn(*lower, false), 0u);
    EXPECT_EQ(membersOn(*lower, true), 0u);

    const size_t before = membersOn(*lower, false);
    EXPECT_EQ(framePlatform(*platform, document, true), 1);
    EXPECT_GT(membersOn(*lower, true), 0u);
    EXPECT_GT(membersOn(*lower, false), before);

    // No deck: deck mode leaves it alone; a garage is never framed.
    deck->setRoomType(0);
    EXPECT_EQ(framePlatform(*platform, document, true), -1);
    EXPECT_EQ(framePlatform(*platform, document, false), 1);
    // Type 26 is a garage.
    deck->setRoomType(26);
    EXPECT_EQ(framePlatform(*platform, document, false), -1);
}
