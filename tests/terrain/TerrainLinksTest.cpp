// Objects linked to the terrain, which stages their changes mark stale, who
// deletes the plan's elevation data, and the retaining-wall parts of walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "HeightFloor.h"
#include "common/ReportWatch.h"
#include "terrain/RetainingWall.h"
#include "terrain/RetainingWallParts.h"
#include "terrain/TerrainFeature.h"
#include "terrain/TerrainObject.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace terrain_tests {
namespace {

using TerrainSpace::RetainingWall;
using TerrainSpace::TerrainFeature;
using TerrainSpace::TerrainObject;

// An object of the kind given that the terrain may or may not know.
struct LinkedThing : TerrainObject {
    // The kind is fixed at construction because the terrain asks for it as soon as the object
    // joins.
    explicit LinkedThing(Feeds feeds) : feeds(feeds) {}
    Feeds getTerrainFeed() const override { return feeds; }
    bool isOutsidePlan() const override { return outside; }
    Feeds feeds;
    // Set this before joining to act as an object kept outside the plan, such as a preview: it is
    // listed by the terrain but marks nothing.
    bool outside = false;
};

// A sheet that is no floor plan, as a detail is.
struct DetailSheet : subDocument {
    using subDocument::subDocument;
    // Having no plan to return is what sets this sheet apart from a floor plan.
    plan* getPlanPtr() const override { return nullptr; }
};

// Sheets that keep no copies of terrain objects as they are: a page of a
// layout, a floor of a document that takes plan objects as drawings, and a
// detail sheet of the document.
struct OtherSheets {
    // Only the detail sheet belongs to the document given. The other two sheets need documents of
    // their own, whose settings would otherwise change the fixture's document.
    explicit OtherSheets(Document& document) : detail(&document)
    {
        layout.setLayout(true);
        drawings.setTakesPlanObjectsAsDrawings(true);
    }
    Document layout;
    // Declared after its document, whose address it takes. Members are destroyed in reverse order,
    // so the page also goes before the document it points to. The same holds for the drawing floor
    // below.
    std::unique_ptr<plan> layoutPage = std::make_unique<plan>(&layout);
    Document drawings;
    std::unique_ptr<plan> drawingFloor = std::make_unique<plan>(&drawings);
    DetailSheet detail;
};

struct TerrainLinks : HeightFloor {
    // The document must know the terrain, because objects placed on the floor find the terrain to
    // join through it.
    TerrainLinks() { document.getGenInfo()->setTerrain(&terrain); }
    // Clears the link before the base fixture is torn down, so the document is not left pointing
    // at a terrain that is going.
    ~TerrainLinks() override { document.getGenInfo()->setTerrain(nullptr); }
    template <class T>
    int countOf() const
    {
        // The cast counts objects of type T and of types derived from it, so a count of a base
        // type would include its subclasses.
        return int(std::count_if(floor->getAnnotationList().begin(), floor->getAnnotationList().end(),
                                 [](const lobject* object) { return dynamic_cast<const T*>(object) != nullptr; }));
    }
    // Two points, a line and a break on the plan.
    void addElevationData()
    {
        addPoint(10, 10, 1);
        addPoint(90, 90, 2);
        auto* line = new ElevationLine(0);
        line->setFromPoints({{0, 50}, {100, 50}}, false, false);
        line->setElevation(4.0);
        floor->addObject(line);
        addBreak({{0, 20}, {100, 20}});
    }
    // Compares addresses only and reads nothing through the pointer, so it can also be asked about
    // an object that has just been destroyed.
    bool listed(const TerrainObject* object) const
    {
        const auto& objects = terrain.getTerrainObjects();
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
};

TEST_F(TerrainLinks, ANewTerrainHasEveryDirtyBitSet)
{
    // With every bit set the first build runs all stages, as nothing has been computed yet.
    EXPECT_EQ(Terrain().getStageFlags(), 0xFFFFFFFFu);
}

TEST_F(TerrainLinks, AnObjectJoinsOnceAndMarksTheStageItFeeds)
{
    // Pairs what an object feeds with the stage flag its changes must set. An object that feeds
    // only itself sets none, yet it is listed like the others.
    struct Case {
        TerrainObject::Feeds feeds;
        uint32_t marked;
    };
    const Case cases[] = {
        {TerrainObject::Feeds::ElevationData, Terrain::kDirtyInterpolation},
        {TerrainObject::Feeds::Surface, Terrain::kDirtySurface},
        {TerrainObject::Feeds::Itself, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.feeds));
        LinkedThing thing(c.feeds);
        // The flags are cleared before each step below, so what is read afterwards comes from that
        // step alone and not from an earlier one.
        terrain.setStageFlags(0);
        thing.setTerrain(&terrain);
        EXPECT_EQ(terrain.getStageFlags(), c.marked);
        EXPECT_EQ(thing.getTerrain(), &terrain);
        terrain.setStageFlags(0);
        thing.setTerrain(&terrain);
        EXPECT_EQ(terrain.getStageFlags(), 0u) << "the same terrain again does nothing";
        // Joining twice must leave one entry. A second one would stay behind when the object
        // leaves, and would point at a dead object.
        EXPECT_EQ(std::count(terrain.getTerrainObjects().begin(), terrain.getTerrainObjects().end(), &thing), 1);
        thing.notifyTerrain();
        EXPECT_EQ(terrain.getStageFlags(), c.marked);
        terrain.setStageFlags(0);
        // Leaving changes the terrain's input just as joining does, so it marks the same stage.
        thing.setTerrain(nullptr);
        EXPECT_EQ(terrain.getStageFlags(), c.marked) << "leaving marks too";
        EXPECT_FALSE(listed(&thing));
    }
}

TEST_F(TerrainLinks, OutsideItsPlanOrWhileTheTerrainIsReadNothingIsMarked)
{
    LinkedThing preview(TerrainObject::Feeds::ElevationData);
    // Set before joining, because joining itself would already mark the heights.
    preview.outside = true;
    terrain.setStageFlags(0);
    preview.setTerrain(&terrain);
    preview.notifyTerrain();
    EXPECT_EQ(terrain.getStageFlags(), 0u);
    EXPECT_TRUE(listed(&preview));

    LinkedThing read(TerrainObject::Feeds::ElevationData);
    // While the terrain is being read, its objects join without marking, so that restoring the
    // links does not make stages stale. Reading must be switched off again, or later changes would
    // go unnoticed.
    terrain.setReading(true);
    read.setTerrain(&terrain);
    terrain.setReading(false);
    EXPECT_EQ(terrain.getStageFlags(), 0u);
    // Only the marking is held back; the link itself is made as usual.
    EXPECT_TRUE(listed(&read));
}

TEST_F(TerrainLinks, AnObjectTheTerrainDoesNotKnowIsAnInternalErrorAndMarksNothing)
{
    testing_support::ReportWatch watch(true);
    // An object that feeds nothing has no stage to mark. Joining a terrain with it is reported as
    // an internal error once, and the flags stay as they were.
    LinkedThing stray(TerrainObject::Feeds::Nothing);
    terrain.setStageFlags(0);
    stray.setTerrain(&terrain);
    // This must stop the test when nothing was reported, since the next line reads the first
    // entry.
    ASSERT_EQ(watch.added().size(), 1u);
    EXPECT_EQ(watch.count("314010047"), 1) << watch.added()[0].text;
    EXPECT_EQ(terrain.getStageFlags(), 0u);
}

TEST_F(TerrainLinks, ElevationPointsMarkTheHeightsWhenPlacedMovedOrGone)
{
    auto* point = new ElevationPoint(&document, 0);
    point->setCentre(Location2(10, 10));
    terrain.setStageFlags(0);
    // Joined to the terrain before the plan on purpose: a point that is not in the plan has no
    // part in the heights yet, so nothing becomes stale.
    terrain.addElevationPoint(*point);
    EXPECT_EQ(terrain.getStageFlags(), 0u) << "not in the plan yet";
    floor->addObject(point);
    // Moving a point shifts its elevation along with its place: the z of 3 takes the height from 0
    // to 3.
    point->move(Location3(1, 2, 3));
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation);
    EXPECT_EQ(point->getElevation(), 3.0);
    EXPECT_EQ(terrain.getElevationPoints(), (std::vector<ElevationPoint*>{point}));
    terrain.setStageFlags(0);
    // Taking the point out of the plan also cuts its link in both directions, and the heights must
    // be computed again without it.
    point->detach();
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation);
    EXPECT_TRUE(terrain.getElevationPoints().empty());
    EXPECT_EQ(point->getTerrain(), nullptr);
}

