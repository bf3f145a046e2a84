// CAD plans made from the wall elevation or cross-section view they mirror,
// and what becomes of them when that view closes.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "dimensions/DimensionDefaults.h"
#include "document/CadPlanOwner.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/devTrans3.h"
#include "shell/TovelView.h"
#include "text/callout.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

using testing_support::ReportWatch;

namespace {

// A document with floor 2 shown in a 3D view of a camera kind.
struct SceneFixture {
    // Joins document, floor, scene and view the way createFromView expects to find them. Without
    // withFloor only the scene loses its floor plan: floor 2 still exists and the view still
    // carries number 2, so a test can check that the floor was passed over.
    explicit SceneFixture(int16_t kind, bool withFloor = true)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(2, std::make_unique<plan>(&document));
        floorPlan = document.getFloorPlan(2);
        scene = std::make_unique<viewScene>(&document, withFloor ? floorPlan : nullptr);
        scene->setViewType(kind);
        view.setDocument(&document);
        view.setBasePlanPtr(scene.get());
        view.setViewScene(scene.get());
        view.setFloorNumber(2);
        transform.setDefaultView();
    }
    // Runs before any member is destroyed, so the view no longer refers to the scene when the two
    // are taken down.
    ~SceneFixture() { view.setViewScene(nullptr); }
    // Declared first and so destroyed last, after the scene and the view that were given its
    // address.
    Document document;
    // Borrowed: the document owns the floor.
    plan* floorPlan = nullptr;
    std::unique_ptr<viewScene> scene;
    TovelView view;
    devTrans3 transform;
};

