// The views a floor's model serves: its eight slots and what it tells the
// views, the bounds and layers it keeps for them, the outline edges it
// marks, the cabinet builder's table, and what a floor build reports.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"
#include "cad/picture.h"
#include "cabinets/CabinetPartBuilder.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/WaitCursorManager.h"
#include "model/layerSet.h"
#include "model/lobject.h"
#include "shell/PrefMgr.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"

namespace {

const Location3 kViewsSquare[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

Face* addViewsSquare(plan3D& model, double shift = 0.0)
{
    const Location3 points[4] = {{shift, 0, 0}, {shift + 1, 0, 0}, {shift + 1, 1, 2}, {shift, 1, 2}};
    return model.addPolygonFace(points, nullptr, 4, false, -1, 51, 0, nullptr, false);
}

TEST(Plan3DViewsTest, EightSlotsHoldEachViewOnceAndScenesThatGoFreeTheirs)
{
    auto model = std::make_unique<plan3D>(nullptr, nullptr);
    viewScene one(nullptr, nullptr);
    viewScene two(nullptr, nullptr);
    EXPECT_EQ(model->getView(0), nullptr);
    model->setView(7, &one);
    model->setView(2, &two);
    model->setView(8, &one);
    model->setView(-1, &one);
    EXPECT_EQ(model->getView(7), &one);
    EXPECT_EQ(model->getView(8), nullptr) << "past the last slot";
    EXPECT_EQ(model->indexOfView(&one), 7);
    EXPECT_EQ(model->indexOfView(&two), 2);
    EXPECT_EQ(model->indexOfView(nullptr), -1);
    EXPECT_EQ(model->collectViews(), (std::vector<viewScene*>{&two, &one})) << "in slot order";
    EXPECT_EQ(one.getSlotModels(), (std::vector<plan3D*>{model.get()}));

    // Another view in a slot: the one that leaves no longer counts the model.
    model->setView(2, &one);
    EXPECT_EQ(model->getView(2), &one);
    EXPECT_TRUE(two.getSlotModels().empty());
    model->setView(7, nullptr);
    EXPECT_EQ(model->indexOfView(&one), 2);
    EXPECT_EQ(one.getSlotModels(), (std::vector<plan3D*>{model.get()}));

    // A scene that goes frees its slot; a model that goes leaves its scenes.
    {
        viewScene passing(nullptr, nullptr);
        model->setView(5, &passing);
        EXPECT_EQ(model->getView(5), &passing);
    }
    EXPECT_EQ(model->getView(5), nullptr);
    model.reset();
    EXPECT_TRUE(one.getSlotModels().empty());
}

TEST(Plan3DViewsTest, ViewsAreRefreshedAndFlaggedThroughTheirSlots)
{
    plan3D model(nullptr, nullptr);
    viewScene one(nullptr, nullptr);
    viewScene two(nullptr, nullptr);
    model.setView(0, &one);
    model.setView(3, &two);
    EXPECT_FALSE(model.anyViewFlagged());
    two.addSceneFlags(viewScene::kSceneNoRefit);
    EXPECT_TRUE(model.anyViewFlagged());

    // The collection record of the model: the right edge goes to 0 when the
    // view that made it refreshes.
    model.setCollected({10, 20, 300, 400}, 3);
    Face* face = addViewsSquare(model);
    two.getFaces().push_back(face);
    model.setMaterialsApplied(true);
    model.invalidateViews();
    EXPECT_EQ(one.getRefreshCount(), 1);
    EXPECT_EQ(two.getRefreshCount(), 1);
    EXPECT_TRUE(two.getFaces().empty()) << "the collection is given up";
    EXPECT_EQ(model.getCollectedRect(), (std::array<double, 4>{10, 20, 0, 400}));
    EXPECT_EQ(model.getCollectedSlot(), 3);
    EXPECT_FALSE(model.areMaterialsApplied());
    EXPECT_EQ(model.getBuildState(), 0);

    // Another view's refresh leaves the record alone.
    model.setCollected({10, 20, 300, 400}, 3);
    one.refreshScene();
    EXPECT_EQ(model.getCollectedRect()[2], 300.0);

    // A build that must run again has the views drop what they drew.
    one.getFaces().push_back(face);
    model.invalidateBuild();
    EXPECT_TRUE(one.getFaces().empty());
    EXPECT_FALSE(model.isBuilt());
}

TEST(Plan3DViewsTest, TheFirstViewToAskFixesTheSceneBoundsUntilTheViewsAreInvalidated)
{
    plan3D model(nullptr, nullptr);
    viewScene one(nullptr, nullptr);
    viewScene two(nullptr, nullptr);
    addViewsSquare(model);
    addViewsSquare(model, 4.0);
    BoundingBox start;
    start.extendPoint(Location3(-1, -1, -1));
    const BoundingBox first = model.getSceneBounds(one, start);
    EXPECT_EQ(first.minX, -1.0);
    EXPECT_EQ(first.maxX, 5.0);
    EXPECT_EQ(first.maxZ, 2.0);
    addViewsSquare(model, 10.0);
    EXPECT_EQ(model.getSceneBounds(two, BoundingBox()), first) << "kept for every view";
    model.invalidateViews();
    EXPECT_EQ(model.getSceneBounds(two, BoundingBox()).maxX, 11.0);
}

// Two faces meeting along edge 1 of the first (edge 3 of the second), with
// projected normals whose z components are given.
struct SilhouetteCase {
    const char* name;
    double z1;
    double z2;
    bool deleted1;
    bool deleted2;
    bool linked;
    bool drawn;
};

TEST(Plan3DViewsTest, EdgesBetweenFacesTurnedApartOnScreenAreDrawn)
{
    const SilhouetteCase cases[] = {
        {"front against back", 0.5, -0.5, false, false, true, true},
        {"both to the front", 0.5, 0.25, false, false, true, false},
        {"both to the back", -0.5, -0.25, false, false, true, false},
        {"edge-on neighbour", 0.5, 1.0e-6, false, false, true, true},
        {"just off edge-on", 0.5, 1.3e-6, false, false, true, false},
        {"no neighbour", 0.5, -0.5, false, false, false, false},
        {"deleted face", 0.5, -0.5, true, false, true, false},
        {"deleted neighbour", 0.5, -0.5, false, true, true, false},
    };
    for (const SilhouetteCase& c : cases) {
        plan3D model(nullptr, nullptr);
        Face* a = addViewsSquare(model);
        Face* b = addViewsSquare(model, 1.0);
        for (Face* face : {a, b}) {
            for (int32_t e = 0; e < 4; ++e) {
                face->setEdgeDrawn(e, false);
            }
        }
        a->mProjectedPlane[2] = c.z1;
        b->mProjectedPlane[2] = c.z2;
        a->setFlag(Face::kDeletedInView, c.deleted1 ? 1 : 0);
        b->setFlag(Face::kDeletedInView, c.deleted2 ? 1 : 0);
        if (c.linked) {
            a->setNeighbour(1, b->mListIndex);
        }
        a->setNeighbour(2, 57); // past the model's faces
        model.markSilhouetteEdges(*a, 0);
        EXPECT_EQ(a->isEdgeDrawn(1), c.drawn) << c.name;
        EXPECT_TRUE(a->isEdgeHidden(0) && a->isEdgeHidden(2) && a->isEdgeHidden(3)) << c.name;
    }
    // Drawn edges stay drawn.
    plan3D model(nullptr, nullptr);
    Face* a = addViewsSquare(model);
    Face* b = addViewsSquare(model, 1.0);
    a->mProjectedPlane[2] = b->mProjectedPlane[2] = 0.5;
    a->setNeighbour(1, b->mListIndex);
    model.markSilhouetteEdges(*a, 0);
    EXPECT_TRUE(a->isEdgeDrawn(1));
}

TEST(Plan3DViewsTest, TheLayerUnionShowsWhatAnyViewShows)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    floorPlan.getLayerSet()->addLayer(40, "Plan only", 1)->setDisplayed(false);
    plan3D model(&floorPlan, floorPlan.getGenInfo());

    // Without views: the floor plan's own set.
    ASSERT_TRUE(model.getLayerUnion().contains(40));
    EXPECT_FALSE(model.getLayerUnion().getLayer(40)->isDisplayed());

    viewScene one(&document, &floorPlan);
    viewScene two(&document, &floorPlan);
    auto oneSet = std::make_shared<layerSet>();
    auto twoSet = std::make_shared<layerSet>();
    oneSet->addLayer(41, "Both", 1)->setDisplayed(false);
    twoSet->addLayer(41, "Both", 1)->setDisplayed(true);
    twoSet->addLayer(42, "Second only", 1)->setDisplayed(false);
    oneSet->getLayer(1)->setDisplayed(false);
    twoSet->getLayer(1)->setDisplayed(false);
    one.setLayerSetRef(oneSet);
    two.setLayerSetRef(twoSet);
    model.setView(0, &one);
    model.setView(1, &two);
    model.rebuildLayerUnion();
    layerSet& merged = model.getLayerUnion();
    EXPECT_FALSE(merged.contains(40)) << "the first view's set, not the plan's";
    ASSERT_TRUE(merged.contains(41));
    EXPECT_TRUE(merged.getLayer(41)->isDisplayed()) << "displayed in the second view";
    ASSERT_TRUE(merged.contains(42));
    EXPECT_EQ(merged.getLayer(42)->getName(), "Second only");
    EXPECT_TRUE(merged.getLayer(42)->isDisplayed()) << "a layer missing from the union comes in displayed";
    EXPECT_FALSE(merged.getLayer(1)->isDisplayed()) << "displayed in neither";
}

TEST(Plan3DViewsTest, TheCabinetPartTableGrowsByIndexAndEndsWithTheBuild)
{
    plan3D model(nullptr, nullptr);
    auto first = std::make_shared<CabinetPart3D>();
    auto second = std::make_shared<CabinetPart3D>();
    model.setCabinetPart(2, first, nullptr);
    EXPECT_EQ(model.getCabinetPartCount(), 3u);
    EXPECT_EQ(model.getCabinetPart(0), nullptr);
    EXPECT_EQ(model.getCabinetPart(2), first.get());
    model.addCabinetPart(second, nullptr);
    EXPECT_EQ(model.getCabinetPart(3), second.get());
    model.setCabinetPart(2, second, nullptr);
    EXPECT_EQ(model.getCabinetPart(2), second.get()) << "overwritten";
    EXPECT_EQ(model.getCabinetPart(9), nullptr);
    model.build(nullptr);
    EXPECT_EQ(model.getCabinetPartCount(), 0u);
}

// A plan object that builds one wall face.
class ViewsBody : public lobject {
public:
    void build3DFaces(plan3D& model) override
    {
        Location3 points[4];
        for (int k = 0; k < 4; ++k) {
            points[k] = Location3(kViewsSquare[k].x + shift, kViewsSquare[k].y, kViewsSquare[k].z);
        }
        model.addPolygonFace(points, nullptr, 4, false, 1, 51, 0, this, false);
    }
    lobject* clone() const override { return new ViewsBody(); }
    double shift = 0.0;
    basePlan* getBasePlanPtr() const override { return home; }
    basePlan* home = nullptr;
};

TEST(Plan3DViewsTest, AFloorBuildShowsItsFloorAndGivesTheStatusTextBack)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    auto* body = new ViewsBody();
    body->home = &floorPlan;
    floorPlan.addAnnotation(body);
    // A face of the floor's picture: cleaned up apart from the walls.
    auto* solid = new ViewsBody();
    solid->home = &floorPlan;
    floorPlan.getPicture().addObject(solid);
    plan3D model(&floorPlan, floorPlan.getGenInfo());
    std::vector<std::string> texts;
    const StatusTextSink previous = setStatusTextSink([&texts](const std::string& text) { texts.push_back(text); });
    model.build(nullptr);
    setStatusTextSink(previous);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Build 3D Model Floor 1");
    EXPECT_EQ(texts.back(), "") << "the status bar's text before the build";
    EXPECT_TRUE(model.areMaterialsApplied());
    ASSERT_EQ(model.getFaces().size(), 2u);
    // Only the plan's own objects are the floor's walls.
    ASSERT_EQ(model.getWallFaceIndices().size(), 1u);
    EXPECT_EQ(model.getFaces()[size_t(model.getWallFaceIndices()[0])]->getOwnerObject(), body);
    EXPECT_EQ(findFloorOfModel(&model, nullptr), -1);

