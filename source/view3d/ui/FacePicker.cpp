// Picking faces in a rendered 3D window by casting rays round the cursor.
#include "view3d/ui/FacePicker.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "foundation/devTrans3.h"
#include "foundation/segment3.h"
#include "shell/PickSettings.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/RenderContextScope.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// Faces of this kind are never picked; a picture face of the other is
// answered through a sibling face of its owner.
constexpr int16_t kUnpickedKind = 90;
constexpr int16_t kPictureKind = 113;

} // namespace

Face* FacePicker::reportedFace(Face& face)
{
    if (face.mKind != kPictureKind) {
        return &face;
    }
    const FaceObject* owner = face.getOwner();
    if (owner == nullptr) {
        return &face;
    }
    Face* chosen = nullptr;
    for (Face* other : owner->getFaces()) {
        if (other == nullptr || other == &face) {
            continue;
        }
        if (chosen == nullptr || other->mFloor < chosen->mFloor ||
            (other->mFloor == chosen->mFloor && other->mListIndex < chosen->mListIndex)) {
            chosen = other;
        }
    }
    return chosen != nullptr ? chosen : &face;
}

std::vector<Location2> FacePicker::sampleOffsets(int32_t radius)
{
    std::vector<Location2> offsets;
    offsets.reserve(81);
    const double r = radius;
    const double g = 1.0 - r;
    const double h = (2.0 * r - 2.0) / 8.0;
    for (int j = 0; j < 9; ++j) {
        const double dy = g + h * j;
        for (int i = 0; i < 9; ++i) {
            const double dx = g + h * i;
            if (r * r > dx * dx + dy * dy) {
                offsets.emplace_back(dx, dy);
            }
        }
    }
    return offsets;
}

bool FacePicker::windsAround(const std::vector<Location2>& polygon, const Location2& point, double sign)
{
    const size_t n = polygon.size();
    if (n < 3) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = polygon[i == 0 ? n - 1 : i - 1];
        const Location2& b = polygon[i];
        const double ax = a.x - point.x;
        const double ay = a.y - point.y;
        const double bx = b.x - point.x;
        const double by = b.y - point.y;
        if (sign * (ax * by - ay * bx) < 0.0) {
            return false;
        }
    }
    return true;
}

FacePicker::FacePicker(Render3DWindow& window, const Location2& cursor, const FaceFilter& filter)
    : mWindow(&window), mCursor(cursor), mRadius(getPickSettings().mPickDistance), mFilter(filter)
{
    mPickRect = {cursor.x - mRadius, cursor.x + mRadius, cursor.y - mRadius, cursor.y + mRadius};
    TovelView* view = window.getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    mView = &window.pickTransform();
    std::array<float, 3> low{};
    std::array<float, 3> high{};
    window.getSceneBounds(low, high);
    for (int k = 0; k < 3; ++k) {
        mSceneBounds[size_t(k)] = low[size_t(k)] - 0.01f;
        mSceneBounds[size_t(k) + 3] = high[size_t(k)] + 0.01f;
    }
    mNearDistance = window.getNearDistance();
    mFarDistance = window.getFarDistance();
    mCrossSectionAxis = window.getCrossSectionAxis();
    mCrossSectionPosition = window.getCrossSectionPosition();
    sample(*mView);
    if (mRays.empty()) {
        return;
    }
    for (const int32_t floor : scene->shownFloors()) {
        plan3D* model = scene->getPlan3D(floor);
        if (model == nullptr) {
            continue;
        }
        for (const std::unique_ptr<Face>& face : model->getFaces()) {
            if (face != nullptr) {
                check(*face);
            }
        }
    }
    finish();
}

void FacePicker::sample(const devTrans3& view)
{
    for (const Location2& offset : sampleOffsets(mRadius)) {
        FacePickRay ray;
        ray.screenX = mCursor.x + offset.x;
        ray.screenY = mCursor.y + offset.y;
        const segment3 line = view.getViewRay(Location3(ray.screenX, ray.screenY, 0.0));
        ray.direction = line.getOffset().normalized();
        ray.origin = line.getStart();
        mRays.push_back(ray);
    }
}

void FacePicker::check(Face& face)
{
    if (face.mKind == kUnpickedKind || face.getVertexCount() < 3) {
        return;
    }
    face.projectPerspective(*mView);
    if (mPickRect[1] < face.getProjectedMinX() || mPickRect[3] < face.getProjectedMinY() ||
        mPickRect[0] > face.getProjectedMaxX() || mPickRect[2] > face.getProjectedMaxY()) {
        return;
    }
    for (FacePickRay& ray : mRays) {
        checkRay(ray, face);
    }
}

