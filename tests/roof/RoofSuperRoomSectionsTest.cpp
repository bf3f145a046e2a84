// Sections made from super rooms: what the room across each wall makes of
// the roof edge along it, and the roofs that follow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "common/ReportWatch.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/RoofFromSurface.h"
#include "roof/RoofRoomPasses.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "roof/RoofTestPlanes.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"

using testing_support::ReportWatch;

namespace {

int32_t ceilingUnits(double inches)
{
    return int32_t(std::lround(inches * gLengthSubdivisions));
}

// A house 360 x 240 (wall centres) and, across its east wall, a second
// room 240 x 240: both start with ceilings at 108.
struct HouseAndAnnex : ::testing::Test, rooms_test::WallPlan {
    void SetUp() override
    {
        loop({{0, 0}, {600, 0}, {600, 240}, {0, 240}});
        splitAt(360, 240);
        floor->rebuildRooms(1, Document::kCurrentFileVersion);
        house = floor->findRoomAt({180, 120}, -1, nullptr);
        annex = floor->findRoomAt({480, 120}, -1, nullptr);
        ASSERT_NE(house, nullptr);
        ASSERT_NE(annex, nullptr);
        ASSERT_NE(house, annex);
        ASSERT_NE(house->getRoomPar(), nullptr);
        ASSERT_NE(annex->getRoomPar(), nullptr);
        house->getRoomPar()->setCeilingHeight(ceilingUnits(108));
        annex->getRoomPar()->setCeilingHeight(ceilingUnits(108));
        annexType = annex->getRoomType();
    }
    // The super room over a point, after the super rooms were built.
    room* superAt(const Location2& p)
    {
        SparsePtrArray<room*>& supers = document.getSuperRoomList();
        for (int32_t i = 0; i < supers.size(); ++i) {
            room* r = supers.getAt(i);
            if (r != nullptr && r->getRoomType() == 200 && r->contains(p)) {
                return r;
            }
        }
        return nullptr;
    }
    // The surface of the section whose baseline runs along x (a line
    // north to south), or null.
    static const roofSurf* surfaceAlongX(const roofSec& section, double x)
    {
        for (int32_t i = 0; i < section.numEdges(); ++i) {
            const roofSurf* s = section.surface(i);
            const Location2 a = s->getStart();
            const Location2 b = s->getEndPoint(ENDV);
            if (std::fabs(a.x - x) < 4.0 && std::fabs(b.x - x) < 4.0 && std::fabs(a.y - b.y) > 100.0) {
                return s;
            }
        }
        return nullptr;
    }
    room* house = nullptr;
    room* annex = nullptr;
    int32_t annexType = 0;
};

} // namespace