    // Asked for, the build time ends the status texts.
    const bool showTime = getPrefMgr().getFlag(kPrefShowDrawTime);
    getPrefMgr().setFlag(kPrefShowDrawTime, true);
    texts.clear();
    model.invalidateBuild();
    const StatusTextSink before = setStatusTextSink([&texts](const std::string& text) { texts.push_back(text); });
    model.build(nullptr);
    setStatusTextSink(before);
    getPrefMgr().setFlag(kPrefShowDrawTime, showTime);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "") << "the text before the build comes back first";
    EXPECT_EQ(texts.back().rfind("Build Time: ", 0), 0u) << texts.back();
    EXPECT_TRUE(texts.back().ends_with(" secs")) << texts.back();
}

// A body on a layer of its own that notes, while it builds, how many walls
// of the neighbouring floors its floor holds for it.
class LayeredBody : public ViewsBody {
public:
    explicit LayeredBody(LayerID layer) : mLayer(layer) {}
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void build3DFaces(plan3D& model) override
    {
        const auto& floor = static_cast<const plan&>(*home);
        wallsSeen = {floor.getAdjacentFloorWalls(-1).size(), floor.getAdjacentFloorWalls(1).size()};
        waitCursorWatched = WaitCursorManager::getInstance().isEnabled();
        built = true;
        ViewsBody::build3DFaces(model);
    }
    LayerID mLayer;
    std::pair<size_t, size_t> wallsSeen{99, 99};
    bool built = false;
    bool waitCursorWatched = true;
};