bool FacePicker::insideAlongRay(const Face& face, const FacePickRay& ray, double sign) const
{
    const std::vector<Location3>& vertices = face.getVertices();
    const size_t n = vertices.size();
    std::vector<Location3> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        const Location3 d = vertices[i].difference(ray.origin);
        offsets[i] = d.difference(ray.direction.scaled(d.dot(ray.direction)));
    }
    for (size_t i = 0; i < n; ++i) {
        const Location3& a = offsets[i == 0 ? n - 1 : i - 1];
        if (sign * a.cross(offsets[i]).dot(ray.direction) < 0.0) {
            return false;
        }
    }
    return true;
}

bool FacePicker::keptByCrossSection(const Location3& hit) const
{
    const auto cut = [this](int k) {
        const double low = mSceneBounds[size_t(k)];
        const double high = mSceneBounds[size_t(k) + 3];
        return high - (high - low) * mCrossSectionPosition;
    };
    switch (mCrossSectionAxis) {
    case 0:
        return hit.y <= cut(1);
    case 1:
        return hit.y >= cut(1);
    case 2:
        return hit.x >= cut(0);
    case 3:
        return hit.x <= cut(0);
    case 4:
        return hit.z <= cut(2);
    case 5:
        return hit.z >= cut(2);
    default:
        return true;
    }
}

void FacePicker::checkRay(FacePickRay& ray, Face& face) const
{
    const Vector3 unit = face.getUnitNormal();
    const Location3 normal(unit.dx, unit.dy, unit.dz);
    const bool twoSided = isTwoSidedFace(face);
    const double facing = normal.dot(ray.direction);
    if (!twoSided && facing >= 0.0) {
        return;
    }
    if (facing == 0.0) {
        return;
    }
    const double along = face.getVertices().front().difference(ray.origin).dot(normal) / facing;
    const Location3 hit = ray.origin + ray.direction.scaled(along);
    const double e = hit.difference(ray.origin).dot(ray.direction);
    if (!(e < ray.bestDistance)) {
        return;
    }
    // A perspective window draws what lies between its near and far
    // distances from the eye; a parallel one draws the scene whatever its
    // depth.
    if (mView->isPerspective() && mFarDistance > mNearDistance && (e < mNearDistance || e > mFarDistance)) {
        return;
    }
    const Location2 screen(ray.screenX, ray.screenY);
    bool inside = false;
    if (face.getProjectedMinX() != -DBL_MAX) {
        std::vector<Location2> polygon;
        polygon.reserve(face.getProjected().size());
        for (const Location3& p : face.getProjected()) {
            polygon.emplace_back(p.x, p.y);
        }
        inside = windsAround(polygon, screen, 1.0) || (twoSided && windsAround(polygon, screen, -1.0));
    } else {
        inside = insideAlongRay(face, ray, 1.0) || (twoSided && insideAlongRay(face, ray, -1.0));
    }
    if (!inside || !mWindow->isFaceShown(face) || !keptByCrossSection(hit) || (mFilter && !mFilter(face))) {
        return;
    }
    ray.bestDistance = e;
    ray.hit = reportedFace(face);
}

void FacePicker::finish()
{
    std::erase_if(mRays, [](const FacePickRay& ray) { return ray.hit == nullptr; });
    const auto fromCursor = [this](const FacePickRay& ray) {
        const double dx = ray.screenX - mCursor.x;
        const double dy = ray.screenY - mCursor.y;
        return dx * dx + dy * dy;
    };
    // Equal distances keep the grid's order, so a pick repeats exactly.
    std::stable_sort(mRays.begin(), mRays.end(),
                     [&](const FacePickRay& a, const FacePickRay& b) { return fromCursor(a) < fromCursor(b); });
    std::set<const FaceObject*> seen;
    std::vector<FacePickRay> kept;
    for (const FacePickRay& ray : mRays) {
        if (seen.insert(ray.hit->getOwner()).second) {
            kept.push_back(ray);
        }
    }
    mRays = std::move(kept);
}

// --- The rendered window's picking ---------------------------------------------------------

Face* Render3DWindow::pickObject(const Location2& devicePoint, const std::function<bool(const Face&)>& filter)
{
    prepareForPick();
    return FacePicker(*this, devicePoint, filter).firstFace();
}