// The roof along the shared wall rises as a wall on the lower side only,
// and only where both rooms share a roof group and the higher one is a
// room with a roof of its own.
TEST_F(HouseAndAnnex, TheLowerRoomRisesVerticallyAlongATallerRoomOfItsRoofGroup)
{
    struct Case {
        const char* name;
        double annexCeiling;
        int16_t annexGroup;
        bool annexNoRoof;
        bool houseVertical;
        bool annexVertical;
        bool annexSection;
        int32_t annexType = -1;
    };
    for (const Case& c : std::vector<Case>{
             {"a lower annex", 96, 0, false, false, true, true},
             {"a taller annex", 120, 0, false, true, false, true},
             {"a lower annex of another roof group", 96, 1, false, false, false, true},
             {"a taller annex of another roof group", 120, 1, false, false, false, true},
             {"a taller annex without a roof", 120, 0, true, false, false, false},
             {"a taller attic", 120, 0, false, false, false, false, RoomType::kAttic},
         }) {
        SCOPED_TRACE(c.name);
        annex->getRoomPar()->setCeilingHeight(ceilingUnits(c.annexCeiling));
        annex->setRoofGroup(c.annexGroup);
        annex->setRoomType(c.annexType >= 0 ? c.annexType : annexType);
        const uint32_t flags = annex->getRoomPar()->getFlags();
        annex->getRoomPar()->setFlags(c.annexNoRoof ? flags | roomParam::kSuppressRoof
                                                    : flags & ~roomParam::kSuppressRoof);
        rebuildAllRoofs(document);
        room* houseSuper = superAt({180, 120});
        room* annexSuper = superAt({480, 120});
        ASSERT_NE(houseSuper, nullptr);
        ASSERT_NE(houseSuper, annexSuper);

        std::unique_ptr<roofSec> houseSection(makeSectionFromRoom(*houseSuper, document));
        ASSERT_NE(houseSection, nullptr);
        // The house's edges on the shared wall bear on its far face.
        const roofSurf* houseEdge = surfaceAlongX(*houseSection, 363);
        ASSERT_NE(houseEdge, nullptr);
        EXPECT_EQ(houseEdge->isVertical(), c.houseVertical);
        int32_t vertical = 0;
        for (int32_t i = 0; i < houseSection->numEdges(); ++i) {
            vertical += houseSection->surface(i)->isVertical() ? 1 : 0;
        }
        EXPECT_EQ(vertical, c.houseVertical ? 1 : 0) << "only the shared wall can rise";
        EXPECT_EQ(houseEdge->getPitchAngle() == 90.0, c.houseVertical);

        // An attic makes no super room of its own.
        ASSERT_EQ(annexSuper != nullptr, c.annexType != RoomType::kAttic);
        std::unique_ptr<roofSec> annexSection(annexSuper != nullptr ? makeSectionFromRoom(*annexSuper, document)
                                                                    : nullptr);
        ASSERT_EQ(annexSection != nullptr, c.annexSection);
        if (annexSection != nullptr) {
            const roofSurf* annexEdge = surfaceAlongX(*annexSection, 357);
            ASSERT_NE(annexEdge, nullptr);
            EXPECT_EQ(annexEdge->isVertical(), c.annexVertical);
        }
    }
}

TEST_F(HouseAndAnnex, EqualCeilingsOfTwoSuperRoomsAcrossAWallAreAnInternalFault)
{
    annex->getRoomPar()->setCeilingHeight(ceilingUnits(96));
    rebuildAllRoofs(document);
    room* houseSuper = superAt({180, 120});
    room* annexSuper = superAt({480, 120});
    ASSERT_NE(houseSuper, nullptr);
    ASSERT_NE(annexSuper, nullptr);
    ASSERT_NE(houseSuper, annexSuper);
    {
        ReportWatch watch(true);
        std::unique_ptr<roofSec> section(makeSectionFromRoom(*annexSuper, document));
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(watch.count("314000783"), 0);
    }
    // Super rooms of one height and group would have been one: made equal
    // afterwards, the edge keeps its slope and the fault is traced.
    annexSuper->getRoomPar()->setCeilingHeight(houseSuper->getRoomPar()->getCeilingHeight());
    ASSERT_EQ(annexSuper->getCeilingHeight(1), houseSuper->getCeilingHeight(1));
    ReportWatch watch(true);
    std::unique_ptr<roofSec> section(makeSectionFromRoom(*annexSuper, document));
    ASSERT_NE(section, nullptr);
    EXPECT_GE(watch.count("314000783"), 1);
    const roofSurf* edge = surfaceAlongX(*section, 357);
    ASSERT_NE(edge, nullptr);
    EXPECT_FALSE(edge->isVertical());
}

// A lower annex roofed against the house: its three outer walls take
// eaves, the house wall none, and the house keeps the four planes of its
// hip roof (the east one whole round where the annex's roof rises into
// it).
TEST_F(HouseAndAnnex, ALowerAnnexGetsAShedOfThreePlanesAgainstTheHouse)
{
    annex->getRoomPar()->setCeilingHeight(ceilingUnits(96));
    document.makeAllRoofs(Document::kRoofQuiet);
    std::vector<Roof*> low;
    std::vector<Roof*> high;
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
        if (plane == nullptr || plane->isSoffit()) {
            continue;
        }
        (plane->getBaseHeight() < annex->getCeilingElevation() + 12.0 ? low : high).push_back(plane);
    }
    EXPECT_EQ(high.size(), 4u);
    EXPECT_EQ(roof_test::distinctPlanes(high), 4u);
    ASSERT_EQ(low.size(), 3u);
    for (Roof* plane : low) {
        const roofSurf* source = plane->getSourceSurface();
        ASSERT_NE(source, nullptr);
        const Location2 a = source->getStart();
        const Location2 b = source->getEndPoint(ENDV);
        EXPECT_FALSE(std::fabs(a.x - b.x) < 1.0 && a.x < 370.0) << "an eave along the house wall";
    }
}

