// Deck posts placed under beams and the footings poured under them.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Slab.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "terrain/Terrain.h"

namespace {

constexpr double kReach = 20.0;
constexpr double kPostTop = 100.0;

// An imperial document with a first floor whose ceiling platform (covering
// the square from -500 to 500) puts every post's top at kPostTop.
struct DeckFixture {
    Document document;
    plan* floor = nullptr;
    std::unique_ptr<TerrainSpace::Terrain> terrain;

    DeckFixture()
    {
        setMetricUnits(false);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        roofParms::DeckPostSettings settings;
        settings.postSize = 64;
        settings.footingTopOffset = 32;
        settings.footingThickness = 160;
        settings.footingWidth = 320;
        settings.postLength = 40;
        settings.postMaterial = 7;
        floor->getRoofDefaults()->setDeckPostSettings(settings);
        auto* ceiling = new platForm();
        addSquare(*ceiling, 500.0);
        ceiling->setPlatKind(platForm::kTopCeiling);
        ceiling->setElevation(kPostTop);
        floor->getPlatforms().setAt(0, ceiling);
    }
    ~DeckFixture()
    {
        if (document.getGenInfo() != nullptr) {
            document.getGenInfo()->setTerrain(nullptr);
        }
    }

    static void addSquare(polyLine& outline, double half)
    {
        const Location2 c[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int i = 0; i < 4; ++i) {
            outline.appendEdge(new Line(pvector(c[i], c[(i + 1) % 4])));
        }
        outline.setClosed(true);
    }

    // Flat ground at the elevation, owned by the first floor.
    void addTerrain(double elevation)
    {
        terrain = std::make_unique<TerrainSpace::Terrain>();
        terrain->setElevation(elevation);
        terrain->joinPlan(floor);
        document.getGenInfo()->setTerrain(terrain.get());
    }

    room* addRoom(int16_t type, int16_t group)
    {
        auto* found = new room();
        found->setOutline({{-300, -300}, {300, -300}, {300, 300}, {-300, 300}});
        found->setRoomType(type);
        found->setRoomTypeGroup(group);
        found->setFloorAndCeiling(10.0, 100.0);
        floor->getRooms().setAt(floor->getRooms().size(), found);
        return found;
    }

    frameBox* addBeam(const Location2& start, const Location2& end, double width)
    {
        auto* beam = new frameBox();
        beam->setKind(frameBox::Kind::isBeam, true);
        beam->setAxis(pvector(start, end));
        beam->setWidth(width);
        beam->setDepth(10.0);
        beam->setEndHeights(kPostTop, kPostTop);
        floor->getPicture().addObject(beam);
        return beam;
    }

