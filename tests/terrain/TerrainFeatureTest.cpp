// Terrain features: their piece of the built surface, raised or lowered and
// marking the terrain's triangles under it, clipped by lower features when
// asked; the stream in today's and older layouts; the terrain's feature
// list with block members, heights and the terrain's deletion; roads laid
// level across their centre lines and blended into the roads they join.
#include "HeightFloor.h"
#include "cad/PolyLineRecordBytes.h"

#include <algorithm>
#include <tuple>

#include "cabinets/ArchitecturalBlock.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "common/MatDataFolder.h"
#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shell/AppPaths.h"
#include "shape/MoldingProfile.h"
#include "terrain/Road.h"
#include "terrain/RoadJoint.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainGardenFeature.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "foundation/BoundingBox.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"

namespace {

using namespace terrain_tests;
using TerrainSpace::TerrainFeature;
using TerrainSpace::TreeCursor;
using testing_support::ReportWatch;

struct Features : HeightFloor {
    Features()
    {
        terrain.setKernel(0);
        addCornerPoints(0, 10, 20, 30);
    }
    TerrainFeature* addFeature(double x0, double y0, double x1, double y1, double height)
    {
        auto* feature = new TerrainFeature(0);
        feature->setFromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, false, true);
        feature->setClosed(true);
        feature->setElevation(height);
        floor->addObject(feature);
        return feature;
    }
    static std::vector<const TerrainTriangle*> trianglesOf(const TerrainSurface& surface)
    {
        std::vector<const TerrainTriangle*> out;
        TreeCursor<TerrainTriangle> cursor{surface.getTriangleTree().getRootSlot()};
        for (const TerrainTriangle* t = cursor.first(); t != nullptr; t = cursor.next()) {
            out.push_back(t);
        }
        return out;
    }
    static bool inside(const TerrainTriangle& t, double x0, double y0, double x1, double y1)
    {
        const Location3 c = t.interiorPoint();
        return c.x > x0 && c.x < x1 && c.y > y0 && c.y < y1;
    }
};

TEST_F(Features, AFeatureTakesItsPieceOfSurfaceRaisedAndMarksTheTerrainUnderIt)
{
    struct Case {
        double height;
        uint16_t mark;
    };
    for (const Case c : {Case{0.0, TerrainTriangle::kCopiedLowered}, Case{0.5, TerrainTriangle::kCopiedRaised},
                         Case{-3.0, TerrainTriangle::kCopiedLowered}}) {
        SCOPED_TRACE(c.height);
        TerrainFeature* feature = addFeature(30, 30, 70, 60, c.height);
        build();
        ASSERT_EQ(terrain.getFeatures().getFeatures(), std::vector<TerrainFeature*>{feature});
        const TerrainSurface& piece = feature->getTerrainSurface();
        const auto copies = trianglesOf(piece);
        ASSERT_GT(copies.size(), 4u);
        double area = 0.0;
        for (const TerrainTriangle* copy : copies) {
            EXPECT_TRUE(inside(*copy, 30, 30, 70, 60));
            EXPECT_EQ(copy->flags, 0u);
            const TerrainTriangle* origin = piece.getOriginTriangle(copy);
            ASSERT_NE(origin, nullptr);
            EXPECT_EQ(origin->flags & (TerrainTriangle::kCopiedLowered | TerrainTriangle::kCopiedRaised), c.mark);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(copy->vertices[i]->x, origin->vertices[i]->x);
                EXPECT_EQ(copy->vertices[i]->z, origin->vertices[i]->z + c.height) << "raised by the height";
            }
            area += copy->area2D();
        }
        EXPECT_NEAR(area, 40.0 * 30.0, 1e-6) << "the piece covers the outline";
        EXPECT_NEAR(feature->getPlanArea(), 1200.0, 1e-6);
        // The terrain's triangles outside are not marked.
        for (const TerrainTriangle* t : trianglesOf(terrain.getTerrainSurface())) {
            if (!inside(*t, 30, 30, 70, 60)) {
                EXPECT_EQ(t->flags & (TerrainTriangle::kCopiedLowered | TerrainTriangle::kCopiedRaised), 0u);
            }
        }
        floor->removeObject(feature);
        delete feature;
        EXPECT_TRUE(terrain.getFeatures().getFeatures().empty()) << "a feature that goes leaves the list";
    }
}

TEST_F(Features, APieceLowersTheTerrainsPointUnderItsOwnAndOnlyThere)
{
    TerrainFeature* feature = addFeature(30, 30, 70, 60, 0.5);
    build();
    TerrainSurface& piece = feature->getTerrainSurface();
    const TerrainSurface& ground = terrain.getTerrainSurface();
    const Location3* corner = ground.getPointTree().findPoint(30, 30);
    const Location3* beside = ground.getPointTree().findPoint(70, 60);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(beside, nullptr);
    const double before = corner->z;
    const double besideBefore = beside->z;
    // Found within 0.001; a height above the ground changes nothing.
    piece.lowerTerrainPoint(Location3(30.0004, 30, 0), before + 5.0);
    EXPECT_EQ(corner->z, before);
    piece.lowerTerrainPoint(Location3(30, 29.9996, 0), before - 4.0);
    EXPECT_EQ(corner->z, before - 4.0);
    EXPECT_EQ(beside->z, besideBefore);
    EXPECT_EQ(piece.getPointTree().findPoint(30, 30)->z, before + 0.5) << "the piece's own point stays";
    // A point the piece does not hold.
    ReportWatch watch(true);
    piece.lowerTerrainPoint(Location3(5, 5, 0), -100.0);
    EXPECT_EQ(watch.count("314010010"), 1);
}

TEST_F(Features, WithTheClipFlagTheHigherFeatureLeavesOutTheLowerOnesOutline)
{
    for (const bool clip : {true, false}) {
        SCOPED_TRACE(clip);
        TerrainFeature* low = addFeature(20, 20, 60, 60, 2.0);
        TerrainFeature* high = addFeature(40, 40, 80, 80, 5.0);
        if (clip) {
            high->setFeatureFlags(TerrainFeature::kClipOverlapping);
            low->setFeatureFlags(TerrainFeature::kClipOverlapping); // higher ones are not left out
        }
        build();
        int highInOverlap = 0;
        for (const TerrainTriangle* t : trianglesOf(high->getTerrainSurface())) {
            highInOverlap += inside(*t, 40, 40, 60, 60) ? 1 : 0;
        }
        int lowInOverlap = 0;
        for (const TerrainTriangle* t : trianglesOf(low->getTerrainSurface())) {
            lowInOverlap += inside(*t, 40, 40, 60, 60) ? 1 : 0;
        }
        EXPECT_EQ(highInOverlap == 0, clip);
        EXPECT_GT(lowInOverlap, 0);
        EXPECT_GT(trianglesOf(high->getTerrainSurface()).size(), 4u);
        // The heights the list answers: the highest feature over a point.
        const auto& list = terrain.getFeatures();
        EXPECT_EQ(list.heightAt(Location2(50, 50)), 5.0);
        EXPECT_EQ(list.heightAt(Location2(30, 30)), 2.0);
        EXPECT_EQ(list.heightAt(Location2(90, 10)), 0.0);
        // What stands there meets the ground raised by that feature.
        for (const auto& [x, y, raised] : {std::tuple{50.0, 50.0, 5.0}, {30.0, 30.0, 2.0}, {90.0, 10.0, 0.0}}) {
            const Location2 at(x, y);
            EXPECT_EQ(terrain.getHeightAt(at), terrain.getGroundHeightAt(at) + raised) << x << ", " << y;
        }
        for (TerrainFeature* f : {low, high}) {
            floor->removeObject(f);
            delete f;
        }
    }
}