namespace {

// A clockwise kept section through the corners at the height, every
// surface at 30 degrees, on the given floor.
roofSec* keptSectionOn(int16_t floorIndex, double x0)
{
    const std::vector<Location2> corners = {{x0, 0}, {x0, 100}, {x0 + 100, 100}, {x0 + 100, 0}};
    auto* section = new roofSec();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(30.0);
        surface->setBaseHeight(100.0);
        surface->setFloor(floorIndex);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    section->setHeight(100.0);
    section->setFloor(floorIndex);
    section->setSecBits(roofSec::kGeneratedSection);
    return section;
}

struct KeptSections : ::testing::Test, rooms_test::WallPlan {
    // Planes (soffits aside) on a floor.
    size_t planesOn(int32_t floorIndex)
    {
        size_t n = 0;
        plan* on = document.getFloorPlan(floorIndex);
        SparsePtrArray<lobject*>& objects = on->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            n += plane != nullptr && !plane->isSoffit() ? 1 : 0;
        }
        return n;
    }
};

} // namespace

// Sections on floors the document lacks are built on floor 1 and said so:
// a floor the document counts once a build, one beyond them for every
// section on it.
TEST_F(KeptSections, SectionsOnMissingFloorsLandOnFloorOneAndAreReported)
{
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    document.setFloorPlan(3, std::make_unique<plan>(&document));
    ASSERT_EQ(document.getFloorPlan(0), nullptr);
    ASSERT_LT(document.getFloorCount(), 9);
    struct Case {
        const char* name;
        std::vector<int16_t> floors;
        int reports;
    };
    for (const Case& c : std::vector<Case>{
             {"one on floor 9", {9}, 1},
             {"two on floor 9", {9, 9}, 2},
             {"two on the missing floor 0", {0, 0}, 1},
             {"one on floor 1", {1}, 0},
         }) {
        SCOPED_TRACE(c.name);
        SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
        for (int32_t i = objects.size() - 1; i >= 0; --i) {
            floor->getPicture().deleteObjectAt(i);
        }
        for (size_t k = 0; k < c.floors.size(); ++k) {
            floor->getPicture().addObject(keptSectionOn(c.floors[k], 200.0 * double(k)));
        }
        for (int run = 0; run < 2; ++run) {
            ReportWatch watch;
            document.makeAllRoofs(Document::kRoofQuiet | Document::kRoofFromKeptSections);
            EXPECT_EQ(watch.countCode(272009061), c.reports) << "run " << run;
            EXPECT_EQ(planesOn(1), 4 * c.floors.size()) << "run " << run;
            EXPECT_EQ(planesOn(2) + planesOn(3), 0u);
        }
    }
}

TEST(RoofPlaneCrossings, OnlyEdgesCrossingAwayFromTheirEndsAreReportedAndOnlyTheFirst)
{
    struct Case {
        const char* name;
        std::vector<Location2> corners;
        bool reported;
        Location2 at;
    };
    for (const Case& c : std::vector<Case>{
             {"a square", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, false, {}},
             {"a bow tie", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, true, {50, 50}},
             // Five crossings, one report: the one of the first edge.
             {"a star", {{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}}, true, {22.49, 31}},
             {"an edge ending on another's middle", {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 100.3}, {50, 0}},
              false, {}},
         }) {
        SCOPED_TRACE(c.name);
        Roof plane;
        for (size_t i = 0; i < c.corners.size(); ++i) {
            plane.appendEdge(new Line(pvector(c.corners[i], c.corners[(i + 1) % c.corners.size()])));
        }
        plane.setClosed(true);
        ReportWatch watch;
        EXPECT_EQ(reportRoofPlaneCrossing(plane), c.reported);
        const std::vector<MessageRecord> added = watch.added();
        ASSERT_EQ(watch.countCode(272003088), c.reported ? 1 : 0);
        if (c.reported) {
            for (const MessageRecord& record : added) {
                if (record.code == 272003088) {
                    ASSERT_TRUE(record.hasMarker);
                    EXPECT_NEAR(record.marker.getStart().x, c.at.x, 0.1);
                    EXPECT_NEAR(record.marker.getStart().y, c.at.y, 0.1);
                }
            }
        }
    }
}

