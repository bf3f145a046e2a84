// A wall as a plain plan object: stale faces drop its solids, whether it
// still needs an update, symbols kept or deleted when replaced, its offset
// lines and dimension lines, its document, the points beside openings on
// curved walls, its terrain companion and its symbols moving to another
// document.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "symbols/baseSymbol.h"
#include "symbols/SymbolBlockFixture.h"
#include "terrain/RetainingWall.h"
#include "terrain/RetainingWallParts.h"
#include "terrain/Terrain.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

using testing_support::ReportWatch;

struct OpsFloor : ::testing::Test {
    OpsFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* addWall(Location2 a, Location2 b)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
        wall->setDocument(document);
        return wall;
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(OpsFloor, StaleFacesMakeThePartsSolidsStale)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    plan3D model(floor, document.getGenInfo());
    wall->buildFaces(model);
    ASSERT_TRUE(wall->getMainPart().allSolidsBuilt());
    wall->setFacesValid(true);
    EXPECT_TRUE(wall->getMainPart().allSolidsBuilt());
    wall->setFacesValid(false);
    EXPECT_FALSE(wall->getMainPart().allSolidsBuilt());
    // An update marks the faces stale, and so the solids.
    wall->buildFaces(model);
    ASSERT_TRUE(wall->getMainPart().allSolidsBuilt());
    wall->update();
    EXPECT_FALSE(wall->getMainPart().allSolidsBuilt());
}

TEST_F(OpsFloor, AWallNeedsAnUpdateUntilItHoldsItsSlotUnlessAWindowEmbedsIt)
{
    Wall* placed = addWall({0, 0}, {100, 0});
    EXPECT_FALSE(placed->needsUpdate());
    Wall loose;
    EXPECT_TRUE(loose.needsUpdate());
    // A slot holding another wall.
    Wall copy(*placed);
    copy.setPlan(floor);
    copy.setPlanIndex(placed->getPlanIndex());
    EXPECT_TRUE(copy.needsUpdate());
    Wall window;
    copy.setOwnerObject(&window);
    EXPECT_FALSE(copy.needsUpdate());
    copy.setOwnerObject(nullptr);
    copy.setPlanIndex(-1);
    copy.setPlan(nullptr);
}

// A symbol that tells when it is deleted.
struct WatchedSymbol : baseSymbol {
    explicit WatchedSymbol(bool& gone) : baseSymbol(nullptr), mGone(gone) {}
    ~WatchedSymbol() override { mGone = true; }
    bool& mGone;
};

TEST_F(OpsFloor, AReplacedSymbolIsKeptOnlyWhenAsked)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    bool firstGone = false;
    bool secondGone = false;
    bool thirdGone = false;
    auto* first = new WatchedSymbol(firstGone);
    wall->setSymbol(0, first, false);
    EXPECT_EQ(wall->getSymbol(0), first);
    auto* second = new WatchedSymbol(secondGone);
    wall->setSymbol(0, second, true);
    EXPECT_EQ(wall->getSymbol(0), second);
    // The first one left the wall whole; the caller owns it again.
    EXPECT_FALSE(firstGone);
    delete first;
    // Setting the same symbol again with keepOld keeps it linked.
    wall->setSymbol(0, second, true);
    EXPECT_EQ(wall->getSymbol(0), second);
    EXPECT_FALSE(secondGone);
    // Without keepOld the old symbol is deleted.
    wall->setSymbol(0, new WatchedSymbol(thirdGone), false);
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(thirdGone);
    wall->setSymbol(0, nullptr, false);
    EXPECT_TRUE(thirdGone);
    ReportWatch watch(true);
    wall->setSymbol(3, nullptr, true);
    EXPECT_GE(watch.count("314007940"), 1);
}