TEST_F(Features, ASunkFeatureHasWallsUpToTheGroundAndARaisedOneASlabBelow)
{
    struct Case {
        double height;
        double thickness;
        size_t skirtRounds; // side faces per boundary edge
        double sideRise;    // from the top edge to the side's other edge
    };
    for (const Case c : {Case{-3.0, 0.0, 1, 3.0}, Case{1.0, 2.0, 1, -2.0}, Case{-3.0, 2.0, 2, 0.0}}) {
        SCOPED_TRACE(c.height);
        TerrainFeature* feature = addFeature(30, 30, 70, 60, c.height);
        feature->setThickness(c.thickness);
        terrain.getProperties().terrainElevation = 0.5;
        build();
        const TerrainSurface& piece = feature->getTerrainSurface();
        std::vector<TerrainSpace::TerrainLoop> loops;
        piece.perimeterLoops(loops);
        ASSERT_EQ(loops.size(), 1u);
        plan3D model(nullptr, nullptr);
        feature->build3DFaces(model);
        size_t tops = 0;
        size_t sides = 0;
        for (const auto& face : model.getFaces()) {
            ASSERT_EQ(face->mKind, TerrainFeature::kFaceTag);
            if (face->getVertices().size() == 3) {
                ++tops;
                continue;
            }
            ++sides;
            const auto& v = face->getVertices();
            if (c.skirtRounds == 1) {
                EXPECT_NEAR(v[3].z - v[0].z, c.sideRise, 1e-9);
            }
        }
        EXPECT_EQ(tops, trianglesOf(piece).size());
        EXPECT_EQ(sides, c.skirtRounds * loops[0].points.size());
        BoundingBox box;
        feature->addToBounds(nullptr, box);
        const double top = piece.maxPointHeight() - 0.5;
        const double bottom = piece.minPointHeight() - c.thickness - 0.5;
        EXPECT_NEAR(box.maxZ, c.height < 0 ? top - c.height : top, 1e-9);
        EXPECT_NEAR(box.minZ, c.height < 0 ? bottom : bottom - c.height, 1e-9);
        floor->removeObject(feature);
        delete feature;
    }
}

TEST_F(Features, AHoleIsNamedSoAndCutsTheTerrainsSurface)
{
    auto* hole = new TerrainFeature(1);
    hole->setFromPoints({{40, 40}, {60, 40}, {60, 60}, {40, 60}}, false, true);
    hole->setClosed(true);
    floor->addObject(hole);
    EXPECT_TRUE(hole->isTerrainHole());
    EXPECT_EQ(hole->getTypeNameStringId(), 6364);
    EXPECT_EQ(TerrainFeature(0).getTypeNameStringId(), 6386);
    EXPECT_EQ(hole->getElevation(), 1.0);
    EXPECT_EQ(hole->getThickness(), 1.0);
    EXPECT_EQ(hole->getPolyType(), TerrainFeature::kFeaturePolyType);
    build();
    int hidden = 0;
    for (const TerrainTriangle* t : trianglesOf(terrain.getTerrainSurface())) {
        if (inside(*t, 40, 40, 60, 60)) {
            hidden += (t->flags & TerrainTriangle::kHidden) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(hidden, 0);
    EXPECT_TRUE(trianglesOf(hole->getTerrainSurface()).empty()) << "a hole takes no hidden triangles";
}

TEST_F(Features, ATerrainWaitingForItsRebuildIsADependentOfItsFeatures)
{
    TerrainFeature* feature = addFeature(30, 30, 70, 60, 1.0);
    build();
    ASSERT_EQ(feature->getTerrain(), &terrain);
    std::vector<lobject*> dependents;
    feature->collectDependents(dependents);
    EXPECT_TRUE(dependents.empty()) << "a built terrain waits for nothing";
    terrain.setStageFlags(Terrain::kDirtySurface);
    feature->collectDependents(dependents);
    EXPECT_EQ(dependents, (std::vector<lobject*>{&terrain}));
    dependents.clear();
    terrain.setStageFlags(Terrain::kDirtyFaces);
    feature->collectDependents(dependents);
    EXPECT_TRUE(dependents.empty()) << "stale faces alone need no rebuild";
}

TEST_F(Features, TheMaterialsListCountsTheSurfaceOrThePlanAreaWithinTheListsArea)
{
    TerrainFeature* feature = addFeature(10, 10, 90, 90, 1.0);
    feature->setThickness(200.0);
    build();
    const double surface = feature->getSurfaceArea();
    const double flat = feature->getPlanArea();
    const auto materialOf = [&](const char* name, uint8_t type) {
        auto material = std::make_shared<matDesc>();
        material->setName(name);
        material->setMaterialType(type);
        return uint16_t(document.getGenInfo()->addMatDesc(material));
    };
    const auto rowsOf = [&](polyLineS* area) {
        matList list(matColumnSet::reportDefaults(), &document, false);
        list.setCollectedPlan(floor);
        list.setAreaPolyline(area);
        feature->addMaterialListItems(list);
        return list.rows(26);
    };
    // Sand is laid over the ground: by the surface's area and the
    // thickness; sod by the plan area.
    feature->setMaterialNumber(materialOf("Sand", 7));
    std::vector<matRecord> rows = rowsOf(nullptr);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getDescription(), "Sand");
    ASSERT_NE(std::lround(surface * 200.0 / gAreaDivisor), std::lround(flat * 200.0 / gAreaDivisor))
        << "the sloped surface is larger than the plan";
    EXPECT_EQ(rows[0].getCount(), std::lround(surface * 200.0 / gAreaDivisor));
    feature->setMaterialNumber(materialOf("Sod", matDesc::kTypeArea));
    rows = rowsOf(nullptr);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getCount(), std::lround(flat / gAreaFactor));

    // A list's area that misses the outline leaves it out; one that
    // touches it counts it.
    polyLineS beside;
    beside.setFromPoints({{200, 200}, {300, 200}, {300, 300}, {200, 300}}, false, true);
    beside.setClosed(true);
    EXPECT_TRUE(rowsOf(&beside).empty());
    polyLineS across;
    across.setFromPoints({{50, 50}, {300, 50}, {300, 300}, {50, 300}}, false, true);
    across.setClosed(true);
    EXPECT_EQ(rowsOf(&across).size(), 1u);

    // No material: an internal error and no row.
    feature->setMaterialNumber(0x7FF0);
    testing_support::ReportWatch watch(true);
    EXPECT_TRUE(rowsOf(nullptr).empty());
    EXPECT_EQ(watch.count("314007815"), 1);
}

