// The per-floor 3D model: polygon faces with their edge flags, the build
// list and its scopes, the seam edge mode, the clean-up's stale entries and
// wall output, and the staged floor build into the floor plan's one model.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "model/lobject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

const Location3 kSquare[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

std::vector<uint8_t> plan3DBuildDrawnEdgesOf(const Face& face)
{
    std::vector<uint8_t> out;
    for (int32_t e = 0; e < face.getVertexCount(); ++e) {
        out.push_back(face.isEdgeDrawn(e) ? 1 : 0);
    }
    return out;
}

Face* addSquare(plan3D& model, int32_t kind = 51)
{
    return model.addPolygonFace(kSquare, nullptr, 4, false, -1, kind, 0, nullptr, false);
}

TEST(Plan3DBuildTest, AReversedPolygonKeepsEachFlagWithItsPhysicalEdge)
{
    plan3D model(nullptr, nullptr);
    const uint8_t flags[] = {1, 0, 1, 1};
    Face* face = model.addPolygonFace(kSquare, flags, 4, true, 7, 51, 2, nullptr, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getVertex(0).x, kSquare[3].x);
    EXPECT_EQ(face->getVertex(0).y, kSquare[3].y);
    EXPECT_EQ(face->getVertex(1).x, kSquare[2].x);
    EXPECT_EQ(face->getVertex(3).y, kSquare[0].y);
    EXPECT_EQ(plan3DBuildDrawnEdgesOf(*face), (std::vector<uint8_t>{1, 0, 1, 1}));
    // Old edge 1 (1,0)-(1,1) is new edge 1 (1,1)-(1,0): hidden.
    EXPECT_EQ(face->getVertex(1).y, 1.0);
    EXPECT_EQ(face->getVertex(2).y, 0.0);
    EXPECT_EQ(face->mObjectNumber, 7);
    EXPECT_EQ(face->mKind, 51);
    EXPECT_EQ(face->mPartIndex, 2);
    EXPECT_EQ(face->mListIndex, 0);
    EXPECT_EQ(face->getNormal().dz, 1.0) << "reversed, it faces up";

    const uint8_t asymmetric[] = {1, 1, 0, 0};
    Face* turned = model.addPolygonFace(kSquare, asymmetric, 4, true, 0, 0, 0, nullptr, false);
    // New edge 0 is old edge 2, 1 old 1, 2 old 0, 3 old 3.
    EXPECT_EQ(plan3DBuildDrawnEdgesOf(*turned), (std::vector<uint8_t>{0, 1, 1, 0}));
    EXPECT_EQ(turned->mListIndex, 1);
    EXPECT_EQ(plan3DBuildDrawnEdgesOf(*addSquare(model)), (std::vector<uint8_t>{1, 1, 1, 1})) << "no flags: all drawn";
}

TEST(Plan3DBuildTest, AScopeSetsAsideTheOuterBuildListAndGivesItBack)
{
    plan3D model(nullptr, nullptr);
    Face* outside = addSquare(model);
    EXPECT_TRUE(model.getBuildList().empty()) << "outside scopes faces go to the model only";
    Face* outer = nullptr;
    {
        const ScopedPlan3DFaceList outerScope(model);
        EXPECT_TRUE(model.isBuilding());
        outer = addSquare(model);
        ASSERT_EQ(model.getBuildList(), std::vector<Face*>{outer});
        {
            const ScopedPlan3DFaceList inner(model);
            EXPECT_TRUE(model.getBuildList().empty());
            Face* innerFace = addSquare(model);
            EXPECT_EQ(model.getBuildList(), std::vector<Face*>{innerFace});
        }
        EXPECT_EQ(model.getBuildList(), std::vector<Face*>{outer});
        EXPECT_TRUE(model.isBuilding());
    }
    EXPECT_TRUE(model.getBuildList().empty());
    EXPECT_FALSE(model.isBuilding());
    EXPECT_EQ(model.getModeFlags(), plan3D::kModeHideSeams);
    EXPECT_EQ(model.getFaces().size(), 3u);
    EXPECT_EQ(outside->mListIndex, 0);

    // A scope attached to nothing does nothing.
    const ScopedPlan3DFaceList idle;
    EXPECT_FALSE(model.isBuilding());
}

TEST(Plan3DBuildTest, ANestedFaceBuildLeavesTheCleanUpToTheOuterOne)
{
    plan3D model(nullptr, nullptr);
    std::vector<int32_t> wallFaces;
    {
        const ScopedPlan3DFaceBuild outer(model);
        EXPECT_TRUE(outer.isActive());
        addSquare(model);
        {
            const ScopedPlan3DFaceBuild nested(model, true);
            EXPECT_FALSE(nested.isActive());
            addSquare(model);
        }
        // The nested build neither cleaned nor dropped the faces.
        EXPECT_EQ(model.getBuildList().size(), 2u);
        model.cleanUpFaces(false, -1.0, nullptr, &wallFaces);
        EXPECT_EQ(wallFaces, (std::vector<int32_t>{0, 1}));
    }
    EXPECT_TRUE(model.getBuildList().empty());
    EXPECT_FALSE(model.isBuilding());
}

TEST(Plan3DBuildTest, AnEmptyBuildListChangesNotEvenTheOutput)
{
    plan3D empty(nullptr, nullptr);
    std::vector<int32_t> untouched{5};
    empty.cleanUpFaces(false, -1.0, nullptr, &untouched);
    EXPECT_EQ(untouched, std::vector<int32_t>{5});
}

// A carrier whose faces stay in the model through the purge.
class Plan3DBuildHolder : public FaceObject {
public:
    lobject* getObject() override { return nullptr; }
    void setFacesValid(bool valid) override { storeFacesValid(valid); }
};

TEST(Plan3DBuildTest, ExcludedFacesStayInTheListButGiveNoWallOutput)
{
    plan3D model(nullptr, nullptr);
    Plan3DBuildHolder owner;
    const ScopedPlan3DFaceList scope(model);
    auto add = [&](int32_t kind) { return model.addPolygonFace(kSquare, nullptr, 4, false, -1, kind, 0, &owner, false); };
    Face* wall = add(51);
    Face* noCleanUp = add(51);
    Face* hidden = add(44);
    Face* adjoining = add(44);
    Face* other = add(12);
    Face* stale = add(51);
    noCleanUp->setFlag(Face::kNoCleanUp, 1);
    hidden->setFlag(Face::kHiddenUnfiltered, 1);
    stale->setOwner(nullptr);
    model.purgeOwnerlessFaces();
    std::vector<int32_t> output;
    model.cleanUpFaces(false, -1.0, nullptr, &output);
    EXPECT_EQ(output, (std::vector<int32_t>{wall->mListIndex, adjoining->mListIndex}));
    const std::vector<Face*> expected{wall, noCleanUp, hidden, adjoining, other, nullptr};
    EXPECT_EQ(model.getBuildList(), expected);
}

TEST(Plan3DBuildTest, TheSeamEdgeFollowsTheEdgeModeOnlyWhenItChanges)
{
    plan3D model(nullptr, nullptr);
    Face* seam = addSquare(model, 51);
    Face* unmarked = addSquare(model, 52);
    Face* otherKind = addSquare(model, 12);
    seam->mSwitchedEdge = 2;
    otherKind->mSwitchedEdge = 2;
    EXPECT_EQ(model.getModeFlags() & plan3D::kModeHideSeams, plan3D::kModeHideSeams);
    model.setEdgeMode(true);
    EXPECT_TRUE(seam->isEdgeDrawn(2)) << "already hiding: nothing changes";
    model.setEdgeMode(false);
    EXPECT_TRUE(seam->isEdgeDrawn(2));
    model.setEdgeMode(true);
    EXPECT_TRUE(seam->isEdgeHidden(2));
    EXPECT_EQ(plan3DBuildDrawnEdgesOf(*unmarked), (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_TRUE(otherKind->isEdgeDrawn(2));
    seam->setEdgeDrawn(2, true);
    model.setEdgeMode(true);
    EXPECT_TRUE(seam->isEdgeDrawn(2)) << "a second call with the same mode changes nothing";
    model.setEdgeMode(false);
    EXPECT_TRUE(seam->isEdgeDrawn(2));
}

// A plan object with a body: one square face per build.
class Body : public lobject {
public:
    void build3DFaces(plan3D& model) override
    {
        ++builds;
        model.addPolygonFace(kSquare, nullptr, 4, false, 1, 51, 0, this, false);
        if (reenter) {
            model.build(nullptr);
        }
    }
    lobject* clone() const override { return new Body(); }
    // The plan the object is registered in.
    basePlan* getBasePlanPtr() const override { return home; }
    basePlan* home = nullptr;
    int builds = 0;
    bool reenter = false;
};

struct Stages : Plan3DBuildProgress {
    void setStage(int16_t textId) override { stages.push_back(textId); }
    void setPercent(int32_t percent) override { percents.push_back(percent); }
    std::vector<int16_t> stages;
    std::vector<int32_t> percents;
};

TEST(Plan3DBuildTest, TheFloorBuildRunsItsStagesOnceUntilInvalidated)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    auto* first = new Body();
    auto* second = new Body();
    first->home = &floorPlan;
    second->home = &floorPlan;
    floorPlan.addAnnotation(first);
    floorPlan.addAnnotation(second);
    floorPlan.setPlan3D(std::make_shared<plan3D>(&floorPlan, floorPlan.getGenInfo()));
    plan3D& model = *floorPlan.getPlan3D();

    Stages progress;
    model.build(&progress);
    EXPECT_EQ(progress.stages, (std::vector<int16_t>{7287, 7288, 7299, 7298}));
    EXPECT_EQ(progress.percents, (std::vector<int32_t>{0, 50, 100}));
    EXPECT_TRUE(model.isBuilt());
    EXPECT_EQ(model.getBuildState(), 2);
    EXPECT_EQ(first->builds, 1);
    EXPECT_TRUE(first->areFacesValid());
    ASSERT_EQ(model.getFaces().size(), 2u);
    EXPECT_EQ(model.getFaces()[0]->getOwnerObject(), first);
    EXPECT_EQ(model.getWallFaceIndices(), (std::vector<int32_t>{0, 1})) << "the merge found both wall faces";

    Stages again;
    model.build(&again);
    EXPECT_TRUE(again.stages.empty()) << "a built model does nothing";
    EXPECT_EQ(first->builds, 1);

    // An edit: the object's faces leave it and the model must build again;
    // only the changed object builds, and its old face is purged.
    first->setFacesValid(false);
    EXPECT_FALSE(model.isBuilt());
    model.build(nullptr);
    EXPECT_EQ(first->builds, 2);
    EXPECT_EQ(second->builds, 1);
    EXPECT_EQ(model.getFaces()[0], nullptr);
    ASSERT_EQ(model.getFaces().size(), 3u);
    EXPECT_EQ(model.getFaces()[2]->getOwnerObject(), first);

    // A build started from inside a build returns at once.
    first->reenter = true;
    first->setFacesValid(false);
    model.build(nullptr);
    EXPECT_EQ(first->builds, 3);
    EXPECT_TRUE(model.isBuilt());
}

TEST(Plan3DBuildTest, ScenesOfAFloorShareItsOneModelAndEditsInvalidateIt)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    auto* body = new Body();
    body->home = &floorPlan;
    floorPlan.addAnnotation(body);
    viewScene one(&document, &floorPlan);
    viewScene two(&document, &floorPlan);
    plan3D* model = one.getPlan3D();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(two.getPlan3D(), model);
    EXPECT_EQ(floorPlan.getPlan3D(), model);
    EXPECT_EQ(one.getFloorNumberOf(model), two.getFloorNumberOf(model));
    model->build(nullptr);
    EXPECT_TRUE(model->isBuilt());
    body->update();
    EXPECT_FALSE(model->isBuilt()) << "a changed object has its floor's model rebuilt";
    EXPECT_TRUE(body->getFaces().empty());
}

// The faces of the model that the object owns.
size_t facesOfIn(const plan3D& model, const lobject* object)
{
    size_t count = 0;
    for (const std::unique_ptr<Face>& face : const_cast<plan3D&>(model).getFaces()) {
        count += face != nullptr && face->getOwnerObject() == object ? 1 : 0;
    }
    return count;
}

// A floor of two bodies, one face each per build.
struct TwoBodies {
    TwoBodies()
    {
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floorPlan = document.getFloorPlan(1);
        for (Body*& body : bodies) {
            body = new Body();
            body->home = floorPlan;
            floorPlan->addAnnotation(body);
        }
    }
    // Whether the model holds one face of each body.
    bool holdsEach(const plan3D& model) const
    {
        return facesOfIn(model, bodies[0]) == 1 && facesOfIn(model, bodies[1]) == 1;
    }
    Document document;
    plan* floorPlan = nullptr;
    Body* bodies[2] = {};
};

TEST(Plan3DBuildTest, AModelBuiltAfterAnotherOnTheSameFloorHoldsEveryObjectsFaces)
{
    {
        // The first model goes; a new one on the floor builds every body.
        TwoBodies floor;
        {
            plan3D first(floor.floorPlan, floor.floorPlan->getGenInfo());
            first.build(nullptr);
            ASSERT_TRUE(floor.holdsEach(first));
        }
        EXPECT_TRUE(floor.bodies[0]->getFaces().empty()) << "the faces went with their model";
        plan3D second(floor.floorPlan, floor.floorPlan->getGenInfo());
        second.build(nullptr);
        EXPECT_TRUE(floor.holdsEach(second)) << "the second model skipped the bodies as built";
        EXPECT_EQ(floor.bodies[0]->builds, 2);
        // Built again, the model keeps its own faces and builds nothing.
        second.invalidateBuild();
        second.build(nullptr);
        EXPECT_EQ(floor.bodies[0]->builds, 2);
        EXPECT_EQ(floor.bodies[1]->builds, 2);
        EXPECT_TRUE(floor.holdsEach(second));
    }
    {
        // A model that let every face go builds them all again.
        TwoBodies floor;
        plan3D model(floor.floorPlan, floor.floorPlan->getGenInfo());
        model.build(nullptr);
        model.freeFaces();
        EXPECT_TRUE(model.getFaces().empty());
        model.build(nullptr);
        EXPECT_TRUE(floor.holdsEach(model)) << "the freed model came back empty";
        EXPECT_EQ(floor.bodies[1]->builds, 2);
    }
    {
        // Two models alive one after the other: each build takes the faces
        // into the model that builds, and none is held twice.
        TwoBodies floor;
        plan3D first(floor.floorPlan, floor.floorPlan->getGenInfo());
        plan3D second(floor.floorPlan, floor.floorPlan->getGenInfo());
        first.build(nullptr);
        second.build(nullptr);
        EXPECT_TRUE(floor.holdsEach(second));
        EXPECT_EQ(floor.bodies[0]->getFaces().size(), 1u);
        EXPECT_TRUE(second.ownsFacesOf(*floor.bodies[0]));
        EXPECT_FALSE(first.ownsFacesOf(*floor.bodies[0]));
    }
}

} // namespace
