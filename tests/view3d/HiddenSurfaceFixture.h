#pragma once
// A scene whose faces lie in its floor's model and are projected as a view
// from above: device x is the world's x, device y its -y (the screen's y
// runs down), depth is z (larger is nearer).
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/devTrans3.h"
#include "foundation/transform3.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace hidden_test {

struct SceneFixture {
    std::unique_ptr<Document> document;
    std::unique_ptr<viewScene> scene;
    plan3D* model = nullptr;

    SceneFixture()
    {
        document = std::make_unique<Document>();
        document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        document->setFloorPlan(0, std::make_unique<plan>(document.get()));
        plan& floorPlan = *document->getFloorPlan(0);
        scene = std::make_unique<viewScene>(document.get(), &floorPlan, 2, false, false);
        model = floorPlan.getPlan3D();
        devTrans3 view(400.0, 300.0);
        view.placeCamera(Location3(0, 0, 0), 500.0, 0.0, 0.0);
        scene->setConv3D(view);
        scene->setSceneTransform(projection());
    }

    static transform3 projection()
    {
        transform3 points;
        points.scale(1.0, -1.0, 1.0);
        return points;
    }

    // A model face over the points (drawn edges), projected.
    Face* add(const std::vector<Location3>& points, int32_t kind = 51)
    {
        Face* face = model->addPolygonFace(points.data(), nullptr, int32_t(points.size()), false, -1, kind, 0,
                                           nullptr, false);
        project(*face);
        return face;
    }
    void project(Face& face) { face.projectParallel(*scene->getConv3DMutable(), projection()); }
};

// The face that a painter's drawing of the list leaves visible at (x, y):
// the last one containing the point.
inline const Face* paintedAt(const std::vector<Face*>& order, double x, double y)
{
    const Face* shown = nullptr;
    for (const Face* face : order) {
        if (face->containsProjectedPoint(Location2(x, y))) {
            shown = face;
        }
    }
    return shown;
}

// The depth of the nearest face at (x, y) among the faces; NaN for none.
inline double nearestDepthAt(const std::vector<Face*>& faces, double x, double y)
{
    double best = std::nan("");
    for (const Face* face : faces) {
        if (face->containsProjectedPoint(Location2(x, y))) {
            const double z = face->depthAt(x, y);
            if (std::isnan(best) || z > best) {
                best = z;
            }
        }
    }
    return best;
}

// A strip of half width 2 along the line from a to b in plan, its height
// going linearly from za to zb.
inline std::vector<Location3> strip(double ax, double ay, double za, double bx, double by, double zb)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::hypot(dx, dy);
    const double px = -dy / length * 2.0;
    const double py = dx / length * 2.0;
    return {Location3(ax + px, ay + py, za), Location3(bx + px, by + py, zb), Location3(bx - px, by - py, zb),
            Location3(ax - px, ay - py, za)};
}

inline std::vector<Location3> square(double x0, double y0, double x1, double y1, double z)
{
    return {Location3(x0, y0, z), Location3(x0, y1, z), Location3(x1, y1, z), Location3(x1, y0, z)};
}

} // namespace hidden_test