namespace {

const double kBridgeTestPitch = std::atan(0.5) * 180.0 / std::numbers::pi;

// A clockwise section through the corners at height 100, every surface at
// half pitch.
std::unique_ptr<roofSec> bridgeSectionOf(const std::vector<Location2>& corners)
{
    auto section = std::make_unique<roofSec>();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(kBridgeTestPitch);
        surface->setBaseHeight(100.0);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    section->setHeight(100.0);
    return section;
}

// A 360 x 240 outline whose north eave has a notch 36 wide, reaching
// depth in (negative: a bay standing out).
std::vector<Location2> notchedOutline(double depth, double width = 36.0)
{
    return {{0, 0},         {0, 240},           {162, 240}, {162, 240 - depth}, {162 + width, 240 - depth},
            {162 + width, 240}, {360, 240}, {360, 0}};
}

} // namespace

TEST(RoofSectionBridges, ShallowNotchesInOneEaveAreSpannedByOneSurface)
{
    struct Case {
        const char* name;
        std::vector<Location2> outline;
        double cut;
        double secondPitch;
        int32_t bridges;
    };
    // The roof over the 36 gap rises to 9 above the baseline at half pitch.
    for (const Case& c : std::vector<Case>{
             {"a notch 12 deep", notchedOutline(12), -1.0, kBridgeTestPitch, 1},
             {"a notch 18 deep, half its width", notchedOutline(18), -1.0, kBridgeTestPitch, 1},
             {"a courtyard 19 deep", notchedOutline(19), -1.0, kBridgeTestPitch, 0},
             {"a bay standing out", notchedOutline(-12), -1.0, kBridgeTestPitch, 0},
             {"eaves of different pitches", notchedOutline(12), -1.0, 30.0, 0},
             {"a higher section starting under the roof over the gap", notchedOutline(12), 108.0, kBridgeTestPitch,
              0},
             {"a higher section starting over it", notchedOutline(12), 109.5, kBridgeTestPitch, 1},
         }) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<roofSec> section = bridgeSectionOf(c.outline);
        // The eave after the notch.
        section->surface(5)->setPitchAngle(c.secondPitch);
        bool warned = false;
        EXPECT_EQ(section->bridgeNotches(c.cut, warned), c.bridges);
        // Eaves in line that cannot be one are a near miss too.
        EXPECT_EQ(warned, c.secondPitch != kBridgeTestPitch);
        ASSERT_EQ(section->numEdges(), c.bridges == 1 ? 4 : 8);
        if (c.bridges == 1) {
            const roofSurf* eave = section->surface(1);
            EXPECT_NEAR(eave->getStart().distanceTo({0, 240}), 0.0, 1e-9);
            EXPECT_NEAR(eave->getEndPoint(ENDV).distanceTo({360, 240}), 0.0, 1e-9);
        }
    }
}

// Two eaves 1 apart and 60 along from each other: the roof cannot run on
// from one to the other, which is told once a build.
TEST(RoofSectionBridges, EavesNearlyInLineAreToldOnce)
{
    const std::vector<Location2> jog = {{0, 0}, {0, 240}, {150, 240}, {150, 200}, {210, 200}, {210, 241}, {360, 241},
                                        {360, 0}};
    for (const bool warnedBefore : {false, true}) {
        SCOPED_TRACE(warnedBefore);
        std::unique_ptr<roofSec> section = bridgeSectionOf(jog);
        std::unique_ptr<roofSec> again = bridgeSectionOf(jog);
        bool warned = warnedBefore;
        ReportWatch watch;
        EXPECT_EQ(section->bridgeNotches(-1.0, warned), 0);
        EXPECT_EQ(again->bridgeNotches(-1.0, warned), 0);
        EXPECT_TRUE(warned);
        EXPECT_EQ(watch.countCode(272009060), warnedBefore ? 0 : 1);
    }
    // Three units off is no near miss.
    std::unique_ptr<roofSec> apart = bridgeSectionOf(
        {{0, 0}, {0, 240}, {150, 240}, {150, 200}, {210, 200}, {210, 243}, {360, 243}, {360, 0}});
    bool warned = false;
    ReportWatch watch;
    apart->bridgeNotches(-1.0, warned);
    EXPECT_FALSE(warned);
    EXPECT_EQ(watch.countCode(272009060), 0);
}