TEST_F(Features, TheStreamComesBackAndOldLayoutsAreConverted)
{
    TerrainFeature* feature = addFeature(30, 30, 70, 60, 2.5);
    feature->setThickness(4.0);
    feature->setFeatureFlags(TerrainFeature::kHole | TerrainFeature::kClipOverlapping);
    build();
    memoryBufferIOStream out;
    out.setVersion(kVersionNewest);
    feature->write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    TerrainFeature back(0);
    {
        memoryBufferIOStream in(bytes);
        in.setVersion(kVersionNewest);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    EXPECT_EQ(back.getFeatureFlags(), TerrainFeature::kHole | TerrainFeature::kClipOverlapping);
    EXPECT_EQ(back.getElevation(), 2.5);
    EXPECT_EQ(back.getThickness(), 4.0);
    EXPECT_EQ(back.getTerrainSurface().getTriangleCount(), feature->getTerrainSurface().getTriangleCount());
    // The surface point for point.
    const auto pointsOf = [](const TerrainSurface& surface) {
        std::vector<Location3> out;
        TreeCursor<Location3> cursor{surface.getPointTree().getRootSlot()};
        for (const Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
            out.push_back(*p);
        }
        return out;
    };
    const std::vector<Location3> written = pointsOf(feature->getTerrainSurface());
    const std::vector<Location3> read = pointsOf(back.getTerrainSurface());
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i].x == written[i].x && read[i].y == written[i].y && read[i].z == written[i].z) << i;
    }
    // Cut short: a stream error.
    for (const size_t keep : {size_t(5), bytes.size() / 2, bytes.size() - 1}) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)));
        in.setVersion(kVersionNewest);
        TerrainFeature cut(0);
        EXPECT_THROW(cut.read(in), baseIOStream::exception) << keep;
    }

    // Before 1348 a height that is not positive becomes 1 with thickness
    // 1, a positive one is the thickness too; higher flag bits are dropped.
    struct Old {
        double height;
        double expectHeight;
        double expectThickness;
    };
    for (const Old c : {Old{-2.0, 1.0, 1.0}, Old{3.0, 3.0, 3.0}}) {
        // What follows the polyline part: the surface and the flag word.
        memoryBufferIOStream old;
        old.setVersion(1300);
        TerrainFeature(0).getTerrainSurface().write(old);
        old.writeUInt32(0xF0 | TerrainFeature::kClipOverlapping);
        memoryBufferIOStream in(old.bytes());
        in.setVersion(1300);
        TerrainFeature read(0);
        read.setElevation(c.height); // as the polyline part read it
        read.setThickness(9.0);
        read.readOwnPart(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.getElevation(), c.expectHeight) << c.height;
        EXPECT_EQ(read.getThickness(), c.expectThickness) << c.height;
        EXPECT_EQ(read.getFeatureFlags(), TerrainFeature::kClipOverlapping);
    }
}

TEST_F(Features, AFeatureListsItsMaterialOverItsSurfaceInsideTheCollectedArea)
{
    // The program's named lists with an entry of the landscaping group.
    const std::string program = testing_support::readFile(getProgramDataFolder() + "/material.dat");
    const testing_support::DataFolderGuard data(program.substr(0, program.find("\nITEM\n")) +
                                                "\nITEM\nLS\n1\n100 Terrain Slab\n");
    auto pavers = std::make_shared<matDesc>();
    pavers->setName("Pavers");
    pavers->setMaterialType(matDesc::kTypeArea);
    const int16_t number = document.getGenInfo()->addMatDesc(pavers);
    TerrainFeature* patio = addFeature(20, 20, 80, 50, 2.0);
    patio->setThickness(4);
    patio->setMaterialNumber(uint16_t(number));
    build();
    ASSERT_NEAR(patio->getPlanArea(), 1800.0, 1e-6);
    const auto rowsOf = [&](polyLineS* area) {
        matList list(matColumnSet::reportDefaults(), &document, false);
        list.setCollectedPlan(floor);
        list.setAreaPolyline(area);
        patio->addMaterialListItems(list);
        std::vector<matRecord> rows(list.rows(26).begin(), list.rows(26).end());
        return rows;
    };
    const std::vector<matRecord> whole = rowsOf(nullptr);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].getItemNumber(), 100);
    EXPECT_EQ(whole[0].getItemVariant(), number);
    EXPECT_EQ(whole[0].getDescription(), "Terrain Slab - pavers") << "the entry's label and the material";
    EXPECT_GT(whole[0].getCount(), 0);

    // Limited to an area: counted when the area takes part of it, not when
    // it lies apart.
    polyLineS apart;
    apart.setFromPoints({{85, 0}, {100, 0}, {100, 100}, {85, 100}}, false, true);
    polyLineS across;
    across.setFromPoints({{50, 40}, {100, 40}, {100, 100}, {50, 100}}, false, true);
    EXPECT_TRUE(rowsOf(&apart).empty());
    EXPECT_EQ(rowsOf(&across).size(), 1u);

    // No such material: reported as an internal error, no row.
    testing_support::ReportWatch watch(true);
    patio->setMaterialNumber(uint16_t(number + 50));
    EXPECT_TRUE(rowsOf(nullptr).empty());
    EXPECT_EQ(watch.count("314007815"), 1);
}

TEST_F(Features, AFeatureInANestedBlockIsListedAsItsOuterBlockAndOutlivesTheTerrain)
{
    // A heap terrain the user deletes.
    auto* ground = new Terrain();
    ground->setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
    ground->joinPlan(floor);
    floor->addObject(ground);
    document.getGenInfo()->setTerrain(ground);

    auto* outer = new ArchitecturalBlock;
    auto* inner = new ArchitecturalBlock;
    outer->addMember(inner);
    auto* member = new TerrainFeature(0);
    member->setFromPoints({{10, 10}, {20, 10}, {20, 20}}, false, true);
    static_cast<ArchitecturalBlockComponent&>(*member).setOwner(inner);
    inner->getComponents().push_back(member);
    outer->setSequenceNumber(floor->addCabinet(outer));
    TerrainFeature* loose = addFeature(50, 50, 60, 60, 1.0);

    ground->getFeatures().collect();
    EXPECT_EQ(member->getTerrain(), ground);
    EXPECT_EQ(ground->getFeatures().getFeatures(), (std::vector<TerrainFeature*>{member, loose}));
    std::vector<lobject*> dependents;
    ground->getFeatures().collectDependents(dependents);
    EXPECT_EQ(dependents, (std::vector<lobject*>{outer, loose}));

    ground->deleteFromPlan();
    EXPECT_EQ(document.getGenInfo()->getTerrain(), nullptr);
    const auto& objects = floor->getAnnotationList();
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(),
                            [](lobject* o) { return dynamic_cast<TerrainFeature*>(o) != nullptr; }),
              0)
        << "the loose feature went with the terrain";
    ASSERT_EQ(inner->getComponents().size(), 1u);
    EXPECT_EQ(inner->getComponents()[0], member) << "the block keeps its member";
    EXPECT_EQ(member->getTerrain(), nullptr);
}

} // namespace

namespace {

using namespace terrain_tests;
using TerrainSpace::TerrainFeature;

// A plant stand-in: it counts its drawings and gives one materials row.
int gPlantsDrawn = 0;
class Plant : public CADObject {
public:
    Plant() = default;
    Plant(const Plant& other) = default;
    int16_t which() const override { return 31; }
    lobject* clone() const override { return new Plant(*this); }
    void drawObject(drawingContext&) override { ++gPlantsDrawn; }
    void addMaterialListItems(std::vector<std::string>& items) const override { items.push_back("plant"); }
    basePlan* getBasePlanPtr() const override { return plan; }
    void joinPlan(basePlan* target) override { plan = target; }
    void moveToPlan(basePlan* target, basePlan*) override { plan = target; }
    basePlan* plan = nullptr;
};

TerrainGardenFeature* squareBed(double x0, double y0, double x1, double y1)
{
    auto* bed = new TerrainGardenFeature;
    bed->setFromPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, false, true);
    bed->setClosed(true);
    return bed;
}

size_t placesOf(const TerrainGardenFeature& bed)
{
    DistributedPlaces places;
    bed.computePlacements(places);
    return places.size();
}

