// The view transform of a 3D view document: the one transform its faces are
// projected with, passed on to the windows that show the scene and to its
// attached plan whenever it changes, and the 2D window fitted to the faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "shell/WindowRect.h"
#include "shell/WindowShell.h"
#include "document/PlanObjects.h"
#include "document/cadPlan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/TransformTypes.h"
#include "foundation/TwoThreeTrans.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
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
    updateWindowScrollBars();
}

namespace {

using ProjectedWindow = viewScene::ProjectedExtent;

// Faces projected with another transform are left out; with focus, the
// kinds that would widen the window along the view are too.
void addProjectedBounds(ProjectedWindow& window, const Face& face, uint8_t generation, bool focus)
{
    if (face.mProjectionStamp != generation) {
        return;
    }
    if (!focus || (face.mKind != 77 && face.mKind != 80)) {
        window.addX(face.getProjectedMinX(), face.getProjectedMaxX());
    }
    if (!focus || (face.mKind != 38 && face.mKind != 39)) {
        window.addY(face.getProjectedMinY(), face.getProjectedMaxY());
    }
}

} // namespace

void viewScene::fitWindowToFaces(TovelView* view, const std::vector<Face*>& faces, const ProjectedExtent* modelExtent)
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
    } else if (modelExtent != nullptr) {
        window = *modelExtent;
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

void viewScene::adopt2DTransform(const devTrans& flat)
{
    devTrans3& transform = conv3D();
    transform.matchDevTrans(flat);
    const DoubleRect& window = flat.getDeviceRect();
    transform.setWindow2D({window.x0, window.y0, window.x1, window.y1});
    if (mCadPlan != nullptr) {
        // The attached plan is drawn to the same scale.
        mCadPlan->setPlanTransform(flat);
    }
    passTransformOn();
}

void viewScene::frameElevation(const pvector& line, const std::vector<int32_t>& objects, const ElevationPlanData& plan)
{
    conv3D().placeForElevation(line, objects, plan);
    mSceneFlags |= kScenePlotLinesStale;
    passTransformOn();
}

void viewScene::getOrientation(transform3& out) const
{
    if (mConv3D == nullptr) {
        out.setIdentity();
        return;
    }
    const transform3& view = mConv3D->getView();
    const Location3 shift = view.getTranslation();
    transform3 rotation = makeTranslation3(Location3(-shift.x, -shift.y, -shift.z)) * view;
    // Each axis of the view loses its scale.
    std::array<double, 16> values{};
    for (int row = 0; row < 4; ++row) {
        double length = 1.0;
        if (row < 3) {
            length = std::sqrt(rotation.get(row, 0) * rotation.get(row, 0) + rotation.get(row, 1) * rotation.get(row, 1) +
                               rotation.get(row, 2) * rotation.get(row, 2));
            if (!(length > 0.0)) {
                length = 1.0;
            }
        }
        for (int column = 0; column < 4; ++column) {
            values[size_t(row * 4 + column)] = rotation.get(row, column) / length;
        }
    }
    out.setMatrix(values);
}

bool viewScene::getViewExtent(TovelView& view, DoubleRect& rect, const TwoThreeTrans& mapping) const
{
    if (view.isOffScreen()) {
        return false;
    }
    BoundingBox box;
    if (!getExtents(box)) {
        return false;
    }
    double mapped[4] = {rect.x0, rect.y0, rect.x1, rect.y1};
    box.toDeviceRect(mapped, mapping);
    rect = {mapped[0], mapped[1], mapped[2], mapped[3]};
    // The attached plan's lines and notes are part of the picture: its own
    // 2D transform draws them onto the same device.
    BoundingBox drawn(0);
    if (mCadPlan != nullptr && getSheetExtents(*mCadPlan, view, drawn)) {
        const devTrans& planTransform = mCadPlan->getPlanTransform();
        for (const Location2& corner : {Location2(drawn.minX, drawn.minY), Location2(drawn.maxX, drawn.minY),
                                        Location2(drawn.minX, drawn.maxY), Location2(drawn.maxX, drawn.maxY)}) {
            const Location2 at = planTransform.planToDevice(corner);
            rect.x0 = std::min(rect.x0, at.x);
            rect.y0 = std::min(rect.y0, at.y);
            rect.x1 = std::max(rect.x1, at.x);
            rect.y1 = std::max(rect.y1, at.y);
        }
    }
    return true;
}

void viewScene::fitViewToScene(TovelView& view)
{
    if (conv3D().isPerspective()) {
        return;
    }
    TwoThreeTrans mapping;
    mapping.defTrans = &view.getDevTrans3();
    mapping.t3d = &view.getDevTrans3();
    mapping.exactBounds = 1;
    DoubleRect rect{0.0, 0.0, 1000.0, 1000.0};
    if (getViewExtent(view, rect, mapping)) {
        // The scene takes what the view now shows (the view's zoom passes
        // it on).
        view.zoomToDeviceRect(WindowRect{static_cast<int32_t>(std::floor(rect.x0)),
                                         static_cast<int32_t>(std::floor(rect.y0)),
                                         static_cast<int32_t>(std::ceil(rect.x1)),
                                         static_cast<int32_t>(std::ceil(rect.y1))});
    }
    WindUtilState::updateScrollBars(view);
}

namespace {

// The views whose windows show the scene (off-screen views have none).
std::vector<TovelView*> viewsShowing(const viewScene& scene)
{
    std::vector<TovelView*> views;
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = ::getViewSlot(slot);
        if (view != nullptr && view->getViewScene() == &scene && !view->isOffScreen()) {
            views.push_back(view);
        }
    }
    return views;
}

} // namespace

void viewScene::updateWindowScrollBars()
{
    for (TovelView* view : viewsShowing(*this)) {
        WindUtilState::updateScrollBars(*view);
    }
}

void viewScene::closeWindows()
{
    for (TovelView* view : viewsShowing(*this)) {
        closeWindowOfView(*view);
    }
}

void viewScene::refreshWindows()
{
    refreshScene();
    for (TovelView* view : viewsShowing(*this)) {
        view->invalidateWindow(true);
    }
}