// Compares addresses and never looks inside the sheet, so it can also be asked about a plan that
// has already been dropped.
bool holds(const CadPlanHolder& owner, const cadPlan* sheet)
{
    for (const auto& held : owner.getCadPlans()) {
        if (held.get() == sheet) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(CadPlanView, TheViewsKindPicksTheOwnerAndTheNewPlanIsNumbered)
{
    // Where the new plan must end up: documentHolds true means the document's own list, false the
    // list of floor 2. The floor number is a separate matter: kind 4 keeps 2 even when the
    // document holds the plan, while kind 7 is held by the floor and gets -1.
    struct Case {
        int16_t kind;
        bool withFloor;
        bool documentHolds;
        int16_t viewFloor;
    };
    const Case cases[] = {
        {4, true, false, 2}, // a wall elevation keeps its floor
        {7, true, false, -1},
        {6, true, true, -1},
        {9, true, true, -1},
        {4, false, true, 2}, // no floor plan behind the view
    };
    for (const Case& c : cases) {
        SceneFixture f(c.kind, c.withFloor);
        cadPlan* made = cadPlan::createFromView(f.document, f.view, f.transform);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(holds(f.document, made), c.documentHolds) << c.kind;
        // Together with the check above this proves a single owner, as the plan must be in one
        // list and missing from the other.
        EXPECT_EQ(holds(*f.floorPlan, made), !c.documentHolds) << c.kind;
        EXPECT_GE(made->getNumber(), 0) << "adopted with a new number";
        EXPECT_EQ(made->getViewKind(), c.kind);
        EXPECT_EQ(made->getViewFloorNumber(), c.viewFloor) << c.kind;
        EXPECT_EQ(made->getLinkedView(), &f.view);
        // A new plan starts unsaved, which means that closing its view removes it unless someone
        // saves it first.
        EXPECT_FALSE(made->isSaved());
    }
}

TEST(CadPlanView, ANewPlanTakesTheDocumentDefaultsAndTheViewsTransform)
{
    SceneFixture f(6);
    // A reference, so the values set here are in the document before createFromView reads its
    // defaults.
    genPlanInfo& info = *f.document.getGenInfo();
    info.setDimensionLength(37);
    info.setPlanByteSetting(9);
    info.setDefaultLengthB(14.5);
    // This is a copy; the changed arrow size reaches the document only through
    // setDimensionDefaults.
    DimensionDefaults dimensions = info.getDimensionDefaults();
    dimensions.mArrowSize = static_cast<uint16_t>(321);
    info.setDimensionDefaults(dimensions);
    auto* defaults = new callout(nullptr, nullptr);
    defaults->setMarkerSize(48);
    defaults->setFixedSize(1);
    // The callout is found again under number 28: its marker size 48 and fixed size 1 come back
    // below as the plan's callout size and flag.
    info.setDefaultObject(28, defaults);

    cadPlan* made = cadPlan::createFromView(f.document, f.view, f.transform);
    EXPECT_EQ(made->getDimensionLength(), 37);
    EXPECT_EQ(made->getPlanByteSetting(), 9);
    EXPECT_DOUBLE_EQ(made->getDefaultLengthB(), 14.5);
    EXPECT_EQ(made->getDimensionDefaults().getArrowSize(nullptr), 321);
    EXPECT_EQ(made->getDefaultCalloutSize(), 48);
    EXPECT_TRUE(made->getDefaultCalloutFlag());
    // The default view stands at (1, 1, 1) and looks along (-1, -1, -1).
    const double third = -1.0 / std::sqrt(3.0);
    EXPECT_DOUBLE_EQ(made->getEyePoint().x, 1.0);
    EXPECT_DOUBLE_EQ(made->getEyePoint().z, 1.0);
    EXPECT_NEAR(made->getViewDirection().x, third, 1e-12);
    EXPECT_NEAR(made->getViewDirection().y, third, 1e-12);
    EXPECT_NEAR(made->getViewDirection().z, third, 1e-12);
    EXPECT_FALSE(made->isTransformSet()) << "taken from the view, not set by hand";
}

TEST(CadPlanView, ClosingTheViewKeepsASavedPlanWithItsCameraAndDropsAnUnsavedOne)
{
    SceneFixture f(6);
    cadPlan* kept = cadPlan::createFromView(f.document, f.view, f.transform);
    // The saved mark is read when the view closes, so it has to be set before viewClosed.
    kept->setSaved(1);
    // Linked by hand so that the null check after closing has something to prove.
    f.scene->setCadPlan(kept);
    kept->viewClosed();
    EXPECT_TRUE(holds(f.document, kept));
    EXPECT_EQ(kept->getLinkedView(), nullptr);
    EXPECT_EQ(f.scene->getCadPlan(), nullptr) << "the scene lets go of it";
    ASSERT_NE(kept->getCameraObject(), nullptr) << "a kept plan shows as a camera";
    EXPECT_EQ(kept->getCameraObject()->getCadPlan(), kept);

    cadPlan* dropped = cadPlan::createFromView(f.document, f.view, f.transform);
    f.scene->setCadPlan(dropped);
    // Deletes the plan, so from here on the pointer serves only for comparing addresses.
    dropped->viewClosed();
    EXPECT_FALSE(holds(f.document, dropped));
    EXPECT_EQ(f.scene->getCadPlan(), nullptr);
    // The one left is the plan saved earlier; closing the second view did not touch it.
    EXPECT_EQ(f.document.getCadPlans().size(), 1u);
}

TEST(CadPlanView, ClosingWithoutAViewIsAFailedCheckAndTheRuleStillHolds)
{
    SceneFixture f(9);
    cadPlan* made = cadPlan::createFromView(f.document, f.view, f.transform);
    // Takes away the view that viewClosed expects, while the plan stays in the document's list
    // because kind 9 is held there.
    made->setLinkedView(nullptr);
    // Has to exist before the call, or the report would not be counted.
    ReportWatch watch;
    made->viewClosed();
    EXPECT_EQ(watch.count("viewPtr != NULL"), 1);
    // The failed check is reported but does not end the call: the unsaved plan is still removed.
    EXPECT_TRUE(f.document.getCadPlans().empty()) << "unsaved: gone with its view";
}