TEST_F(OpsFloor, OffsetLinesLieTowardSideOneForPositiveOffsets)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    std::unique_ptr<Line> right = wall->makeOffsetLine(4.0);
    EXPECT_NEAR(right->getEndPoint(STARTV).y, -4.0, 1e-12);
    EXPECT_NEAR(right->getEndPoint(ENDV).x, 100.0, 1e-12);
    EXPECT_NEAR(wall->makeOffsetLine(-2.0)->getEndPoint(ENDV).y, 2.0, 1e-12);
    // The wall's own line is unchanged.
    EXPECT_EQ(wall->getEndPoint(0).y, 0.0);

    // A counter-clockwise arc has its right normal outward.
    Wall curved;
    curved.setReferenceLine(cirArc(Location2(0, 0), 50.0, 0.0, M_PI / 2, false));
    std::unique_ptr<Line> outer = curved.makeOffsetLine(5.0);
    auto* arc = dynamic_cast<cirArc*>(outer.get());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getRadius(), 55.0, 1e-9);
}

TEST_F(OpsFloor, TheDimensionLineIsThePlansWallLineAndTheDocumentTheWallsOwn)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    EXPECT_EQ(wall->getDocument(), &document);
    Wall loose;
    EXPECT_EQ(loose.getDocument(), nullptr);
    // In a plan the first surface (side 0, at y = 3) is measured.
    Wall::DimensionLine line = wall->getDimensionLine(true);
    ASSERT_NE(line.line, nullptr);
    EXPECT_NEAR(line.line->getEndPoint(STARTV).y, 3.0, 1e-12);
    EXPECT_NEAR(line.startDistance, 0.0, 1e-12);
    // A pony wall showing its lower part measures that part unless the main
    // part is asked for.
    wall->getLowerPart().setWallTypeIndex(1);
    wall->setDisplayPart(2);
    ASSERT_EQ(wall->getCurrentPart(), 2);
    const double lowerSide = wall->getLowerPart().getOffsetFromType(0, WallPart::kOutermost);
    ASSERT_NE(lowerSide, -3.0);
    line = wall->getDimensionLine(false);
    ASSERT_NE(line.line, nullptr);
    EXPECT_NEAR(line.line->getEndPoint(STARTV).y, -lowerSide, 1e-9);
    EXPECT_NEAR(wall->getDimensionLine(true).line->getEndPoint(STARTV).y, 3.0, 1e-12);
    wall->setDisplayPart(0);
    wall->getLowerPart().setWallTypeIndex(0);
    // Outside a plan the wall line itself.
    loose.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    line = loose.getDimensionLine(true);
    ASSERT_NE(line.line, nullptr);
    EXPECT_NEAR(line.line->getEndPoint(STARTV).y, 0.0, 1e-12);
}

TEST_F(OpsFloor, ARailingFallsBackOnThePrototypeOfItsKind)
{
    genPlanInfo& info = *document.getGenInfo();
    struct Case {
        int kind; // of makeDefaultRailing
        int slot; // the plan's prototype
    };
    for (const Case& c : {Case{0, 4}, Case{1, 15}, Case{2, 23}}) {
        Wall* railing = Wall::makeDefaultRailing(c.kind).release();
        railing->moveToPlan(floor, nullptr);
        EXPECT_EQ(railing->getRailingDefaultsObject(), &info.getDefaultAs<Wall>(c.slot)) << c.kind;
        railing->setRailing(false);
        EXPECT_EQ(railing->getRailingDefaultsObject(), nullptr) << c.kind;
    }
    std::unique_ptr<Wall> loose = Wall::makeDefaultRailing(0);
    EXPECT_EQ(loose->getRailingDefaultsObject(), nullptr);
}

TEST_F(OpsFloor, AnOutlineIntoAHolderIsTheMainPartsNewEachTime)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    polyLine* holder = nullptr;
    polyLine* whole = wall->getOutlinePolyLine(holder, -1);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(holder, whole);
    EXPECT_EQ(whole->numEdges(), 4);
    // Not the cached outline: each call makes its own.
    EXPECT_NE(whole, static_cast<const polyLine*>(wall->getOutlinePolyLine()));
    // One edge: the end line from side 0 to side 1 at x = 100.
    polyLine* end = wall->getOutlinePolyLine(holder, 1);
    EXPECT_EQ(holder, end);
    ASSERT_EQ(end->numEdges(), 1);
    EXPECT_NEAR(end->getLine(0).getEndPoint(STARTV).x, 100.0, 1e-12);
    EXPECT_NEAR(end->getLine(0).getEndPoint(STARTV).y, 3.0, 1e-12);
    EXPECT_NEAR(end->getLine(0).getEndPoint(ENDV).y, -3.0, 1e-12);
    // An edge it does not have gives an empty outline.
    EXPECT_EQ(wall->getOutlinePolyLine(holder, 9)->numEdges(), 0);
    delete holder;
}