TEST(Plan3DViewsTest, AFloorBuildMarksTheFloorMeetsItsNeighboursWallsAndSkipsHiddenLayers)
{
    Document document;
    for (const int16_t number : {1, 2, 3}) {
        document.setFloorPlan(number, std::make_unique<plan>(&document));
    }
    auto addWalls = [](plan& floor, int count) {
        for (int k = 0; k < count; ++k) {
            floor.getWalls().setAt(floor.getWalls().size(), new Wall);
        }
    };
    addWalls(*document.getFloorPlan(1), 2);
    addWalls(*document.getFloorPlan(3), 1);
    plan& floorPlan = *document.getFloorPlan(2);
    floorPlan.getLayerSet()->addLayer(40, "Hidden", 1)->setDisplayed(false);
    floorPlan.getLayerSet()->addLayer(41, "Shown", 1)->setDisplayed(true);
    auto* shown = new LayeredBody(41);
    auto* hidden = new LayeredBody(40);
    hidden->shift = 3.0;
    for (LayeredBody* body : {shown, hidden}) {
        body->home = &floorPlan;
        floorPlan.addAnnotation(body);
    }
    std::vector<lobject*> collected;
    floorPlan.collectObjectsInLayers(collected, *floorPlan.getLayerSetConst());
    EXPECT_EQ(std::count(collected.begin(), collected.end(), shown), 1);
    EXPECT_EQ(std::count(collected.begin(), collected.end(), hidden), 0);

    plan3D model(&floorPlan, floorPlan.getGenInfo());
    EXPECT_FALSE(floorPlan.isBuilt3D());
    WaitCursorManager& waitCursor = WaitCursorManager::getInstance();
    const bool watching = waitCursor.isEnabled();
    waitCursor.setEnabled(true);
    model.build(nullptr);
    EXPECT_FALSE(shown->waitCursorWatched) << "the busy cursor's watch is off while the floor builds";
    EXPECT_TRUE(waitCursor.isEnabled()) << "and back on after";
    waitCursor.setEnabled(watching);
    EXPECT_TRUE(floorPlan.isBuilt3D());
    EXPECT_TRUE(shown->built);
    EXPECT_EQ(shown->wallsSeen, std::make_pair(size_t(2), size_t(1))) << "walls below, walls above";
    EXPECT_TRUE(floorPlan.getAdjacentFloorWalls(-1).empty()) << "released after the build";
    EXPECT_TRUE(floorPlan.getAdjacentFloorWalls(1).empty());
    EXPECT_FALSE(hidden->built) << "its layer is shown by no view of the floor";
    ASSERT_EQ(model.getFaces().size(), 1u);
    EXPECT_EQ(model.getFaces()[0]->getOwnerObject(), shown);

    // Shown in a view of the floor: the next build makes its faces.
    viewScene scene(&document, &floorPlan);
    auto sceneSet = std::make_shared<layerSet>(*floorPlan.getLayerSetConst());
    sceneSet->getLayer(40)->setDisplayed(true);
    scene.setLayerSetRef(sceneSet);
    model.setView(0, &scene);
    model.invalidateBuild();
    model.build(nullptr);
    EXPECT_TRUE(hidden->built);
    EXPECT_EQ(model.getFaces().size(), 2u);
}

