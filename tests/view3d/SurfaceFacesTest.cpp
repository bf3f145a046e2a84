// One surface of a roof plane: its faces in its floor's model of the face's
// kind and surface index, except that a face of kind 71 stands alone.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "roof/Roof.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

TEST(RoofSurface, ARoofPlanesSurfaceIsItsFacesOfOneKindAndSurfaceIndexAndKind71StandsAlone)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    auto model = std::make_shared<plan3D>(floor, document.getGenInfo());
    floor->setPlan3D(model);
    Roof roof;
    roof.attachToPlan(floor);
    const auto add = [&](int16_t kind, uint8_t surfaceIndex) {
        auto face = std::make_unique<Face>(0);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}) {
            face->getVertices().push_back(Location3(x, y, 0.0));
        }
        face->mSurfaceIndex = surfaceIndex;
        const int32_t index = model->appendFace(std::move(face));
        Face* held = model->getFaces()[size_t(index)].get();
        model->registerFace(*held, 0, kind, 0, &roof, false);
        return held;
    };
    Face* a = add(70, 2);
    Face* b = add(70, 2);
    Face* otherIndex = add(70, 3);
    Face* otherKind = add(72, 2);
    Face* alone = add(71, 2);
    Face* alsoAlone = add(71, 2);
    // A piece the view cut of a face of the plane.
    Face* piece = add(70, 2);
    piece->setFlag(Face::kCutPiece, 1);
    std::set<Face*> surface;
    roof.collectRelatedFaces(*a, surface);
    EXPECT_EQ(surface, (std::set<Face*>{a, b})) << "not the view's piece";
    surface.clear();
    roof.collectRelatedFaces(*alone, surface);
    EXPECT_TRUE(surface.empty()) << "kind 71 adds nothing, not even its like";
    for (Face* single : {otherIndex, otherKind}) {
        surface.clear();
        roof.collectRelatedFaces(*single, surface);
        EXPECT_EQ(surface, std::set<Face*>{single}) << "a surface of its own";
    }
    surface.clear();
    roof.collectRelatedFaces(*alsoAlone, surface);
    EXPECT_TRUE(surface.empty());
    for (const std::unique_ptr<Face>& face : model->getFaces()) {
        face->setOwner(nullptr);
    }
}
