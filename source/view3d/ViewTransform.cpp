// The view transform of a 3D view document: the one transform its faces are
// projected with, passed on to the windows that show the scene and to its
// attached plan whenever it changes, and the 2D window fitted to the faces.
#include <algorithm>
#include <cmath>

#include "app/mdiWindow.h"
#include "document/cadPlan.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "foundation/transform3.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

devTrans3& viewScene::conv3D()
{
    if (mConv3D == nullptr) {
        mConv3D = std::make_unique<devTrans3>();
    }
    return *mConv3D;
}

const transform3& viewScene::getSceneTransform() const
{
    static const transform3 identity;
    return mSceneTransform != nullptr ? *mSceneTransform : identity;
}

void viewScene::passTransformOn()
{
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = ::getViewSlot(slot);
        if (view != nullptr && view->getViewScene() == this) {
            view->getDevTrans3() = *mConv3D;
        }
    }
    if (mCadPlan != nullptr) {
        mCadPlan->setSceneTransform(*mConv3D);
    }
}

void viewScene::setConv3D(const devTrans3& transform)
{
    if (transform.getXDev() == 0.0 || transform.getYDev() == 0.0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_conv3D.xDev != 0 && _conv3D.yDev != 0");
    }
    conv3D() = transform;
    passTransformOn();
}

void viewScene::setWindowRect(const devTrans3::Window2D& window)
{
    conv3D().setWindow2D(window);
    passTransformOn();
}

void viewScene::fitToBox(const DoubleRect& box)
{
    // Saved so that it can be restored, but not marked saved.
    mSavedTransform = std::make_unique<devTrans3>(conv3D());
    conv3D().fitToBox(box);
    passTransformOn();
}

void viewScene::saveTransform()
{
    mSavedTransform = std::make_unique<devTrans3>(conv3D());
    mTransformSaved = true;
    passTransformOn();
}

void viewScene::restoreTransform()
{
    if (!mTransformSaved || mSavedTransform == nullptr) {
        return;
    }
    conv3D() = *mSavedTransform;
    passTransformOn();
}

namespace {

struct ProjectedWindow {
    double x0 = 2147483647.0;
    double y0 = 2147483647.0;
    double x1 = -2147483647.0;
    double y1 = -2147483647.0;
};

// Faces projected with another transform are left out; with focus, the
// kinds that would widen the window along the view are too.
void addProjectedBounds(ProjectedWindow& window, const Face& face, uint8_t generation, bool focus)
{
    if (face.mProjectionStamp != generation) {
        return;
    }
    if (!focus || (face.mKind != 77 && face.mKind != 80)) {
        window.x0 = std::min(window.x0, face.getProjectedMinX());
        window.x1 = std::max(window.x1, face.getProjectedMaxX());
    }
    if (!focus || (face.mKind != 38 && face.mKind != 39)) {
        window.y0 = std::min(window.y0, face.getProjectedMinY());
        window.y1 = std::max(window.y1, face.getProjectedMaxY());
    }
}

} // namespace

void viewScene::fitWindowToFaces(TovelView* view, const std::vector<Face*>& faces)
{
    if (view != nullptr && view->isOffScreen()) {
        return;
    }
    devTrans3& transform = conv3D();
    const uint8_t generation = transform.getGeneration();
    const bool focus = !transform.isPerspective() && transform.isCameraClipped() && mFocusObjects[0] != nullptr;
    ProjectedWindow window;
    if (focus) {
        for (const Face* face : faces) {
            if (face != nullptr) {
                addProjectedBounds(window, *face, generation, true);
            }
        }
    } else {
        for (int32_t floor : shownFloors()) {
            if (plan3D* model = getPlan3D(floor)) {
                for (const std::unique_ptr<Face>& face : model->getFaces()) {
                    if (face != nullptr) {
                        addProjectedBounds(window, *face, generation, false);
                    }
                }
            }
        }
    }
    for (const Face* face : mViewCopies) {
        if (face != nullptr) {
            addProjectedBounds(window, *face, generation, focus);
        }
    }
    if (!(window.x1 - window.x0 > 0.0)) {
        return;
    }
    const double margin = (window.x1 - window.x0) / 40.0;
    transform.setWindow2D({window.x0 - margin, window.y0 - margin, window.x1 + margin, window.y1 + margin});
}

void viewScene::invalidateFaceArea(const Face* face)
{
    if (face == nullptr) {
        return;
    }
    const devTrans3& transform = conv3D();
    long minX = 0;
    long minY = 0;
    long maxX = 0;
    long maxY = 0;
    bool first = true;
    for (const Location3& vertex : face->getVertices()) {
        const Location3 device = transform.planToDevice3(vertex);
        const long x = std::lround(device.x);
        const long y = std::lround(device.y);
        minX = first ? x : std::min(minX, x);
        minY = first ? y : std::min(minY, y);
        maxX = first ? x : std::max(maxX, x);
        maxY = first ? y : std::max(maxY, y);
        first = false;
    }
    WindowRect area;
    area.left = static_cast<int32_t>(minX - 3);
    area.top = static_cast<int32_t>(minY - 3);
    area.right = static_cast<int32_t>(maxX + 3);
    area.bottom = static_cast<int32_t>(maxY + 3);
    mLastInvalidatedArea = {area.left, area.top, area.right, area.bottom};
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = ::getViewSlot(slot);
        if (view != nullptr && view->getViewScene() == this && (view->getMdiWindow() != nullptr || view->isOffScreen())) {
            view->invalidateRect(&area, true);
        }
    }
}

void viewScene::setTransformQuietly(const devTrans3& transform)
{
    conv3D() = transform;
    if (mCadPlan != nullptr) {
        mCadPlan->setSceneTransform(*mConv3D);
    }
}

void viewScene::setDeviceSize(double width, double height)
{
    devTrans3& transform = conv3D();
    if (transform.getXDev() == 0.0 || width == 0.0 || height == 0.0) {
        return;
    }
    const double factor = width / transform.getXDev();
    devTrans3::Window2D window = transform.getWindow2D();
    window.x0 *= factor;
    window.y0 *= factor;
    window.x1 *= factor;
    window.y1 *= factor;
    transform.setDeviceSize(width, height);
    transform.setWindow2D(window);
    passTransformOn();
}