TEST_F(TerrainLinks, ATerrainThatGoesUnlinksItsObjects)
{
    LinkedThing thing(TerrainObject::Feeds::Surface);
    auto* point = new ElevationPoint(&document, 0);
    floor->addObject(point);
    {
        // The terrain lives only in this block, while both objects outlive it. Its destructor must
        // clear their pointers, or they would later try to leave a terrain that no longer exists.
        Terrain other;
        thing.setTerrain(&other);
        other.addElevationPoint(*point);
    }
    EXPECT_EQ(thing.getTerrain(), nullptr);
    EXPECT_EQ(point->getTerrain(), nullptr);
    // An object that goes first leaves the terrain's list.
    {
        Terrain other;
        {
            // The opposite order: the object's destructor must take it off the list, or the
            // terrain would hold a dangling pointer.
            LinkedThing brief(TerrainObject::Feeds::Surface);
            brief.setTerrain(&other);
        }
        EXPECT_TRUE(other.getTerrainObjects().empty());
    }
}

TEST_F(TerrainLinks, ElevationLinesJoinTheirPlansTerrainAndLeaveItWhenTakenOut)
{
    auto* line = new ElevationLine(0);
    line->setFromPoints({{0, 50}, {100, 50}}, false, false);
    // No terrain is named here: adding the line to the floor is enough to link it to the floor's
    // terrain.
    floor->addObject(line);
    EXPECT_EQ(line->getTerrain(), &terrain);
    EXPECT_TRUE(listed(line));
    terrain.setStageFlags(0);
    line->notifyTerrain();
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation);

    // A copy belongs to no terrain until it is placed in the plan.
    std::unique_ptr<ElevationLine> copy(static_cast<ElevationLine*>(line->clone()));
    // The original is linked at this moment, so the empty link shows that cloning leaves it out.
    EXPECT_EQ(copy->getTerrain(), nullptr);
    for (bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "moved" : "joined");
        std::unique_ptr<ElevationLine> other(static_cast<ElevationLine*>(line->clone()));
        if (moved) {
            // Both ways into a plan must make the link, though neither adds the line to the plan's
            // object list. The copy stays owned by this loop and leaves the terrain at the end of
            // each round.
            other->moveToPlan(floor, nullptr);
        } else {
            other->joinPlan(floor);
        }
        EXPECT_EQ(other->getTerrain(), &terrain);
    }
    // The copy is returned to the caller, who owns it, already linked to the terrain of the target
    // plan.
    std::unique_ptr<lobject> placed(line->copyToPlan(floor, Location2(0, 0), false));
    auto* placedLine = dynamic_cast<ElevationLine*>(placed.get());
    ASSERT_NE(placedLine, nullptr);
    EXPECT_EQ(placedLine->getTerrain(), &terrain);
    placed.reset();
    EXPECT_FALSE(listed(placedLine)) << "a line that goes stays in the terrain's list";

    // Taken out of the plan it leaves the terrain, whose heights wait.
    terrain.setStageFlags(0);
    line->detach();
    EXPECT_EQ(line->getTerrain(), nullptr);
    EXPECT_FALSE(listed(line));
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation);

    // On a floor without a terrain of its own a line joins none.
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    auto* upstairs = new ElevationLine(1);
    document.getFloorPlan(2)->addObject(upstairs);
    EXPECT_EQ(upstairs->getTerrain(), nullptr);
}

