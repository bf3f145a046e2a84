// The walk over a floor plan's objects that fills the floor's model, and the
// sloped polygon face builders share.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "model/lobject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

const Location3 kPlanObjectSquare[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// An object with one face, of a kind chosen by the test.
class FacedObject : public lobject {
public:
    explicit FacedObject(int16_t kind) : mKind(kind) {}
    int16_t which() const override { return mKind; }
    void build3DFaces(plan3D& model) override
    {
        model.addPolygonFace(kPlanObjectSquare, nullptr, 4, false, 1, 51, 0, this, false);
    }
    lobject* clone() const override { return new FacedObject(mKind); }
    basePlan* getBasePlanPtr() const override { return home; }
    basePlan* home = nullptr;

private:
    int16_t mKind;
};

TEST(Plan3DPlanObjects, ThePlansObjectsJoinTheBuildListButCountertopsDoNot)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    auto* body = new FacedObject(200);
    auto* counter = new FacedObject(109);
    body->home = &floorPlan;
    counter->home = &floorPlan;
    floorPlan.addAnnotation(body);
    floorPlan.addAnnotation(counter);
    plan3D model(&floorPlan, floorPlan.getGenInfo());
    body->build3DFaces(model);
    counter->build3DFaces(model);
    ASSERT_EQ(model.getFaces().size(), 2u);
    {
        const ScopedPlan3DFaceList scope(model);
        model.addPlanObjects();
        ASSERT_EQ(model.getBuildList().size(), 1u);
        EXPECT_EQ(model.getBuildList()[0]->getOwnerObject(), body);
    }
    // Outside a build scope nothing is collected.
    model.addPlanObjects();
    EXPECT_TRUE(model.getBuildList().empty());
}

TEST(Plan3DPlanObjects, ASlopedPolygonRisesAlongItsReferenceAndKeepsAtMost80Points)
{
    plan3D model(nullptr, nullptr);
    const Location2 triangle[] = {{0, 0}, {10, 0}, {10, 5}};
    const pvector along(Location2(0, 0), Location2(1, 0));
    Face* face = model.addSlopedPolygon(triangle, 3, 8.0, &along, 0.5, 45, nullptr, 3);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->getVertexCount(), 3);
    EXPECT_DOUBLE_EQ(face->getVertex(0).z, 8.0);
    EXPECT_DOUBLE_EQ(face->getVertex(1).z, 13.0);
    EXPECT_DOUBLE_EQ(face->getVertex(2).z, 13.0);
    EXPECT_EQ(face->mKind, 45);
    EXPECT_EQ(face->mObjectNumber, 3);
    // Level without a reference.
    Face* level = model.addSlopedPolygon(triangle, 3, 8.0, nullptr, 0.5, 45, nullptr, 3);
    ASSERT_NE(level, nullptr);
    EXPECT_DOUBLE_EQ(level->getVertex(1).z, 8.0);

    std::vector<Location2> circle;
    for (int i = 0; i < 90; ++i) {
        const double a = 2.0 * M_PI * i / 90.0;
        circle.emplace_back(10.0 * std::cos(a), 10.0 * std::sin(a));
    }
    testing_support::ReportWatch watch(true);
    Face* cut = model.addSlopedPolygon(circle.data(), 90, 0.0, nullptr, 0.0, 45, nullptr, 3);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getVertexCount(), 80);
    EXPECT_EQ(watch.count("314001121"), 1);
    testing_support::ReportWatch quiet(true);
    ASSERT_NE(model.addSlopedPolygon(circle.data(), 80, 0.0, nullptr, 0.0, 45, nullptr, 3), nullptr);
    EXPECT_EQ(quiet.count("314001121"), 0);
}

} // namespace