TEST_F(Features, AGardenBedCarriesItsPlantsOnceStoresThemAndBreaksApartIntoAFeature)
{
    TerrainGardenFeature* bed = squareBed(0, 0, 100, 100);
    TerrainGardenFeature* inner = squareBed(35, 35, 65, 65);
    ASSERT_TRUE(bed->linkAsLoop(inner));
    bed->setElevation(0.5);
    bed->setThickness(2.0);
    floor->addObject(bed);
    EXPECT_EQ(bed->getTypeNameStringId(), 6365);
    EXPECT_EQ(bed->which(), 202);
    ASSERT_NE(bed->asRegionDistribution(), nullptr);
    EXPECT_EQ(bed->getDistribution()->getPath(), bed);
    EXPECT_EQ(bed->getDistribution()->getOwner(), bed);
    bed->asRegionDistribution()->setSpacing(10.0);
    inner->asRegionDistribution()->setSpacing(10.0);
    // Stored and read back: the same distribution over the bed.
    memoryBufferIOStream out;
    out.setVersion(kVersionNewest);
    bed->write(out);
    TerrainGardenFeature back;
    back.setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
    {
        memoryBufferIOStream in(out.bytes());
        in.setVersion(kVersionNewest);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
    }
    ASSERT_NE(back.asRegionDistribution(), nullptr);
    EXPECT_EQ(back.asRegionDistribution()->getSpacing(), 10.0);
    EXPECT_EQ(back.getDistribution()->getPath(), &back);
    EXPECT_EQ(back.getDistribution()->getOwner(), &back);
    EXPECT_EQ(back.getElevation(), 0.5);

    const Plant plant;
    bed->setPrototype(&plant);
    inner->setPrototype(&plant);
    bed->joinPlan(floor);
    EXPECT_EQ(placesOf(*bed), 81u - 9u) << "none in the contained loop";
    // Drawn and counted once, for the outer loop.
    testing_support::PlainDrawingContext context;
    gPlantsDrawn = 0;
    inner->drawObject(context);
    EXPECT_EQ(gPlantsDrawn, 0);
    bed->drawObject(context);
    EXPECT_EQ(gPlantsDrawn, 72);
    std::vector<std::string> items;
    inner->addMaterialListItems(items);
    EXPECT_EQ(std::count(items.begin(), items.end(), "plant"), 0);
    bed->addMaterialListItems(items);
    EXPECT_EQ(std::count(items.begin(), items.end(), "plant"), 72);

    // The contained loop breaks into no plants; the bed into its plants and
    // a plain feature of its outline, height and thickness in the plan.
    const std::vector<lobject*> fromLoop = inner->breakUp();
    for (lobject* o : fromLoop) {
        EXPECT_EQ(dynamic_cast<Plant*>(o), nullptr) << "no plants from the loop";
    }
    const std::vector<lobject*> parts = bed->breakUp();
    size_t plants = 0;
    TerrainFeature* plain = nullptr;
    for (lobject* o : parts) {
        plants += dynamic_cast<Plant*>(o) != nullptr ? 1 : 0;
        if (o->which() == 205) {
            plain = dynamic_cast<TerrainFeature*>(o);
        }
    }
    EXPECT_EQ(plants, 72u);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<TerrainGardenFeature*>(plain), nullptr);
    EXPECT_EQ(plain->getElevation(), 0.5);
    EXPECT_EQ(plain->getThickness(), 2.0);
    EXPECT_NEAR(std::fabs(plain->getSignedArea()), 100.0 * 100.0, 1e-9);
    EXPECT_TRUE(floor->holdsObject(plain));
}

} // namespace

namespace {

using TerrainSpace::Road;

// The ground the corner points make: a plane.
double ground(double x, double y)
{
    return 0.125 * (x - 10.0) + 0.25 * (y - 10.0);
}

// A road (or a driveway) of the width along its centre line, added to the
// floor.
Road* addRoad(plan& floor, const Location2& from, const Location2& to, double width, bool driveway = false)
{
    auto* road = new Road(nullptr, false, driveway, false);
    road->setWidth(width);
    road->getCentreLine().appendEdge(new Line(pvector(from, to)));
    road->rebuildEdges();
    floor.addObject(road);
    return road;
}

std::vector<const Location3*> meshPointsOf(const TerrainSurface& surface)
{
    std::vector<const Location3*> out;
    TreeCursor<Location3> cursor{surface.getPointTree().getRootSlot()};
    for (const Location3* p = cursor.first(); p != nullptr; p = cursor.next()) {
        out.push_back(p);
    }
    return out;
}

// Every triangle of the road's mesh has a graded face record whose corners
// lie the base offset below the triangle's points; the triangles themselves
// keep their faces.
void expectGradedFaceRecords(const Road& road, const std::vector<const TerrainTriangle*>& triangles)
{
    const TerrainSurface& mesh = road.getTerrainSurface();
    for (const TerrainTriangle* t : triangles) {
        const TerrainSpace::TerrainFaceRecord* face = mesh.findFaceRecord(*t);
        ASSERT_NE(face, nullptr);
        EXPECT_NE(face->flags & TerrainSpace::TerrainFaceRecord::kGraded, 0);
        EXPECT_EQ(t->flags & TerrainTriangle::kCopiedLowered, 0) << "the road's triangle still shows its face";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(face->vertices[i].x, t->vertices[i]->x);
            EXPECT_EQ(face->vertices[i].y, t->vertices[i]->y);
            EXPECT_NEAR(face->vertices[i].z, t->vertices[i]->z - road.getBaseOffset(), 1e-9);
        }
    }
}

} // namespace

TEST_F(Features, ARoadLiesLevelAcrossItsCentreLineItsTopHeightAboveTheGroundThere)
{
    Road* road = addRoad(*floor, Location2(20, 50), Location2(80, 50), 20);
    road->setElevation(2.0);
    build();
    ASSERT_EQ(terrain.getFeatures().getFeatures(), std::vector<TerrainFeature*>{road});
    const std::vector<const Location3*> points = meshPointsOf(road->getTerrainSurface());
    ASSERT_GT(points.size(), 6u);
    int offLine = 0;
    for (const Location3* p : points) {
        // The ground is taken at the nearest centre-line point: level across.
        const double x = std::clamp(p->x, 20.0, 80.0);
        EXPECT_NEAR(p->z, ground(x, 50.0) + 2.0, 1e-9) << p->x << ", " << p->y;
        offLine += std::fabs(p->y - 50.0) > 1.0 ? 1 : 0;
    }
    EXPECT_GT(offLine, 2) << "points off the centre line, where the ground differs";
    // The faces rest on the ground: the top height (no curb) below the points.
    ASSERT_EQ(road->getBaseOffset(), 2.0);
    expectGradedFaceRecords(*road, trianglesOf(road->getTerrainSurface()));
    EXPECT_EQ(road->getCurb().getRuns().size(), road->getEdges().size()) << "one list of curb runs per edge";
    for (const auto& runs : road->getCurb().getRuns()) {
        EXPECT_TRUE(runs.empty()) << "no curb, no runs";
    }
    EXPECT_NEAR(road->getOwnHeightAt(Location2(50, 58)), ground(50, 50) + 2.0, 1e-9);

    // In 3D: its surface, and round it sides as deep as its top height,
    // all faces of the road kind.
    {
        std::vector<TerrainSpace::TerrainLoop> loops;
        road->getTerrainSurface().perimeterLoops(loops);
        ASSERT_EQ(loops.size(), 1u);
        plan3D model(nullptr, nullptr);
        road->build3DFaces(model);
        size_t tops = 0;
        size_t sides = 0;
        for (const auto& face : model.getFaces()) {
            EXPECT_EQ(face->mKind, 102);
            if (face->getVertices().size() == 3) {
                ++tops;
                continue;
            }
            ++sides;
            const auto& v = face->getVertices();
            EXPECT_NEAR(v[3].z - v[0].z, -2.0, 1e-9) << "a side reaches the top height down";
        }
        EXPECT_EQ(tops, trianglesOf(road->getTerrainSurface()).size());
        EXPECT_EQ(sides, loops[0].points.size());
        road->setElevation(0.0);
        plan3D flat(nullptr, nullptr);
        road->build3DFaces(flat);
        EXPECT_EQ(flat.getFaces().size(), tops) << "no sides without a top height";
        road->setElevation(2.0);
    }

    // A road edited by its outline follows the ground under each point.
    road->makeFreeOutline();
    build();
    for (const Location3* p : meshPointsOf(road->getTerrainSurface())) {
        EXPECT_NEAR(p->z, ground(p->x, p->y) + 2.0, 1e-9);
    }
    expectGradedFaceRecords(*road, trianglesOf(road->getTerrainSurface()));
}