TEST_F(TerrainLinks, ACopiedElevationPointStaysOneOnlyInAFloorPlanOfAPlanDocument)
{
    ElevationPoint point(&document, 0);
    point.setCentre(Location2(12, 34));
    point.setElevation(5.5);
    point.setColor(rgbColor(1, 2, 3));
    // The source is linked so that the copies below can show that they do not take the link over.
    terrain.addElevationPoint(point);

    const OtherSheets sheets(document);
    struct Case {
        const char* name;
        const lobject* target;
        bool staysElevationPoint;
    };
    // A copy stays an elevation point when no target is given or when the target is a floor plan
    // in a document that keeps plan objects. The three other sheets each fail a different part of
    // that rule and get a plain callout.
    const Case cases[] = {
        {"no target", nullptr, true},
        {"a floor plan", floor, true},
        {"a layout page", sheets.layoutPage.get(), false},
        {"a document of drawing objects", sheets.drawingFloor.get(), false},
        {"a detail sheet", &sheets.detail, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<lobject> copy(point.cloneForPlan(c.target));
        ASSERT_NE(copy, nullptr);
        const auto* callout = dynamic_cast<const specCallout*>(copy.get());
        ASSERT_NE(callout, nullptr);
        const auto* copiedPoint = dynamic_cast<const ElevationPoint*>(copy.get());
        EXPECT_EQ(copiedPoint != nullptr, c.staysElevationPoint);
        // The type number and the shape change together: 201 with shape 22 for an elevation point,
        // 67 with shape 20 for a plain callout. Place, value and colour are the same in both.
        EXPECT_EQ(copy->which(), c.staysElevationPoint ? 201 : 67);
        EXPECT_EQ(callout->getShape(), c.staysElevationPoint ? 22 : 20);
        EXPECT_EQ(callout->getCentre().x, 12.0);
        EXPECT_EQ(callout->getCentre().y, 34.0);
        // The height is carried as the callout's value, so a plain callout still shows 5.5
        // although it has no elevation of its own.
        EXPECT_EQ(callout->getValue(), 5.5);
        EXPECT_TRUE(callout->getColor() == rgbColor(1, 2, 3)) << "the callout's attributes are not copied";
        if (copiedPoint != nullptr) {
            EXPECT_EQ(copiedPoint->getTerrain(), nullptr) << "a copy joins no terrain before it is placed";
        }
    }

    // Moved to the floor, or joining it, a copy takes the floor's terrain.
    for (bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "moved" : "joined");
        // The cast needs no check because clone keeps the type; only cloneForPlan may return
        // another one.
        std::unique_ptr<ElevationPoint> copy(static_cast<ElevationPoint*>(point.clone()));
        if (moved) {
            copy->moveToPlan(floor, nullptr);
        } else {
            copy->joinPlan(floor);
        }
        EXPECT_EQ(copy->getTerrain(), &terrain);
    }
    // Placed in the floor, the copy joins the floor's terrain.
    std::unique_ptr<lobject> placed(point.copyToPlan(floor, Location2(0, 0), false));
    auto* placedPoint = dynamic_cast<ElevationPoint*>(placed.get());
    ASSERT_NE(placedPoint, nullptr);
    EXPECT_EQ(placedPoint->getTerrain(), &terrain);
    EXPECT_TRUE(listed(placedPoint));
}