// A body whose first build fails, as a builder out of memory does.
class FailingOnceBody : public LayeredBody {
public:
    FailingOnceBody() : LayeredBody(0) {}
    void build3DFaces(plan3D& model) override
    {
        if (failsNext) {
            failsNext = false;
            throw std::runtime_error("no memory for the faces");
        }
        LayeredBody::build3DFaces(model);
    }
    bool failsNext = true;
};

TEST(Plan3DViewsTest, ABuildThatThrowsGivesTheFloorBackAndTheNextBuildRuns)
{
    Document document;
    for (const int16_t number : {1, 2}) {
        document.setFloorPlan(number, std::make_unique<plan>(&document));
    }
    document.getFloorPlan(1)->getWalls().setAt(0, new Wall);
    plan& floorPlan = *document.getFloorPlan(2);
    auto* body = new FailingOnceBody();
    body->home = &floorPlan;
    floorPlan.addAnnotation(body);
    plan3D model(&floorPlan, floorPlan.getGenInfo());
    std::vector<std::string> texts;
    const StatusTextSink previous = setStatusTextSink([&texts](const std::string& text) { texts.push_back(text); });
    EXPECT_THROW(model.build(nullptr), std::runtime_error);
    setStatusTextSink(previous);
    EXPECT_TRUE(floorPlan.getAdjacentFloorWalls(-1).empty()) << "the floor below's walls are let go";
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "") << "the text before the build comes back";
    EXPECT_FALSE(body->built);

    model.build(nullptr);
    EXPECT_TRUE(body->built) << "a later build runs instead of waiting for the one that failed";
    EXPECT_EQ(body->wallsSeen.first, 1u);
    ASSERT_EQ(model.getFaces().size(), 1u);
}