TEST_F(Features, AJoinedRoadBlendsIntoTheRoadItJoinsWithinHalfItsWidthAndAMarkingLiesOnTheRoad)
{
    Road* main = addRoad(*floor, Location2(10, 40), Location2(90, 40), 20);
    Road* side = addRoad(*floor, Location2(50, 95), Location2(50, 45), 10);
    side->setElevation(3.0);
    ASSERT_TRUE(TerrainSpace::snapEndToSide(*side, 1, *main));

    // The fall-off: 1 on the outline, a raised cosine down to 0 half a width
    // away, 0 beyond.
    struct Fall {
        double y;
        double weight;
    };
    for (const Fall f : {Fall{50.0, 1.0}, Fall{51.25, (std::cos(0.25 * M_PI) + 1.0) / 2.0}, Fall{52.5, 0.5},
                         Fall{55.0, 0.0}, Fall{70.0, 0.0}}) {
        EXPECT_NEAR(main->falloff(Location2(50, f.y), 5.0), f.weight, 1e-12) << f.y;
    }

    build();
    // On the joined road's edge the height is the main road's there; more
    // than half the side road's width away it is the side road's own.
    const Location2 onEdge(50, 50);
    EXPECT_NEAR(side->getBlendedHeightAt(onEdge, side), main->getOwnHeightAt(onEdge), 1e-9);
    EXPECT_NEAR(main->getOwnHeightAt(onEdge), ground(50, 40) + 1.0, 1e-9);
    const Location2 away(50, 60);
    EXPECT_NEAR(side->getBlendedHeightAt(away, side), side->getOwnHeightAt(away), 1e-9);
    EXPECT_NEAR(side->getOwnHeightAt(away), ground(50, 60) + 3.0, 1e-9);
    // Halfway in, the two heights blend by the fall-off.
    const Location2 between(50, 52.5);
    EXPECT_NEAR(side->getBlendedHeightAt(between, side),
                0.5 * side->getOwnHeightAt(between) + 0.5 * main->getOwnHeightAt(between), 1e-9);
    for (const Location3* p : meshPointsOf(side->getTerrainSurface())) {
        EXPECT_NEAR(p->z, side->getBlendedHeightAt(Location2(p->x, p->y), side), 1e-9);
    }

    // A marking over the main road is laid on the road's surface, not on the
    // ground: the road's level height plus the marking's own.
    auto* marking = new TerrainSpace::RoadMarking(false);
    marking->setWidth(16);
    marking->setElevation(0.5);
    marking->getCentreLine().appendEdge(new Line(pvector(Location2(15, 40), Location2(45, 40))));
    marking->rebuildEdges();
    floor->addObject(marking);
    build();
    const std::vector<const Location3*> painted = meshPointsOf(marking->getTerrainSurface());
    ASSERT_FALSE(painted.empty()) << "the marking took no piece of the road";
    for (const Location3* p : painted) {
        EXPECT_NEAR(p->z, ground(std::clamp(p->x, 10.0, 90.0), 40.0) + 1.0 + 0.5, 1e-9) << p->x << ", " << p->y;
    }
    // Moved off every road it takes nothing of the ground.
    marking->moveBy(Vector2(0, -200));
    build();
    EXPECT_TRUE(meshPointsOf(marking->getTerrainSurface()).empty());
}

TEST_F(Features, RoadsJoinedIntoEachOtherStillAnswerAHeight)
{
    // Each road's end lies on the other's side: asking one asks the other,
    // which would ask the first again.
    Road* a = addRoad(*floor, Location2(30, 20), Location2(30, 60), 10);
    Road* b = addRoad(*floor, Location2(35, 60), Location2(70, 60), 10);
    a->setElevation(2.0);
    ASSERT_NE(TerrainSpace::makeRoadJoint(*a, 1, *b, b->getEdges()[0], true), nullptr);
    ASSERT_NE(TerrainSpace::makeRoadJoint(*b, 0, *a, a->getEdges()[1], true), nullptr);
    ASSERT_EQ(TerrainSpace::findJointAtEnd(*a, 1), b);
    ASSERT_EQ(TerrainSpace::findJointAtEnd(*b, 0), a);
    build();
    const Location2 corner(32, 58);
    const double h = a->getBlendedHeightAt(corner, nullptr);
    EXPECT_TRUE(std::isfinite(h));
    // b, asked by a, skips a (already asked): b answers its own height
    // blended with nothing, and a blends that in.
    const double w = b->falloff(corner, 5.0);
    ASSERT_GT(w, 0.0);
    const double own = a->getOwnHeightAt(corner);
    const double bOwn = b->getOwnHeightAt(corner);
    EXPECT_NEAR(h, own * (1.0 - w) + w * bOwn, 1e-9);
}

namespace {

using TerrainSpace::CurbRun;

// How far along the edge the point lies.
double alongOf(const Line& edge, const Location3& p)
{
    return edge.distanceAlong(STARTV, Location2(p.x, p.y));
}

} // namespace