TEST_F(TerrainLinks, ATerrainReplacedOrCopiedLeavesThePlansElevationData)
{
    addElevationData();
    {
        // Collecting makes the copy refer to the plan's own points, lines and breaks. It refers to
        // them without owning them, so the end of this block must leave them in place.
        Terrain copy(terrain);
        copy.getElevationSource().setOutline();
        copy.getElevationSource().collectAll();
    }
    {
        auto replaced = std::make_unique<Terrain>();
        replaced->setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
        replaced->joinPlan(floor);
        replaced->getElevationSource().setOutline();
        replaced->getElevationSource().collectAll();
        // Shows that the terrain really held the plan's points before it goes. Without this, the
        // counts below could pass simply because nothing had been collected.
        EXPECT_EQ(replaced->getElevationSource().getElevationPoints().size(), 2u);
    }
    EXPECT_EQ(countOf<ElevationPoint>(), 2);
    EXPECT_EQ(countOf<ElevationLine>(), 1);
    EXPECT_EQ(countOf<Break>(), 1);
}

TEST_F(TerrainLinks, TheUsersDeletionOfTheTerrainTakesThePlansElevationData)
{
    addElevationData();
    // Placed in the plan and registered with the document like a real terrain, since the deletion
    // has to undo both.
    auto* deleted = new Terrain();
    deleted->setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
    deleted->joinPlan(floor);
    floor->addObject(deleted);
    document.getGenInfo()->setTerrain(deleted);
    // Unlike the destructor, this removes the elevation data from the plan together with the
    // terrain, and it clears the document's pointer. The terrain is gone afterwards and must not
    // be used again.
    deleted->deleteFromPlan();
    EXPECT_EQ(document.getGenInfo()->getTerrain(), nullptr);
    EXPECT_EQ(countOf<Terrain>(), 0);
    EXPECT_EQ(countOf<ElevationPoint>(), 0);
    EXPECT_EQ(countOf<ElevationLine>(), 0);
    EXPECT_EQ(countOf<Break>(), 0);
}