// Walls round a house with a recessed entry 3 ft wide and 1 ft deep: the
// roof runs straight over the recess, a hip roof of four planes.
TEST(RecessedEntry, AnEntryRecessedAFootUnderTheEaveGetsNoRoofPlanesOfItsOwn)
{
    struct Case {
        const char* name;
        double depth;
        size_t planes;
    };
    // A recess as deep as it is wide is a courtyard: the roof follows it.
    for (const Case& c : std::vector<Case>{{"a foot deep", 12, 4}, {"as deep as wide", 36, 8}}) {
        SCOPED_TRACE(c.name);
        rooms_test::WallPlan house;
        house.loop({{0, 0}, {360, 0}, {360, 240}, {198, 240}, {198, 240 - c.depth}, {162, 240 - c.depth}, {162, 240},
              {0, 240}});
        house.document.makeAllRoofs(Document::kRoofQuiet);
        size_t planes = 0;
        SparsePtrArray<lobject*>& objects = house.floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            planes += plane != nullptr && !plane->isSoffit() ? 1 : 0;
        }
        EXPECT_EQ(planes, c.planes);
    }
}

// Two rooms joined at a gap narrower than 2.1 in are two roofs; a sliver
// of a room under 24 sq in gets none.
TEST(SectionPinches, APinchedOutlineIsTwoSectionsAndATinyPieceNone)
{
    struct Case {
        const char* name;
        double neck;
        size_t sections;
    };
    for (const Case& c : std::vector<Case>{{"a neck 1 wide", 1.0, 2}, {"a neck 3 wide", 3.0, 1}}) {
        SCOPED_TRACE(c.name);
        roofMaster master;
        // Two 100-square halves, the neck between them 20 long.
        const double n = c.neck;
        auto* section = bridgeSectionOf({{0, 0}, {0, 100}, {100, 100}, {100, 50 + n / 2}, {120, 50 + n / 2},
                                         {120, 100}, {220, 100}, {220, 0}, {120, 0}, {120, 50 - n / 2},
                                         {100, 50 - n / 2}, {100, 0}})
                            .release();
        master.insertSorted(section);
        splitSectionAtPinches(master, section);
        const std::vector<roofSec*> sections = master.presentSections();
        ASSERT_EQ(sections.size(), c.sections);
        double area = 0.0;
        for (roofSec* s : sections) {
            area += std::fabs(s->getSignedArea());
            EXPECT_NEAR(s->getHeight(), 100.0, 1e-9);
            for (int32_t i = 0; i < s->numEdges(); ++i) {
                EXPECT_NEAR(s->surface(i)->getPitchAngle(), kBridgeTestPitch, 1e-9);
                EXPECT_NEAR(s->surface(i)->getBaseHeight(), 100.0, 1e-9);
            }
        }
        EXPECT_NEAR(area, c.sections == 2 ? 20000.0 : 20000.0 + 20.0 * n, 1.0);
    }
    // A square of 4 x 4: too small to roof.
    roofMaster master;
    auto* tiny = bridgeSectionOf({{0, 0}, {0, 4}, {4, 4}, {4, 0}}).release();
    master.insertSorted(tiny);
    splitSectionAtPinches(master, tiny);
    EXPECT_TRUE(master.presentSections().empty());
    auto* five = bridgeSectionOf({{0, 0}, {0, 5}, {5, 5}, {5, 0}}).release();
    master.insertSorted(five);
    splitSectionAtPinches(master, five);
    EXPECT_EQ(master.presentSections().size(), 1u);
}