    struct Placed {
        std::unique_ptr<frameBox> post;
        std::unique_ptr<Slab> footing;
    };
    Placed place(const Location2& point)
    {
        Slab* footing = reinterpret_cast<Slab*>(0x1);
        frameBox* post = floor->placeDeckPost(point, footing, kReach);
        return {std::unique_ptr<frameBox>(post), std::unique_ptr<Slab>(footing)};
    }
};

TEST(DeckPost, OpenGroundWithoutTerrainOrAboveItsFloorHasNoFooting)
{
    {
        DeckFixture f;
        auto placed = f.place(Location2(0, 0));
        ASSERT_NE(placed.post, nullptr);
        EXPECT_EQ(placed.footing, nullptr);
        EXPECT_TRUE(placed.post->isPost());
        EXPECT_DOUBLE_EQ(placed.post->getEndHeight(STARTV), kPostTop);
        EXPECT_DOUBLE_EQ(placed.post->getDepth(), kPostTop);
        EXPECT_DOUBLE_EQ(placed.post->getWidth(), 4.0);
        // The post settings are copied, lengths in whole model units.
        EXPECT_EQ(placed.post->getConcrete().mainBarSize, 7);
        EXPECT_DOUBLE_EQ(placed.post->getConcrete().mainBarExtension, std::round(40 * 0.0625));
    }
    {
        // The terrain lies on floor 1; floor 2 pours no footing on it.
        DeckFixture f;
        f.addTerrain(0.0);
        f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
        plan* upper = f.document.getFloorPlan(2);
        Slab* footing = nullptr;
        std::unique_ptr<frameBox> post(upper->placeDeckPost(Location2(0, 0), footing, kReach));
        ASSERT_NE(post, nullptr);
        EXPECT_EQ(footing, nullptr);
    }
}

TEST(DeckPost, OverTerrainARoundFootingSitsSixInchesAboveTheGround)
{
    DeckFixture f;
    f.addTerrain(20.0);
    auto placed = f.place(Location2(0, 0));
    ASSERT_NE(placed.post, nullptr);
    ASSERT_NE(placed.footing, nullptr);
    EXPECT_DOUBLE_EQ(placed.footing->getElevation(), 26.0);
    EXPECT_DOUBLE_EQ(placed.footing->getThickness(), 18.0);
    EXPECT_EQ(placed.footing->getMaterialNumber(), 0x8000);
    ASSERT_EQ(placed.footing->numEdges(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto* arc = dynamic_cast<const cirArc*>(&placed.footing->getLine(i));
        ASSERT_NE(arc, nullptr);
        EXPECT_DOUBLE_EQ(arc->getArcGeometry().radius, 8.0);
        EXPECT_DOUBLE_EQ(arc->getCenter().x, 0.0);
        EXPECT_DOUBLE_EQ(arc->getCenter().y, 0.0);
    }
    // The post reaches down to the footing.
    EXPECT_DOUBLE_EQ(placed.post->getDepth(), kPostTop - 26.0);
}

TEST(DeckPost, AMetricFootingIsThickerAndHigherButKeepsItsRadius)
{
    setMetricUnits(true);
    {
        DeckFixture f;
        setMetricUnits(true);
        f.addTerrain(20.0);
        auto placed = f.place(Location2(0, 0));
        ASSERT_NE(placed.footing, nullptr);
        EXPECT_DOUBLE_EQ(placed.footing->getElevation(), 20.0 + 6 * 2.5);
        EXPECT_DOUBLE_EQ(placed.footing->getThickness(), 18 * 2.5);
        const auto* arc = dynamic_cast<const cirArc*>(&placed.footing->getLine(0));
        ASSERT_NE(arc, nullptr);
        EXPECT_DOUBLE_EQ(arc->getArcGeometry().radius, 8.0);
        // The post is 64 millimetres square.
        ASSERT_NE(placed.post, nullptr);
        EXPECT_DOUBLE_EQ(placed.post->getWidth(), 6.4);
    }
    setMetricUnits(false);
}

// A foundation floor lies below the first floor's base: a post on it with no
// platform under it reaches down to that floor's own base elevation, and
// without a beam or a platform above it rises to the floor's ceiling over
// that base.
TEST(DeckPost, OnAFoundationFloorAPostReachesFromItsTopDownToTheFloorsBase)
{
    DeckFixture f;
    f.document.setFloorPlan(0, std::make_unique<plan>(&f.document));
    plan* foundation = f.document.getFloorPlan(0);
    roomParam* defaults = foundation->createRoomParams();
    defaults->setFloorElevation(-48 * 16);
    defaults->setCeilingHeight(40 * 16);
    auto* beam = new frameBox();
    beam->setKind(frameBox::Kind::isBeam, true);
    beam->setAxis(pvector(Location2(0, 0), Location2(200, 0)));
    beam->setWidth(6.0);
    beam->setDepth(10.0);
    beam->setEndHeights(-8.0, -8.0);
    foundation->getPicture().addObject(beam);

    Slab* footing = nullptr;
    std::unique_ptr<frameBox> post(foundation->placeDeckPost(Location2(100, 1), footing, kReach));
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(footing, nullptr);
    EXPECT_DOUBLE_EQ(post->getEndHeight(STARTV), -18.0);
    EXPECT_DOUBLE_EQ(post->getDepth(), 48.0 - 18.0);

    // Away from the beam: from the ceiling 40 in over the base down to it.
    std::unique_ptr<frameBox> free(foundation->placeDeckPost(Location2(100, 300), footing, kReach));
    ASSERT_NE(free, nullptr);
    EXPECT_DOUBLE_EQ(free->getEndHeight(STARTV), -8.0);
    EXPECT_DOUBLE_EQ(free->getDepth(), 40.0);
}

TEST(DeckPost, APostNotAboveItsFootingIsDroppedAndTheFootingHandedBack)
{
    // Ground at 95 + 6: the post's top at 100 lies below the footing's top.
    DeckFixture f;
    f.addTerrain(95.0);
    auto placed = f.place(Location2(0, 0));
    EXPECT_EQ(placed.post, nullptr);
    ASSERT_NE(placed.footing, nullptr);
    EXPECT_DOUBLE_EQ(placed.footing->getElevation(), kPostTop + 0.01 * 0.0625);
    // Exactly at the footing's top it is dropped too.
    DeckFixture g;
    g.addTerrain(kPostTop - 6.0);
    EXPECT_EQ(g.place(Location2(0, 0)).post, nullptr);
}

TEST(DeckPost, RoomsDecideBetweenGroundAndFloorStructure)
{
    struct Case {
        int16_t type;
        int16_t group;
        bool outdoors;
    };
    for (const Case c : {Case{4, 0, true}, Case{0, 3, true}, Case{5, 0, false}, Case{4, 2, false}}) {
        DeckFixture f;
        f.addTerrain(0.0);
        room* inside = f.addRoom(c.type, c.group);
        inside->setFloorStructureDepth(80);
        auto placed = f.place(Location2(0, 0));
        ASSERT_NE(placed.post, nullptr) << c.type << "/" << c.group;
        ASSERT_NE(placed.footing, nullptr) << c.type << "/" << c.group;
        if (c.outdoors) {
            EXPECT_DOUBLE_EQ(placed.footing->getElevation(), 6.0) << c.type << "/" << c.group;
            EXPECT_EQ(placed.footing->numEdges(), 2);
        } else {
            // Floor at 10, its structure 5 deep, the footing 2 above that:
            // a square slab of 20 across, 10 thick.
            EXPECT_DOUBLE_EQ(placed.footing->getElevation(), 10.0 - 5.0 + 2.0) << c.type << "/" << c.group;
            EXPECT_DOUBLE_EQ(placed.footing->getThickness(), 10.0);
            ASSERT_EQ(placed.footing->numEdges(), 4);
            for (int i = 0; i < 4; ++i) {
                EXPECT_DOUBLE_EQ(placed.footing->getLine(i).getLength(), 20.0);
            }
        }
    }
    // A room whose floor has its structure at the post stands no footing.
    DeckFixture f;
    f.addTerrain(0.0);
    f.addRoom(5, 1)->setHasFloorStructure(true);
    auto placed = f.place(Location2(0, 0));
    ASSERT_NE(placed.post, nullptr);
    EXPECT_EQ(placed.footing, nullptr);
}

TEST(DeckPost, APostStandsUnderTheBeamAndMovesToItsEnd)
{
    constexpr double w = 6.0;
    struct Case {
        double fromEnd;     // the projection's distance from the beam's end
        bool parallelBeam;  // a second beam lies w beside the first
        Location2 expected;
    };
    const Case cases[] = {
        {0.1 * w, false, {200.0, 0.0}},
        {0.5 * w, false, {200.0 - 0.5 * w, 0.0}},
        {0.7 * w, false, {200.0 - 0.5 * w, 0.0}},
        {w, false, {200.0 - w, 0.0}},
        {w, true, {200.0 - w, w}},
        {3 * w, true, {200.0 - 3 * w, w}},
    };
    for (const Case& c : cases) {
        DeckFixture f;
        f.addBeam(Location2(0, 0), Location2(200, 0), w);
        if (c.parallelBeam) {
            f.addBeam(Location2(0, w), Location2(200, w), w);
        }
        auto placed = f.place(Location2(200.0 - c.fromEnd, -3.0));
        ASSERT_NE(placed.post, nullptr) << c.fromEnd;
        EXPECT_NEAR(placed.post->getPosition().x, c.expected.x, 1e-9) << c.fromEnd << " " << c.parallelBeam;
        EXPECT_NEAR(placed.post->getPosition().y, c.expected.y, 1e-9) << c.fromEnd << " " << c.parallelBeam;
        // The top is the beam's underside.
        EXPECT_DOUBLE_EQ(placed.post->getEndHeight(STARTV), kPostTop - 10.0);
    }
}

TEST(DeckPost, ASlopedBeamCarriesThePostAtItsUndersideThere)
{
    DeckFixture f;
    frameBox* beam = f.addBeam(Location2(0, 0), Location2(100, 0), 6.0);
    beam->setEndHeights(100.0, 150.0);
    auto placed = f.place(Location2(40, 2));
    ASSERT_NE(placed.post, nullptr);
    const double slope = 0.5;
    EXPECT_NEAR(placed.post->getEndHeight(STARTV), 100.0 + slope * 40.0 - 10.0 / std::cos(std::atan(slope)),
                1e-9);
}

TEST(DeckPost, NoPostBesideAnotherOrWithoutRoofDefaults)
{
    DeckFixture f;
    auto* existing = new frameBox();
    existing->setKind(frameBox::Kind::isPost, true);
    existing->setAxis(pvector(Location2(5, 0), Location2(6, 0)));
    existing->setWidth(4.0);
    f.floor->getPicture().addObject(existing);
    auto placed = f.place(Location2(5.5, 3));
    EXPECT_EQ(placed.post, nullptr);
    EXPECT_EQ(placed.footing, nullptr);
    // A short beam (4 inches or less) carries nothing: the post goes to the
    // ceiling at the point itself.
    DeckFixture g;
    g.addBeam(Location2(0, 0), Location2(4, 0), 6.0);
    auto under = g.place(Location2(2, 1));
    ASSERT_NE(under.post, nullptr);
    EXPECT_DOUBLE_EQ(under.post->getPosition().y, 1.0);
    EXPECT_DOUBLE_EQ(under.post->getEndHeight(STARTV), kPostTop);
}

// A post stands on an axis of no length facing along its beam; another deck's
// beam on the same line, before or after it, still gets its posts, and only
// a point within reach of the standing post is refused.
TEST(DeckPost, APostFarAlongTheLineOfAStandingPostIsPlaced)
{
    DeckFixture f;
    f.addBeam(Location2(-100, 0), Location2(100, 0), 6.0);
    f.addBeam(Location2(-400, 0), Location2(-200, 0), 6.0);
    f.addBeam(Location2(200, 0), Location2(400, 0), 6.0);
    auto standing = f.place(Location2(0, 0));
    ASSERT_NE(standing.post, nullptr);
    ASSERT_DOUBLE_EQ(standing.post->getAxis().getLength(), 0.0);
    f.floor->getPicture().addObject(standing.post.release());
    struct Case {
        const char* what;
        Location2 point;
        bool placed;
    };
    const Case cases[] = {
        {"behind it on its line", Location2(-300, 0), true},
        {"ahead of it on its line", Location2(300, 0), true},
        {"beside it", Location2(0, 3), false},
        {"on it", Location2(0, 0), false},
    };
    for (const Case& c : cases) {
        auto placed = f.place(c.point);
        EXPECT_EQ(placed.post != nullptr, c.placed) << c.what;
    }
}

TEST(DeckPost, TheNearestMemberOfTheKindOnWhichThePointLiesIsFound)
{
    DeckFixture f;
    frameBox* first = f.addBeam(Location2(0, 0), Location2(100, 0), 6.0);
    frameBox* second = f.addBeam(Location2(0, 10), Location2(100, 10), 6.0);
    frameBox* beyond = f.addBeam(Location2(200, 5), Location2(300, 5), 6.0);
    picture& frames = f.floor->getPicture();
    // Equally near: the first listed wins.
    EXPECT_EQ(findNearestFramingMember(Location2(50, 5), 20.0, frames, false), first);
    EXPECT_EQ(findNearestFramingMember(Location2(50, 6), 20.0, frames, false), second);
    // Within the distance plus half the width only.
    EXPECT_EQ(findNearestFramingMember(Location2(50, 21.9), 9.0, frames, false), second);
    EXPECT_EQ(findNearestFramingMember(Location2(50, 22), 9.0, frames, false), nullptr);
    // A point beyond a member's end does not count for it.
    EXPECT_EQ(findNearestFramingMember(Location2(150, 5), 100.0, frames, false), nullptr);
    EXPECT_EQ(findNearestFramingMember(Location2(250, 5), 20.0, frames, false), beyond);
    // Beams are no posts.
    EXPECT_EQ(findNearestFramingMember(Location2(50, 5), 20.0, frames, true), nullptr);
}

} // namespace