// --- The retaining-wall parts of walls ---------------------------------------

Wall* addRetainingWall(plan* floor, Document& document, Location2 a, Location2 b)
{
    auto* wall = new Wall();
    wall->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
    wall->setDocument(document);
    wall->setRetainingWall(true);
    return wall;
}

TEST_F(TerrainLinks, AWallHasOneRetainingPartLinkedToItsTerrainUntilTheWallGoes)
{
    Wall* wall = addRetainingWall(floor, document, Location2(10, 50), Location2(90, 50));
    // findRetainingWall only looks and may return null, while getRetainingWall creates the part
    // when there is none. Checking with the second would make the part it was meant to look for.
    EXPECT_EQ(TerrainSpace::findRetainingWall(*wall), nullptr) << "made on first use only";
    terrain.setStageFlags(0);
    // Creating the part also links it to the terrain of the wall's floor and marks the heights, as
    // the wall now feeds them. Further calls return the same part.
    RetainingWall& part = TerrainSpace::getRetainingWall(*wall);
    EXPECT_EQ(&TerrainSpace::getRetainingWall(*wall), &part);
    EXPECT_EQ(TerrainSpace::findRetainingWall(*wall), &part);
    EXPECT_EQ(part.getWall(), wall);
    EXPECT_EQ(part.getTerrain(), &terrain);
    EXPECT_EQ(terrain.getStageFlags(), Terrain::kDirtyInterpolation);
    EXPECT_TRUE(listed(&part));
    wall->deleteFromPlan();
    // The part was the only object listed, so an empty list shows that it left with its wall.
    EXPECT_TRUE(terrain.getTerrainObjects().empty()) << "the wall's part went with it";
}

TEST_F(TerrainLinks, ABuildGivesTheRetainingWallsTheirTopsAndBasesFromTheNewHeights)
{
    // All five points have height 7, so the surface is level and the height along the wall is 7
    // wherever it is sampled.
    addPoint(0, 0, 7);
    addPoint(100, 0, 7);
    addPoint(100, 100, 7);
    addPoint(0, 100, 7);
    addPoint(50, 20, 7);
    Wall* wall = addRetainingWall(floor, document, Location2(20, 50), Location2(80, 50));
    ASSERT_TRUE(terrain.buildWith(&dialog));
    // Nothing above asked for the part, so the build itself must have created it.
    ASSERT_NE(TerrainSpace::findRetainingWall(*wall), nullptr);
    const auto& segments = wall->getHeightSegments();
    ASSERT_FALSE(segments.empty());
    for (const WallHeightSegment& s : segments) {
        // Tops follow the new terrain height of 7, while the other segments keep their base at 6.
        // Both ends are checked, as each segment holds a height for either end.
        const double expected = s.getKind() == WallHeightSegment::kTop ? 7.0 : 6.0;
        EXPECT_NEAR(s.getHeight(0), expected, 1e-6);
        EXPECT_NEAR(s.getHeight(1), expected, 1e-6);
    }
    // Giving walls new heights could count as a change to the terrain's input. If it did, each
    // build would leave the terrain stale again.
    EXPECT_FALSE(terrain.needsRebuild()) << "the walls' new heights leave the terrain built";
}