TEST_F(Features, ACurbRunsAlongEveryEdgeOnTheRoadsSurfaceFromItsStartToItsEnd)
{
    Road* road = addRoad(*floor, Location2(20, 50), Location2(80, 50), 20);
    road->getCurb().setEnabled(true);
    build();
    const std::vector<Line*> edges = road->getEdges();
    const auto& runs = road->getCurb().getRuns();
    ASSERT_EQ(runs.size(), edges.size());
    const TerrainSurface& mesh = road->getTerrainSurface();
    for (size_t i = 0; i < edges.size(); ++i) {
        ASSERT_EQ(runs[i].size(), 1u) << "edge " << i;
        const CurbRun& run = runs[i][0];
        EXPECT_FALSE(run.startFree) << i;
        EXPECT_FALSE(run.endFree) << i;
        ASSERT_GE(run.points.size(), 2u);
        const Location2 s = edges[i]->getStart();
        const Location2 e = edges[(i + 1) % edges.size()]->getStart();
        EXPECT_NEAR(run.points.front().x, s.x, 1e-9);
        EXPECT_NEAR(run.points.front().y, s.y, 1e-9);
        EXPECT_NEAR(run.points.back().x, e.x, 1e-9);
        EXPECT_NEAR(run.points.back().y, e.y, 1e-9);
        EXPECT_EQ(run.heightAdjust, std::vector<double>(run.points.size(), 0.0)) << "nothing cuts this curb";
        for (size_t k = 0; k < run.points.size(); ++k) {
            const Location3& p = run.points[k];
            EXPECT_NEAR(std::fabs(edges[i]->sideOf(Location2(p.x, p.y))), 0.0, 1e-6);
            if (k > 0) {
                EXPECT_GT(alongOf(*edges[i], p), alongOf(*edges[i], run.points[k - 1])) << "in order along the edge";
            }
            const Location3* own = mesh.getPointTree().findPoint(p.x, p.y);
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(p.z, own->z) << "on the road's surface";
        }
    }
    // The long sides are refined: their runs hold points between the corners.
    EXPECT_GT(std::max_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
                  return a[0].points.size() < b[0].points.size();
              })->front().points.size(),
              2u);

    // Stretches of a boundary along one edge: each becomes a run, free at
    // an end it does not reach; a stretch of one point is an internal error.
    const Line& side = *edges[0];
    const Location2 s = side.getStart();
    const Location2 e = edges[1]->getStart();
    const auto at = [&](double t, double off) {
        // Off the edge by `off` to the side the road lies on.
        const double len = std::hypot(e.x - s.x, e.y - s.y);
        const double nx = -(e.y - s.y) / len;
        const double ny = (e.x - s.x) / len;
        return Location3(s.x + (e.x - s.x) * t + nx * off, s.y + (e.y - s.y) * t + ny * off, 7.0);
    };
    struct Case {
        const char* name;
        std::vector<Location3> loop;
        std::vector<std::pair<bool, bool>> runs; // startFree, endFree
        int traces;
    };
    const std::vector<Case> cases = {
        {"whole", {at(0, 0), at(0.5, 0), at(1, 0), at(0.5, 5)}, {{false, false}}, 0},
        {"loop begins inside", {at(0.5, 0), at(1, 0), at(0.5, 5), at(0, 0)}, {{false, false}}, 0},
        {"two stretches", {at(0, 0), at(0.3, 0), at(0.4, 3), at(0.6, 3), at(0.7, 0), at(1, 0), at(0.5, 5)},
         {{false, true}, {true, false}}, 0},
        {"one point", {at(0.5, 0), at(0.6, 4), at(0.4, 4)}, {}, 1},
    };
    for (const Case& c : cases) {
        road->getCurb().getRuns().assign(edges.size(), {});
        ReportWatch watch(true);
        road->buildCurbRunsForEdge(road->getTerrainSurface(), Road::SurfaceBoundary{c.loop, -1}, 0);
        EXPECT_EQ(watch.count("314010002"), c.traces) << c.name;
        const auto& made = road->getCurb().getRuns()[0];
        ASSERT_EQ(made.size(), c.runs.size()) << c.name;
        for (size_t r = 0; r < made.size(); ++r) {
            EXPECT_EQ(made[r].startFree, c.runs[r].first) << c.name << " " << r;
            EXPECT_EQ(made[r].endFree, c.runs[r].second) << c.name << " " << r;
            EXPECT_EQ(made[r].points.size(), made[r].heightAdjust.size());
            EXPECT_LT(alongOf(side, made[r].points.front()), alongOf(side, made[r].points.back())) << c.name;
        }
    }

    // Without a curb no runs are cut, but every edge keeps its empty list.
    road->getCurb().setEnabled(false);
    build();
    ASSERT_EQ(road->getCurb().getRuns().size(), edges.size());
    for (const auto& list : road->getCurb().getRuns()) {
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(Features, ARingRoadsCurbRunsAlongItsInnerLoopToo)
{
    // A closed square centre line: the outline outside, an inner loop of
    // its own inside, the surface a ring between them.
    auto* ring = new Road(nullptr, false, false, false);
    ring->setWidth(10);
    const Location2 corners[] = {{30, 30}, {30, 70}, {70, 70}, {70, 30}};
    for (int i = 0; i < 4; ++i) {
        ring->getCentreLine().appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    ring->getCentreLine().setClosed(true);
    ring->rebuildEdges();
    ring->getCurb().setEnabled(true);
    floor->addObject(ring);
    build();
    auto* inner = dynamic_cast<Road*>(ring->getNextLoop());
    ASSERT_NE(inner, nullptr);
    std::vector<Road::SurfaceBoundary> boundaries;
    ring->collectSurfaceBoundaries(boundaries);
    ASSERT_EQ(boundaries.size(), 2u);
    EXPECT_NE(boundaries[0].loopKey, boundaries[1].loopKey) << "the outline's loop and the inner one";
    for (const Road* loop : std::vector<const Road*>{ring, inner}) {
        const std::vector<Line*> edges = loop->getEdges();
        const auto& runs = loop->getCurb().getRuns();
        ASSERT_EQ(runs.size(), edges.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            ASSERT_EQ(runs[i].size(), 1u) << (loop == ring ? "outline" : "inner loop") << " edge " << i;
            for (const Location3& p : runs[i][0].points) {
                EXPECT_NEAR(edges[i]->sideOf(Location2(p.x, p.y)), 0.0, 1e-6) << "a run off its own loop's edge";
            }
        }
    }
}

TEST_F(Features, ADrivewayCutsTheCurbOfTheRoadItJoinsUnlessTheRoadKeepsItsCurb)
{
    Road* main = addRoad(*floor, Location2(10, 40), Location2(90, 40), 20);
    main->getCurb().setEnabled(true);
    const double curb = main->getCurb().getHeight();
    ASSERT_GT(curb, 0.0);
    Road* drive = addRoad(*floor, Location2(50, 95), Location2(50, 45), 10, true);
    ASSERT_TRUE(TerrainSpace::snapEndToSide(*drive, 1, *main));
    const TerrainSpace::RoadData* sidewalk = floor->getDefaultRoadData();
    const double reach = (sidewalk != nullptr ? sidewalk->width : Road::defaultPathWidth()) / 2.0;

    build();
    const std::vector<Line*> edges = main->getEdges();
    const auto& runs = main->getCurb().getRuns();
    ASSERT_EQ(runs.size(), edges.size());
    int onCap = 0;
    int near = 0;
    int away = 0;
    std::vector<const Location3*> cutPoints;
    for (size_t i = 0; i < edges.size(); ++i) {
        int32_t other = -1;
        const bool cut = TerrainSpace::getJoinedRoad(*main, edges[i], other) == drive;
        for (const CurbRun& run : runs[i]) {
            for (size_t k = 0; k < run.points.size(); ++k) {
                const Location3& p = run.points[k];
                const double a = run.heightAdjust[k];
                const double d = std::fabs(p.x - 50.0) - 5.0;
                if (cut || (std::fabs(p.y - 50.0) < 1e-6 && std::fabs(d) <= 1e-6)) {
                    // Across the driveway's mouth, its corners included, the
                    // curb comes down its whole height, and the road's surface
                    // with it.
                    EXPECT_NEAR(a, -curb, 1e-9) << p.x;
                    const Location3* own = main->getTerrainSurface().getPointTree().findPoint(p.x, p.y);
                    ASSERT_NE(own, nullptr);
                    EXPECT_NEAR(own->z, p.z - curb, 1e-9);
                    cutPoints.push_back(own);
                    onCap += cut ? 1 : 0;
                } else if (std::fabs(p.y - 50.0) < 1e-6 && d > 1e-6 && d < reach) {
                    EXPECT_LT(a, 0.0) << p.x;
                    EXPECT_GT(a, -curb) << p.x;
                    ++near;
                } else {
                    EXPECT_EQ(a, 0.0) << p.x << ", " << p.y;
                    away += d >= reach ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GE(onCap, 2);
    EXPECT_GE(near, 1);
    EXPECT_GE(away, 4);
    // The faces come down with the surface where the curb is cut, and
    // everywhere stay the base offset below it.
    ASSERT_FALSE(cutPoints.empty());
    const std::vector<const TerrainTriangle*> mainTriangles = trianglesOf(main->getTerrainSurface());
    expectGradedFaceRecords(*main, mainTriangles);
    size_t cornersAtCuts = 0;
    for (const TerrainTriangle* t : mainTriangles) {
        for (int i = 0; i < 3; ++i) {
            cornersAtCuts += std::count(cutPoints.begin(), cutPoints.end(), t->vertices[i]);
        }
    }
    EXPECT_GT(cornersAtCuts, 0u);

    // A road that keeps its curb gets no cut: the curb runs on at its full
    // height, and the driveway rises onto it near the junction.
    main->setCutsCurb(false);
    build();
    for (const auto& list : main->getCurb().getRuns()) {
        for (const CurbRun& run : list) {
            EXPECT_EQ(run.heightAdjust, std::vector<double>(run.points.size(), 0.0));
        }
    }
    double a = 1.0;
    EXPECT_FALSE(main->getCurbCutAdjustment(Location3(50, 50, 0), 0, a));
    EXPECT_EQ(a, 0.0);
    const Location2 mouth(50, 50);
    EXPECT_NEAR(drive->getBlendedHeightAt(mouth, drive), main->getOwnHeightAt(mouth) + curb, 1e-9);
    const Location2 up(50, 60);
    EXPECT_NEAR(drive->getBlendedHeightAt(up, drive), drive->getOwnHeightAt(up), 1e-9) << "beyond half its width";
}

namespace {

std::vector<const Face*> curbFacesOf(plan3D& model)
{
    std::vector<const Face*> out;
    for (const auto& face : model.getFaces()) {
        if (face->mKind == TerrainSpace::Curb::kCurbFaceTag) {
            out.push_back(face.get());
        }
    }
    return out;
}

// The plane normal of a face (Newell's sum), unit length.
Location3 normalOf(const Face& face)
{
    Location3 n;
    const auto& v = face.getVertices();
    for (size_t i = 0; i < v.size(); ++i) {
        const Location3& a = v[i];
        const Location3& b = v[(i + 1) % v.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n.normalized();
}

// The end faces of one run's solid: upright faces at an end of the path
// that do not face across it (the sides do; top and bottom lie flat).
int endFacesOf(const Road& road, const CurbRun& run, int32_t edge)
{
    plan3D model(nullptr, nullptr);
    road.getCurb().buildCurbRun(model, run, edge);
    const size_t n = run.points.size();
    if (n < 2) {
        return int(curbFacesOf(model).size());
    }
    const double reach = 3.0 * (road.getCurb().getWidth() + road.getCurb().getHeight());
    struct End {
        Location3 at;
        Location3 across;
    };
    const auto acrossOf = [](const Location3& from, const Location3& to) {
        return Location3(-(to.y - from.y), to.x - from.x, 0.0).normalized();
    };
    const End ends[2] = {{run.points[0], acrossOf(run.points[0], run.points[1])},
                         {run.points[n - 1], acrossOf(run.points[n - 2], run.points[n - 1])}};
    int count = 0;
    for (const Face* face : curbFacesOf(model)) {
        const Location3 normal = normalOf(*face);
        for (const End& end : ends) {
            const bool near = std::all_of(face->getVertices().begin(), face->getVertices().end(), [&](const Location3& v) {
                return std::hypot(v.x - end.at.x, v.y - end.at.y) < reach;
            });
            if (near && std::fabs(normal.z) < 0.5 && std::fabs(normal.dot(end.across)) < 0.9) {
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace

TEST_F(Features, ACurbIsSweptAlongItsRunsMitredRoundTheRoadsCorners)
{
    Road* road = addRoad(*floor, Location2(20, 50), Location2(80, 50), 20);
    road->getCurb().setEnabled(true);
    const double width = road->getCurb().getWidth();
    build();
    const auto& runs = road->getCurb().getRuns();
    plan3D model(nullptr, nullptr);
    road->build3DFaces(model);
    const std::vector<const Face*> faces = curbFacesOf(model);
    ASSERT_FALSE(faces.empty());
    // The curb lies along the outline, inside it, and its inner edge meets
    // itself at each corner, cut on the bisecting plane.
    int innerCorners = 0;
    for (const Face* face : faces) {
        EXPECT_EQ(face->mMaterialIndex, road->getRoadMaterial(1, true));
        for (const Location3& v : face->getVertices()) {
            EXPECT_LE(std::min({v.x - 20.0, 80.0 - v.x, v.y - 40.0, 60.0 - v.y}), width + 1.0) << v.x << ", " << v.y;
            EXPECT_GE(std::min({v.x - 20.0, 80.0 - v.x, v.y - 40.0, 60.0 - v.y}), -1.0) << v.x << ", " << v.y;
            for (const Location2 corner : {Location2(20 + width, 40 + width), Location2(80 - width, 40 + width),
                                           Location2(80 - width, 60 - width), Location2(20 + width, 60 - width)}) {
                innerCorners += std::hypot(v.x - corner.x, v.y - corner.y) < 1.0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(innerCorners, 0) << "no mitre at the corners";
    // Round every corner of the one road the curb goes on: no end faces.
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i].size(), 1u);
        EXPECT_EQ(endFacesOf(*road, runs[i][0], int32_t(i)), 0) << "edge " << i;
    }

    // A run that stops short of an end is closed there with a face.
    CurbRun run = runs[0][0];
    run.startFree = true;
    EXPECT_EQ(endFacesOf(*road, run, 0), 1);
    run.endFree = true;
    EXPECT_EQ(endFacesOf(*road, run, 0), 2);

    // A run of one point adds nothing.
    run.points.resize(1);
    run.heightAdjust.resize(1);
    ReportWatch watch(true);
    EXPECT_EQ(endFacesOf(*road, run, 0), 0);
    EXPECT_EQ(watch.count("314010002"), 1);
}

TEST_F(Features, ACurbEndsWithAFaceAtADrivewayThatCutsItAndWhereAnotherCurbGoesOn)
{
    Road* main = addRoad(*floor, Location2(10, 40), Location2(90, 40), 20);
    main->getCurb().setEnabled(true);
    Road* drive = addRoad(*floor, Location2(50, 95), Location2(50, 45), 10, true);
    ASSERT_TRUE(TerrainSpace::snapEndToSide(*drive, 1, *main));

    // The runs on both sides of what is joined at the side of the main road:
    // each has the faces of its sides and one end face, at the junction.
    const auto checkBothSides = [&](const Road* joined, bool cutsCurb, const char* what) {
        build();
        const std::vector<Line*> edges = main->getEdges();
        const int32_t n = int32_t(edges.size());
        int checked = 0;
        for (int32_t i = 0; i < n; ++i) {
            int32_t other = -1;
            const bool before = TerrainSpace::getJoinedRoad(*main, edges[size_t((i + n - 1) % n)], other) == joined;
            const bool after = TerrainSpace::getJoinedRoad(*main, edges[size_t((i + 1) % n)], other) == joined;
            if (before == after) {
                continue;
            }
            ASSERT_EQ(main->getCurb().getRuns()[size_t(i)].size(), 1u) << what;
            CurbRun run = main->getCurb().getRuns()[size_t(i)][0];
            // Where a driveway cuts it the curb comes down to nothing at the
            // junction: its end face shows only on the same run left at its
            // full height.
            const bool loweredToNothing = std::any_of(run.heightAdjust.begin(), run.heightAdjust.end(), [&](double a) {
                return a <= -main->getCurb().getHeight() + 1e-9;
            });
            EXPECT_EQ(loweredToNothing, cutsCurb) << what << " edge " << i;
            std::fill(run.heightAdjust.begin(), run.heightAdjust.end(), 0.0);
            EXPECT_EQ(endFacesOf(*main, run, i), 1) << what << " edge " << i;
            ++checked;
        }
        EXPECT_EQ(checked, 2) << what;
    };
    checkBothSides(drive, true, "driveway");

    // A road joined in whose curb has the same settings but a profile of its
    // own: the curb does not go on into it.
    floor->removeObject(drive);
    delete drive;
    Road* side = addRoad(*floor, Location2(50, 95), Location2(50, 45), 10);
    side->getCurb().copySettings(main->getCurb());
    ASSERT_TRUE(side->getCurb().isEnabled());
    ASSERT_TRUE(TerrainSpace::snapEndToSide(*side, 1, *main));
    checkBothSides(side, false, "road");
}

namespace {

// A closed plain polyline without edges as the version stores it (a curb
// keeps its own outline, whatever the stored profile's).
std::vector<uint8_t> storedOutline(int32_t version)
{
    poly_bytes::Bytes bytes = poly_bytes::polyRecordHead(version, {.flags = 0x01, .boxWord = 0x0001});
    bytes.i32(0);
    if (version < kVersionPolySolidNoRetiredValue) {
        bytes.zeros(version < kVersionPolySolidWideValues ? 4 : 8);
    }
    if (version >= kVersionPolySolidHoleFlagByte) {
        bytes.u8(0);
    }
    bytes.u8(0);
    return bytes.get();
}

poly_bytes::Bytes& storedText(poly_bytes::Bytes& bytes, const std::string& text)
{
    bytes.i32(int64_t(text.size()));
    for (char c : text) {
        bytes.u8(uint8_t(c));
    }
    return bytes.u8(0);
}

} // namespace

// Curbs of older files: their stored profile gives the curb's profile its
// name and maker only (the outline stays the curb's own); without stored
// runs the terrain is told to cut them anew, and without a stored curb line
// it is made from the road's outline.
TEST_F(Features, AnOlderCurbTakesItsProfilesNameAndMakerAndRebuildsWhatItsFileLacks)
{
    struct Case {
        int32_t version;
        const char* name;
        int32_t maker;
    };
    for (const Case c : {Case{458, "", ManufacturerRef::kNone}, Case{600, "Granite", ManufacturerRef::kNone},
                         Case{1250, "Precast", 17}}) {
        SCOPED_TRACE(c.version);
        Road* road = addRoad(*floor, {10, 50}, {90, 50}, 30);
        build();
        ASSERT_EQ(road->getTerrain(), &terrain);
        ASSERT_EQ(road->getCurb().getCurbLine(), nullptr);
        poly_bytes::Bytes bytes;
        bytes.u8(1).f64(5).f64(4).i16(9);
        if (c.version < kVersionCurbMoldingProfile) {
            bytes.append(storedOutline(c.version));
        } else if (c.version < kVersionMoldingGeometryTagged) {
            // A profile was a library element then: its header, then the
            // outline.
            storedText(bytes, c.name).u8(1).u8(0);
            storedText(bytes, "");
            bytes.u8(0).u8(0);
            bytes.append(storedOutline(c.version));
        } else {
            bytes.append(storedOutline(c.version));
            storedText(bytes, c.name).u8(1).i32(c.maker);
        }
        if (c.version >= kVersionCurbRuns) {
            bytes.i32(0);
        }
        if (c.version >= kVersionCurbLine) {
            bytes.u8(0);
        }
        terrain.setStageFlags(0);
        memoryBufferIOStream in(bytes.get());
        in.setVersion(c.version);
        road->getCurb().read(in);
        EXPECT_EQ(in.remaining(), 0u);

        const MoldingProfile& profile = road->getCurb().getProfile();
        EXPECT_EQ(profile.getProfileName(), c.name);
        const ManufacturerRef* maker = profile.getGeometryManufacturer();
        EXPECT_EQ(maker != nullptr ? maker->getId() : ManufacturerRef::kNone, c.maker);
        EXPECT_EQ(profile.getEdges().size(), 4u) << "the curb's own square";
        EXPECT_EQ(road->getCurb().getOwnHeight(), 5.0);
        EXPECT_EQ(road->getCurb().getMaterial(), 9);

        const bool runsStored = c.version >= kVersionCurbRuns;
        EXPECT_EQ((terrain.getStageFlags() & Terrain::kDirtySurface) != 0, !runsStored)
            << "the terrain is told only when the file holds no runs";
        const TerrainSpace::RoadCurbLine* line = road->getCurb().getCurbLine();
        if (c.version < kVersionCurbLine) {
            ASSERT_NE(line, nullptr) << "the curb line is made from the outline";
            EXPECT_EQ(line->getEdges().size(), road->getEdges().size());
        } else {
            EXPECT_EQ(line, nullptr) << "the stored curb line (none) stands";
        }
    }
}

// Medians of files older than 679 were roads of their own: read, a median
// becomes a loop of the road around it and leaves the plan's list; newer
// files and other roads are left as they are.
TEST_F(Features, AMedianOfAnOlderFileBecomesALoopOfTheRoadAroundIt)
{
    Road* road = addRoad(*floor, {0, 50}, {100, 50}, 60);
    road->getCurb().setEnabled(true);
    const auto addMedian = [&](double y, bool median) {
        auto* loop = new Road(nullptr, false, false, false);
        loop->setRoadFlag(Road::kMedian, median);
        loop->setFromPoints({{40, y - 3}, {60, y - 3}, {60, y + 3}, {40, y + 3}}, false, true);
        loop->makeFreeOutline();
        floor->addObject(loop);
        return loop;
    };
    Road* newer = addMedian(40, true);
    Road* plain = addMedian(60, false);
    Road* older = addMedian(50, true);
    EXPECT_FALSE(newer->convertOldMedian(kVersionMedianUncontained));
    EXPECT_FALSE(plain->convertOldMedian(600));
    EXPECT_TRUE(older->convertOldMedian(600));
    EXPECT_TRUE(older->isHole()) << "no polyline takes it as its container";
    EXPECT_FALSE(older->isContained()) << "its road is not read yet";

    document.afterReadFloor(floor, 600);
    const std::vector<lobject*>& list = floor->getAnnotationList();
    EXPECT_EQ(std::count(list.begin(), list.end(), older), 0) << "its road keeps it now";
    EXPECT_EQ(road->getNextLoop(), older);
    EXPECT_EQ(older->getContainer(), road);
    EXPECT_TRUE(older->getCurb().hasCurb()) << "the road's curb";
    EXPECT_NE(older->getCurb().getCurbLine(), nullptr) << "recalculated, with its curb line";
    for (Road* other : {newer, plain}) {
        EXPECT_EQ(std::count(list.begin(), list.end(), other), 1);
        EXPECT_FALSE(other->isContained());
    }
}