TEST_F(OpsFloor, OnlyARetainingWallHasATerrainCompanionAndKeepsIt)
{
    Wall* plain = addWall({0, 0}, {100, 0});
    EXPECT_EQ(plain->getRetainingWallObject(), nullptr);
    EXPECT_EQ(TerrainSpace::findRetainingWall(*plain), nullptr) << "none is made for a plain wall";
    Wall* retaining = addWall({0, 50}, {100, 50});
    retaining->setRetainingWall(true);
    TerrainSpace::RetainingWall* part = retaining->getRetainingWallObject();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getWall(), retaining);
    EXPECT_EQ(retaining->getRetainingWallObject(), part) << "made once, then kept";
    EXPECT_EQ(TerrainSpace::findRetainingWall(*retaining), part);
}

TEST_F(OpsFloor, TurningAHeightAutomaticAgainTellsTheTerrainOrTheRooms)
{
    // The companion is not asked for here: it would outlive this terrain.
    TerrainSpace::Terrain terrain;
    document.getGenInfo()->setTerrain(&terrain);
    Wall* wall = addWall({0, 0}, {100, 0});
    wall->setRetainingWall(true);
    wall->setTopHeightAuto(false);
    terrain.setStageFlags(0);
    terrain.clearRebuildFlags();
    document.setRoomsValid();
    const int32_t invalidations = document.getRoomInvalidations();
    wall->setTopHeightAuto(true);
    EXPECT_EQ(terrain.getRebuildFlags(), TerrainSpace::Terrain::kRetainingWallChanged);
    EXPECT_NE(terrain.getStageFlags() & TerrainSpace::Terrain::kDirtyInterpolation, 0u);
    EXPECT_EQ(document.getRoomInvalidations(), invalidations) << "a retaining wall follows the terrain, not the rooms";

    wall->setRetainingWall(false);
    wall->setBottomHeightAuto(false);
    terrain.setStageFlags(0);
    terrain.clearRebuildFlags();
    wall->setBottomHeightAuto(true);
    EXPECT_EQ(document.getRoomInvalidations(), invalidations + 1);
    EXPECT_EQ(terrain.getRebuildFlags(), 0u);
    document.getGenInfo()->setTerrain(nullptr);
}

TEST_F(OpsFloor, ARailingsSymbolsFollowItIntoAnotherDocument)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    genPlanInfo& sourceInfo = *document.getGenInfo();
    const int32_t meshId = sourceInfo.addSymbolDxf(symbol_test::oneTriangleMesh());
    for (int32_t link = 0; link < 3; ++link) {
        auto* symbol = new baseSymbol(&document);
        symbol->setStoreIndices(-1, meshId);
        wall->setSymbol(link, symbol, false);
    }
    Document target;
    target.setGenInfo(std::make_unique<genPlanInfo>(&target));
    target.setFloorPlan(1, std::make_unique<plan>(&target));
    plan& to = *target.getFloorPlan(1);

    // Within one plan nothing moves.
    wall->transferToPlan(*floor, *floor);
    EXPECT_EQ(wall->getSymbol(2)->getDocument(), &document);
    wall->transferToPlan(*floor, to);
    for (int32_t link = 0; link < 3; ++link) {
        baseSymbol* symbol = wall->getSymbol(link);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->getDocument(), &target) << link;
        EXPECT_TRUE(symbol->isMeshRegistered(*target.getGenInfo())) << link;
    }
    EXPECT_EQ(target.getGenInfo()->getSymbolDxfMap().size(), 1u) << "one equal mesh serves all three";
    // The symbols now live and die with the target document.
    for (int32_t link = 0; link < 3; ++link) {
        wall->setSymbol(link, nullptr, true);
    }
}