TEST_F(TerrainLinks, OnlyYesReplacesTheDocumentsTerrainWithAPlacedCopy)
{
    struct Case {
        int answer;
        bool placed;
    };
    // No, and a dismissed question (Cancel, none), keep the terrain.
    const Case cases[] = {{kAnswerYes, true}, {kAnswerNo, false}, {kAnswerCancel, false}, {kAnswerNone, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A point is added in every round and none is removed, which is why the check below asks
        // for at least one and not for an exact count.
        addPoint(10, 10, 1);
        auto* existing = new Terrain();
        existing->joinPlan(floor);
        floor->addObject(existing);
        document.getGenInfo()->setTerrain(existing);
        // The copy is in no plan; it only asks whether it may be placed. A yes removes the terrain
        // that is there, but does not put the copy in its place.
        const Terrain copy;
        MessageModeGuard asking(kModeDialog);
        ScriptedAnswers answers;
        answers.dialogAnswer = c.answer;
        EXPECT_EQ(copy.canPlaceIn(floor), c.placed);
        ASSERT_EQ(answers.dialogs.size(), 1u);
        EXPECT_EQ(answers.dialogs[0].code, 272031900);
        // After a yes the old terrain has been removed and deleted, so existing may no longer be
        // read through. After any other answer it is still registered and in the plan.
        EXPECT_EQ(document.getGenInfo()->getTerrain(), c.placed ? nullptr : existing);
        EXPECT_EQ(countOf<Terrain>(), c.placed ? 0 : 1);
        EXPECT_GE(countOf<ElevationPoint>(), 1) << "the plan keeps its elevation data";
        if (!c.placed) {
            // Here the terrain survived, so the test removes it itself: first from the document,
            // then from the floor, and only then is it deleted, so that neither points at freed
            // memory.
            document.getGenInfo()->setTerrain(nullptr);
            floor->removeObject(existing);
            delete existing;
        }
    }
    // Without a terrain in the document nothing is asked.
    document.getGenInfo()->setTerrain(nullptr);
    MessageModeGuard asking(kModeDialog);
    ScriptedAnswers answers;
    EXPECT_TRUE(Terrain().canPlaceIn(floor));
    EXPECT_TRUE(answers.dialogs.empty());
    document.getGenInfo()->setTerrain(&terrain);
}

TEST_F(TerrainLinks, ACopyOfTheTerrainIntoAPlanThatCannotTakeItIsAPlainPolylineAndAsksNothing)
{
    // The terrain's own settings, which a plain copy does not keep.
    Terrain source;
    // Three points in a closed outline give three edges, the last one leading back to the start.
    // The copies are checked for this below.
    source.setFromPoints({{0, 0}, {50, 0}, {50, 50}}, false, true);
    source.setPolyType(23);
    source.setMaterialNumber(uint16_t(7));
    source.getProperties().skirtDepth = 12.0;

    Document empty;
    auto emptyFloor = std::make_unique<plan>(&empty);
    const OtherSheets sheets(document);
    struct Case {
        const char* name;
        const lobject* target;
        bool staysTerrain;
    };
    // The copy stays a terrain only where one could be placed: with no target, or on a floor plan
    // whose document has none yet. The fixture's floor is refused solely because its document
    // already has a terrain.
    const Case cases[] = {
        {"no target", nullptr, true},
        {"a floor plan of a document without a terrain", emptyFloor.get(), true},
        {"a floor plan of a document with a terrain", floor, false},
        {"a layout page", sheets.layoutPage.get(), false},
        {"a document of drawing objects", sheets.drawingFloor.get(), false},
        {"a detail sheet", &sheets.detail, false},
    };
    MessageModeGuard asking(kModeDialog);
    ScriptedAnswers answers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<lobject> copy(source.cloneForPlan(c.target));
        ASSERT_NE(copy, nullptr);
        const auto* outline = dynamic_cast<const polyLineS2*>(copy.get());
        ASSERT_NE(outline, nullptr);
        const auto* copiedTerrain = dynamic_cast<const Terrain*>(copy.get());
        EXPECT_EQ(copiedTerrain != nullptr, c.staysTerrain);
        EXPECT_TRUE(outline->isClosed());
        EXPECT_EQ(outline->getEdges().size(), 3u);
        if (copiedTerrain != nullptr) {
            EXPECT_EQ(copiedTerrain->getProperties().skirtDepth, 12.0);
            // A copied terrain keeps its properties but none of the computed stages, so it has to
            // be built anew.
            EXPECT_EQ(copiedTerrain->getStageFlags(), Terrain::kAllDirty);
        } else {
            // The source had type 23 and material 7. The plain copy falls back to the defaults and
            // takes over only the outline.
            EXPECT_EQ(outline->getPolyType(), 0);
            EXPECT_EQ(outline->getMaterialNumber(), polyLineS2::kDefaultMaterial);
        }
    }
    // Placed into the plan that has its terrain, the plain copy goes in
    // without a question and the plan keeps its terrain.
    std::unique_ptr<lobject> placed(source.copyToPlan(floor, Location2(0, 0), false));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(dynamic_cast<Terrain*>(placed.get()), nullptr);
    EXPECT_TRUE(answers.dialogs.empty());
    EXPECT_EQ(document.getGenInfo()->getTerrain(), &terrain);
}