TEST(Plan3DViewsTest, ThePicturesSolidsAreCleanedUpAmongThemselves)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    // Two solids side by side: their common edge is a seam.
    for (const double shift : {0.0, 1.0}) {
        auto* solid = new ViewsBody();
        solid->home = &floorPlan;
        solid->shift = shift;
        floorPlan.getPicture().addObject(solid);
    }
    plan3D model(&floorPlan, floorPlan.getGenInfo());
    model.build(nullptr);
    ASSERT_EQ(model.getFaces().size(), 2u);
    EXPECT_TRUE(model.getFaces()[0]->isEdgeHidden(1));
    EXPECT_TRUE(model.getFaces()[1]->isEdgeHidden(3));
    EXPECT_TRUE(model.getWallFaceIndices().empty());
}

TEST(Plan3DViewsTest, TheFloorOfAModelIsTheFloorWhosePlanHoldsIt)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan& upper = *document.getFloorPlan(2);
    viewScene scene(&document, &upper);
    plan3D* model = scene.getPlan3D();
    EXPECT_EQ(findFloorOfModel(model, &scene), 2);
    plan3D loose(nullptr, nullptr);
    EXPECT_EQ(findFloorOfModel(&loose, &scene), -1);
    EXPECT_EQ(findFloorOfModel(model, nullptr), -1);
}

} // namespace