// Upright edges of a wall's elevation outline (x along the wall) find the
// vertex they stand at: the end edges their ends' vertices, others the tee
// of a wall 6 thick that passes within 1.1 of its thickness.
TEST_F(OpsFloor, AnUprightOutlineEdgeFindsTheVertexItStandsAt)
{
    Wall* wall = addWall({0, 0}, {100, 0});
    Wall* tee = addWall({40, 0}, {40, 80});
    wall->insertVertexOrdered(tee->getVertices().front());
    WallVertex* teeVertex = tee->getEndVertex(0);
    ASSERT_NE(teeVertex, nullptr);
    struct Case {
        const char* what;
        Location2 from;
        Location2 to;
        uint16_t edgeFlags;
        WallVertex* expected;
    };
    const Case cases[] = {
        {"at the tee", {40, 0}, {40, 96}, 0, teeVertex},
        {"pointing down", {40, 96}, {40, 0}, 0, teeVertex},
        {"within 1.1 thicknesses", {46.5, 0}, {46.5, 96}, 0, teeVertex},
        {"beyond 1.1 thicknesses", {46.7, 0}, {46.7, 96}, 0, nullptr},
        {"not upright", {40, 0}, {40.1, 96}, 0, nullptr},
        {"the start edge", {0, 96}, {0, 0}, wPolyEdge::kStartEnd, wall->getEndVertex(0)},
        {"the end edge wherever it lies", {40, 0}, {40, 96}, wPolyEdge::kEndEnd, wall->getEndVertex(1)},
    };
    for (const Case& c : cases) {
        Line edge(pvector(c.from, c.to));
        edge.getOrCreateWallPolyEdge().setEdgeFlags(c.edgeFlags);
        EXPECT_EQ(wall->findVertexForLine(edge), c.expected) << c.what;
    }
    // Without a wall joined anywhere there is no vertex to find.
    Wall* alone = addWall({0, 200}, {100, 200});
    const Line upright(pvector(Location2(40, 0), Location2(40, 96)));
    EXPECT_EQ(alone->findVertexForLine(upright), nullptr);
}

TEST(WallOpeningPoints, OnACurvedWallThePointLandsOnTheArcOfItsOffset)
{
    struct Case {
        bool clockwise;
        double across;
        uint32_t flags;
        double x, y; // expected
    };
    const double r53 = std::sqrt(53.0 * 53.0 - 100.0);
    const double r47 = std::sqrt(47.0 * 47.0 - 100.0);
    const Case cases[] = {
        // Counter-clockwise through (50, 0): the right normal points out
        // and the wall runs toward +y there.
        {false, 3.0, 0, r53, -10.0},
        {false, -3.0, 0, r47, -10.0},
        // Clockwise through (50, 0): the wall runs toward -y, the normal in.
        {true, 3.0, 0, r47, 10.0},
        // Pulled only when the main layer's middle (0) lies below the offset.
        {false, 3.0, Wall::kOpeningPointLayerTest, r53, -10.0},
        {false, -3.0, Wall::kOpeningPointLayerTest, 47.0, -10.0},
        // Along the arc itself: 10 back is 0.2 radians, then across.
        {false, 3.0, Wall::kOpeningPointAlongArc, 53.0 * std::cos(0.2), -53.0 * std::sin(0.2)},
    };
    // Away from the chord's middle the wall's own direction there counts:
    // 45 degrees round, 10 back and onto the arc of radius 50.
    {
        Wall wall;
        wall.setReferenceLine(cirArc(Location2(0, 0), 50.0, -M_PI / 2, M_PI / 2, false));
        const double c = std::cos(M_PI / 4);
        const double radial = std::sqrt(50.0 * 50.0 - 100.0);
        const Location2 p = wall.getOpeningLinePoint(Location2(50.0 * c, 50.0 * c), 0.0, 10.0, 0, 0.0);
        EXPECT_NEAR(p.x, radial * c + 10.0 * c, 1e-9);
        EXPECT_NEAR(p.y, radial * c - 10.0 * c, 1e-9);
    }
    for (const Case& c : cases) {
        Wall wall;
        wall.setReferenceLine(c.clockwise ? cirArc(Location2(0, 0), 50.0, M_PI / 2, -M_PI / 2, true)
                                          : cirArc(Location2(0, 0), 50.0, -M_PI / 2, M_PI / 2, false));
        const Location2 p = wall.getOpeningLinePoint(Location2(50, 0), c.across, 10.0, c.flags, 0.0);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.clockwise << " " << c.across << " " << c.flags;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.clockwise << " " << c.across << " " << c.flags;
    }
}

} // namespace