// Along a curved wall the section's edges (the chord, until the wall is
// faceted) know the wall side they follow; along a railing the edge says
// so; other edges neither.
TEST(SuperRoomSections, EdgesAlongACurvedWallKnowItsSideAndEdgesAlongARailingAreMarked)
{
    rooms_test::WallPlan house;
    Wall* south = house.wall({0, 0}, {360, 0}, false);
    Wall* east = house.wall({360, 0}, {360, 240}, false);
    Wall* north = house.arcWall({360, 240}, {0, 240}, {180, 240}, false, false);
    Wall* west = house.wall({0, 240}, {0, 0}, false);
    west->setRailing(true);
    for (Wall* w : {south, east, north, west}) {
        w->update();
    }
    ASSERT_TRUE(north->isCurved());
    house.floor->rebuildRooms(1, Document::kCurrentFileVersion);
    rebuildAllRoofs(house.document);
    room* super = nullptr;
    SparsePtrArray<room*>& supers = house.document.getSuperRoomList();
    for (int32_t i = 0; i < supers.size(); ++i) {
        if (room* r = supers.getAt(i); r != nullptr && r->getRoomType() == 200 && r->contains({180, 120})) {
            super = r;
        }
    }
    ASSERT_NE(super, nullptr);
    int32_t curvedSide = -1;
    for (size_t k = 0; k < super->getWallSides().size(); ++k) {
        if (super->getWallSides()[k]->wall == north) {
            curvedSide = int32_t(k);
        }
    }
    ASSERT_GE(curvedSide, 0);
    std::unique_ptr<roofSec> section(makeSectionFromRoom(*super, house.document));
    ASSERT_NE(section, nullptr);
    int facets = 0;
    int railings = 0;
    for (int32_t i = 0; i < section->numEdges(); ++i) {
        const roofSurf& s = *section->surface(i);
        const Location2 middle = s.getPvector().getMidPoint();
        const Location2 centre(180, 240);
        const bool onArc = std::fabs(s.getStart().distanceTo(centre) - 180.0) < 10.0 &&
                           std::fabs(s.getEndPoint(ENDV).distanceTo(centre) - 180.0) < 10.0;
        EXPECT_EQ(s.getWallIndex().has_value(), onArc) << "edge " << i << " at " << middle.x << ", " << middle.y;
        if (onArc && s.getWallIndex().has_value()) {
            EXPECT_EQ(*s.getWallIndex(), curvedSide);
            ++facets;
        }
        const bool onRailing = std::fabs(middle.x) < 10.0 && middle.y > 10.0 && middle.y < 230.0;
        EXPECT_EQ((s.getSurfFlags() & roofSurf::kSpecialWallSide) != 0, onRailing) << "edge " << i;
        railings += onRailing ? 1 : 0;
    }
    EXPECT_GE(facets, 1) << "no edge along the curved wall";
    EXPECT_EQ(railings, 1);
}

// A low room boxed in by a taller room of its group rises as walls on every
// side (the build's enclosure step would normally raise it into the taller
// room first).
TEST(SuperRoomSections, ALowRoomBoxedInByATallerRoomRisesVerticallyOnEverySide)
{
    rooms_test::WallPlan house;
    house.loop({{0, 0}, {300, 0}, {300, 300}, {0, 300}});
    house.loop({{100, 100}, {200, 100}, {200, 200}, {100, 200}});
    house.floor->rebuildRooms(1, Document::kCurrentFileVersion);
    room* inner = house.floor->findRoomAt({150, 150}, -1, nullptr);
    room* ring = house.floor->findRoomAt({50, 50}, -1, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(inner, ring);
    inner->getRoomPar()->setCeilingHeight(ceilingUnits(96));
    ring->getRoomPar()->setCeilingHeight(ceilingUnits(120));
    rebuildAllRoofs(house.document);
    room* low = nullptr;
    SparsePtrArray<room*>& supers = house.document.getSuperRoomList();
    for (int32_t i = 0; i < supers.size(); ++i) {
        room* r = supers.getAt(i);
        if (r != nullptr && r->getRoomType() == 200 && r->contains({150, 150}) && !r->contains({50, 50})) {
            low = r;
        }
    }
    ASSERT_NE(low, nullptr);
    std::unique_ptr<roofSec> section(makeSectionFromRoom(*low, house.document));
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->numEdges(), 4);
    for (int32_t i = 0; i < section->numEdges(); ++i) {
        EXPECT_TRUE(section->surface(i)->isVertical()) << "edge " << i;
    }
}
