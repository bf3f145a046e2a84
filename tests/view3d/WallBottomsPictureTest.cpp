// An L-shaped house of six walls drawn in a new plan, with the foundation
// Build Foundation makes under it, seen in the full overview square from the
// front: down the whole height of the front wall, from its top to the floor's
// underside, the painter leaves the wall's own faces on top and the
// foundation walls below them; the side of the floor, which ends at the
// walls' inner faces, never shows through between them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HiddenSurfaceFixture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "rooms/WallPlanFixture.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/FoundationBuilder.h"
#include "wall/Wall.h"
#include "wall/foundation.h"

namespace {

// Seen square to the front wall (along y = 0) from outside: device x is the
// world's x, device y 200 less the height, the depth -y (the outside nearer).
transform3 seenFromTheFront()
{
    transform3 view;
    view.setMatrix({1, 0, 0, 0, 0, 0, -1, 200, 0, -1, 0, 0, 0, 0, 0, 1});
    return view;
}

// What the painter leaves on top at a point of the front: the owner of the
// face, and for a wall its floor.
struct ShownThere {
    const lobject* owner = nullptr;
    const plan* floor = nullptr;
};

struct LHouseOverview {
    explicit LHouseOverview(bool withFoundation)
    {
        newBlankDocument(document, false, true);
        floor = document->getFloorPlan(1);
        rooms_test::WallPlan drawing;
        drawing.floor = floor;
        drawing.loop({{0, 0}, {432, 0}, {432, 192}, {240, 192}, {240, 336}, {0, 336}});
        document->rebuildIfNeeded(nullptr);
        if (withFoundation) {
            foundation settings;
            below = buildFoundationFloor(*floor, nullptr, &settings, 0);
        }
        document->BuildRoofFloorsCeilings(Document::kRebuildPlatforms, false);
        overview = std::make_unique<viewScene>(document.get(), floor, 3, false, false);
        overview->rebuildModels(*document, 0, false);
        // The faces of every floor's model, projected and put in the order
        // the painter draws them.
        const transform3 view = seenFromTheFront();
        for (const int32_t shown : overview->shownFloors()) {
            plan3D* model = overview->getPlan3D(shown);
            if (model == nullptr) {
                continue;
            }
            for (const std::unique_ptr<Face>& face : model->getFaces()) {
                if (face != nullptr) {
                    face->projectParallel(*painter.scene->getConv3DMutable(), view);
                    faces.push_back(face.get());
                }
            }
        }
        const double rect[4] = {-100.0, -100.0, 600.0, 400.0};
        painter.scene->sortFaces(nullptr, faces, rect);
    }
    ~LHouseOverview() { viewScene::clearFaceList(faces); }
    LHouseOverview(const LHouseOverview&) = delete;
    LHouseOverview& operator=(const LHouseOverview&) = delete;

    // What shows at x along the front at height z.
    ShownThere at(double x, double z) const
    {
        ShownThere shown;
        if (const Face* face = hidden_test::paintedAt(faces, x, 200.0 - z)) {
            shown.owner = face->getOwnerObject();
            if (const auto* wall = dynamic_cast<const Wall*>(shown.owner)) {
                shown.floor = wall->getFloor();
            }
        }
        return shown;
    }

    const platForm* firstFloorPlatform() const
    {
        for (int32_t i = 0; i < floor->getPlatforms().size(); ++i) {
            const platForm* p = floor->getPlatforms().getAt(i);
            if (p != nullptr && p->getPlatKind() == platForm::kFloor) {
                return p;
            }
        }
        return nullptr;
    }

    hidden_test::SceneFixture painter;
    std::shared_ptr<Document> document;
    plan* floor = nullptr;
    plan* below = nullptr;
    std::unique_ptr<viewScene> overview;
    std::vector<Face*> faces;
};

TEST(WallBottomsPicture, OnAFoundationTheFrontWallHidesTheFloorsSideDownToTheFoundationWalls)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const LHouseOverview house(true);
    ASSERT_NE(house.below, nullptr);
    const platForm* floorPlatform = house.firstFloorPlatform();
    ASSERT_NE(floorPlatform, nullptr);
    const double top = floorPlatform->getElevation();
    const double underside = floorPlatform->getUnderside();
    ASSERT_LT(underside, top - 6.0) << "the floor has next to no thickness";
    int samples = 0;
    for (double x = 12.0; x <= 420.0; x += 17.0) {
        SCOPED_TRACE("at " + std::to_string(x) + " along the front");
        // Over the floor's side, a little inside its top and its underside,
        // and up the wall above.
        for (const double z : {top - 0.5, (top + underside) / 2.0, underside + 0.5, top + 40.0}) {
            const ShownThere shown = house.at(x, z);
            ++samples;
            EXPECT_EQ(dynamic_cast<const platForm*>(shown.owner), nullptr)
                << "the floor's side shows at height " << z;
            EXPECT_EQ(shown.floor, house.floor) << "the first floor's wall does not show at height " << z;
        }
        // Below the floor, the foundation wall.
        const ShownThere footing = house.at(x, underside - 6.0);
        EXPECT_EQ(footing.floor, house.below) << "no foundation wall under the floor";
    }
    EXPECT_GT(samples, 80);
}

} // namespace
