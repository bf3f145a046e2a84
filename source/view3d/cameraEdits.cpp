// Edits of a camera in plan views: picking it by a click, drawing it
// selected, and moving, transforming and mirroring it through its eye point
// and look vector; and the clipping planes of its view.
#include <cmath>

#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "draw/drawingContext.h"
#include "foundation/transform3.h"
#include "model/FindInfo.h"
#include "model/layerSpec.h"
#include "view3d/camera.h"
#include "view3d/cameraLinks.h"

namespace {

constexpr int32_t kCameraEditLayer = -22;

} // namespace

void camera::findHit(FindInfo& info, FindInfoResult& result)
{
    if (isPickedAt(info.mPoint)) {
        result.mDistance = 0.0;
    }
}

void camera::drawSelected(drawingContext& context, int16_t handle)
{
    (void)handle;
    rgbColor colour(0, 0, 0);
    if (findCameraView(*this) != nullptr) {
        if (const std::shared_ptr<const layerSpec> spec = context.getLayerSpecConst(kCameraEditLayer)) {
            colour = spec->getColor();
        }
    }
    const drawingContext::penSelector pen(context, host::PenStyle::Solid, 1, colour);
    drawObject(context);
}

void camera::move(const Location3& offset)
{
    const Location3 look = getViewRay();
    const Location3 eye = getEyeLocation();
    setFromViewRay(look, Location3(eye.x + offset.x, eye.y + offset.y, eye.z + offset.z));
    updateViews();
}

void camera::transform3D(const transform3& matrix)
{
    const Location3 look = matrix.transformVector(getViewRay());
    const Location3 eye = matrix.transformPoint(getEyeLocation());
    setFromViewRay(look, eye);
    updateViews();
}

void camera::transform(const ::transform& matrix)
{
    transform3D(transform3(matrix));
}

void camera::mirror(const Location2& point, const Vector2& direction)
{
    // Reflection across the vertical plane through the line: the part along
    // the plane's normal (dy, -dx, 0) changes its sign.
    const double nx = direction.dy;
    const double ny = -direction.dx;
    const auto reflect = [nx, ny](double x, double y, double& outX, double& outY) {
        const double along = x * nx + y * ny;
        outX = x - 2.0 * along * nx;
        outY = y - 2.0 * along * ny;
    };
    const Location3 look = getViewRay();
    const Location3 eye = getEyeLocation();
    Location3 newLook = look;
    reflect(look.x, look.y, newLook.x, newLook.y);
    double ex = 0.0;
    double ey = 0.0;
    reflect(eye.x - point.x, eye.y - point.y, ex, ey);
    setFromViewRay(newLook, Location3(point.x + ex, point.y + ey, eye.z));
    updateViews();
}

gp_Ax3 camera::getClipPlane(bool front) const
{
    const Location3 d = getViewDirection3D();
    const double c = front ? getNearDistance() : getFarDistance();
    const Location3 eye = getEyeLocation();
    // The plane holds eye + c d and is perpendicular to d; its point nearest
    // the model origin lies along d.
    const double offset = eye.x * d.x + eye.y * d.y + eye.z * d.z + c;
    const gp_Pnt origin(d.x * offset, d.y * offset, d.z * offset);
    const gp_Dir normal = front ? gp_Dir(-d.x, -d.y, -d.z) : gp_Dir(d.x, d.y, d.z);
    const gp_Dir xDirection(mDirection.dy, -mDirection.dx, 0.0);
    return gp_Ax3(origin, normal, xDirection);
}