TEST_F(TerrainLinks, TheTerrainsDependentsAreItsFeaturesAndTheRetainingWallsOfItsFloor)
{
    auto* feature = new TerrainFeature(0);
    feature->setFromPoints({{10, 10}, {20, 10}, {20, 20}}, false, true);
    feature->setClosed(true);
    floor->addObject(feature);
    // Features count as dependents only after they have been collected; adding one to the floor is
    // not enough for the list below.
    terrain.getFeatures().collect();
    Wall* retaining = addRetainingWall(floor, document, Location2(10, 50), Location2(90, 50));
    Wall* plain = addRetainingWall(floor, document, Location2(10, 70), Location2(90, 70));
    // Made as a retaining wall and then switched off, so the two walls differ only in their place
    // and this flag, and the flag alone keeps it out.
    plain->setRetainingWall(false);
    std::vector<lobject*> dependents;
    terrain.collectDependents(dependents);
    // The order matters too: features come first, then the retaining walls.
    EXPECT_EQ(dependents, (std::vector<lobject*>{feature, retaining}));
}

TEST_F(TerrainLinks, ChangedBuildingsMakeTheSurfaceStaleOnlyWithAutomaticPadElevation)
{
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        terrain.getProperties().autoElevation = automatic;
        // One flag is set beforehand to show that a mark is added to those already there. With
        // automatic elevation the surface flag joins it; without, the flags stay exactly as they
        // were.
        terrain.setStageFlags(Terrain::kDirtyContours);
        terrain.buildingsChanged();
        EXPECT_EQ(terrain.getStageFlags(), automatic ? Terrain::kDirtySurface | Terrain::kDirtyContours
                                                      : Terrain::kDirtyContours);
    }
}

TEST_F(TerrainLinks, TheElevationPointTemplateIsACopyOutsideThePlanThatEachTakeCopiesAgain)
{
    // Until a template has been set, taking one gives null, so callers must check for it.
    EXPECT_EQ(terrain.takeElevationPointTemplate(), nullptr);
    auto* point = new ElevationPoint(&document, 0);
    point->setCentre(Location2(12, 34));
    point->setElevation(5.5);
    point->setColor(rgbColor(1, 2, 3));
    point->joinPlan(floor);
    floor->addObject(point);
    const size_t objects = floor->getAnnotationList().size();
    terrain.setElevationPointTemplate(*point);
    // Changed after the template was set, to show that the template is a copy made at that moment
    // and does not follow the point.
    point->setElevation(9.0);
    EXPECT_EQ(floor->getAnnotationList().size(), objects) << "the template is kept outside the plan";

    // Each take hands over a new object that the caller owns, and the template itself stays for
    // the next one.
    std::unique_ptr<lobject> first = terrain.takeElevationPointTemplate();
    std::unique_ptr<lobject> second = terrain.takeElevationPointTemplate();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    const auto* copy = dynamic_cast<const ElevationPoint*>(first.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getElevation(), 5.5) << "the settings when it was set, not the point's later ones";
    EXPECT_TRUE(copy->getColor() == rgbColor(1, 2, 3));
    // The source had joined the floor. The copy must carry neither plan nor terrain, since it
    // belongs to both only once it is placed.
    EXPECT_EQ(copy->getBasePlanPtr(), nullptr);
    EXPECT_FALSE(floor->holdsObject(copy));
    EXPECT_EQ(copy->getTerrain(), nullptr);

    // Setting again replaces the template; an object without a plan is an
    // internal error, and is still kept.
    ElevationPoint loose(&document, 0);
    loose.setElevation(2.0);
    testing_support::ReportWatch watch(true);
    // The missing plan is reported once, by the text of the condition that failed, but the call
    // goes on and stores the template. The next take therefore gives height 2 and no longer 5.5.
    terrain.setElevationPointTemplate(loose);
    EXPECT_EQ(watch.count("cPlan != NULL"), 1);
    std::unique_ptr<lobject> third = terrain.takeElevationPointTemplate();
    ASSERT_NE(dynamic_cast<const ElevationPoint*>(third.get()), nullptr);
    // The unchecked cast relies on the assertion before it, which has already stopped the test if
    // the object is of another type or null.
    EXPECT_EQ(static_cast<const ElevationPoint&>(*third).getElevation(), 2.0);
}

} // namespace
} // namespace terrain_tests
